// The notepad: pages turned by its two buttons, each finished and hidden at its end, nothing kept and never
// finished. The flower painted in stages: only with the palette's brush and paint, the stage's elements in
// element order, an out-of-order press keeping its paint and repainting the rest, later stages pressed down
// for good (never counted as presses), a gap in the stage numbers ending the game, and the saved stage.
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/notepad_games.h"
#include "schemas/minigame_saves.h"

namespace {

class PressBoardTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        g_GuiManager.Reset();
        MakeSprite("cell", 20, 20);
    }
    void TearDown() override {
        g_GuiManager.Reset();
        BoardPuzzleTest::TearDown();
    }
    // An element of the kind at column k of a row of 30 apart.
    static TSpriteStates Cell(int k, int mutex) {
        TSpriteStates e = Element({"cell"}, {30.0f * k, 0});
        e.mutex = mutex;
        return e;
    }
    // A press as the board takes it: hovered, pressed, let go and faded out.
    template <class Game> void Press(Game& game, int k) {
        Mouse(kOrigin + 30.0f * k + 10, kOrigin + 10);
        Frame(game, false);
        Frame(game, true);
        Frames(game, 20);
        Mouse(-50, -50);
        Frames(game, 20);
    }
    // One frame drawn.
    void Draw(CBoardPuzzle& game) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        game.Render();
        engine->Gfx_EndScene();
    }
};

class NotePadTest : public PressBoardTest {
protected:
    // Pages 0 to 2 at columns 0 to 2 (all at one place would hide the buttons' hit tests behind them), the
    // previous-page button at column 4, the next-page button at column 5.
    TWordsDesc NotePad(int pageCount) {
        TWordsDesc desc;
        for (int k = 0; k < pageCount; ++k)
            desc.Sprites_Desc_States.push_back(Cell(k, 0));
        desc.Sprites_Desc_States.push_back(Cell(4, 1));
        desc.Sprites_Desc_States.push_back(Cell(5, 2));
        return desc;
    }
    std::vector<bool> Visible() {
        std::vector<bool> out;
        for (int i = 0; i < static_cast<int>(game.elements.size()); ++i)
            out.push_back(game.IsElementVisible(i));
        return out;
    }

    CNotePadGame game;
};

TEST_F(NotePadTest, TheButtonsTurnThePagesAndEachEndsFinishedAndHidden) {
    ASSERT_TRUE(LoadBoard(game, NotePad(3)));
    ASSERT_TRUE(game.Init());
    ASSERT_EQ(game.PageCount(), 3);
    ASSERT_NE(game.prevButton, nullptr);
    ASSERT_NE(game.nextButton, nullptr);
    Draw(game);
    EXPECT_EQ(game.pageIndex, 0);
    EXPECT_EQ(game.prevButton->press_state, kPressFinished);
    EXPECT_FALSE(game.prevButton->visible);
    EXPECT_EQ(game.nextButton->press_state, kPressNormal);
    EXPECT_TRUE(game.nextButton->visible);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, true, true}));

    Press(game, 5);
    Press(game, 5);
    Draw(game);
    EXPECT_EQ(game.pageIndex, 2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(game.nextButton->press_state, kPressFinished);
    EXPECT_FALSE(game.nextButton->visible);
    Press(game, 5);
    EXPECT_EQ(game.pageIndex, 2) << "a finished button takes no press";

    Press(game, 4);
    Draw(game);
    EXPECT_EQ(game.pageIndex, 1);
    EXPECT_TRUE(game.prevButton->visible);
    EXPECT_TRUE(game.nextButton->visible);
    EXPECT_EQ(game.prevButton->press_state, kPressNormal);
    EXPECT_EQ(game.nextButton->press_state, kPressNormal);

    // A page takes a press and turns nothing.
    Press(game, 1);
    EXPECT_EQ(game.pageIndex, 1);
    EXPECT_FALSE(game.IsFinished());
    EXPECT_FALSE(game.IsCompleted());
    EXPECT_FALSE(game.solved);
}

TEST_F(NotePadTest, ItKeepsNothingAndWithoutPagesBothButtonsAreHidden) {
    ASSERT_TRUE(LoadBoard(game, NotePad(3)));
    Press(game, 5);
    ASSERT_EQ(game.pageIndex, 1);
    EXPECT_EQ(game.SerializeState(), "");
    CNotePadGame again;
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = "<Serialize/>";
    again.SetSceneRecord(&record);
    EXPECT_FALSE(again.LoadSavedState(&state, true));

    CNotePadGame empty;
    ASSERT_TRUE(LoadBoard(empty, NotePad(0), "Data/empty.xml"));
    ASSERT_TRUE(empty.Init());
    Draw(empty);
    EXPECT_FALSE(empty.prevButton->visible);
    EXPECT_FALSE(empty.nextButton->visible);
    Press(empty, 5);
    EXPECT_EQ(empty.pageIndex, 0);
}

class PaletteFlowerTest : public PressBoardTest {
protected:
    void SetUp() override {
        PressBoardTest::SetUp();
        palette = new CXPalette;
        palette->name = "main_palette";
        g_GuiManager.layers[2]->controls.push_back(palette);
        brush.type = 2;
        paint.type = 5;
        Hold(&brush, &paint);
    }
    void Hold(TPaletteElementXML* b, TPaletteElementXML* p) {
        palette->currentBrush = b;
        palette->currentPaint = p;
    }
    // Elements by their stages, each wanting brush 2 and paint 5; no demonstration.
    TWordsDesc Flower(const std::vector<int>& stages) {
        TWordsDesc desc;
        for (size_t k = 0; k < stages.size(); ++k) {
            TSpriteStates e = Cell(static_cast<int>(k), stages[k]);
            e.brush = 2;
            e.paint = 5;
            desc.Sprites_Desc_States.push_back(e);
        }
        desc.type_no_demo = true;
        return desc;
    }
    // Loaded and started, past the wait before input.
    void Start(CPaletteFlower& flower, const std::vector<int>& stages) {
        ASSERT_TRUE(LoadBoard(flower, Flower(stages)));
        ASSERT_TRUE(flower.Init());
        Mouse(-50, -50);
        Frames(flower, 3);
        ASSERT_EQ(flower.mode, CPressButtonsGame::ModeInput);
    }
    std::vector<int> States(const CPaletteFlower& flower) {
        std::vector<int> out;
        for (const TTemplateElement& e : flower.elements)
            out.push_back(e.press_state);
        return out;
    }

    CXPalette* palette = nullptr;
    TPaletteElementXML brush, paint, otherPaint;
    CPaletteFlower game;
};

TEST_F(PaletteFlowerTest, EachStageIsPaintedInOrderWithThePalettesBrushAndPaint) {
    // Stage 0: elements 1 and 3; stage 1: element 0; stage 2: element 2.
    Start(game, {1, 0, 2, 0});
    EXPECT_EQ(game.requiredSequence, (std::vector<int>{1, 3}));
    EXPECT_EQ(States(game), (std::vector<int>{kPressPressed, kPressNormal, kPressPressed, kPressNormal}));

    // Another paint held: nothing reacts.
    otherPaint.type = 6;
    Hold(&brush, &otherPaint);
    Press(game, 1);
    Hold(nullptr, &paint);
    Press(game, 1);
    EXPECT_TRUE(game.pressedSequence.empty());
    EXPECT_EQ(game.elements[1].press_state, kPressNormal);

    Hold(&brush, &paint);
    Press(game, 1);
    EXPECT_EQ(game.elements[1].press_state, kPressFinished);
    EXPECT_EQ(game.pressedSequence, std::vector<int>{1});
    Press(game, 3);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.requiredSequence, std::vector<int>{0});
    EXPECT_EQ(States(game), (std::vector<int>{kPressNormal, kPressFinished, kPressPressed, kPressFinished}));
    EXPECT_FALSE(game.solved);
    Press(game, 0);
    EXPECT_EQ(game.stage, 2);
    EXPECT_FALSE(game.solved);
    Press(game, 2);
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.requiredSequence.empty());
}

TEST_F(PaletteFlowerTest, LaterStagesStayPressedDownAndAreNeverCountedAsPresses) {
    Start(game, {0, 1, 2, 0});
    // Many frames after the start, and after a press, the later stages still wait pressed down, and no
    // release of theirs was counted.
    Frames(game, 120);
    EXPECT_EQ(game.elements[1].press_state, kPressPressed);
    EXPECT_EQ(game.elements[2].press_state, kPressPressed);
    EXPECT_TRUE(game.pressedSequence.empty());
    Press(game, 0);
    Frames(game, 60);
    EXPECT_EQ(game.pressedSequence, std::vector<int>{0});
    EXPECT_EQ(game.requiredSequence, (std::vector<int>{0, 3}));
    // Pressing a later-stage element does nothing.
    Press(game, 2);
    EXPECT_EQ(game.pressedSequence, std::vector<int>{0});
    Press(game, 3);
    EXPECT_EQ(game.stage, 1);
    Frames(game, 60);
    EXPECT_EQ(game.elements[2].press_state, kPressPressed);
    EXPECT_TRUE(game.pressedSequence.empty());
    EXPECT_EQ(game.requiredSequence, std::vector<int>{1});
}

TEST_F(PaletteFlowerTest, AnOutOfOrderPressKeepsItsPaintAndTheRestIsPaintedAgainInOrder) {
    Start(game, {0, 0, 1, 0, 1, 0});
    ASSERT_EQ(game.requiredSequence, (std::vector<int>{0, 1, 3, 5}));
    Press(game, 0);
    Press(game, 3); // 1 comes before 3
    EXPECT_EQ(game.elements[3].press_state, kPressFinished);
    EXPECT_EQ(game.elements[0].press_state, kPressNormal) << "the rest of the stage is unpainted";
    EXPECT_EQ(game.requiredSequence, (std::vector<int>{0, 1, 5}));
    EXPECT_TRUE(game.pressedSequence.empty());
    for (int k : {0, 1})
        Press(game, k);
    EXPECT_EQ(game.stage, 0);
    Press(game, 5);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.requiredSequence, (std::vector<int>{2, 4}));
}

TEST_F(PaletteFlowerTest, AGapInTheStageNumbersEndsTheGameAtTheGap) {
    Start(game, {0, 2, 0});
    Press(game, 0);
    Press(game, 2);
    EXPECT_TRUE(game.solved);
    EXPECT_EQ(game.stage, 1);
}

TEST_F(PaletteFlowerTest, TheStageAndItsPaintedElementsAreSavedAndRestored) {
    // Stage 0: 0 and 1; stage 1: 2, 4 and 5; stage 2: 3.
    Start(game, {0, 0, 1, 2, 1, 1});
    Press(game, 0);
    Press(game, 1);
    ASSERT_EQ(game.stage, 1);
    Press(game, 2);
    const std::string text = game.SerializeState();
    TSerializePaletteFlower saved;
    ASSERT_TRUE(DeserializeRecord(text, saved, "a test"));
    EXPECT_EQ(saved.current, 1);
    EXPECT_EQ(saved.disabled.int_array, std::vector<int>{2});

    CPaletteFlower restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_TRUE(restored.restoredFromSave);
    ASSERT_TRUE(restored.Init());
    EXPECT_EQ(restored.stage, 1);
    EXPECT_EQ(States(restored), (std::vector<int>{kPressFinished, kPressFinished, kPressFinished,
                                                  kPressPressed, kPressNormal, kPressNormal}));
    // The painted element still heads the order: the next press counts out of order and repaints.
    EXPECT_EQ(restored.requiredSequence, (std::vector<int>{2, 4, 5}));
    EXPECT_FALSE(restored.solved);

    // A damaged text leaves the flower to start at stage 0.
    CPaletteFlower fresh;
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = "<Serialize><current>1</current></Serialize>";
    fresh.SetSceneRecord(&record);
    EXPECT_FALSE(fresh.LoadSavedState(&state, true));
    ASSERT_TRUE(fresh.Init());
    EXPECT_EQ(fresh.stage, 0);
    EXPECT_EQ(fresh.requiredSequence, (std::vector<int>{0, 1}));
}

TEST_F(PaletteFlowerTest, AFlowerWithoutStageZeroPassesItAndItsSavedStageComesBack) {
    // Stage 1: elements 0 and 2; stage 2: element 1. Stage 0 has nothing to paint.
    Start(game, {1, 2, 1});
    ASSERT_EQ(game.stage, 1);
    Press(game, 0);
    const std::string text = game.SerializeState();

    CPaletteFlower restored;
    ASSERT_TRUE(Restore(game, restored)) << text;
    ASSERT_TRUE(restored.Init());
    EXPECT_EQ(restored.stage, 1);
    EXPECT_EQ(restored.elements[0].press_state, kPressFinished);
    EXPECT_EQ(restored.requiredSequence, (std::vector<int>{0, 2}));
    EXPECT_FALSE(restored.solved);
}

TEST_F(PaletteFlowerTest, ASavedStageOutsideTheFlowersStagesIsRefused) {
    CaptureLog();
    // Stages 0, 1 and 2; stage 3 is the finished flower.
    ASSERT_TRUE(LoadBoard(game, Flower({0, 0, 1, 2, 1, 1})));
    for (int stage : {-2, 7, 4, 0, 2, 3}) {
        const bool taken = stage >= 0 && stage <= 3;
        TSerializePaletteFlower saved;
        saved.current = stage;
        TSavedGameState state;
        state.game_path = record.path;
        state.scene_text = SerializeRecord(saved);
        CPaletteFlower restored;
        restored.SetSceneRecord(&record);
        EXPECT_EQ(restored.LoadSavedState(&state, true), taken) << stage;
        const std::string line = "The saved palette flower of \"" + record.path + "\" stands at stage " +
                                 std::to_string(stage) + ", outside its stages 0 to 3";
        EXPECT_EQ(CapturedLog().find(line) != std::string::npos, !taken) << stage << "\n" << CapturedLog();
        if (taken)
            continue;
        // Refused, the flower is not restored: it would start afresh at stage 0, unsolved.
        EXPECT_FALSE(restored.restoredFromSave) << stage;
        ASSERT_TRUE(restored.Init());
        Mouse(-50, -50);
        Frames(restored, 3);
        EXPECT_EQ(restored.stage, 0) << stage;
        EXPECT_FALSE(restored.solved) << stage;
    }
}

} // namespace
