// The game controller driven by scripted fake games: the game start with its restore paths and stages,
// completion and the level-end wait, the end of a game and the advance, switching behind the fade,
// unregistered game types and the release.
#include "controller/circles.h"
#include "controller_fixture.h"

#include "gui/xdialog.h"
#include "profiles/achievements.h"

#include <algorithm>

namespace {

// BuildStageList turns a record's behaviour words into the queue of stage numbers;
// DropDialogStages and RunNextStage are then tried on queues set by hand. No game is started here,
// so the queue can be compared whole, order included.
TEST_F(ControllerTest, StageListsFollowTheBehaviourAndTheMap) {
    UseLocation({Game(0)});
    struct Case {
        std::vector<std::string> behavior;
        bool freeSearch;
        bool fromMap;
        std::deque<int> expected;
    };
    // In free search the dialog and comics words yield nothing, which leaves StageGame alone. A
    // leading "global_map" is left out when the player came from the map, yet a later one stays,
    // as the second and fourth rows show. In the last row "Game" with a capital and "nonsense"
    // match no stage and are passed over without ending the list.
    const Case cases[] = {
        {{"dialog_before", "comics", "game", "dialog_after"}, true, false, {StageGame}},
        {{"global_map", "game"}, false, true, {StageGame}},
        {{"global_map", "game"}, false, false, {StageGlobalMap, StageGame}},
        {{"game", "global_map"}, false, true, {StageGame, StageGlobalMap}},
        {{"comics_global", "Game", "nonsense", "dialog_after_global", "game"},
         false,
         false,
         {StageComicsGlobal, StageDialogAfterGlobal, StageGame}},
    };
    for (const Case& c : cases) {
        TGame record = Game(0, 0, c.behavior);
        g_PlayState.freeSearchMode = c.freeSearch;
        controller->cameFromMap = c.fromMap;
        controller->BuildStageList(&record);
        EXPECT_EQ(controller->stageQueue, c.expected);
    }
    g_PlayState.freeSearchMode = false;

    // The two location-wide and closing stages in this queue survive the drop: only
    // StageDialogBefore and StageComics go, and the rest keep their order.
    controller->stageQueue = {StageDialogBefore, StageComicsGlobal, StageComics, StageGame, StageDialogAfter};
    controller->DropDialogStages();
    EXPECT_EQ(controller->stageQueue, (std::deque<int>{StageComicsGlobal, StageGame, StageDialogAfter}));

    // An empty queue makes RunNextStage leave currentStage as it was. The value set beforehand is
    // there so that a reset to some default would show.
    controller->stageQueue.clear();
    controller->currentStage = StageDialogAfter;
    controller->RunNextStage();
    EXPECT_EQ(controller->currentStage, StageDialogAfter);
}

TEST_F(ControllerTest, StartingAGamePlaysItsStagesUpToPlay) {
    UseLocation({Game(0, 0, {"dialog_before", "global_map", "game", "dialog_after"})});
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    ASSERT_NE(Current(), nullptr);
    // Without any dialog on the screen every stage ends at once and play begins.
    EXPECT_EQ(controller->state, StatePlaying);
    // Addresses are compared, not contents: currentGameDesc has to point at the record inside
    // currentLocation. A copy would fail here, and a write made through the pointer, such as
    // running_game, would then be lost to the location.
    EXPECT_EQ(g_PlayState.currentGameDesc, &g_PlayState.currentLocation.Location[0].Games[0]);
    EXPECT_EQ(g_PlayState.currentGameDesc->running_game, Current()->WorldKey());
    EXPECT_TRUE(Logged("initial game0"));
    EXPECT_TRUE(Logged("init game0"));

    // Not ready, a missing sub-location or game: nothing starts.
    g_PlayState.adventureReady = false;
    EXPECT_EQ(controller->StartGame(0, 0, false, false, false, false), 0);
    g_PlayState.adventureReady = true;
    EXPECT_EQ(controller->StartGame(3, 0, false, false, false, false), 0);
    EXPECT_EQ(controller->StartGame(0, 9, false, false, false, false), 0);
    // The game started at the top of the test was still current before these calls, so a refused
    // start is not without effect: after them no game is left.
    EXPECT_EQ(g_PlayState.currentGame, nullptr);
}

TEST_F(ControllerTest, TheGameNumberComesFromTheProgressByItsRestorePath) {
    MakeProfile();
    struct Case {
        const char* what;
        bool savedState;
        int savedCounter;
        bool completed;
        int remembered;
        int expectedGame;
        int expectedState;
    };
    // The remembered number 5 is no game of this three-game location, so the first two rows would
    // fail if the progress were consulted. A saved counter of -1 counts as a first visit and gives
    // start_game 1; a counter of 0 is already a later visit and gives the remembered 2.
    const Case cases[] = {
        {"no saved state: block 0's start game", false, 0, false, 5, 1, StatePlaying},
        {"first visit: block 0's start game", true, -1, false, 5, 1, StatePlaying},
        {"later visit: the remembered game", true, 0, false, 2, 2, StatePlaying},
        {"won level with the map off: keep playing", true, 0, true, 2, 2, StateKeepPlaying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseLocation({Game(0), Game(1), Game(2)});
        g_PlayState.currentLocation.Players_Desc_Blocks[0].start_game = 1;
        g_GameParams.global_map = false;
        TPlayerProgress& progress = Profile().progress;
        progress.sub_location_states.clear();
        progress.player_index = 0;
        progress.player0_game = c.remembered;
        if (c.savedState) {
            TSavedGameState state;
            state.game_by_player[0] = c.savedCounter;
            state.completed = c.completed;
            progress.sub_location_states[0] = state;
        }
        // A game number of -1 asks StartGame to choose the game itself; the other tests pass the
        // number they want.
        ASSERT_EQ(controller->StartGame(0, -1, false, false, false, false), 1);
        EXPECT_EQ(g_PlayState.currentGameN, c.expectedGame);
        EXPECT_EQ(g_PlayState.currentGameDesc->n, c.expectedGame);
        // The choice is written back to the progress, so in the first two rows the remembered 5
        // becomes 1 and the next start would continue from there.
        EXPECT_EQ(Profile().progress.player0_game, c.expectedGame);
        EXPECT_EQ(controller->state, c.expectedState);
        // UseLocation supplies a new controller at the top of the next pass, so a state such as
        // StateKeepPlaying cannot carry over from one row to another.
        controller.reset();
    }
}

TEST_F(ControllerTest, ASavedStateRestoresTheGameUnlessItRefuses) {
    MakeProfile();
    UseLocation({Game(0)});
    TSavedGameState state;
    state.game_by_player[0] = 0;
    state.timer = 12.0f;
    state.score_counter = 300;
    Profile().progress.sub_location_states[0] = state;
    // The hook is shared by all fake games and runs as one is created, inside StartGame, so it has
    // to be set before the start whose game it should shape.
    FakeGame::onCreate = [](FakeGame& g) { g.restoreAnswer = true; };
    // Points a game before scored are not carried into this one: the running points are the saved ones.
    g_ScoreCounter.points = 450;
    controller->StartGame(0, 0, false, false, false, false);
    EXPECT_TRUE(Logged("restore game0"));
    EXPECT_FALSE(Logged("initial game0"));
    EXPECT_EQ(g_PlayState.hintChargeTimer, 12.0f);
    EXPECT_EQ(g_ScoreCounter.points, 300);

    // Played again, the level restores its state but not the points of the play it replays.
    FakeGame::log.clear();
    // The fourth argument marks a replay: the same saved state now goes through the restart form
    // of the restore, and the saved 300 points are replaced by 0.
    controller->StartGame(0, 0, false, true, false, false);
    EXPECT_TRUE(Logged("restore-restart game0"));
    EXPECT_FALSE(Logged("initial game0"));
    EXPECT_EQ(g_ScoreCounter.points, 0);

    // The log keeps growing over the test, so without clearing it the lines of the previous start
    // would satisfy the checks below. Here the game refuses the restore, and both lines are
    // expected: the attempt comes first, then the ordinary initial setup as the fallback.
    FakeGame::log.clear();
    FakeGame::onCreate = [](FakeGame& g) { g.restoreAnswer = false; };
    controller->StartGame(0, 0, false, true, false, false);
    EXPECT_TRUE(Logged("restore-restart game0"));
    EXPECT_TRUE(Logged("initial game0"));
    EXPECT_EQ(g_ScoreCounter.points, 0);
}

TEST_F(ControllerTest, AResumedChainedHiddenObjectSceneTakesTheSceneOfTheSubLocationsFirstGame) {
    MakeProfile();
    struct Case {
        int game;
        bool hiddenObject, restores;
        const char* expectedPath;
    };
    const Case cases[] = {
        {1, true, true, "first.xml"},   // restored, chained: the first hidden-object game's scene
        {1, true, false, "second.xml"}, // starts afresh: its own
        {1, false, true, "second.xml"}, // not a hidden-object scene
        {2, true, true, "alone.xml"},   // a game of its own
        {3, true, true, "sub.xml"},     // a sub-game
    };
    for (const Case& c : cases) {
        // The list order matters. A game of type 5 stands first and the first hidden-object game
        // carries number 4, so neither taking the first entry nor looking for the lowest number
        // would find "first.xml"; the search has to go by list position among hidden-object games.
        TGame puzzle = Game(0, 5);
        puzzle.path = "puzzle.xml";
        TGame first = Game(4);
        first.path = "first.xml";
        TGame chained = Game(1);
        chained.path = "second.xml";
        TGame alone = Game(2);
        alone.path = "alone.xml";
        alone.alone_game = true;
        TGame sub = Game(3);
        sub.path = "sub.xml";
        sub.sub_game = true;
        UseLocation({puzzle, first, chained, alone, sub});
        TSavedGameState state;
        state.game_by_player[0] = c.game;
        Profile().progress.sub_location_states[0] = state;
        // Whether a game is a hidden-object scene and whether it accepts the restore are answers
        // of the created game, not of its record. The path can therefore be settled only after
        // creation, which is why the row's values are handed over through this hook.
        FakeGame::onCreate = [&c](FakeGame& g) {
            g.restoreAnswer = c.restores;
            g.hiddenObjectScene = c.hiddenObject;
        };
        ASSERT_EQ(controller->StartGame(0, c.game, false, false, false, false), 1);
        EXPECT_EQ(g_PlayState.currentLocation.Location[0].FindGame(c.game)->path, c.expectedPath) << c.game;
        // The chained game takes over a copy of the path; the record it came from has to keep its
        // own in every row.
        EXPECT_EQ(g_PlayState.currentLocation.Location[0].FindGame(4)->path, "first.xml");
    }
}

TEST_F(ControllerTest, AGameStartReadsTheCirclesAgainAndTakesTheOpenCirclesItsCountersUse) {
    // Builds the circles file with the given number of open positions, spaced 10 apart along x.
    // The size attribute and the number of vectors come from the same argument, so they agree;
    // with 0 the list would be empty.
    const auto circles = [](int open) {
        std::string text = "<Circles_desc><Circle_Light1>a</Circle_Light1><Circle_Light2>b</Circle_Light2>"
                           "<Circle_Open>c</Circle_Open><min_random_limit_wait>1</min_random_limit_wait>"
                           "<max_random_limit_wait>2</max_random_limit_wait><min_random_limit_play>1"
                           "</min_random_limit_play><max_random_limit_play>2</max_random_limit_play>"
                           "<Open_Pos size=\"" +
                           std::to_string(open) + "\">";
        for (int i = 0; i < open; ++i)
            text += "<qel_vector><x>" + std::to_string(10 * i) + "</x><y>0</y></qel_vector>";
        return text + "</Open_Pos></Circles_desc>";
    };
    WriteFile("data/Scripts/Game/Circles.xml", circles(3));
    UseLocation({Game(0), Game(1)});
    FakeGame::onCreate = [](FakeGame& g) { g.usedIds = {1, 7}; };
    ASSERT_EQ(controller->StartGame(0, 0, false, false, false, false), 1);
    ASSERT_EQ(g_Circles.open.size(), 3u);
    // The used ids are indexes into the open circles. Id 1 takes the middle one, while 7 lies
    // beyond the three positions and must be ignored rather than written outside the list. All
    // three stay shown, since being taken changes only the free flag.
    const bool expectedFree[] = {true, false, true};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(g_Circles.open[i].shown) << i;
        EXPECT_EQ(g_Circles.open[i].free, expectedFree[i]) << i;
    }

    // The next game reads the file again and uses no circle.
    WriteFile("data/Scripts/Game/Circles.xml", circles(2));
    FakeGame::onCreate = [](FakeGame& g) { g.usedIds.clear(); };
    ASSERT_EQ(controller->StartGame(0, 1, false, false, false, false), 1);
    ASSERT_EQ(g_Circles.open.size(), 2u);
    for (const TCircleSlot& slot : g_Circles.open)
        EXPECT_TRUE(slot.free);
    // The circles are global and would otherwise outlive this test with the two positions read
    // last.
    g_Circles.Clear();
}

TEST_F(ControllerTest, AnUnregisteredGameTypeIsSkippedWithoutACrash) {
    UseLocation({Game(0, 3)});
    EXPECT_EQ(controller->StartGame(0, 0, false, false, false, false), 0);
    EXPECT_EQ(g_PlayState.currentGame, nullptr);
    // Playing is forced although there is no current game. The frame has to fall back to the
    // stages instead of calling into a null game, and both render calls below have to cope with
    // the same null.
    controller->state = StatePlaying;
    Step(0.1f);
    EXPECT_EQ(controller->state, StateStages);
    controller->Render();
    controller->RenderGames();
}

TEST_F(ControllerTest, AdvancingSkipsSubGamesAndLooksGamesUpByNumber) {
    TGame sub = Game(1);
    sub.sub_game = true;
    UseLocation({Game(0), sub, Game(2)}, 1);
    struct Case {
        int sub, game, expectedSub, expectedGame;
    };
    // From game 0 the sub-game 1 is skipped and 2 is reached. Past the last game the advance moves
    // to game 0 of the next sub-location, and past the last sub-location it gives -1 with game 0.
    // From sub-location -1 it steps to 0 while the game number 2 stays unchanged.
    const Case cases[] = {{0, 0, 0, 2}, {0, 2, 1, 0}, {1, 2, -1, 0}, {-1, 2, 0, 2}};
    for (const Case& c : cases) {
        g_PlayState.currentSubLocationN = c.sub;
        g_PlayState.currentGameN = c.game;
        EXPECT_TRUE(controller->AdvanceToNextGame());
        EXPECT_EQ(g_PlayState.currentSubLocationN, c.expectedSub) << c.sub << "/" << c.game;
        EXPECT_EQ(g_PlayState.currentGameN, c.expectedGame) << c.sub << "/" << c.game;
    }
    EXPECT_TRUE(host.errors.empty());

    // Numbers with a gap: the missing game is reported, never read, and the advance goes on.
    UseLocation({Game(0), Game(3)});
    g_PlayState.currentSubLocationN = 0;
    g_PlayState.currentGameN = 0;
    EXPECT_FALSE(controller->AdvanceToNextGame());
    EXPECT_EQ(g_PlayState.currentGameN, 3);
    // Going from 0 to 3 passes the numbers 1 and 2, which no record has, hence two errors. The
    // search runs over the numbers, so it reaches 3 even though the list holds just two games.
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[0], "Error: Can't find game with n=1");
}

// A won game whose completion reads false again as the level end's wait runs out (a match-3 board still
// resolving a cascade reads unsolved until it is quiet) still goes on to its results.
TEST_F(ControllerTest, AWonGameThatReadsUnsolvedAsTheWaitEndsStillGoesOnToItsResults) {
    TGame g0 = Game(0);
    g0.time_wait_end = 1.0f;
    UseLocation({g0, Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    Current()->completed = true;
    Step(0.1f);
    ASSERT_EQ(controller->state, StateLevelEnd);
    Current()->completed = false;
    // Three frames of 0.5 make 1.5 seconds, more than the wait of 1, so the wait runs out while
    // the game reads unsolved.
    Step(0.5f, 3);
    EXPECT_NE(controller->state, StateStages) << "the level end ran out with no stage and no results";
    Step(0.1f);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
}

TEST_F(ControllerTest, TheLevelsOwnPointsAreEarnedAsMoneyAtItsEnd) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    g_ScoreCounter.points = 900; // what a game before scored
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_EQ(controller->state, StatePlaying);
    EXPECT_EQ(g_ScoreCounter.points, 0);
    // The money is read after the start and before any points are added, so the difference is what
    // this level brings. With 900 carried in and 120 scored, the gain has to be 120, not 1020: the
    // start set the counter to 0.
    const int before = Profile().progress.money;
    g_ScoreCounter.AddPoints(120, true);
    Current()->completed = true;
    Step(0.1f);
    ASSERT_EQ(controller->state, StateLevelEnd);
    EXPECT_EQ(Profile().progress.money, before + 120);
}

TEST_F(ControllerTest, CompletionWaitsForFlyingObjectsThenTheLevelEndTimer) {
    TGame g0 = Game(0, 0, {"game", "dialog_after"});
    g0.time_wait_end = 2.0f;
    UseLocation({g0, Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_EQ(controller->state, StatePlaying);
    Current()->completed = true;
    Current()->inFlight = 1;
    // The game already reads completed, but one object in flight holds the controller in play.
    // Only the frame after the count drops to 0 may enter the level end.
    Step(0.1f);
    EXPECT_EQ(controller->state, StatePlaying);
    Current()->inFlight = 0;
    Step(0.1f);
    ASSERT_EQ(controller->state, StateLevelEnd);
    // The timer still has its full value because the frame that enters the level end does not
    // count it down. The next three frames of 0.5 leave 0.5, so the level end holds, and the
    // fourth brings it to exactly 0, which already ends it.
    EXPECT_FLOAT_EQ(controller->levelEndTimer, 2.0f);
    Step(0.5f, 3);
    EXPECT_EQ(controller->state, StateLevelEnd);
    // The wait ends: the remaining stages run and the completion check sends the game on.
    Step(0.5f);
    EXPECT_TRUE(controller->cameFromLevelEnd || controller->state != StateLevelEnd);
    EXPECT_NE(controller->state, StateLevelEnd);
    // The game after it has started (the level end of a game that is not match-3 goes on as OK).
    Step(0.1f);
    EXPECT_EQ(g_PlayState.currentGameN, 1);

    // Without "time_wait_end" the game parameter gives the wait; a game returning to another one leaves
    // the level end at the first frame.
    g_GameParams.wait_time_for_game_end = 7.0f;
    TGame back = Game(0);
    back.return_to_game_n = 1;
    UseLocation({back, Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    Current()->completed = true;
    Step(0.1f);
    // The timer is set to 7 even for a game that returns to another, but it is not waited out: the
    // following frame of 0.1 leaves the level end with about 6.9 seconds unspent.
    EXPECT_FLOAT_EQ(controller->levelEndTimer, 7.0f);
    Step(0.1f);
    EXPECT_NE(controller->state, StateLevelEnd);
}

TEST_F(ControllerTest, AFinishedGameReturnsBeforeItFollowsNextGame) {
    struct Case {
        int returnTo;
        int next;
        int expected;
    };
    // A return number of 1 wins over next_game 2. With the return at -1, next_game is followed. A
    // next_game of 0 stands for none rather than for game number 0, so the last row goes on by the
    // order of the list, to game 1.
    const Case cases[] = {{1, 2, 1}, {-1, 2, 2}, {-1, 0, 1}};
    for (const Case& c : cases) {
        TGame g0 = Game(0);
        g0.return_to_game_n = c.returnTo;
        g0.next_game = c.next;
        UseLocation({g0, Game(1), Game(2)});
        controller->StartGame(0, 0, false, false, false, false);
        controller->OnGameFinished();
        ASSERT_NE(g_PlayState.currentGameDesc, nullptr);
        EXPECT_EQ(g_PlayState.currentGameDesc->n, c.expected) << c.returnTo << " " << c.next;
        controller.reset();
    }
}

TEST_F(ControllerTest, TheLastGameOfASubLocationLeavesToTheMap) {
    // The second argument gives the location a further sub-location. Without it this game would be
    // the last of the whole location, and finishing it would end the location as in the next test.
    UseLocation({Game(0)}, 1);
    controller->StartGame(0, 0, false, false, false, false);
    controller->OnGameFinished();
    EXPECT_EQ(g_PlayState.currentGame, nullptr);
    EXPECT_EQ(g_PlayState.currentGameN, -1);
    EXPECT_EQ(g_PlayState.currentSubLocationN, -1);
    EXPECT_TRUE(Logged("delete game0"));

    // Without a map dialog on the screen the map stage and the empty "game" stage pass at once.
    EXPECT_EQ(controller->state, StatePlaying);
    EXPECT_EQ(controller->currentStage, StageGame);
    Step(0.1f);
    // Being in play without a game lasts only until the next frame, which finds currentGame null
    // and returns to the stages.
    EXPECT_EQ(controller->state, StateStages);
}

// The last game of the location's last sub-location leaves no game to play: the location ends (state 14)
// instead of reopening the map, whose spots lead back into finished rooms; the fade ends in the main menu
// with the adventure saved as completed, or in the next location of the sequence.
TEST_F(ControllerTest, TheLastGameOfTheLocationEndsTheLocation) {
    struct Case {
        const char* sequence;
        int scene;
        bool completed;
    };
    const Case cases[] = {
        {"<Levels><Level><name>Test</name></Level></Levels>", kSceneMainMenu, true},
        {"<Levels><Level><name>Test</name></Level><Level><name>Next</name></Level></Levels>",
         kSceneNextLocation, false},
    };
    for (const Case& c : cases) {
        // The first row leaves adventure_completed set and the second expects it false, so each
        // row needs a profile of its own.
        MakeProfile();
        ASSERT_TRUE(g_LocationSequence.ParseText(c.sequence));
        UseLocation({Game(0)});
        // The lookup comes after the parse so that current refers to this row's sequence; where
        // "Test" stands in it decides between the next location and the main menu.
        g_LocationSequence.current = g_LocationSequence.Find("Test");
        host.scenes.clear();
        controller->StartGame(0, 0, false, false, false, false);
        controller->OnGameFinished();
        EXPECT_EQ(controller->state, StateNextLocation) << c.sequence;
        EXPECT_EQ(g_PlayState.pendingEndAction, 4) << c.sequence;
        EXPECT_EQ(g_PlayState.currentGame, nullptr) << c.sequence;
        EXPECT_NE(controller->currentStage, StageGlobalMap) << "no map reopens\n" << c.sequence;
        // At most ten frames, 2 seconds in all, so a scene that is not asked for fails the check
        // instead of looping forever. Stopping at the first request also keeps later frames out of
        // the comparison.
        for (int i = 0; i < 10 && host.scenes.empty(); ++i)
            Step(0.2f);
        EXPECT_EQ(host.scenes, std::vector<int>{c.scene}) << c.sequence;
        EXPECT_EQ(Profile().progress.adventure_completed, c.completed) << c.sequence;
        controller.reset();
    }
}

TEST_F(ControllerTest, ASwitchRunsBehindTheFade) {
    UseLocation({Game(0), Game(1)});
    controller->WireWidgets();
    controller->StartGame(0, 0, false, false, false, false);
    Current()->requestedGame = 1;
    Step(0.01f);
    ASSERT_EQ(controller->state, StateOpenClickedGame);
    // The request can be withdrawn by now: the controller has already noted the number, and the
    // next frame begins the fade from that note. The old game stays current until the picture is
    // black.
    Current()->requestedGame = -1;
    Step(0.01f);
    EXPECT_EQ(g_PlayState.pendingEndAction, 5);
    EXPECT_EQ(g_PlayState.currentGameN, 0);
    // The fade darkens at 600 a second: black after about half a second, then the switch.
    Step(0.1f, 3);
    // About 0.3 seconds at 600 a second give some 180 of the 255 needed, so the old game is still
    // shown. Black comes at about 0.43 seconds, within the five frames that follow.
    EXPECT_EQ(g_PlayState.currentGameN, 0);
    Step(0.1f, 5);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
    EXPECT_EQ(g_PlayState.pendingEndAction, 0);
    EXPECT_EQ(controller->clickedSubGameN, -1);

    // With "alpha_translate" the switch is immediate; with the skip flag the picture is black at once.
    g_GameParams.alpha_translate = true;
    controller->clickedSubGameN = 0;
    controller->RequestGameSwitch(false);
    EXPECT_EQ(g_PlayState.currentGameN, 0);
    g_GameParams.alpha_translate = false;
    g_PlayState.skipSwitchFade = true;
    controller->clickedSubGameN = 1;
    controller->RequestGameSwitch(false);
    EXPECT_EQ(controller->alpha, 255.0f);
    // The flag serves one switch and is cleared by it, so a later request fades as usual. Even
    // with the picture black at once the switch itself is left to the following frames, unlike the
    // "alpha_translate" path, which finishes inside the call.
    EXPECT_FALSE(g_PlayState.skipSwitchFade);
    EXPECT_EQ(g_PlayState.currentGameN, 0);
    Step(0.01f, 2);
    EXPECT_EQ(g_PlayState.currentGameN, 1);
}

TEST_F(ControllerTest, AGameFadingOutIsReleasedWhenTheSwitchLeavesIt) {
    TGame first = Game(0);
    // Starting game 0 with this default opens game 1 on top of it: game 1 becomes current and game
    // 0 is kept as otherPlayerGame. Two games are then alive, and the switch has to release both
    // before only game 2 is left.
    first.starting_default_game_n = 1;
    UseLocation({first, Game(1), Game(2)});
    controller->StartGame(0, 0, false, false, false, false);
    ASSERT_NE(g_PlayState.otherPlayerGame, nullptr);
    EXPECT_EQ(g_PlayState.currentGameDesc->n, 1);
    controller->clickedSubGameN = 2;
    controller->SwitchToClickedGame();
    EXPECT_EQ(g_PlayState.otherPlayerGame, nullptr);
    EXPECT_TRUE(Logged("delete game0"));
    EXPECT_EQ(g_PlayState.currentGameN, 2);
    EXPECT_EQ(FakeGame::live.size(), 1u);
}

TEST_F(ControllerTest, ReleaseFinishesAFinishedGameAndCarriesItsTimeOver) {
    MakeProfile();
    UseLocation({Game(0), Game(1)});
    controller->StartGame(0, 0, false, false, false, false);
    Current()->finished = true;
    Current()->remaining = 42.0f;
    // The player is changed just before the release, which has to store the current value in the
    // progress. As the game reads finished, the release also moves on to game 1, and it is that
    // game which receives the 42 seconds.
    g_PlayState.currentPlayer = 1;
    controller->Release();
    EXPECT_TRUE(Logged("remaining 42 game1"));
    EXPECT_EQ(Profile().progress.player_index, 1);
    EXPECT_EQ(g_PlayState.locationResources, nullptr);
}

// The play screen's release lands what is still flying into the inventory, then drops what could not land.
TEST_F(ControllerTest, ReleaseLandsTheFlightsBeforeDroppingTheRest) {
    MakeProfile();
    UseLocation({Game(0)});
    controller->StartGame(0, 0, false, false, false, false);
    Current()->inFlight = 3;
    controller->Release();
    // The number in the log line is the count still flying when the drop is called. It is 0 only
    // if the three flights were landed first; a drop made before the landing would log 3.
    EXPECT_TRUE(Logged("drop flights game0 0"));
    EXPECT_FALSE(Logged("drop flights game0 3"));
}

int g_okCallbacks = 0;
void CountOk(void*, void*) {
    ++g_okCallbacks;
}

TEST_F(ControllerTest, ReleaseClosesOpenDialogsWithoutTheirCallbacks) {
    UseLocation({Game(0)});
    CXDialog dialog;
    dialog.name = "menu_dialog";
    // The same counting function is registered for OK and for cancel, so closing the dialog
    // through either event would be noticed.
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, &dialog, nullptr, &CountOk);
    g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_CANCEL, &dialog, nullptr, &CountOk);
    AddOpenDialog(&dialog);
    g_okCallbacks = 0;
    controller->Release();
    EXPECT_EQ(g_okCallbacks, 0);
    // The dialog is a local of this test, so the open list must no longer hold its address once
    // the release is done.
    EXPECT_EQ(GetTopDialog(), nullptr);
    EXPECT_FALSE(dialog.visible);
}

TEST_F(ControllerTest, TheNextLocationFollowsTheSequenceOrEndsTheAdventure) {
    MakeProfile();
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Test</name></Level>"
                                             "<Level><name>Next</name></Level></Levels>"));
    UseLocation({Game(0)});
    g_LocationSequence.current = g_LocationSequence.Find("Test");
    controller->RequestNextLocation();
    EXPECT_EQ(g_PlayState.pendingEndAction, 4);
    // Two frames of 0.2 darken the picture to about 240 of 255, so no scene is asked for yet; the
    // third passes 255 and the request goes out.
    Step(0.2f, 2);
    EXPECT_TRUE(host.scenes.empty());
    Step(0.2f);
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneNextLocation});
    EXPECT_EQ(g_PlayState.pendingLocationName, "Next");

    host.scenes.clear();
    g_LocationSequence.current = g_LocationSequence.Find("Next");
    controller->RequestNextLocation();
    // At the fade's speed 0.01 seconds adds only about 6, so this second request is not waiting
    // for a whole new fade.
    Step(0.01f);
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneMainMenu});
    EXPECT_TRUE(Profile().progress.adventure_completed);
}

} // namespace

namespace {

// The TechName inside is "x" on purpose: both folders receive this same text, so a loaded location
// can carry the name the test expects only if the controller sets it from the sequence entry.
const char* const kTinyLocation = R"(<Location><TechName>x</TechName><Resources>r.res</Resources>
  <Players_Desc_Blocks size="1"><block><Name>Anna</Name><player_index>0</player_index></block></Players_Desc_Blocks>
  <Location size="1"><SubLocation><n>0</n><Games size="1"><Game><n>0</n><starting_default_game_n>-1</starting_default_game_n>
  <return_to_game_n>-1</return_to_game_n><path>s.xml</path><back_width>1024</back_width><back_height>768</back_height>
  <game_behavior size="1"><action>game</action></game_behavior></Game></Games></SubLocation></Location></Location>)";

TEST_F(ControllerTest, InitLoadsOnlyALocationOfTheSequence) {
    MakeProfile();
    WriteFile("data/Maps/First/main.xml", kTinyLocation);
    WriteFile("data/Maps/Second/main.xml", kTinyLocation);
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>First</name></Level>"
                                             "<Level><name>Second</name></Level></Levels>"));
    struct Case {
        const char* pending;
        const char* saved;
        const char* expected;
    };
    // The saved name counts only with a saved game; a name outside the sequence falls back to its start.
    const Case cases[] = {{"Second", "", "Second"},
                          {"../First", "", "First"},
                          {"", "Second", "Second"},
                          {"", "../../etc", "First"}};
    for (const Case& c : cases) {
        controller = std::make_unique<CGameController>();
        g_PlayState.adventureReady = true;
        g_PlayState.pendingLocationName = c.pending;
        Profile().progress.location_name = c.saved;
        if (*c.saved) {
            Profile().SaveGame();
            ASSERT_TRUE(Profile().LoadGame());
            // The saved name, even one outside the sequence, has to survive saving and loading
            // unchanged. Otherwise the fallback seen below might come from the profile rather than
            // from Init.
            ASSERT_EQ(Profile().progress.location_name, c.saved);
        }
        controller->Init();
        EXPECT_TRUE(controller->locationLoaded) << c.expected;
        EXPECT_EQ(g_PlayState.currentLocation.TechName, c.expected);
        // Init uses the pending name up, so a later start does not return to the same location by
        // mistake.
        EXPECT_TRUE(g_PlayState.pendingLocationName.empty());
    }
    // A location of the sequence whose folder is missing: the games go and the main menu is asked for.
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Gone</name></Level></Levels>"));
    controller = std::make_unique<CGameController>();
    controller->Init();
    EXPECT_FALSE(controller->locationLoaded);
    // The list holds exactly one request, so none of the successful loads above asked for a scene.
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneMainMenu});
}

} // namespace
