// Ambient sounds: a random sound after a random wait, played out before the next is chosen; "play_all"
// restarts every sound that has ended; stopping forgets the set.
#include "../media/shell_media_fixture.h"
#include "controller/ambient_sounds.h"
#include "fixtures/engine_fixture.h"
#include "media/sound_manager.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class FakePlayer : public IAmbientPlayer {
public:
    std::vector<std::string> starts;
    std::set<std::string> ended;
    std::vector<std::string> stops;
    void Start(TSoundDesc& sound) override {
        starts.push_back(sound.name);
        ended.erase(sound.name);
    }
    void Update(TSoundDesc&, float) override {}
    bool IsActive(TSoundDesc& sound) override { return ended.count(sound.name) == 0; }
    void Stop(TSoundDesc& sound) override { stops.push_back(sound.name); }
};

class AmbientSoundsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"wind", "owl", "creak"}) {
            TSoundDesc sound;
            sound.name = name;
            record.SoundsBack.sounds.push_back(sound);
        }
        record.SoundsBack.min_limit_time = 2.0f;
        record.SoundsBack.max_limit_time = 3.0f;
        ambient.game = &record;
    }
    TGame record;
    FakePlayer player;
    CAmbientSounds ambient{&player};
};

TEST_F(AmbientSoundsTest, OneRandomSoundAfterARandomWaitPlaysOut) {
    ambient.Update(0.1f);
    ASSERT_NE(ambient.index, -1);
    EXPECT_GE(ambient.waitTimer, 2.0f);
    EXPECT_LE(ambient.waitTimer, 3.0f);
    const std::string chosen = record.SoundsBack.sounds[static_cast<std::size_t>(ambient.index)].name;
    ambient.Update(1.9f);
    EXPECT_TRUE(player.starts.empty());
    for (int i = 0; i < 20 && player.starts.empty(); ++i)
        ambient.Update(0.1f);
    ASSERT_EQ(player.starts, std::vector<std::string>{chosen});
    EXPECT_TRUE(ambient.playing);
    ambient.Update(5.0f);
    EXPECT_TRUE(ambient.playing) << "still playing: nothing new";
    player.ended.insert(chosen);
    ambient.Update(0.1f);
    EXPECT_FALSE(ambient.playing);
    EXPECT_EQ(ambient.index, -1);
    ambient.Update(0.1f);
    EXPECT_NE(ambient.index, -1) << "the next sound and wait are chosen";
    EXPECT_EQ(player.starts.size(), 1u);
}

TEST_F(AmbientSoundsTest, PlayAllRestartsEndedSounds) {
    record.SoundsBack.play_all = true;
    ambient.Update(0.1f);
    EXPECT_TRUE(player.starts.empty());
    player.ended = {"owl"};
    ambient.Update(0.1f);
    EXPECT_EQ(player.starts, std::vector<std::string>{"owl"});
}

TEST_F(AmbientSoundsTest, StopEndsEverySoundAndForgetsTheSet) {
    ambient.Update(0.1f);
    ambient.Stop();
    EXPECT_EQ(player.stops, (std::vector<std::string>{"wind", "owl", "creak"}));
    EXPECT_EQ(ambient.game, nullptr);
    EXPECT_EQ(ambient.index, -1);
    ambient.Update(10.0f);
    EXPECT_TRUE(player.starts.empty());
}

TEST_F(AmbientSoundsTest, TheNextSetStartsAfterASetStoppedWhileItsSoundPlayed) {
    // A loop plays until its set is stopped: the game that follows plays its own sounds.
    for (int i = 0; i < 40 && player.starts.empty(); ++i)
        ambient.Update(0.1f);
    ASSERT_EQ(player.starts.size(), 1u);
    ambient.Stop();
    TGame next;
    TSoundDesc rain;
    rain.name = "rain";
    next.SoundsBack.sounds.push_back(rain);
    next.SoundsBack.min_limit_time = next.SoundsBack.max_limit_time = 0.5f;
    ambient.game = &next;
    for (int i = 0; i < 10; ++i)
        ambient.Update(0.1f);
    EXPECT_EQ(player.starts, (std::vector<std::string>{player.starts.front(), "rain"}));
}

// A player's volumes, so that the sound manager has a profile to fade from.
class ProfileVolumes : public ISoundHost {
public:
    bool GetProfileVolumes(TSoundVolumes& volumes) override {
        volumes = TSoundVolumes{60, 50, 40, 30, 20};
        return true;
    }
    bool IsMenuDialogVisible() override { return false; }
    std::string GetTopDialogName() override { return {}; }
    void GetLocationMusic(std::vector<std::string>&, std::vector<float>&) override {}
};

class AmbientFadeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_SoundManager.SetHost(&volumes);
    }
    void TearDown() override {
        g_SoundManager.Reset();
        EngineTest::TearDown();
    }
    ProfileVolumes volumes;
};

TEST_F(AmbientFadeTest, LeavingTheGameHandsItsLoopsToTheSoundManagerToFadeOut) {
    // A looped environment sound playing on channel 77, as the sound manager recorded it.
    g_SoundManager.soundGroups["wind"] = 2;
    g_SoundManager.channelsBySound["wind"] = {77};
    TGame record;
    TSoundDesc wind;
    wind.name = "wind";
    wind.loop = true;
    wind.loopChannel = 77;
    wind.shotChannel = -1;
    record.SoundsBack.sounds.push_back(wind);
    CAmbientSounds ambient;
    ambient.game = &record;
    ambient.Stop();
    EXPECT_EQ(record.SoundsBack.sounds[0].loopChannel, -1) << "no longer the game's";
    ASSERT_EQ(g_SoundManager.fadingChannels.count(77), 1u) << "the manager fades it out";
    EXPECT_FLOAT_EQ(g_SoundManager.fadingChannels[77], 30.0f) << "from the environment volume";
}

// The sets played through the sound manager on the fake mixer: what the player hears is the mixer's
// playing channels.
class AmbientPlayTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        UseFakeMixer();
        mediatest::Files()["Data/Scripts/Sounds/SettingsSounds.xml"] =
            "<Settings><Item><Name>hum</Name><Value>s/hum.wav</Value><Group>2</Group></Item>"
            "<Item><Name>chime</Name><Value>s/chime.wav</Value><Group>2</Group></Item></Settings>";
        mediatest::Files()["s/hum.wav"] = "hum";
        mediatest::Files()["s/chime.wav"] = "chime";
        g_SoundManager.SetHost(&host);
        g_SoundManager.Load();
    }
    static TSoundDesc Sound(const char* name, bool loop, float pause) {
        TSoundDesc sound;
        sound.name = name;
        sound.loop = loop;
        sound.period_min = sound.period_max = pause;
        return sound;
    }
    // The playing channels of a sound, by the file its sample was read from.
    static int Playing(const std::string& file) {
        std::lock_guard<std::recursive_mutex> guard(mediatest::Mixer().lock);
        int count = 0;
        for (const auto& [handle, channel] : mediatest::Mixer().channels) {
            const auto sample = mediatest::Mixer().samples.find(channel.sample);
            count +=
                channel.state == 1 && sample != mediatest::Mixer().samples.end() && sample->second == file;
        }
        return count;
    }
    // Runs the set for the given number of 0.1-second frames, ending every one-shot play of a sound as
    // soon as it has sounded for a frame; returns the one-shot plays of each sound.
    std::map<std::string, int> Run(CAmbientSounds& ambient, TGame& record, int frames) {
        std::map<std::string, int> plays;
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<int> before;
            for (const TSoundDesc& sound : record.SoundsBack.sounds)
                before.push_back(sound.shotChannel);
            ambient.Update(0.1f);
            for (std::size_t i = 0; i < before.size(); ++i) {
                const TSoundDesc& sound = record.SoundsBack.sounds[i];
                if (sound.shotChannel > 0 && sound.shotChannel != before[i]) {
                    ++plays[sound.name];
                    EndChannel(sound.shotChannel);
                }
            }
        }
        return plays;
    }
    mediatest::FakeSoundHost host;
};

TEST_F(AmbientPlayTest, PlayAllStartsEverySoundOfTheSetAndAgainAfterTheSetWasLeft) {
    TGame record;
    record.SoundsBack.play_all = true;
    record.SoundsBack.sounds = {Sound("hum", true, 0.0f), Sound("chime", false, 0.5f)};
    CAmbientSounds ambient;
    for (int visit = 0; visit < 2; ++visit) {
        ambient.game = &record;
        const std::map<std::string, int> plays = Run(ambient, record, 30);
        EXPECT_EQ(Playing("hum"), 1) << "visit " << visit << ": the loop sounds";
        // Every play waits its pause of 0.5 s after the last one ended: 3 s hold 4 to 6 of them.
        const int chimes = plays.count("chime") ? plays.at("chime") : 0;
        EXPECT_GE(chimes, 4) << "visit " << visit;
        EXPECT_LE(chimes, 6) << "visit " << visit;
        ambient.Stop();
        Frame(10.0f);
        g_SoundManager.UpdateFadeOuts(10.0f);
        EXPECT_EQ(Playing("hum"), 0) << "visit " << visit << ": the loop faded out with the set";
    }
}

TEST_F(AmbientPlayTest, ASoundChosenAgainPlaysAfterItsOwnPause) {
    TGame record;
    record.SoundsBack.sounds = {Sound("chime", false, 0.5f)};
    record.SoundsBack.min_limit_time = record.SoundsBack.max_limit_time = 0.3f;
    CAmbientSounds ambient;
    ambient.game = &record;
    // Each turn: a wait of 0.3 s, the start, the sound's pause of 0.5 s, a frame of play and the choice:
    // about 1.1 s, so 6 s hold 5 or 6 plays.
    const std::map<std::string, int> plays = Run(ambient, record, 60);
    ASSERT_EQ(plays.count("chime"), 1u);
    EXPECT_GE(plays.at("chime"), 5);
    EXPECT_LE(plays.at("chime"), 6);
}

} // namespace
