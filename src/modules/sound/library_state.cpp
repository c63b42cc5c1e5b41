// The sound library's shared state: the library record, the samples waiting to be made, the device's
// callback, and the sample and slot helpers of the exported functions.
#include "modules/sound/library_state.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace qelsound {

// Holds the state that the exported calls and the audio thread share; both records are built on
// first use. AddSample files decoded data under a new handle with one empty slot per allowed
// playback, and PickSlot later chooses the slot whose channel a new playback replaces.
// AudioCallback takes the lock itself, while the other helpers count on the caller holding it.
Library& Lib() {
    static Library library;
    return library;
}

std::map<SDL_threadID, PendingSample>& Pending() {
    static std::map<SDL_threadID, PendingSample> pending;
    return pending;
}

void AudioCallback(void*, Uint8* stream, int len) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    // A stereo 16-bit frame takes 4 bytes, so a 4096-byte buffer asks for 1024 frames.
    lib.mixer.Render(lib.channels, reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

uint32_t AddSample(Library& lib, std::shared_ptr<SampleData> data, uint32_t max, uint32_t flags) {
    auto sample = std::make_unique<Sample>();
    sample->data = std::move(data);
    sample->max = std::clamp<uint32_t>(max, 1, 65535);
    sample->flags = flags & (QS_SAMPLE_LOOP | QS_SAMPLE_OVER_VOL);
    if (sample->data->eightBit)
        sample->flags |= QS_SAMPLE_8BITS;
    // Zero marks an empty slot: NewHandle puts kind bits into every handle.
    sample->slots.assign(sample->max, 0);
    uint32_t handle = lib.NewHandle(kKindSample);
    lib.samples[handle] = std::move(sample);
    return handle;
}

int PickSlot(Library& lib, Sample& sample, bool onlyNew) {
    for (size_t i = 0; i < sample.slots.size(); ++i) {
        Channel* c = lib.FindChannel(sample.slots[i]);
        if (!c || c->state == ChannelState::Stopped)
            return static_cast<int>(i);
    }
    if (onlyNew)
        return -1;
    int best = 0;
    for (size_t i = 1; i < sample.slots.size(); ++i) {
        // Neither pointer is null here, as the first loop would have returned a slot without a
        // channel.
        Channel* a = lib.FindChannel(sample.slots[i]);
        Channel* b = lib.FindChannel(sample.slots[static_cast<size_t>(best)]);
        bool better =
            (sample.flags & QS_SAMPLE_OVER_VOL)
                ? a->volume < b->volume || (a->volume == b->volume && a->startSerial < b->startSerial)
                : a->startSerial < b->startSerial;
        if (better)
            best = static_cast<int>(i);
    }
    return best;
}

uint32_t ClassFlags(const Channel& c) {
    return c.flags;
}

} // namespace qelsound
