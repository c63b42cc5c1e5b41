// The press-buttons game: the order read from its text, shown step by step, pressed back; a complete
// wrong sequence flashes the mask and shows the order again; without the demonstration the latest presses
// are a sliding window; nothing is saved.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/press_buttons.h"

namespace {

TEST(PressSequence, PiecesBetweenSingleSpacesReadAsNumbers) {
    const struct {
        const char* text;
        std::vector<int> steps;
    } cases[] = {
        {"2 0 1", {2, 0, 1}}, {"", {0}},         {"1  2", {1, 0, 2}}, {"3 ", {3, 0}},
        {" 4", {0, 4}},       {"x -2", {0, -2}}, {"12", {12}},        {"+5 7a", {5, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePressSequence(c.text), c.steps) << '"' << c.text << '"';
}

class PressButtonsTest : public BoardPuzzleTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("button", 20, 20);
        MakeSprite("button_error", 20, 20);
    }
    // Four 20 x 20 buttons at x = 0, 30, 60, 90; the order waits 0.5 s, steps every 0.3 s, each shown
    // pressed for 0.2 s.
    bool Load(const std::string& order, bool noDemo = false, int buttons = 4) {
        TWordsDesc desc;
        desc.words = order;
        desc.type_no_demo = noDemo;
        desc.pause_time = 0.5f;
        desc.wait_demo_step = 0.3f;
        desc.wait_press_demo = 0.2f;
        for (int k = 0; k < buttons; ++k) {
            TSpriteStates b = Element({"button"}, {30.0f * k, 0});
            b.States_Error = {"button_error"};
            desc.Sprites_Desc_States.push_back(b);
        }
        return LoadBoard(*g, desc);
    }
    // Runs frames (mouse away) until the player may press, up to 10 s; false if it never opens.
    bool WaitForInput() {
        Mouse(-50, -50);
        for (int i = 0; i < 600 && !g->IsInputEnabled(); ++i)
            Frame(*g, false, kDt);
        return g->IsInputEnabled();
    }
    // Hovers the button, presses it and lets it go, each long enough for its fade.
    void Press(int k) {
        Mouse(kOrigin + 30.0f * k + 10.0f, kOrigin + 10.0f);
        Frames(*g, 20, false, kDt);
        Frame(*g, true, kDt);
        Frames(*g, 20, true, kDt);
        Frame(*g, false, kDt);
        Mouse(-50, -50);
        Frames(*g, 20, false, kDt);
    }

    void Fresh() { g = std::make_unique<CPressButtonsGame>(); }

    std::unique_ptr<CPressButtonsGame> g = std::make_unique<CPressButtonsGame>();
};

TEST_F(PressButtonsTest, TheOrderIsShownStepByStepBeforeInputOpens) {
    ASSERT_TRUE(Load("1 0 2"));
    EXPECT_EQ(g->mode, CPressButtonsGame::ModeWaitDemo);
    EXPECT_FALSE(g->IsInputEnabled());
    Mouse(-50, -50);
    // Each frame, which button turned pressed (and when).
    std::vector<int> shown;
    std::vector<float> when;
    std::vector<int> before(g->elements.size(), kPressNormal);
    float t = 0.0f;
    for (int i = 0; i < 300 && !g->IsInputEnabled(); ++i) {
        Frame(*g, false, 0.01f);
        t += 0.01f;
        for (size_t k = 0; k < g->elements.size(); ++k) {
            const int state = g->elements[k].press_state;
            if (state == kPressPressed && before[k] != kPressPressed) {
                shown.push_back(static_cast<int>(k));
                when.push_back(t);
            }
            before[k] = state;
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 2}));
    ASSERT_EQ(when.size(), 3u);
    // The first step at once after the pause, the others 0.3 s apart; input one step after the last.
    EXPECT_NEAR(when[0], 0.51f, 0.025f);
    EXPECT_NEAR(when[1] - when[0], 0.3f, 0.025f);
    EXPECT_NEAR(when[2] - when[1], 0.3f, 0.025f);
    EXPECT_NEAR(t - when[2], 0.3f, 0.025f);
    EXPECT_TRUE(g->IsInputEnabled());
    EXPECT_TRUE(g->pressedSequence.empty()) << "the demonstration reports no presses";
}

TEST_F(PressButtonsTest, OnlyAWholeSequenceIsJudged) {
    const struct {
        std::vector<int> presses;
        bool solved;
        int mode;
        std::vector<int> pressed; // the presses kept afterwards
    } cases[] = {
        {{1, 0, 2}, true, CPressButtonsGame::ModeInput, {1, 0, 2}},
        {{1, 2}, false, CPressButtonsGame::ModeInput, {1, 2}}, // a wrong step waits for the whole sequence
        {{1, 2, 0}, false, CPressButtonsGame::ModeError, {}},
        {{3, 3, 3}, false, CPressButtonsGame::ModeError, {}},
    };
    for (const auto& c : cases) {
        Fresh();
        ASSERT_TRUE(Load("1 0 2"));
        ASSERT_TRUE(WaitForInput());
        for (int k : c.presses)
            Press(k);
        EXPECT_EQ(g->solved, c.solved);
        EXPECT_EQ(g->IsFinished(), c.solved);
        EXPECT_EQ(g->mode, c.mode);
        EXPECT_EQ(g->pressedSequence, c.pressed);
    }
}

TEST_F(PressButtonsTest, AWrongSequenceFlashesTheMaskAndShowsTheOrderAgain) {
    ASSERT_TRUE(Load("1 0 2"));
    ASSERT_TRUE(WaitForInput());
    Press(1);
    Press(2);
    // The last press of a wrong sequence: the error starts as the button is let go.
    Mouse(kOrigin + 10.0f, kOrigin + 10.0f);
    Frames(*g, 20, false, kDt);
    Frame(*g, true, kDt);
    Frames(*g, 20, true, kDt);
    Frame(*g, false, kDt);
    ASSERT_EQ(g->mode, CPressButtonsGame::ModeError);
    EXPECT_EQ(g->elements[0].prev_press_state, kPressError) << "the button fades from its error look";
    EXPECT_EQ(g->elements[0].press_state, kPressNormal);
    Mouse(-50, -50);
    // Up at 500 a second, then down again.
    float peak = 0.0f;
    float t = 0.0f;
    float top = -1.0f;
    while (g->mode == CPressButtonsGame::ModeError && t < 3.0f) {
        Frame(*g, false, 0.01f);
        t += 0.01f;
        if (g->maskAlpha > peak) {
            peak = g->maskAlpha;
            top = t;
        }
    }
    EXPECT_EQ(peak, 255.0f);
    EXPECT_NEAR(top, 0.51f, 0.025f);
    EXPECT_NEAR(t, 1.02f, 0.03f);
    EXPECT_EQ(g->maskAlpha, 0.0f);
    EXPECT_EQ(g->mode, CPressButtonsGame::ModeDemo);
    EXPECT_FALSE(g->IsInputEnabled());
    // The order is shown again, then the right sequence wins.
    ASSERT_TRUE(WaitForInput());
    for (int k : {1, 0, 2})
        Press(k);
    EXPECT_TRUE(g->IsCompleted());
}

TEST_F(PressButtonsTest, WithoutTheDemonstrationTheLatestPressesAreASlidingWindow) {
    ASSERT_TRUE(Load("1 0 2", true));
    Mouse(-50, -50);
    Frame(*g, false, kDt);
    Frame(*g, false, kDt);
    ASSERT_TRUE(g->IsInputEnabled()) << "no pause and no demonstration";
    const std::vector<int> presses = {0, 1, 1, 0, 2};
    const std::vector<bool> solvedAfter = {false, false, false, false, true};
    for (size_t i = 0; i < presses.size(); ++i) {
        Press(presses[i]);
        EXPECT_EQ(g->solved, solvedAfter[i]) << "after press " << i;
        EXPECT_EQ(g->mode, CPressButtonsGame::ModeInput) << "never an error";
        EXPECT_LE(g->pressedSequence.size(), 3u);
    }
    EXPECT_EQ(g->pressedSequence, (std::vector<int>{1, 0, 2}));
}

TEST_F(PressButtonsTest, AnEmptyOrderIsTheFirstButtonAndAnOrderNamingAMissingButtonIsRefused) {
    ASSERT_TRUE(Load(""));
    ASSERT_TRUE(WaitForInput());
    Press(0);
    EXPECT_TRUE(g->solved);
    CaptureLog();
    const struct {
        const char* order;
        int missing; // the step named in the log, or -2 when the order is taken
    } cases[] = {{"-1 9 1", -1}, {"1 9 0", 9}, {"0 2", 2}, {"1 0", -2}, {"1 1", -2}};
    for (const auto& c : cases) {
        Fresh();
        const bool taken = c.missing == -2;
        EXPECT_EQ(Load(c.order, false, 2), taken) << c.order;
        EXPECT_EQ(g->elements.size(), taken ? 2u : 0u) << c.order;
        const std::string line = std::string("The press order \"") + c.order + "\" of \"" + record.path +
                                 "\" names the button " + std::to_string(c.missing) + ",";
        EXPECT_EQ(CapturedLog().find(line) != std::string::npos, !taken) << c.order << "\n" << CapturedLog();
    }
    // A refused board shows no order and takes no presses.
    Fresh();
    ASSERT_FALSE(Load("0 2", false, 2));
    Mouse(kOrigin + 10.0f, kOrigin + 10.0f);
    Frames(*g, 120, false, kDt);
    Frame(*g, true, kDt);
    Frame(*g, false, kDt);
    EXPECT_TRUE(g->pressedSequence.empty());
    EXPECT_FALSE(g->solved);
}

TEST_F(PressButtonsTest, NothingOfThePressesIsSaved) {
    ASSERT_TRUE(Load("1 0 2"));
    ASSERT_TRUE(WaitForInput());
    Press(1);
    TSavedGameState state;
    state.scene_text = "kept";
    EXPECT_FALSE(g->SaveState(state));
    EXPECT_EQ(state.scene_text, "kept");

    CPressButtonsGame restored;
    restored.SetSceneRecord(&record);
    state.game_path = record.path;
    EXPECT_FALSE(restored.LoadSavedState(&state, true)) << "no saved text is applied";
    EXPECT_FALSE(restored.IsCompleted());
    EXPECT_EQ(restored.requiredSequence, (std::vector<int>{1, 0, 2})) << "the description is loaded";
    EXPECT_TRUE(restored.pressedSequence.empty());
}

} // namespace
