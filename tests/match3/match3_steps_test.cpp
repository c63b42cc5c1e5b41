// Steps of the match-3 frame that work on the board's leftovers and around play: objects uncovered when
// their cell loses its layers, strays lying on a chip, the falls' speed (aslant, the game parameter's
// factor, the Z key of a cheat run), chips dropping out of the picture, the tutorial triggers of a
// player's first level of pairs and of fallen chips, and the steps the second game's frame shares with
// the first (Ctrl peek, tutorial card, restart splash, the tutorial's balloon, layer changes, strays).
#include "match3_fixture.h"

#include "controller/hint_behavior_manager.h"
#include "dialogs/tutorial_dialog.h"
#include "fixtures/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/xdialog.h"
#include "match3/match3_mini.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The tests share one pattern: InitGame builds a board, UntilAtRest plays until it is quiet, then
// a test sets the board's fields by hand and calls a single step or plays a few frames. Much of
// what they set is global, so the fixture saves or clears it around each test.
class Steps : public Match3Test {
protected:
    void SetUp() override {
        Match3Test::SetUp();
        g_GuiManager.Reset();
        savedCoeff = g_GameParams.fallen_counters_coeff;
    }
    // The held key query, the cheat flag, the speed coefficient and the tutorial notes are globals
    // that outlive the board, so a value left here would change the tests that run afterwards in
    // the same process.
    void TearDown() override {
        g_GuiHeldKeyQuery = nullptr;
        g_GuiFrame.cheatsOn = false;
        g_GameParams.fallen_counters_coeff = savedCoeff;
        g_TutorialNotes = TTutorialNotes();
        board.reset();
        ResetHintButton();
        g_GuiManager.Reset();
        Match3Test::TearDown();
    }
    std::unique_ptr<CMatch3> MakeGame() override {
        // The flag is read when the game is made, so it has to be set before StartGame or InitGame
        // is called; changing it later leaves the existing board as it is.
        if (second)
            return std::make_unique<CMatch3Mini>();
        return std::make_unique<CMatch3>();
    }
    // A game of the level (plain 4 x 4 unless given), set up as the controller does.
    void InitGame(const std::vector<std::string>& params, LevelSpec spec = LevelSpec()) {
        // A profile is made only when there is none, so a test can prepare its own beforehand, for
        // example with the tutorial switched off, and have the level start with it.
        if (!g_ProfileManager.GetCurrentProfile())
            MakeProfile(0);
        if (spec.kinds.empty())
            spec.kinds = std::vector<std::string>(4, "1111");
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        // The parameters go in before Init, which reads the accept rule from them.
        board->parameters = params;
        ASSERT_TRUE(board->Init());
    }
    // Frames until the board is in play with every chip home and nothing under way.
    bool UntilAtRest(int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            // Rest needs all of these at once: the board has finished appearing, is in phase 0, is
            // idle, has no cascade under way and shows its chips at full alpha. The loop below
            // adds that each chip present is within 0.01 of its cell's centre; empty cells are
            // passed over.
            bool rest = !board->appearing && board->board_phase == 0 && board->IsIdle() &&
                        board->cascade_state == 0 && board->chip_alpha == 255.0f;
            for (int cell = 0; cell < board->CellCount() && rest; ++cell)
                if (const CMatch3WorldObject* chip = board->chips[cell])
                    rest = (chip->position - board->CellCentre(cell)).Length() < 0.01f;
            if (rest)
                return true;
            Play(1);
        }
        return false;
    }
    template <class T> T* AddWidget(const char* name) {
        auto* widget = new T;
        widget->name = name;
        // The widget starts hidden, so that a test seeing it visible later knows the game opened
        // it.
        widget->visible = false;
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    // An object of the board's field standing on the cell's centre that is not the cell's chip.
    CMatch3WorldObject* Stray(int cell) {
        // The cell's own chip is remembered across CreateChip and put back, so the board goes on
        // with its old chip while the new object is known only to the world manager. That is what
        // makes it a stray.
        CMatch3WorldObject* standing = board->chips[cell];
        CMatch3WorldObject* stray = board->CreateChip(cell, "red");
        board->chips[cell] = standing;
        if (stray)
            stray->draw_layer = 3;
        g_worldObjectManager.Update(0.0f);
        return stray;
    }
    static void Discard(CMatch3WorldObject* object) {
        g_worldObjectManager.QueueDelete(object);
        // QueueDelete only marks the object; the update carries the deletion out, and a step of
        // zero seconds does so without moving anything on.
        g_worldObjectManager.Update(0.0f);
    }
    int AliveChips() const {
        int n = 0;
        for (const CMatch3WorldObject* chip : board->chips)
            n += chip && g_worldObjectManager.ContainsObject(chip);
        return n;
    }

    bool second = false;
    float savedCoeff = 1.0f;
};

TEST_F(Steps, ObjectsOverCellsWithoutLayersAreTakenAwayAndTheBoardForgetsThem) {
    LevelSpec spec;
    spec.kinds = {"122", "111", "111"};
    spec.iterations = {"011", "000", "000"};
    // A goal of 100000 points is far out of reach here, so the level is not won while the test
    // works on it.
    InitGame({"game_accept:scores", "game_accept_param:100000"}, spec);
    ASSERT_TRUE(UntilAtRest());
    board->cell_progress[1] = 1; // cell 1 has lost its layer; cell 2 keeps its own
    // The first two rows are the ones taken. Each later row differs from the first in a single
    // field, so a failure points at the one condition that no longer protects the object.
    struct Case {
        const char* what;
        int cell;
        int layer;
        int state;
        bool solved;
        int phase;
        bool taken;
    } cases[] = {
        {"its cell's layers are gone", 1, 3, kChipPlain, false, 0, true},
        {"over a plain cell", 0, 3, kChipIdle, false, 0, true},
        {"its cell still has a layer", 2, 3, kChipPlain, false, 0, false},
        {"drawn at layer 1", 1, 1, kChipPlain, false, 0, false},
        {"blocked without a picture", 1, 3, kChipBlockNoImage, false, 0, false},
        {"freed from its block", 1, 3, kChipBlockedFree, false, 0, false},
        {"accepted", 1, 3, kChipAccepted, false, 0, false},
        {"the results are shown", 1, 3, kChipPlain, true, 0, false},
        {"the board is being rebuilt", 1, 3, kChipPlain, false, 1, false},
    };
    for (const Case& c : cases) {
        CMatch3WorldObject* stray = Stray(c.cell);
        ASSERT_NE(stray, nullptr) << c.what;
        stray->draw_layer = c.layer;
        stray->state = c.state;
        board->hidden_objects[c.cell] = stray;
        board->solved = c.solved;
        board->board_phase = c.phase;
        board->AdoptUncoveredObjects();
        // The board's state is put back before the checks, so that the next row starts from a
        // board in play.
        board->solved = false;
        board->board_phase = 0;
        // AdoptUncoveredObjects only queues the object, so it shows in deferredDeletes until the
        // update below and is gone from the manager after it. The board's own pointer must already
        // be cleared at this point.
        EXPECT_EQ(g_worldObjectManager.deferredDeletes.count(stray) == 1, c.taken) << c.what;
        EXPECT_EQ(board->hidden_objects[c.cell] == nullptr, c.taken) << c.what;
        g_worldObjectManager.Update(0.0f);
        EXPECT_EQ(g_worldObjectManager.ContainsObject(stray), !c.taken) << c.what;
        // The board has to forget a kept stray before Discard deletes it, or hidden_objects would
        // hold a pointer to a dead object. A stray that was taken is already gone and must not be
        // queued again.
        board->hidden_objects[c.cell] = nullptr;
        if (!c.taken)
            Discard(stray);
    }
    EXPECT_EQ(AliveChips(), 9) << "the chips standing on the board are never taken";

    // In play the frame takes an uncovered object on its own.
    CMatch3WorldObject* stray = Stray(1);
    board->hidden_objects[1] = stray;
    Play(1);
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(stray));
    EXPECT_EQ(board->hidden_objects[1], nullptr);
    EXPECT_EQ(AliveChips(), 9);
}

TEST_F(Steps, AStrayLyingExactlyOnAChipIsRemoved) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    // Only the first row is removed. Each other row changes one field of it, which covers the
    // distance, the states of both objects and the board's activities that put the step off.
    struct Case {
        const char* what;
        float offset;
        int strayState;
        int chipState;
        bool underLayer;
        bool dropping;
        int dragState;
        bool chipsMoving;
        bool removed;
    } cases[] = {
        {"on the chip", 0.0f, kChipPlain, kChipPlain, false, false, 0, false, true},
        {"half a unit beside it", 0.5f, kChipPlain, kChipPlain, false, false, 0, false, false},
        {"the stray is accepted", 0.0f, kChipAccepted, kChipPlain, false, false, 0, false, false},
        {"the chip is accepted", 0.0f, kChipPlain, kChipAccepted, false, false, 0, false, false},
        {"placed under a layer", 0.0f, kChipPlain, kChipPlain, true, false, 0, false, false},
        {"dropping out of the picture", 0.0f, kChipPlain, kChipPlain, false, true, 0, false, false},
        {"a line is dragged", 0.0f, kChipPlain, kChipPlain, false, false, 1, false, false},
        {"a dragged line goes back", 0.0f, kChipPlain, kChipPlain, false, false, 3, false, false},
        {"chips still go home", 0.0f, kChipPlain, kChipPlain, false, false, 0, true, false},
    };
    const int cell = board->CellIndex(1, 1);
    CMatch3WorldObject* chip = board->chips[cell];
    for (const Case& c : cases) {
        CMatch3WorldObject* stray = Stray(cell);
        ASSERT_NE(stray, nullptr) << c.what;
        stray->SetPosition(chip->position.x + c.offset, chip->position.y);
        stray->state = c.strayState;
        stray->under_layer = c.underLayer;
        chip->state = c.chipState;
        if (c.dropping)
            board->dropping_objects.push_back(stray);
        board->drag_state = c.dragState;
        board->chips_moving = c.chipsMoving;
        board->RemoveStackedObjects();
        // The chip and the board are shared by all rows, so what a row changed is undone here. A
        // leftover accepted state or a pointer left in dropping_objects would decide the next
        // row's result.
        chip->state = kChipPlain;
        board->dropping_objects.clear();
        board->drag_state = 0;
        board->chips_moving = false;
        // This step queues through deleteQueue, not the deferredDeletes of the uncovered objects,
        // and the object likewise lives on until the next update.
        EXPECT_EQ(g_worldObjectManager.deleteQueue.count(stray) == 1, c.removed) << c.what;
        g_worldObjectManager.Update(0.0f);
        EXPECT_EQ(g_worldObjectManager.ContainsObject(stray), !c.removed) << c.what;
        if (!c.removed)
            Discard(stray);
    }
    EXPECT_EQ(AliveChips(), 16) << "two chips on one spot are not strays";

    // The frame's last step removes a stray on its own.
    CMatch3WorldObject* stray = Stray(cell);
    Play(1);
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(stray));
    EXPECT_TRUE(g_worldObjectManager.ContainsObject(chip));
}

TEST_F(Steps, FallsGoFasterAslantFollowTheGameParameterAndCrawlUnderZOnlyInACheatRun) {
    LevelSpec spec;
    // Column 0 lets a chip fall straight down; the chip on (2, 0) has no cell under it and falls aslant
    // into (3, 1).
    spec.kinds = {"1010", "1001", "1000"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    Lay({"r.g.", "....", "...."});
    // The straight speed is 1.1 * 333 = 366.3 units a second, so a step of 0.02 s moves a chip
    // 7.326 units. A coefficient of 2 makes that 14.652, and Z in a cheat run leaves 0.0666, which
    // the tolerance of 0.01 still tells from standing still.
    struct Case {
        const char* what;
        bool cheats;
        bool z;
        float coeff;
        float straight; // units a second
    } cases[] = {
        {"a plain run", false, false, 1.0f, 1.1f * 333.0f},
        {"Z without cheats", false, true, 1.0f, 1.1f * 333.0f},
        {"cheats without Z", true, false, 1.0f, 1.1f * 333.0f},
        {"Z in a cheat run", true, true, 1.0f, 0.01f * 333.0f},
        {"the game parameter doubles the speed", false, false, 2.0f, 2.2f * 333.0f},
    };
    const float dt = 0.02f;
    const int top = board->CellIndex(0, 0), aslant = board->CellIndex(2, 0);
    for (const Case& c : cases) {
        // Static storage lets the lambda below read the flag without capturing it; the value is
        // set anew for each row.
        static bool zHeld;
        zHeld = c.z;
        g_GuiHeldKeyQuery = [](int key) { return key == 90 && zHeld; };
        g_GuiFrame.cheatsOn = c.cheats;
        g_GameParams.fallen_counters_coeff = c.coeff;
        CMatch3WorldObject* straight = board->chips[top];
        CMatch3WorldObject* diagonal = board->chips[aslant];
        // The previous row moved both chips off their cells, so they go back to the centres before
        // the falls are planned again.
        for (int cell : {top, aslant})
            board->chips[cell]->SetPosition(board->CellCentre(cell).x, board->CellCentre(cell).y);
        ASSERT_TRUE(board->PlanFalls());
        ASSERT_EQ(board->fall_moves.size(), 2u);
        const qelVector a = straight->position, b = diagonal->position;
        EXPECT_TRUE(board->MoveFallingChips(dt));
        EXPECT_NEAR((straight->position - a).Length(), c.straight * dt, 0.01f) << c.what;
        // The diagonal path is longer by the square root of two, as when both axes move at the
        // full speed: 7.326 units straight down become about 10.36 aslant in the same step.
        EXPECT_NEAR((diagonal->position - b).Length(), c.straight * std::sqrt(2.0f) * dt, 0.01f) << c.what;
        EXPECT_EQ(straight->position.x, a.x) << c.what;
        // The chips have not landed, so the plan is dropped by hand; the next row's PlanFalls then
        // starts afresh and again finds exactly two moves.
        board->fall_moves.clear();
        board->fall_targets.clear();
    }
}

TEST_F(Steps, AChipDroppedOffTheBoardFallsOutOfThePictureAtItsOwnPaceAndGoes) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    CMatch3WorldObject* chip = board->chips[0];
    // The cell gives the chip up first, so that only dropping_objects refers to it when the drop
    // deletes it.
    board->chips[0] = nullptr;
    chip->SetPosition(200.0f, 900.0f);
    board->dropping_objects.push_back(chip);
    board->DropFallenObjects(0.1f);
    EXPECT_FLOAT_EQ(chip->position.x, 200.0f);
    // The pace is 333 units a second, without the 1.1 of the falls within the board. From 900 the
    // steps of 0.1 s reach 933.3, 966.6, 999.9 and 1033.2, and the chip is let go on the fourth.
    EXPECT_NEAR(chip->position.y, 933.3f, 0.01f);
    board->DropFallenObjects(0.1f);
    board->DropFallenObjects(0.1f);
    EXPECT_EQ(board->dropping_objects.size(), 1u) << "still on its way at 999.9";
    board->DropFallenObjects(0.1f);
    EXPECT_TRUE(board->dropping_objects.empty());
    g_worldObjectManager.Update(0.0f);
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(chip));
}

TEST_F(Steps, APlayersFirstLevelOfPairsOrOfFallenChipsRaisesItsTutorialTrigger) {
    // A trigger is raised only when the level's accept rule matches and the player's flag for it
    // is still unset. Init then sets the flag, so a second such level raises nothing, and a level
    // of scores touches neither flag.
    struct Case {
        const char* accept;
        bool pairsSeen, fallenSeen;
        bool pairs, fallen; // the triggers after Init
        bool pairsAfter, fallenAfter;
    } cases[] = {
        {"pair_cells", false, false, true, false, true, false},
        {"pair_cells", true, false, false, false, true, false},
        {"fallen_cells", false, false, false, true, false, true},
        {"fallen_cells", false, true, false, false, false, true},
        {"scores", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        if (!g_ProfileManager.GetCurrentProfile())
            MakeProfile(0);
        // The reference stays good through InitGame, because a profile exists by now and InitGame
        // makes no other.
        TPlayerProgress& progress = g_ProfileManager.GetCurrentProfile()->progress;
        progress.match3_intro_shown = c.pairsSeen;
        progress.match3_type5_intro_shown = c.fallenSeen;
        g_TutorialNotes = TTutorialNotes();
        g_TutorialNotes.levelAccepted = true;
        InitGame({std::string("game_accept:") + c.accept});
        EXPECT_FALSE(g_TutorialNotes.levelAccepted) << "the last game's end is not this level's";
        EXPECT_EQ(g_TutorialNotes.firstPairGame, c.pairs) << c.accept << " " << c.pairsSeen;
        EXPECT_EQ(g_TutorialNotes.firstFallenGame, c.fallen) << c.accept << " " << c.fallenSeen;
        EXPECT_EQ(progress.match3_intro_shown, c.pairsAfter) << c.accept;
        EXPECT_EQ(progress.match3_type5_intro_shown, c.fallenAfter) << c.accept;
        // The fields of this row's game are destroyed before the next row starts a new one in its
        // place.
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

// ---- the second game ----

class SecondSteps : public Steps {
protected:
    void SetUp() override {
        Steps::SetUp();
        // The base SetUp makes no use of the flag through InitGame, so setting it afterwards is
        // early enough: each test here starts its game later.
        second = true;
    }
};

TEST_F(SecondSteps, CtrlFadesTheChipsOutAndTheyComeBackWhenItIsLetGo) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    input.ctrlHeld = true;
    Play(30);
    EXPECT_LT(board->chip_alpha, 255.0f);
    // The fade is kept once for the board in chip_alpha, and each chip has to carry the same
    // value, so none is left behind at another strength.
    for (const CMatch3WorldObject* chip : board->chips)
        EXPECT_EQ(chip->alpha, board->chip_alpha);
    input.ctrlHeld = false;
    Play(120);
    EXPECT_EQ(board->chip_alpha, 255.0f);
    for (const CMatch3WorldObject* chip : board->chips)
        EXPECT_EQ(chip->alpha, 255.0f);
}

TEST_F(SecondSteps, TheTypesCardShowsEvenToAPlayerWithTheTutorialOff) {
    auto* card = AddWidget<CTutorialDialog>("tutorial_splash");
    TTutorial classic;
    // A card is matched by its game type, which for match-3 is the base kMatch3TutorialCards plus
    // the board's type; game_type:0 below selects the classic one.
    classic.game_type = kMatch3TutorialCards + kMatch3Classic;
    classic.text_caption = "Swaps";
    card->cards.Array = {classic};
    // The card list, its back sprites and its animations run in parallel, one entry for each card;
    // here the single card has no sprite and the animation index -1.
    card->backSprites.assign(1, nullptr);
    card->animations.assign(1, -1);
    MakeProfile(0)->progress.tutorial_on = false;
    InitGame({"game_type:0", "game_accept:scores", "game_accept_param:100000"});
    std::vector<int>& shown = g_ProfileManager.GetCurrentProfile()->progress.shown_tutorial_splashes;
    // The list is emptied after Init, so the final check sees only what was noted during the
    // frames played here.
    shown.clear();
    for (int i = 0; i < 300 && !card->visible; ++i)
        Play(1);
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(shown, std::vector<int>{kMatch3TutorialCards + kMatch3Classic});
}

TEST_F(SecondSteps, TheRestartSplashOpensWhenNoMoveIsLeft) {
    auto* splash = AddWidget<CXDialog>("restart_splash");
    InitGame({"game_type:0", "game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    // Diagonal stripes of four kinds: no swap makes a run of three.
    Lay({"rgby", "gbyr", "byrg", "yrgb"});
    // With the delay at zero the prompt is due at once, so the search for a move comes within the
    // few frames allowed below.
    board->prompt_delay = 0.0f;
    for (int i = 0; i < 5 && !splash->visible; ++i)
        Play(1);
    EXPECT_TRUE(splash->visible);
    EXPECT_EQ(board->restart_countdown, 15.0f);
}

TEST_F(SecondSteps, WhileTheTutorialsBalloonShowsTheChipsOnlyGoHome) {
    auto* balloon = AddWidget<CXDialog>("hint_splash");
    InitGame({"game_type:0", "game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    board->prompt_delay = 10.0f;
    balloon->visible = true;
    CMatch3WorldObject* chip = board->chips[5];
    // The chip is pushed 30 units off its cell to show that the way home still works while the
    // balloon holds back the prompt's timer.
    chip->SetPosition(chip->position.x + 30.0f, chip->position.y);
    Play(30);
    EXPECT_EQ(board->prompt_delay, 10.0f) << "the prompt's timer waits";
    EXPECT_EQ(chip->position, board->CellCentre(5));
    balloon->visible = false;
    // One frame without the balloon must already lower the delay, which shows that the balloon,
    // and nothing else, was holding the timer.
    Play(1);
    EXPECT_LT(board->prompt_delay, 10.0f);
}

TEST_F(SecondSteps, LayerChangesAndStraysAreDoneWith) {
    InitGame({"game_accept:scores", "game_accept_param:100000"});
    ASSERT_TRUE(UntilAtRest());
    animations.Declare({"flip"});
    board->level.back_translate_1 = "flip";
    board->StartLayerAnimation(3);
    ASSERT_EQ(board->layer_anims.size(), 1u);
    // The test's animations end their pass 0.05 s after the advance that starts it.
    Play(4, 0.04f);
    // Four frames of 0.04 s make 0.16 s, enough for the frame that starts the pass and the 0.05 s
    // after it, so the finished animation must have left the list.
    EXPECT_TRUE(board->layer_anims.empty());
    CMatch3WorldObject* stray = Stray(6);
    Play(1);
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(stray));
    // All 16 chips of the 4 x 4 board remain, so the step removed the stray and not the chip
    // beneath it on cell 6.
    EXPECT_EQ(AliveChips(), 16);
}

} // namespace
