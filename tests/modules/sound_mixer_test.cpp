// The sound library on its no-sound device, its mixer rendered straight into buffers for exact checks.
#include "modules/sound_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace soundtest;

namespace {

// Checks the sound library through its exported functions, with the mixer's output compared
// against values worked out by hand. The fixture loads the library and opens device 0, which plays
// nothing by itself, so sound advances only when a test renders frames. Tests build sound data in
// memory, turn it into a sample, stream or music handle, play a channel and then read both the
// rendered values and the channel's reported state. Output is interleaved stereo, so frame f lies
// at index 2f on the left and 2f + 1 on the right. Positions and lengths count bytes of decoded
// data, not output frames.
constexpr int kRate = 44100;

class SoundMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib.Load()) << "libqel_sound.so with every function";
        ASSERT_TRUE(lib.BASS_Init(0, kRate, 0, nullptr, nullptr));
    }
    void TearDown() override {
        lib.BASS_Free();
        lib.Unload();
    }
    std::vector<int16_t> Render(uint32_t frames) {
        // The buffer starts out filled with a value that is not silence, so frames the mixer
        // failed to write cannot pass for zeros.
        std::vector<int16_t> out(frames * 2, 0x7777);
        EXPECT_EQ(lib.QelSound_Render(out.data(), frames), frames);
        return out;
    }
    // A mono 16-bit sample of constant value.
    uint32_t ConstantSample(int16_t value, int frames, uint32_t max, uint32_t flags, int rate = kRate) {
        std::vector<uint8_t> wav = MakeWav16(rate, 1, frames, [=](int, int) { return value; });
        // The WAV bytes are gone once this returns, so the tests rely on the library holding its
        // own decoded copy. The result is 0 if loading failed.
        return lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), max, flags);
    }
    SoundLib lib;
};

TEST_F(SoundMixer, ReportsItsVersionAndDevices) {
    EXPECT_EQ(lib.BASS_GetVersion() >> 16, 0x0203u);
    EXPECT_STREQ(lib.BASS_GetDeviceDescription(0), "No sound");
    EXPECT_EQ(lib.BASS_GetDeviceDescription(7), nullptr);
    EXPECT_FALSE(lib.BASS_Init(0, kRate, 0, nullptr, nullptr)) << "already initialised";
}

TEST_F(SoundMixer, VolumePanAndGlobalVolumeScaleTheLevels) {
    uint32_t sample = ConstantSample(1000, 4096, 4, 0);
    ASSERT_NE(sample, 0u);
    // Volume and global volume multiply, and pan then weakens only the side it moves away from.
    // For 50, 50, 100 the right is 1000 * 0.5 = 500 and the left is half of that again, 250.
    struct Case {
        int volume, pan, global, left, right;
    } cases[] = {
        {100, 0, 100, 1000, 1000}, {50, 0, 100, 500, 500},  {100, -100, 100, 1000, 0},
        {100, 100, 100, 0, 1000},  {50, 50, 100, 250, 500}, {100, -50, 50, 500, 250},
        {0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        lib.BASS_SetConfig(QS_CONFIG_GVOL_SAMPLE, static_cast<uint32_t>(c.global));
        uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
        ASSERT_NE(channel, 0u);
        // A frequency of -1 leaves the frequency as it is. In the same way -1 keeps the volume and
        // -101 keeps the pan, since -100 to 100 are real pan values.
        ASSERT_TRUE(lib.BASS_ChannelSetAttributes(channel, -1, c.volume, c.pan));
        ASSERT_TRUE(lib.BASS_ChannelPlay(channel, 1));
        std::vector<int16_t> out = Render(16);
        // Index 20 is the left value of frame 10, and 21 the right.
        EXPECT_EQ(out[20], c.left) << c.volume << " " << c.pan << " " << c.global;
        EXPECT_EQ(out[21], c.right) << c.volume << " " << c.pan << " " << c.global;
        // Without the stop this channel would go on sounding and add its level to the next case.
        lib.BASS_ChannelStop(channel);
    }
    // The other classes' volumes leave samples alone.
    lib.BASS_SetConfig(QS_CONFIG_GVOL_SAMPLE, 100);
    lib.BASS_SetConfig(QS_CONFIG_GVOL_MUSIC, 0);
    lib.BASS_SetConfig(QS_CONFIG_GVOL_STREAM, 0);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(channel, 1);
    EXPECT_EQ(Render(4)[0], 1000);
}

TEST_F(SoundMixer, SamplesPlayTheirDataExactlyAndLoopWhenAsked) {
    // The left side rises by 10 a frame while the right falls by 1, so a skipped frame or swapped
    // sides would show at once.
    std::vector<uint8_t> wav =
        MakeWav16(kRate, 2, 100, [](int f, int c) { return int16_t(c == 0 ? f * 10 : -f); });
    uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0);
    ASSERT_NE(sample, 0u);
    QelSampleInfo info{};
    ASSERT_TRUE(lib.BASS_SampleGetInfo(sample, &info));
    EXPECT_EQ(info.freq, uint32_t(kRate));
    EXPECT_EQ(info.chans, 2u);
    // 100 frames of two 16-bit values are 100 * 4 = 400 bytes.
    EXPECT_EQ(info.length, 400u);
    EXPECT_EQ(info.max, 1u);

    uint32_t once = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(once, 1);
    std::vector<int16_t> out = Render(150);
    for (int f = 0; f < 100; ++f) {
        ASSERT_EQ(out[f * 2], f * 10) << f;
        ASSERT_EQ(out[f * 2 + 1], -f) << f;
    }
    for (int f = 100; f < 150; ++f)
        ASSERT_EQ(out[f * 2], 0) << "silence after the end, frame " << f;
    EXPECT_EQ(lib.BASS_ChannelIsActive(once), QS_ACTIVE_STOPPED);
    EXPECT_EQ(lib.BASS_ChannelGetPosition(once), 400u);
    EXPECT_FLOAT_EQ(lib.BASS_ChannelBytes2Seconds(once, lib.BASS_ChannelGetLength(once)), 100.0f / kRate);

    // The sample allows one playback, and the first has ended, so its place is free again.
    uint32_t looped = lib.BASS_SampleGetChannel(sample, 0);
    EXPECT_EQ(lib.BASS_ChannelSetFlags(looped, QS_SAMPLE_LOOP) & QS_SAMPLE_LOOP, QS_SAMPLE_LOOP);
    lib.BASS_ChannelPlay(looped, 1);
    out = Render(350);
    for (int f = 0; f < 350; ++f)
        ASSERT_EQ(out[f * 2], (f % 100) * 10) << f;
    EXPECT_EQ(lib.BASS_ChannelIsActive(looped), QS_ACTIVE_PLAYING);
    // 350 frames are three full passes of 100 and 50 frames more, at 4 bytes a frame.
    EXPECT_EQ(lib.BASS_ChannelGetPosition(looped), 50u * 4);
}

TEST_F(SoundMixer, FrequencyChangesThePlaybackRate) {
    // A 22050 Hz ramp played on a 44100 Hz mixer takes two output frames per sample frame.
    std::vector<uint8_t> wav = MakeWav16(kRate / 2, 1, 1000, [](int f, int) { return int16_t(f * 8); });
    uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(channel, 1);
    std::vector<int16_t> out = Render(400);
    // Output frame 200 falls on sample frame 100, whose value is 100 * 8 = 800. Frame 201 falls
    // halfway to the next, 808, and gives 804.
    EXPECT_EQ(out[200 * 2], 800);
    EXPECT_EQ(out[201 * 2], 804) << "linear interpolation between frames";
    EXPECT_EQ(lib.BASS_ChannelGetPosition(channel), 200u * 2);
    // Doubling its frequency plays it at the mixer's rate.
    lib.BASS_ChannelSetAttributes(channel, kRate, -1, -101);
    out = Render(10);
    // The 400 frames rendered so far used up 200 sample frames, so the output goes on from 200 * 8
    // = 1600. The new frequency takes effect without moving the position.
    EXPECT_EQ(out[0], 1600);
    EXPECT_EQ(out[2], 1608);
    uint32_t freq = 0, volume = 0;
    int pan = 1;
    lib.BASS_ChannelGetAttributes(channel, &freq, &volume, &pan);
    EXPECT_EQ(freq, uint32_t(kRate));
    EXPECT_EQ(volume, 100u);
    EXPECT_EQ(pan, 0);
    // Seconds and bytes convert at the data's own rate.
    EXPECT_EQ(lib.BASS_ChannelSeconds2Bytes(channel, 0.5f), uint64_t(kRate / 2 / 2) * 2);
    ASSERT_TRUE(lib.BASS_ChannelSetPosition(channel, lib.BASS_ChannelSeconds2Bytes(channel, 0.01f)));
    // 0.01 s at 22050 Hz is 220.5 frames, cut to whole frame 220.
    EXPECT_EQ(Render(1)[0], 220 * 8);
}

TEST_F(SoundMixer, PlaybackLimitReplacesTheQuietestOrTheOldest) {
    uint32_t quietest = ConstantSample(100, 10000, 2, QS_SAMPLE_OVER_VOL);
    uint32_t a = lib.BASS_SampleGetChannel(quietest, 0);
    lib.BASS_ChannelSetAttributes(a, -1, 30, -101);
    lib.BASS_ChannelPlay(a, 1);
    uint32_t b = lib.BASS_SampleGetChannel(quietest, 0);
    lib.BASS_ChannelSetAttributes(b, -1, 80, -101);
    lib.BASS_ChannelPlay(b, 1);
    ASSERT_NE(a, b);
    // A second argument of 1 asks for a free place only, and both are taken. With 0 the library
    // may replace a playback, as the next request does.
    EXPECT_EQ(lib.BASS_SampleGetChannel(quietest, 1), 0u) << "no free playback for an only-new request";
    uint32_t c = lib.BASS_SampleGetChannel(quietest, 0);
    ASSERT_NE(c, 0u);
    // The handle of the replaced playback is dead, which is why reading its attributes fails. The
    // outputs may be null when only the result matters.
    EXPECT_FALSE(lib.BASS_ChannelGetAttributes(a, nullptr, nullptr, nullptr)) << "the quiet one was replaced";
    EXPECT_EQ(lib.BASS_ChannelIsActive(b), QS_ACTIVE_PLAYING);

    // Without the flag the playback that started first makes room.
    uint32_t oldest = ConstantSample(100, 10000, 2, 0);
    uint32_t first = lib.BASS_SampleGetChannel(oldest, 0);
    // The older playback is made the louder one on purpose: choosing by volume would remove the
    // second, so the result shows that age decides.
    lib.BASS_ChannelSetAttributes(first, -1, 80, -101);
    lib.BASS_ChannelPlay(first, 1);
    uint32_t second = lib.BASS_SampleGetChannel(oldest, 0);
    lib.BASS_ChannelSetAttributes(second, -1, 10, -101);
    lib.BASS_ChannelPlay(second, 1);
    EXPECT_NE(lib.BASS_SampleGetChannel(oldest, 0), 0u);
    EXPECT_EQ(lib.BASS_ChannelIsActive(first), QS_ACTIVE_STOPPED);
    EXPECT_EQ(lib.BASS_ChannelIsActive(second), QS_ACTIVE_PLAYING);

    // A stopped playback frees its place; freeing the sample ends its playbacks.
    lib.BASS_ChannelStop(second);
    EXPECT_NE(lib.BASS_SampleGetChannel(oldest, 1), 0u);
    EXPECT_TRUE(lib.BASS_SampleFree(quietest));
    // Nothing was rendered in this test, so b cannot have run to its end; freeing the sample is
    // what stopped it.
    EXPECT_EQ(lib.BASS_ChannelIsActive(b), QS_ACTIVE_STOPPED);
    EXPECT_EQ(lib.BASS_SampleGetChannel(quietest, 0), 0u);
}

TEST_F(SoundMixer, SlidesReachTheirTargetsOverTheirTime) {
    // The sample is shorter than the slide, 1000 frames against 4410, so it has to loop for the
    // level to last.
    uint32_t sample = ConstantSample(10000, 1000, 1, QS_SAMPLE_LOOP);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(channel, 1);
    // 100 ms at 44100 Hz is 4410 frames: volume 100 -> 0 and pan 0 -> 100.
    ASSERT_TRUE(lib.BASS_ChannelSlideAttributes(channel, -1, 0, 100, 100));
    EXPECT_EQ(lib.BASS_ChannelIsSliding(channel), QS_SLIDE_VOL | QS_SLIDE_PAN);
    std::vector<int16_t> out = Render(2205);
    EXPECT_EQ(out[0], 10000);
    // Halfway, the volume is about 50 and the pan about 50. The right gets 10000 * 0.5 = 5000, and
    // the left half of that, 2500.
    EXPECT_NEAR(out[2204 * 2 + 1], 5000, 3) << "half way: half the volume on the right";
    EXPECT_NEAR(out[2204 * 2], 2500, 3) << "half way: the left also loses half to the pan";
    EXPECT_NE(lib.BASS_ChannelIsSliding(channel), 0u);
    out = Render(2205);
    // Two renders of 2205 frames make up the 4410 of the slide, so it has just finished.
    EXPECT_EQ(lib.BASS_ChannelIsSliding(channel), 0u);
    uint32_t volume = 1;
    int pan = 0;
    lib.BASS_ChannelGetAttributes(channel, nullptr, &volume, &pan);
    EXPECT_EQ(volume, 0u);
    EXPECT_EQ(pan, 100);
    EXPECT_EQ(Render(8)[1], 0);

    // A frequency slide of -1 leaves the frequency; a 0 ms slide lands at once.
    lib.BASS_ChannelSlideAttributes(channel, -1, 100, -101, 0);
    uint32_t freq = 0;
    lib.BASS_ChannelGetAttributes(channel, &freq, &volume, nullptr);
    EXPECT_EQ(volume, 100u);
    EXPECT_EQ(freq, uint32_t(kRate));
    EXPECT_EQ(lib.BASS_ChannelIsSliding(channel), 0u);
    // 10 ms are 441 frames, the amount rendered next, after which the frequency must be exactly on
    // its target.
    lib.BASS_ChannelSlideAttributes(channel, kRate / 2, -1, -101, 10);
    EXPECT_EQ(lib.BASS_ChannelIsSliding(channel), QS_SLIDE_FREQ);
    Render(441);
    lib.BASS_ChannelGetAttributes(channel, &freq, nullptr, nullptr);
    EXPECT_EQ(freq, uint32_t(kRate / 2));
}

TEST_F(SoundMixer, PauseStopAndGlobalPauseAndStop) {
    // The ramp starts at 1, so even the first frame differs from silence and each value tells
    // which frame was played.
    std::vector<uint8_t> wav = MakeWav16(kRate, 1, 1000, [](int f, int) { return int16_t(f + 1); });
    uint32_t sample = lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 2, 0);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(channel, 1);
    Render(10);
    ASSERT_TRUE(lib.BASS_ChannelPause(channel));
    EXPECT_EQ(lib.BASS_ChannelIsActive(channel), QS_ACTIVE_PAUSED);
    EXPECT_EQ(Render(5)[0], 0);
    // With 0 as second argument playback goes on from where it was. Ten frames were played, so the
    // next value is 11; the five silent frames rendered during the pause did not count.
    lib.BASS_ChannelPlay(channel, 0);
    EXPECT_EQ(Render(1)[0], 11) << "resumes where it paused";

    // Pausing all output holds every channel where it is.
    ASSERT_TRUE(lib.BASS_Pause());
    std::vector<int16_t> paused = Render(100);
    EXPECT_EQ(Peak(paused), 0);
    EXPECT_EQ(lib.BASS_ChannelGetPosition(channel), 11u * 2);
    ASSERT_TRUE(lib.BASS_Start());
    EXPECT_EQ(Render(1)[0], 12);

    // Stopping all output stops every channel; starting again plays nothing until a channel is played.
    uint32_t other = lib.BASS_SampleGetChannel(sample, 0);
    lib.BASS_ChannelPlay(other, 1);
    ASSERT_TRUE(lib.BASS_Stop());
    ASSERT_TRUE(lib.BASS_Start());
    EXPECT_EQ(lib.BASS_ChannelIsActive(channel), QS_ACTIVE_STOPPED);
    EXPECT_EQ(lib.BASS_ChannelIsActive(other), QS_ACTIVE_STOPPED);
    EXPECT_EQ(Peak(Render(50)), 0);
    lib.BASS_ChannelPlay(other, 1);
    // Only the replayed channel sounds, from its first frame. If the other had come back too, its
    // value would be added to the 1.
    EXPECT_EQ(Render(1)[0], 1);
}

TEST_F(SoundMixer, SampleCreateMakesASampleFromFilledBytes) {
    // Eight bytes hold two stereo frames of 16-bit values. The buffer is filled in place, and
    // BASS_SampleCreateDone then turns the pending data into a sample; with nothing pending it
    // returns 0.
    int16_t* data = static_cast<int16_t*>(lib.BASS_SampleCreate(8, 22050, 2, 3, QS_SAMPLE_OVER_VOL));
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<int16_t>(100 * (i + 1));
    uint32_t sample = lib.BASS_SampleCreateDone();
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(lib.BASS_SampleCreateDone(), 0u) << "nothing pending any more";
    QelSampleInfo info{};
    lib.BASS_SampleGetInfo(sample, &info);
    EXPECT_EQ(info.freq, 22050u);
    EXPECT_EQ(info.chans, 2u);
    EXPECT_EQ(info.length, 8u);
    EXPECT_EQ(info.max, 3u);
    uint32_t channel = lib.BASS_SampleGetChannel(sample, 0);
    // Played at the mixer's own rate, each data frame gives one output frame. At 22050 Hz the
    // second output frame would lie between the two, with 200 on the left instead of 300.
    lib.BASS_ChannelSetAttributes(channel, kRate, -1, -101);
    lib.BASS_ChannelPlay(channel, 1);
    std::vector<int16_t> out = Render(3);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 200);
    EXPECT_EQ(out[2], 300);
    EXPECT_EQ(out[3], 400);
    EXPECT_EQ(out[4], 0);

    // A length of zero and a count of three channels are both refused.
    EXPECT_EQ(lib.BASS_SampleCreate(0, 22050, 1, 1, 0), nullptr);
    EXPECT_EQ(lib.BASS_SampleCreate(8, 22050, 3, 1, 0), nullptr);
}

TEST_F(SoundMixer, StreamsDecodeCompressedDataEachWithItsOwnPosition) {
    std::vector<uint8_t> ogg = MakeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, kRate, kRate, 1000.0, 0.5);
    ASSERT_FALSE(ogg.empty());
    // Both streams read the same bytes and decode them while they play, so the data has to outlive
    // them.
    uint32_t a = lib.BASS_StreamCreateFile(1, ogg.data(), 0, ogg.size(), 0);
    uint32_t b = lib.BASS_StreamCreateFile(1, ogg.data(), 0, ogg.size(), 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    QelChannelInfo info{};
    ASSERT_TRUE(lib.BASS_ChannelGetInfo(a, &info));
    EXPECT_EQ(info.freq, uint32_t(kRate));
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.ctype, QS_CTYPE_STREAM);
    EXPECT_NEAR(lib.BASS_ChannelBytes2Seconds(a, lib.BASS_ChannelGetLength(a)), 1.0, 0.01);

    lib.BASS_ChannelSetAttributes(a, -1, 100, -100);
    lib.BASS_ChannelPlay(a, 1);
    std::vector<int16_t> out = Render(8192);
    // The level is taken from the second half of the render, past the start of the encoded tone.
    // The tolerance allows for lossy compression.
    EXPECT_NEAR(ToneLevel(out.data() + 4096 * 2, 4096, 0, 1000.0, kRate), 0.5, 0.03);
    EXPECT_LT(ToneLevel(out.data() + 4096 * 2, 4096, 1, 1000.0, kRate), 0.01) << "panned hard left";
    EXPECT_EQ(lib.BASS_ChannelGetPosition(a), 8192u * 2);
    EXPECT_EQ(lib.BASS_ChannelGetPosition(b), 0u) << "the second stream has not moved";

    // The stream class volume applies to streams.
    lib.BASS_SetConfig(QS_CONFIG_GVOL_STREAM, 50);
    out = Render(4096);
    // The tone's 0.5 is halved by the class volume of 50, giving 0.25.
    EXPECT_NEAR(ToneLevel(out.data(), 4096, 0, 1000.0, kRate), 0.25, 0.02);

    EXPECT_EQ(lib.BASS_StreamCreateFile(1, "not a sound file", 0, 16, 0), 0u);
    // A first argument of 0 means the data is a file name, and the library refuses that whatever
    // the name is.
    EXPECT_EQ(lib.BASS_StreamCreateFile(0, "/etc/passwd", 0, 0, 0), 0u) << "file names are never opened";
    EXPECT_TRUE(lib.BASS_StreamFree(a));
    EXPECT_FALSE(lib.BASS_StreamFree(a));
}

TEST_F(SoundMixer, EveryFileFormatLoadsAsSampleAndAsStream) {
    struct Format {
        const char* name;
        int format;
    } formats[] = {
        {"wav 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},    {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},        {"ogg vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    for (const Format& f : formats) {
        std::vector<uint8_t> file = MakeTone(f.format, kRate, kRate / 2, 1000.0, 0.5);
        ASSERT_FALSE(file.empty()) << f.name;
        uint32_t sample = lib.BASS_SampleLoad(1, file.data(), 0, static_cast<uint32_t>(file.size()), 1, 0);
        ASSERT_NE(sample, 0u) << f.name;
        uint32_t stream = lib.BASS_StreamCreateFile(1, file.data(), 0, file.size(), 0);
        ASSERT_NE(stream, 0u) << f.name;
        uint32_t sampleChannel = lib.BASS_SampleGetChannel(sample, 0);
        lib.BASS_ChannelSetAttributes(sampleChannel, -1, 100, -100);
        lib.BASS_ChannelSetAttributes(stream, -1, 100, 100);
        lib.BASS_ChannelPlay(sampleChannel, 1);
        lib.BASS_ChannelPlay(stream, 1);
        // The files last 22050 frames, so neither channel has ended by frame 12288. Measuring from
        // frame 8192 keeps any delay at the start of a compressed format out of the window.
        std::vector<int16_t> out = Render(12288);
        // The sample on the left, the stream on the right, each at the tone's own level.
        EXPECT_NEAR(ToneLevel(out.data() + 8192 * 2, 4096, 0, 1000.0, kRate), 0.5, 0.03) << f.name;
        EXPECT_NEAR(ToneLevel(out.data() + 8192 * 2, 4096, 1, 1000.0, kRate), 0.5, 0.03) << f.name;
        // Both are freed before the next format, so they do not sound in its render, and the
        // stream goes before the bytes it reads.
        lib.BASS_SampleFree(sample);
        lib.BASS_StreamFree(stream);
    }
}

TEST_F(SoundMixer, DecodeOnlyStreamsAreReadNotPlayed) {
    std::vector<uint8_t> wav = MakeWav16(kRate, 1, 50, [](int f, int) { return int16_t(f * 3); });
    uint32_t stream = lib.BASS_StreamCreateFile(1, wav.data(), 0, wav.size(), QS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(lib.BASS_ChannelGetLength(stream), 100u);
    EXPECT_FALSE(lib.BASS_ChannelPlay(stream, 1));
    std::vector<int16_t> data(60, -1);
    // 120 bytes are asked for but only 50 values, 100 bytes, exist. The last is 49 * 3 = 147, and
    // the value after it keeps its -1, so nothing was written past the end.
    EXPECT_EQ(lib.BASS_ChannelGetData(stream, data.data(), 120), 100u);
    EXPECT_EQ(data[49], 147);
    EXPECT_EQ(data[50], -1);
    EXPECT_EQ(lib.BASS_ChannelGetData(stream, data.data(), 120), 0u);
}

TEST_F(SoundMixer, TrackerMusicReportsOrdersAndPositionsAndItsVolumes) {
    std::vector<uint8_t> mod = MakeTrackerModule();
    uint32_t music = lib.BASS_MusicLoad(1, mod.data(), 0, static_cast<uint32_t>(mod.size()), 0x420200, 0);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(lib.BASS_MusicGetOrders(music), 2u);
    EXPECT_EQ(lib.BASS_MusicGetOrderPosition(music), 0u);
    QelChannelInfo info{};
    lib.BASS_ChannelGetInfo(music, &info);
    EXPECT_EQ(info.freq, uint32_t(kRate));
    EXPECT_EQ(info.ctype, QS_CTYPE_MUSIC);
    // Two patterns of 64 rows at 0.02 s a row.
    EXPECT_NEAR(lib.BASS_ChannelBytes2Seconds(music, lib.BASS_ChannelGetLength(music)), 2.56, 0.01);

    // The order sits in the low 16 bits and the row above it, with bit 31 marking the value as
    // order and row. Here that is order 1, row 5; the position read back comes without the mark.
    ASSERT_TRUE(lib.BASS_ChannelSetPosition(music, 1 + (5 + 0x8000ull) * 65536));
    EXPECT_EQ(lib.BASS_MusicGetOrderPosition(music), 1u | (5u << 16));
    EXPECT_FALSE(lib.BASS_ChannelSetPosition(music, 7 + 0x8000ull * 65536)) << "no order 7";
    ASSERT_TRUE(lib.BASS_ChannelSetPosition(music, 0 + 0x8000ull * 65536));
    ASSERT_TRUE(lib.BASS_ChannelPlay(music, 0));
    // A row of 0.02 s is 882 frames at 44100 Hz, so this plays ten rows. Playing with 0 above kept
    // the position that was just set.
    std::vector<int16_t> out = Render(882 * 10);
    uint32_t position = lib.BASS_MusicGetOrderPosition(music);
    EXPECT_EQ(position & 0xFFFF, 0u);
    EXPECT_NEAR(static_cast<int>(position >> 16), 10, 1);
    int full = Peak(out);
    EXPECT_GT(full, 1000);

    // Amplification 0-100 (50 unchanged); channel and instrument volumes 0-100.
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_AMPLIFY), 50u);
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_CHAN + 3), 100u);
    // The module has channels 0 to 3, so number 4 gives the error value.
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_CHAN + 4), 0xFFFFFFFFu);
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + 1), 100u);
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + 31), 0xFFFFFFFFu);
    // Each change is measured after a short settling time: the tracker applies volumes at its next tick.
    ASSERT_TRUE(lib.BASS_MusicSetAttribute(music, QS_MUSIC_ATTRIB_AMPLIFY, 0));
    Render(2000);
    EXPECT_EQ(Peak(Render(2000)), 0);
    lib.BASS_MusicSetAttribute(music, QS_MUSIC_ATTRIB_AMPLIFY, 50);
    // Silencing channel 0 and instrument 1 (which plays in channel 1) leaves nothing.
    lib.BASS_MusicSetAttribute(music, QS_MUSIC_ATTRIB_VOL_CHAN + 0, 0);
    lib.BASS_MusicSetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + 1, 0);
    EXPECT_EQ(lib.BASS_MusicGetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + 1), 0u);
    Render(2000);
    EXPECT_EQ(Peak(Render(2000)), 0);
    lib.BASS_MusicSetAttribute(music, QS_MUSIC_ATTRIB_VOL_INST + 1, 100);
    Render(2000);
    // Channel 0 is still silenced here, so what is heard can only come from instrument 1 in
    // another channel.
    EXPECT_GT(Peak(Render(2000)), 1000) << "instrument 1 plays again in channel 1";
    lib.BASS_SetConfig(QS_CONFIG_GVOL_MUSIC, 0);
    Render(2000);
    // All renders so far add up to 24820 frames, far short of the 112896 in 2.56 s, so the silence
    // comes from the volume and not from the end of the music.
    EXPECT_EQ(Peak(Render(2000)), 0) << "the music class volume";

    EXPECT_EQ(lib.BASS_MusicLoad(1, "not a module", 0, 12, 0, 0), 0u);
    EXPECT_TRUE(lib.BASS_MusicFree(music));
    EXPECT_EQ(lib.BASS_MusicGetOrders(music), 0xFFFFFFFFu);
}

TEST_F(SoundMixer, MusicPlaysToItsEndOrLoops) {
    std::vector<uint8_t> mod = MakeTrackerModule();
    uint32_t music = lib.BASS_MusicLoad(1, mod.data(), 0, static_cast<uint32_t>(mod.size()), 0, 0);
    ASSERT_TRUE(lib.BASS_ChannelSetPosition(music, 1 + (60 + 0x8000ull) * 65536));
    lib.BASS_ChannelPlay(music, 0);
    // Starting at row 60 of 64 in the last order leaves four rows. Sixteen are rendered, so the
    // music is sure to have ended.
    Render(882 * 16);
    EXPECT_EQ(lib.BASS_ChannelIsActive(music), QS_ACTIVE_STOPPED);
    lib.BASS_ChannelSetFlags(music, QS_SAMPLE_LOOP);
    lib.BASS_ChannelSetPosition(music, 1 + (60 + 0x8000ull) * 65536);
    lib.BASS_ChannelPlay(music, 0);
    // Four rows finish the last order and four more fall into order 0, so the order read next
    // shows that it looped.
    Render(882 * 8);
    EXPECT_EQ(lib.BASS_ChannelIsActive(music), QS_ACTIVE_PLAYING);
    EXPECT_EQ(lib.BASS_MusicGetOrderPosition(music) & 0xFFFF, 0u) << "started over at order 0";
}

// Stands outside the fixture because it needs the library loaded but not yet initialised, a state
// the fixture's setup has already left behind.
TEST(SoundLibrary, RefusesWorkBeforeInitAndBadHandles) {
    SoundLib lib;
    ASSERT_TRUE(lib.Load());
    std::vector<uint8_t> wav = MakeWav16(kRate, 1, 10, [](int, int) { return int16_t(1); });
    EXPECT_EQ(lib.BASS_SampleLoad(1, wav.data(), 0, static_cast<uint32_t>(wav.size()), 1, 0), 0u);
    int16_t out[4];
    EXPECT_EQ(lib.QelSound_Render(out, 2), 0u);
    EXPECT_FALSE(lib.BASS_Free());
    // The device is opened before the bad handles are tried, so each refusal is due to the handle
    // and not to a missing device.
    ASSERT_TRUE(lib.BASS_Init(0, kRate, 0, nullptr, nullptr));
    for (uint32_t handle : {0u, 1u, 0x20000005u}) {
        EXPECT_EQ(lib.BASS_ChannelIsActive(handle), QS_ACTIVE_STOPPED);
        EXPECT_FALSE(lib.BASS_ChannelPlay(handle, 1));
        // Each query has its own failure value: all bits set for a length, a negative number for
        // seconds and 0 for a channel handle.
        EXPECT_EQ(lib.BASS_ChannelGetLength(handle), ~0ull);
        EXPECT_LT(lib.BASS_ChannelBytes2Seconds(handle, 0), 0.0f);
        EXPECT_EQ(lib.BASS_SampleGetChannel(handle, 0), 0u);
    }
    EXPECT_EQ(lib.BASS_SampleLoad(1, "RIFF", 0, 4, 1, 0), 0u);
    EXPECT_TRUE(lib.BASS_Free());
    lib.Unload();
}

} // namespace
