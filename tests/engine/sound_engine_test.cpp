// The engine's sound operations over the run-time-loaded sound library: loading, silent running,
// effects, music, channels, and output written by the disk audio driver.
#include "sound_engine_fixture.h"

#include <limits>
#include <thread>

#include <unistd.h>

using namespace soundtest;

namespace {

// Sound_Init reports success here although nothing is loaded, so only Sound_IsLoaded tells a
// caller whether there is sound. The handle 5 was never given out by an open call; each operation
// has to notice the absent library before it uses a handle.
TEST_F(EngineSound, UseSoundOffLoadsNothingAndEveryOperationAnswersNotLoaded) {
    engine->System_SetStateBool(QEL_USESOUND, false);
    EXPECT_TRUE(engine->Sound_Init());
    EXPECT_FALSE(engine->Sound_IsLoaded());
    // The data is a proper WAV, so the zeros from the open calls below come from the library being
    // off and not from bad input.
    std::vector<uint8_t> wav = MakeWav16(44100, 1, 100, [](int, int) { return int16_t(1); });
    const char* data = reinterpret_cast<const char*>(wav.data());
    uint32_t size = static_cast<uint32_t>(wav.size());
    EXPECT_EQ(engine->Effect_Open(data, size), 0u);
    EXPECT_EQ(engine->Effect_OpenSample("a.wav"), 0u);
    EXPECT_EQ(engine->Effect_Play(5), 0u);
    EXPECT_EQ(engine->Effect_PlayAdjusted(5, 100, 0, 1.0f, false), 0u);
    EXPECT_EQ(engine->Effect_PlayLooping(5, true, 100, false), 0u);
    EXPECT_EQ(engine->Music_Open(data, size), 0u);
    EXPECT_EQ(engine->Music_Play(5, false, 100, 0, 0), 0u);
    // The failure answer depends on the kind of result: 0 for handles, -1 for whole-number
    // queries, -1.0 for lengths and positions in seconds, false for yes-or-no questions.
    EXPECT_EQ(engine->Music_GetAmplify(5), -1);
    EXPECT_EQ(engine->Music_GetLength(5), -1);
    // Starting at 7 makes a write by the failing query visible: order must still be 7 afterwards.
    int order = 7, row = 7;
    EXPECT_FALSE(engine->Music_GetPosition(5, &order, &row));
    EXPECT_EQ(order, 7);
    EXPECT_EQ(engine->Music_GetInstrumentVolume(5, 0), -1);
    EXPECT_EQ(engine->Music_GetChannelVolume(5, 0), -1);
    EXPECT_EQ(engine->Stream_Open(data, size), 0u);
    EXPECT_EQ(engine->Stream_Play(5, false, 100), 0u);
    EXPECT_EQ(engine->Channel_GetVolume(5), -1);
    EXPECT_FALSE(engine->Channel_IsPlaying(5));
    EXPECT_FALSE(engine->Channel_IsPaused(5));
    EXPECT_FALSE(engine->Channel_IsSliding(5));
    EXPECT_EQ(engine->Channel_GetLength(5), -1.0f);
    EXPECT_EQ(engine->Channel_GetPosition(5), -1.0f);
    // These calls return nothing to compare. What counts is that they come back at all while no
    // library is loaded.
    engine->Channel_StopAll();
    engine->Effect_Close(5);
    engine->Stream_Close(5);
    // The effect volume is kept by the engine itself, so 30 reads back even with no library to
    // pass it on to.
    engine->System_SetStateInt(QEL_FXVOLUME, 30);
    EXPECT_EQ(engine->System_GetStateInt(QEL_FXVOLUME), 30);
    // Effect_OpenSample was given a name above, so reading the file before checking for the
    // library would have gone through LoadHook and raised this count.
    EXPECT_EQ(g_reads, 0) << "nothing was read";
    EXPECT_FALSE(engine->Sound_IsLoaded());
}

// Three attempts run on the same engine, so each failure must also leave it in a state from which
// the next Sound_Init can start afresh.
TEST_F(EngineSound, MissingOrWrongLibraryFailsWithItsMessage) {
    engine->sound->libraryPath = "/nonexistent/libqel_sound.so";
    EXPECT_FALSE(engine->Sound_Init());
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't load BASS.DLL");
    EXPECT_FALSE(engine->Sound_IsLoaded());

    // This file is found but refused, which gives a different message from a file that is not
    // there.
    engine->sound->libraryPath = QEL_WRONG_SOUND_LIBRARY;
    EXPECT_FALSE(engine->Sound_Init());
    EXPECT_STREQ(engine->System_GetErrorText(), "Incorrect BASS.DLL version");
    EXPECT_FALSE(engine->Sound_IsLoaded()) << "a library that cannot be used is not kept";
    EXPECT_EQ(engine->Effect_Play(5), 0u);

    // An empty path selects the default location, so clearing it undoes the two settings above.
    engine->sound->libraryPath.clear();
    EXPECT_TRUE(engine->Sound_Init()) << "the library beside the program";
    EXPECT_TRUE(engine->Sound_IsLoaded());
    EXPECT_FALSE(engine->sound->silent);
    // The setter gives no error when it is refused; reading the state back is how the test sees
    // that 22050 was not taken.
    engine->System_SetStateInt(QEL_SAMPLERATE, 22050);
    EXPECT_EQ(engine->System_GetStateInt(QEL_SAMPLERATE), 44100) << "fixed while the library is loaded";
}

TEST_F(EngineSound, WithoutADeviceItRunsSilentAndReadsNothing) {
    std::string log = ::testing::TempDir() + "qel_sound_silent_" + std::to_string(::getpid()) + ".log";
    // The log has to be set before StartSilent, because the line looked for below is written
    // during Sound_Init.
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    StartSilent();
    EXPECT_NE(ReadText(log).find("BASS Init failed, using no sound"), std::string::npos);
    // Neither name is in g_files, yet the answer is 1 and not 0: in silent running an open call
    // succeeds without looking for its file, so code that treats 0 as failure carries on.
    EXPECT_EQ(engine->Effect_Open("effect.wav", 0), 1u);
    EXPECT_EQ(engine->Effect_OpenSample("effect.wav"), 1u);
    EXPECT_EQ(engine->Stream_Open("stream.ogg", 0), 1u);
    EXPECT_EQ(g_reads, 0);
    // The handle 1 has no sound behind it, so playing it gives 0.
    EXPECT_EQ(engine->Effect_Play(1), 0u);
    EXPECT_FALSE(engine->Channel_IsPlaying(1));
    // No entry is made for the handle 1, since no file buffer was read that would have to be freed
    // later.
    EXPECT_TRUE(engine->sound->streams.empty());
}

TEST_F(EngineSound, MusicPlaysFromAnOrderAndRowOrContinuesWhereItIs) {
    // Unlike effects and streams, music is really opened on the no-sound device. Its position then
    // moves only through Render or the virtual clock, so the exact checks below cannot be upset by
    // real time passing.
    StartSilent();
    std::vector<uint8_t> mod = MakeTrackerModule();
    // A nonzero size marks the first argument as data in memory; with size 0 the same argument is
    // a file name.
    HMUSIC music =
        engine->Music_Open(reinterpret_cast<const char*>(mod.data()), static_cast<uint32_t>(mod.size()));
    ASSERT_NE(music, 0u);
    EXPECT_EQ(engine->Music_GetLength(music), 2);
    EXPECT_EQ(engine->Music_Play(music, false, 80, 1, 5), music);
    int order = -1, row = -1;
    ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
    EXPECT_EQ(order, 1);
    EXPECT_EQ(row, 5);
    EXPECT_TRUE(engine->Channel_IsPlaying(music));
    EXPECT_EQ(engine->Channel_GetVolume(music), 80);

    // 0.1 s of output moves it on five rows; playing with order and row -1 keeps that place.
    ASSERT_EQ(Render(4410), 4410u);
    ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
    EXPECT_EQ(order, 1);
    // Five rows on from row 5 is row 10; one row either way is allowed for where the rendered
    // block ends within a row.
    EXPECT_NEAR(row, 10, 1);
    // The tolerance above accepts rows 9 to 11, so the row actually reached is kept for the exact
    // comparisons that follow.
    int reached = row;
    engine->Music_Play(music, true, 100, -1, -1);
    ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
    EXPECT_EQ(order, 1);
    EXPECT_EQ(row, reached);
    engine->Music_Play(music, true, 100, 0, -1);
    engine->Music_GetPosition(music, &order, &row);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(row, reached) << "only the order was given";

    engine->Music_SetPosition(music, 1, 3);
    engine->Music_GetPosition(music, &order, &row);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(row, 3);

    engine->Music_SetAmplify(music, 70);
    EXPECT_EQ(engine->Music_GetAmplify(music), 70);
    engine->Music_SetChannelVolume(music, 2, 40);
    EXPECT_EQ(engine->Music_GetChannelVolume(music, 2), 40);
    engine->Music_SetInstrumentVolume(music, 1, 25);
    EXPECT_EQ(engine->Music_GetInstrumentVolume(music, 1), 25);
    EXPECT_EQ(engine->Music_GetChannelVolume(music, 9), -1);

    // A pitch of -1.0 slides only volume and pan, leaving the frequency where it was set.
    engine->Channel_SetPitch(music, 0.5f);
    // 0.05 s is 2205 frames at 44100 Hz, so the Render(2205) below covers just the whole slide and
    // IsSliding turns from true to false across it.
    engine->Channel_SlideAttributes(music, 0.05f, 10, -50, -1.0f);
    EXPECT_TRUE(engine->Channel_IsSliding(music));
    Render(2205);
    EXPECT_FALSE(engine->Channel_IsSliding(music));
    uint32_t freq = 0, volume = 0;
    int pan = 0;
    engine->sound->bass.ChannelGetAttributes(music, &freq, &volume, &pan);
    // The pitch of 0.5 set before the slide gives 44100 * 0.5 = 22050. A slide that took -1.0 as a
    // real pitch would have moved it.
    EXPECT_EQ(freq, 22050u);
    EXPECT_EQ(volume, 10u);
    EXPECT_EQ(pan, -50);
    engine->Channel_SlideAttributes(music, 0.05f, 10, -50, 2.0f);
    Render(2205);
    engine->sound->bass.ChannelGetAttributes(music, &freq, nullptr, nullptr);
    // Pitch multiplies the music's original 44100 Hz, not its present rate: 2.0 gives 88200, where
    // doubling the current 22050 would give only 44100.
    EXPECT_EQ(freq, 88200u);

    engine->Music_Close(music);
    EXPECT_EQ(engine->Music_GetLength(music), -1);
    // 12 is the length of the text, so it is taken as data and fails in the library, not in a
    // search for a file of that name.
    EXPECT_EQ(engine->Music_Open("not a module", 12), 0u);
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't load music");
}

TEST_F(EngineSound, EffectsPlayWithTheirSettings) {
    ASSERT_TRUE(engine->Sound_Init());
    // Ten seconds long, so that no playback ends by itself while the test runs on the real-time device.
    std::vector<uint8_t> wav = MakeWav16(22050, 1, 220500, [](int f, int) { return int16_t(f % 100); });
    HEFFECT effect =
        engine->Effect_Open(reinterpret_cast<const char*>(wav.data()), static_cast<uint32_t>(wav.size()));
    ASSERT_NE(effect, 0u);
    QelSampleInfo info{};
    engine->sound->bass.SampleGetInfo(effect, &info);
    // Effect_Open allows four playbacks at a time, and the flag below makes the quietest one give
    // way when all are taken. The replacement checks further down rest on both.
    EXPECT_EQ(info.max, 4u);
    EXPECT_EQ(info.flags & QS_SAMPLE_OVER_VOL, QS_SAMPLE_OVER_VOL);

    HCHANNEL adjusted = engine->Effect_PlayAdjusted(effect, 40, -30, 2.0f, true);
    ASSERT_NE(adjusted, 0u);
    uint32_t freq = 0, volume = 0;
    int pan = 0;
    engine->sound->bass.ChannelGetAttributes(adjusted, &freq, &volume, &pan);
    // The effect's own rate is 22050 Hz, so a pitch of 2.0 gives 44100.
    EXPECT_EQ(freq, 44100u);
    EXPECT_EQ(volume, 40u);
    EXPECT_EQ(pan, -30);
    QelChannelInfo channelInfo{};
    engine->sound->bass.ChannelGetInfo(adjusted, &channelInfo);
    EXPECT_EQ(channelInfo.flags & QS_SAMPLE_LOOP, QS_SAMPLE_LOOP);

    engine->Channel_SetPan(adjusted, 60);
    engine->Channel_SetVolume(adjusted, 70);
    engine->Channel_SetPitch(adjusted, 1.5f);
    engine->sound->bass.ChannelGetAttributes(adjusted, &freq, &volume, &pan);
    // Again counted from the effect's own rate: 22050 * 1.5 = 33075. Working from the current
    // 44100 would give 66150.
    EXPECT_EQ(freq, 33075u);
    EXPECT_EQ(volume, 70u);
    EXPECT_EQ(pan, 60);

    // The channel is paused before its position is checked, because on this real-time device a
    // playing channel would move on between setting and reading it.
    engine->Channel_Pause(adjusted);
    EXPECT_TRUE(engine->Channel_IsPaused(adjusted));
    EXPECT_FALSE(engine->Channel_IsPlaying(adjusted));
    // 220500 frames at 22050 Hz last 10 seconds.
    EXPECT_NEAR(engine->Channel_GetLength(adjusted), 10.0f, 1e-4);
    engine->Channel_SetPosition(adjusted, 2.5f);
    EXPECT_NEAR(engine->Channel_GetPosition(adjusted), 2.5f, 1e-4);
    engine->Channel_Rewind(adjusted);
    EXPECT_EQ(engine->Channel_GetPosition(adjusted), 0.0f);
    engine->Channel_Resume(adjusted);
    EXPECT_TRUE(engine->Channel_IsPlaying(adjusted));

    // At most four playbacks of an effect: a fifth replaces the quietest.
    HCHANNEL played[3];
    // The adjusted playback still holds one of the four places, so these three fill the rest.
    for (HCHANNEL& channel : played) {
        channel = engine->Effect_Play(effect);
        engine->Channel_SetVolume(channel, 90);
    }
    // The volumes are now 70, 90, 5 and 90, which leaves no doubt about which playback is the
    // quietest.
    engine->Channel_SetVolume(played[1], 5);
    // With false as the last argument the call may take over a running playback. The same call
    // with true, further down, insists on a free one and gets 0.
    HCHANNEL fifth = engine->Effect_PlayLooping(effect, false, 50, false);
    ASSERT_NE(fifth, 0u);
    EXPECT_EQ(engine->Channel_GetVolume(fifth), 50);
    EXPECT_EQ(engine->Channel_GetVolume(played[1]), -1) << "the quietest playback was replaced";
    EXPECT_EQ(engine->Effect_PlayLooping(effect, true, 50, true), 0u) << "no new playback free";

    engine->Channel_PauseAll();
    engine->Channel_ResumeAll();
    EXPECT_TRUE(engine->Channel_IsPlaying(fifth));
    engine->Channel_StopAll();
    EXPECT_FALSE(engine->Channel_IsPlaying(fifth));
    EXPECT_FALSE(engine->Channel_IsPlaying(adjusted));
    // The channel has already been stopped by Channel_StopAll; stopping it again must not keep the
    // next effect from playing.
    engine->Channel_Stop(fifth);
    EXPECT_NE(engine->Effect_Play(effect), 0u) << "output runs again after stopping all";

    engine->Effect_Close(effect);
    EXPECT_FALSE(engine->Channel_IsPlaying(fifth));
    EXPECT_EQ(engine->Effect_Play(effect), 0u);
}

TEST_F(EngineSound, DecodingFallbackMakesASampleSizedForItsData) {
    ASSERT_TRUE(engine->Sound_Init());
    // The function table is changed after Sound_Init, once the library is loaded. With SampleLoad
    // answering 0, Effect_Open has to decode the data and build the sample itself.
    engine->sound->bass.SampleLoad = &RefuseSample;
    std::vector<uint8_t> wav = MakeWav16(22050, 1, 5000, [](int f, int) { return int16_t(f); });
    HEFFECT effect =
        engine->Effect_Open(reinterpret_cast<const char*>(wav.data()), static_cast<uint32_t>(wav.size()));
    ASSERT_NE(effect, 0u);
    QelSampleInfo info{};
    ASSERT_TRUE(engine->sound->bass.SampleGetInfo(effect, &info));
    // 5000 mono frames of 2 bytes each make 10000 bytes.
    EXPECT_EQ(info.length, 10000u) << "every decoded byte has its place";
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.freq, 22050u);
    // A sample built by the fallback must have the same limit of four and the same replacement
    // rule as one the library loads directly, so callers cannot tell them apart.
    EXPECT_EQ(info.max, 4u);
    EXPECT_EQ(info.flags & QS_SAMPLE_OVER_VOL, QS_SAMPLE_OVER_VOL);
    HCHANNEL channel = engine->Effect_Play(effect);
    EXPECT_NEAR(engine->Channel_GetLength(channel), 5000.0f / 22050, 1e-4);
}

// A damaged header can claim gigabytes of decoded data: the fallback refuses more than its bound before
// asking the library for a buffer.
uint64_t g_claimedLength = 0;
// Takes the place of the library's length query and ignores the channel asked about. The value is
// read at each call, so the test can change the claim between two opens.
uint64_t ClaimedLength(uint32_t) {
    return g_claimedLength;
}

TEST_F(EngineSound, DecodingFallbackRefusesClaimsOverTheBound) {
    std::string log = ::testing::TempDir() + "qel_sound_claims_" + std::to_string(::getpid()) + ".log";
    // A log left by an earlier process with the same id could already hold the message looked for
    // below.
    std::remove(log.c_str());
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    ASSERT_TRUE(engine->Sound_Init());
    // Both replacements are needed: the refused sample leads Effect_Open into the fallback, and
    // the fallback then asks for the length, which is where the false claim comes in.
    engine->sound->bass.SampleLoad = &RefuseSample;
    engine->sound->bass.ChannelGetLength = &ClaimedLength;
    std::vector<uint8_t> wav = MakeWav16(22050, 1, 500, [](int f, int) { return int16_t(f); });
    const char* data = reinterpret_cast<const char*>(wav.data());
    const auto size = static_cast<uint32_t>(wav.size());

    // This is 268435458 bytes, just one 16-bit mono frame above 256 MiB, so the refusal is tested
    // close to the bound.
    g_claimedLength = 256u * 1024 * 1024 + 2;
    EXPECT_EQ(engine->Effect_Open(data, size), 0u);
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't create sound effect: decoded data too large");
    EXPECT_NE(ReadText(log).find("decoded data too large"), std::string::npos);
    // 1000 bytes is the true decoded size of the 500 frames, and the same data now opens. The
    // earlier refusal thus came from the claim alone.
    g_claimedLength = 1000;
    EXPECT_NE(engine->Effect_Open(data, size), 0u) << "a length within the bound is taken";
    std::remove(log.c_str());
}

// On the no-sound device music moves on by the engine's clock: a track that does not loop ends.
TEST_F(EngineSound, MusicOnTheNoSoundDeviceMovesOnByTheEngineClock) {
    StartSilent();
    std::vector<uint8_t> mod = MakeTrackerModule();
    HMUSIC music =
        engine->Music_Open(reinterpret_cast<const char*>(mod.data()), static_cast<uint32_t>(mod.size()));
    ASSERT_NE(music, 0u);
    ASSERT_EQ(engine->Music_Play(music, false, 100, 1, 40), music);
    int order = -1, row = -1;
    clock->Advance(100); // five rows a tenth of a second
    ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
    EXPECT_EQ(order, 1);
    EXPECT_NEAR(row, 45, 1);
    EXPECT_TRUE(engine->Channel_IsPlaying(music));
    // At the same pace 600 ms is thirty rows, from about row 45 to 75, and order 1 is the second
    // and last of the module.
    clock->Advance(600); // past its last row
    EXPECT_FALSE(engine->Channel_IsPlaying(music));
    // Looping music keeps playing from its start.
    ASSERT_EQ(engine->Music_Play(music, true, 100, 1, 60), music);
    // Starting at row 60, the same thirty rows lead past the end of order 1, so finding order 0
    // afterwards shows that the music went round.
    clock->Advance(600);
    EXPECT_TRUE(engine->Channel_IsPlaying(music));
    ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
    EXPECT_EQ(order, 0);
}

// Slide times in seconds become milliseconds for the library; beyond its 32-bit range they take its end.
TEST_F(EngineSound, SlideTimesBeyondTheMillisecondRangeTakeItsEnd) {
    StartSilent();
    std::vector<uint8_t> mod = MakeTrackerModule();
    HMUSIC music =
        engine->Music_Open(reinterpret_cast<const char*>(mod.data()), static_cast<uint32_t>(mod.size()));
    // The music loops so that it cannot end during the renders below, which would end its slides
    // too.
    ASSERT_EQ(engine->Music_Play(music, true, 100, 0, 0), music);
    // 5e6 s is 5e9 ms, above the 32-bit maximum of 4294967295. Converting a float that does not
    // fit to an integer is undefined in C++, so the time has to be limited before the conversion.
    for (float time : {5e6f, 1e30f, std::numeric_limits<float>::infinity()}) {
        engine->Channel_SlideAttributes(music, time, 0, -101, -1.0f);
        EXPECT_TRUE(engine->Channel_IsSliding(music)) << time;
        // This renders 0.1 s, nothing against a slide of some 49 days. A time that had wrapped
        // round or become 0 could have ended by now.
        Render(4410);
        EXPECT_TRUE(engine->Channel_IsSliding(music)) << time << ": still far from its end";
    }
    // NaN belongs with the times that take effect at once. Each comparison with it is false, so a
    // check such as time <= 0 alone would not catch it.
    for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        engine->Channel_SlideAttributes(music, time, 50, -101, -1.0f);
        // Nothing is rendered after the call, so the new volume must be there immediately, and the
        // long slide left over from the loop above must be gone.
        EXPECT_FALSE(engine->Channel_IsSliding(music)) << time << ": set at once";
        EXPECT_EQ(engine->Channel_GetVolume(music), 50) << time;
    }
}

TEST_F(EngineSound, UseSoundStateStopsAndRestartsTheLibraryWithAWindowOnly) {
    engine->System_SetStateBool(QEL_USESOUND, false);
    engine->System_SetStateBool(QEL_USESOUND, true);
    EXPECT_FALSE(engine->Sound_IsLoaded()) << "no window yet";
    // Calling Sound_Init directly needs no window; only the switch through the use-sound state
    // does.
    ASSERT_TRUE(engine->Sound_Init());
    EXPECT_TRUE(engine->Sound_Init()) << "already loaded";
    engine->Sound_Done();
    // The second call finds nothing loaded and must do nothing. The fixture's TearDown relies on
    // this as well, since it calls Sound_Done whether or not a test already did.
    engine->Sound_Done();
    EXPECT_FALSE(engine->Sound_IsLoaded());
    EXPECT_TRUE(engine->Sound_Init()) << "loads again";
    EXPECT_TRUE(engine->Sound_IsLoaded());
}

// Output written by the disk audio driver as fast as it can.
class DiskOutput : public EngineSound {
protected:
    // The base SetUp selects the dummy driver, so it has to run first; the other way round it
    // would overwrite the disk driver chosen here.
    void SetUp() override {
        EngineSound::SetUp();
        outputPath = ::testing::TempDir() + "qel_sound_disk_" + std::to_string(getpid()) + ".raw";
        std::remove(outputPath.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    // The base TearDown shuts the library down, and the file is removed only after that, when
    // nothing writes to it any more.
    void TearDown() override {
        EngineSound::TearDown();
        std::remove(outputPath.c_str());
    }
    std::string outputPath;
};

TEST_F(DiskOutput, EffectAndStreamPlayTogetherAtTheirLevels) {
    ASSERT_TRUE(engine->Sound_Init());
    // On the no-sound device there would be no output file to examine, so the test stops here.
    ASSERT_FALSE(engine->sound->silent);
    // The effect volume scales effects only: the 0.4 tone should come out at 0.2 while the stream
    // keeps its 0.4.
    engine->System_SetStateInt(QEL_FXVOLUME, 50);
    // A 0.1 s effect at 441 Hz that must loop to last, and a 2 s stream at 1102.5 Hz (whole periods
    // in 4096-frame windows are not needed: the filter reads a tone's level within a few percent).
    std::vector<uint8_t> effectWav = MakeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4410, 441.0, 0.4);
    std::vector<uint8_t> streamOgg = MakeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 88200, 1102.5, 0.4);
    HEFFECT effect = engine->Effect_Open(reinterpret_cast<const char*>(effectWav.data()),
                                         static_cast<uint32_t>(effectWav.size()));
    ASSERT_NE(effect, 0u);
    HSTREAM stream = engine->Stream_Open(reinterpret_cast<const char*>(streamOgg.data()),
                                         static_cast<uint32_t>(streamOgg.size()));
    ASSERT_NE(stream, 0u);
    HCHANNEL channel = engine->Effect_PlayAdjusted(effect, 100, -100, 1.0f, true);
    engine->Stream_Play(stream, true, 100);
    // The disk driver writes as fast as it can: wait until a second of the stream has been mixed. On a
    // busy machine the mixer may run past the stream's end between two looks, and the looping stream's
    // position starts again from 0: a position smaller than the last one seen also means it got there.
    bool mixedASecond = false;
    // Starting at 0 with a strict comparison keeps a first position of 0 from being taken for a
    // wrap. Later, 0.1 after 0.9 does count as one.
    float last = 0.0f;
    // The limit on turns makes the test fail, not hang, if the stream never moves on.
    for (long spins = 0; !mixedASecond && spins < 200000000; ++spins) {
        const float position = engine->Channel_GetPosition(stream);
        mixedASecond = position >= 1.0f || position < last;
        last = position;
        if (!mixedASecond)
            std::this_thread::yield();
    }
    ASSERT_TRUE(mixedASecond) << "the stream stopped at " << last << " s";
    EXPECT_TRUE(engine->Channel_IsPlaying(channel)) << "the looping effect still plays";
    // The library is shut down before the file is read, so that the driver has finished writing
    // it.
    engine->Sound_Done();

    std::vector<uint8_t> raw = ReadAll(outputPath);
    // A frame is two 16-bit channels, 4 bytes, so this asks for more than one second of output.
    ASSERT_GT(raw.size(), 4u * 44100);
    const int16_t* frames = reinterpret_cast<const int16_t*>(raw.data());
    size_t count = raw.size() / 4;
    int together = 0;
    for (size_t start = 0; start + 4096 <= count; start += 4096) {
        // The samples are interleaved, so frame number start begins at index start * 2. The third
        // argument picks the channel, 0 for left and 1 for right.
        double effectLeft = ToneLevel(frames + start * 2, 4096, 0, 441.0, 44100);
        double effectRight = ToneLevel(frames + start * 2, 4096, 1, 441.0, 44100);
        double streamLeft = ToneLevel(frames + start * 2, 4096, 0, 1102.5, 44100);
        double streamRight = ToneLevel(frames + start * 2, 4096, 1, 1102.5, 44100);
        EXPECT_LT(effectRight, 0.01) << "the effect is panned hard left, window at " << start;
        // The effect at half volume (the effect volume state); the stream at full volume on both sides.
        if (std::abs(effectLeft - 0.2) < 0.02 && std::abs(streamLeft - 0.4) < 0.03 &&
            std::abs(streamRight - 0.4) < 0.03)
            ++together;
    }
    // A second holds about ten windows of 4096 frames. Asking for four leaves room for windows
    // from before both sounds had started.
    EXPECT_GE(together, 4) << "both sounds are heard at once";
}

} // namespace
