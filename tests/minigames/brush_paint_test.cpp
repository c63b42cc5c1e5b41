// Painting with a brush: picked up, dipped into pots, painted onto targets, put back clean on a click on
// nothing; the game is judged when the brush is put back; input waits 0.7 s after the load.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/brush_paint.h"

namespace {

class BrushPaintTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("brush", 20, 20);
        MakeSprite("paint", 20, 20);
        MakeSprite("pot", 30, 30);
        MakeSprite("target", 40, 40);
    }
    // Brush 0 (three pictures: itself, paint 1, paint 2) resting at (0, 0); brush 1 with one paint only at
    // (0, 100); pots of colours 1 and 2 at (100, 0) and (150, 0); targets 4 and 5 wanting colour 2 at
    // (250, 0) and (270, 0) (they overlap), target 6 wanting colour 1 at (400, 0).
    bool Load(CGamePaint& game) {
        TWordsDesc desc;
        TSpriteStates brush = Element({"brush", "paint", "paint"}, {0, 0});
        brush.mutex = CGamePaint::kBrush;
        desc.Sprites_Desc_States.push_back(brush);
        TSpriteStates shortBrush = Element({"brush", "paint"}, {0, 100});
        shortBrush.mutex = CGamePaint::kBrush;
        desc.Sprites_Desc_States.push_back(shortBrush);
        for (int colour : {1, 2}) {
            TSpriteStates pot = Element({"pot"}, {50.0f + 50.0f * colour, 0});
            pot.mutex = colour;
            desc.Sprites_Desc_States.push_back(pot);
        }
        const struct {
            float x;
            int want;
        } targets[] = {{250, 2}, {270, 2}, {400, 1}};
        for (const auto& t : targets) {
            TSpriteStates target = Element({"target", "target", "target"}, {t.x, 0});
            target.mutex = CGamePaint::kFirstTarget;
            target.need_state = t.want;
            desc.Sprites_Desc_States.push_back(target);
        }
        if (!LoadBoard(game, desc))
            return false;
        PassStartGuard(game);
        return true;
    }
    // Clicks with the brush's middle over the board point (the brush was taken at its middle).
    void ClickAt(CGamePaint& game, qelVector at) { Click(game, kOrigin + at.x, kOrigin + at.y); }
    void Take(CGamePaint& game, int brush) {
        const qelVector at = game.elements[static_cast<size_t>(brush)].position;
        ClickAt(game, at + qelVector(10, 10));
    }
    static int Colour(CGamePaint& game, int k) {
        return CGamePaint::ColourOf(game.elements[static_cast<size_t>(k)]);
    }
};

TEST_F(BrushPaintTest, PotsGiveTheirColourAndTargetsTakeTheBrushs) {
    CGamePaint game;
    ASSERT_TRUE(Load(game));
    Take(game, 0);
    ASSERT_EQ(game.carriedBrush, &game.elements[0]);
    EXPECT_FALSE(game.elements[0].visible) << "drawn as carried";
    // The clean brush paints a target clean.
    game.elements[6].shownState = 2;
    ClickAt(game, {415, 15});
    EXPECT_EQ(Colour(game, 6), 0);
    ClickAt(game, {115, 15});
    EXPECT_EQ(Colour(game, 0), 1);
    ClickAt(game, {415, 15});
    EXPECT_EQ(Colour(game, 6), 1);
    ClickAt(game, {165, 15});
    EXPECT_EQ(Colour(game, 0), 2);
    // Over two targets the later one takes the paint.
    ClickAt(game, {280, 15});
    EXPECT_EQ(Colour(game, 4), 0);
    EXPECT_EQ(Colour(game, 5), 2);
    EXPECT_EQ(game.carriedBrush, &game.elements[0]) << "the brush stays in hand";
}

TEST_F(BrushPaintTest, ABrushWithoutThePotsPaintTakesNothing) {
    CGamePaint game;
    ASSERT_TRUE(Load(game));
    Take(game, 1);
    ClickAt(game, {165, 15});
    EXPECT_EQ(Colour(game, 1), 0);
    ClickAt(game, {115, 15});
    EXPECT_EQ(Colour(game, 1), 1);
}

TEST_F(BrushPaintTest, AClickOnNothingPutsTheBrushBackCleanAndJudgesTheBoard) {
    CGamePaint game;
    ASSERT_TRUE(Load(game));
    game.elements[0].need_position = qelVector(5, 6);
    Take(game, 0);
    ClickAt(game, {165, 15});
    ClickAt(game, {255, 15});
    ClickAt(game, {285, 15});
    ClickAt(game, {115, 15});
    ClickAt(game, {415, 15});
    EXPECT_TRUE(game.AllTargetsPainted());
    EXPECT_FALSE(game.IsCompleted()) << "judged only when the brush is put back";
    ClickAt(game, {600, 300});
    EXPECT_EQ(game.carriedBrush, nullptr);
    EXPECT_EQ(game.elements[0].position, qelVector(5, 6));
    EXPECT_EQ(Colour(game, 0), 0);
    EXPECT_TRUE(game.elements[0].visible);
    EXPECT_TRUE(game.IsCompleted());

    // A target painted wrong leaves the board unsolved at the next put-back.
    CGamePaint wrong;
    ASSERT_TRUE(Load(wrong));
    Take(wrong, 0);
    ClickAt(wrong, {115, 15});
    ClickAt(wrong, {415, 15});
    ClickAt(wrong, {600, 300});
    EXPECT_FALSE(wrong.IsCompleted());
}

TEST_F(BrushPaintTest, InputWaitsAfterTheLoadAndNothingOfThePaintIsRestored) {
    CGamePaint game;
    TWordsDesc desc;
    TSpriteStates brush = Element({"brush", "paint"}, {0, 0});
    brush.mutex = CGamePaint::kBrush;
    desc.Sprites_Desc_States.push_back(brush);
    ASSERT_TRUE(LoadBoard(game, desc));
    for (int i = 0; i < 20; ++i) {
        Click(game, kOrigin + 10, kOrigin + 10);
        ASSERT_EQ(game.carriedBrush, nullptr) << "within 0.7 s, at click " << i;
    }
    Frames(game, 3);
    Click(game, kOrigin + 10, kOrigin + 10);
    EXPECT_NE(game.carriedBrush, nullptr);

    CGamePaint painted;
    ASSERT_TRUE(Load(painted));
    painted.elements[6].shownState = 1;
    CGamePaint restored;
    EXPECT_FALSE(Restore(painted, restored)) << "the saved text restores nothing";
    EXPECT_EQ(Colour(restored, 6), 0);
    EXPECT_FALSE(restored.IsCompleted());
}

} // namespace
