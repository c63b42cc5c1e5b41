// The difficulty table applied to the profile, and the screen shake with its zoom.
#include "controller/hint_behavior_manager.h"
#include "controller/null_adventure_game.h"
#include "controller/play_settings.h"
#include "controller/play_state.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/play_state_reset.h"
#include "media/animation_manager.h"
#include "profiles/profile.h"
#include "schemas/game_params.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises ApplyDifficulty and the screen shake CViewShift, which both work on global state as
// well as on their arguments. ApplyDifficulty writes the profile's settings and may also change
// the hint charge, the hint animation and the tutorial; the shake moves g_PlayState.drawOffset and
// the game's zoom. The fixture therefore resets the play state and the animation manager before
// and after each test and puts the game parameters back. The shake tests advance it by hand in
// steps of 0.02.
class PlaySettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
        g_AnimationManager.Reset();
        // The copy must be taken before the two charge times below are overwritten, since TearDown
        // restores from it.
        saved = g_GameParams;
        // The expected recharge times follow from this value: 30 for difficulty 0 and twice that,
        // 60, for difficulty 1.
        g_GameParams.hint_charge_time = 30.0f;
        g_GameParams.first_hint_charge_time = 5.0f;
    }
    void TearDown() override {
        g_GameParams = saved;
        g_HintBehaviorManager.Reset();
        g_AnimationManager.Reset();
        ResetPlayState();
        EngineTest::TearDown();
    }
    TGameParams saved;
    TProfile profile;
    TCustomDifficulty custom;
    bool pending = false;
};

TEST_F(PlaySettingsTest, DifficultyTable) {
    struct Row {
        int d;
        bool activeSparkles, objectSparkles, hint, skip;
        float recharge;
        bool pending;
    };
    // In the last row 99 is the value put into the profile before the call: difficulty 2 leaves
    // the recharge time as it was and is the only row that sets pending.
    const std::vector<Row> table = {
        {0, true, true, true, true, 30.0f, false},
        {1, false, false, true, true, 60.0f, false},
        {2, false, false, false, false, 99.0f, true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.d);
        profile.settings = TProfileSettings{};
        profile.settings.hint_recharge = 99.0f;
        // Set to the opposite of the expected value, so the row passes only if the call really
        // writes the setting; the hint button below is treated the same way.
        profile.settings.sparkles_on_active_areas = !row.activeSparkles;
        profile.settings.hint_button = !row.hint;
        pending = false;
        ApplyDifficulty(row.d, &profile, custom, pending);
        EXPECT_EQ(profile.settings.difficulty, row.d);
        EXPECT_EQ(profile.settings.sparkles_on_active_areas, row.activeSparkles);
        EXPECT_EQ(profile.settings.sparkles_on_hidden_objects, row.objectSparkles);
        EXPECT_EQ(profile.settings.hint_button, row.hint);
        EXPECT_EQ(profile.settings.skip_puzzle_button, row.skip);
        EXPECT_FLOAT_EQ(profile.settings.hint_recharge, row.recharge);
        EXPECT_EQ(pending, row.pending);
    }
}

TEST_F(PlaySettingsTest, CustomDifficultyTakesTheDialogValuesInOrder) {
    // The values fill the fields in their declaration order. The first five alternate and the two
    // times differ, so a mix-up between neighbours shows.
    custom = {false, true, false, true, false, 12.0f, false, 45.0f};
    ApplyDifficulty(3, &profile, custom, pending);
    const TProfileSettings& s = profile.settings;
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_FALSE(s.tutorial);
    EXPECT_TRUE(s.active_task_indication);
    EXPECT_FALSE(s.sparkles_on_active_areas);
    EXPECT_TRUE(s.sparkles_on_hidden_objects);
    EXPECT_FALSE(s.hint_button);
    EXPECT_FLOAT_EQ(s.hint_recharge, 12.0f);
    EXPECT_FALSE(s.skip_puzzle_button);
    EXPECT_FLOAT_EQ(s.skip_recharge, 45.0f);
    EXPECT_FALSE(pending);
}

TEST_F(PlaySettingsTest, ChargedHintStaysChargedAndNoProfileChangesNothing) {
    profile.settings.hint_recharge = 30.0f;
    // The limit is 35, which equals the old recharge time of 30 plus the first charge time of 5.
    // At or above it the timer jumps to 1000, which still counts as charged under the new recharge
    // time of 60; 34.9 is kept.
    const std::vector<std::pair<float, float>> table = {{35.0f, 1000.0f}, {34.9f, 34.9f}, {50.0f, 1000.0f}};
    for (const auto& [before, after] : table) {
        g_PlayState.hintChargeTimer = before;
        ApplyDifficulty(1, &profile, custom, pending);
        EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, after) << before;
        // The call has raised the recharge time to 60; without putting back 30 the next row would
        // start from another limit.
        profile.settings.hint_recharge = 30.0f;
    }
    g_PlayState.hintChargeTimer = 3.0f;
    ApplyDifficulty(0, nullptr, custom, pending);
    EXPECT_FLOAT_EQ(g_PlayState.hintChargeTimer, 3.0f);
}

TEST_F(PlaySettingsTest, HardDifficultyStopsTheTutorialAndDeletesTheHintAnimation) {
    // A hint animation instance registered by hand: the hard difficulty must remove it from the manager.
    TAnimationDef& def = g_AnimationManager.definitions["hint_test"];
    def.name = "hint_test";
    g_PlayState.hintAnimation = 7;
    // The same id stands in the play state and in the manager's table, so the removal can be
    // checked on both sides.
    g_AnimationManager.ids[7] = TAnimationIdEntry{};
    class Host : public ITutorialHost {
    public:
        // Starts as true, so false afterwards shows that the tutorial was told to stop.
        bool running = true;
        std::vector<int> fired;
        void SetTutorialRunning(bool on) override { running = on; }
        void Fire(int event) override { fired.push_back(event); }
    } host;
    g_HintBehaviorManager.SetHost(&host);
    ApplyDifficulty(2, &profile, custom, pending);
    EXPECT_EQ(g_PlayState.hintAnimation, -1);
    EXPECT_EQ(g_AnimationManager.ids.count(7), 0u);
    EXPECT_FALSE(host.running);
    EXPECT_EQ(host.fired, std::vector<int>{TutorialFireStopped});
}

// Stores the zoom it is given, since the base class would report 1 whatever the shake sets.
class ZoomGame : public NullAdventureGame {
public:
    float zoom = 1.0f;
    CBaseGame* WorldKey() override { return nullptr; }
    float GetZoom() override { return zoom; }
    void SetZoom(float z) override { zoom = z; }
};

TEST_F(PlaySettingsTest, ShakeSwingsAroundTheSavedOffsetAndEnds) {
    // An offset away from zero tells a swing around the saved position from one around the origin.
    g_PlayState.drawOffset = {40.0f, 10.0f};
    ZoomGame game;
    CViewShift shift;
    shift.Start(6.0f);
    shift.Start(20.0f);
    EXPECT_FLOAT_EQ(shift.amplitude, 6.0f) << "a running shake is not restarted";
    float maxZoom = 1.0f;
    bool moved = false;
    int frames = 0;
    // The limit of 2000 steps, 40 seconds of play, makes a shake that does not end fail the test
    // instead of hanging it.
    while (shift.running && frames < 2000) {
        shift.Update(0.02f, &game);
        ++frames;
        maxZoom = std::max(maxZoom, game.zoom);
        moved = moved || g_PlayState.drawOffset.x != 40.0f;
        // The swing may go past the amplitude by 2.7, with 0.01 for rounding: x stays between
        // 31.29 and 48.71.
        EXPECT_LE(std::fabs(g_PlayState.drawOffset.x - 40.0f), 6.0f + 2.7f + 0.01f);
        EXPECT_LE(std::fabs(g_PlayState.drawOffset.y - 10.0f), 6.0f + 2.7f + 0.01f);
    }
    EXPECT_FALSE(shift.running);
    EXPECT_TRUE(moved);
    EXPECT_GT(maxZoom, 1.0f);
    EXPECT_LE(maxZoom, 1.01f + 1e-5f);
    EXPECT_FLOAT_EQ(g_PlayState.drawOffset.x, 40.0f);
    EXPECT_FLOAT_EQ(g_PlayState.drawOffset.y, 10.0f);
    // The offset is back as soon as running goes false, but the zoom is not: Update has to be
    // called further until zoomRestoring clears as well.
    EXPECT_TRUE(shift.zoomRestoring);
    for (int i = 0; i < 100 && shift.zoomRestoring; ++i)
        shift.Update(0.02f, &game);
    EXPECT_FALSE(shift.zoomRestoring);
    EXPECT_FLOAT_EQ(game.zoom, 1.0f);
}

TEST_F(PlaySettingsTest, ShakeWithoutGameStillMovesTheOffset) {
    CViewShift shift;
    shift.Start(3.0f);
    shift.Update(0.02f, nullptr); // both axes choose targets
    EXPECT_TRUE(shift.movingX);
    EXPECT_TRUE(shift.movingY);
    EXPECT_NE(shift.targetX, 0.0f);
    // The offset starts at 0 after the fixture's reset, so any other value shows that the shake
    // moves the view without a game to zoom.
    shift.Update(0.02f, nullptr);
    EXPECT_NE(g_PlayState.drawOffset.x, 0.0f);
}

} // namespace
