// The sliding boards: shields slid sideways by drags and arrow buttons within their window, snapped near
// their places; stones slid along a network of lines, lighting them, kept apart and holding the mouse.
// Each with its solved boundary, its save and the boards it copes with.
#include "engine/qel_sprite.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/sliding_shields.h"
#include "minigames/stone_lines.h"

#include <cmath>
#include <vector>

namespace {

// ---- sliding shields ----

class ShieldsTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("shield", 300, 50);
        MakeSprite("button", 40, 40);
    }
    // A window from x 0 to 200 and y 0 to 50 (points as given); piece 0, 300 wide, at x -50 wanting -80
    // within 10; its buttons at (0, 100) (towards smaller x) and (60, 100).
    TWordsDesc Board(std::vector<qelVector> points = {{0, 200}, {0, 50}}) {
        TWordsDesc desc;
        TSpriteStates piece = Element({"shield", "shield", "shield", "shield"}, {-50, 0});
        piece.need_position = qelVector(-80, 0);
        piece.min_length = 10.0f;
        desc.Sprites_Desc_States.push_back(piece);
        for (int d = 0; d < 2; ++d) {
            TSpriteStates button =
                Element({"button", "button", "button", "button", "button"}, {60.0f * d, 100});
            button.mutex = 100 + d;
            button.need_position = qelVector(-1, -1);
            desc.Sprites_Desc_States.push_back(button);
        }
        desc.points = std::move(points);
        return desc;
    }
    // Holds the button down over a point for n updates.
    void Hold(CShield& game, float x, float y, int n) {
        Mouse(x, y);
        Frames(game, n, true);
    }
    static constexpr float kButtonY = kOrigin + 120;
    static float ButtonX(int d) { return kOrigin + 60 * d + 20; }
};

TEST_F(ShieldsTest, AButtonDrivesItsPieceTwoUnitsAnUpdateUpToTheWindowsEdge) {
    const struct {
        int updates;
        float x;
        int lessLook, moreLook;
    } cases[] = {{1, -52, 1, 1}, {10, -70, 1, 1}, {24, -98, 1, 1}, {25, -100, 4, 1}, {40, -100, 4, 1}};
    for (const auto& c : cases) {
        CShield game;
        ASSERT_TRUE(LoadBoard(game, Board()));
        Hold(game, ButtonX(0), kButtonY, c.updates);
        EXPECT_EQ(game.elements[0].position.x, c.x) << c.updates;
        EXPECT_EQ(game.elements[1].shownState, c.lessLook == 4 ? 4 : CShield::LookPressed) << c.updates;
        EXPECT_EQ(game.elements[2].shownState, c.moreLook) << c.updates;
        // Let go over the button, it shows its hovered look unless it is disabled.
        Frame(game, false);
        EXPECT_EQ(game.elements[1].shownState, c.lessLook == 4 ? 4 : CShield::LookHovered) << c.updates;
    }
}

TEST_F(ShieldsTest, ADisabledButtonTakesNoInputAndComesBackWhenThePieceMovesAway) {
    CShield game;
    ASSERT_TRUE(LoadBoard(game, Board()));
    Hold(game, ButtonX(0), kButtonY, 30);
    Frame(game, false);
    ASSERT_EQ(game.elements[1].shownState, CShield::LookDisabled);
    Hold(game, ButtonX(0), kButtonY, 5);
    EXPECT_EQ(game.pressMode, 0);
    EXPECT_EQ(game.elements[0].position.x, -100);
    Frame(game, false);
    Hold(game, ButtonX(1), kButtonY, 3);
    EXPECT_EQ(game.elements[0].position.x, -94);
    EXPECT_EQ(game.elements[1].shownState, CShield::LookNormal);
    // Driven the other way the piece stops with its left edge on the window's.
    Hold(game, ButtonX(1), kButtonY, 60);
    EXPECT_EQ(game.elements[0].position.x, 0);
    EXPECT_EQ(game.elements[2].shownState, CShield::LookDisabled);
}

TEST_F(ShieldsTest, APieceIsDraggedOnlyFromInsideTheWindow) {
    CShield game;
    ASSERT_TRUE(LoadBoard(game, Board()));
    // Pressed inside the window the piece follows the mouse sideways.
    Mouse(kOrigin + 100, kOrigin + 25);
    Frame(game, false);
    Frame(game, true);
    EXPECT_EQ(game.grabbedPiece, &game.elements[0]);
    EXPECT_EQ(game.elements[0].shownState, CShield::LookHovered);
    Mouse(kOrigin + 93, kOrigin + 25);
    Frame(game, true);
    EXPECT_EQ(game.elements[0].position.x, -57);
    Mouse(kOrigin + 96, kOrigin + 40);
    Frame(game, true);
    EXPECT_EQ(game.elements[0].position.x, -54);
    Frame(game, true); // no motion, no button under the mouse: no move
    EXPECT_EQ(game.elements[0].position.x, -54);
    Frame(game, false);
    EXPECT_EQ(game.grabbedPiece, nullptr);
    // Pressed on the piece outside the window (left of it) nothing follows.
    Mouse(kOrigin - 30, kOrigin + 25);
    Frame(game, false);
    Frame(game, true);
    EXPECT_EQ(game.grabbedPiece, nullptr);
    Mouse(kOrigin - 20, kOrigin + 25);
    Frame(game, true);
    EXPECT_EQ(game.elements[0].position.x, -54);
    Frame(game, false);
}

TEST_F(ShieldsTest, ALetGoPieceSnapsOnlyCloserThanItsDistance) {
    const struct {
        float x;
        bool snaps;
    } cases[] = {{-80, true}, {-89.99f, true}, {-90, false}, {-70.5f, true}, {-70, false}, {-100, false}};
    for (const auto& c : cases) {
        CShield game;
        ASSERT_TRUE(LoadBoard(game, Board()));
        game.elements[0].position.x = c.x;
        Mouse(kOrigin + 150, kOrigin + 25);
        Frame(game, false);
        Frame(game, true);
        Frame(game, false);
        EXPECT_EQ(game.elements[0].position.x, c.snaps ? -80.0f : c.x) << c.x;
        EXPECT_EQ(game.elements[0].shownState, c.snaps ? CShield::LookPressed : CShield::LookNormal) << c.x;
        EXPECT_EQ(game.solved, c.snaps) << c.x;
    }
}

TEST_F(ShieldsTest, SolvedOnlyWithEveryPieceExactlyOnItsPlace) {
    CShield game;
    TWordsDesc desc = Board();
    TSpriteStates second = desc.Sprites_Desc_States[0];
    second.mutex = 1;
    second.position = qelVector(-60, 60);
    second.need_position = qelVector(-60, 60);
    desc.Sprites_Desc_States.push_back(second);
    ASSERT_TRUE(LoadBoard(game, desc));
    const struct {
        float first, second;
        bool placed;
    } cases[] = {{-80, -60, true}, {-80.001f, -60, false}, {-80, -59.999f, false}, {-50, -60, false}};
    for (const auto& c : cases) {
        game.elements[0].position.x = c.first;
        game.elements[3].position.x = c.second;
        EXPECT_EQ(game.AllPiecesPlaced(), c.placed) << c.first << " " << c.second;
    }
    // The buttons' places do not count.
    game.elements[0].position.x = -80;
    game.elements[3].position.x = -60;
    game.elements[1].position.x = 500;
    EXPECT_TRUE(game.AllPiecesPlaced());
}

TEST_F(ShieldsTest, ThePlacesAreSavedAndAPlacedPieceComesBackPlaced) {
    for (float x : {-80.0f, -66.0f}) {
        CShield first;
        ASSERT_TRUE(LoadBoard(first, Board()));
        first.elements[0].position.x = x;
        CShield second;
        EXPECT_TRUE(Restore(first, second));
        EXPECT_EQ(second.elements[0].position.x, x);
        EXPECT_EQ(second.elements[0].homePosition.x, x);
        EXPECT_EQ(second.elements[0].shownState, x == -80.0f ? CShield::LookPressed : 0) << x;
        EXPECT_FALSE(second.solved);
    }
}

TEST_F(ShieldsTest, WithoutTheWindowPiecesCannotBeDraggedButButtonsStillDrive) {
    CShield game;
    ASSERT_TRUE(LoadBoard(game, Board({{0, 200}})));
    EXPECT_TRUE(game.grabRect.clean);
    Mouse(kOrigin + 100, kOrigin + 25);
    Frame(game, false);
    Frame(game, true);
    EXPECT_EQ(game.grabbedPiece, nullptr);
    Frame(game, false);
    Hold(game, ButtonX(0), kButtonY, 3);
    EXPECT_EQ(game.elements[0].position.x, -56);
    Frame(game, false);
    // Without any point nothing moves.
    CShield none;
    ASSERT_TRUE(LoadBoard(none, Board({})));
    Hold(none, ButtonX(0), kButtonY, 3);
    EXPECT_EQ(none.elements[0].position.x, -50);
}

// ---- stones on lines ----

class StoneLinesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        for (const char* name : {"stone", "stone_mask"}) {
            qelSprite* s = MakeSprite(
                name, 40, 40, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 400; });
            s->hotX = s->hotY = 20.0f;
        }
        MakeSprite("line", 10, 10);
        input.mouse = qelVector();
        g_MiniGameMouseMover = [this](const qelVector& p) { warps.push_back(p); };
    }
    void TearDown() override {
        g_MiniGameMouseMover = nullptr;
        BoardPuzzleTest::TearDown();
    }
    static TSpriteStates Stone(qelVector at, bool masked = true) {
        TSpriteStates stone = Element({"stone"}, at);
        stone.mutex = CStoneLines::kStone;
        if (masked)
            stone.mask_spt = "stone_mask";
        return stone;
    }
    // Nine line pictures, then the stones; the points as given.
    TWordsDesc Board(std::vector<qelVector> points, std::vector<TSpriteStates> stones, int linePictures = 9) {
        TWordsDesc desc;
        for (int k = 0; k < linePictures; ++k) {
            TSpriteStates line = Element({"line"}, {0, 0});
            line.mutex = CStoneLines::kLine;
            desc.Sprites_Desc_States.push_back(line);
        }
        for (TSpriteStates& s : stones)
            desc.Sprites_Desc_States.push_back(s);
        desc.points = std::move(points);
        return desc;
    }
    // A network whose nine lines can all be lit by stones at (100, 50), (500, 450) and (300, 250).
    static std::vector<qelVector> Network() {
        return {{100, 250}, {300, 50},  {250, 250}, {300, 450}, {150, 50},  {350, 250}, {300, 50},
                {500, 250}, {100, 250}, {500, 250}, {500, 450}, {450, 450}, {300, 450}, {100, 50}};
    }
    // Two crossing rails: line 0 from (100, 100) to (200, 100), line 3 from (150, 50) to (150, 150); the
    // other lines shrink to the field's origin.
    static std::vector<qelVector> Rails() {
        std::vector<qelVector> points(14);
        points[8] = {100, 100};
        points[9] = {200, 100};
        points[1] = {150, 50};
        points[12] = {150, 150};
        return points;
    }
    const TTemplateElement& StoneElement(const CStoneLines& game, int v) const {
        return game.elements[static_cast<size_t>(game.stones[static_cast<size_t>(v)].element)];
    }
    // Presses on the stone's centre and drags it by the steps, moving the mouse as a pointer that is never
    // put back would move: after the first step the game goes on from the point it pinned (2 to the right
    // of the grab point). Gives the mouse positions the game asked for.
    void Drag(CStoneLines& game, int v, const std::vector<qelVector>& steps, bool release = true) {
        Frame(game, false); // the stone records are filled in each update
        const qelVector press = qelVector(kOrigin, kOrigin) + game.stones[static_cast<size_t>(v)].position;
        Mouse(press.x, press.y);
        Frame(game, false);
        Frame(game, true);
        qelVector moved;
        bool first = true;
        for (const qelVector& step : steps) {
            moved = moved + step;
            const qelVector at = press + moved + (first ? qelVector() : qelVector(2, 0));
            Mouse(at.x, at.y);
            Frame(game, true);
            first = false;
        }
        if (release)
            Frame(game, false);
    }
    static std::vector<qelVector> Steps(int n, qelVector step) {
        return std::vector<qelVector>(static_cast<size_t>(n), step);
    }

    std::vector<qelVector> warps;
};

TEST_F(StoneLinesTest, APointLiesOnASegmentWithinATenthOfItsPath) {
    const struct {
        qelVector p;
        bool on;
    } cases[] = {{{0, 0}, true},      {{100, 0}, true},     {{50, 0}, true},       {{50, 3}, false},
                 {{50, 0.05f}, true}, {{100.04f, 0}, true}, {{100.06f, 0}, false}, {{-0.06f, 0}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PointOnSegment(c.p, 0, 0, 100, 0), c.on) << c.p.x << "," << c.p.y;
}

TEST_F(StoneLinesTest, TheLinesUnderTheStonesLightAndShowTheirPictures) {
    CStoneLines game;
    ASSERT_TRUE(LoadBoard(game, Board(Network(), {Stone({100, 250}), Stone({500, 250}), Stone({300, 50})})));
    Frame(game, false);
    const bool lit[9] = {true, true, true, true, true, false, false, false, false};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(game.lines[static_cast<size_t>(k)].lit, lit[k]) << k;
        EXPECT_EQ(game.elements[static_cast<size_t>(k)].visible, lit[k]) << k;
    }
}

TEST_F(StoneLinesTest, AStoneFollowsTheMouseAlongItsLineAndHoldsTheMouse) {
    CStoneLines game;
    ASSERT_TRUE(LoadBoard(game, Board(Rails(), {Stone({100, 100})})));
    Drag(game, 0, Steps(6, {5, 0}), false);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 130);
    EXPECT_FLOAT_EQ(game.stones[0].position.y, 100);
    EXPECT_FLOAT_EQ(StoneElement(game, 0).position.x, 130);
    // The mouse is held 2 right of where the stone was grabbed, as the stone moves. It was put there once,
    // after the first step; from then on the pointer stood there already.
    EXPECT_EQ(game.pinnedMouse.x, kOrigin + 130 + 2);
    EXPECT_EQ(game.pinnedMouse.y, kOrigin + 100);
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0].x, kOrigin + 105 + 2);
    EXPECT_EQ(warps[0].y, kOrigin + 100);
    // The pointer never went there: the game still moves by the motion from the pinned point.
    Frame(game, true);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 130);
    // A motion slanting downwards at the crossing takes the crossing rail.
    Drag(game, 0, Steps(4, {5, 0}), false);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 150);
    Mouse(input.mouse.x + 1, input.mouse.y + 5);
    Frame(game, true);
    EXPECT_NEAR(game.stones[0].position.x, 150, 1e-4f);
    EXPECT_NEAR(game.stones[0].position.y, 100 + std::sqrt(26.0f), 1e-4f);
    Frame(game, false);
    EXPECT_EQ(game.dragMode, 0);
}

TEST_F(StoneLinesTest, AJumpIsIgnoredAndTheFarEndHoldsTheStone) {
    CStoneLines game;
    ASSERT_TRUE(LoadBoard(game, Board(Rails(), {Stone({190, 100})})));
    Drag(game, 0, {{5, 0}, {5, 0}}, false);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 200);
    // Past the end the candidate leaves every line: the stone stays.
    Mouse(input.mouse.x + 5, input.mouse.y);
    Frame(game, true);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 200);
    // A jump of 30 or more does not move it, but the mouse is put back on it.
    warps.clear();
    Mouse(input.mouse.x - 35, input.mouse.y);
    Frame(game, true);
    EXPECT_FLOAT_EQ(game.stones[0].position.x, 200);
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0].x, kOrigin + 202);
    Frame(game, false);
}

TEST_F(StoneLinesTest, AStepThatComesTooCloseToAnotherStoneIsDropped) {
    CStoneLines game;
    ASSERT_TRUE(LoadBoard(game, Board(Rails(), {Stone({100, 100}), Stone({155, 130})})));
    // The second stone's radius is 40: a step to within 40 of it is not taken, not even in part.
    Drag(game, 0, Steps(12, {5, 0}));
    const float x = game.stones[0].position.x;
    EXPECT_GT(std::hypot(x - 155, 100 - 130.0f), 40.0f);
    EXPECT_LE(std::hypot(x + 5 - 155, 100 - 130.0f), 40.0f);
    EXPECT_EQ(std::fmod(x - 100, 5.0f), 0.0f);
}

TEST_F(StoneLinesTest, SolvedWhenAStoneIsLetGoWithEveryLineLit) {
    for (float last : {250.0f, 245.0f}) {
        CStoneLines game;
        ASSERT_TRUE(LoadBoard(
            game, Board(Network(), {Stone({100, 50}), Stone({500, 450}), Stone({300, last - 50})})));
        Frame(game, false);
        EXPECT_FALSE(game.solved);
        Drag(game, 2, Steps(10, {0, 5}), false);
        EXPECT_FLOAT_EQ(game.stones[2].position.y, last);
        EXPECT_FALSE(game.solved) << "only tested when the stone is let go";
        Frame(game, false);
        EXPECT_EQ(game.solved, last == 250.0f) << last;
    }
}

TEST_F(StoneLinesTest, OnlyThreeMaskedStonesTakePartAndNothingReadsPastThem) {
    CStoneLines game;
    // Ten line pictures, a stone without a mask first, then four masked ones: the last one is not used.
    ASSERT_TRUE(LoadBoard(game, Board(Rails(),
                                      {Stone({150, 60}, false), Stone({100, 100}), Stone({150, 150}),
                                       Stone({200, 100}), Stone({150, 50})},
                                      10)));
    game.elements[9].visible = true;
    Frame(game, false);
    EXPECT_EQ(game.stones[0].element, 11);
    EXPECT_EQ(game.stones[1].element, 12);
    EXPECT_EQ(game.stones[2].element, 13);
    EXPECT_TRUE(game.elements[9].visible) << "a tenth line picture is left alone";
    // The stone without a mask cannot be grabbed, the fourth masked stone neither.
    for (const qelVector at : {qelVector(150, 60), qelVector(150, 50)}) {
        Click(game, kOrigin + at.x, kOrigin + at.y);
        EXPECT_EQ(game.dragMode, 0);
    }
    // With fewer stones the records left over stay empty.
    CStoneLines two;
    ASSERT_TRUE(LoadBoard(two, Board(Rails(), {Stone({100, 100}), Stone({150, 150})})));
    Frame(two, false);
    EXPECT_FALSE(two.IsStone(2));
    EXPECT_TRUE(two.IsStoneBlocked(0, qelVector(150, 140)));
    EXPECT_FALSE(two.IsStoneBlocked(1, qelVector(150, 140)));
    Drag(two, 1, Steps(3, {0, -5}));
    EXPECT_FLOAT_EQ(two.stones[1].position.y, 135);
}

TEST_F(StoneLinesTest, TheStonesPlacesAreSavedAndComeBack) {
    CStoneLines first;
    ASSERT_TRUE(LoadBoard(first, Board(Rails(), {Stone({100, 100}), Stone({150, 150})})));
    Frame(first, false);
    Drag(first, 0, Steps(4, {5, 0}));
    CStoneLines second;
    EXPECT_TRUE(Restore(first, second));
    Frame(second, false);
    EXPECT_FLOAT_EQ(second.stones[0].position.x, 120);
    EXPECT_FLOAT_EQ(second.stones[1].position.y, 150);
    EXPECT_TRUE(second.lines[0].lit);
    EXPECT_FALSE(second.solved);
}

} // namespace
