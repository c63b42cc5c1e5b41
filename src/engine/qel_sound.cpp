// Sound operations over the run-time-loaded sound library: effects, music, streams and channels.
#include "engine/qel_impl.h"
#include "engine/sound_area.h"

#include "platform/clock.h"
#include "platform/module_loader.h"
#include "platform/system.h"

#include <cstdint>

namespace {

// Compared with the high word of the library's version only, so a library reporting 0x02030001
// passes (0x02030001 >> 16 is 0x0203) and one reporting 0x02040000 is refused.
constexpr uint32_t kVersionHigh = 0x0203;
constexpr uint32_t kFlagLoop = QS_SAMPLE_LOOP;
constexpr uint32_t kFlagOverVol = QS_SAMPLE_OVER_VOL;
constexpr uint32_t kFlagDecode = QS_STREAM_DECODE;
constexpr uint32_t kMusicLoadFlags = 0x420200;
// Effect_Open gives its samples this limit on both of its paths, the direct load and the decoded
// copy; Effect_OpenSample uses the larger limit below.
constexpr uint32_t kEffectMaxPlaybacks = 4;
constexpr uint32_t kSampleMaxPlaybacks = 10;
// Most bytes an effect decoded whole may take: a damaged header can claim gigabytes.
constexpr uint64_t kMaxDecodedEffectBytes = 256u * 1024u * 1024u;

// The engine's clock in milliseconds, given to the sound library for its no-sound device. A peek: the
// library reads it whenever it is called, and those reads must not move a frame-stepped clock on.
uint32_t EngineClockMs() {
    return platform::CurrentClock().PeekMs();
}

// Frequency times a pitch, truncated, kept inside the int range.
int ScaledFreq(uint32_t freq, float pitch) {
    // The product is formed and compared as a double because casting a value outside the int range
    // is undefined. 44100 at pitch 0.5 gives 22050, a negative pitch gives 0, and 44100 at pitch
    // 100000 (4.41 billion) stops at INT32_MAX.
    double value = static_cast<double>(freq) * pitch;
    return value <= 0.0 ? 0 : value >= INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

// MusicGetOrderPosition packs two numbers in one value: the order in this half and the row in the
// upper one.
uint32_t LowWord(uint32_t v) {
    return v & 0xFFFF;
}
uint32_t HighWord(uint32_t v) {
    return v >> 16;
}

// Music positions given as order and row: the row rides in the high word with 0x8000 added.
uint64_t OrderRowPosition(int order, int row) {
    // Order 2, row 5 gives 0x80050002. The sum is done in 32 bits and widened afterwards, so the
    // upper half of the result is zero; an order above 65535 would carry into the row.
    return static_cast<uint32_t>(order) + (static_cast<uint32_t>(row) + 0x8000u) * 65536u;
}

// Stores null when the symbol is absent, so a caller may ignore the result for an optional
// function and test the pointer later, as Sound_Init does with SetClock.
template <typename T> bool Lookup(void* module, const char* name, T* function) {
    *function = reinterpret_cast<T>(platform::GetModuleSymbol(module, name));
    return *function != nullptr;
}

bool LookupAll(void* module, qelSoundFunctions* f) {
    // The results are joined with &=, which does not stop at the first miss, so every pointer in
    // the list is assigned either way. GetVersion and SetClock are not in this list: Sound_Init
    // looks them up itself, one before the version test and the other as optional.
    bool ok = true;
    ok &= Lookup(module, "BASS_GetDeviceDescription", &f->GetDeviceDescription);
    ok &= Lookup(module, "BASS_Init", &f->Init);
    ok &= Lookup(module, "BASS_Free", &f->Free);
    ok &= Lookup(module, "BASS_Start", &f->Start);
    ok &= Lookup(module, "BASS_Pause", &f->Pause);
    ok &= Lookup(module, "BASS_Stop", &f->Stop);
    ok &= Lookup(module, "BASS_SetConfig", &f->SetConfig);
    ok &= Lookup(module, "BASS_SampleLoad", &f->SampleLoad);
    ok &= Lookup(module, "BASS_SampleCreate", &f->SampleCreate);
    ok &= Lookup(module, "BASS_SampleCreateDone", &f->SampleCreateDone);
    ok &= Lookup(module, "BASS_SampleGetInfo", &f->SampleGetInfo);
    ok &= Lookup(module, "BASS_SampleGetChannel", &f->SampleGetChannel);
    ok &= Lookup(module, "BASS_SampleFree", &f->SampleFree);
    ok &= Lookup(module, "BASS_MusicLoad", &f->MusicLoad);
    ok &= Lookup(module, "BASS_MusicFree", &f->MusicFree);
    ok &= Lookup(module, "BASS_MusicGetOrders", &f->MusicGetOrders);
    ok &= Lookup(module, "BASS_MusicGetOrderPosition", &f->MusicGetOrderPosition);
    ok &= Lookup(module, "BASS_MusicSetAttribute", &f->MusicSetAttribute);
    ok &= Lookup(module, "BASS_MusicGetAttribute", &f->MusicGetAttribute);
    ok &= Lookup(module, "BASS_StreamCreateFile", &f->StreamCreateFile);
    ok &= Lookup(module, "BASS_StreamFree", &f->StreamFree);
    ok &= Lookup(module, "BASS_ChannelGetInfo", &f->ChannelGetInfo);
    ok &= Lookup(module, "BASS_ChannelGetAttributes", &f->ChannelGetAttributes);
    ok &= Lookup(module, "BASS_ChannelSetAttributes", &f->ChannelSetAttributes);
    ok &= Lookup(module, "BASS_ChannelSlideAttributes", &f->ChannelSlideAttributes);
    ok &= Lookup(module, "BASS_ChannelIsSliding", &f->ChannelIsSliding);
    ok &= Lookup(module, "BASS_ChannelSetFlags", &f->ChannelSetFlags);
    ok &= Lookup(module, "BASS_ChannelGetData", &f->ChannelGetData);
    ok &= Lookup(module, "BASS_ChannelPlay", &f->ChannelPlay);
    ok &= Lookup(module, "BASS_ChannelPause", &f->ChannelPause);
    ok &= Lookup(module, "BASS_ChannelStop", &f->ChannelStop);
    ok &= Lookup(module, "BASS_ChannelIsActive", &f->ChannelIsActive);
    ok &= Lookup(module, "BASS_ChannelGetLength", &f->ChannelGetLength);
    ok &= Lookup(module, "BASS_ChannelGetPosition", &f->ChannelGetPosition);
    ok &= Lookup(module, "BASS_ChannelSetPosition", &f->ChannelSetPosition);
    ok &= Lookup(module, "BASS_ChannelSeconds2Bytes", &f->ChannelSeconds2Bytes);
    ok &= Lookup(module, "BASS_ChannelBytes2Seconds", &f->ChannelBytes2Seconds);
    return ok;
}

} // namespace

// True also when sound is switched off or already set up, and when no device could be opened, so
// it does not prove that sound will be heard; Sound_IsLoaded tells whether the library is there.
// False comes only from a library that can't be loaded or used.
bool Qel_Impl::Sound_Init() {
    if (!useSound || sound->module)
        return true;

    std::string path =
        sound->libraryPath.empty() ? platform::ProgramFolder() + "libqel_sound.so" : sound->libraryPath;
    void* module = platform::LoadModule(path);
    if (!module) {
        PostError("Can't load BASS.DLL");
        return false;
    }
    // Filled as a local and copied to the shared state only after all checks, so a refused library
    // leaves no pointers into unloaded code behind.
    qelSoundFunctions functions;
    // A library of another version, or one missing any function, is not used at all: calling through a
    // missing function would crash, so it is unloaded at once.
    if (!Lookup(module, "BASS_GetVersion", &functions.GetVersion) ||
        HighWord(functions.GetVersion()) != kVersionHigh || !LookupAll(module, &functions)) {
        platform::FreeModule(module);
        PostError("Incorrect BASS.DLL version");
        return false;
    }
    // Optional: libraries without it leave the no-sound device to explicit rendering.
    Lookup(module, "QelSound_SetClock", &functions.SetClock);
    // From here on the other sound methods work, since each takes a set module as its sign that
    // the function table may be called.
    sound->module = module;
    sound->bass = functions;
    const qelSoundFunctions& bass = sound->bass;

    // Cleared on each setup, because a new start after Sound_Done may find a device where the last
    // one did not.
    sound->silent = false;
    void* windowHandle = window ? window->NativeHandle() : nullptr;
    if (platform::CurrentClock().FollowsFrames() && bass.SetClock) {
        // Frames on a fixed step: a device would play in real time, and sounds would end after a share
        // of wall time the frames do not follow. The no-sound device plays every sound (nothing is heard)
        // and moves its channels on by the frame clock, so they end at the same frame in every run.
        bass.Init(0, static_cast<uint32_t>(sampleRate), 0, windowHandle, nullptr);
        // The silent flag stays false on this path, so effects and streams are truly loaded and
        // get real handles, which lets their channels run and end by the frame clock.
        bass.SetClock(&EngineClockMs);
        System_WriteLog("Sound Device: none, sounds follow the frame clock");
        System_WriteLog("Sample rate: %ld\n", static_cast<long>(sampleRate));
    } else if (bass.Init(-1, static_cast<uint32_t>(sampleRate), 0, windowHandle, nullptr)) {
        // A null description is logged as empty text, since %s must not be given a null pointer.
        const char* description = bass.GetDeviceDescription(1);
        System_WriteLog("Sound Device: %s", description ? description : "");
        System_WriteLog("Sample rate: %ld\n", static_cast<long>(sampleRate));
    } else {
        WriteLogLine("BASS Init failed, using no sound");
        bass.Init(0, static_cast<uint32_t>(sampleRate), 0, windowHandle, nullptr);
        // With this set, Effect_Open, Effect_OpenSample and Stream_Open read nothing and return 1,
        // so callers that test for zero see success. Music_Open does not look at it and still
        // loads its data.
        sound->silent = true;
        // Without a device nothing would move playing channels on: the library follows the engine's clock.
        if (bass.SetClock)
            bass.SetClock(&EngineClockMs);
    }
    // Volumes chosen before the library was loaded exist only in the engine's fields, because
    // Sound_ApplyVolume does nothing without a module; they are handed over here.
    bass.SetConfig(QS_CONFIG_GVOL_SAMPLE, static_cast<uint32_t>(fxVolume));
    bass.SetConfig(QS_CONFIG_GVOL_MUSIC, static_cast<uint32_t>(musVolume));
    bass.SetConfig(QS_CONFIG_GVOL_STREAM, static_cast<uint32_t>(streamVolume));
    return true;
}

// The order matters: playback stops and the device is released, the clock callback is taken back,
// the library is unloaded, and only then are the stream buffers freed, since open streams read
// from them. With the module pointer null again, a second call does nothing and Sound_Init can
// start afresh.
void Qel_Impl::Sound_Done() {
    if (!sound->module)
        return;
    sound->bass.Stop();
    sound->bass.Free();
    if (sound->bass.SetClock)
        sound->bass.SetClock(nullptr);
    platform::FreeModule(sound->module);
    sound->module = nullptr;
    // The old pointers lead into code that has just been unloaded, so the table is reset with the
    // module.
    sound->bass = qelSoundFunctions();
    for (qelStreamNode& node : sound->streams)
        Resource_FreeFile(node.data);
    sound->streams.clear();
}

bool Qel_Impl::Sound_IsLoaded() const {
    return sound->module != nullptr;
}

// Sends the value already held in the engine's field, so the field must be updated before the
// call. States other than the three volumes are ignored.
void Qel_Impl::Sound_ApplyVolume(int state) {
    if (!sound->module)
        return;
    switch (state) {
    case QEL_FXVOLUME:
        sound->bass.SetConfig(QS_CONFIG_GVOL_SAMPLE, static_cast<uint32_t>(fxVolume));
        break;
    case QEL_MUSVOLUME:
        sound->bass.SetConfig(QS_CONFIG_GVOL_MUSIC, static_cast<uint32_t>(musVolume));
        break;
    case QEL_STREAMVOLUME:
        sound->bass.SetConfig(QS_CONFIG_GVOL_STREAM, static_cast<uint32_t>(streamVolume));
        break;
    default:
        break;
    }
}

// A size of 0 means the first argument is a resource name to read; otherwise it is that many bytes
// in memory, which stay the caller's. The data is first tried as a sample, then decoded whole.
// Returns 0 on failure.
HEFFECT Qel_Impl::Effect_Open(const char* filenameOrData, uint32_t size) {
    if (!sound->module)
        return 0;
    if (sound->silent)
        return 1;
    const qelSoundFunctions& bass = sound->bass;
    const void* data = filenameOrData;
    uint32_t length = size;
    // Non-null only when this method read the resource itself, so every exit after the read frees
    // that buffer and the caller's memory is left alone.
    void* read = nullptr;
    if (size == 0) {
        read = Resource_ReadFile(filenameOrData, &length);
        if (!read) {
            System_WriteLog("Can't load sound: %s", filenameOrData ? filenameOrData : "(null)");
            return 0;
        }
        data = read;
    }

    HEFFECT effect = bass.SampleLoad(1, data, 0, length, kEffectMaxPlaybacks, kFlagOverVol);
    if (!effect) {
        // Not loadable as a sample: decode it whole through a decoding stream into a new sample.
        HSTREAM stream = bass.StreamCreateFile(1, data, 0, length, kFlagDecode);
        if (stream) {
            // The length of the decoded data, not of the file. It sets the size of the new sample,
            // so it has to be known before the sample is created.
            uint64_t bytes = bass.ChannelGetLength(stream);
            QelChannelInfo info{};
            bass.ChannelGetInfo(stream, &info);
            // The limit is 268435456 bytes, about 25 minutes of 16-bit stereo at 44100 Hz. The
            // all-ones value is the library's failure result, not a size; it passes this test and
            // is caught below, where anything above UINT32_MAX gives no buffer.
            if (bytes > kMaxDecodedEffectBytes && bytes != ~0ull) {
                bass.StreamFree(stream);
                PostError("Can't create sound effect: decoded data too large");
                if (read)
                    Resource_FreeFile(read);
                return 0;
            }
            // The buffer holds exactly the decoded data that is copied into it, in its own channel layout.
            void* buffer = bytes > 0 && bytes <= UINT32_MAX
                               ? bass.SampleCreate(static_cast<uint32_t>(bytes), info.freq, info.chans,
                                                   kEffectMaxPlaybacks, info.flags | kFlagOverVol)
                               : nullptr;
            // Reached for an empty stream, for a failed length query and when the library could
            // not create the sample; all three give the same message.
            if (!buffer) {
                bass.StreamFree(stream);
                PostError("Can't create sound effect: Not enough memory");
            } else {
                // SampleCreate only hands out a buffer. It must be filled before SampleCreateDone,
                // which takes no handle and turns the sample begun last into a usable one.
                bass.ChannelGetData(stream, buffer, static_cast<uint32_t>(bytes));
                effect = bass.SampleCreateDone();
                bass.StreamFree(stream);
                if (!effect)
                    PostError("Can't create sound effect");
            }
        }
    }
    // Freed only after both attempts, because the decoding stream reads straight from this memory.
    if (read)
        Resource_FreeFile(read);
    return effect;
}

// Takes a resource name only and has no decoding fallback: data the library can't load as a sample
// gives 0. A missing resource is logged.
HEFFECT Qel_Impl::Effect_OpenSample(const char* filename) {
    if (!sound->module)
        return 0;
    if (sound->silent)
        return 1;
    uint32_t length = 0;
    void* data = Resource_ReadFile(filename, &length);
    if (!data) {
        System_WriteLog("Can't load sound: %s", filename ? filename : "(null)");
        return 0;
    }
    HEFFECT effect = sound->bass.SampleLoad(1, data, 0, length, kSampleMaxPlaybacks, 0);
    Resource_FreeFile(data);
    return effect;
}

void Qel_Impl::Effect_Close(HEFFECT effect) {
    if (sound->module)
        sound->bass.SampleFree(effect);
}

// The 0 lets the library reuse a channel of this effect that is still playing once its playback
// limit is reached, and the 1 starts the channel from the beginning.
HCHANNEL Qel_Impl::Effect_Play(HEFFECT effect) {
    if (!sound->module)
        return 0;
    HCHANNEL channel = sound->bass.SampleGetChannel(effect, 0);
    sound->bass.ChannelPlay(channel, 1);
    return channel;
}

// The pitch multiplies the sample's own frequency, so 1.0 plays it unchanged. Attributes and flags
// are set before the channel starts, so no part is heard with the old settings. Only the loop bit
// is changed; the sample's other flags are kept.
HCHANNEL Qel_Impl::Effect_PlayAdjusted(HEFFECT effect, int volume, int pan, float pitch, bool loop) {
    if (!sound->module)
        return 0;
    const qelSoundFunctions& bass = sound->bass;
    QelSampleInfo info{};
    bass.SampleGetInfo(effect, &info);
    HCHANNEL channel = bass.SampleGetChannel(effect, 0);
    bass.ChannelSetAttributes(channel, ScaledFreq(info.freq, pitch), volume, pan);
    bass.ChannelSetFlags(channel, loop ? info.flags | kFlagLoop : info.flags & ~kFlagLoop);
    bass.ChannelPlay(channel, 1);
    return channel;
}

// With onlyNew the library may not take over a channel already in use, so it can return none; that
// gives 0 and nothing is played. The volume goes through Channel_SetVolume, which leaves frequency
// and pan alone.
HCHANNEL Qel_Impl::Effect_PlayLooping(HEFFECT effect, bool loop, int volume, bool onlyNew) {
    if (!sound->module)
        return 0;
    HCHANNEL channel = sound->bass.SampleGetChannel(effect, onlyNew ? 1 : 0);
    if (!channel)
        return 0;
    sound->bass.ChannelSetFlags(channel, loop ? 12 : 0);
    Channel_SetVolume(channel, volume);
    sound->bass.ChannelPlay(channel, 1);
    return channel;
}

// Name or memory is told apart by the size, as in Effect_Open. The read buffer is freed as soon as
// the load returns, whether or not it worked, unlike in Stream_Open, where it has to stay.
HMUSIC Qel_Impl::Music_Open(const char* filenameOrData, uint32_t size) {
    if (!sound->module)
        return 0;
    const void* data = filenameOrData;
    uint32_t length = size;
    void* read = nullptr;
    if (size == 0) {
        read = Resource_ReadFile(filenameOrData, &length);
        if (!read) {
            System_WriteLog("Can't load sound: %s", filenameOrData ? filenameOrData : "(null)");
            return 0;
        }
        data = read;
    }
    // The length is passed: the library cannot tell where data in memory ends.
    HMUSIC music = sound->bass.MusicLoad(1, data, 0, length, kMusicLoadFlags, 0);
    if (!music)
        PostError("Can't load music");
    if (read)
        Resource_FreeFile(read);
    return music;
}

void Qel_Impl::Music_Close(HMUSIC music) {
    if (sound->module)
        sound->bass.MusicFree(music);
}

// An order or row of -1 keeps the current one. With the music at 0x00100003 (order 3, row 16),
// order 5 and row -1 give order 5, row 16, sent as 0x80100005. Frequency and pan go back to their
// defaults on each call.
HCHANNEL Qel_Impl::Music_Play(HMUSIC music, bool loop, int volume, int order, int row) {
    if (!sound->module)
        return 0;
    const qelSoundFunctions& bass = sound->bass;
    uint32_t position = bass.MusicGetOrderPosition(music);
    if (order == -1)
        order = static_cast<int>(LowWord(position));
    if (row == -1)
        row = static_cast<int>(HighWord(position));
    bass.ChannelSetPosition(music, OrderRowPosition(order, row));
    QelChannelInfo info{};
    bass.ChannelGetInfo(music, &info);
    bass.ChannelSetAttributes(music, static_cast<int>(info.freq), volume, 0);
    bass.ChannelSetFlags(music, loop ? info.flags | kFlagLoop : info.flags & ~kFlagLoop);
    // Started without a restart, which would throw away the position set above.
    bass.ChannelPlay(music, 0);
    return music;
}

void Qel_Impl::Music_SetAmplify(HMUSIC music, int amplify) {
    if (sound->module)
        sound->bass.MusicSetAttribute(music, QS_MUSIC_ATTRIB_AMPLIFY, static_cast<uint32_t>(amplify));
}

// Gives -1 without a library, and also when the library returns its all-ones error value, which
// turns into -1 in the cast.
int Qel_Impl::Music_GetAmplify(HMUSIC music) {
    if (!sound->module)
        return -1;
    return static_cast<int>(sound->bass.MusicGetAttribute(music, QS_MUSIC_ATTRIB_AMPLIFY));
}

// Counted in orders, the unit of Music_SetPosition, not in seconds.
int Qel_Impl::Music_GetLength(HMUSIC music) {
    if (!sound->module)
        return -1;
    return static_cast<int>(sound->bass.MusicGetOrders(music));
}

// Both numbers are sent as given; -1 does not mean "keep the current one" here as it does in
// Music_Play.
void Qel_Impl::Music_SetPosition(HMUSIC music, int order, int row) {
    if (sound->module)
        sound->bass.ChannelSetPosition(music, OrderRowPosition(order, row));
}

bool Qel_Impl::Music_GetPosition(HMUSIC music, int* order, int* row) {
    if (!sound->module)
        return false;
    uint32_t position = sound->bass.MusicGetOrderPosition(music);
    // All ones is the library's error value. It has to be tested before splitting, or it would
    // read as order 65535, row 65535. On false neither output is written, and either pointer may
    // be null.
    if (position == UINT32_MAX)
        return false;
    if (order)
        *order = static_cast<int>(LowWord(position));
    if (row)
        *row = static_cast<int>(HighWord(position));
    return true;
}

// Each instrument has its own attribute number, counted up from a base: instrument 3 is the base
// plus 3. The channel volumes below work the same way from another base.
void Qel_Impl::Music_SetInstrumentVolume(HMUSIC music, int instrument, int volume) {
    if (sound->module)
        sound->bass.MusicSetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + static_cast<uint32_t>(instrument),
                                      static_cast<uint32_t>(volume));
}

int Qel_Impl::Music_GetInstrumentVolume(HMUSIC music, int instrument) {
    if (!sound->module)
        return -1;
    return static_cast<int>(
        sound->bass.MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + static_cast<uint32_t>(instrument)));
}

void Qel_Impl::Music_SetChannelVolume(HMUSIC music, int channel, int volume) {
    if (sound->module)
        sound->bass.MusicSetAttribute(music, QS_MUSIC_ATTRIB_VOL_CHAN + static_cast<uint32_t>(channel),
                                      static_cast<uint32_t>(volume));
}

int Qel_Impl::Music_GetChannelVolume(HMUSIC music, int channel) {
    if (!sound->module)
        return -1;
    return static_cast<int>(
        sound->bass.MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_CHAN + static_cast<uint32_t>(channel)));
}

// The library reads the data in place while the stream plays, so it must outlive the stream.
// Memory passed by the caller must stay valid until Stream_Close; a buffer read here is kept in
// the stream list.
HSTREAM Qel_Impl::Stream_Open(const char* filenameOrData, uint32_t size) {
    if (!sound->module)
        return 0;
    if (sound->silent)
        return 1;
    const void* data = filenameOrData;
    uint32_t length = size;
    void* read = nullptr;
    if (size == 0) {
        read = Resource_ReadFile(filenameOrData, &length);
        if (!read) {
            System_WriteLog("Can't load sound: %s", filenameOrData ? filenameOrData : "(null)");
            return 0;
        }
        data = read;
    }
    HSTREAM stream = sound->bass.StreamCreateFile(1, data, 0, length, 0);
    if (!stream) {
        PostError("Can't load stream");
        if (read)
            Resource_FreeFile(read);
        return 0;
    }
    // Only buffers read here are listed, so a stream over the caller's memory has no entry and its
    // data is never freed by the engine. Stream_Close or Sound_Done frees the listed ones.
    if (read)
        sound->streams.push_back(qelStreamNode{stream, read});
    return stream;
}

void Qel_Impl::Stream_Close(HSTREAM stream) {
    if (!sound->module)
        return;
    // The library stops reading the buffer before it is freed.
    sound->bass.StreamFree(stream);
    // No entry is found for a stream over the caller's memory, and then nothing is freed. The loop
    // must end after the erase, which makes the iterator invalid.
    for (auto it = sound->streams.begin(); it != sound->streams.end(); ++it) {
        if (it->stream == stream) {
            Resource_FreeFile(it->data);
            sound->streams.erase(it);
            break;
        }
    }
}

// Starts from the beginning each time, unlike Music_Play, and puts frequency and pan back to their
// defaults. The stream's handle is also its channel handle, so the Channel methods accept the
// result.
HCHANNEL Qel_Impl::Stream_Play(HSTREAM stream, bool loop, int volume) {
    if (!sound->module)
        return 0;
    const qelSoundFunctions& bass = sound->bass;
    QelChannelInfo info{};
    bass.ChannelGetInfo(stream, &info);
    bass.ChannelSetAttributes(stream, static_cast<int>(info.freq), volume, 0);
    bass.ChannelSetFlags(stream, loop ? info.flags | kFlagLoop : info.flags & ~kFlagLoop);
    bass.ChannelPlay(stream, 1);
    return stream;
}

// A -1 leaves frequency and volume as they are. Pan needs another mark for "unchanged", because -1
// is a real pan value; the methods below pass -101, just outside the range of -100 to 100.
void Qel_Impl::Channel_SetPan(HCHANNEL channel, int pan) {
    if (sound->module)
        sound->bass.ChannelSetAttributes(channel, -1, -1, pan);
}

void Qel_Impl::Channel_SetVolume(HCHANNEL channel, int volume) {
    if (sound->module)
        sound->bass.ChannelSetAttributes(channel, -1, volume, -101);
}

int Qel_Impl::Channel_GetVolume(HCHANNEL channel) {
    if (!sound->module)
        return -1;
    // Set beforehand so that a call that fails without writing gives -1. The null pointers skip
    // the attributes that are not wanted.
    uint32_t volume = UINT32_MAX;
    sound->bass.ChannelGetAttributes(channel, nullptr, &volume, nullptr);
    return static_cast<int>(volume);
}

// The pitch is relative to the channel's default frequency, not the current one, so calls do not
// add up: pitch 2.0 set twice on a 44100 Hz channel stays at 88200.
void Qel_Impl::Channel_SetPitch(HCHANNEL channel, float pitch) {
    if (!sound->module)
        return;
    QelChannelInfo info{};
    sound->bass.ChannelGetInfo(channel, &info);
    sound->bass.ChannelSetAttributes(channel, ScaledFreq(info.freq, pitch), -1, -101);
}

void Qel_Impl::Channel_Pause(HCHANNEL channel) {
    if (sound->module)
        sound->bass.ChannelPause(channel);
}

// The 0 means no restart, so a paused channel goes on from where it was.
void Qel_Impl::Channel_Resume(HCHANNEL channel) {
    if (sound->module)
        sound->bass.ChannelPlay(channel, 0);
}

void Qel_Impl::Channel_Rewind(HCHANNEL channel) {
    if (sound->module)
        sound->bass.ChannelSetPosition(channel, 0);
}

void Qel_Impl::Channel_Stop(HCHANNEL channel) {
    if (sound->module)
        sound->bass.ChannelStop(channel);
}

// Pauses the library's whole output rather than channel by channel; Channel_ResumeAll starts it
// again.
void Qel_Impl::Channel_PauseAll() {
    if (sound->module)
        sound->bass.Pause();
}

void Qel_Impl::Channel_ResumeAll() {
    if (sound->module)
        sound->bass.Start();
}

void Qel_Impl::Channel_StopAll() {
    if (!sound->module)
        return;
    // Stop ends all channels and also halts the output itself, so Start has to follow or later
    // sounds would not be heard.
    sound->bass.Stop();
    sound->bass.Start();
}

bool Qel_Impl::Channel_IsPlaying(HCHANNEL channel) {
    // The module is tested first, so the function pointer is not called without a library. Paused,
    // stopped and stalled channels all give false.
    return sound->module && sound->bass.ChannelIsActive(channel) == QS_ACTIVE_PLAYING;
}

bool Qel_Impl::Channel_IsPaused(HCHANNEL channel) {
    return sound->module && sound->bass.ChannelIsActive(channel) == QS_ACTIVE_PAUSED;
}

float Qel_Impl::Channel_GetLength(HCHANNEL channel) {
    if (!sound->module)
        return -1.0f;
    // The library measures in bytes, and the channel's own format decides how many make a second,
    // so the conversion needs the channel too.
    return sound->bass.ChannelBytes2Seconds(channel, sound->bass.ChannelGetLength(channel));
}

float Qel_Impl::Channel_GetPosition(HCHANNEL channel) {
    if (!sound->module)
        return -1.0f;
    return sound->bass.ChannelBytes2Seconds(channel, sound->bass.ChannelGetPosition(channel));
}

void Qel_Impl::Channel_SetPosition(HCHANNEL channel, float seconds) {
    if (sound->module)
        sound->bass.ChannelSetPosition(channel, sound->bass.ChannelSeconds2Bytes(channel, seconds));
}

// Moves the attributes gradually to the given values over time seconds. Volume -1 and pan -101
// leave those attributes alone, and pitch exactly -1.0 does so for the frequency; another negative
// pitch becomes frequency 0 in ScaledFreq.
void Qel_Impl::Channel_SlideAttributes(HCHANNEL channel, float time, int volume, int pan, float pitch) {
    if (!sound->module)
        return;
    QelChannelInfo info{};
    sound->bass.ChannelGetInfo(channel, &info);
    int freq = pitch == -1.0f ? -1 : ScaledFreq(info.freq, pitch);
    // Milliseconds of the slide; times beyond the 32-bit range (about 49 days) take its end.
    float ms = time * 1000;
    // 1.5 seconds gives 1500. The first test is written as a negation so that a NaN, which fails
    // every comparison, ends as 0 along with zero and negative times; the cast then sees only
    // values that fit.
    uint32_t duration = !(ms > 0.0f) ? 0u : ms >= 4294967296.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
    sound->bass.ChannelSlideAttributes(channel, freq, volume, pan, duration);
}

// The library answers with a set of bits, one for each attribute being slid, so any nonzero value
// means that a slide is still going on.
bool Qel_Impl::Channel_IsSliding(HCHANNEL channel) {
    return sound->module && sound->bass.ChannelIsSliding(channel) != 0;
}
