// The play state's reset: every member moved away from its starting value comes back, the view's scroll
// offset goes to zero and the score counter starts again.
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/play_state_reset.h"
#include "profiles/achievements.h"
#include "support/view_transform.h"
#include "world/sprite_world_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that ResetPlayState brings g_PlayState and the score counter back to their starting
// values. A table pairs a change to each listed member with a test for its starting value. One
// pass confirms the start, makes the change and confirms that it took hold; after a single reset a
// second pass repeats the start tests. A separate test shows that drawOffset and the offsets in
// g_viewTransform are the same storage. HeldGame only provides objects for the game pointers to
// point at.
class HeldGame final : public NullAdventureGame {
public:
    CBaseGame* WorldKey() override { return nullptr; }
};

class PlayStateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The table's first pass relies on this reset, as an earlier test may have left the global
        // state changed.
        ResetPlayState();
    }
    void TearDown() override {
        // Comes before the engine's teardown, so a resource manager still held by the play state
        // goes while the engine is up. It also drops the pointers to the objects below before the
        // fixture destroys them.
        ResetPlayState();
        EngineTest::TearDown();
    }
    // This game and the objects after it belong to the fixture. The play state only borrows their
    // addresses, so the reset may clear the pointers but not delete what they point to.
    HeldGame game;
    // A second game, so that currentGame and otherPlayerGame point to different objects at the
    // same time.
    HeldGame otherGame;
    CSpriteWorldObject object;
    TSubLocation sub;
    TGame record;
    TGame stageRecord;
};

TEST_F(PlayStateTest, ResetBringsEveryMemberBack) {
    TPlayState& s = g_PlayState;
    // Each member: a change away from its start, and whether it is back at it.
    struct Member {
        // Used only in the failure messages, to tell which row failed.
        const char* name;
        std::function<void()> change;
        // Has to be false right after change, or the row could not tell a reset member from an
        // untouched one.
        std::function<bool()> atStart;
    };
    // Both parts differ from zero, so a reset that clears only one axis is noticed.
    const qelVector moved(12.0f, -7.0f);
    // The functions capture by reference, so they act on the live global state and on the
    // fixture's objects when called, not when the table is built. Starting values are not all zero
    // or false: sub-location and game numbers start at -1, gameFadeAlpha at 255 and
    // keepSubGameViews at true. The drawOffset row looks at g_viewTransform, where that value is
    // held. A new member of the play state is covered once it has a row here.
    const std::vector<Member> members = {
        {"currentLocation", [&] { s.currentLocation.TechName = "cellar"; },
         [&] { return s.currentLocation.TechName.empty(); }},
        {"locationResources", [&] { s.locationResources = std::make_unique<qelResourceManager>(); },
         [&] { return s.locationResources == nullptr; }},
        {"currentSubLocationN", [&] { s.currentSubLocationN = 3; },
         [&] { return s.currentSubLocationN == -1; }},
        {"currentGameN", [&] { s.currentGameN = 4; }, [&] { return s.currentGameN == -1; }},
        {"currentSubLocation", [&] { s.currentSubLocation = &sub; },
         [&] { return s.currentSubLocation == nullptr; }},
        {"closeUpClick", [&] { s.closeUpClick = true; }, [&] { return !s.closeUpClick; }},
        {"pendingCloseUpObject", [&] { s.pendingCloseUpObject = &object; },
         [&] { return s.pendingCloseUpObject == nullptr; }},
        {"currentGame", [&] { s.currentGame = &game; }, [&] { return s.currentGame == nullptr; }},
        {"currentGameDesc", [&] { s.currentGameDesc = &record; },
         [&] { return s.currentGameDesc == nullptr; }},
        {"stageGameDesc", [&] { s.stageGameDesc = &stageRecord; },
         [&] { return s.stageGameDesc == nullptr; }},
        {"otherPlayerGame", [&] { s.otherPlayerGame = &otherGame; },
         [&] { return s.otherPlayerGame == nullptr; }},
        {"gameFadeAlpha", [&] { s.gameFadeAlpha = 40.0f; }, [&] { return s.gameFadeAlpha == 255.0f; }},
        {"drawOffset", [&] { s.drawOffset = moved; },
         [&] { return g_viewTransform.offsetX == 0.0f && g_viewTransform.offsetY == 0.0f; }},
        {"otherPlayerDrawOffset", [&] { s.otherPlayerDrawOffset = moved; },
         [&] { return s.otherPlayerDrawOffset == qelVector(); }},
        {"zoomTarget", [&] { s.zoomTarget = moved; }, [&] { return s.zoomTarget == qelVector(); }},
        {"zoomOnOpen", [&] { s.zoomOnOpen = true; }, [&] { return !s.zoomOnOpen; }},
        {"pendingEndAction", [&] { s.pendingEndAction = 5; }, [&] { return s.pendingEndAction == 0; }},
        {"hintChargeTimer", [&] { s.hintChargeTimer = 9.5f; }, [&] { return s.hintChargeTimer == 0.0f; }},
        {"hintAnimation", [&] { s.hintAnimation = 2; }, [&] { return s.hintAnimation == -1; }},
        {"freeSearchMode", [&] { s.freeSearchMode = true; }, [&] { return !s.freeSearchMode; }},
        {"extraPlayMode", [&] { s.extraPlayMode = 3; }, [&] { return s.extraPlayMode == 0; }},
        {"extraReplay",
         [&] {
             // All four parts are changed together; the test below needs the name empty and the
             // three numbers at -1, so one part left behind is enough to fail.
             s.extraReplay = {"attic", 1, 2, 3};
         },
         [&] {
             return s.extraReplay.location.empty() && s.extraReplay.subLocation == -1 &&
                    s.extraReplay.game == -1 && s.extraReplay.parentGame == -1;
         }},
        {"currentPlayer", [&] { s.currentPlayer = 1; }, [&] { return s.currentPlayer == 0; }},
        {"adventureReady", [&] { s.adventureReady = true; }, [&] { return !s.adventureReady; }},
        {"gamePaused", [&] { s.gamePaused = true; }, [&] { return !s.gamePaused; }},
        {"toolbarLocked", [&] { s.toolbarLocked = true; }, [&] { return !s.toolbarLocked; }},
        {"standaloneInventory", [&] { s.standaloneInventory = true; },
         [&] { return !s.standaloneInventory; }},
        {"mapSplashRunning", [&] { s.mapSplashRunning = true; }, [&] { return !s.mapSplashRunning; }},
        {"mapWaitsForChoice", [&] { s.mapWaitsForChoice = true; }, [&] { return !s.mapWaitsForChoice; }},
        {"playerSwitchPending", [&] { s.playerSwitchPending = true; },
         [&] { return !s.playerSwitchPending; }},
        {"returningFromSubGame", [&] { s.returningFromSubGame = true; },
         [&] { return !s.returningFromSubGame; }},
        {"switchingGames", [&] { s.switchingGames = true; }, [&] { return !s.switchingGames; }},
        {"recordAchievements", [&] { s.recordAchievements = true; }, [&] { return !s.recordAchievements; }},
        {"keepSubGameViews", [&] { s.keepSubGameViews = false; }, [&] { return s.keepSubGameViews; }},
        {"skipSwitchFade", [&] { s.skipSwitchFade = true; }, [&] { return !s.skipSwitchFade; }},
        {"pendingOriginShift", [&] { s.pendingOriginShift = moved; },
         [&] { return s.pendingOriginShift == qelVector(); }},
        {"releaseInProgress", [&] { s.releaseInProgress = true; }, [&] { return !s.releaseInProgress; }},
        {"windowOpen", [&] { s.windowOpen = true; }, [&] { return !s.windowOpen; }},
        {"windowAlpha", [&] { s.windowAlpha = 128.0f; }, [&] { return s.windowAlpha == 0.0f; }},
        {"windowCloseDelay", [&] { s.windowCloseDelay = 0.5f; }, [&] { return s.windowCloseDelay == 0.0f; }},
        {"skipWaitTimer", [&] { s.skipWaitTimer = 2.0f; }, [&] { return s.skipWaitTimer == 0.0f; }},
        {"skipChargePercent", [&] { s.skipChargePercent = 60.0f; },
         [&] { return s.skipChargePercent == 0.0f; }},
        {"pendingLocationName", [&] { s.pendingLocationName = "garden"; },
         [&] { return s.pendingLocationName.empty(); }},
        {"levelScoreBonus", [&] { s.levelScoreBonus = 250; }, [&] { return s.levelScoreBonus == 0; }},
        {"renderingInWindow", [&] { s.renderingInWindow = true; }, [&] { return !s.renderingInWindow; }},
        {"pendingGlobalObjectFind", [&] { s.pendingGlobalObjectFind = "coin"; },
         [&] { return s.pendingGlobalObjectFind.empty(); }},
        {"score counter",
         [&] {
             // The score counter is a global of its own outside TPlayState, but the same reset has
             // to clear it.
             g_ScoreCounter.points = 70;
             g_ScoreCounter.total = 90;
         },
         [&] {
             return g_ScoreCounter.points == 0 && g_ScoreCounter.total == 0 && g_ScoreCounter.third == 0;
         }},
    };
    for (const Member& m : members) {
        // Stops the test at the first wrong start, because the later results would mean little.
        // The rows before this one have already made their changes, so the check also shows that
        // those did not disturb this member.
        ASSERT_TRUE(m.atStart()) << m.name << " does not start at its starting value";
        m.change();
        // Does not stop the test, so the remaining rows are still tried.
        EXPECT_FALSE(m.atStart()) << m.name << ": the change left it at its start";
    }
    // One call after all the changes, so the members are reset from a state in which they are all
    // changed at once.
    ResetPlayState();
    // This pass goes on after a failure, so one run names each listed member that the reset
    // missed.
    for (const Member& m : members)
        EXPECT_TRUE(m.atStart()) << m.name << " was left out of the reset";
}

// The draw offset is the view's scroll offset itself: writing one moves the other, both ways.
TEST_F(PlayStateTest, DrawOffsetIsTheViewOffset) {
    // Written through the play state and read from the view transform, in both parts.
    g_PlayState.drawOffset = qelVector(30.0f, 5.0f);
    EXPECT_EQ(g_viewTransform.offsetX, 30.0f);
    EXPECT_EQ(g_viewTransform.offsetY, 5.0f);
    // Only x is changed, this time on the view's side. The read below gives -8 with the 5 written
    // earlier, so the parts are linked one by one.
    g_viewTransform.offsetX = -8.0f;
    // Reading into a plain qelVector takes both parts as they are now, for a comparison by value.
    const qelVector read = g_PlayState.drawOffset;
    EXPECT_EQ(read, qelVector(-8.0f, 5.0f));
}

} // namespace
