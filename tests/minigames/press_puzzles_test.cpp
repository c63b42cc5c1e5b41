// The board puzzles played by clicks: the combination lock's code with its reset on a wrong key, the
// barn gate's bars in threes, the relief's kinds turning together, the boxes turning with their
// neighbours, the card pairs and the jointed doll; each with its start guard and its saved state.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/barn_gate.h"
#include "minigames/bas_relief.h"
#include "minigames/box_rotate.h"
#include "minigames/card_pairs.h"
#include "minigames/combination_lock.h"
#include "minigames/jointed_doll.h"

#include <cmath>

namespace {

// Board tests here share these sprites. The square ones are 20 x 20, so the middle of an element
// lies 10 right of and 10 below its board point, which is what ClickAt adds; the 10 x 40 bar needs
// its own aiming and is pressed through GateTest::PressBar instead.
class PressPuzzleTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("tile", 20, 20);
        MakeSprite("tile_hi", 20, 20);
        MakeSprite("tile_face", 20, 20);
        MakeSprite("bar", 10, 40);
    }
    // Clicks the middle of a 20 x 20 element standing at the board point, then lets things settle.
    template <class Game> void ClickAt(Game& game, qelVector at, int settle = 0) {
        // Board points count from kOrigin while the mouse takes screen coordinates. An element at
        // (30, 0) is clicked at kOrigin + 40, kOrigin + 10.
        Click(game, kOrigin + at.x + 10.0f, kOrigin + at.y + 10.0f);
        // With the default of 0 the test sees the game straight after the click, which the box
        // tests need to catch a move in progress.
        Frames(game, settle);
    }
};

// ---- combination lock ----

class LockTest : public PressPuzzleTest {
protected:
    // Buttons 1 to 4 at x = 0, 30, 60, 90, pressed in 10 lower; button 2 starts pressed in; a kind-0
    // plate at x = 120.
    bool LoadLock(const std::string& code) {
        // The kind of a button doubles as the key value it enters, and need_position is where it
        // stands once pressed in. Because first_state puts button 2 in from the start, a test can
        // tell a reset that brings out the whole row from one that brings out just the entered
        // keys.
        TWordsDesc desc;
        desc.words = code;
        for (int k = 1; k <= 4; ++k) {
            TSpriteStates b = Element({"tile"}, {30.0f * (k - 1), 0});
            b.mutex = k;
            b.need_position = qelVector(30.0f * (k - 1), 10);
            b.first_state = k == 2 ? 1 : 0;
            desc.Sprites_Desc_States.push_back(b);
        }
        // The plate leaves mutex at its default, so it is a visible element that can be clicked
        // but has no key value.
        desc.Sprites_Desc_States.push_back(Element({"tile"}, {120, 0}));
        return LoadBoard(lock, desc);
    }
    // Twenty frames give the button time to arrive, since In compares its y exactly. The click
    // falls at y 10, the middle of a button that is out and the top edge of one that is in; cases
    // such as {3, 3} rely on the second press still counting.
    void Press(int key) { ClickAt(lock, {30.0f * (key - 1), 0}, 20); }
    // Keys count from 1 and elements from 0, so this holds while the four buttons stay first in
    // the description, in key order.
    bool In(int key) { return lock.elements[static_cast<size_t>(key - 1)].position.y == 10.0f; }

    CGameCombinationLock lock;
};

// Each key is judged as it is pressed, against the code's next place. With 3|1|4, pressing 1 first
// fails at once, and in {3, 3} the second 3 is compared with 1. A failure empties the entry as
// well as moving the buttons.
TEST_F(LockTest, PressesFollowTheCodeAndAWrongKeySendsEveryButtonBackOut) {
    const struct {
        std::vector<int> presses;
        std::vector<int> entered;
        std::vector<bool> in; // buttons 1 to 4 afterwards
        bool solved;
    } cases[] = {
        {{3, 1}, {3, 1}, {true, true, true, false}, false},
        {{3, 1, 2}, {}, {false, false, false, false}, false}, // also the button that started pressed in
        {{3, 1, 4}, {3, 1, 4}, {true, true, true, true}, true},
        {{3, 3}, {}, {false, false, false, false}, false},
        {{1}, {}, {false, false, false, false}, false},
        {{3, 1, 4, 4}, {3, 1, 4}, {true, true, true, true}, true}, // an opened lock takes no more presses
    };
    for (const auto& c : cases) {
        // One lock serves each case in turn, so this load has to undo the entry and the button
        // positions the case before left behind.
        ASSERT_TRUE(LoadLock("3|1|4")); // a new load starts a new entry
        // Cleared by hand so that the win of the third case can't be mistaken for a result of the
        // fourth.
        lock.solved = false;
        PassStartGuard(lock);
        for (int key : c.presses)
            Press(key);
        std::string name;
        for (int key : c.presses)
            name += std::to_string(key) + " ";
        EXPECT_EQ(lock.entered, c.entered) << name;
        for (int key = 1; key <= 4; ++key)
            EXPECT_EQ(In(key), c.in[static_cast<size_t>(key - 1)]) << name << "button " << key;
        EXPECT_EQ(lock.solved, c.solved) << name;
    }
}

TEST_F(LockTest, KeysWaitForTheStartGuardAndThePlateIsNoKey) {
    ASSERT_TRUE(LoadLock("3|1|4"));
    Press(3); // 20 frames of a sixtieth: still within the first 0.7 s
    EXPECT_TRUE(lock.entered.empty());
    // With the 20 frames of the press before, at least 50 have now run, about 0.83 s, which is
    // past the 0.7 s guard.
    Frames(lock, 30);
    Press(3);
    EXPECT_EQ(lock.entered, (std::vector<int>{3}));
    ClickAt(lock, {120, 0}, 20);
    EXPECT_EQ(lock.entered, (std::vector<int>{3})) << "the kind-0 plate enters nothing";
    // A button already in can be pressed again: it enters its value once more.
    lock.code = {3, 3, 1};
    Press(3);
    EXPECT_EQ(lock.entered, (std::vector<int>{3, 3}));
}

TEST_F(LockTest, ALockWithoutACodeIsRefused) {
    EXPECT_FALSE(LoadLock(""));
    EXPECT_TRUE(LoadLock("2"));
}

TEST_F(LockTest, ASavedTextRestoresNothingAndSaysSo) {
    ASSERT_TRUE(LoadLock("3|1|4"));
    PassStartGuard(lock);
    Press(3);
    // The array holds five values for the five elements, plate included, though just one key has
    // been entered. Reading it back answers false and must leave the running entry and the pressed
    // button as they are.
    const std::string text = lock.SerializeState();
    EXPECT_NE(text.find("<int_array size=\"5\">"), std::string::npos) << text;
    EXPECT_FALSE(lock.DeserializeState(text)) << "nothing was restored";
    EXPECT_EQ(lock.entered, (std::vector<int>{3}));
    EXPECT_TRUE(In(3));
}

// ---- barn gate ----

class GateTest : public PressPuzzleTest {
protected:
    // Bars at x = 0, 20, ... of which the wanted ones are down; a kind-1 post after them.
    bool LoadGate(int bars, std::vector<float> wanted) {
        // Here kind 0 marks a bar and kind 1 the post, the reverse of the lock's plate. The wanted
        // pattern travels in the x of the points, one point for each bar; its length is left to
        // the caller so that a mismatch can be tested.
        TWordsDesc desc;
        for (int i = 0; i < bars; ++i)
            desc.Sprites_Desc_States.push_back(Element({"bar"}, {20.0f * i, 0}));
        TSpriteStates post = Element({"tile"}, {20.0f * bars, 0});
        post.mutex = 1;
        desc.Sprites_Desc_States.push_back(post);
        for (float w : wanted)
            desc.points.push_back(qelVector(w, 0));
        return LoadBoard(gate, desc);
    }
    // Holds the button on a bar for one frame, then lets the slides run.
    void PressBar(int i, int settle = 60) {
        // Five units in is the middle of a bar 10 wide. The mouse leaves after one held frame so
        // that the frames that follow can't press anything else. The default of 60 outlasts the 24
        // updates of a slide down, 48 units at two each, and leaves time for bars to rise home.
        Mouse(kOrigin + 20.0f * i + 5.0f, kOrigin + 5.0f);
        Frame(gate, true);
        Mouse(-50, -50);
        Frames(gate, settle);
    }
    // As the tests read them, 0 is up, 3 sliding down, 1 down and 2 marked to rise.
    std::vector<int> States() {
        std::vector<int> states;
        for (const CBarnGate::TBar& bar : gate.bars)
            states.push_back(bar.state);
        return states;
    }
    CBarnGate gate;
};

// The wanted bars are 0, 2 and 3. Pressing 0, 1 and 2 brings down a wrong three, bar 2 stays as
// the last pressed, and so two more presses, 0 and 3, complete the right set.
TEST_F(GateTest, TheRightThreeBarsOpenTheGateAndAWrongThreeRiseButTheLast) {
    ASSERT_TRUE(LoadGate(5, {1, 0, 1, 1, 0}));
    EXPECT_EQ(gate.bars.size(), 5u) << "the post is no bar";
    PressBar(0, 10);
    EXPECT_EQ(States(), (std::vector<int>{3, 0, 0, 0, 0})) << "sliding down two units an update";
    EXPECT_FLOAT_EQ(gate.elements[0].position.y, 22.0f) << "eleven updates: the press and ten more";
    Frames(gate, 30);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(gate.elements[0].position.y, 48.0f) << "stops once another step would pass 50";
    PressBar(1);
    PressBar(2);
    // Three down but the wrong three: all but the last pressed one have risen home.
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(gate.elements[0].position, qelVector(0, 0));
    EXPECT_FALSE(gate.solved);
    PressBar(0);
    PressBar(3);
    EXPECT_TRUE(gate.solved);
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 2, 1, 0})) << "once solved, nothing rises any more";
    EXPECT_FLOAT_EQ(gate.elements[0].position.y, 48.0f);
}

TEST_F(GateTest, BarsWaitForSlidesAndForThreeUpAndTheWrongCountNeverSolves) {
    // A press needs three bars still up. In a gate of five the third press finds exactly three; in
    // this gate of three the first press leaves two, so no other can follow.
    ASSERT_TRUE(LoadGate(3, {1, 1, 0}));
    // Holding the button across two bars presses the second only after the first has come down.
    Mouse(kOrigin + 5.0f, kOrigin + 5.0f);
    Frame(gate, true);
    Mouse(kOrigin + 25.0f, kOrigin + 5.0f);
    Frame(gate, true);
    EXPECT_EQ(States(), (std::vector<int>{3, 0, 0}));
    // The button stays held on bar 1 while bar 0 finishes its 24 updates. When the slide no longer
    // blocks it, the number of bars up still does.
    Frames(gate, 30, true);
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 0})) << "two bars up: no third press";

    // The post (another kind) is no bar.
    ASSERT_TRUE(LoadGate(5, {1, 0, 1, 1, 0}));
    Mouse(kOrigin + 105.0f, kOrigin + 5.0f);
    Frame(gate, true);
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(gate.lastPressed, -1);

    // Bars 0, 2 and 3 agree with the four entries given and bar 4 stays up, so it is the differing
    // lengths alone that keep the gate shut.
    ASSERT_TRUE(LoadGate(5, {1, 0, 1, 1}));
    PressBar(0);
    PressBar(2);
    PressBar(3);
    EXPECT_FALSE(gate.solved) << "four wanted entries for five bars";
}

// A slide is not resumed: state 3 comes back as 1, and the bar counts as down at y 22 instead of
// going on to 48. Its home must still be y 0, or a later rise would stop at the saved height.
TEST_F(GateTest, ABarSavedMidSlideComesBackDownWhereItWas) {
    ASSERT_TRUE(LoadGate(5, {1, 0, 1, 1, 0}));
    PressBar(1, 10);
    ASSERT_EQ(States()[1], 3);
    CBarnGate restored;
    ASSERT_TRUE(Restore(gate, restored));
    EXPECT_EQ(restored.bars.size(), 5u) << "a second load lists no bar twice";
    std::vector<int> states;
    // States() reads the fixture's own gate, so the restored one is listed here.
    for (const CBarnGate::TBar& bar : restored.bars)
        states.push_back(bar.state);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(restored.elements[1].position.y, 22.0f);
    EXPECT_EQ(restored.elements[1].homePosition, qelVector(20, 0)) << "its home stays above";
}

// ---- bas-relief ----

class ReliefTest : public PressPuzzleTest {
protected:
    // Pieces at x = 0, 30, 60, 90: kinds 1, 1, 2, 3; piece 3 (kind 3) also turns kind 3 (itself) again.
    bool LoadRelief(std::vector<int> targets, int thirdTurnsAlso = 0) {
        // For this game mutex is the kind that turns together, angles the target in degrees, and
        // need_state a further kind turned by the same click, with 0 for none.
        TWordsDesc desc;
        const int kinds[] = {1, 1, 2, 3};
        for (int i = 0; i < 4; ++i) {
            TSpriteStates p = Element({"tile"}, {30.0f * i, 0});
            p.mutex = kinds[i];
            // Targets are given as ReliefDegrees reads them back: a piece turned to 45 reads 44
            // and one turned to 135 reads 134, while 90 reads 90. Writing 45 or 135 here would
            // name a value the pieces never show.
            p.angles = targets[static_cast<size_t>(i)];
            if (i == 3)
                p.need_state = thirdTurnsAlso;
            desc.Sprites_Desc_States.push_back(p);
        }
        desc.Sprites_Desc_States[2].first_angle = 90;
        desc.Sprites_Desc_States[3].first_angle = 45;
        return LoadBoard(relief, desc);
    }
    std::vector<int> Degrees() {
        std::vector<int> d;
        for (const TTemplateElement& e : relief.elements)
            d.push_back(ReliefDegrees(e.current_angle));
        return d;
    }
    CBasRelief relief;
};

// A click adds 45 degrees to each piece of the kind. Piece 3 starts at 45 and names its own kind,
// so it is turned once for the click and once for the name, ending at 135, read as 134.
TEST_F(ReliefTest, AClickTurnsItsKindAndTheKindItNames) {
    ASSERT_TRUE(LoadRelief({90, 90, 90, 134}, 3));
    EXPECT_EQ(Degrees(), (std::vector<int>{0, 0, 90, 44}));
    ClickAt(relief, {30, 0});
    EXPECT_EQ(Degrees(), (std::vector<int>{44, 44, 90, 44})) << "both kind-1 pieces, whichever was clicked";
    ClickAt(relief, {90, 0});
    EXPECT_EQ(Degrees(), (std::vector<int>{44, 44, 90, 134})) << "naming its own kind: two steps";
    // Each look at solved follows a Render; keep that order, as the flag is expected to be current
    // once the board has been drawn.
    relief.Render();
    EXPECT_FALSE(relief.solved);
    Click(relief, 400, 400); // empty space
    EXPECT_EQ(Degrees(), (std::vector<int>{44, 44, 90, 134}));
    ClickAt(relief, {0, 0});
    relief.Render();
    EXPECT_TRUE(relief.solved);
    // The kind-1 pieces stood on their target of 90, and another step takes them past it, so a
    // solved relief can become unsolved again.
    ClickAt(relief, {0, 0});
    relief.Render();
    EXPECT_FALSE(relief.solved) << "the flag follows the pieces";
}

TEST_F(ReliefTest, TheAnglesAreSavedAndOlderSavesKeepTheStartingAngles) {
    ASSERT_TRUE(LoadRelief({90, 90, 90, 44}));
    ClickAt(relief, {0, 0});
    ClickAt(relief, {0, 0});
    CBasRelief restored;
    ASSERT_TRUE(Restore(relief, restored));
    std::vector<int> d;
    for (const TTemplateElement& e : restored.elements)
        d.push_back(ReliefDegrees(e.current_angle));
    EXPECT_EQ(d, (std::vector<int>{90, 90, 90, 44}));
    restored.Render();
    EXPECT_TRUE(restored.solved);

    // A save holding only the positions restores them with the starting angles.
    CBasRelief old;
    // The saved y of 5 differs from the board's 0, which shows that the position really came from
    // the text. Home follows it here, unlike the gate's bars and the cards, whose homes stay where
    // the board puts them.
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = "<?xml version=\"1.0\" ?><Serialize><qel_vec_array size=\"4\">"
                       "<qel_vector><x>0</x><y>5</y></qel_vector><qel_vector><x>30</x><y>0</y></qel_vector>"
                       "<qel_vector><x>60</x><y>0</y></qel_vector><qel_vector><x>90</x><y>0</y></qel_vector>"
                       "</qel_vec_array></Serialize>";
    // The record supplies the description, from which the angles missing in the text are taken: 0
    // for piece 0 and 90 for piece 2.
    old.SetSceneRecord(&record);
    ASSERT_TRUE(old.LoadSavedState(&state, true));
    EXPECT_EQ(old.elements[0].position, qelVector(0, 5));
    EXPECT_EQ(old.elements[0].homePosition, qelVector(0, 5));
    EXPECT_EQ(ReliefDegrees(old.elements[0].current_angle), 0);
    EXPECT_EQ(ReliefDegrees(old.elements[2].current_angle), 90);
}

// ---- rotating boxes ----

class BoxesTest : public PressPuzzleTest {
protected:
    // 16 boxes of 20 on a 4 x 4 grid with 2 units between them; every box wants one quarter turn but
    // those listed, which want none.
    bool LoadBoxes(std::vector<int> wantNone = {}) {
        // Boxes are numbered along the rows: box 6 is column 2, row 1, and stands at (44, 22).
        // need_state is the number of quarter turns wanted, and the second and third pictures are
        // the normal and the right look.
        TWordsDesc desc;
        for (int i = 0; i < 16; ++i) {
            TSpriteStates b = Element({"tile", "tile_hi", "tile_face"}, {22.0f * (i % 4), 22.0f * (i / 4)});
            b.need_state = std::find(wantNone.begin(), wantNone.end(), i) == wantNone.end() ? 1 : 0;
            desc.Sprites_Desc_States.push_back(b);
        }
        return LoadBoard(boxes, desc);
    }
    // No settling frames, so that phase and group can be read while the move is under way.
    void ClickBox(int i) { ClickAt(boxes, {22.0f * (i % 4), 22.0f * (i / 4)}); }
    // first_state gives the starting turns and then goes on as the running count, so it is the
    // value to read after a move.
    std::vector<int> Turns() {
        std::vector<int> t;
        for (const TTemplateElement& e : boxes.elements)
            t.push_back(e.first_state);
        return t;
    }
    CGameBoxRotate boxes;
};

TEST_F(BoxesTest, AClickLiftsTurnsAndSettlesTheBoxWithItsNeighbours) {
    ASSERT_TRUE(LoadBoxes());
    ClickBox(6);
    EXPECT_EQ(boxes.phase, 0) << "clicks in the first 0.7 s are ignored";
    PassStartGuard(boxes);
    ClickBox(6);
    EXPECT_EQ(boxes.phase, 3);
    // Box 6 takes along 7 at its right and 2 above it, but not 5 or 10. Don't read this as a rule
    // for the whole grid: the next test has box 0 turning alone although box 1 stands beside it.
    EXPECT_EQ(boxes.group, (std::vector<int>{6, 7, 2}));
    ClickBox(0); // ignored during a move
    Frames(boxes, 120);
    EXPECT_EQ(boxes.phase, 0);
    std::vector<int> expected(16, 0);
    expected[6] = expected[7] = expected[2] = 1;
    EXPECT_EQ(Turns(), expected);
    // A quarter turn is 1.57, not half of pi; the two differ by about 0.0008, which this tolerance
    // would not let pass.
    EXPECT_NEAR(boxes.elements[6].current_angle, 1.57f, 1e-4f);
    EXPECT_FLOAT_EQ(boxes.elements[6].scale, 1.0f);
    EXPECT_EQ(boxes.elements[6].sprites[0], sprites["tile_face"].get()) << "a right box shows its right look";
    EXPECT_EQ(boxes.elements[0].sprites[0], sprites["tile_hi"].get()) << "the others their normal look";
    EXPECT_FALSE(boxes.solved);
}

TEST_F(BoxesTest, TheLastRightTurnSolvesAndTheTurnsAreSaved) {
    std::vector<int> wantNone;
    // With box 0 the only one wanting a turn, a single click decides the game, and any other box
    // turning along would spoil the win.
    for (int i = 0; i < 16; ++i)
        if (i != 0)
            wantNone.push_back(i);
    ASSERT_TRUE(LoadBoxes(wantNone));
    PassStartGuard(boxes);
    ClickBox(0); // a corner turns alone
    Frames(boxes, 120);
    EXPECT_TRUE(boxes.solved);
    // Just the count is changed, not the angle. The restored 4.71 therefore has to be worked out
    // from the saved turns.
    boxes.elements[5].first_state = 3;
    CGameBoxRotate restored;
    ASSERT_TRUE(Restore(boxes, restored));
    std::vector<int> t;
    for (const TTemplateElement& e : restored.elements)
        t.push_back(e.first_state);
    std::vector<int> expected(16, 0);
    expected[0] = 1;
    expected[5] = 3;
    EXPECT_EQ(t, expected);
    EXPECT_NEAR(restored.elements[5].current_angle, 3 * 1.57f, 1e-4f);
    EXPECT_EQ(restored.elements[0].sprites[0], sprites["tile_face"].get());
}

// ---- card pairs ----

class CardsTest : public PressPuzzleTest {
protected:
    // Cards at x = 0, 30, 60, 90 of kinds 1, 2, 1, 2 (and a kind-0 frame when asked).
    bool LoadCards(bool frame = false) {
        // Cards 0 and 2 make one pair, 1 and 3 the other. Slot 0 of the pictures is the one on
        // show; the slots after it are what can be copied there, the face being number 3.
        TWordsDesc desc;
        const int kinds[] = {1, 2, 1, 2};
        for (int i = 0; i < 4; ++i) {
            TSpriteStates c = Element({"tile", "tile", "tile_hi", "tile_face"}, {30.0f * i, 0});
            c.mutex = kinds[i];
            desc.Sprites_Desc_States.push_back(c);
        }
        if (frame)
            desc.Sprites_Desc_States.push_back(Element({"tile"}, {0, 100}));
        return LoadBoard(cards, desc);
    }
    void Turn(int i) { ClickAt(cards, {30.0f * i, 0}); }
    // The mouse is moved off so no card stays under it, and each frame is drawn as well as
    // updated, for 120 frames, so that turning, comparing and shrinking have all ended before a
    // test looks.
    void Settle() {
        Mouse(-50, -50);
        for (int i = 0; i < 120; ++i) {
            Frame(cards, false);
            cards.Render();
        }
    }
    CGameCard cards;
};

TEST_F(CardsTest, AMatchedPairShrinksAwayAndAnUnmatchedOneTurnsBack) {
    ASSERT_TRUE(LoadCards());
    Turn(0);
    EXPECT_EQ(cards.firstPick, -1) << "clicks in the first 0.3 s are ignored";
    PassStartGuard(cards);
    Turn(0);
    Turn(0);
    EXPECT_EQ(cards.firstPick, 0);
    EXPECT_EQ(cards.secondPick, -1) << "the first pick again is no second pick";
    Turn(1);
    EXPECT_EQ(cards.secondPick, 1);
    Settle();
    EXPECT_EQ(cards.elements[0].sprites[0], sprites["tile"].get()) << "turned back";
    EXPECT_EQ(cards.elements[0].position, qelVector(0, 0));
    // Card 0 can be picked afresh because the unmatched pair has been let go. A matched card is
    // not deleted but parked at (1500, 1500), so indexes keep their meaning, and the game is won
    // when the fourth card is there.
    Turn(0);
    Turn(2);
    Settle();
    EXPECT_EQ(cards.elements[0].position, qelVector(1500, 1500));
    EXPECT_EQ(cards.elements[2].position, qelVector(1500, 1500));
    EXPECT_FALSE(cards.solved);
    Turn(1);
    Turn(3);
    Settle();
    EXPECT_TRUE(cards.solved);
}

TEST_F(CardsTest, FlipsRunTheirPhasesAndEndOneAnUpdate) {
    ASSERT_TRUE(LoadCards());
    PassStartGuard(cards);
    // Jobs are set by hand as phase, card and picture number, and RunFlipJobs is called directly,
    // so no mouse or frame timing comes in. Two finished jobs wait at once to show that they leave
    // one by one.
    cards.flips = {{CGameCard::kFlipGrow, 0, 3}, {CGameCard::kFlipDone, 1, 3}, {CGameCard::kFlipDone, 2, 3}};
    cards.RunFlipJobs(0.1f);
    EXPECT_EQ(cards.flips.size(), 2u) << "only one finished job leaves per update";
    EXPECT_NEAR(cards.elements[0].scale, 1.5f, 1e-5f);
    cards.RunFlipJobs(0.1f);
    EXPECT_EQ(cards.flips.front().phase, CGameCard::kFlipShrink);
    // Three more updates take the card down to no width, and the picture changes in the updates
    // after that, so the swap is never seen on an open card.
    for (int i = 0; i < 3; ++i)
        cards.RunFlipJobs(0.1f);
    EXPECT_NEAR(cards.elements[0].scale, 0.0f, 1e-5f);
    EXPECT_NE(cards.elements[0].sprites[0], sprites["tile_face"].get()) << "the face shows only once flat";
    cards.RunFlipJobs(0.1f);
    cards.RunFlipJobs(0.1f);
    EXPECT_EQ(cards.elements[0].sprites[0], sprites["tile_face"].get());
    // The card has four pictures, so 9 is out of range, and a null element is accepted too.
    EXPECT_EQ(cards.ShowElementState(&cards.elements[0], 9), 4) << "past the pictures: nothing changes";
    EXPECT_EQ(cards.ShowElementState(nullptr, 1), 0);
}

TEST_F(CardsTest, AFrameNeverLeavesAndRemovedCardsComeBackOffTheBoard) {
    ASSERT_TRUE(LoadCards(true));
    PassStartGuard(cards);
    // The order 0, 2, 1, 3 picks matching pairs, and settling after each second card lets a pair
    // leave before the next pick.
    for (int i : {0, 2, 1, 3}) {
        Turn(i);
        if (i == 2 || i == 3)
            Settle();
    }
    EXPECT_EQ(cards.elements[3].position, qelVector(1500, 1500));
    EXPECT_FALSE(cards.solved) << "the kind-0 frame stays in its place";
    // Card 1 is put back by hand so that one save holds both a removed card and one still in
    // place.
    cards.elements[1].position = qelVector(30, 0);
    CGameCard restored;
    ASSERT_TRUE(Restore(cards, restored));
    EXPECT_EQ(restored.elements[0].position, qelVector(1500, 1500));
    EXPECT_EQ(restored.elements[1].position, qelVector(30, 0));
    EXPECT_EQ(restored.elements[0].homePosition, qelVector(0, 0)) << "homes stay where the board puts them";
}

// ---- jointed doll ----

class DollTest : public PressPuzzleTest {
protected:
    void SetUp() override {
        PressPuzzleTest::SetUp();
        // A limb 40 long and 10 thick, hanging from its pivot at the middle of its left end.
        MakeSprite("limb", 40, 10)->hotY = 5.0f;
    }
    // The body (joint 1, no poses) at (50, 50); the arm (joint 2) from the body's pivot, 0/30/60 degrees;
    // the hand (joint 3) 40 along the arm, 0/90 degrees.
    bool LoadDoll(int armParent = 1, int handParent = 2, std::vector<int> need = {0, 0, 0}) {
        // mutex is a joint's number and sequence the number of the joint it hangs from, not a
        // place in the list: handParent 2 becomes parent index 1. Animations lists the pose angles
        // in degrees and need_state the pose wanted. The tile has no joint number and so adds no
        // joint.
        TWordsDesc desc;
        TSpriteStates body = Element({"limb"}, {50, 50});
        body.mutex = 1;
        body.need_state = need[0];
        TSpriteStates arm = Element({"limb"}, {0, 0});
        arm.mutex = 2;
        arm.sequence = armParent;
        arm.Animations = {"0", "30", "60"};
        arm.first_state = -1;
        arm.need_state = need[1];
        TSpriteStates hand = Element({"limb"}, {40, 0});
        hand.mutex = 3;
        hand.sequence = handParent;
        hand.Animations = {"0", "90"};
        hand.need_state = need[2];
        desc.Sprites_Desc_States = {body, arm, hand, Element({"tile"}, {300, 300})};
        return LoadBoard(doll, desc);
    }
    CDoll doll;
};

TEST_F(DollTest, ALimbCyclesThroughItsPosesAndCarriesItsChildren) {
    ASSERT_TRUE(LoadDoll(1, 2, {0, 1, 1}));
    ASSERT_EQ(doll.joints.size(), 3u);
    CDoll::TJoint& arm = doll.joints[1];
    const float degree = 3.1415927f / 180.0f;
    // Pose index after each click (first_state -1 starts at pose 1) and the arm's angle.
    const struct {
        unsigned pose;
        float degrees;
    } poses[] = {{1, 30}, {2, 60}, {0, 0}, {1, 30}};
    // SetPose with -1 steps to the next pose and wraps after the last, so the arm's three poses
    // run 1, 2, 0, 1.
    for (size_t k = 0; k < std::size(poses); ++k) {
        EXPECT_EQ(arm.poseIndex, poses[k].pose) << "after " << k << " clicks";
        EXPECT_NEAR(arm.angle, poses[k].degrees * degree, 1e-5f);
        doll.SetPose(arm, -1);
    }
    // The loop's fourth step has left the arm at pose 2; a number from 0 up picks that pose
    // directly and brings back 30 degrees.
    doll.SetPose(arm, 1);
    // The hand hangs 40 along the arm: at 30 degrees its pivot has turned with the arm.
    const qelVector hand = doll.WorldTransform(doll.joints[2]).Translation();
    // That is about (84.6, 70). The hand's own pose is still 0 degrees, so its total angle is the
    // arm's 30.
    EXPECT_NEAR(hand.x, 50.0f + 40.0f * std::cos(30 * degree), 1e-3f);
    EXPECT_NEAR(hand.y, 50.0f + 40.0f * std::sin(30 * degree), 1e-3f);
    EXPECT_NEAR(doll.TotalAngle(doll.joints[2]), 30 * degree, 1e-5f);

    // Clicks: ignored in the first 0.7 s; then a click on the hand (its tip, turned with the arm) turns it.
    const qelVector tip(kOrigin + hand.x + 35.0f * std::cos(30 * degree),
                        kOrigin + hand.y + 35.0f * std::sin(30 * degree));
    // The point lies 35 along the hand's 40, well beyond the arm, which ends at the hand's pivot,
    // so the click can't turn the arm instead. The second click gives the hand pose 1 and, with
    // the arm at 1, meets the wanted {0, 1, 1}.
    Click(doll, tip.x, tip.y);
    EXPECT_EQ(doll.joints[2].poseIndex, 0u);
    PassStartGuard(doll);
    Click(doll, tip.x, tip.y);
    EXPECT_EQ(doll.joints[2].poseIndex, 1u);
    EXPECT_TRUE(doll.solved);
}

// A limb's place is measured through its parents up to one that has none, and a loop has no such
// end. That is why a loop refuses the whole doll, while an unknown parent number just makes the
// limb a root with parent -1.
TEST_F(DollTest, LimbsHangingFromThemselvesAreRefusedAndAMissingParentIsNone) {
    EXPECT_FALSE(LoadDoll(2, 2)) << "the arm hangs from itself";
    EXPECT_TRUE(doll.joints.empty());
    EXPECT_FALSE(LoadDoll(3, 2)) << "arm and hand hang from each other";
    ASSERT_TRUE(LoadDoll(7, 2)) << "no joint 7: the arm has no parent";
    EXPECT_EQ(doll.joints[1].parent, -1);
    EXPECT_EQ(doll.joints[2].parent, 1);
}

TEST_F(DollTest, PosesAreSavedAndAnIndexPastThePosesRestoresAsTheFirst) {
    ASSERT_TRUE(LoadDoll());
    doll.SetPose(doll.joints[1], 2);
    doll.SetPose(doll.joints[2], 1);
    CDoll restored;
    ASSERT_TRUE(Restore(doll, restored));
    EXPECT_EQ(restored.joints[1].poseIndex, 2u);
    EXPECT_EQ(restored.joints[2].poseIndex, 1u);
    // The three values go to body, arm and hand. The arm has poses 0 to 2 and the hand 0 and 1, so
    // 7 and -1 both fall outside and become 0, and the text as a whole is still accepted.
    EXPECT_TRUE(restored.DeserializeState("<?xml version=\"1.0\" ?><Serialize><int_array size=\"3\">"
                                          "<param>0</param><param>7</param><param>-1</param></int_array>"
                                          "</Serialize>"));
    EXPECT_EQ(restored.joints[1].poseIndex, 0u);
    EXPECT_EQ(restored.joints[2].poseIndex, 0u);
}

} // namespace
