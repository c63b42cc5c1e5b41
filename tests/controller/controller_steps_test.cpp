// The game controller's smaller steps around a switch and the release: leaving a sub-game for the game the
// progress keeps, the release taking every world object with the games, and the play screen's start counting
// the hint animation as run out.
#include "controller_fixture.h"

#include "controller/play_bookkeeping.h"
#include "gui/base_gui.h"
#include "profiles/player_progress.h"
#include "schemas/scene_layout.h"
#include "world/world_object_manager.h"

namespace {

// Leaving a sub-game goes back to the game the player's progress keeps for the place; the sub-game's own
// request for another game wins over it.
TEST_F(ControllerTest, LeavingASubGameGoesToTheGameTheProgressKeeps) {
    struct Case {
        const char* what;
        int kept;
        int requested;
        int expected;
    };
    for (const Case& c : {Case{"the game the player came from, kept as the place's return game", -1, -1, 0},
                          Case{"the progress keeps the third game for the place", 2, -1, 2},
                          Case{"the sub-game's own request wins", 2, 0, 0}}) {
        SCOPED_TRACE(c.what);
        g_ProfileManager.Reset();
        MakeProfile();
        Profile().progress.sub_location_states[0] = TSavedGameState();
        TGame sub = Game(1);
        sub.sub_game = true;
        UseLocation({Game(0), sub, Game(2)});
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        controller->clickedSubGameN = 1;
        controller->SwitchToClickedGame();
        ASSERT_EQ(g_PlayState.currentGameN, 1);
        ASSERT_TRUE(g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->sub_game);
        if (c.kept != -1)
            SetLastGameInSubLocation(Profile().progress, 0, c.kept);
        // While the sub-game plays, a stale clicked number must not decide where its end leads.
        controller->clickedSubGameN = 1;
        Current()->requestedGame = c.requested;
        controller->SwitchToClickedGame();
        EXPECT_EQ(g_PlayState.currentGameN, c.expected);
    }
}

// The release drops every world object, also those in fields no running game owns.
TEST_F(ControllerTest, TheReleaseDeletesEveryWorldObject) {
    MakeProfile();
    UseLocation({Game(0)});
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    TWorldField layout;
    int stray = 0;
    ASSERT_NE(g_worldObjectManager.AddField(layout, reinterpret_cast<CBaseGame*>(&stray)), nullptr);
    ASSERT_FALSE(g_worldObjectManager.fields.empty());
    controller->Release();
    EXPECT_TRUE(g_worldObjectManager.fields.empty());
}

// The play screen starts with the hint animation counted as run out, so that it holds the hint button back
// only once it plays again.
TEST_F(ControllerTest, ThePlayScreenStartsWithTheHintAnimationRunOut) {
    UseLocation({Game(0)});
    CBaseGui menu;
    controller->rightMenu = &menu;
    controller->hintAnimFinished = false;
    controller->LoadPlayScreenResources();
    EXPECT_TRUE(controller->hintAnimFinished);
    controller->rightMenu = nullptr;
}

} // namespace
