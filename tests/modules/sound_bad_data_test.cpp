// The sound library with damaged or hostile data: non-numbers in decoded audio, rates no channel may play
// at, decoded sizes beyond the bound, conversions of extreme times, and the no-sound device's clock.
#include "modules/sound_test_support.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace soundtest;

namespace {

constexpr int kMixRate = 44100;

class SoundBadData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Load()) << "libqel_sound.so with every function";
        setClock = reinterpret_cast<PFN_QelSound_SetClock>(
            platform::GetModuleSymbol(lib.module, "QelSound_SetClock"));
        ASSERT_TRUE(lib.BASS_Init(0, kMixRate, 0, nullptr, nullptr));
    }
    void TearDown() override {
        if (setClock)
            setClock(nullptr);
        lib.BASS_Free();
        lib.Unload();
    }
    std::vector<int16_t> Render(uint32_t frames) {
        std::vector<int16_t> out(frames * 2, 0x7777);
        EXPECT_EQ(lib.QelSound_Render(out.data(), frames), frames);
        return out;
    }
    SoundLib lib;
    PFN_QelSound_SetClock setClock = nullptr;
};

// A float WAV whose frames hold, in order: NaN, +inf, -inf, 0.5, a huge value, -0.25.
std::vector<uint8_t> NonNumberWav() {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            0.5f,
                            1e30f,
                            -0.25f};
    return MakeSoundFile(SF_FORMAT_WAV | SF_FORMAT_FLOAT, kMixRate, 1, 6,
                         [&](int f, int) { return values[f]; });
}
const int16_t kSanitised[] = {0, 32767, -32768, 16384, 32767, -8192};

// Rewrites the sample rate (and the byte rate that goes with it) of a 16-bit mono WAV header.
void SetWavRate(std::vector<uint8_t>& wav, uint32_t rate) {
    for (int i = 0; i < 4; ++i) {
        wav[24 + i] = static_cast<uint8_t>(rate >> (8 * i));
        wav[28 + i] = static_cast<uint8_t>((rate * 2) >> (8 * i));
    }
}

uint32_t g_now = 0;
uint32_t FakeClock() {
    return g_now;
}

} // namespace

TEST_F(SoundBadData, NonNumbersInDecodedAudioBecomeSilenceOrFullScale) {
    std::vector<uint8_t> wav = NonNumberWav();
    ASSERT_FALSE(wav.empty());

    // As a sample (decoded whole into 16-bit values) and as a stream (decoded while it plays), next to a
    // sample of constant level that must stay audible.
    std::vector<uint8_t> constant = MakeWav16(kMixRate, 1, 64, [](int, int) { return int16_t(1000); });
    uint32_t level = lib.BASS_SampleLoad(1, constant.data(), 0, static_cast<uint32_t>(constant.size()), 4, 0);
    ASSERT_NE(level, 0u);
    uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0);
    ASSERT_NE(sample, 0u);
    uint32_t stream = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
    ASSERT_NE(stream, 0u);
    for (uint32_t channel : {lib.BASS_SampleGetChannel(sample, 0), stream}) {
        ASSERT_TRUE(lib.BASS_ChannelPlay(channel, 1));
        std::vector<int16_t> alone = Render(8);
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(alone[f * 2], kSanitised[f]) << "frame " << f;
            EXPECT_EQ(alone[f * 2 + 1], kSanitised[f]) << "frame " << f;
        }
        ASSERT_TRUE(lib.BASS_ChannelPlay(channel, 1));
        uint32_t beside = lib.BASS_SampleGetChannel(level, 0);
        ASSERT_TRUE(lib.BASS_ChannelPlay(beside, 1));
        std::vector<int16_t> mixed = Render(8);
        EXPECT_EQ(mixed[0], 1000) << "a NaN beside a channel leaves it audible";
        EXPECT_EQ(mixed[10], kSanitised[5] + 1000);
        lib.BASS_ChannelStop(beside);
    }
    // Decode-only reads give the same values.
    uint32_t decode = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), QS_STREAM_DECODE);
    std::vector<int16_t> data(6, 0x7777);
    ASSERT_EQ(lib.BASS_ChannelGetData(decode, data.data(), 12), 12u);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(data[f], kSanitised[f]) << "frame " << f;
}

TEST_F(SoundBadData, RatesOutsideTheChannelRangeAreRefused) {
    struct Case {
        uint32_t rate;
        bool accepted;
    } cases[] = {{2000000000u, false}, {200001, false}, {99, false},
                 {200000, true},       {100, true},     {kMixRate, true}};
    for (const Case& c : cases) {
        std::vector<uint8_t> wav = MakeWav16(kMixRate, 1, 64, [](int f, int) { return int16_t(f); });
        SetWavRate(wav, c.rate);
        uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0);
        uint32_t stream = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), QS_SAMPLE_LOOP);
        EXPECT_EQ(sample != 0, c.accepted) << c.rate;
        EXPECT_EQ(stream != 0, c.accepted) << c.rate;
        void* buffer = lib.BASS_SampleCreate(64, c.rate, 1, 1, 0);
        EXPECT_EQ(buffer != nullptr, c.accepted) << c.rate;
        if (buffer)
            lib.BASS_SampleCreateDone();
        if (stream) {
            // A looping stream at an accepted rate plays and moves on.
            ASSERT_TRUE(lib.BASS_ChannelPlay(stream, 1));
            Render(256);
            EXPECT_EQ(lib.BASS_ChannelIsActive(stream), QS_ACTIVE_PLAYING) << c.rate;
            lib.BASS_StreamFree(stream); // its data goes with this pass
        }
    }
}

TEST_F(SoundBadData, MadeSamplesAreBounded) {
    // Over the decoded bound (as a damaged header's length would ask): refused before any memory is taken.
    for (uint32_t length : {256u * 1024 * 1024 + 2, 0xFFFFFFFEu}) {
        EXPECT_EQ(lib.BASS_SampleCreate(length, kMixRate, 1, 1, 0), nullptr) << length;
        EXPECT_EQ(lib.BASS_SampleCreateDone(), 0u) << length;
    }
    void* buffer = lib.BASS_SampleCreate(8, kMixRate, 1, 1, 0);
    ASSERT_NE(buffer, nullptr);
    static_cast<int16_t*>(buffer)[0] = 1234;
    uint32_t sample = lib.BASS_SampleCreateDone();
    ASSERT_NE(sample, 0u);
    ASSERT_TRUE(lib.BASS_ChannelPlay(lib.BASS_SampleGetChannel(sample, 0), 1));
    EXPECT_EQ(Render(1)[0], 1234);
}

#if !defined(QEL_SANITIZED)
// Running out of memory while a sound decodes is the load's failure, not the end of the program. The
// address-space limit that provokes it is set in a child process (the sanitizers reserve far more
// address space than any such limit allows).
TEST_F(SoundBadData, RunningOutOfMemoryWhileDecodingFailsTheLoad) {
    // A hundred seconds of stereo sound whose decoding needs about 35 MB beside the file's 17 MB.
    std::vector<uint8_t> wav =
        MakeWav16(kMixRate, 2, kMixRate * 100, [](int f, int c) { return int16_t(f + c); });
    ASSERT_GT(wav.size(), 17000000u);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Large blocks are mapped afresh, whatever the tests before this one freed: otherwise the
        // allocator's own threshold, raised by their large frees, serves the decode from free memory it
        // still holds within the limit.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        rlimit limit{};
        FILE* f = std::fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        if (!f || std::fscanf(f, "%lu", &pages) != 1)
            _exit(3);
        std::fclose(f);
        limit.rlim_cur = limit.rlim_max = pages * 4096ul + 16ul * 1024 * 1024;
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(4);
        uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0);
        _exit(sample == 0 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST_F(SoundBadData, SecondsToBytesOfAnyTimeIsDefined) {
    std::vector<uint8_t> wav = MakeWav16(kMixRate, 2, 100, [](int, int) { return int16_t(0); });
    uint32_t stream = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
    ASSERT_NE(stream, 0u);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        uint64_t bytes;
    } cases[] = {
        {1.0f, 44100u * 4},
        {0.5f, 22050u * 4},
        {1e30f, 1000000000000000000ull * 4},
        {inf, 1000000000000000000ull * 4},
        {-1.0f, ~0ull},
        {std::numeric_limits<float>::quiet_NaN(), ~0ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib.BASS_ChannelSeconds2Bytes(stream, c.seconds), c.bytes) << c.seconds;
    EXPECT_FALSE(lib.BASS_ChannelSetPosition(stream, lib.BASS_ChannelSeconds2Bytes(stream, inf)));
}

TEST_F(SoundBadData, TheNoSoundDeviceMovesChannelsOnByTheClock) {
    ASSERT_NE(setClock, nullptr);
    // Without a clock nothing moves but explicit rendering, as before.
    std::vector<uint8_t> wav = MakeWav16(kMixRate, 1, kMixRate / 10, [](int, int) { return int16_t(100); });
    uint32_t stream = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), 0);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(lib.BASS_ChannelPlay(stream, 1));
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 0u);

    g_now = 5000;
    setClock(&FakeClock);
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 0u) << "the first look starts the clock";
    g_now += 50;
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 2205u * 2);
    EXPECT_EQ(lib.BASS_ChannelIsActive(stream), QS_ACTIVE_PLAYING);
    g_now += 40;
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 3969u * 2);
    g_now += 20; // past the end of the 0.1 s track: it ends by itself
    EXPECT_EQ(lib.BASS_ChannelIsActive(stream), QS_ACTIVE_STOPPED);
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 4410u * 2);

    // The clock wrapping around 2^32 is a small step; a paused channel keeps its place.
    g_now = 0xFFFFFFFFu - 9;
    EXPECT_EQ(lib.BASS_ChannelIsActive(stream), QS_ACTIVE_STOPPED);
    ASSERT_TRUE(lib.BASS_ChannelPlay(stream, 1));
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 0u);
    g_now += 20;
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 882u * 2);
    ASSERT_TRUE(lib.BASS_ChannelPause(stream));
    g_now += 30;
    EXPECT_EQ(lib.BASS_ChannelGetPosition(stream), 882u * 2);
}

// A decode-only stream is read without the library lock: mixing goes on beside the read, and freeing the
// stream waits for a read in progress.
TEST_F(SoundBadData, DecodeOnlyReadsRunBesideMixingAndFreeing) {
    std::vector<uint8_t> wav =
        MakeWav16(kMixRate, 1, kMixRate * 4, [](int f, int) { return int16_t(f & 0x7FFF); });
    uint32_t decode = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), QS_STREAM_DECODE);
    ASSERT_NE(decode, 0u);
    std::vector<uint8_t> tone = MakeWav16(kMixRate, 1, 64, [](int, int) { return int16_t(500); });
    uint32_t sample = lib.BASS_SampleLoad(1, tone.data(), 0, static_cast<uint32_t>(tone.size()), 1, 0);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelSetFlags(channel, QS_SAMPLE_LOOP);
    ASSERT_TRUE(lib.BASS_ChannelPlay(channel, 1));

    std::atomic<uint64_t> readBytes{0};
    std::atomic<bool> wrong{false};
    std::thread reader([&] {
        std::vector<int16_t> block(2048);
        for (;;) {
            uint32_t got = lib.BASS_ChannelGetData(decode, block.data(), 4096);
            if (got == 0xFFFFFFFFu || got == 0)
                break;
            uint64_t first = readBytes / 2;
            for (uint32_t i = 0; i < got / 2; ++i)
                if (block[i] != static_cast<int16_t>((first + i) & 0x7FFF))
                    wrong = true;
            readBytes += got;
        }
    });
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(Render(64)[0], 500);
    EXPECT_TRUE(lib.BASS_StreamFree(decode));
    reader.join();
    EXPECT_FALSE(wrong.load()) << "every value read in order";
    EXPECT_LE(readBytes.load(), wav.size());
    EXPECT_EQ(lib.BASS_ChannelGetData(decode, wav.data(), 16), 0xFFFFFFFFu) << "freed";
}
