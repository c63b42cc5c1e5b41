// Sound manager: settings file, volume groups, one-shot sample freeing, fade-outs, background music and
// its loader thread, and sound descriptions.
#include "shell_media_fixture.h"

#include "platform/clock.h"
#include "schemas/game_params.h"
#include "schemas/shared_values.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

// Each item stands for a case the tests rely on: one sound for each group from 1 to 4, one without
// a group, one with the unlisted group 7, an empty Value, a missing Name, and a name given twice
// with the Group on its first item only.
constexpr const char* kSettings = R"(<Settings>
 <Item><Name>plain</Name><Value>s/plain.wav</Value></Item>
 <Item><Name>fx</Name><Value>s/fx.wav</Value><Group>1</Group></Item>
 <Item><Name>env</Name><Value>s/env.wav</Value><Group>2</Group></Item>
 <Item><Name>voice</Name><Value>s/voice.wav</Value><Group>3</Group></Item>
 <Item><Name>music</Name><Value>s/music.wav</Value><Group>4</Group></Item>
 <Item><Name>odd</Name><Value>s/odd.wav</Value><Group>7</Group></Item>
 <Item><Name>empty</Name><Value></Value></Item>
 <Item><Value>s/nameless.wav</Value></Item>
 <Item><Name>DefaultBackMusic</Name><Value>s/back.wav</Value></Item>
 <Item><Name>twice</Name><Value>s/a.wav</Value><Group>2</Group></Item>
 <Item><Name>twice</Name><Value>s/b.wav</Value></Item>
 <Item><Name>track1</Name><Value>s/t1.wav</Value></Item>
 <Item><Name>track2</Name><Value>s/t2.wav</Value></Item>
 <Item><Name>track3</Name><Value>s/t3.wav</Value></Item>
</Settings>)";

class SoundManagerTest : public MediaTest {
protected:
    // The files have to be in place before Load, because Load reads the settings and also loads
    // the sample of DefaultBackMusic at once. The host is set before Load too.
    void SetUp() override {
        MediaTest::SetUp();
        UseFakeMixer();
        mediatest::Files()["Data/Scripts/Sounds/SettingsSounds.xml"] = kSettings;
        // Each file's content is its own path, so the sounds differ from one another.
        for (const char* file :
             {"s/plain.wav", "s/fx.wav", "s/env.wav", "s/voice.wav", "s/music.wav", "s/odd.wav", "s/back.wav",
              "s/a.wav", "s/b.wav", "s/t1.wav", "s/t2.wav", "s/t3.wav"})
            mediatest::Files()[file] = file;
        g_SoundManager.SetHost(&host);
        g_SoundManager.Load();
    }
    void TearDown() override {
        // The parameters are a global that a test may overwrite, as the volume test does with its
        // default settings; resetting them keeps those values out of the next test.
        g_GameParams = TGameParams();
        MediaTest::TearDown();
    }
    // Waits until the music loader thread has stored its channel; the bound only guards against a loader
    // that never finishes, far above what a loaded machine takes.
    void WaitForTrack() {
        // The loop gives up after 60000 sleeps of at least 1 ms each, so a stuck loader costs a
        // minute or more and then fails below instead of hanging the run.
        for (int i = 0; i < 60000 && !g_SoundManager.IsMusicTrackReady(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A failed ASSERT leaves only this helper, so the calling test goes on and its own
        // expectations still run.
        ASSERT_TRUE(g_SoundManager.IsMusicTrackReady());
    }

    mediatest::FakeSoundHost host;
};

TEST_F(SoundManagerTest, SettingsFileKeepsNamedItemsWithAFile) {
    CSoundManager& sm = g_SoundManager;
    EXPECT_EQ(sm.samples.count("empty"), 0u) << "an item with an empty Value is skipped";
    // Of the 14 items, the one with an empty Value and the one without a Name drop out, and the
    // two called "twice" share an entry: 14 - 2 - 1 = 11.
    EXPECT_EQ(sm.samples.size(), 11u);
    EXPECT_STREQ(sm.GetSoundFile("twice"), "s/b.wav") << "the last item of a name wins";
    EXPECT_EQ(sm.GetSoundGroup("twice"), 2) << "a group of an earlier item survives one without";
    EXPECT_EQ(sm.GetSoundGroup("plain"), 0);
    EXPECT_EQ(sm.GetSoundFile("nothing"), nullptr);
    // Indexing would add a missing name with the value 0, so the size of the table is checked
    // before these two lines.
    EXPECT_NE(sm.samples["DefaultBackMusic"], 0u) << "the default back music is loaded at once";
    EXPECT_EQ(sm.samples["fx"], 0u) << "other sounds load on first play";
}

TEST_F(SoundManagerTest, SettingsFileFailures) {
    // The item itself is well formed and only the root element differs from Settings, so the
    // refusal can come from nothing but the root.
    mediatest::Files()["wrong.xml"] = "<Sounds><Item><Name>a</Name><Value>b</Value></Item></Sounds>";
    mediatest::Files()["broken.xml"] = "<Settings><Item>";
    EXPECT_FALSE(g_SoundManager.ReadSettingsFile("wrong.xml"));
    EXPECT_FALSE(g_SoundManager.ReadSettingsFile("broken.xml"));
    EXPECT_FALSE(g_SoundManager.ReadSettingsFile("missing.xml"));
    // SetUp had filled the table with 11 entries. A failed read does not bring them back, which is
    // why "fx", known until now, plays as an unknown name and returns -1.
    EXPECT_TRUE(g_SoundManager.samples.empty()) << "reading empties the sample table first";
    EXPECT_EQ(g_SoundManager.PlaySound("fx", false), -1);
}

TEST_F(SoundManagerTest, PlaySoundTakesTheVolumeOfItsGroup) {
    struct Case {
        const char* name;
        int withProfile;
        int withDefaults;
    };
    // Profile volumes: music 60, sound 50, effects 40, environment 30, voice 20.
    const Case cases[] = {{"plain", 50, 5}, {"fx", 40, 4},    {"env", 30, 3},
                          {"voice", 20, 2}, {"music", 60, 6}, {"odd", 50, 5}};
    // The first five values are the music, sound, effects, environment and voice volumes. Each is
    // a tenth of its profile counterpart, so a volume taken from the wrong source or the wrong
    // group shows up as a different number.
    g_GameParams.default_settings = TDefSettings{6, 5, 4, 3, 2, false, false, false};
    for (const Case& c : cases) {
        // The profile is switched on again in each round because the second half of the round
        // before switched it off.
        host.profile = true;
        int channel = g_SoundManager.PlaySound(c.name, false);
        // The result has to be above 0: -1 stands for an unknown name and 0 for a channel the
        // mixer refused.
        ASSERT_GT(channel, 0) << c.name;
        EXPECT_EQ(VolumeOf(channel), c.withProfile) << c.name;
        host.profile = false;
        channel = g_SoundManager.PlaySound(c.name, false);
        EXPECT_EQ(VolumeOf(channel), c.withDefaults) << c.name << " without a profile";
    }
    EXPECT_EQ(g_SoundManager.PlaySound(nullptr, false), -1);
    EXPECT_EQ(g_SoundManager.PlaySound("undefined", false), -1);
}

TEST_F(SoundManagerTest, ReappliedSettingsAndFadesTreatMusicGroupAsSound) {
    // The four sounds cover group 4, group 1, group 3 and no group. They are looped, and all are
    // still running when the new volumes arrive.
    const int music = g_SoundManager.PlaySound("music", true);
    const int fx = g_SoundManager.PlaySound("fx", true);
    const int voice = g_SoundManager.PlaySound("voice", true);
    const int plain = g_SoundManager.PlaySound("plain", true);
    EXPECT_EQ(VolumeOf(music), 60);
    // Four different numbers show which argument reaches which sound: the first goes to sounds
    // without a group, the second to group 1 and the fourth to group 3.
    g_SoundManager.SetGroupVolumes(11, 22, 33, 44);
    EXPECT_EQ(VolumeOf(music), 11) << "group 4 re-applies the sound volume, not the music volume";
    EXPECT_EQ(VolumeOf(fx), 22);
    EXPECT_EQ(VolumeOf(voice), 44);
    EXPECT_EQ(VolumeOf(plain), 11);

    // The fade starts from the profile's sound volume and not from what the channel plays at: the
    // channel was just set to 11, yet its entry in fadingChannels begins at 50.
    g_SoundManager.FadeOutChannel(music);
    g_SoundManager.FadeOutChannel(12345); // no sound owns it: the sound volume
    EXPECT_FLOAT_EQ(g_SoundManager.fadingChannels[music], 50.0f);
    EXPECT_FLOAT_EQ(g_SoundManager.fadingChannels[12345], 50.0f);
    host.profile = false;
    g_SoundManager.FadeOutChannel(fx);
    // The entry is looked up with count, since indexing the map would create the very entry that
    // must not exist.
    EXPECT_EQ(g_SoundManager.fadingChannels.count(fx), 0u) << "no fade without a profile";
}

TEST_F(SoundManagerTest, SetGroupVolumesLeavesBothMusicChannelsAlone) {
    const int first = g_SoundManager.PlaySound("plain", true);
    const int second = g_SoundManager.PlaySound("env", true);
    // The two fields are set by hand to put ordinary looped channels in the place of the music
    // channels. Their volumes belong to the music fade, so SetGroupVolumes has to pass over them,
    // and they keep the 50 and 30 they were started with.
    g_SoundManager.musicChannel = first;
    g_SoundManager.nextMusicChannel = second;
    g_SoundManager.SetGroupVolumes(1, 2, 3, 4);
    EXPECT_EQ(VolumeOf(first), 50);
    EXPECT_EQ(VolumeOf(second), 30);
}

// The fade begins at the sound volume, 50. Half a second takes off 50 * 0.5 = 25, and the second
// half takes the rest. On reaching 0 the channel is stopped and its entry removed, so a finished
// fade does no further work.
TEST_F(SoundManagerTest, FadeOutsStepAt50PerSecondAndStopAtZero) {
    const int channel = g_SoundManager.PlaySound("plain", true);
    g_SoundManager.FadeOutChannel(channel);
    Frame(0.5f);
    g_SoundManager.UpdateFadeOuts(0.5f);
    EXPECT_EQ(VolumeOf(channel), 25);
    EXPECT_TRUE(g_SoundManager.IsChannelPlaying(channel));
    Frame(0.5f);
    g_SoundManager.UpdateFadeOuts(0.5f);
    EXPECT_EQ(VolumeOf(channel), 0);
    EXPECT_FALSE(g_SoundManager.IsChannelPlaying(channel));
    EXPECT_TRUE(g_SoundManager.fadingChannels.empty());

    // A fade that starts below one unit ends in its first frame.
    host.volumes.sound = 0;
    // With a sound volume of 0 the fade has nothing left to take off, yet it must still pass
    // through UpdateFadeOuts once to stop the channel.
    const int quiet = g_SoundManager.PlaySound("plain", true);
    g_SoundManager.FadeOutChannel(quiet);
    Frame(0.01f);
    g_SoundManager.UpdateFadeOuts(0.01f);
    EXPECT_FALSE(g_SoundManager.IsChannelPlaying(quiet));
}

// Both plays of "fx" share one sample, so the sample may only go when the last channel using it
// has ended; freeing it after the first would cut off the second.
TEST_F(SoundManagerTest, OneShotSampleIsFreedWhenItsLastChannelEnds) {
    const int a = g_SoundManager.PlaySound("fx", false);
    const int b = g_SoundManager.PlaySound("fx", false);
    const uint32_t sample = g_SoundManager.samples["fx"];
    ASSERT_NE(sample, 0u);
    EndChannel(a);
    g_SoundManager.ReleaseFinishedSounds();
    EXPECT_EQ(g_SoundManager.samples["fx"], sample) << "one channel still plays";
    EndChannel(b);
    g_SoundManager.ReleaseFinishedSounds();
    EXPECT_EQ(g_SoundManager.samples["fx"], 0u);
    // Counting the handle among the freed samples catches a second release as well as a missing
    // one.
    EXPECT_EQ(
        std::count(mediatest::Mixer().freedSamples.begin(), mediatest::Mixer().freedSamples.end(), sample),
        1);
    EXPECT_EQ(g_SoundManager.oneShotChannels.count("fx"), 0u);
    // The next play loads it again.
    EXPECT_GT(g_SoundManager.PlaySound("fx", false), 0);
    EXPECT_NE(g_SoundManager.samples["fx"], 0u);
}

TEST_F(SoundManagerTest, TwoSamplesEndingTogetherAreFreedInConsecutiveFrames) {
    const int a = g_SoundManager.PlaySound("env", false);
    const int b = g_SoundManager.PlaySound("voice", false);
    // This loop is ended together with the two one-shots to show that ReleaseFinishedSounds only
    // frees samples of sounds that were played as one-shots.
    const int looped = g_SoundManager.PlaySound("plain", true);
    EndChannel(a);
    EndChannel(b);
    EndChannel(looped);
    // One call frees at most one sample, even when two are due. "env" goes in this call and
    // "voice" stays loaded until the next, so the function has to be called again in later frames.
    g_SoundManager.ReleaseFinishedSounds();
    EXPECT_EQ(g_SoundManager.samples["env"], 0u);
    EXPECT_NE(g_SoundManager.samples["voice"], 0u);
    g_SoundManager.ReleaseFinishedSounds();
    EXPECT_EQ(g_SoundManager.samples["voice"], 0u);
    EXPECT_NE(g_SoundManager.samples["plain"], 0u) << "a sound only played looped keeps its sample";
}

TEST_F(SoundManagerTest, RefusedChannelIsAskedOnceMoreAndRecorded) {
    // The count is the number of coming requests the fake mixer turns down. With 1, PlaySound's
    // first request fails and its second succeeds; with 2, both fail and it gives up.
    mediatest::Mixer().refuseChannels = 1;
    EXPECT_GT(g_SoundManager.PlaySound("fx", false), 0) << "the second request takes over a channel";
    mediatest::Mixer().refuseChannels = 2;
    // A refused play returns 0, unlike the -1 of an unknown name, and the 0 is entered among the
    // sound's channels. Code that walks channelsBySound therefore has to expect a 0 in it.
    EXPECT_EQ(g_SoundManager.PlaySound("fx", false), 0);
    EXPECT_EQ(g_SoundManager.channelsBySound["fx"].count(0), 1u);
}

// The progress trace reports the sounds started by these counts: a short sound may have ended and let its
// channel go before the frame is traced.
TEST_F(SoundManagerTest, EveryStartIsCountedAlsoOnceItsChannelIsGone) {
    const int a = g_SoundManager.PlaySound("fx", false);
    const int b = g_SoundManager.PlaySound("fx", false);
    g_SoundManager.PlaySound("plain", true);
    EndChannel(a);
    EndChannel(b);
    // This call clears the ended channels out of channelsBySound but leaves playsBySound as it
    // was, so only the second map can tell how often a sound was started.
    g_SoundManager.ReleaseFinishedSounds();
    EXPECT_TRUE(g_SoundManager.channelsBySound["fx"].empty()) << "both channels let go";
    EXPECT_EQ(g_SoundManager.playsBySound["fx"], 2u);
    EXPECT_EQ(g_SoundManager.playsBySound["plain"], 1u);
    // A play that got no channel started nothing.
    mediatest::Mixer().refuseChannels = 2;
    EXPECT_EQ(g_SoundManager.PlaySound("fx", false), 0);
    EXPECT_EQ(g_SoundManager.playsBySound["fx"], 2u);
    EXPECT_EQ(g_SoundManager.playsBySound.count("voice"), 0u) << "never played";
}

TEST_F(SoundManagerTest, ChannelQueries) {
    // A channel of -1 is accepted as "no channel": its progress is -1 and, as the last line of the
    // test checks, it does not count as playing.
    EXPECT_FLOAT_EQ(g_SoundManager.GetChannelProgress(-1), -1.0f);
    const int channel = g_SoundManager.PlaySound("plain", false);
    EXPECT_FLOAT_EQ(g_SoundManager.GetChannelProgress(channel), 25.0f);
    EXPECT_TRUE(g_SoundManager.IsSoundPlaying("plain"));
    g_SoundManager.PauseChannel(channel);
    EXPECT_FALSE(g_SoundManager.IsSoundPlaying("plain")) << "a paused channel does not count";
    EXPECT_TRUE(g_SoundManager.IsChannelPaused(channel));
    // The channel is resumed before it is stopped, so that the next check sees the effect of the
    // stop and not of the earlier pause.
    g_SoundManager.ResumeChannel(channel);
    g_SoundManager.StopChannel(channel);
    EXPECT_FALSE(g_SoundManager.IsSoundPlaying("plain"));
    EXPECT_FALSE(g_SoundManager.IsSoundPlaying("undefined"));
    EXPECT_FALSE(g_SoundManager.IsChannelPlaying(-1));
}

TEST_F(SoundManagerTest, StopAllFreesEverySampleAndEndsPlaying) {
    g_SoundManager.PlaySound("fx", false);
    // StopAll empties the sample table, so a name from the settings is afterwards as unknown as
    // one that was never there. The track still reports ready, so code waiting for the loader does
    // not wait forever.
    g_SoundManager.StopAll();
    EXPECT_TRUE(g_SoundManager.samples.empty());
    EXPECT_EQ(g_soundLock, nullptr);
    EXPECT_EQ(g_SoundManager.PlaySound("fx", false), -1);
    EXPECT_TRUE(g_SoundManager.IsMusicTrackReady());
}

// --- background music ---

TEST_F(SoundManagerTest, TrackChooserNeverRepeatsWithTwoOrMoreTracks) {
    host.tracks = {"track1", "track2", "track3"};
    // Pauses belong to tracks by position. There are two for three tracks, so "track3" has none.
    host.pauses = {1.0f, 2.0f};
    std::string name;
    // The start value is one the chooser does not produce here, so a pause that was left unwritten
    // would fail the comparison.
    float pause = -1.0f;
    std::string last;
    std::set<std::string> seen;
    // The choice is random, so many rounds are needed to give a repeat the chance to show and to
    // let all three tracks come up. In the first round "last" is empty and matches no track.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(g_SoundManager.ChooseNextMusicTrack(name, pause));
        EXPECT_NE(name, last);
        EXPECT_EQ(g_lastMusicTrack, name);
        const float expected = name == "track1" ? 1.0f : name == "track2" ? 2.0f : 0.0f;
        EXPECT_FLOAT_EQ(pause, expected) << "a missing pause counts as 0";
        seen.insert(name);
        last = name;
    }
    EXPECT_EQ(seen.size(), 3u);

    host.tracks = {"track1"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(g_SoundManager.ChooseNextMusicTrack(name, pause));
        EXPECT_EQ(name, "track1") << "a single track repeats";
    }
    // Name and pause still hold "track1" and 1 from the round before, so the checks prove that a
    // failed choice clears both outputs.
    host.tracks.clear();
    EXPECT_FALSE(g_SoundManager.ChooseNextMusicTrack(name, pause));
    EXPECT_TRUE(name.empty());
    EXPECT_FLOAT_EQ(pause, 0.0f);
}

TEST_F(SoundManagerTest, LocationTrackLoadsOnTheThreadAndPlaysAfterItsPause) {
    host.tracks = {"track1"};
    host.pauses = {2.0f};
    Frame(0.1f);
    // This update finds no music, chooses the track and starts the loader thread. The countdown is
    // set to the pause of the chosen track right away, but it does not run before the track has
    // ended.
    g_SoundManager.Update(0.1f);
    WaitForTrack();
    const int next = g_SoundManager.GetNextMusicChannel();
    ASSERT_GT(next, 0);
    EXPECT_EQ(g_SoundManager.GetCurrentMusicTrack(), "track1");
    EXPECT_FLOAT_EQ(g_SoundManager.nextTrackCountdown, 2.0f);
    Frame(0.1f);
    // The loader is done by now, but its thread object remains until an update joins it; this is
    // that update.
    g_SoundManager.Update(0.1f);
    EXPECT_FALSE(g_SoundManager.HasMusicThread()) << "the finished thread is joined";
    // The track plays: no countdown.
    EXPECT_FLOAT_EQ(g_SoundManager.nextTrackCountdown, 2.0f);
    EndChannel(next);
    // 19 steps of 0.1 s take 1.9 off the pause of 2.0, which leaves 0.1: just short of the next
    // choice, so no loader thread may exist yet.
    for (int i = 0; i < 19; ++i) {
        Frame(0.1f);
        g_SoundManager.Update(0.1f);
    }
    EXPECT_NEAR(g_SoundManager.nextTrackCountdown, 0.1f, 1e-3f) << "the pause counts once the track ended";
    EXPECT_FALSE(g_SoundManager.HasMusicThread());
    // One step of 0.1 s would do by exact arithmetic, but the sum of rounded floats can leave a
    // tiny rest above zero; the second frame makes sure that the countdown has run out.
    for (int i = 0; i < 2; ++i) {
        Frame(0.1f);
        g_SoundManager.Update(0.1f);
    }
    WaitForTrack();
    EXPECT_NE(g_SoundManager.GetNextMusicChannel(), next) << "the next play of the track";
}

// A clock that moves on by one frame's step when the frame loop reads it, as an unattended run's fixed step
// does; the sound library only peeks at it.
class FrameStepClock final : public platform::Clock {
public:
    // Each reading adds 20 ms, so the first one gives 1020 and the second 1040. PeekMs returns the
    // same time without moving it, and SleepMs passes no time at all, so the clock moves only when
    // a frame is taken.
    uint32_t NowMs() override { return now_ += 20; }
    uint32_t PeekMs() override { return now_; }
    bool FollowsFrames() const override { return true; }
    void SleepMs(uint32_t) override {}

private:
    // The time is atomic because it can be read on the loader thread, when a channel is started
    // there, as well as by the frame loop.
    std::atomic<uint32_t> now_{1000};
};

// The clock's time when the library last started a channel.
std::atomic<uint32_t> g_startedAt{0};
// It stands in for the library's channel start: it notes the time, then passes the call on to the
// fake mixer, so playback goes on as before. The table holds a plain function pointer, which can
// carry no state, hence the global g_startedAt.
int StartChannelNoted(uint32_t handle, int restart) {
    g_startedAt = platform::CurrentClock().PeekMs();
    return mediatest::ChannelPlay(handle, restart);
}

// On frames of a fixed step, sounds follow the frame clock: the track chosen in a frame starts in that frame,
// before the next frame moves the clock on, whatever the time its loading takes. Started later, it would
// end at another frame in some runs, and the next track would be drawn from the game's random sequence
// there.
TEST_F(SoundManagerTest, OnFramesOfAFixedStepTheTrackStartsInTheFrameThatChoseIt) {
    FrameStepClock clock;
    platform::SetClock(&clock);
    // The system clock comes back however the test ends.
    struct ClockBack {
        // The object is declared after the clock and so is destroyed before it; the global pointer
        // is taken back while the clock still exists.
        ~ClockBack() { platform::SetClock(nullptr); }
    } clockBack;
    engine->sound->bass.ChannelPlay = &StartChannelNoted;
    // No pauses are given, which counts as a pause of 0, so a new track can be chosen in the very
    // next frame after the last one ended.
    host.tracks = {"track1"};
    for (int frame = 0; frame < 3; ++frame) {
        const uint32_t now = clock.NowMs();
        // Zero marks a frame in which no channel was started; it cannot be mistaken for a time of
        // this clock, which begins above 1000.
        g_startedAt = 0;
        Frame(0.02f);
        g_SoundManager.Update(0.02f);
        // The frame is over: nothing of the loading is left for the next one.
        EXPECT_FALSE(g_SoundManager.HasMusicThread()) << "frame " << frame;
        EXPECT_TRUE(g_SoundManager.IsMusicTrackReady()) << "frame " << frame;
        const int next = g_SoundManager.GetNextMusicChannel();
        ASSERT_GT(next, 0) << "frame " << frame;
        EXPECT_TRUE(g_SoundManager.IsChannelPlaying(next)) << "frame " << frame;
        EXPECT_EQ(g_startedAt.load(), now) << "started at the frame's time, frame " << frame;
        // The track ends at once, so the next frame chooses and loads it again.
        EndChannel(next);
    }
}

TEST_F(SoundManagerTest, NothingHappensWhileTheMenuDialogIsVisible) {
    host.tracks = {"track1"};
    host.menuVisible = true;
    // An active scene channel would make the fader rise by 30 a second, so a fader still at 0
    // after half a second shows that the fade rests too, not only the choice of tracks.
    g_SoundManager.musicChannelActive = true;
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
        g_SoundManager.Update(0.1f);
    }
    EXPECT_FALSE(g_SoundManager.HasMusicThread());
    EXPECT_EQ(g_SoundManager.GetNextMusicChannel(), 0);
    EXPECT_FLOAT_EQ(g_SoundManager.musicFader, 0.0f);
}

TEST_F(SoundManagerTest, CrossFadeSpeedAndOneStepPerFrame) {
    const int first = g_SoundManager.StartSceneMusic("plain", true);
    ASSERT_GT(first, 0);
    EXPECT_EQ(g_SoundManager.GetCurrentMusicTrack(), "plain");
    Frame(0.5f);
    // The fader gains 30 * 0.5 = 15 and the scene channel takes that as its volume. Without the
    // guard of one step per frame, the second call would bring it to 30.
    g_SoundManager.UpdateMusicFade(0.5f);
    g_SoundManager.UpdateMusicFade(0.5f); // the scene manager's call in the same frame
    EXPECT_FLOAT_EQ(g_SoundManager.musicFader, 15.0f) << "30 a second, once per frame";
    EXPECT_EQ(VolumeOf(first), 15);
    // Under this dialog the step is 300 * 0.1 = 30, which takes the fader from 15 to 45.
    host.topDialog = "setting_dialog";
    Frame(0.1f);
    g_SoundManager.UpdateMusicFade(0.1f);
    EXPECT_FLOAT_EQ(g_SoundManager.musicFader, 45.0f) << "300 a second under the settings dialog";
    // Handing over to the location music: the first channel fades out, the second gets the rest.
    const int second = g_SoundManager.PlaySound("env", true);
    g_SoundManager.nextMusicChannel = second;
    // With the scene channel no longer active the fader runs down, at the normal speed again: 45 -
    // 30 * 1 = 15. The first channel gets the 15 and the second gets the rest of the music volume,
    // 60 - 15 = 45.
    g_SoundManager.musicChannelActive = false;
    host.topDialog.clear();
    Frame(1.0f);
    g_SoundManager.UpdateMusicFade(1.0f);
    EXPECT_FLOAT_EQ(g_SoundManager.musicFader, 15.0f);
    EXPECT_EQ(VolumeOf(first), 15);
    EXPECT_EQ(VolumeOf(second), 45);
}

TEST_F(SoundManagerTest, SwitchMusicChannelPausesTheLastOne) {
    const int a = g_SoundManager.PlaySound("plain", true);
    const int b = g_SoundManager.PlaySound("env", true);
    // The channel is paused first, so that its playing after the switch can only come from the
    // switch resuming it.
    g_SoundManager.PauseChannel(b);
    g_SoundManager.SwitchMusicChannel(b);
    EXPECT_TRUE(g_SoundManager.IsChannelPlaying(b));
    // -1 names no new channel: the last one switched to is paused but stays recorded in
    // switchedMusicChannel. The other channel was never switched to and so plays on.
    g_SoundManager.SwitchMusicChannel(-1);
    EXPECT_TRUE(g_SoundManager.IsChannelPaused(b));
    EXPECT_EQ(g_SoundManager.switchedMusicChannel, b);
    EXPECT_TRUE(g_SoundManager.IsChannelPlaying(a));
}

TEST_F(SoundManagerTest, UndefinedTrackCountsAsEndedAndTheNextIsChosen) {
    host.tracks = {"no_such_track"};
    Frame(0.1f);
    g_SoundManager.Update(0.1f);
    WaitForTrack();
    // The name is not in the settings, so the -1 of a failed play becomes the next channel. It has
    // to count as an ended track; taken for a running one, it would hold up the music for good.
    EXPECT_EQ(g_SoundManager.GetNextMusicChannel(), -1);
    Frame(0.1f);
    g_SoundManager.Update(0.1f);
    WaitForTrack();
    EXPECT_EQ(g_SoundManager.GetNextMusicChannel(), -1);
}

// --- sound descriptions ---

TEST_F(SoundManagerTest, LoopedDescriptionPlaysOnce) {
    TSoundDesc desc;
    desc.name = "env";
    desc.loop = true;
    desc.Start();
    const int channel = desc.loopChannel;
    ASSERT_GT(channel, 0);
    // A second Start while the loop runs must not open another channel, because the description
    // remembers only one and could not stop the first any more.
    desc.Start();
    EXPECT_EQ(desc.loopChannel, channel);
    EXPECT_EQ(g_SoundManager.channelsBySound["env"].size(), 1u);
    desc.StopLoop(false);
    EXPECT_EQ(desc.loopChannel, -1);
    EXPECT_FALSE(g_SoundManager.IsChannelPlaying(channel));
    EXPECT_FLOAT_EQ(desc.countdown, 500000.0f);
    // StopLoop has just written its own value into the countdown. A different one is set here, so
    // that a second StopLoop with no loop running would be noticed if it wrote again.
    desc.countdown = 3.0f;
    desc.StopLoop(false);
    EXPECT_FLOAT_EQ(desc.countdown, 3.0f) << "nothing changes without a running loop";
}

TEST_F(SoundManagerTest, OneShotDescriptionTiming) {
    struct Case {
        bool period;
        const char* name;
        int expectedPlays;
    };
    // With equal limits the random pause is exactly 2 s, so a repeating sound plays 5 times in the
    // 10 seconds, and one without "period" plays once after its first pause.
    const Case cases[] = {{true, "fx", 5}, {false, "fx", 1}, {true, "", 0}};
    for (const Case& c : cases) {
        TSoundDesc desc;
        desc.name = c.name;
        desc.period = c.period;
        desc.period_min = desc.period_max = 2.0f;
        desc.Start();
        EXPECT_TRUE(desc.started);
        int plays = 0;
        for (int frame = 0; frame < 100; ++frame) { // 10 seconds
            // A play is recognised by a changed shotChannel, which works because a new play gets
            // another channel number than the one before.
            const int before = desc.shotChannel;
            desc.Update(0.1f);
            if (desc.shotChannel != before)
                ++plays;
        }
        EXPECT_EQ(plays, c.expectedPlays) << "period " << c.period << " name '" << c.name << "'";
    }
}

TEST_F(SoundManagerTest, AOneShotIsActiveFromItsStartUntilItsPlayEnds) {
    TSoundDesc desc;
    desc.name = "fx";
    desc.period_min = desc.period_max = 1.0f;
    EXPECT_FALSE(desc.IsShotPlaying()) << "no play was made";
    EXPECT_FALSE(desc.IsActive()) << "a sound that never played is not active";
    // Each round is a start after the last play has ended: the ended play is not the new play's end.
    for (int round = 0; round < 2; ++round) {
        // In the second round this is the ended channel of the first: the description keeps the
        // number after the play is over, so activity cannot be judged by shotChannel being set.
        const int before = desc.shotChannel;
        desc.Start();
        EXPECT_TRUE(desc.IsActive()) << "round " << round << ": armed";
        desc.Update(0.5f);
        EXPECT_EQ(desc.shotChannel, before) << "round " << round << ": still in its pause";
        EXPECT_FALSE(desc.IsShotPlaying());
        EXPECT_TRUE(desc.IsActive()) << "round " << round << ": the armed play still waits";
        // Together with the 0.5 s before, 1.1 s have passed, which is more than the pause of 1 s,
        // so this update makes the play.
        desc.Update(0.6f);
        ASSERT_GT(desc.shotChannel, 0);
        ASSERT_NE(desc.shotChannel, before) << "round " << round;
        EXPECT_TRUE(desc.IsShotPlaying());
        EXPECT_TRUE(desc.IsActive()) << "round " << round << ": it sounds";
        desc.Update(5.0f);
        EXPECT_TRUE(desc.IsActive()) << "round " << round << ": played once per start, still sounding";
        EndChannel(desc.shotChannel);
        EXPECT_FALSE(desc.IsShotPlaying());
        EXPECT_FALSE(desc.IsActive()) << "round " << round << ": played out";
    }
}

TEST_F(SoundManagerTest, ActivityOfLoopsAndStoppedSounds) {
    struct Case {
        bool loop;
        bool start;
        bool stop;
        bool active;
    };
    // The one-shot that is started and not stopped is followed through its stages in the test
    // above, so this table leaves it out.
    for (const Case& c :
         {Case{true, false, false, false}, Case{true, true, false, true}, Case{true, true, true, false},
          Case{false, false, false, false}, Case{false, true, true, false}}) {
        TSoundDesc desc;
        desc.name = "env";
        desc.loop = c.loop;
        if (c.start) {
            desc.Start();
            desc.Update(0.1f);
        }
        if (c.stop) {
            // Both stops are called whatever the kind of sound, so each must also do no harm to a
            // description of the other kind.
            desc.StopShot(false);
            desc.StopLoop(false);
        }
        EXPECT_EQ(desc.IsActive(), c.active)
            << "loop " << c.loop << " start " << c.start << " stop " << c.stop;
        // This holds for the running loop as well: its channel is kept in loopChannel and never
        // counts as a shot.
        EXPECT_FALSE(desc.IsShotPlaying()) << "loop " << c.loop << " start " << c.start << " stop " << c.stop;
    }
}

TEST_F(SoundManagerTest, StopShotHandsTheChannelBackOrStopsIt) {
    TSoundDesc desc;
    desc.name = "fx";
    // Without a pause the first update after Start makes the play.
    desc.period_min = desc.period_max = 0.0f;
    desc.Start();
    desc.Update(0.1f);
    const int channel = desc.shotChannel;
    ASSERT_GT(channel, 0);
    EXPECT_TRUE(desc.IsShotPlaying());
    // With true the description only forgets the channel and the sound plays on to its end; from
    // then on the description can neither stop it nor report it as playing.
    desc.StopShot(true);
    EXPECT_EQ(desc.shotChannel, -1);
    EXPECT_TRUE(g_SoundManager.IsChannelPlaying(channel)) << "released, not stopped";
    EXPECT_EQ(VolumeOf(channel), 40) << "its group's volume";
    EXPECT_FALSE(desc.IsShotPlaying());
}

TEST_F(SoundManagerTest, AHandedOverLoopFadesOutAndStops) {
    for (const bool handOver : {true, false}) {
        TSoundDesc desc;
        desc.name = "env";
        desc.loop = true;
        desc.Start();
        const int channel = desc.loopChannel;
        ASSERT_GT(channel, 0);
        // Either way the description gives up the channel here. After a hand-over only the
        // manager's fadingChannels knows it, so UpdateFadeOuts has to finish the job without the
        // description.
        desc.StopLoop(handOver);
        EXPECT_EQ(desc.loopChannel, -1);
        if (!handOver) {
            EXPECT_FALSE(g_SoundManager.IsChannelPlaying(channel))
                << "without the hand-over it stops at once";
            EXPECT_EQ(g_SoundManager.fadingChannels.count(channel), 0u);
            continue;
        }
        // From the environment volume, 30, at 50 a second: 20 after 0.2 s, silent and stopped after 0.6 s.
        EXPECT_TRUE(g_SoundManager.IsChannelPlaying(channel)) << "it fades rather than breaks off";
        Frame(0.2f);
        g_SoundManager.UpdateFadeOuts(0.2f);
        EXPECT_EQ(VolumeOf(channel), 20);
        EXPECT_TRUE(g_SoundManager.IsChannelPlaying(channel));
        Frame(0.4f);
        g_SoundManager.UpdateFadeOuts(0.4f);
        EXPECT_FALSE(g_SoundManager.IsChannelPlaying(channel));
        EXPECT_TRUE(g_SoundManager.fadingChannels.empty());
    }
}

} // namespace
