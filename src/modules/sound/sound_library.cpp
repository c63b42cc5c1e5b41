// The sound library's exported functions: device, samples, streams, music and channels, all under one lock.
#include "modules/sound/sound_library.h"

#include "modules/sound/library_state.h"
#include "modules/sound/mixer.h"
#include "modules/sound/sources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

// Exports the library as plain C functions that look up handles in the shared record and act on
// the sample or channel found there. Calls about playback mostly take Locked, which first brings a
// no-sound device up to the clock, so their answers are current. Slow work such as decoding or
// opening the device runs outside the lock, and the initialized flag is tested once the lock is
// held again. BASS_Init comes before anything that makes a handle, and BASS_SampleCreateDone must
// follow BASS_SampleCreate on the same thread. A stream being decoded without the lock is marked,
// and calls that would free or move it wait for the mark to clear.
#define QS_EXPORT extern "C" __attribute__((visibility("default")))

using namespace qelsound;

QS_EXPORT uint32_t BASS_GetVersion() {
    return QS_VERSION;
}

// Works before BASS_Init. The text for device 1 is stored in the library record, so the pointer
// holds only until the next call for that device rewrites it.
QS_EXPORT const char* BASS_GetDeviceDescription(uint32_t device) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (device == 0)
        return "No sound";
    if (device != 1)
        return nullptr;
    // SDL names a driver only while its audio subsystem is running; without one the plain text is
    // given.
    const char* driver = SDL_WasInit(SDL_INIT_AUDIO) ? SDL_GetCurrentAudioDriver() : nullptr;
    lib.description = driver ? std::string("Default output (") + driver + ")" : "Default output";
    return lib.description.c_str();
}

// Device 0 is the no-sound device, while -1 and 1 both mean the default output. Returns 0 for
// other numbers, when SDL fails, or when the library is already initialized.
QS_EXPORT int BASS_Init(int device, uint32_t freq, uint32_t, void*, const void*) {
    Library& lib = Lib();
    // Out-of-range rates are pulled in rather than refused: 0 becomes 8000 and 400000 becomes
    // 192000.
    uint32_t rate = std::clamp<uint32_t>(freq, 8000, 192000);
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (lib.initialized)
            return 0;
        // No SDL device is opened here: channels move on only through the host's clock or
        // QelSound_Render.
        if (device == 0) {
            lib.Reset();
            lib.initialized = true;
            lib.mixer.rate = rate;
            return 1;
        }
        if (device != -1 && device != 1)
            return 0;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    // Format and channel count must match what Mixer::Render writes and the 4 bytes per frame that
    // AudioCallback assumes.
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    {
        // The record is filled in before the device is opened, so the callback finds the right
        // rate whenever it first runs.
        std::lock_guard<std::mutex> guard(lib.lock);
        lib.Reset();
        lib.mixer.rate = rate;
        lib.initialized = true;
        lib.device = 1;
    }
    // With no allowed changes, SDL converts to the wanted format itself, so the mixer's rate stays
    // true even if the hardware runs at another one.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        {
            std::lock_guard<std::mutex> guard(lib.lock);
            lib.Reset();
        }
        // Balances the SDL_InitSubSystem above, which SDL counts.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        lib.sdlDevice = id;
    }
    // SDL calls are made without holding the lock: the audio thread takes it inside the callback.
    SDL_PauseAudioDevice(id, 0);
    return 1;
}

// Shuts down in a fixed order: take the device id, close the device, wait for unlocked reads, then
// drop all samples and channels. Every handle and every buffer from BASS_SampleCreate is dead
// afterwards.
QS_EXPORT int BASS_Free() {
    Library& lib = Lib();
    SDL_AudioDeviceID id = 0;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (!lib.initialized)
            return 0;
        // The id is taken and cleared under the lock, so two calls at once cannot both close the
        // device.
        id = lib.sdlDevice;
        lib.sdlDevice = 0;
    }
    if (id != 0) {
        // Closing waits for a running callback, and that callback needs the lock; holding it here
        // would deadlock.
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_lock<std::mutex> guard(lib.lock);
    // A stream read without the lock is still in use: the channels go once it is done.
    lib.idle.wait(guard, [&] { return lib.decoding == 0; });
    // The handle counter and the host's clock survive the reset, so handles from before do not at
    // once name new objects, and the clock need not be set again.
    lib.Reset();
    Pending().clear();
    return 1;
}

QS_EXPORT int BASS_Start() {
    Library& lib = Lib();
    Locked guard(lib);
    if (!lib.initialized)
        return 0;
    lib.mixer.paused = false;
    return 1;
}

// Freezes all mixing, slides included, while channels keep their own state; BASS_ChannelIsActive
// still reports a playing one as playing.
QS_EXPORT int BASS_Pause() {
    Library& lib = Lib();
    Locked guard(lib);
    if (!lib.initialized)
        return 0;
    lib.mixer.paused = true;
    return 1;
}

// Stops the channels but keeps their positions. The mixer stays paused as well, so a channel
// played afterwards is not heard until BASS_Start.
QS_EXPORT int BASS_Stop() {
    Library& lib = Lib();
    Locked guard(lib);
    if (!lib.initialized)
        return 0;
    for (auto& [handle, channel] : lib.channels) {
        if (!channel->Decoding())
            channel->state = ChannelState::Stopped;
    }
    lib.mixer.paused = true;
    return 1;
}

// Sets the overall volume of one class of channels, with values above 100 cut to 100. A successful
// BASS_Init or BASS_Free puts all three back to 100, so settings have to follow the
// initialization.
QS_EXPORT int BASS_SetConfig(uint32_t option, uint32_t value) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    value = std::min<uint32_t>(value, 100);
    switch (option) {
    case QS_CONFIG_GVOL_SAMPLE:
        lib.mixer.volumeSample = value;
        return 1;
    case QS_CONFIG_GVOL_STREAM:
        lib.mixer.volumeStream = value;
        return 1;
    case QS_CONFIG_GVOL_MUSIC:
        lib.mixer.volumeMusic = value;
        return 1;
    default:
        return 0;
    }
}

// The data begins offset bytes after file and is length bytes long. Returns 0 on failure, which no
// real handle equals.
QS_EXPORT uint32_t BASS_SampleLoad(int mem, const void* file, uint64_t offset, uint32_t length, uint32_t max,
                                   uint32_t flags) {
    // Everything arrives from memory; names are not opened.
    if (!mem || !file || length == 0 || max == 0)
        return 0;
    // Decoded without the lock, so the audio callback never waits for it.
    std::shared_ptr<SampleData> data = DecodeSoundFile(static_cast<const uint8_t*>(file) + offset, length);
    if (!data)
        return 0;
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    // Tested only now because BASS_Free may have run while the data was being decoded.
    if (!lib.initialized)
        return 0;
    try {
        return AddSample(lib, std::move(data), max, flags);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Hands out a buffer for the caller to fill, which BASS_SampleCreateDone then turns into a sample.
// Each thread has one waiting buffer: a second call on the same thread replaces the first and
// frees its memory.
QS_EXPORT void* BASS_SampleCreate(uint32_t length, uint32_t freq, uint32_t chans, uint32_t max,
                                  uint32_t flags) {
    if (length == 0 || length > kMaxDecodedBytes || freq < kMinFrequency || freq > kMaxFrequency ||
        chans < 1 || chans > 2 || max == 0)
        return nullptr;
    Library& lib = Lib();
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (!lib.initialized)
            return nullptr;
    }
    // The buffer is made and filled without the lock, so the audio callback never waits for it.
    PendingSample pending;
    try {
        pending.data = std::make_shared<SampleData>();
        pending.data->freq = freq;
        pending.data->chans = chans;
        pending.data->eightBit = (flags & QS_SAMPLE_8BITS) != 0;
        // Filled with silence, which is 128 for unsigned 8-bit data and 0 for 16-bit.
        pending.data->bytes.assign(length, pending.data->eightBit ? 128 : 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    pending.max = max;
    pending.flags = flags;
    // Taken before the move below; moving the record passes on the shared pointer only, so the
    // bytes stay where they are.
    void* buffer = pending.data->bytes.data();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.initialized)
        return nullptr;
    try {
        Pending()[SDL_ThreadID()] = std::move(pending);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return buffer;
}

// Takes no handle: the calling thread's id finds the buffer. The entry is used up even when no
// sample comes of it.
QS_EXPORT uint32_t BASS_SampleCreateDone() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    auto it = Pending().find(SDL_ThreadID());
    if (it == Pending().end() || !lib.initialized)
        return 0;
    // Moved out first, since erasing the entry would otherwise release the data.
    PendingSample pending = std::move(it->second);
    Pending().erase(it);
    if (pending.data->Frames() == 0)
        return 0;
    try {
        return AddSample(lib, std::move(pending.data), pending.max, pending.flags);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Volume and pan are fixed answers, as a sample stores neither. The length is that of the decoded
// data in bytes, and max is the clamped slot count.
QS_EXPORT int BASS_SampleGetInfo(uint32_t handle, QelSampleInfo* info) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    Sample* sample = lib.FindSample(handle);
    if (!sample || !info)
        return 0;
    info->freq = sample->data->freq;
    info->volume = 100;
    info->pan = 0;
    info->flags = sample->flags;
    info->length = static_cast<uint32_t>(sample->data->bytes.size());
    info->max = sample->max;
    info->chans = sample->data->chans;
    return 1;
}

// Makes a new, stopped channel in a slot of the sample. Until it is played its slot still counts
// as free, so a second call before BASS_ChannelPlay can take the same slot and delete this
// channel.
QS_EXPORT uint32_t BASS_SampleGetChannel(uint32_t handle, int onlyNew) {
    Library& lib = Lib();
    Locked guard(lib);
    Sample* sample = lib.FindSample(handle);
    if (!sample)
        return 0;
    int slot = PickSlot(lib, *sample, onlyNew != 0);
    // Negative only when onlyNew is set and every slot is busy.
    if (slot < 0)
        return 0;
    uint32_t& slotHandle = sample->slots[static_cast<size_t>(slot)];
    // The playback that held the slot ends here and its handle goes dead; for an empty slot the 0
    // matches no channel.
    lib.channels.erase(slotHandle);
    auto channel = std::make_unique<Channel>();
    channel->handle = lib.NewHandle(kKindSampleChannel);
    channel->kind = ChannelKind::Sample;
    channel->sample = handle;
    channel->source = std::make_unique<SampleSource>(sample->data);
    channel->flags = sample->flags;
    channel->defaultFreq = sample->data->freq;
    channel->freq = sample->data->freq;
    channel->bytesPerFrame = sample->data->BytesPerFrame();
    slotHandle = channel->handle;
    lib.channels[channel->handle] = std::move(channel);
    return slotHandle;
}

QS_EXPORT int BASS_SampleFree(uint32_t handle) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    Sample* sample = lib.FindSample(handle);
    if (!sample)
        return 0;
    // Channels of the sample go with it, even while playing; zeros and handles already gone erase
    // nothing.
    for (uint32_t channel : sample->slots)
        lib.channels.erase(channel);
    lib.samples.erase(handle);
    return 1;
}

// A freq of 0 renders the music at the output rate, so it plays without resampling until its
// frequency is changed.
QS_EXPORT uint32_t BASS_MusicLoad(int mem, const void* file, uint64_t offset, uint32_t length, uint32_t flags,
                                  uint32_t freq) {
    if (!mem || !file || length == 0)
        return 0;
    Library& lib = Lib();
    uint32_t rate = 0;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        if (!lib.initialized)
            return 0;
        // Read under the lock and kept in a local, because opening the music below happens without
        // it.
        rate = freq ? freq : lib.mixer.rate;
    }
    std::unique_ptr<MusicSource> music =
        MusicSource::Open(static_cast<const uint8_t*>(file) + offset, length, rate);
    if (!music)
        return 0;
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.initialized)
        return 0;
    auto channel = std::make_unique<Channel>();
    channel->handle = lib.NewHandle(kKindMusic);
    channel->kind = ChannelKind::Music;
    // Set before ownership moves to source. Both pointers name the same object, which lives as
    // long as the channel.
    channel->music = music.get();
    channel->defaultFreq = music->Rate();
    channel->freq = music->Rate();
    channel->bytesPerFrame = 4;
    // Only the loop bit is kept, so music is never decode-only and can always be mixed.
    channel->flags = flags & QS_SAMPLE_LOOP;
    music->SetLooping((channel->flags & QS_SAMPLE_LOOP) != 0);
    channel->source = std::move(music);
    uint32_t handle = channel->handle;
    lib.channels[handle] = std::move(channel);
    return handle;
}

QS_EXPORT int BASS_MusicFree(uint32_t handle) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    // The top four bits tell the kind: 0x40000005 masks to 0x40000000, which is music. Other
    // handles are refused, so this call cannot free a stream or a sample channel.
    if ((handle & kKindMask) != kKindMusic)
        return 0;
    return lib.channels.erase(handle) ? 1 : 0;
}

namespace {
// Null for an unknown handle and also for sample and stream channels, whose music pointer is never
// set.
MusicSource* FindMusic(Library& lib, uint32_t handle) {
    Channel* c = lib.FindChannel(handle);
    return c ? c->music : nullptr;
}
} // namespace

// An error is all bits set, not 0, since 0 could be a real count; the two getters below follow the
// same rule.
QS_EXPORT uint32_t BASS_MusicGetOrders(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    MusicSource* music = FindMusic(lib, handle);
    return music ? music->Orders() : kError32;
}

QS_EXPORT uint32_t BASS_MusicGetOrderPosition(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    MusicSource* music = FindMusic(lib, handle);
    return music ? music->OrderPosition() : kError32;
}

QS_EXPORT int BASS_MusicSetAttribute(uint32_t handle, uint32_t attrib, uint32_t value) {
    Library& lib = Lib();
    Locked guard(lib);
    MusicSource* music = FindMusic(lib, handle);
    // Gives 0 both for a handle that is not music and for an attribute the source refuses.
    return music && music->SetAttribute(attrib, value) ? 1 : 0;
}

QS_EXPORT uint32_t BASS_MusicGetAttribute(uint32_t handle, uint32_t attrib) {
    Library& lib = Lib();
    Locked guard(lib);
    MusicSource* music = FindMusic(lib, handle);
    uint32_t value = 0;
    return music && music->GetAttribute(attrib, &value) ? value : kError32;
}

// With the decode flag the stream is never mixed and is read through BASS_ChannelGetData instead;
// without it, BASS_ChannelPlay plays it.
QS_EXPORT uint32_t BASS_StreamCreateFile(int mem, const void* file, uint64_t offset, uint64_t length,
                                         uint32_t flags) {
    if (!mem || !file || length == 0)
        return 0;
    std::unique_ptr<StreamSource> stream;
    std::unique_ptr<Channel> channel;
    // Out of memory becomes a 0 result, since a C caller cannot catch an exception.
    try {
        stream = StreamSource::Open(static_cast<const uint8_t*>(file) + offset, static_cast<size_t>(length));
        channel = std::make_unique<Channel>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!stream)
        return 0;
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.initialized)
        return 0;
    channel->handle = lib.NewHandle(kKindStream);
    channel->kind = ChannelKind::Stream;
    channel->stream = stream.get();
    channel->defaultFreq = stream->Rate();
    channel->freq = stream->Rate();
    // Positions count 16-bit samples: 2 bytes a frame for mono, 4 for stereo.
    channel->bytesPerFrame = stream->Channels() * 2;
    channel->flags = flags & (QS_SAMPLE_LOOP | QS_STREAM_DECODE);
    channel->source = std::move(stream);
    uint32_t handle = channel->handle;
    try {
        lib.channels[handle] = std::move(channel);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return handle;
}

namespace {
// Waits (releasing the lock) while the channel is read without the lock; the channel found afterwards,
// or null when it is gone.
Channel* WaitUntilNotReading(Library& lib, std::unique_lock<std::mutex>& guard, uint32_t handle) {
    // The channel is looked up again after every wake-up: it may have been erased while the lock
    // was released, or the signal may have concerned another stream. Pointers found before the
    // call must not be used after it.
    for (;;) {
        Channel* c = lib.FindChannel(handle);
        if (!c || !c->reading)
            return c;
        lib.idle.wait(guard);
    }
}
} // namespace

QS_EXPORT int BASS_StreamFree(uint32_t handle) {
    Library& lib = Lib();
    std::unique_lock<std::mutex> guard(lib.lock);
    if ((handle & kKindMask) != kKindStream)
        return 0;
    WaitUntilNotReading(lib, guard, handle);
    // Gives 0 when another thread freed the stream during the wait.
    return lib.channels.erase(handle) ? 1 : 0;
}

QS_EXPORT int BASS_ChannelGetInfo(uint32_t handle, QelChannelInfo* info) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c || !info)
        return 0;
    // The rate the channel was made with, not the current one that slides and attribute calls
    // change.
    info->freq = c->defaultFreq;
    info->chans = c->source->Channels();
    info->flags = ClassFlags(*c);
    info->ctype = c->kind == ChannelKind::Sample   ? QS_CTYPE_SAMPLE
                  : c->kind == ChannelKind::Stream ? QS_CTYPE_STREAM
                                                   : QS_CTYPE_MUSIC;
    return 1;
}

// Each output pointer may be null. Values in mid-slide are rounded, so a volume of 74.6 reads as
// 75.
QS_EXPORT int BASS_ChannelGetAttributes(uint32_t handle, uint32_t* freq, uint32_t* volume, int* pan) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return 0;
    if (freq)
        *freq = static_cast<uint32_t>(std::lround(c->freq));
    if (volume)
        *volume = static_cast<uint32_t>(std::lround(c->volume));
    if (pan)
        *pan = static_cast<int>(std::lround(c->pan));
    return 1;
}

namespace {
// Zero restores the channel's own rate; anything else is held to 100 to 200000, so 50 becomes 100.
// Callers sort out -1 first.
double FreqValue(const Channel& c, int freq) {
    return freq == 0 ? c.defaultFreq : std::clamp(freq, 100, 200000);
}
} // namespace

// A freq or volume of -1 leaves that value alone. Pan uses -101 for this because -1 is a valid
// pan.
QS_EXPORT int BASS_ChannelSetAttributes(uint32_t handle, int freq, int volume, int pan) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return 0;
    if (freq != -1) {
        c->freq = FreqValue(*c, freq);
        // A slide still running would overwrite the new value at the next mix.
        c->slideFreq.active = false;
    }
    if (volume != -1) {
        c->volume = std::clamp(volume, 0, 100);
        c->slideVolume.active = false;
    }
    if (pan != -101) {
        c->pan = std::clamp(pan, -100, 100);
        c->slidePan.active = false;
    }
    return 1;
}

// Moves the chosen values to their targets over time milliseconds, with the same leave-alone
// values as BASS_ChannelSetAttributes.
QS_EXPORT int BASS_ChannelSlideAttributes(uint32_t handle, int freq, int volume, int pan, uint32_t time) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return 0;
    // Slides count output frames: 500 ms at 44100 is 22050. The product needs 64 bits, as 100000
    // ms at that rate already exceeds 32.
    uint64_t frames = static_cast<uint64_t>(time) * lib.mixer.rate / 1000;
    if (freq != -1) {
        double target = FreqValue(*c, freq);
        // Starts from the present value, so replacing a running slide causes no jump.
        c->SetSlide(&c->slideFreq, c->freq, target, frames);
        if (frames == 0)
            c->freq = target;
    }
    if (volume != -1) {
        double target = std::clamp(volume, 0, 100);
        c->SetSlide(&c->slideVolume, c->volume, target, frames);
        if (frames == 0)
            c->volume = target;
    }
    if (pan != -101) {
        double target = std::clamp(pan, -100, 100);
        c->SetSlide(&c->slidePan, c->pan, target, frames);
        if (frames == 0)
            c->pan = target;
    }
    return 1;
}

QS_EXPORT uint32_t BASS_ChannelIsSliding(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return 0;
    return (c->slideFreq.active ? QS_SLIDE_FREQ : 0) | (c->slideVolume.active ? QS_SLIDE_VOL : 0) |
           (c->slidePan.active ? QS_SLIDE_PAN : 0);
}

// Only looping can be changed; the other bits stay, and the full resulting flags are returned.
QS_EXPORT uint32_t BASS_ChannelSetFlags(uint32_t handle, uint32_t flags) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return kError32;
    c->flags = (c->flags & ~QS_SAMPLE_LOOP) | (flags & QS_SAMPLE_LOOP);
    // Fetch tests the channel's own flag, but music loops inside its source, so both have to be
    // told.
    c->source->SetLooping((c->flags & QS_SAMPLE_LOOP) != 0);
    return c->flags;
}

// Reads 16-bit samples from a decode-only stream and returns the bytes written, which may be fewer
// than asked. Two threads reading the same stream take turns through the wait below.
QS_EXPORT uint32_t BASS_ChannelGetData(uint32_t handle, void* buffer, uint32_t length) {
    Library& lib = Lib();
    std::unique_lock<std::mutex> guard(lib.lock);
    Channel* c = WaitUntilNotReading(lib, guard, handle);
    if (!c || !c->stream || !c->Decoding() || !buffer)
        return kError32;
    // Decoding may take long: it runs without the lock, the channel marked so that nothing frees or moves
    // it meanwhile (decode-only channels are never mixed).
    c->reading = true;
    // BASS_Free waits for this count to reach 0, while calls on one channel wait for its reading
    // mark.
    ++lib.decoding;
    StreamSource* stream = c->stream;
    uint32_t bytesPerFrame = c->bytesPerFrame;
    // Rounded down to whole frames: 1001 bytes of stereo give 250 frames, so at most 1000 bytes
    // are written.
    size_t frames = length / bytesPerFrame;
    guard.unlock();
    size_t got = 0;
    bool failed = false;
    // Caught here so that the mark and the count are always taken back; otherwise waiting calls
    // would never wake.
    try {
        got = stream->ReadShorts(static_cast<int16_t*>(buffer), frames);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    guard.lock();
    c->reading = false;
    --lib.decoding;
    c->readIndex += got;
    // Nothing is resampled here, so the reported position is simply the next frame to read.
    c->prevIndex = c->readIndex;
    // Everyone is woken, because waiters may be after this stream, another one or the total count.
    lib.idle.notify_all();
    if (failed)
        return kError32;
    return static_cast<uint32_t>(got * bytesPerFrame);
}

// Starts or resumes a channel; decode-only ones are refused.
QS_EXPORT int BASS_ChannelPlay(uint32_t handle, int restart) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c || c->Decoding())
        return 0;
    // A channel that reached its end starts over even without restart, while a paused or stopped
    // one goes on where it was. If the seek fails, its state is left as it was.
    if ((restart || c->ended) && !c->SeekFrame(0))
        return 0;
    c->state = ChannelState::Playing;
    // PickSlot compares these serials to find the oldest playback; resuming also counts as a new
    // start.
    c->startSerial = ++lib.playSerial;
    return 1;
}

QS_EXPORT int BASS_ChannelPause(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c || c->state != ChannelState::Playing)
        return 0;
    c->state = ChannelState::Paused;
    return 1;
}

// Keeps the position, so a later play without restart continues from here. A stopped sample
// channel frees its slot for BASS_SampleGetChannel.
QS_EXPORT int BASS_ChannelStop(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return 0;
    c->state = ChannelState::Stopped;
    return 1;
}

QS_EXPORT uint32_t BASS_ChannelIsActive(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c)
        return QS_ACTIVE_STOPPED;
    // Decode-only channels are never set to playing, so they count as active while frames remain
    // to be read.
    if (c->Decoding())
        return c->readIndex < c->source->LengthFrames() ? QS_ACTIVE_PLAYING : QS_ACTIVE_STOPPED;
    switch (c->state) {
    case ChannelState::Playing:
        return QS_ACTIVE_PLAYING;
    case ChannelState::Paused:
        return QS_ACTIVE_PAUSED;
    default:
        return QS_ACTIVE_STOPPED;
    }
}

QS_EXPORT uint64_t BASS_ChannelGetLength(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    return c ? c->source->LengthFrames() * c->bytesPerFrame : kError64;
}

// The position is that of the frame being mixed, not of the frames read ahead, in bytes of the
// channel's own format.
QS_EXPORT uint64_t BASS_ChannelGetPosition(uint32_t handle) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    return c ? c->PositionFrame() * c->bytesPerFrame : kError64;
}

QS_EXPORT int BASS_ChannelSetPosition(uint32_t handle, uint64_t pos) {
    Library& lib = Lib();
    std::unique_lock<std::mutex> guard(lib.lock);
    // Done by hand because the wait below needs a lock it can release, which Locked does not
    // offer.
    lib.AdvanceSilent();
    Channel* c = WaitUntilNotReading(lib, guard, handle);
    if (!c)
        return 0;
    // For music, this range holds an order and a row instead of bytes: 0x80050003 means order 3,
    // row 5.
    if (c->music && pos >= 0x80000000ull && pos <= 0xFFFFFFFFull) {
        uint32_t order = static_cast<uint32_t>(pos & 0xFFFF);
        uint32_t row = static_cast<uint32_t>((pos >> 16) & 0xFFFF) - 0x8000;
        if (!c->music->SetOrderRow(order, row))
            return 0;
        // The source has already moved, so only the channel's counters and read-ahead are brought
        // into line with it.
        c->Resync(c->music->PositionFrame());
        return 1;
    }
    // A position inside a frame is rounded down to its start. Success also clears the ended mark,
    // so a play without restart begins here.
    return c->SeekFrame(pos / c->bytesPerFrame) ? 1 : 0;
}

QS_EXPORT uint64_t BASS_ChannelSeconds2Bytes(uint32_t handle, float seconds) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    // Written as a negation so that NaN is refused along with negative times.
    if (!c || !(seconds >= 0.0f))
        return kError64;
    // Far past any end (or infinite): held to a frame count whose byte position cannot wrap; setting
    // such a position fails as any position past the end does.
    constexpr double kMaxFrames = 1e18;
    double frames = std::min(static_cast<double>(seconds) * c->defaultFreq, kMaxFrames);
    // Cut to whole frames before multiplying, so the result falls on a frame: 0.5 s at 44100 in
    // stereo is 22050 frames or 88200 bytes.
    return static_cast<uint64_t>(frames) * c->bytesPerFrame;
}

QS_EXPORT float BASS_ChannelBytes2Seconds(uint32_t handle, uint64_t pos) {
    Library& lib = Lib();
    Locked guard(lib);
    Channel* c = lib.FindChannel(handle);
    if (!c || pos == kError64)
        return -1.0f;
    // Uses the default rate like BASS_ChannelSeconds2Bytes, so a changed playback frequency does
    // not alter the answer.
    return static_cast<float>(static_cast<double>(pos / c->bytesPerFrame) / c->defaultFreq);
}

// A null clock stops the automatic advance of the no-sound device.
QS_EXPORT void QelSound_SetClock(QelSoundClock clock) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.clock = clock;
    // The next advance only notes the new clock's time, so no difference between two unrelated
    // clocks is ever mixed.
    lib.clockStarted = false;
    lib.clockRemainder = 0;
}

// Mixes into the caller's buffer, which must hold two samples per frame. It takes the plain lock,
// so the clock does not move the channels on a second time.
QS_EXPORT uint32_t QelSound_Render(int16_t* out, uint32_t frames) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (!lib.initialized || !out)
        return 0;
    lib.mixer.Render(lib.channels, out, frames);
    return frames;
}
