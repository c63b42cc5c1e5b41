// The board puzzles of switches: the eyes opening and closing each other, the key code lock with its
// display slots and its error reset, the locker's hidden elements, the lock gate's eighth turns, the
// levers stepping their targets, the link points joined chain by chain and the energy chain's pieces; each
// with its start guard and its saved state.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/energy_chain.h"
#include "minigames/eyes_game.h"
#include "minigames/key_code_lock.h"
#include "minigames/levers_game.h"
#include "minigames/link_points.h"
#include "minigames/locker_games.h"

#include <cmath>

namespace {

// Drives the puzzles with simulated clicks and timed frames on boards described in code, then
// compares the elements' state with values worked out by hand. Each puzzle has a fixture holding
// the game, a loader that fills the board description and a helper that makes one move. The loader
// must run before a move, and most puzzles also need their start guard passed before a click
// counts. Where the rows of a table need separate boards, the game is replaced for each row;
// tables of steps keep one game going. The save tests load the same board into a second game,
// either from the first game's state or from a save text written out in the test.
class SwitchPuzzleTest : public BoardPuzzleTest {
protected:
    // The names registered here are the ones the loaders list as pictures, and tests compare an
    // element's shown sprite with them by pointer. The 20 x 20 size is tied to ClickAt, which adds
    // half of it to reach the middle.
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("start", 20, 20);
        MakeSprite("closed", 20, 20);
        MakeSprite("open", 20, 20);
        MakeSprite("hover", 20, 20);
    }
    // Clicks the middle of a 20 x 20 element standing at the board point, then runs the frames given.
    template <class Game> void ClickAt(Game& game, qelVector at, int settle = 0) {
        // Element positions are relative to the board, while clicks are in screen coordinates, so
        // the board's origin is added. An element at x = 30 is clicked at kOrigin + 40.
        Click(game, kOrigin + at.x + 10.0f, kOrigin + at.y + 10.0f);
        Frames(game, settle);
    }
};

// ---- eyes ----

class EyesTest : public SwitchPuzzleTest {
protected:
    // Eyes at x = 0, 30, 60, ... with their close and open lists.
    bool LoadEyes(const std::vector<std::pair<std::string, std::string>>& links) {
        TWordsDesc desc;
        for (size_t i = 0; i < links.size(); ++i) {
            // The order of the pictures gives the numbers the tests expect: 0 is the untouched
            // eye, 1 the closed one and 2 the open one.
            TSpriteStates eye = Element({"start", "closed", "open"}, {30.0f * static_cast<float>(i), 0});
            // drop_spt carries the eyes to close and neighbors the eyes to open, both as element
            // indices separated by bars; "0|2" names eyes 0 and 2.
            eye.drop_spt = links[i].first;
            eye.neighbors = links[i].second;
            desc.Sprites_Desc_States.push_back(eye);
        }
        return LoadBoard(*eyes, desc);
    }
    // A click on eye i and the frames that apply it and pass the next click's guard.
    void Open(int i) {
        ClickAt(*eyes, {30.0f * static_cast<float>(i), 0});
        // Half a second is longer than the 0.3 s guard that the click starts, so calls of Open can
        // follow one another directly.
        Frame(*eyes, false, 0.5f);
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (const TTemplateElement& e : eyes->elements)
            out.push_back(e.shownState);
        return out;
    }
    std::unique_ptr<CGameEyes> eyes = std::make_unique<CGameEyes>();
};

// Each expected row comes from three steps in order: the clicked eye goes to 2, the eyes in its
// close list go to 1, those in its open list go to 2. For "closes itself", eye 0 opens, the list
// "0|2" then sets eyes 0 and 2 to 1, and the empty open list leaves {1, 0, 1}. An eye in both
// lists goes to 1 and then to 2.
TEST_F(EyesTest, AClickOpensTheEyeThenAppliesItsListsOpenLast) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;
        int click;
        std::vector<int> want;
    } cases[] = {
        {"closes and opens others", {{"1", "2"}, {"", ""}, {"", ""}}, 0, {2, 1, 2}},
        {"listed in both: ends open", {{"1", "1"}, {"", ""}, {"", ""}}, 0, {2, 2, 0}},
        {"closes itself", {{"0|2", ""}, {"", ""}, {"", ""}}, 0, {1, 0, 1}},
        {"indices past the board or negative are ignored",
         {{"3|9|-1", "-2|3"}, {"", ""}, {"", ""}},
         0,
         {2, 0, 0}},
        {"another eye", {{"", ""}, {"0", "2"}, {"", ""}}, 1, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        // A new game for each row keeps the eyes and the click guard of the row before from
        // showing up in this one.
        eyes = std::make_unique<CGameEyes>();
        ASSERT_TRUE(LoadEyes(c.links)) << c.what;
        PassStartGuard(*eyes);
        Open(c.click);
        EXPECT_EQ(Shown(), c.want) << c.what;
    }
}

TEST_F(EyesTest, ClicksWaitForTheGuardAnOpenEyeIgnoresThemAndAllOpenSolves) {
    // Eye 0 opens eye 1, and eye 1 would close eye 0. If the open eye 1 took the click made on it
    // below, eye 0 would fall to 1 and {2, 2, 2} could not be reached.
    ASSERT_TRUE(LoadEyes({{"", "1"}, {"0", ""}, {"", ""}}));
    ClickAt(*eyes, {0, 0});
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0})) << "clicks in the first 0.3 s are ignored";
    PassStartGuard(*eyes);
    Open(0);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2, 0}));
    ClickAt(*eyes, {30, 0});
    EXPECT_EQ(eyes->state, CGameEyes::kWaiting) << "an open eye takes no click";
    // No guard time passes after the click on the open eye, so this one counts only because an
    // ignored click does not start the guard again.
    ClickAt(*eyes, {60, 0});
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2, 2}));
    // The state changes with the click that opens the last eye, but the solved flag follows on a
    // later update; code that waits for the end must read the flag.
    EXPECT_EQ(eyes->state, CGameEyes::kSolved);
    EXPECT_FALSE(eyes->solved) << "solved one update after every eye is open";
    Frame(*eyes, false, 0.5f);
    EXPECT_TRUE(eyes->solved);
}

TEST_F(EyesTest, TheNextClickIsTakenOnlyAGuardAfterThePrevious) {
    ASSERT_TRUE(LoadEyes({{"", ""}, {"", ""}}));
    PassStartGuard(*eyes);
    ClickAt(*eyes, {0, 0});
    // This click falls inside the guard started by the one before, so eye 1 stays at 0 and the
    // click has to be repeated after the half second.
    ClickAt(*eyes, {30, 0});
    EXPECT_EQ(Shown(), (std::vector<int>{2, 0}));
    Frame(*eyes, false, 0.5f);
    ClickAt(*eyes, {30, 0});
    EXPECT_EQ(Shown(), (std::vector<int>{2, 2}));
}

TEST_F(EyesTest, TheShownStatesAreSavedAndAFullyOpenSaveStillSolves) {
    // Opening eye 0 closes eye 1 and leaves eye 2 alone, which puts the three different states 2,
    // 1 and 0 into one save.
    ASSERT_TRUE(LoadEyes({{"1", ""}, {"", ""}, {"", ""}}));
    PassStartGuard(*eyes);
    Open(0);
    CGameEyes restored;
    ASSERT_TRUE(Restore(*eyes, restored));
    EXPECT_EQ(restored.elements[0].shownState, 2);
    EXPECT_EQ(restored.elements[1].shownState, 1);
    // The first sprite slot holds the picture on show, so a restore must replace the sprite as
    // well as the number.
    EXPECT_EQ(restored.elements[1].sprites[0], sprites["closed"].get());
    EXPECT_EQ(restored.elements[2].shownState, 0);
    EXPECT_FALSE(restored.DeserializeState("<Other/>"));

    // A save with a state past the pictures keeps the board's look for that eye.
    for (TTemplateElement& e : eyes->elements)
        e.shownState = 2;
    // An eye has only pictures 0 to 2. The other two eyes are saved as 2, so the 0 expected for
    // this one comes from the freshly loaded board.
    eyes->elements[2].shownState = 7;
    CGameEyes odd;
    ASSERT_TRUE(Restore(*eyes, odd));
    EXPECT_EQ(odd.elements[2].shownState, 0);

    // Every eye open in the save: no click could open one more, so the game solves on its own.
    eyes->elements[2].shownState = 2;
    // The restored game has its own start guard, which must pass before the update that finds
    // every eye open.
    CGameEyes open;
    ASSERT_TRUE(Restore(*eyes, open));
    PassStartGuard(open);
    Frame(open, false);
    EXPECT_TRUE(open.solved);
}

// ---- key code lock ----

class KeysTest : public SwitchPuzzleTest {
protected:
    // Keys 1 to 3 at x = 0, 30, 60 (normal, plain, hover pictures); display slots 101..100+slots at
    // y = 50 with four pictures; the error element at (0, 100).
    bool LoadKeys(std::vector<int> code, int slots = 3, bool error = true) {
        // The elements are pushed as keys, then slots, then the error element. Slot depends on
        // this order, with the three keys at indices 0 to 2.
        TWordsDesc desc;
        for (int k = 1; k <= 3; ++k) {
            TSpriteStates key = Element({"start", "closed", "hover"}, {30.0f * (k - 1), 0});
            key.mutex = k;
            desc.Sprites_Desc_States.push_back(key);
        }
        for (int s = 1; s <= slots; ++s) {
            TSpriteStates slot = Element({"start", "closed", "open", "hover"}, {30.0f * (s - 1), 50});
            // The mutex is the number a press enters, so slots give 101 and up and cannot be
            // mistaken for keys 1 to 3.
            slot.mutex = 100 + s;
            desc.Sprites_Desc_States.push_back(slot);
        }
        if (error) {
            TSpriteStates e = Element({"open"}, {0, 100});
            e.mutex = 1000;
            desc.Sprites_Desc_States.push_back(e);
        }
        // The code is kept in the x of the description's points. The added 0.7 makes sure the
        // fraction is dropped and not rounded: 3 is written as 3.7 and must still match key 3.
        for (int n : code)
            desc.points.push_back(qelVector(static_cast<float>(n) + 0.7f, 0));
        return LoadBoard(*keys, desc);
    }
    void Press(int key) { ClickAt(*keys, {30.0f * (key - 1), 0}); }
    // Slots count from 1 and follow the three keys, so slot 1 is element 3.
    int Slot(int s) { return keys->elements[static_cast<size_t>(2 + s)].shownState; }
    std::unique_ptr<CKeys> keys = std::make_unique<CKeys>();
};

// The entered presses are set directly, so only the comparison is tested. It looks at as many
// presses as the code has numbers: {1, 2, 3} fits {1, 2} because the third is not looked at, {1}
// fails for being too short, and an empty code fits whatever was entered.
TEST_F(KeysTest, TheCodeTestAtItsBoundaries) {
    const struct {
        std::vector<int> code;
        std::vector<int> entered;
        bool want;
    } cases[] = {
        {{}, {}, true},          {{}, {2}, true},           {{1, 2}, {1}, false},    {{1, 2}, {1, 2}, true},
        {{1, 2}, {1, 3}, false}, {{1, 2}, {1, 2, 3}, true}, {{1, 2}, {2, 1}, false},
    };
    for (const auto& c : cases) {
        keys = std::make_unique<CKeys>();
        ASSERT_TRUE(LoadKeys(c.code));
        keys->entered = c.entered;
        EXPECT_EQ(keys->CodeMatches(), c.want)
            << testing::PrintToString(c.code) << " after " << testing::PrintToString(c.entered);
    }
}

TEST_F(KeysTest, PressesAdvanceTheSlotsAndTheRightOrderOpens) {
    ASSERT_TRUE(LoadKeys({3, 1}));
    // The error element is counted with the slots, so this is one more than the number of slots
    // that can advance.
    EXPECT_EQ(keys->slotCount, 4) << "three slots and the error element";
    ASSERT_NE(keys->errorElement, nullptr);
    EXPECT_FALSE(keys->errorElement->visible);
    Press(3);
    EXPECT_EQ(keys->entered, (std::vector<int>{3}));
    EXPECT_EQ(Slot(1), 1);
    EXPECT_EQ(Slot(2), 0);
    Press(1);
    EXPECT_EQ(Slot(2), 1);
    EXPECT_TRUE(keys->solved) << "two matching presses open a two-number code before the slots run out";
}

TEST_F(KeysTest, UsedUpSlotsShowTheErrorForASecondThenEverythingResets) {
    // The code is as long as the row of slots, so three wrong presses use up the slots and bring
    // the error.
    ASSERT_TRUE(LoadKeys({1, 2, 3}));
    Press(2);
    Press(2);
    EXPECT_FALSE(keys->errorElement->visible);
    Press(2);
    EXPECT_TRUE(keys->errorElement->visible) << "the third wrong press uses the last slot";
    EXPECT_EQ(Slot(3), 1);
    // The two frames stand on either side of the one second limit: the error is still up at 0.6 s
    // and gone at 1.2 s.
    Frame(*keys, false, 0.6f);
    EXPECT_TRUE(keys->errorElement->visible);
    Frame(*keys, false, 0.6f);
    EXPECT_FALSE(keys->errorElement->visible);
    EXPECT_TRUE(keys->entered.empty());
    // The next slot is counted from 1, so after the reset the first press advances slot 1 again.
    EXPECT_EQ(keys->nextSlot, 1);
    EXPECT_EQ(Slot(1), 0);
    EXPECT_EQ(Slot(3), 0);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(keys->elements[static_cast<size_t>(2 + slot)].sprites[0], sprites["start"].get())
            << "slot " << slot << " shows its first picture again";
    }
    // The same game can be solved after the reset only because the entered list was emptied. Had
    // the three wrong presses stayed at its front, the code would be compared with {2, 2, 2}.
    Press(1);
    Press(2);
    Press(3);
    EXPECT_TRUE(keys->solved);
}

TEST_F(KeysTest, ADisplaySlotIsPressedLikeAKeyAndNoCodeOpensAtOnce) {
    ASSERT_TRUE(LoadKeys({101}));
    // The point (0, 50) is the first display slot, whose number is 101.
    ClickAt(*keys, {0, 50});
    EXPECT_EQ(keys->entered, (std::vector<int>{101}));
    EXPECT_TRUE(keys->solved);

    keys = std::make_unique<CKeys>();
    ASSERT_TRUE(LoadKeys({}));
    Press(2);
    EXPECT_TRUE(keys->solved) << "a description without points opens on the first press";
}

TEST_F(KeysTest, KeysShowTheirHoverPictureOnlyUnderTheMouse) {
    ASSERT_TRUE(LoadKeys({1}));
    // This is the middle of key 2, which stands at x = 30 and is element 1. The hover picture is
    // index 2 and the plain one index 1, and the change shows once a frame has run.
    Mouse(kOrigin + 40, kOrigin + 10);
    Frame(*keys, false);
    EXPECT_EQ(keys->elements[1].shownState, 2);
    EXPECT_EQ(keys->elements[0].shownState, 1);
    Mouse(-50, -50);
    Frame(*keys, false);
    EXPECT_EQ(keys->elements[1].shownState, 1);
}

TEST_F(KeysTest, ThePositionsAreSaved) {
    ASSERT_TRUE(LoadKeys({1}));
    // The loader puts this key at (30, 0), so finding it at (44, 4) in the second game proves the
    // position came from the save.
    keys->elements[1].position = qelVector(44, 4);
    CKeys restored;
    ASSERT_TRUE(Restore(*keys, restored));
    EXPECT_EQ(restored.elements[1].position, qelVector(44, 4));
    EXPECT_FALSE(restored.errorElement->visible);
}

// ---- locker ----

class LockerTest : public SwitchPuzzleTest {
protected:
    // Kind-1 elements at x = 0, 30, 60 wanting the visibility given; a kind-2 reset at x = 90; a kind-0
    // plate at x = 120.
    bool LoadLocker(std::vector<bool> wanted) {
        TWordsDesc desc;
        for (size_t i = 0; i < wanted.size(); ++i) {
            TSpriteStates e =
                Element({"start", "closed", "open", "hover"}, {30.0f * static_cast<float>(i), 0});
            e.mutex = 1;
            // The accept_good_state of a switch holds the visibility it must have for the locker
            // to be solved, not the one it starts with; the switches start visible.
            e.accept_good_state = wanted[i];
            desc.Sprites_Desc_States.push_back(e);
        }
        // The reset stands at x = 90 however many switches there are, so a board can have three at
        // most; a fourth would lie on the same spot. It comes after the switches, at index 3 when
        // there are three.
        TSpriteStates reset = Element({"start", "closed", "open", "hover"}, {90, 0});
        reset.mutex = 2;
        desc.Sprites_Desc_States.push_back(reset);
        desc.Sprites_Desc_States.push_back(Element({"start"}, {120, 0}));
        return LoadBoard(*locker, desc);
    }
    void Hit(float x) { ClickAt(*locker, {x, 0}); }
    std::unique_ptr<CLocker> locker = std::make_unique<CLocker>();
};

TEST_F(LockerTest, HidingTheLastWrongElementSolvesAndTheResetUndoesIt) {
    // Element 0 is to stay and elements 1 and 2 are to be hidden. Hiding element 1 leaves one
    // still wrong, and hiding element 2 makes the set match.
    ASSERT_TRUE(LoadLocker({true, false, false}));
    Hit(30);
    EXPECT_FALSE(locker->elements[1].visible);
    EXPECT_FALSE(locker->solved);
    Hit(30);
    EXPECT_FALSE(locker->elements[1].visible) << "a hidden element takes no click";
    Hit(120);
    EXPECT_FALSE(locker->solved) << "the plate is no switch";
    Hit(60);
    EXPECT_TRUE(locker->solved);
    Hit(90);
    EXPECT_TRUE(locker->elements[1].visible);
    EXPECT_TRUE(locker->elements[2].visible);
    // The mouse still rests on the reset after the click, so it shows its hover picture, index 3.
    EXPECT_EQ(locker->elements[3].shownState, 3);
    EXPECT_FALSE(locker->solved) << "showing them again undoes the solution";
}

TEST_F(LockerTest, AnElementActsWhenTheButtonGoesUpOverIt) {
    ASSERT_TRUE(LoadLocker({false}));
    Mouse(kOrigin + 10, kOrigin + 10);
    // The press and the release are given as separate frames. While the button is held the element
    // only shows picture 2; the release is what hides it.
    Frame(*locker, true);
    EXPECT_TRUE(locker->elements[0].visible);
    EXPECT_EQ(locker->elements[0].shownState, 2);
    Frame(*locker, false);
    EXPECT_FALSE(locker->elements[0].visible);
    EXPECT_TRUE(locker->solved);
}

TEST_F(LockerTest, TheVisibleSetIsSaved) {
    // A freshly loaded locker shows its switches, so the hidden element 1 in the second game can
    // come only from the save, while element 3 is the reset.
    ASSERT_TRUE(LoadLocker({true, false, true}));
    Hit(30);
    CLocker restored;
    ASSERT_TRUE(Restore(*locker, restored));
    EXPECT_TRUE(restored.elements[0].visible);
    EXPECT_FALSE(restored.elements[1].visible);
    EXPECT_TRUE(restored.elements[3].visible);
    EXPECT_FALSE(restored.DeserializeState(""));
}

// ---- lock gate ----

class LockGateTest : public SwitchPuzzleTest {
protected:
    // A hot spot at y = 3 is half the bar's thickness, so the bar turns about the middle of its
    // left edge and its centre line follows the angle that Turn aims along.
    void SetUp() override {
        SwitchPuzzleTest::SetUp();
        // A bar 40 long and 6 thick turning about its left end.
        MakeSprite("bar", 40, 6)->hotY = 3.0f;
    }
    // Part 1 turning about (0, 0), part 2 about (0, 100), and the targets as points.
    bool LoadGate(std::vector<qelVector> targets) {
        TWordsDesc desc;
        // The x of a point is the target of part 1 and the y that of part 2, in degrees.
        desc.points = std::move(targets);
        TSpriteStates one = Element({"bar"}, {0, 0});
        one.mutex = 1;
        TSpriteStates two = Element({"bar"}, {0, 100});
        two.mutex = 2;
        desc.Sprites_Desc_States = {one, two};
        return LoadBoard(*gate, desc);
    }
    // A click 30 along the part as it is turned now.
    void Turn(int part) {
        // The argument is an index from 0, although the kinds are 1 and 2. Aiming from the current
        // angle keeps repeated clicks on the bar: at 0 the click is at (30, 0) from the pivot, and
        // after one turn it is at about (21, 21).
        const TTemplateElement& e = gate->elements[static_cast<size_t>(part)];
        Click(*gate, kOrigin + e.position.x + 30.0f * std::cos(e.current_angle),
              kOrigin + e.position.y + 30.0f * std::sin(e.current_angle));
    }
    std::unique_ptr<CLockGate> gate = std::make_unique<CLockGate>();
};

TEST_F(LockGateTest, EighthTurnsReadAsWholeDegreesAndEightComeBackToNought) {
    ASSERT_TRUE(LoadGate({{45, 0}}));
    const int want[] = {45, 90, 135, 180, 225, 270, 315, 0};
    for (int step : want) {
        Turn(0);
        EXPECT_EQ(CLockGate::Degrees(gate->elements[0].current_angle), step);
    }
    // The comparison is exact: the eighth turn must set the angle to zero itself, not leave a full
    // circle or a small remainder that adds up over further turns.
    EXPECT_EQ(gate->elements[0].current_angle, 0.0f);
    // The rows fit a conversion that takes 3.14 as half a circle and rounds up. 6.3 * 180 / 3.14
    // is about 361.15, which goes up to 362 and, less 360, gives 2; with a more exact pi it would
    // be 360.96 and give 1. In the same way 0.01 is 0.57 degrees and reads as 1.
    const struct {
        float angle;
        int degrees;
    } cases[] = {{0.0f, 0}, {0.01f, 1}, {3.14f, 180}, {6.28f, 0}, {6.3f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CLockGate::Degrees(c.angle), c.degrees) << c.angle;
}

TEST_F(LockGateTest, BothPartsAtTheirTargetsModuloAQuarterOpenTheGate) {
    // Turns are 45 degrees each and compared modulo 90. Five turns make 225, which leaves 45; two
    // and three turns make 90 and 135, which leave 0 and 45 and so match {0, 45}. Without a target
    // the gate stays shut, even with both parts at 0.
    const struct {
        const char* what;
        std::vector<qelVector> targets;
        int turnsOne, turnsTwo;
        bool want;
    } cases[] = {
        {"both at 45", {{45, 45}}, 1, 1, true},    {"225 counts as 45", {{45, 45}}, 5, 1, true},
        {"90 counts as 0", {{0, 45}}, 2, 3, true}, {"one off", {{45, 0}}, 1, 1, false},
        {"no targets", {}, 0, 0, false},
    };
    for (const auto& c : cases) {
        gate = std::make_unique<CLockGate>();
        ASSERT_TRUE(LoadGate(c.targets)) << c.what;
        for (int i = 0; i < c.turnsOne; ++i)
            Turn(0);
        for (int i = 0; i < c.turnsTwo; ++i)
            Turn(1);
        // The row with no turns has had no update yet, so a frame is run before the result is
        // read.
        Frame(*gate, false);
        EXPECT_EQ(gate->solved, c.want) << c.what;
    }
}

TEST_F(LockGateTest, APressOffThePartsTurnsNothingAndTheTurnedBarIsHitWhereItPoints) {
    ASSERT_TRUE(LoadGate({{45, 0}}));
    // This point lies between the two bars, which at the start cover only about 3 above and below
    // y = 0 and y = 100.
    Click(*gate, kOrigin + 30, kOrigin + 50);
    EXPECT_EQ(gate->elements[0].current_angle, 0.0f);
    Turn(0);
    EXPECT_EQ(gate->PartAtPoint({kOrigin + 30, kOrigin + 1}), nullptr) << "the bar no longer lies along x";
    // At 45 degrees this point is about 29.7 along the 40 long bar and on its centre line, while
    // the point tested before it is about 20 to the side, far beyond half the thickness.
    EXPECT_EQ(gate->PartAtPoint({kOrigin + 21, kOrigin + 21}), &gate->elements[0]);
}

TEST_F(LockGateTest, TheAnglesAreSavedAndOlderSavesKeepTheStartingAngles) {
    ASSERT_TRUE(LoadGate({{45, 0}}));
    // One turn for the first part and two for the second give different angles, so a restore that
    // swapped them would fail.
    Turn(0);
    Turn(1);
    Turn(1);
    CLockGate restored;
    ASSERT_TRUE(Restore(*gate, restored));
    EXPECT_FLOAT_EQ(restored.elements[0].current_angle, CLockGate::kStepAngle);
    EXPECT_FLOAT_EQ(restored.elements[1].current_angle, 2 * CLockGate::kStepAngle);

    // A save holding only the positions restores them with the starting angles.
    CLockGate older;
    // The text has positions but no angles. The first part's (0, 5) differs from the board's (0,
    // 0), which shows that the positions were read.
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = "<?xml version=\"1.0\" ?><Serialize><qel_vec_array size=\"2\">"
                       "<qel_vector><x>0</x><y>5</y></qel_vector><qel_vector><x>0</x><y>100</y></qel_vector>"
                       "</qel_vec_array></Serialize>";
    older.SetSceneRecord(&record);
    ASSERT_TRUE(older.LoadSavedState(&state, true));
    EXPECT_EQ(older.elements[0].position, qelVector(0, 5));
    EXPECT_EQ(older.elements[0].current_angle, 0.0f);
    EXPECT_EQ(older.elements[1].current_angle, 0.0f);
}

// ---- levers ----

class LeversTest : public SwitchPuzzleTest {
protected:
    // Levers at x = 0, 30, 60 of the kinds given; targets at y 50 linked to the kinds given, each with
    // the number of pictures given (the first picture being the shown slot).
    bool LoadLevers(std::vector<int> levers, std::vector<std::pair<int, int>> targets) {
        TWordsDesc desc;
        for (size_t i = 0; i < levers.size(); ++i) {
            TSpriteStates l = Element({"start", "closed", "hover"}, {30.0f * static_cast<float>(i), 0});
            // A lever gives its kind in mutex and a target in sequence; a pull steps the targets
            // whose sequence equals the lever's mutex.
            l.mutex = levers[i];
            l.first_state = 1;
            desc.Sprites_Desc_States.push_back(l);
        }
        // A target takes the first few of these pictures, so the number asked for may not be more
        // than four.
        const std::vector<std::string> pictures = {"start", "closed", "open", "hover"};
        for (size_t i = 0; i < targets.size(); ++i) {
            TSpriteStates t =
                Element(std::vector<std::string>(pictures.begin(), pictures.begin() + targets[i].second),
                        {30.0f * static_cast<float>(i), 50});
            t.sequence = targets[i].first;
            desc.Sprites_Desc_States.push_back(t);
        }
        // The scenery has neither a mutex nor a sequence set, so no lever steps it. It comes last,
        // after the levers and the targets.
        desc.Sprites_Desc_States.push_back(Element({"start", "closed"}, {0, 100}, 1));
        return LoadBoard(*game, desc);
    }
    void Pull(int i) { ClickAt(*game, {30.0f * i, 0}); }
    // Targets follow the levers, so the number of levers must be passed as it was loaded: with two
    // levers, target 0 is element 2.
    int Target(size_t levers, int i) { return game->elements[levers + static_cast<size_t>(i)].shownState; }
    std::unique_ptr<CGameLevers> game = std::make_unique<CGameLevers>();
};

TEST_F(LeversTest, ALeverWithoutAnimationStepsItsTargetsAtOnceAndCyclically) {
    // Lever 0 moves targets 0 and 2, which have four and three pictures, so they wrap at different
    // pulls. On its third pull target 2 goes from 2 to 0 while target 0 reaches 3, and on the
    // fourth target 0 wraps as well. Lever 1 moves only target 1.
    ASSERT_TRUE(LoadLevers({1, 2}, {{1, 4}, {2, 3}, {1, 3}}));
    EXPECT_EQ(Target(2, 0), 0) << "first_state 0";
    EXPECT_EQ(game->elements[0].shownState, 1) << "levers start on their first_state";
    const struct {
        int lever;
        std::vector<int> want;
    } steps[] = {
        {0, {1, 0, 1}}, {0, {2, 0, 2}}, {1, {2, 1, 2}}, {0, {3, 1, 0}}, {0, {0, 1, 1}},
    };
    PassStartGuard(*game);
    for (const auto& s : steps) {
        Pull(s.lever);
        EXPECT_EQ((std::vector<int>{Target(2, 0), Target(2, 1), Target(2, 2)}), s.want)
            << "lever " << s.lever;
    }
    EXPECT_EQ(game->elements[5].shownState, 1) << "scenery starts on its first_state and never steps";
}

TEST_F(LeversTest, ClicksWaitForTheGuardTwoLeversShareAKindAndAllLastSolves) {
    // Target 1 has kind 3, which no lever here moves, and one picture, so solving depends on
    // target 0 alone reaching index 2.
    ASSERT_TRUE(LoadLevers({1, 1}, {{1, 3}, {3, 1}}));
    Pull(0);
    EXPECT_EQ(Target(2, 0), 0) << "clicks in the first 0.7 s are ignored";
    Frame(*game, false, 0.7f);
    Pull(0);
    EXPECT_EQ(Target(2, 0), 1);
    EXPECT_FALSE(game->solved);
    Pull(1);
    EXPECT_EQ(Target(2, 0), 2);
    EXPECT_TRUE(game->solved) << "a target with a single picture already shows its last";
    // A further pull steps target 0 from its last picture back to 0, so the solved flag must be
    // taken back: pulls still count after the solution.
    Pull(1);
    EXPECT_FALSE(game->solved);
}

TEST_F(LeversTest, TheShownPicturesAreSaved) {
    ASSERT_TRUE(LoadLevers({1}, {{1, 4}}));
    PassStartGuard(*game);
    Pull(0);
    Pull(0);
    CGameLevers restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements[1].shownState, 2);
    EXPECT_EQ(restored.elements[1].sprites[0], sprites["open"].get());
    EXPECT_FALSE(restored.DeserializeState("<Serialize"));
}

TEST_F(LeversTest, ATargetSteppedPastItsLastPictureShowsItsFirstPictureAgain) {
    ASSERT_TRUE(LoadLevers({1}, {{1, 3}}));
    PassStartGuard(*game);
    // The first slot holds the picture on show, so once the target has stepped, its own first
    // picture is no longer there. After "open" has filled the slot, the wrap to 0 must bring back
    // "start" from somewhere else.
    const struct {
        int shown;
        const char* picture;
        bool solved;
    } steps[] = {{1, "closed", false}, {2, "open", true}, {0, "start", false}, {1, "closed", false}};
    for (const auto& s : steps) {
        Pull(0);
        EXPECT_EQ(Target(1, 0), s.shown);
        EXPECT_EQ(game->elements[1].sprites[0], sprites[s.picture].get()) << "shows " << s.picture;
        EXPECT_EQ(game->solved, s.solved) << s.picture;
    }
}

TEST_F(LeversTest, ATargetSavedOnItsFirstPictureShowsItThoughItStartsOnAnother) {
    TWordsDesc desc;
    TSpriteStates lever = Element({"start", "closed", "hover"}, {0, 0}, 1);
    lever.mutex = 1;
    // LoadLevers starts its targets on 0, so this board is built by hand with a target starting on
    // 1. Two pulls take it from 1 to 2 and on to 0. The second game loads showing "closed", so a
    // saved 0 must still change the picture.
    TSpriteStates target = Element({"start", "closed", "open"}, {0, 50}, 1);
    target.sequence = 1;
    desc.Sprites_Desc_States = {lever, target};
    ASSERT_TRUE(LoadBoard(*game, desc));
    EXPECT_EQ(game->elements[1].sprites[0], sprites["closed"].get()) << "starts on its first_state";
    PassStartGuard(*game);
    Pull(0);
    Pull(0);
    ASSERT_EQ(Target(1, 0), 0);
    CGameLevers restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements[1].shownState, 0);
    EXPECT_EQ(restored.elements[1].sprites[0], sprites["start"].get());
}

// ---- link points ----

class LinkTest : public SwitchPuzzleTest {
protected:
    // Chain 1: elements 0, 1, 2 (2 ends it); chain 2: elements 3, 4 (4 ends it); at x = 30 * i. The
    // spark element (lifetime 2 s) last.
    bool LoadLinks(bool secondChain = true) {
        TWordsDesc desc;
        // The list of each point names the element that must be the current one before it can be
        // joined, and -1 marks the end of a chain. "1|-1" is therefore joined from element 1 and
        // ends chain 1.
        const struct {
            int kind;
            const char* before;
        } points[] = {{1, ""}, {1, "0"}, {1, "1|-1"}, {2, ""}, {2, "3|-1"}};
        const int count = secondChain ? 5 : 3;
        for (int i = 0; i < count; ++i) {
            TSpriteStates e = Element({"start", "closed", "hover", "open"}, {30.0f * i, 0});
            e.mutex = points[i].kind;
            e.neighbors = points[i].before;
            desc.Sprites_Desc_States.push_back(e);
        }
        TSpriteStates spark = Element({"hover"}, {0, 200});
        spark.mutex = CLinkPointGame::kSparkKind;
        // The spark's lifetime is read from max_height and cut to whole seconds, so 2.7 lasts for
        // 2.
        spark.max_height = 2.7f;
        desc.Sprites_Desc_States.push_back(spark);
        return LoadBoard(*game, desc);
    }
    void Join(int i) { ClickAt(*game, {30.0f * i, 0}); }
    std::vector<size_t> LineSizes() const {
        std::vector<size_t> out;
        for (const auto& line : game->lines)
            out.push_back(line.size());
        return out;
    }
    std::unique_ptr<CLinkPointGame> game = std::make_unique<CLinkPointGame>();
};

TEST_F(LinkTest, ClicksJoinTheChainsInOrderAndWrongOnesLeaveSparks) {
    ASSERT_TRUE(LoadLinks());
    EXPECT_EQ(game->elements[0].shownState, 3) << "the first chain's start shows joined";
    EXPECT_FALSE(game->elements.back().visible) << "the spark element is hidden";
    // Element 1 would be the right next point, so only the start guard can keep the current
    // element at 0. The click leaves no spark either, since the first step below counts just one.
    Join(1);
    EXPECT_EQ(game->current, 0) << "clicks in the first 0.3 s are ignored";
    PassStartGuard(*game);
    const struct {
        int click;
        int current;
        std::vector<size_t> lines;
        size_t sparks;
    } steps[] = {
        {2, 0, {1}, 1},    // its predecessor is 1, not the current 0
        {3, 0, {1}, 2},    // another chain's element
        {1, 1, {2}, 2},    // joined
        {1, 1, {2}, 2},    // already joined: no spark either
        {2, 3, {3, 1}, 2}, // the chain's end: the next chain starts at its first element
        {4, 4, {3, 2}, 2},
    };
    for (const auto& s : steps) {
        Join(s.click);
        EXPECT_EQ(game->current, s.current) << "click " << s.click;
        EXPECT_EQ(LineSizes(), s.lines) << "click " << s.click;
        EXPECT_EQ(game->sparks.size(), s.sparks) << "click " << s.click;
    }
    // The finish value is 9 once the end of the last chain is joined, with one chain on the board
    // as well as with two.
    EXPECT_EQ(game->finish, 9);
    EXPECT_TRUE(game->solved);
    // Lines hold screen positions with the board's origin added, while sparks hold positions
    // relative to the board.
    EXPECT_EQ(game->lines[0][1], qelVector(kOrigin + 30, kOrigin));
    EXPECT_EQ(game->elements[3].shownState, 3);
}

TEST_F(LinkTest, ASparkLastsItsWholeSecondsThenTheOldestGoesOneAFrame) {
    ASSERT_TRUE(LoadLinks());
    PassStartGuard(*game);
    // Both clicks are wrong while element 0 is current, so they leave sparks at x = 60 and x = 120
    // with nearly equal ages.
    Join(2);
    Join(4);
    ASSERT_EQ(game->sparks.size(), 2u);
    EXPECT_EQ(game->sparks[0].at, qelVector(60, 0));
    game->Render();
    EXPECT_EQ(game->sparks.size(), 2u);
    // 1.9 s is just short of the two seconds, and the 0.2 s added later takes both sparks past
    // them.
    Frame(*game, false, 1.9f);
    game->Render();
    EXPECT_EQ(game->sparks.size(), 2u) << "2.7 counts as two whole seconds";
    Frame(*game, false, 0.2f);
    game->Render();
    EXPECT_EQ(game->sparks.size(), 1u);
    // Sparks are removed while drawing, at most one per call. Both had run out by the previous
    // call, so this one takes the second without more time passing.
    game->Render();
    EXPECT_EQ(game->sparks.size(), 0u);
}

TEST_F(LinkTest, TheLinesAreSavedAndRestoredWithTheJoinedElements) {
    ASSERT_TRUE(LoadLinks());
    PassStartGuard(*game);
    // Joining 2 ends chain 1 and makes element 3 the current one at once, so the click on 3 meets
    // a point already joined. The save then holds a line of three points and one of a single
    // point.
    for (int i : {1, 2, 3})
        Join(i);
    const std::string text = game->SerializeState();
    CLinkPointGame restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.lines, game->lines);
    EXPECT_EQ(restored.current, 3);
    EXPECT_EQ(restored.start, 3);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(restored.elements[static_cast<size_t>(i)].shownState, 3) << i;
    EXPECT_EQ(restored.elements[4].shownState, 0);

    // Points that match no element are dropped; a line whose first point matches none opens at the next.
    CLinkPointGame odd;
    // Saved points are relative to the board. (-100, -100), (5, 5) and (7, 0) are no element's
    // position, so only (0, 0) and (30, 0) remain; they are elements 0 and 1, which form one line
    // with element 1 as the current one.
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text =
        "<?xml version=\"1.0\" ?><Serialize><qel_vec_array size=\"5\">"
        "<qel_vector><x>-100</x><y>-100</y></qel_vector><qel_vector><x>5</x><y>5</y></qel_vector>"
        "<qel_vector><x>0</x><y>0</y></qel_vector><qel_vector><x>7</x><y>0</y></qel_vector>"
        "<qel_vector><x>30</x><y>0</y></qel_vector></qel_vec_array></Serialize>";
    odd.SetSceneRecord(&record);
    ASSERT_TRUE(odd.LoadSavedState(&state, true));
    ASSERT_EQ(odd.lines.size(), 1u);
    EXPECT_EQ(odd.lines[0], (std::vector<qelVector>{{kOrigin, kOrigin}, {kOrigin + 30, kOrigin}}));
    EXPECT_EQ(odd.current, 1);
    // The inner vector is never closed, so the text is not well-formed XML and is refused.
    EXPECT_FALSE(odd.DeserializeState("<Serialize><qel_vec_array><qel_vector><x>1</x></qel_vec_array>"));
}

TEST_F(LinkTest, TheLastChainsEndSolvesWithoutAFurtherKind) {
    // With chain 1 alone there is no kind 2 to go on to, so its end at element 2 must finish the
    // game.
    ASSERT_TRUE(LoadLinks(false));
    PassStartGuard(*game);
    Join(1);
    EXPECT_FALSE(game->solved);
    Join(2);
    EXPECT_EQ(game->finish, 9);
    EXPECT_TRUE(game->solved);
    Join(0);
    EXPECT_TRUE(game->sparks.empty()) << "a finished game takes no clicks";
}

// ---- energy chain ----

class EnergyTest : public SwitchPuzzleTest {
protected:
    void SetUp() override {
        SwitchPuzzleTest::SetUp();
        MakeSprite("block", 12, 10);
        // The link covers only rows 0 to 2, while the turned-away square lies in rows 6 to 9, so
        // the two never meet. On the board the square spans x 14 to 17, clear of the source, which
        // ends before 12, and of the target, which starts at 20.
        MakeSprite("link", 12, 3);
        // The piece turned away: a small square low in its place, touching nothing.
        MakeSprite("away", 12, 10, [](int x, int y) { return x >= 4 && x < 8 && y >= 6; });
    }
    // On one row: the source at x 0, the piece at 10, the target at 20, overlapping each other by 2;
    // connector 1 (x 5 to 17) joins source and piece, connector 2 (x 15 to 27) piece and target. The
    // piece starts turned in (picture 0) or away (picture 1).
    bool LoadChain(bool pieceIn, bool source = true, bool second = true) {
        TWordsDesc desc;
        auto add = [&](std::vector<std::string> pictures, float x, int kind, int first = 0) {
            TSpriteStates e = Element(std::move(pictures), {x, 0}, first);
            e.mutex = kind;
            desc.Sprites_Desc_States.push_back(e);
        };
        // Both pictures of a connector are the same, so lighting it changes its state but not the
        // area it touches. Connectors come first, then the source, the target and the piece; since
        // the source and connector 2 can be left out, the target and the piece are found by
        // counting from the end.
        add({"link", "link"}, 5, CEnergyChain::kConnector);
        if (second)
            add({"link", "link"}, 15, CEnergyChain::kConnector);
        if (source)
            add({"block"}, 0, CEnergyChain::kSource);
        add({"block"}, 20, CEnergyChain::kTarget);
        add({"block", "away"}, 10, CEnergyChain::kPiece, pieceIn ? 0 : 1);
        // The chain is a dial game, not a board puzzle: its board is written and loaded here.
        desc.Puzzle.field_data.position = qelVector(kOrigin, kOrigin);
        WriteWordsDesc(root / "Data/board.xml", desc);
        record.path = "Data/board.xml";
        game->SetSceneRecord(&record);
        return game->LoadDescription(record.path);
    }
    TTemplateElement& Piece() { return game->elements.back(); }
    TTemplateElement& Connector(int n) { return game->elements[static_cast<size_t>(n)]; }
    // This point lies in the piece in both of its pictures, the full block and the small square.
    // It is below the connectors and between the source and the target, so the click cannot hit
    // another element.
    void TurnPiece() { Click(*game, kOrigin + 16, kOrigin + 8); }
    std::unique_ptr<CEnergyChain> game = std::make_unique<CEnergyChain>();
};

TEST_F(EnergyTest, TheEnergyPassesOnlyThroughConnectorsTouchingBothSides) {
    // Touching alone passes nothing on: in the third row the piece and the target overlap by 2,
    // yet the target stays dark without connector 2. In the second row connector 1 still touches
    // the source but has no piece on its other side, so it stays dark too.
    const struct {
        const char* what;
        bool pieceIn, source, second;
        bool pieceLit, targetLit;
        std::vector<int> connectors;
    } cases[] = {
        {"the whole chain", true, true, true, true, true, {1, 1}},
        {"piece turned away", false, true, true, false, false, {0, 0}},
        {"piece and target touch without a connector", true, true, false, true, false, {1}},
        {"no source", true, false, true, false, false, {0, 0}},
    };
    for (const auto& c : cases) {
        game = std::make_unique<CEnergyChain>();
        ASSERT_TRUE(LoadChain(c.pieceIn, c.source, c.second)) << c.what;
        Mouse(-50, -50);
        Frame(*game, false);
        // The target is the last but one element in each row, whether or not the source and
        // connector 2 are there.
        const size_t target = game->elements.size() - 2;
        EXPECT_EQ(game->energized[game->elements.size() - 1], c.pieceLit) << c.what;
        EXPECT_EQ(game->energized[target], c.targetLit) << c.what;
        EXPECT_EQ(game->solved, c.targetLit) << c.what;
        std::vector<int> lit;
        for (const TTemplateElement& e : game->elements)
            if (e.mutex == CEnergyChain::kConnector)
                lit.push_back(e.current_state);
        EXPECT_EQ(lit, c.connectors) << c.what;
    }
}

TEST_F(EnergyTest, TurningThePieceLightsAndDarkensTheConnectorsOnTheNextUpdate) {
    // Without connector 2 the target never gets energy, so the chain is never solved and the piece
    // can be turned both ways; a solved chain would ignore the second click.
    ASSERT_TRUE(LoadChain(true, true, false));
    Mouse(-50, -50);
    Frame(*game, false);
    EXPECT_EQ(Connector(0).current_state, 1);
    TurnPiece();
    EXPECT_EQ(Piece().current_state, 1);
    EXPECT_EQ(Connector(0).current_state, 0);
    TurnPiece();
    EXPECT_EQ(Piece().current_state, 0);
    EXPECT_EQ(Connector(0).current_state, 1);
    EXPECT_FALSE(game->solved);
}

TEST_F(EnergyTest, OnlyPiecesTurnAndASolvedChainStays) {
    ASSERT_TRUE(LoadChain(false));
    const float others[] = {6, 26, 2, 22}; // connectors, source and target, where nothing else lies
    const float ys[] = {1, 1, 6, 6};
    // None of the four points lies on the turned-away piece, at x 14 to 17 and y 6 to 9, so the
    // chain stays open unless something other than a piece reacts to a click.
    for (int i = 0; i < 4; ++i)
        Click(*game, kOrigin + others[i], kOrigin + ys[i]);
    for (const TTemplateElement& e : game->elements)
        if (e.mutex != CEnergyChain::kPiece) {
            EXPECT_EQ(e.current_state, e.mutex == CEnergyChain::kConnector ? 0 : e.first_state);
        }
    EXPECT_FALSE(game->solved);
    TurnPiece();
    EXPECT_TRUE(game->solved);
    // The turn before completed the chain. If this click still counted, the piece would go back to
    // picture 1.
    TurnPiece();
    EXPECT_EQ(Piece().current_state, 0) << "a solved chain no longer turns";
    EXPECT_TRUE(game->solved);
}

TEST_F(EnergyTest, ThePiecesTurnsAreSavedAndASaveNamingNoPictureIsLeftOut) {
    // The board starts the piece on picture 1 and the turn takes it to 0, so the 0 in the second
    // game must come from the save.
    ASSERT_TRUE(LoadChain(false));
    TurnPiece();
    ASSERT_EQ(Piece().current_state, 0);
    CEnergyChain restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements.back().current_state, 0);
    Mouse(-50, -50);
    // The restore brings back only how the piece stands; the energy is worked out from that in an
    // update, so a frame must run before the solved flag is read.
    Frame(restored, false);
    EXPECT_TRUE(restored.solved) << "the restored chain carries the energy again";

    CEnergyChain odd;
    TSavedGameState state;
    state.game_path = record.path;
    // The five numbers follow the order of the elements: two connectors, source, target and piece.
    // The piece has only pictures 0 and 1, so 7 is left out, and the connectors' 1 is not taken
    // over because their state follows from the energy.
    state.scene_text =
        "<?xml version=\"1.0\" ?><Serialize><int_array size=\"5\"><param>1</param><param>1</param>"
        "<param>0</param><param>0</param><param>7</param></int_array></Serialize>";
    odd.SetSceneRecord(&record);
    ASSERT_TRUE(odd.LoadSavedState(&state, true));
    EXPECT_EQ(odd.elements.back().current_state, 1) << "picture 7 does not exist: the piece keeps its start";
    EXPECT_EQ(odd.elements[0].current_state, 0) << "connectors are not taken from the save";
}

} // namespace
