// The mini-game adapter: a game played as a scene of its own draws (its effects too) and steps without the
// window's alpha, a game opened in a mini-game window with it, and the window flag is given back after each
// call.
#include "minigame_core/field_mini_game.h"
#include "minigame_core/mini_game_adapter.h"
#include "minigame_core/mini_game_env.h"
#include "minigames_fixture.h"
#include "schemas/locations.h"
#include "support/pointer_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Notes the alpha the mini-game drawing would use at each step and drawing.
class CAlphaProbe : public CFieldMiniGame {
public:
    explicit CAlphaProbe(std::vector<int>* seen) : seen_(seen) {}
    void Update(float) override { seen_->push_back(MiniWindowAlpha()); }
    void Render() override { seen_->push_back(MiniWindowAlpha()); }
    void RenderAfter() override { seen_->push_back(MiniWindowAlpha()); }
    void RenderEffects() override { seen_->push_back(MiniWindowAlpha()); }

private:
    std::vector<int>* seen_;
};

TEST_F(MiniGamesTest, AGamePlayedAsTheSceneIsOpaqueAndAWindowGameTakesTheWindowsAlpha) {
    struct Case {
        float windowAlpha;
        bool opened;
        int expected;
    };
    for (const Case& c : {Case{0.0f, false, 255}, Case{120.0f, false, 255}, Case{0.0f, true, 0},
                          Case{120.0f, true, 120}, Case{255.0f, true, 255}}) {
        std::vector<int> seen;
        CMiniGameAdapter adapter(std::make_unique<CAlphaProbe>(&seen));
        if (c.opened)
            adapter.SetWindowLook(TSubGameBlock{});
        g_PlayState.windowAlpha = c.windowAlpha;
        TFrameInput frame;
        adapter.Update(0.02f, frame);
        adapter.Render();
        adapter.RenderAfter();
        adapter.RenderEffects();
        EXPECT_EQ(seen, std::vector<int>(4, c.expected))
            << "window alpha " << c.windowAlpha << (c.opened ? ", in a window" : ", as the scene");
        // Outside the adapter's calls the flag is back at its resting value: drawing takes the window's
        // alpha.
        EXPECT_TRUE(g_MiniGameInWindow);
        EXPECT_EQ(MiniWindowAlpha(), static_cast<int>(c.windowAlpha));
    }
}

// Notes whether the game's input read sees the left button go down.
class CPressProbe : public CFieldMiniGame {
public:
    explicit CPressProbe(std::vector<bool>* seen) : seen_(seen) {}
    void Update(float) override { seen_->push_back(ReadMiniGameInput().pressed); }

private:
    std::vector<bool>* seen_;
};

// The adapter hands the frame's input record to the game's input reads for its step: a press that a widget
// or a dialog took before the game's update is no press on the board; a free one, or one the scene took,
// is. Outside the step the game reads no record.
TEST_F(MiniGamesTest, AStepReadsThePressOnTheFrameRecordTheAdapterHandsDown) {
    struct Case {
        EClickOwner owner;
        bool seen;
    };
    for (const Case& c : {Case{EClickOwner::None, true}, Case{EClickOwner::Widget, false},
                          Case{EClickOwner::Dialog, false}, Case{EClickOwner::Scene, true}}) {
        SCOPED_TRACE(static_cast<int>(c.owner));
        // The game reads the press on the record the adapter hands down, as in the running program.
        g_MiniGameInputSource = nullptr;
        std::vector<bool> seen;
        CMiniGameAdapter adapter(std::make_unique<CPressProbe>(&seen));
        engine->keyTable[1] = 1; // the left button went down this frame
        TFrameInput frame;
        TPointerInput mouse;
        mouse.pressed = true;
        frame.BeginFrame(mouse);
        if (c.owner != EClickOwner::None)
            frame.click.Take(c.owner, "before the game");
        adapter.Update(0.02f, frame);
        engine->keyTable[1] = 0;
        EXPECT_EQ(seen, std::vector<bool>{c.seen});
        EXPECT_EQ(g_MiniGameFrameInput, nullptr);
    }
}

} // namespace
