// The play screen's backdrop (sprite replacement rules, zoom about the screen centre, the view origin, the
// attached effect) and the deferred draws' flush. Without a render device the draws are dropped, but each
// sprite keeps the corners of its last draw, which is where the backdrop put it.
#include "support/draw_helpers.h"

#include "engine/qel_sprite.h"
#include "fixtures/engine_fixture.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

#include <memory>
#include <vector>

namespace {

// Keeps what the backdrop hands the effect. The offset has to be sampled inside Render, because
// the backdrop puts the view offsets back before its own Render returns and a test could not see
// the scaled value afterwards.
class CRecordingEffect final : public IBackdropEffect {
public:
    void Update(float dt) override { steps.push_back(dt); }
    void Render() override {
        ++renders;
        offsetXAtRender = g_viewTransform.offsetX;
    }
    std::vector<float> steps;
    int renders = 0;
    float offsetXAtRender = 0.0f;
};

// Every answer but one is fixed (zoom 1, no lock, no snap, no profile), so between render cases
// only match3 can change what the host contributes.
class CMatch3Host final : public IViewScrollHost {
public:
    bool IsScrollLocked() override { return false; }
    bool IsScrollEnabled() override { return true; }
    float BackdropZoom() override { return 1.0f; }
    bool IsCurrentGameMatch3() override { return match3; }
    bool GetScrollSnap(qelVector*) override { return false; }
    bool IsDialogOpen() override { return false; }
    bool CurrentProfile(bool*) override { return false; }
    bool match3 = true;
};

// The tests work on process-wide globals, so both SetUp and TearDown put them back to known values
// and no test depends on the one before it.
class BackdropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Assigning over the global replaces its contents but not its address, so the backdrop
        // reference below stays valid.
        g_DeferredDraws = CDeferredDraws();
        g_gameReady = true;
        g_backdropAlpha = 255.0f;
        // These sizes give the screen centre (512, 384) that the expected corners are worked out
        // from.
        g_screenWidth = 1024;
        g_screenHeight = 768;
        g_viewTransform.offsetX = 0.0f;
        g_viewTransform.offsetY = 0.0f;
        g_viewScroller.SetHost(nullptr);
    }
    void TearDown() override {
        // The backdrop holds plain pointers to sprites and effects that were locals of the test
        // body and are already destroyed here, so they are dropped before the engine goes.
        g_DeferredDraws = CDeferredDraws();
        g_gameReady = true;
        g_viewScroller.SetHost(nullptr);
        g_viewTransform.offsetX = g_viewTransform.offsetY = 0.0f;
        EngineTest::TearDown();
    }
    // The hot spot starts away from zero so that a test can tell whether SetSprites cleared it.
    // The caller owns the sprite and must keep it alive while the backdrop points at it.
    static std::unique_ptr<qelSprite> MakeSprite() {
        auto sprite = std::make_unique<qelSprite>(nullptr, 0.0f, 0.0f, 64.0f, 32.0f);
        sprite->hotX = 10.0f;
        sprite->hotY = 5.0f;
        sprite->SetColor(0xFF112233u, -1);
        return sprite;
    }
    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
};

TEST_F(BackdropTest, SetSpritesReplacesOnlyWhatItIsGivenAndOnlyWhileTheGameIsReady) {
    auto main = MakeSprite(), overlay = MakeSprite(), other = MakeSprite(), layer = MakeSprite();
    std::vector<qelSprite*> list = {layer.get()};
    backdrop.SetSprites(main.get(), overlay.get(), 7, &list);
    EXPECT_EQ(backdrop.mainSprite, main.get());
    EXPECT_EQ(backdrop.overlaySprite, overlay.get());
    EXPECT_EQ(backdrop.layers, list);
    EXPECT_EQ(main->hotX, 0.0f);
    EXPECT_EQ(main->hotY, 0.0f);

    // A null overlay keeps the old one, a null list the old layers; a null main clears the main sprite.
    backdrop.SetSprites(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(backdrop.mainSprite, nullptr);
    EXPECT_EQ(backdrop.overlaySprite, overlay.get());
    EXPECT_EQ(backdrop.layers, list);

    // While a location loads nothing changes, not even the new main sprite's hot spot.
    g_gameReady = false;
    // An empty list, unlike a null one, would count as given, so layers that stay put here show
    // the ready check at work and not the null rule.
    const std::vector<qelSprite*> empty;
    backdrop.SetSprites(other.get(), other.get(), 0, &empty);
    EXPECT_EQ(backdrop.mainSprite, nullptr);
    EXPECT_EQ(backdrop.overlaySprite, overlay.get());
    EXPECT_EQ(backdrop.layers, list);
    EXPECT_EQ(other->hotX, 10.0f);

    backdrop.ClearLayers();
    EXPECT_TRUE(backdrop.layers.empty());
}

// The corner is x = -offsetX * scale - 512 * (scale - 1) and y = offsetY * scale - 384 * (scale -
// 1); note the opposite signs of the offsets. For scale 2 and offsets 30 and 12 that is -572 and
// -360. In a match-3 game the offsets drop out and only the zoom shift remains.
TEST_F(BackdropTest, RenderPlacesSpritesAtTheViewOriginZoomedAboutTheScreenCentre) {
    struct Case {
        float scale, offsetX, offsetY;
        bool match3;
        float x, y; // where the main sprite's top-left corner lands
    } cases[] = {
        {1.0f, 0.0f, 0.0f, false, 0.0f, 0.0f},
        {1.0f, 30.0f, 12.0f, false, -30.0f, 12.0f},
        {1.0f, 30.0f, 12.0f, true, 0.0f, 0.0f},
        // Offsets are scaled with the zoom; the shift keeps the screen centre fixed.
        {2.0f, 30.0f, 12.0f, false, -60.0f - 512.0f, 24.0f - 384.0f},
        {2.0f, 30.0f, 12.0f, true, -512.0f, -384.0f},
    };
    CMatch3Host host;
    for (const Case& c : cases) {
        auto main = MakeSprite(), layer = MakeSprite();
        std::vector<qelSprite*> list = {layer.get()};
        backdrop.SetSprites(main.get(), nullptr, 0, &list);
        // Cleared by hand so that the layer's corner can be compared directly with the main
        // sprite's.
        layer->hotX = layer->hotY = 0.0f;
        backdrop.scale = c.scale;
        host.match3 = c.match3;
        g_viewScroller.SetHost(&host);
        g_viewTransform.offsetX = c.offsetX;
        g_viewTransform.offsetY = c.offsetY;

        backdrop.Render(false);

        EXPECT_FLOAT_EQ(main->quad.v[0].x, c.x) << "scale " << c.scale << " match3 " << c.match3;
        EXPECT_FLOAT_EQ(main->quad.v[0].y, c.y) << "scale " << c.scale << " match3 " << c.match3;
        // Corner 2 is on the right edge, so this checks that the 64-unit width is zoomed too: at
        // scale 2 it lies 128 to the right of corner 0.
        EXPECT_FLOAT_EQ(main->quad.v[2].x, c.x + 64.0f * c.scale);
        EXPECT_FLOAT_EQ(layer->quad.v[0].x, c.x);
        EXPECT_FLOAT_EQ(layer->quad.v[0].y, c.y);
        // The offsets and the sprites' own colour are as before.
        EXPECT_EQ(g_viewTransform.offsetX, c.offsetX);
        EXPECT_EQ(g_viewTransform.offsetY, c.offsetY);
        EXPECT_EQ(main->quad.v[0].col, 0xFF112233u);
        // The sprites die at the end of this pass. A null list would leave the layers in place, so
        // they need their own call.
        backdrop.SetSprites(nullptr, nullptr, 0, nullptr);
        backdrop.ClearLayers();
    }
}

TEST_F(BackdropTest, OverlayPassDrawsOnlyTheOverlayAndTheEffectDrawsWithScaledOffsets) {
    auto main = MakeSprite(), overlay = MakeSprite();
    CRecordingEffect effect;
    backdrop.SetSprites(main.get(), overlay.get(), 0, nullptr);
    overlay->hotX = overlay->hotY = 0.0f;
    backdrop.wind = &effect;
    backdrop.scale = 2.0f;
    g_viewTransform.offsetX = 30.0f;
    // A marker no draw would produce here: if the overlay pass drew the main sprite, this corner
    // would be overwritten.
    main->quad.v[0].x = 1234.0f;

    backdrop.Render(true);
    // Only the zoom shift, 512 - 512 * 2, shows here; with the offset of 30 applied it would be
    // -572.
    EXPECT_FLOAT_EQ(overlay->quad.v[0].x, -512.0f);
    EXPECT_FLOAT_EQ(overlay->quad.v[0].y, -384.0f);
    EXPECT_FLOAT_EQ(main->quad.v[0].x, 1234.0f);
    EXPECT_EQ(effect.renders, 0);

    backdrop.Render(false);
    EXPECT_EQ(effect.renders, 1);
    // The effect sees 30 * 2 while it draws, and the global is back at 30 once Render returns.
    EXPECT_FLOAT_EQ(effect.offsetXAtRender, 60.0f);
    EXPECT_EQ(g_viewTransform.offsetX, 30.0f);
}

TEST_F(BackdropTest, TextureAndUpdateStepTheEffectByTheFrameTime) {
    // Set by hand so the step does not depend on real time; 0.25 is exact in a float, so the
    // recorded steps can be compared with plain equality.
    engine->timers[0].delta = 0.25f;
    HTEXTURE handle = reinterpret_cast<HTEXTURE>(static_cast<uintptr_t>(0x1000));
    backdrop.SetTexture(&handle); // no effect attached: only the handle is kept
    EXPECT_EQ(backdrop.texture, handle);

    CRecordingEffect effect;
    backdrop.wind = &effect;
    backdrop.SetTexture(&handle);
    backdrop.Update();
    EXPECT_EQ(effect.steps, (std::vector<float>{0.25f, 0.25f}));
}

// CountFlush is a plain function with no object to count in, so the count is a global and the test
// zeroes it first.
int g_flushes = 0;
void CountFlush() {
    ++g_flushes;
}

TEST_F(BackdropTest, FlushRunsTheInstalledDrawOnlyWhenEnabled) {
    g_flushes = 0;
    g_DeferredDraws.FlushIfEnabled(); // nothing installed
    g_DeferredDraws.flush = &CountFlush;
    g_DeferredDraws.FlushIfEnabled();
    EXPECT_EQ(g_flushes, 1);
    // The draw stays installed, so the count holding at 1 is due to the switch alone.
    g_DeferredDraws.enabled = false;
    g_DeferredDraws.FlushIfEnabled();
    EXPECT_EQ(g_flushes, 1);
}

} // namespace
