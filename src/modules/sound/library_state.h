// The sound library's state behind its exported functions: the handle kinds, the samples, the library record
// with its one lock, and the helpers the exported functions share.
#pragma once

#include "modules/sound/mixer.h"
#include "modules/sound/sound_library.h"
#include "modules/sound/sources.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qelsound {

constexpr uint32_t kKindSample = 0x10000000;
constexpr uint32_t kKindSampleChannel = 0x20000000;
constexpr uint32_t kKindStream = 0x30000000;
constexpr uint32_t kKindMusic = 0x40000000;
constexpr uint32_t kKindMask = 0xF0000000;
constexpr uint32_t kError32 = 0xFFFFFFFF;
constexpr uint64_t kError64 = ~0ull;

struct Sample {
    std::shared_ptr<SampleData> data;
    uint32_t max = 1;
    uint32_t flags = 0;
    std::vector<uint32_t> slots; // channel handle playing in each slot (0 = none)
};

// Most output frames the no-sound device catches up in one step; a longer gap is dropped.
constexpr uint64_t kMaxSilentCatchUp = 10 * 192000;

struct Library {
    std::mutex lock;
    // Signalled when a decode-only stream that was read without the lock is free again.
    std::condition_variable idle;
    int decoding = 0; // reads in progress without the lock
    // The host's millisecond clock, by which the no-sound device moves its channels on (none: only
    // QelSound_Render moves them).
    QelSoundClock clock = nullptr;
    bool clockStarted = false;
    uint32_t clockLast = 0;
    uint64_t clockRemainder = 0; // elapsed milliseconds times the rate, below one frame
    std::vector<int16_t> silentOut;
    bool initialized = false;
    int device = 0;
    SDL_AudioDeviceID sdlDevice = 0;
    std::string description;
    Mixer mixer;
    std::map<uint32_t, std::unique_ptr<Sample>> samples;
    std::map<uint32_t, std::unique_ptr<Channel>> channels;
    uint32_t nextId = 1;
    uint64_t playSerial = 0;

    uint32_t NewHandle(uint32_t kind) {
        uint32_t id = nextId;
        nextId = nextId >= 0x0FFFFFFF ? 1 : nextId + 1;
        return kind | id;
    }
    Channel* FindChannel(uint32_t handle) {
        auto it = channels.find(handle);
        return it == channels.end() ? nullptr : it->second.get();
    }
    Sample* FindSample(uint32_t handle) {
        auto it = samples.find(handle);
        return it == samples.end() ? nullptr : it->second.get();
    }
    void Reset() {
        channels.clear();
        samples.clear();
        initialized = false;
        device = 0;
        mixer = Mixer();
        clockStarted = false;
        clockRemainder = 0;
    }
    // On the no-sound device, mixes (and drops) the output frames the host's clock says have passed,
    // so that channels advance, end and report their positions as on a real device.
    void AdvanceSilent() {
        if (!initialized || device != 0 || !clock)
            return;
        uint32_t now = clock();
        if (!clockStarted) {
            clockStarted = true;
            clockLast = now;
            return;
        }
        uint32_t elapsed = now - clockLast;
        clockLast = now;
        uint64_t units = static_cast<uint64_t>(elapsed) * mixer.rate + clockRemainder;
        uint64_t frames = units / 1000;
        clockRemainder = units % 1000;
        frames = std::min(frames, kMaxSilentCatchUp);
        constexpr uint32_t kPiece = 4096;
        silentOut.resize(kPiece * 2);
        while (frames > 0) {
            uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(frames, kPiece));
            mixer.Render(channels, silentOut.data(), n);
            frames -= n;
        }
    }
};

// The library lock; on the no-sound device the channels are first moved on by the host's clock.
class Locked {
public:
    explicit Locked(Library& lib) : guard_(lib.lock) { lib.AdvanceSilent(); }

private:
    std::lock_guard<std::mutex> guard_;
};

// The one library record.
Library& Lib();

// A sample made by BASS_SampleCreate, waiting for BASS_SampleCreateDone on the same thread.
struct PendingSample {
    std::shared_ptr<SampleData> data;
    uint32_t max = 1;
    uint32_t flags = 0;
};
// Kept by thread id rather than in a thread_local, so the library can be unloaded cleanly.
std::map<SDL_threadID, PendingSample>& Pending();

// The output device's callback: mixes the channels into the device's buffer under the lock.
void AudioCallback(void*, Uint8* stream, int len);
uint32_t AddSample(Library& lib, std::shared_ptr<SampleData> data, uint32_t max, uint32_t flags);
// Picks the slot of a new playback: a free one, else (unless only a new one is wanted) the quietest
// playback when the sample asks for that, else the one that has played longest.
int PickSlot(Library& lib, Sample& sample, bool onlyNew);
uint32_t ClassFlags(const Channel& c);

} // namespace qelsound
