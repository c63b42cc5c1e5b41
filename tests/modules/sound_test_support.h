// Helpers for sound tests: the library loaded by name, generated sound files, a tiny tracker module,
// and tone measurement.
#pragma once

#include "modules/sound/sound_library.h"
#include "platform/module_loader.h"
#include "platform/system.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace soundtest {

inline std::string LibraryPath() {
    return platform::ProgramFolder() + "libqel_sound.so";
}

// The library's functions, looked up by their exported names.
struct SoundLib {
    void* module = nullptr;
#define QS_FN(name) PFN_##name name = nullptr;
// clang-format off
#define QS_FUNCTIONS(X) \
    X(BASS_GetVersion) \
    X(BASS_GetDeviceDescription) \
    X(BASS_Init) \
    X(BASS_Free) \
    X(BASS_Start) \
    X(BASS_Pause) \
    X(BASS_Stop) \
    X(BASS_SetConfig) \
    X(BASS_SampleLoad) \
    X(BASS_SampleCreate) \
    X(BASS_SampleCreateDone) \
    X(BASS_SampleGetInfo) \
    X(BASS_SampleGetChannel) \
    X(BASS_SampleFree) \
    X(BASS_MusicLoad) \
    X(BASS_MusicFree) \
    X(BASS_MusicGetOrders) \
    X(BASS_MusicGetOrderPosition) \
    X(BASS_MusicSetAttribute) \
    X(BASS_MusicGetAttribute) \
    X(BASS_StreamCreateFile) \
    X(BASS_StreamFree) \
    X(BASS_ChannelGetInfo) \
    X(BASS_ChannelGetAttributes) \
    X(BASS_ChannelSetAttributes) \
    X(BASS_ChannelSlideAttributes) \
    X(BASS_ChannelIsSliding) \
    X(BASS_ChannelSetFlags) \
    X(BASS_ChannelGetData) \
    X(BASS_ChannelPlay) \
    X(BASS_ChannelPause) \
    X(BASS_ChannelStop) \
    X(BASS_ChannelIsActive) \
    X(BASS_ChannelGetLength) \
    X(BASS_ChannelGetPosition) \
    X(BASS_ChannelSetPosition) \
    X(BASS_ChannelSeconds2Bytes) \
    X(BASS_ChannelBytes2Seconds) \
    X(QelSound_Render)
    QS_FUNCTIONS(QS_FN)
#undef QS_FN
    // clang-format on

    // Loads the library and every function; false when anything is missing.
    bool Load() {
        module = platform::LoadModule(LibraryPath());
        if (!module)
            return false;
        bool ok = true;
#define QS_LOOKUP(name)                                                                                      \
    name = reinterpret_cast<PFN_##name>(platform::GetModuleSymbol(module, #name));                           \
    ok = ok && name != nullptr;
        QS_FUNCTIONS(QS_LOOKUP)
#undef QS_LOOKUP
        return ok;
    }
    void Unload() {
        if (module)
            platform::FreeModule(module);
        module = nullptr;
    }
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a sound file with libsndfile from samples of type Sample (float or int16_t, written as they are)
// and returns its bytes.
template <typename Sample>
std::vector<uint8_t> WriteSoundFile(int format, int rate, int chans, int frames,
                                    const std::function<Sample(int frame, int chan)>& value) {
    char path[] = "/tmp/qel_sound_fixture_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return {};
    close(fd);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = chans;
    info.format = format;
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) {
        std::remove(path);
        return {};
    }
    std::vector<Sample> data(static_cast<size_t>(frames) * chans);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < chans; ++c)
            data[static_cast<size_t>(f) * chans + c] = value(f, c);
    if constexpr (std::is_same_v<Sample, float>)
        sf_writef_float(file, data.data(), frames);
    else
        sf_writef_short(file, data.data(), frames);
    sf_close(file);
    std::vector<uint8_t> bytes = ReadAll(path);
    std::remove(path);
    return bytes;
}

// A sound file in the given format (e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16) from float samples.
inline std::vector<uint8_t> MakeSoundFile(int format, int rate, int chans, int frames,
                                          const std::function<float(int frame, int chan)>& value) {
    return WriteSoundFile<float>(format, rate, chans, frames, value);
}

// A 16-bit PCM WAV file with exactly the given values.
inline std::vector<uint8_t> MakeWav16(int rate, int chans, int frames,
                                      const std::function<int16_t(int, int)>& value) {
    return WriteSoundFile<int16_t>(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, chans, frames, value);
}

inline std::vector<uint8_t> MakeTone(int format, int rate, int frames, double hz, double amplitude) {
    return MakeSoundFile(format, rate, 1, frames, [=](int f, int) {
        return static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * f / rate));
    });
}

// Amplitude of one frequency in count frames of one channel of interleaved stereo 16-bit audio
// (1.0 = full scale), by the Goertzel filter.
inline double ToneLevel(const int16_t* stereo, size_t count, int channel, double hz, int rate) {
    double coeff = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < count; ++i) {
        double s = stereo[i * 2 + channel] / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / count;
}

// A four-channel tracker module ("M.K." layout), two orders playing patterns 0 and 1:
//   0     title, 20 bytes
//   20    31 sample headers of 30 bytes: name (22), length in words (big-endian 16), finetune,
//         volume (0-64), loop start in words, loop length in words
//   950   song length (2), 951 restart position (0)
//   952   order table, 128 bytes: 0, 1, then zeros
//   1080  "M.K."
//   1084  patterns 0 and 1, each 64 rows x 4 channels x 4 bytes: sample high nibble | period high
//         bits, period low byte, sample low nibble | effect, effect parameter
//   3132  sample data, signed 8-bit: sample 1 then sample 2, each a 64-byte looping square wave
// Row 0 of each pattern starts sample 1 in channel 0 and sample 2 in channel 1 at period 428; every row
// sets speed 1 in channel 3 (effect F01), so a row lasts 0.02 s.
inline std::vector<uint8_t> MakeTrackerModule() {
    std::vector<uint8_t> mod(1084 + 2 * 1024 + 2 * 64, 0);
    std::memcpy(mod.data(), "qel test module", 15);
    for (int s = 0; s < 2; ++s) {
        uint8_t* header = mod.data() + 20 + s * 30;
        std::memcpy(header, s == 0 ? "square one" : "square two", 10);
        header[22] = 0;
        header[23] = 32; // 32 words = 64 bytes
        header[24] = 0;
        header[25] = 64; // full volume
        header[26] = 0;
        header[27] = 0; // loop start
        header[28] = 0;
        header[29] = 32; // loop length 32 words
    }
    mod[950] = 2;
    mod[951] = 0;
    mod[952] = 0;
    mod[953] = 1;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    const int period = 428;
    for (int pattern = 0; pattern < 2; ++pattern) {
        uint8_t* row0 = mod.data() + 1084 + pattern * 1024;
        for (int ch = 0; ch < 2; ++ch) {
            int sample = ch + 1;
            uint8_t* cell = row0 + ch * 4;
            cell[0] = static_cast<uint8_t>((sample & 0xF0) | ((period >> 8) & 0x0F));
            cell[1] = static_cast<uint8_t>(period & 0xFF);
            cell[2] = static_cast<uint8_t>((sample & 0x0F) << 4);
            cell[3] = 0;
        }
    }
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int row = 0; row < 64; ++row) {
            uint8_t* cell = mod.data() + 1084 + pattern * 1024 + row * 16 + 3 * 4;
            cell[2] = 0x0F;
            cell[3] = 0x01;
        }
    uint8_t* data = mod.data() + 1084 + 2 * 1024;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 64; ++i)
            data[s * 64 + i] =
                static_cast<uint8_t>(static_cast<int8_t>((i / (s == 0 ? 8 : 4)) % 2 ? 64 : -64));
    return mod;
}

// Largest absolute sample value in interleaved stereo 16-bit audio.
inline int Peak(const std::vector<int16_t>& audio) {
    int peak = 0;
    for (int16_t v : audio)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

} // namespace soundtest
