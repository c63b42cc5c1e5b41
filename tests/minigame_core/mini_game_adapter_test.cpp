// The mini-game adapter: a game played as a scene of its own draws and steps without the window's alpha,
// a game opened in a mini-game window with it, and the window flag is given back after each call.
#include "minigame_core/field_mini_game.h"
#include "minigame_core/mini_game_adapter.h"
#include "minigames_fixture.h"
#include "schemas/locations.h"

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
        windowAlpha = c.windowAlpha;
        adapter.Update(0.02f);
        adapter.Render();
        adapter.RenderAfter();
        EXPECT_EQ(seen, std::vector<int>(3, c.expected))
            << "window alpha " << c.windowAlpha << (c.opened ? ", in a window" : ", as the scene");
        // Outside the adapter's calls the flag is back at its resting value: drawing takes the window's
        // alpha.
        EXPECT_TRUE(g_MiniGameInWindow);
        EXPECT_EQ(MiniWindowAlpha(), static_cast<int>(c.windowAlpha));
    }
}

} // namespace
