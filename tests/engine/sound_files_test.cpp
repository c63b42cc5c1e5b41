// The engine's sound operations on files it reads itself: samples, streams and their buffers, music,
// and the music thread opening effects while the main thread plays.
#include "sound_engine_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

using namespace soundtest;

namespace {

TEST_F(EngineSound, MusicAndEffectsReadByNameFreeTheirFiles) {
    ASSERT_TRUE(engine->Sound_Init());
    g_files["song.mod"] = MakeTrackerModule();
    HMUSIC named = engine->Music_Open("song.mod", 0);
    // The size of 0 makes this a name, which LoadHook looks up in g_files.
    EXPECT_NE(named, 0u);
    EXPECT_EQ(engine->Music_GetLength(named), 2);
    EXPECT_EQ(g_freed.size(), 1u) << "the file buffer is freed once the music is loaded";
    EXPECT_EQ(engine->Music_Open("missing.mod", 0), 0u);

    // The decoding fallback also serves effects read by name.
    engine->sound->bass.SampleLoad = &RefuseSample;
    // The right channel is the left one negated, so the sample is truly stereo: 300 frames * 2
    // channels * 2 bytes give the 1200 bytes expected below.
    g_files["stereo.wav"] = MakeWav16(44100, 2, 300, [](int f, int c) { return int16_t(c ? -f : f); });
    HEFFECT stereo = engine->Effect_Open("stereo.wav", 0);
    ASSERT_NE(stereo, 0u);
    QelSampleInfo info{};
    engine->sound->bass.SampleGetInfo(stereo, &info);
    EXPECT_EQ(info.length, 1200u);
    EXPECT_EQ(info.chans, 2u);
    // One buffer for the song and one for this effect. The missing.mod attempt adds nothing,
    // because the hook gave out no buffer for it.
    EXPECT_EQ(g_freed.size(), 2u);
}

TEST_F(EngineSound, EffectSamplesHoldTenPlaybacksAndReportNothingOnFailure) {
    ASSERT_TRUE(engine->Sound_Init());
    g_files["loop.ogg"] = MakeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 8820, 440.0, 0.3);
    HEFFECT sample = engine->Effect_OpenSample("loop.ogg");
    ASSERT_NE(sample, 0u);
    EXPECT_EQ(g_freed.size(), 1u);
    QelSampleInfo info{};
    engine->sound->bass.SampleGetInfo(sample, &info);
    // Effect_OpenSample allows ten playbacks where Effect_Open allows four, and it does not set
    // the replace-the-quietest flag.
    EXPECT_EQ(info.max, 10u);
    EXPECT_EQ(info.flags & QS_SAMPLE_OVER_VOL, 0u);
    // The last argument true accepts only a free playback, so ten successes followed by a 0 show
    // that the limit is exactly ten.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(engine->Effect_PlayLooping(sample, true, 100, true), 0u) << i;
    EXPECT_EQ(engine->Effect_PlayLooping(sample, true, 100, true), 0u);
    EXPECT_NE(engine->Effect_PlayLooping(sample, true, 100, false), 0u) << "takes over a playback";

    g_files["bad.ogg"] = {1, 2, 3, 4};
    // Copied into a string, so that the comparison below is with the old text even if the engine's
    // own buffer changes.
    std::string before = engine->System_GetErrorText();
    EXPECT_EQ(engine->Effect_OpenSample("bad.ogg"), 0u);
    EXPECT_EQ(engine->Effect_Open("bad.ogg", 0), 0u);
    EXPECT_EQ(engine->System_GetErrorText(), before) << "no message";
    // One for loop.ogg and two for bad.ogg: a buffer is freed also when the library rejects its
    // contents.
    EXPECT_EQ(g_freed.size(), 3u);
}

TEST_F(EngineSound, SoundFilesThatCannotBeReadAreNamedInTheLog) {
    ASSERT_TRUE(engine->Sound_Init());
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("qel-sound-log-" + std::to_string(::getpid()));
    std::filesystem::remove(log);
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    // how the sound is opened, the file it names
    const std::pair<std::function<uint32_t()>, const char*> cases[] = {
        {[this] { return engine->Music_Open("absent.mod", 0); }, "absent.mod"},
        {[this] { return engine->Effect_Open("absent.wav", 0); }, "absent.wav"},
        {[this] { return engine->Effect_OpenSample("absent_sample.ogg"); }, "absent_sample.ogg"},
        {[this] { return static_cast<uint32_t>(engine->Stream_Open("absent_stream.ogg", 0)); },
         "absent_stream.ogg"},
    };
    // The log is read anew after each attempt, and the newline in the search text makes sure that
    // the logged name ends where expected.
    for (const auto& [open, name] : cases) {
        EXPECT_EQ(open(), 0u) << name;
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("Can't load sound: ") + name + "\n"), std::string::npos) << text;
    }
    // The engine is turned away from the log before the file is deleted, as TearDown still runs
    // the engine afterwards.
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::filesystem::remove(log);
}

TEST_F(EngineSound, TwoStreamsOfOneFileEachKeepTheirOwnBuffer) {
    ASSERT_TRUE(engine->Sound_Init());
    g_files["theme.ogg"] = MakeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 44100 * 2, 1000.0, 0.3);
    HSTREAM first = engine->Stream_Open("theme.ogg", 0);
    HSTREAM second = engine->Stream_Open("theme.ogg", 0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Each open reads the file again, so closing one stream cannot pull the data from under the
    // other.
    ASSERT_EQ(g_handedOut.size(), 2u);
    EXPECT_NE(g_handedOut[0], g_handedOut[1]);
    ASSERT_EQ(engine->sound->streams.size(), 2u);
    EXPECT_TRUE(g_freed.empty()) << "the library reads the buffers while they play";

    EXPECT_EQ(engine->Stream_Play(first, true, 60), first);
    EXPECT_EQ(engine->Stream_Play(second, true, 100), second);
    EXPECT_EQ(engine->Channel_GetVolume(first), 60);
    engine->Stream_Close(first);
    ASSERT_EQ(g_freed.size(), 1u);
    // Only the addresses are compared; the buffer behind them has already been freed.
    EXPECT_EQ(g_freed[0], g_handedOut[0]);
    EXPECT_EQ(engine->sound->streams.size(), 1u);
    EXPECT_FALSE(engine->Channel_IsPlaying(first));
    EXPECT_TRUE(engine->Channel_IsPlaying(second));

    // Data given by the caller stays the caller's.
    const std::vector<uint8_t>& ogg = g_files["theme.ogg"];
    // The data lives in g_files, and adding broken.ogg to the map below does not move it, so the
    // stream can go on reading it.
    HSTREAM given =
        engine->Stream_Open(reinterpret_cast<const char*>(ogg.data()), static_cast<uint32_t>(ogg.size()));
    EXPECT_NE(given, 0u);
    // The list holds just the buffers the engine must free, so a stream on the caller's data adds
    // no entry.
    EXPECT_EQ(engine->sound->streams.size(), 1u);

    g_files["broken.ogg"] = {'O', 'g', 'g', 'S', 0};
    EXPECT_EQ(engine->Stream_Open("broken.ogg", 0), 0u);
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't load stream");
    // One from closing the first stream and one from broken.ogg, whose buffer is given back as
    // soon as the stream fails to open.
    EXPECT_EQ(g_freed.size(), 2u);
    EXPECT_EQ(engine->Stream_Open("missing.ogg", 0), 0u);

    engine->Sound_Done();
    EXPECT_EQ(g_freed.size(), 3u) << "the remaining stream's buffer is freed with the library";
    EXPECT_FALSE(engine->Sound_IsLoaded());
    EXPECT_TRUE(engine->sound->streams.empty());
}

TEST_F(EngineSound, MusicThreadOpensAndPlaysEffectsWhileTheMainThreadPlays) {
    ASSERT_TRUE(engine->Sound_Init());
    // All files are entered before the thread starts, because these writes do not take the lock
    // that LoadHook holds while it searches the map.
    g_files["back.wav"] = MakeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2205, 330.0, 0.2);
    g_files["click.wav"] = MakeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1000, 880.0, 0.2);
    g_files["amb.ogg"] = MakeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 4410, 500.0, 0.2);
    HEFFECT click = engine->Effect_Open("click.wav", 0);
    ASSERT_NE(click, 0u);
    std::atomic<int> threadFailures{0};
    std::thread music([&] {
        for (int i = 0; i < 100; ++i) {
            HEFFECT sample = engine->Effect_OpenSample("back.wav");
            // Even turns ask for a free playback and odd ones allow a takeover; a sample just
            // opened has room, so both must succeed.
            if (!sample || !engine->Effect_PlayLooping(sample, true, 50, i % 2 == 0))
                ++threadFailures;
            // The sample is closed while its looping playback still runs, so closing also has to
            // end that playback, all while the main thread is using the library.
            engine->Effect_Close(sample);
        }
    });
    int mainFailures = 0;
    for (int i = 0; i < 100; ++i) {
        // Over the 100 turns the pan runs from -100 to -1.
        HCHANNEL channel = engine->Effect_PlayAdjusted(click, 80, i % 200 - 100, 1.0f, false);
        engine->Channel_SlideAttributes(channel, 0.01f, 0, 0, 1.2f);
        if (!channel)
            ++mainFailures;
        // Every tenth turn also opens, plays and closes a stream, so the stream list changes while
        // the other thread loads effects.
        if (i % 10 == 0) {
            HSTREAM stream = engine->Stream_Open("amb.ogg", 0);
            if (!stream || !engine->Stream_Play(stream, false, 100))
                ++mainFailures;
            engine->Stream_Close(stream);
        }
    }
    // The thread uses this function's variables by reference, so it must end before they go away,
    // and before its failure count is final.
    music.join();
    EXPECT_EQ(threadFailures, 0);
    EXPECT_EQ(mainFailures, 0);
}

} // namespace
