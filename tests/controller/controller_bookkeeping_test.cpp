// What a game end leaves in the profile (merged counters, the unique names of the games played on the way,
// the inside views of a finished sub-game), the map flag, and the play screen's switches: the helper game
// and back, the two players, and the extras map's choice.
#include "controller_fixture.h"

#include "controller/mini_game_windows.h"
#include "controller/play_bookkeeping.h"
#include "gui/base_gui.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"

#include <algorithm>

namespace {

// Each test builds a small location from fake games, starts a game or sets the play state
// directly, calls one controller entry point and compares the globals it changed. Profile data is
// read through Profile(), while run-time state comes from g_PlayState and the controller's own
// fields. A profile has to exist before a test touches progress, and UseLocation has to run before
// the controller is used, because it creates a new one. The switch tests add a menu of hidden
// buttons on top of this, so that a visible button shows the controller's decision.
class ControllerBookkeepingTest : public ControllerTest {};

TEST_F(ControllerBookkeepingTest, AGameEndMergesItsCountersAndRecordsTheNamesOfItsGames) {
    MakeProfile();
    std::vector<TGame> games;
    // Number 4 is left out although 5 exists, so the walk over 0, 2, 4, 5 has a gap to stop at
    // with a playable game behind it.
    for (int n : {0, 1, 2, 3, 5}) {
        games.push_back(Game(n));
        games.back().unique_name = "room" + std::to_string(n);
    }
    // The records are copied into the location here, so the unique names have to be set before
    // this call.
    UseLocation(games, 1);
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    // The games played on the way through this one, in ascending order: the first number the sub-location
    // lacks ends the walk.
    g_PlayState.stageGameDesc->game_numbers = {0, 2, 4, 5};
    Current()->counters = {{"cup", 4}, {"lamp", 2}};
    Profile().progress.behavior_counters = {{"cup", 10}};
    // Emptied after the start, so that the exact set comparison below sees just what the game end
    // adds.
    Profile().progress.named_marks.clear();
    controller->OnGameFinished();
    // A counter the profile already has goes up by one, whatever the game counted: cup turns from
    // 10 to 11 although the game holds 4. A counter new to the profile takes the game's value, so
    // lamp becomes 2.
    EXPECT_EQ(Profile().progress.behavior_counters, (std::map<std::string, int>{{"cup", 11}, {"lamp", 2}}));
    // Games 0 and 2 are found, 4 is lacking, and so room5 stays out even though game 5 is in the
    // sub-location.
    EXPECT_EQ(Profile().progress.named_marks, (std::set<std::string>{"room0", "room2"}));
    // The next game of the sub-location started.
    EXPECT_EQ(g_PlayState.currentGameN, 1);
}

TEST_F(ControllerBookkeepingTest, AFinishedSubGameForgetsItsInsideViews) {
    MakeProfile();
    // The pass with false is the control: the same end of an ordinary game has to leave the saved
    // texts alone.
    for (const bool subGame : {false, true}) {
        SCOPED_TRACE(subGame);
        TGame inner = Game(1);
        inner.sub_game = subGame;
        inner.return_to_game_n = 0;
        UseLocation({Game(0), inner});
        TPlayerProgress& progress = Profile().progress;
        // Both passes share one profile, so the states left by the first are dropped before the
        // second fills its own.
        progress.sub_location_states.clear();
        for (int key : {0, 10000}) {
            TSavedGameState& state = progress.sub_location_states[key];
            state.scene_text = "top";
            state.state_text = "inside";
            state.resume_text = "inside again";
        }
        ASSERT_EQ(controller->StartGame(0, 1, false, false, false, false), 1);
        controller->OnGameFinished();
        for (int key : {0, 10000}) {
            // Indexing creates an empty state if the entry has gone, so a wholly erased state
            // shows up as a failed scene_text check rather than passing as emptied.
            const TSavedGameState& state = progress.sub_location_states[key];
            EXPECT_EQ(state.scene_text, "top");
            // One comparison covers both passes: the text must be kept when subGame is false and
            // empty when it is true.
            EXPECT_EQ(state.state_text.empty(), subGame) << key;
            EXPECT_EQ(state.resume_text.empty(), subGame) << key;
        }
        controller.reset();
    }
}

// The end of a sub-location's last game marks that sub-location finished (its two run-time flags); a game
// followed by another of the same sub-location, and the other sub-locations, stay unmarked.
TEST_F(ControllerBookkeepingTest, OnlyTheEndOfASubLocationsLastGameMarksItFinished) {
    MakeProfile();
    UseLocation({Game(0), Game(1)}, 1);
    // Reads the location afresh on each call and widens the flags to int, so that the pairs
    // compare with plain 0 and 1 and print as numbers.
    auto flags = [](int sub) {
        const TSubLocation& s = g_PlayState.currentLocation.Location[sub];
        return std::pair{int{s.finished_flag_a}, int{s.finished_flag_b}};
    };
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    // Game 0 ends with game 1 still to come, so play moves on and both flags stay 0.
    controller->OnGameFinished();
    ASSERT_EQ(g_PlayState.currentGameN, 1) << "the sub-location's next game runs";
    EXPECT_EQ(flags(0), (std::pair{0, 0}));
    // Game 1 is the last in the list, so this end finishes sub-location 0. Sub-location 1 holds
    // copies of the same games, which shows that the mark goes by sub-location and not by game
    // number.
    controller->OnGameFinished();
    EXPECT_EQ(g_PlayState.currentGame, nullptr) << "back to the map";
    EXPECT_EQ(flags(0), (std::pair{1, 1}));
    EXPECT_EQ(flags(1), (std::pair{0, 0}));
}

TEST_F(ControllerBookkeepingTest, TheMapFlagIsTheLocationAndThePlayer) {
    MakeProfile();
    g_PlayState.currentLocation.TechName = "Cellar";
    struct Case {
        int player;
        const char* flag;
    };
    // The flag is the location's TechName with the player number appended, so Cellar and player 1
    // give Cellar1.
    for (const Case& c : {Case{0, "Cellar0"}, Case{1, "Cellar1"}}) {
        g_PlayState.currentPlayer = c.player;
        RecordPlayerFlagInProfile();
        EXPECT_EQ(Profile().progress.player_flags.count(c.flag), 1u);
    }
    // Two entries in all: recording the second player's flag neither replaces the first one nor
    // adds another.
    EXPECT_EQ(Profile().progress.player_flags.size(), 2u);
}

// A right menu with the switch buttons, as the play screen's layout has it.
class SwitchButtonsTest : public ControllerBookkeepingTest {
protected:
    void SetUp() override {
        ControllerBookkeepingTest::SetUp();
        // Starts from empty layers, so that the menu added below is the one right_menu in them.
        g_GuiManager.Reset();
        menu = new CBaseGui();
        menu->name = "right_menu";
        g_GuiManager.layers[2]->controls.push_back(menu);
        for (const char* name : {"ButtonSwitchToHelperGame", "ButtonSwitchToHelperMatch3",
                                 "ButtonSwitchToHiddenGame", "ButtonPlayer1", "ButtonPlayer2"}) {
            auto* button = new CBaseGui();
            button->name = name;
            // Hidden from the start, so a button seen later was shown by the controller.
            button->visible = false;
            menuChildren.controls.push_back(button);
        }
        menu->AttachChildInterface(98, &menuChildren);
    }
    void TearDown() override {
        // The controller goes first because its rightMenu points at a widget that the GUI
        // manager's reset deletes.
        controller.reset();
        g_MiniGameWindows.Reset();
        g_GuiManager.Reset();
        ControllerBookkeepingTest::TearDown();
    }
    // A button that is missing counts as not shown, so a false answer does not prove that the
    // button exists.
    bool Shown(const char* name) { return menu->FindChild(name) && menu->FindChild(name)->visible; }
    CBaseGui* menu = nullptr;
    // The menu's children (outlive the menu, which the GUI manager deletes).
    CInterface menuChildren;
};

TEST_F(SwitchButtonsTest, TheHelperGameOpensInAWindowAndTheSceneComesBack) {
    TGame scene = Game(0);
    // The scene names its helper by number in a string, and the matching subgames entry below
    // carries the same number as an int.
    scene.helper_game_number = "2";
    TSubGameDesc entry;
    entry.game = 2;
    scene.subgames = {entry};
    TGame helper = Game(2, 5);
    helper.game_type = 5;
    UseLocation({scene, Game(1), helper});
    // Set after UseLocation, which replaces the controller, and before the start, so the menu is
    // in place when the game begins.
    controller->rightMenu = menu;
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    // The fake exists only once StartGame has made it, so its answers are set after the start.
    Current()->hiddenObjectScene = true;
    controller->OnSwitchToHelperGame();
    EXPECT_TRUE(g_PlayState.windowOpen);
    EXPECT_FALSE(Shown("ButtonSwitchToHelperGame"));
    EXPECT_TRUE(Shown("ButtonSwitchToHiddenGame"));

    // Back to the scene: the window closes and the helper's button matches its type (64 or 65).
    for (const int type : {64, 65}) {
        // The type is changed in the location's own record, since UseLocation copied the games and
        // the local helper no longer has any effect. The second pass calls the switch with the
        // window already closed, and the button still has to follow the new type.
        g_PlayState.currentLocation.Location[0].Games[2].game_type = type;
        controller->OnSwitchToHiddenGame();
        EXPECT_FALSE(Shown("ButtonSwitchToHiddenGame"));
        EXPECT_EQ(Shown("ButtonSwitchToHelperGame"), type == 64);
        EXPECT_EQ(Shown("ButtonSwitchToHelperMatch3"), type == 65);
        EXPECT_FALSE(g_PlayState.windowOpen);
        // Both are hidden again so that the next pass cannot succeed on a button left visible by
        // this one.
        for (const char* name : {"ButtonSwitchToHelperGame", "ButtonSwitchToHelperMatch3"})
            menu->FindChild(name)->visible = false;
    }
}

TEST_F(SwitchButtonsTest, APlayerButtonSwitchesToThatPlayersGame) {
    MakeProfile();
    UseLocation({Game(0), Game(1), Game(2)});
    controller->rightMenu = menu;
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    TPlayerProgress& progress = Profile().progress;
    progress.player_index = 0;
    // The second player has no block in this location, so the remembered game 2 alone decides
    // where the press leads.
    progress.player1_game = 2;
    progress.notepad_pages[1] = {4, 5, 6};
    // The active player's own button does nothing.
    controller->OnPlayerButton1();
    EXPECT_EQ(controller->state, StatePlaying);
    controller->OnPlayerButton2();
    // No frame is stepped, so these checks see the request the press leaves behind: a state and a
    // game number for the controller to act on.
    EXPECT_EQ(controller->state, StateOpenClickedGame);
    EXPECT_EQ(controller->clickedSubGameN, 2);
    EXPECT_EQ(g_PlayState.currentPlayer, 1);
    EXPECT_EQ(progress.player_index, 1);
    EXPECT_EQ(progress.last_player_index, 1);
    // The count is that of the new player's pages, three for 4, 5 and 6.
    EXPECT_EQ(controller->notepadEntryCount, 3);
    EXPECT_TRUE(controller->playerSwitched);
    EXPECT_TRUE(g_PlayState.playerSwitchPending);
}

TEST_F(SwitchButtonsTest, APlayerWithoutAGameHereIsNotSwitchedTo) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    TPlayerBlockDesc second;
    second.Name = "Theo";
    second.player_index = 1;
    second.start_game = 1;
    // UseLocation already added the first player's block, so this one lands at index 1, where the
    // cases below change its start game.
    g_PlayState.currentLocation.Players_Desc_Blocks.push_back(second);
    controller->rightMenu = menu;
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    TPlayerProgress& progress = Profile().progress;
    progress.player_index = 0;
    // No game of the second player is remembered yet: the press goes to the game his block starts with.
    progress.player1_game = -1;
    controller->OnPlayerButton2();
    EXPECT_EQ(controller->state, StateOpenClickedGame);
    EXPECT_EQ(controller->clickedSubGameN, 1);
    EXPECT_EQ(progress.player_index, 1);

    // A player whose game is not one of this sub-location's is not made the active player over the
    // other's game.
    struct TCase {
        const char* what;
        int remembered;
        int blockStart;
    };
    // Game 7 is in neither list entry. In the first case the block's start game 1 would be
    // playable, yet a remembered game that is lacking is not replaced by it.
    for (const TCase& c : {TCase{"a remembered game the sub-location lacks", 7, 1},
                           TCase{"no remembered game, the block's start game lacking", -1, 7}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        // The earlier presses left a request and a changed player behind. All of it is put back,
        // so that unchanged values below mean the press was refused.
        controller->state = StatePlaying;
        controller->clickedSubGameN = -1;
        progress.player_index = 0;
        g_PlayState.currentPlayer = 0;
        g_PlayState.playerSwitchPending = false;
        progress.player1_game = c.remembered;
        g_PlayState.currentLocation.Players_Desc_Blocks[1].start_game = c.blockStart;
        controller->OnPlayerButton2();
        EXPECT_EQ(controller->state, StatePlaying);
        EXPECT_EQ(controller->clickedSubGameN, -1);
        EXPECT_EQ(progress.player_index, 0);
        EXPECT_EQ(g_PlayState.currentPlayer, 0);
        EXPECT_FALSE(g_PlayState.playerSwitchPending);
    }
}

// The buttons need a second player block, a sub-location whose player_index is 1 and an unlocked
// toolbar; each of the failing cases takes away one of these.
TEST_F(SwitchButtonsTest, ThePlayerButtonsShowOnlyWhereBothPlayersPlay) {
    MakeProfile();
    struct TCase {
        const char* what;
        bool secondBlock;
        int subPlayer;
        bool locked;
        bool shown;
    };
    for (const TCase& c :
         {TCase{"both blocks, a place of both", true, 1, false, true},
          TCase{"both blocks, a place of the first player's", true, 0, false, false},
          TCase{"one block", false, 1, false, false}, TCase{"a locked toolbar", true, 1, true, false}}) {
        SCOPED_TRACE(c.what);
        UseLocation({Game(0), Game(1)});
        if (c.secondBlock) {
            TPlayerBlockDesc second;
            second.player_index = 1;
            g_PlayState.currentLocation.Players_Desc_Blocks.push_back(second);
        }
        g_PlayState.currentLocation.Location[0].player_index = c.subPlayer;
        controller->rightMenu = menu;
        // Set before the start because the start itself decides whether the buttons show.
        g_PlayState.toolbarLocked = c.locked;
        ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
        EXPECT_EQ(Shown("ButtonPlayer1"), c.shown);
        EXPECT_EQ(Shown("ButtonPlayer2"), c.shown);
        EXPECT_EQ(menu->FindChild("ButtonPlayer2")->enabled, c.shown);
        g_PlayState.toolbarLocked = false;
        // Unlocked after a lock, they come back only where both play; on the map they are gone.
        controller->LockToolbar(true);
        EXPECT_FALSE(Shown("ButtonPlayer2"));
        controller->LockToolbar(false);
        // This differs from c.shown in the locked case: the buttons were hidden at the start, but
        // both players play there, so unlocking brings them up.
        EXPECT_EQ(Shown("ButtonPlayer2"), c.secondBlock && c.subPlayer == 1);
        controller->LeaveToMap();
        EXPECT_FALSE(Shown("ButtonPlayer1"));
        EXPECT_FALSE(Shown("ButtonPlayer2"));
        controller.reset();
    }
}

TEST_F(ControllerBookkeepingTest, TheExtrasMapStartsItsTarget) {
    MakeProfile();
    // The same game body serves both numbers, so the two games in the file differ in n alone.
    const std::string game =
        "<starting_default_game_n>-1</starting_default_game_n><return_to_game_n>-1"
        "</return_to_game_n><path>s.xml</path><back_width>1024</back_width><back_height>768"
        "</back_height><game_behavior size=\"1\"><action>game</action></game_behavior>";
    // The location is written where the controller will look for it, with the folder name x
    // matching the target_location given below.
    WriteFile(
        "data/Maps/x/main.xml",
        "<Location><TechName>x</TechName><Resources>r.res</Resources><Players_Desc_Blocks size=\"1\"><block>"
        "<Name>Anna</Name><player_index>0</player_index></block></Players_Desc_Blocks><Location size=\"1\">"
        "<SubLocation><n>0</n><Games size=\"2\"><Game><n>0</n>" +
            game + "</Game><Game><n>1</n>" + game + "</Game></Games></SubLocation></Location></Location>");
    // Leaves a location named Test with one game loaded, so the name x and the two games seen
    // later can only come from the file.
    UseLocation({Game(0)});
    CBaseGui map;
    controller->OnExtrasMapChosen(&map);
    EXPECT_EQ(g_PlayState.currentGame, nullptr) << "no target: nothing starts";
    // The target is held in the widget's properties as text, so the numbers are given as strings.
    map.SetProperty("target_location", "x");
    map.SetProperty("target_sub_location", "0");
    map.SetProperty("target_game", "1");
    controller->OnExtrasMapChosen(&map);
    EXPECT_EQ(g_PlayState.currentLocation.TechName, "x");
    ASSERT_EQ(g_PlayState.currentLocation.Location.size(), 1u);
    ASSERT_EQ(g_PlayState.currentLocation.Location[0].Games.size(), 2u);
    ASSERT_NE(g_PlayState.currentGameDesc, nullptr);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
    EXPECT_EQ(controller->state, StatePlaying);
}

} // namespace
