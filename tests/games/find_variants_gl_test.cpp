// Hidden-object variants that need a window: the glass and the magnifier on the offscreen OpenGL context
// (the scene, here the screen backdrop, a picture whose every pixel tells its own place, is drawn into the
// lens target each update and the lens cuts its picture out of it around the mouse; the target goes back to
// the render-target list when the game ends, and a device restore that makes every target again changes
// nothing the player sees), and the difference scene, which moves the pointer back into its right picture.
#include "engine/qel_sprite.h"
#include "games/difference_game.h"
#include "games/lens_games.h"
#include "gui/gui_fixture.h"
#include "gui/gui_manager.h"
#include "gui/offscreen_gui_fixture.h"
#include "gui/xdialog.h"
#include "media/rt_list.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/shell_state.h"
#include "world/world_fixture.h"

#include "square_picking.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 256;
constexpr int kH = 192;

// The colour of the scene at (x, y): red is x, green is y, blue a fixed mark the black clear has not.
uint32_t SceneColour(int x, int y) {
    return 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) |
           0x80u;
}

// The screen is the game's; the scene picture and the lens target are smaller, in its top left corner.
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

class VariantsOnScreen : public OffscreenGuiTest<GuiTest, kScreenW, kScreenH>, protected MemoryFiles {
protected:
    void SetUp() override {
        OffscreenGuiTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldGame(&worldGame);
        g_worldObjectManager.Reset();
        g_RenderTargetList.Reset();
        savedWidth = g_screenWidth;
        savedHeight = g_screenHeight;
        g_screenWidth = kW;
        g_screenHeight = kH;
        savedAlpha = g_backdropAlpha;
        g_backdropAlpha = 255.0f;
        HTEXTURE scene = engine->Texture_Create(kW, kH, 0);
        uint32_t* p = engine->Texture_Lock(scene, false, 0, 0, 0, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                p[y * kW + x] = SceneColour(x, y);
        engine->Texture_Unlock(scene);
        textures.push_back(scene);
        backdrop =
            std::make_unique<qelSprite>(scene, 0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH));
        g_DeferredDraws.backdrop.mainSprite = backdrop.get();
        Files()["o/vase.xml"] = "<Object><name>vase</name><name_desc>vase</name_desc><type>t_vase</type>"
                                "<states><state><mode></mode></state></states><sprite>pic.png</sprite>"
                                "<layer>1</layer><hide_alpha>255</hide_alpha></Object>";
        Files()["loc/Objects.xml"] = "<Objects><Object>o/vase.xml</Object></Objects>";
        Files()["loc/Objects.res"] = "";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }
    void TearDown() override {
        game.reset();
        g_DeferredDraws.backdrop.mainSprite = nullptr;
        backdrop.reset();
        g_RenderTargetList.Reset();
        g_worldObjectManager.Reset();
        SetWorldGame(nullptr);
        g_screenWidth = savedWidth;
        g_screenHeight = savedHeight;
        g_backdropAlpha = savedAlpha;
        OffscreenGuiTest::TearDown();
        Files().clear();
    }

    // A lens game of the class with the parameters, on a field over the whole screen.
    template <class T> T* Start(const std::vector<std::string>& params) {
        auto made = std::make_unique<SquarePicking<T>>();
        T* raw = made.get();
        made->parameters = params;
        game = std::move(made);
        TWorldField layout;
        layout.rect = {0, 0, kW, kH};
        EXPECT_NE(g_worldObjectManager.AddField(layout, game.get()), nullptr);
        EXPECT_TRUE(game->Init());
        return raw;
    }

    // One frame: the game's update (which draws the scene into the lens target), then the game's drawing
    // alone on a black screen, read back.
    std::vector<uint32_t> Frame(float mx, float my) {
        MoveMouse(mx, my);
        game->Update(1.0f / 60.0f);
        g_worldObjectManager.Update(1.0f / 60.0f);
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000u);
        game->Render();
        game->RenderEffects();
        engine->Gfx_EndScene();
        engine->Input_ClearQueue();
        std::vector<uint32_t> pixels(static_cast<size_t>(kScreenW) * kScreenH);
        engine->gfx->device->ReadPixels(0, 0, kScreenW, kScreenH, pixels.data());
        return pixels;
    }

    ::FakeGame worldGame;
    std::unique_ptr<CFindObject> game;
    std::unique_ptr<qelSprite> backdrop;
    int savedWidth = 0, savedHeight = 0;
    float savedAlpha = 0.0f;
};

bool RemakeTargets() {
    g_RenderTargetList.RecreateAll();
    return true;
}

// What a probe at an offset from the mouse shows: the scene at another offset from the mouse, or black.
struct TProbe {
    int x, y;
    bool lens;
    int srcX, srcY;
};

struct TLensCase {
    const char* what;
    int type; // 9 glass, 8 magnifier
    std::vector<std::string> params;
    std::vector<TProbe> probes;
};

const std::vector<TLensCase> kLensCases = {
    {"the glass: the scene unscaled, in a 40 x 30 window about the mouse",
     9,
     {"width:40", "height:30"},
     {{10, 6, true, 10, 6}, {-18, -13, true, -18, -13}, {25, 0, false, 0, 0}, {0, 18, false, 0, 0}}},
    {"the glass moved by its offsets",
     9,
     {"width:40", "height:30", "dx:20", "dy:-10"},
     {{30, -20, true, 30, -20}, {-10, 0, false, 0, 0}}},
    {"the magnifier: twice as large, 40 x 40 about the mouse",
     8,
     {"width:40", "height:40", "dx:20", "dy:20", "scale:2", "radius:9"},
     {{10, 6, true, 5, 3}, {-16, -16, true, -8, -8}, {16, -10, true, 8, -5}, {25, 0, false, 0, 0}}},
    {"the magnifier without a scale shows nothing",
     8,
     {"width:40", "height:40", "dx:20", "dy:20"},
     {{0, 0, false, 0, 0}, {10, 6, false, 0, 0}}},
};

// Each lens follows the mouse: at two places the probes around the mouse show the scene where the lens
// takes it from, and the screen outside the lens stays black. A device restore (a window mode switch) makes
// the target and its sprite again: the lens draws from the new ones from the next update on.
TEST_F(VariantsOnScreen, TheLensCutsTheSceneAroundTheMouseAlsoAfterARestore) {
    for (const TLensCase& c : kLensCases) {
        SCOPED_TRACE(c.what);
        CLensFinding* lens = c.type == 9 ? static_cast<CLensFinding*>(Start<CGlassFinding>(c.params))
                                         : static_cast<CLensFinding*>(Start<CLupaFinding>(c.params));
        ASSERT_NE(lens->Target(), nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "before the restore" : "after the restore");
            if (pass == 1) {
                // What a window mode switch does: the engine restores the device and the shell's callback
                // makes the list's targets again.
                engine->System_SetStateFunc(QEL_GFXRESTOREFUNC, &RemakeTargets);
                ASSERT_TRUE(engine->Gfx_Restore());
                engine->System_SetStateFunc(QEL_GFXRESTOREFUNC, nullptr);
                ASSERT_NE(lens->Target(), nullptr);
                ASSERT_NE(lens->Target()->sprite, nullptr);
            }
            for (const auto& [mx, my] : {std::pair{100, 80}, std::pair{160, 120}}) {
                SCOPED_TRACE(testing::Message() << "mouse at " << mx << "," << my);
                const std::vector<uint32_t> screen = Frame(static_cast<float>(mx), static_cast<float>(my));
                bool lensShown = false;
                for (const TProbe& p : c.probes) {
                    const uint32_t seen = At(screen, mx + p.x, my + p.y);
                    const uint32_t expected = p.lens ? SceneColour(mx + p.srcX, my + p.srcY) : 0xFF000000u;
                    EXPECT_EQ(seen, expected) << std::hex << "probe " << std::dec << p.x << "," << p.y;
                    lensShown = lensShown || p.lens;
                }
                if (lensShown) {
                    EXPECT_EQ(g_CursorSet.currentIndex, -1) << "the lens hides the pointer";
                    EXPECT_EQ(lens->Target()->sprite->quad.blend, BLEND_ALPHABLEND);
                    EXPECT_FLOAT_EQ(lens->Target()->sprite->width, static_cast<float>(kW))
                        << "the sprite's rectangle is put back";
                }
            }
        }
        game.reset();
        g_worldObjectManager.Reset();
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }
}

// The lens draws the scene into its target only about the cut it shows: every texel the cut reads, to its
// edges, holds the scene (so the lens picture is whole), and texels well away from it keep the clear's black.
TEST_F(VariantsOnScreen, TheTargetHoldsTheSceneWhereTheCutReadsItAndOnlyThere) {
    struct Case {
        const char* what;
        int type; // 9 glass, 8 magnifier
        std::vector<std::string> params;
        int left, top, right, bottom; // the texels the cut reads about the mouse (right and bottom outside)
    } cases[] = {
        {"the glass, 40 x 30 about the mouse", 9, {"width:40", "height:30"}, -20, -15, 20, 15},
        {"the glass moved by its offsets", 9, {"width:40", "height:30", "dx:20", "dy:-10"}, 0, -25, 40, 5},
        {"the magnifier at twice the size",
         8,
         {"width:40", "height:40", "dx:20", "dy:20", "scale:2"},
         -10,
         -10,
         10,
         10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLensFinding* lens = c.type == 9 ? static_cast<CLensFinding*>(Start<CGlassFinding>(c.params))
                                         : static_cast<CLensFinding*>(Start<CLupaFinding>(c.params));
        ASSERT_NE(lens->Target(), nullptr);
        const int mx = 100, my = 80;
        Frame(static_cast<float>(mx), static_cast<float>(my));
        HTEXTURE texture = engine->Target_GetTexture(lens->Target()->target);
        const int w = engine->Texture_GetWidth(&texture, false);
        const uint32_t* texels = engine->Texture_Lock(texture, true, 0, 0, 0, 0);
        ASSERT_NE(texels, nullptr);
        for (int y = my + c.top; y < my + c.bottom; ++y)
            for (int x = mx + c.left; x < mx + c.right; ++x)
                ASSERT_EQ(texels[y * w + x], SceneColour(x, y))
                    << std::hex << "texel " << std::dec << x << "," << y;
        for (const auto& [x, y] :
             {std::pair{mx + c.left - 10, my}, std::pair{mx + c.right + 10, my},
              std::pair{mx, my + c.top - 10}, std::pair{mx, my + c.bottom + 10}, std::pair{2, 2}})
            EXPECT_EQ(texels[y * w + x], 0xFF000000u) << "texel " << x << "," << y;
        engine->Texture_Unlock(texture);
        game.reset();
        g_worldObjectManager.Reset();
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }
}

// The target is the list's: a game that made it gives it back when it ends (a second lens game holding it
// too keeps it until it ends as well); a target the list file declares stays for the next game.
TEST_F(VariantsOnScreen, TheTargetIsGivenBackWhenTheGameEnds) {
    struct Case {
        const char* what;
        int type; // 9 glass, 8 magnifier
        bool declared;
        int games;
    } cases[] = {{"the magnifier's, made on demand", 8, false, 1},
                 {"the glass's, made on demand", 9, false, 1},
                 {"made on demand, two games", 8, false, 2},
                 {"declared", 9, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_RenderTargetList.Reset();
        if (c.declared) {
            Files()["targets.xml"] =
                "<Targets><Item name=\"LupaEmulation\" Width=\"64\" Height=\"64\"/></Targets>";
            ASSERT_TRUE(g_RenderTargetList.LoadFile("targets.xml"));
        }
        std::vector<std::unique_ptr<CFindObject>> games;
        for (int n = 0; n < c.games; ++n) {
            if (c.type == 8)
                Start<CLupaFinding>({"width:40", "height:40", "scale:2"});
            else
                Start<CGlassFinding>({"width:40", "height:40"});
            Frame(100, 80);
            games.push_back(std::move(game));
        }
        TRenderTargetEntry* entry = g_RenderTargetList.FindTarget(CLensFinding::kTargetName);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->target, nullptr);
        EXPECT_EQ(entry->width, c.declared ? 64 : kW);
        EXPECT_EQ(entry->users, c.games);
        for (int n = 0; n < c.games; ++n) {
            games[static_cast<size_t>(n)].reset();
            const bool left = n + 1 < c.games || c.declared;
            EXPECT_EQ(g_RenderTargetList.FindTarget(CLensFinding::kTargetName) != nullptr, left) << n;
        }
        EXPECT_FALSE(g_RenderTargetList.ReleaseTarget(CLensFinding::kTargetName)) << "no use is left";
        g_worldObjectManager.Reset();
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }
}

// Over an object the magnifier shows no lens and the pointer stays; the glass draws its lens there too.
TEST_F(VariantsOnScreen, OverAnObjectTheMagnifierStepsAside) {
    for (int type : {8, 9}) {
        SCOPED_TRACE(type);
        const std::vector<std::string> params = {"width:40", "height:40", "dx:20", "dy:20", "scale:2"};
        if (type == 8)
            Start<CLupaFinding>(params);
        else
            Start<CGlassFinding>(params);
        ASSERT_NE(g_worldObjectManager.CreateObjectAt("vase", 90, 70, game.get()), nullptr);
        const std::vector<uint32_t> screen = Frame(100, 80);
        const bool lens = At(screen, 100, 80) != 0xFF000000u;
        EXPECT_EQ(lens, type == 9);
        EXPECT_EQ(g_CursorSet.currentIndex == -1, type == 9);
        game.reset();
        g_worldObjectManager.Reset();
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }
}

// Left of the right picture's edge (by half the cursor's width) the pointer is put back one pixel inside it,
// at the same height; inside the picture, and while a dialog is open, it stays where it is.
TEST_F(VariantsOnScreen, TheDifferencePointerStaysInTheRightPicture) {
    qelSprite wide(0, 0, 0, 32, 32);
    struct Case {
        float x;
        bool cursor; // a 32 pixels wide cursor picture, or none
        bool dialog;
        float expectedX;
    } cases[] = {
        {300, false, false, 521}, {520, false, false, 521}, {521, false, false, 521},
        {700, false, false, 700}, {530, true, false, 537},  {536, true, false, 537},
        {537, true, false, 537},  {300, false, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << (c.cursor ? ", a cursor" : "") << (c.dialog ? ", a dialog" : ""));
        // Two pictures; the right one holds the point (700, 10).
        game = std::make_unique<CFindDistinction>();
        TWorldField left, right;
        left.rect = {20, 0, 500, 480};
        right.rect = {520, 0, 1000, 480};
        ASSERT_NE(g_worldObjectManager.AddField(left, game.get()), nullptr);
        ASSERT_NE(g_worldObjectManager.AddField(right, game.get()), nullptr);
        ASSERT_TRUE(game->Init());
        CXDialog dialog;
        if (c.dialog)
            AddOpenDialog(&dialog);
        MoveMouse(c.x, 100);
        g_CursorSet.current = c.cursor ? &wide : nullptr;
        game->Update(1.0f / 60.0f);
        // The window's pointer moves; the engine hears of it with its next events.
        for (int n = 0; n < 4; ++n)
            engine->System_PumpMessage();
        float x = 0.0f, y = 0.0f;
        engine->Input_GetMousePos(&x, &y);
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, 100.0f);
        if (c.dialog)
            RemoveOpenDialog(&dialog);
        g_CursorSet.current = nullptr;
        game.reset();
        g_worldObjectManager.Reset();
    }
}

} // namespace
