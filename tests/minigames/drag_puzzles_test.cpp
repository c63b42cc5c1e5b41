// The board puzzles played by dragging: the clock's hands in twelfths with the time judged on letting go,
// the collector's pieces held on their rails, the door dials turned round their centres or swapped, the
// crossed bars over their contacts, and the garden door's pieces carried into sockets; each with its
// saved state.
#include "half_turn.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/bars_door.h"
#include "minigames/clock_game.h"
#include "minigames/collector_puzzle.h"
#include "minigames/dials_door.h"
#include "minigames/garden_door.h"

#include <cmath>

namespace {

class DragPuzzleTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("tile", 20, 20);
        MakeSprite("tile_hi", 20, 20);
        MakeSprite("tile_face", 20, 20);
        qelSprite* dot = MakeSprite("dot", 30, 30);
        dot->hotX = dot->hotY = 15.0f;
    }
    // Moves to a screen point, presses there, moves through the others with the button held, and lets go.
    template <class Game> void Drag(Game& game, std::vector<qelVector> path, bool release = true) {
        Mouse(path.front().x, path.front().y);
        Frame(game, false);
        Frame(game, true);
        for (size_t i = 1; i < path.size(); ++i) {
            Mouse(path[i].x, path[i].y);
            Frame(game, true);
        }
        if (release)
            Frame(game, false);
    }
    static qelVector Screen(float x, float y) { return qelVector(kOrigin + x, kOrigin + y); }
};

// ---- clock ----

class ClockTest : public DragPuzzleTest {
protected:
    // The face's centre at (100, 100) of the board; the hour hand's twelve elements on it, the minute
    // hand's twelve around it at 60 units in their directions (minus the missing ones).
    bool LoadClock(std::vector<qelVector> points, std::vector<int> missingMinutes = {}) {
        TWordsDesc desc;
        for (int n = 1; n <= 12; ++n)
            desc.Sprites_Desc_States.push_back(Element({"dot"}, {100, 100}));
        for (int n = 1; n <= 12; ++n) {
            if (std::find(missingMinutes.begin(), missingMinutes.end(), n) != missingMinutes.end())
                continue;
            TSpriteStates m = Element({"dot"}, MinuteAt(n));
            m.mutex = 1;
            desc.Sprites_Desc_States.push_back(m);
        }
        desc.points = std::move(points);
        return LoadBoard(clock, desc);
    }
    static qelVector MinuteAt(int n, float radius = 60.0f) {
        const float a = static_cast<float>(n - 3) * kPi / 6.0f;
        return qelVector(100.0f + radius * std::cos(a), 100.0f + radius * std::sin(a));
    }
    static qelVector ScreenAt(int n, float radius = 80.0f) {
        const qelVector p = MinuteAt(n, radius);
        return Screen(p.x, p.y);
    }
    // The numbers of the visible hour and minute elements (0 for none).
    std::pair<int, int> Shown() {
        int hour = 0, minute = 0, h = 0, m = 0;
        for (const TTemplateElement& e : clock.elements) {
            const int n = e.mutex == 0 ? ++h : ++m;
            if (e.visible)
                (e.mutex == 0 ? hour : minute) = n;
        }
        return {hour, minute};
    }
    CClock clock;
};

TEST_F(ClockTest, HandsTurnInTwelfthsAndTheTimeIsJudgedWhenAHandIsLetGo) {
    ASSERT_TRUE(LoadClock({{3, 12}, {6, 3}}));
    EXPECT_EQ(Shown(), std::make_pair(3, 12));
    // The minute hand from 12 round to 3.
    Drag(clock, {ScreenAt(12, 60), ScreenAt(1), ScreenAt(2), ScreenAt(3)});
    EXPECT_EQ(clock.minute, 3);
    EXPECT_EQ(Shown(), std::make_pair(3, 3));
    EXPECT_FALSE(clock.solved);
    // The hour hand passes over 6 and is let go at 7: not solved.
    Drag(clock, {Screen(100, 100), ScreenAt(4), ScreenAt(6), ScreenAt(7)});
    EXPECT_EQ(clock.hour, 7);
    EXPECT_FALSE(clock.solved);
    // Back to 6 and let go there.
    Drag(clock, {Screen(100, 100), ScreenAt(6)});
    EXPECT_EQ(Shown(), std::make_pair(6, 3));
    EXPECT_TRUE(clock.solved);
    EXPECT_EQ(clock.dragState, 0);
    EXPECT_EQ(clock.draggedKind, -1);
}

TEST_F(ClockTest, ATimeWithoutATargetNeverSolvesAndAMissingPositionShowsNoHand) {
    ASSERT_TRUE(LoadClock({{3, 3}}));
    Drag(clock, {Screen(100, 100), ScreenAt(6), ScreenAt(3)});
    EXPECT_FALSE(clock.solved) << "one entry of points: no target time";

    // Eleven minute elements: position 12 has none.
    ASSERT_TRUE(LoadClock({{3, 1}, {3, 2}}, {12}));
    Drag(clock, {ScreenAt(1, 60), ScreenAt(12)}, false);
    EXPECT_EQ(Shown().second, 0) << "no element for 12: the minute hand shows nothing";
    EXPECT_EQ(clock.dragged, nullptr);
    Mouse(ScreenAt(11).x, ScreenAt(11).y);
    Frame(clock, true);
    EXPECT_EQ(Shown().second, 11) << "the hand comes back where a position has its element";
    Frame(clock, false);
}

TEST_F(ClockTest, TheHandsAreSavedAndOlderSavesShowTheStartingTime) {
    ASSERT_TRUE(LoadClock({{3, 12}, {6, 3}}));
    Drag(clock, {Screen(100, 100), ScreenAt(9)});
    Drag(clock, {ScreenAt(12, 60), ScreenAt(5)});
    ASSERT_EQ(Shown(), std::make_pair(9, 5));
    CClock restored;
    ASSERT_TRUE(Restore(clock, restored));
    EXPECT_EQ(restored.hour, 9);
    EXPECT_EQ(restored.minute, 5);
    std::swap(clock.elements, restored.elements);
    EXPECT_EQ(Shown(), std::make_pair(9, 5));
    std::swap(clock.elements, restored.elements);

    // A save of positions only (as older games wrote), and one with a value off the face.
    for (const char* extra : {"", "<int_array size=\"2\"><param>13</param><param>5</param></int_array>"}) {
        CClock old;
        TSavedGameState state;
        state.game_path = record.path;
        state.scene_text = std::string("<?xml version=\"1.0\" ?><Serialize><qel_vec_array size=\"1\">"
                                       "<qel_vector><x>100</x><y>100</y></qel_vector></qel_vec_array>") +
                           extra + "</Serialize>";
        old.SetSceneRecord(&record);
        ASSERT_TRUE(old.LoadSavedState(&state, true)) << extra;
        EXPECT_EQ(old.hour, 3) << extra;
        EXPECT_EQ(old.minute, 12) << extra;
    }
}

// ---- sliding collector ----

class CollectorTest : public DragPuzzleTest {
protected:
    // A piece at (0, 0) on a rail from (0, 0) to (100, 0) that wants (80, 0) within 5; scenery below it.
    bool LoadCollector() {
        TWordsDesc desc;
        TSpriteStates piece = Element({"tile", "tile", "tile_hi", "tile_face"}, {0, 0});
        piece.mutex = 1;
        piece.need_position = qelVector(80, 0);
        piece.min_length = 5;
        piece.particle_fx_delta = qelVector(0, 0);
        piece.particle_fx_highlight_delta = qelVector(100, 0);
        desc.Sprites_Desc_States = {piece, Element({"tile"}, {0, 40})};
        return LoadBoard(collector, desc);
    }
    TTemplateElement& Piece() { return collector.elements[0]; }
    CCollectorPuzzle collector;
};

TEST_F(CollectorTest, APieceFollowsTheMouseOnlyAlongItsRail) {
    // Where the piece rests after dragging it (grabbed at its middle) through the board points.
    const struct {
        std::vector<qelVector> through;
        qelVector rests;
    } cases[] = {
        {{{50, 0}}, {50, 0}},
        {{{50, 30}}, {50, 0}},          // off the line: taken onto it
        {{{50, 0}, {150, 0}}, {50, 0}}, // past the end: it stays where it last was
        {{{50, 0}, {99, 0}}, {99, 0}},
        {{{-20, 0}}, {0, 0}},
        {{{60, 0}, {100.4f, 0}}, {100.4f, 0}}, // within a unit of the rail still counts
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadCollector());
        PassStartGuard(collector);
        std::vector<qelVector> path = {Screen(10, 10)};
        for (const qelVector& p : c.through)
            path.push_back(Screen(p.x + 10, p.y + 10));
        Drag(collector, path);
        EXPECT_NEAR(Piece().position.x, c.rests.x, 1e-3f) << c.through.back().x;
        EXPECT_NEAR(Piece().position.y, c.rests.y, 1e-3f) << c.through.back().x;
        EXPECT_EQ(Piece().sprites[0], sprites["tile"].get()) << "let go away from its target";
        EXPECT_FALSE(collector.solved);
    }
}

TEST_F(CollectorTest, APieceLetGoWithinItsDistanceSnapsOntoItsTarget) {
    ASSERT_TRUE(LoadCollector());
    Drag(collector, {Screen(10, 10), Screen(60, 10)});
    EXPECT_EQ(Piece().position, qelVector(0, 0)) << "nothing moves in the first 0.7 s";
    PassStartGuard(collector);
    Drag(collector, {Screen(10, 10), Screen(84, 10)}); // 6 from the target
    EXPECT_EQ(Piece().position, qelVector(74, 0));
    EXPECT_FALSE(collector.solved);
    Drag(collector, {Screen(84, 10), Screen(85, 10)}); // exactly 5
    EXPECT_EQ(Piece().position, qelVector(80, 0));
    EXPECT_EQ(Piece().sprites[0], sprites["tile_face"].get());
    EXPECT_TRUE(collector.solved);
    // The scenery cannot be picked.
    Drag(collector, {Screen(10, 50), Screen(60, 50)});
    EXPECT_EQ(collector.elements[1].position, qelVector(0, 40));

    CCollectorPuzzle restored;
    ASSERT_TRUE(Restore(collector, restored));
    EXPECT_EQ(restored.elements[0].position, qelVector(80, 0));
    EXPECT_EQ(restored.elements[0].sprites[0], sprites["tile_face"].get()) << "restored on its target";
}

// ---- dials door ----

class DialsTest : public DragPuzzleTest {
protected:
    void SetUp() override {
        DragPuzzleTest::SetUp();
        // The game's move of the mouse is what the next frame reads.
        g_MiniGameMouseMover = [this](const qelVector& p) {
            moved.push_back(p);
            input.mouse = p;
        };
        qelSprite* wheel = MakeSprite("wheel", 160, 160);
        wheel->hotX = wheel->hotY = 80.0f;
    }
    void TearDown() override {
        g_MiniGameMouseMover = nullptr;
        DragPuzzleTest::TearDown();
    }
    // Dials (centred 160 x 160) at (100, 100) and (300, 100) of the board wanting the angles given,
    // within -10 to +10 degrees; a kind-1 frame between them.
    bool LoadDials(int first0, int first1, int want0, int want1) {
        TWordsDesc desc;
        TSpriteStates a = Element({"wheel"}, {100, 100});
        a.first_angle = first0;
        a.angles = want0;
        TSpriteStates b = Element({"wheel"}, {300, 100});
        b.first_angle = first1;
        b.angles = want1;
        TSpriteStates frame = Element({"tile"}, {190, 90});
        frame.mutex = 1;
        desc.Sprites_Desc_States = {a, b, frame};
        desc.points = {{-10, 10}};
        return LoadBoard(dials, desc);
    }
    // The screen point at `degrees` and 70 units from a dial's centre.
    static qelVector On(int dial, float degrees) {
        const float a = degrees * kPi / 180.0f;
        return Screen(100.0f + 200.0f * dial + 70.0f * std::cos(a), 100.0f + 70.0f * std::sin(a));
    }
    float Degrees(int dial) { return dials.elements[static_cast<size_t>(dial)].current_angle * 180.0f / kPi; }

    CDoorAdel dials;
    std::vector<qelVector> moved;
};

TEST_F(DialsTest, ADialTurnsWithTheMouseRoundItsCentreAndTheMouseStaysOnIt) {
    ASSERT_TRUE(LoadDials(0, 0, 90, 0));
    Drag(dials, {On(0, 0), On(0, 30), On(0, 60), On(0, 90)});
    EXPECT_NEAR(Degrees(0), 90.0f, 1.0f);
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(moved.back().x, On(0, 90).x, 1.01f) << "the mouse is kept on the grabbed point";
    EXPECT_NEAR(moved.back().y, On(0, 90).y, 1.01f);
    EXPECT_TRUE(dials.solved);
    EXPECT_EQ(dials.dragged, nullptr);
    // Across the zero direction: from 350 to 10 degrees is 20 degrees forwards.
    ASSERT_TRUE(LoadDials(350, 0, 0, 0));
    dials.solved = false;
    Drag(dials, {On(0, 350), On(0, 10)}, false);
    EXPECT_NEAR(Degrees(0), 370.0f, 1.0f);
    Frame(dials, false);
    EXPECT_NEAR(Degrees(0), 9.7f, 1.0f) << "normalised on letting go";
    EXPECT_TRUE(dials.solved);
    // And back the other way.
    Drag(dials, {On(0, 10), On(0, 340)});
    EXPECT_NEAR(Degrees(0), 340.0f, 1.0f);
    EXPECT_FALSE(dials.solved);
}

TEST_F(DialsTest, TwoClickedDialsSwapTheirAnglesAndATurnDropsTheFirstChoice) {
    ASSERT_TRUE(LoadDials(90, 0, 0, 110));
    Drag(dials, {On(0, 0)});
    EXPECT_EQ(dials.firstCandidate, &dials.elements[0]);
    Drag(dials, {On(0, 0)});
    EXPECT_EQ(dials.state, 7);
    Frame(dials, false);
    EXPECT_EQ(dials.state, 0) << "a dial swapped with itself: dropped";
    EXPECT_EQ(dials.firstCandidate, nullptr);
    EXPECT_NEAR(Degrees(0), 90.0f, 0.1f) << "normalised to hundredths";
    // A turned dial drops a pending choice.
    Drag(dials, {On(1, 0)});
    Drag(dials, {On(0, 0), On(0, 20)});
    EXPECT_EQ(dials.firstCandidate, nullptr);
    EXPECT_NEAR(Degrees(0), 110.0f, 1.0f);
    // Dial 1 then dial 0: they glide to each other's angles at 3 radians a second.
    Drag(dials, {On(1, 0)});
    Drag(dials, {On(0, 0)});
    ASSERT_EQ(dials.state, 7);
    const float dial1 = Degrees(1);
    Frames(dials, 5);
    EXPECT_GT(Degrees(1), dial1) << "on its way";
    EXPECT_FALSE(dials.solved);
    Frames(dials, 60);
    EXPECT_EQ(dials.state, 0);
    EXPECT_NEAR(Degrees(0), 0.0f, 0.01f);
    EXPECT_NEAR(Degrees(1), 110.0f, 1.0f);
    EXPECT_TRUE(dials.solved);

    CDoorAdel restored;
    ASSERT_TRUE(Restore(dials, restored));
    EXPECT_FLOAT_EQ(restored.elements[1].current_angle, dials.elements[1].current_angle);
}

// ---- crossed bars door ----

class BarsTest : public DragPuzzleTest {
protected:
    void SetUp() override {
        DragPuzzleTest::SetUp();
        qelSprite* bar = MakeSprite("bar", 60, 6);
        bar->hotX = 30.0f;
        bar->hotY = 3.0f;
        MakeSprite("contact", 10, 10);
    }
    // Bar A level at (50, 50), bar B level at (150, 50); contacts centred at (100, 50), on A's line past
    // its end, and at (50, 80).
    bool LoadBars(bool clickTurns) {
        TWordsDesc desc;
        TSpriteStates a = Element({"bar", "bar", "bar", "bar"}, {50, 50});
        a.mutex = 1;
        TSpriteStates b = a;
        b.position = qelVector(150, 50);
        TSpriteStates c1 = Element({"contact"}, {95, 45});
        c1.mutex = 2;
        TSpriteStates c2 = Element({"contact"}, {45, 75});
        c2.mutex = 2;
        desc.Sprites_Desc_States = {a, b, c1, c2};
        desc.type_no_demo = clickTurns;
        desc.steam_time = 0.5f;
        return LoadBoard(bars, desc);
    }
    CDoorPolice bars;
};

TEST_F(BarsTest, ContactsOnBarLinesAndCrossedBarsOpenTheDoorAfterTheWait) {
    ASSERT_TRUE(LoadBars(true));
    Drag(bars, {Screen(150, 50)});
    Drag(bars, {Screen(150, 50)});
    EXPECT_NEAR(bars.elements[1].current_angle, kPi / 2.0f, 1e-5f) << "two clicks: a quarter turn";
    EXPECT_EQ(bars.touched.size(), 1u) << "the contact on A's line beyond its end";
    // Dragged away and back to the same spot: a click, so it turns again.
    Drag(bars, {Screen(150, 50), Screen(160, 50), Screen(150, 50)});
    EXPECT_NEAR(bars.elements[1].current_angle, 3.0f * kPi / 4.0f, 1e-5f);
    for (int i = 0; i < 3; ++i)
        Drag(bars, {Screen(150, 50)});
    EXPECT_NEAR(bars.elements[1].current_angle, 3.0f * kPi / 2.0f, 1e-5f);
    EXPECT_EQ(bars.state, 0);
    // Upright now: carried onto A's middle it crosses A and lies on the second contact.
    Drag(bars, {Screen(150, 50), Screen(120, 50), Screen(50, 50)});
    EXPECT_EQ(bars.elements[1].position, qelVector(50, 50));
    EXPECT_EQ(bars.touched.size(), 2u);
    EXPECT_EQ(bars.state, 9);
    EXPECT_FALSE(bars.solved) << "the effect plays first";
    Frames(bars, 20);
    EXPECT_FALSE(bars.solved);
    Frames(bars, 20);
    EXPECT_TRUE(bars.solved);

    CDoorPolice restored;
    ASSERT_TRUE(Restore(bars, restored));
    EXPECT_EQ(restored.elements[1].position, qelVector(50, 50));
    EXPECT_NEAR(restored.elements[1].current_angle, kPi / 2.0f + kPi, 1e-4f);
    EXPECT_EQ(restored.touched.size(), 2u) << "the touched contacts are found again";
}

TEST_F(BarsTest, WithoutClickTurnsAClickLeavesTheBarAsItIs) {
    ASSERT_TRUE(LoadBars(false));
    Drag(bars, {Screen(150, 50)});
    EXPECT_EQ(bars.elements[1].current_angle, 0.0f);
    Drag(bars, {Screen(150, 50), Screen(150, 70)});
    EXPECT_EQ(bars.elements[1].position, qelVector(150, 70));
    EXPECT_EQ(bars.state, 0);
}

// ---- garden door ----

class GardenTest : public DragPuzzleTest {
protected:
    // Tray pieces (kind 0) at (0, 0) and (30, 0); two pictures of kind 1 at (100, 0) and (130, 0); a
    // picture of kind 3 at (160, 0); sockets: kind 101 at (100, 0), 103 at (160, 0), 100 (the pieces' own
    // kind) at (0, 60). Solved when no tray piece and two kind-1 pictures show.
    bool LoadGarden() {
        TWordsDesc desc;
        auto element = [](qelVector at, int kind) {
            TSpriteStates e = Element({"tile"}, at);
            e.mutex = kind;
            return e;
        };
        desc.Sprites_Desc_States = {element({0, 0}, 0),     element({30, 0}, 0),  element({100, 0}, 1),
                                    element({130, 0}, 1),   element({160, 0}, 3), element({100, 0}, 101),
                                    element({160, 0}, 103), element({0, 60}, 100)};
        desc.max_count = 4;
        desc.points = {{0, 0}, {0, 2}};
        return LoadBoard(garden, desc);
    }
    std::vector<bool> Visible() {
        std::vector<bool> v;
        for (size_t i = 0; i < 5; ++i)
            v.push_back(garden.elements[i].visible);
        return v;
    }
    void Settle() {
        Mouse(-50, -50);
        Frames(garden, 60);
    }
    CDoorGarden garden;
};

TEST_F(GardenTest, PiecesDroppedOnSocketsShowTheirPicturesAndOthersGlideBack) {
    ASSERT_TRUE(LoadGarden());
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, false, false}));
    Drag(garden, {Screen(10, 10), Screen(60, 30), Screen(110, 10)});
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(garden.elements[0].position, qelVector(0, 0)) << "used up at its home";
    EXPECT_FALSE(garden.solved);
    // Dropped on empty space, then on the socket of its own kind: it glides back each time.
    for (qelVector to : {Screen(60, 120), Screen(10, 70)}) {
        Drag(garden, {Screen(40, 10), to});
        EXPECT_EQ(garden.state, 6);
        EXPECT_TRUE(garden.elements[1].visible);
        Settle();
        EXPECT_EQ(garden.state, 0);
        EXPECT_EQ(garden.elements[1].position, qelVector(30, 0));
    }
    Drag(garden, {Screen(40, 10), Screen(110, 10)});
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_TRUE(garden.solved);
}

TEST_F(GardenTest, ASocketWithoutAHiddenPictureUsesThePieceUpAndAKindWithoutALookIsNotCarried) {
    ASSERT_TRUE(LoadGarden());
    garden.elements[2].visible = garden.elements[3].visible = true;
    Drag(garden, {Screen(10, 10), Screen(110, 10)});
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, true, true, false})) << "no picture left to show";
    // Kind 3 has no look (no kind-2 element stands before it): once shown it cannot be carried.
    Drag(garden, {Screen(40, 10), Screen(170, 10)});
    ASSERT_TRUE(garden.elements[4].visible);
    Drag(garden, {Screen(170, 10), Screen(60, 120)});
    EXPECT_EQ(garden.dragged, nullptr);
    EXPECT_TRUE(garden.elements[4].visible);
    EXPECT_EQ(garden.state, 0);

    CDoorGarden restored;
    ASSERT_TRUE(Restore(garden, restored));
    std::vector<bool> v;
    for (size_t i = 0; i < 5; ++i)
        v.push_back(restored.elements[i].visible);
    EXPECT_EQ(v, (std::vector<bool>{false, false, true, true, true}));
}

} // namespace
