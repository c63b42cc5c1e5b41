// Ambient sounds: a random sound after a random wait, played out before the next is chosen; "play_all"
// restarts every sound that has ended; stopping forgets the set.
#include "controller/ambient_sounds.h"
#include "fixtures/engine_fixture.h"
#include "media/sound_manager.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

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

} // namespace
