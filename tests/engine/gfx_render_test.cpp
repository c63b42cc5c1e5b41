// Drawing on the offscreen OpenGL context: colour and alpha modes, alpha test, render targets, clip
// rectangles, the view transform, screenshots, batching cuts, restores and drawing from another thread.
#include "engine/image_codec.h"
#include "gfx_fixture.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Draws known quads into scenes and judges the outcome by pixels read back from the screen or a
// locked texture, by the number of draw calls, or by callbacks and error texts. Many tests walk a
// table of cases, opening a scene for each one and ending it before they look, because EndScene
// sends what is still batched. The restore tests report through globals, which they reset first.
// The last tests pass the GL context between threads and save frames as JPEG files.
struct ModeCase {
    const char* name;
    uint32_t background;
    uint32_t texel;
    uint32_t vertex;
    int blend;
    uint32_t expected;
};

TEST_F(GfxTest, ColourAndAlphaModesGiveExactPixels) {
    // Worked by channel, with 0xFF as 1. Multiply: green is 0x00 times 0x66, so 0x3300CC is left.
    // Add saturates: 0xF0 + 0x20 would be 0x110 and stops at 0xFF. Alpha blend at 0x80: red gives
    // 255 * 128 / 255 = 0x80, while the blue behind keeps 127 parts of 255, 0x7F. Alpha add leaves
    // the blue behind whole, 0xFF.
    const ModeCase cases[] = {
        {"multiply", 0xFF000000, 0xFFFF00FF, 0xFF3366CC, BLEND_COLORMUL | BLEND_ALPHABLEND, 0x3300CC},
        {"add", 0xFF000000, 0xFF102030, 0xFF010203, BLEND_COLORADD | BLEND_ALPHABLEND, 0x112233},
        {"add saturates", 0xFF000000, 0xFFF0F0F0, 0xFF202020, BLEND_COLORADD | BLEND_ALPHABLEND, 0xFFFFFF},
        {"alpha blend", 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, BLEND_COLORMUL | BLEND_ALPHABLEND, 0x80007F},
        {"alpha add", 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, BLEND_COLORMUL | BLEND_ALPHAADD, 0x8000FF},
        {"alpha add over red", 0xFF800000, 0xFFFFFFFF, 0xFFFF0000, BLEND_COLORMUL | BLEND_ALPHAADD, 0xFF0000},
    };
    for (const ModeCase& c : cases) {
        HTEXTURE tex = SolidTexture(4, 4, c.texel);
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(c.background);
        qelQuad q = Quad(8, 8, 16, 16, tex, c.vertex, c.blend);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
        auto screen = ReadScreen();
        EXPECT_EQ(Pixel(screen, 12, 12), c.expected) << c.name;
        EXPECT_EQ(Pixel(screen, 30, 30), c.background & 0xFFFFFF) << c.name;
        engine->Texture_Release(tex);
    }
}

TEST_F(GfxTest, TexelCentresLandOnPixelCentres) {
    // A 4 x 4 texture of distinct texels drawn 1:1 with linear filtering comes out unblurred.
    HTEXTURE tex = engine->Texture_Create(4, 4, 0);
    uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
    // Red rises and blue falls by 16 from texel to texel: texel 5 is red 80, blue 175. Mixing with
    // a neighbour, 16 steps away in the row and 64 in the column, would change the value read
    // back.
    for (int i = 0; i < 16; ++i)
        p[i] = 0xFF000000u | static_cast<uint32_t>(i * 16) << 16 | static_cast<uint32_t>(255 - i * 16);
    engine->Texture_Unlock(tex);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    qelQuad q = Quad(10, 20, 4, 4, tex);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    auto screen = ReadScreen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int i = y * 4 + x;
            EXPECT_EQ(Pixel(screen, 10 + x, 20 + y), static_cast<uint32_t>(i * 16) << 16 | (255 - i * 16))
                << i;
        }
    EXPECT_EQ(Pixel(screen, 9, 20), 0u);
    EXPECT_EQ(Pixel(screen, 14, 23), 0u);
}

// A texture the engine makes and fills before it is first drawn goes to the device once, with its pixels
// (the jigsaw's pieces are made so, dozens at a time): what a draw shows is what was written, the rest of
// the texture clear, and the texels sent are the texture's own once, whatever was locked.
TEST_F(GfxTest, AMadeTextureGoesToTheDeviceOnceWithWhatWasWrittenBeforeItsFirstDraw) {
    struct Case {
        const char* name;
        int kind;
        bool locked;
        int left, top, width, height; // the locked area (0 wide: the whole texture)
    } cases[] = {
        {"filled whole", 0, true, 0, 0, 0, 0},
        {"filled in part", 0, true, 2, 1, 4, 3},
        {"never filled", 0, false, 0, 0, 0, 0},
        {"system memory, filled whole", 1, true, 0, 0, 0, 0},
        {"system memory, filled in part", 1, true, 1, 3, 5, 2},
    };
    constexpr int kSide = 8;
    constexpr uint32_t kBackground = 0xFF0000FFu, kWritten = 0xFFFF8000u;
    for (const Case& c : cases) {
        // Taken before the texture is created, so that an upload made at creation would count too.
        const uint64_t before = engine->gfx->device->TexelsUploaded();
        HTEXTURE tex = engine->Texture_Create(kSide, kSide, c.kind);
        ASSERT_NE(tex, nullptr) << c.name;
        const int w = c.width ? c.width : kSide, h = c.height ? c.height : kSide;
        if (c.locked) {
            uint32_t* p = engine->Texture_Lock(tex, false, c.left, c.top, c.width, c.height);
            ASSERT_NE(p, nullptr) << c.name;
            // The pointer stands at the rectangle's first texel, but its rows lie a full texture
            // width apart. For 2, 1, 4, 3 this writes 4 texels at each of the offsets 0, 8 and 16
            // from p.
            for (int y = 0; y < h; ++y)
                std::fill(p + static_cast<size_t>(y) * kSide, p + static_cast<size_t>(y) * kSide + w,
                          kWritten);
            engine->Texture_Unlock(tex);
        }
        // Drawn twice, over a blue screen.
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
            engine->Gfx_Clear(kBackground);
            qelQuad q = Quad(10, 10, kSide, kSide, tex);
            engine->Gfx_DrawQuad(&q);
            engine->Gfx_EndScene();
        }
        const std::vector<uint32_t> screen = ReadScreen();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Texels left unwritten are clear, so the blue background is expected to show
                // through them.
                const bool written = c.locked && x >= c.left && x < c.left + w && y >= c.top && y < c.top + h;
                EXPECT_EQ(Pixel(screen, 10 + x, 10 + y), (written ? kWritten : kBackground) & 0xFFFFFFu)
                    << c.name << " at " << x << ", " << y;
            }
        // 64 texels for both frames together: a second upload at the second draw would make 128,
        // and sending just the locked 4 x 3 rectangle would make 12.
        EXPECT_EQ(engine->gfx->device->TexelsUploaded() - before, static_cast<uint64_t>(kSide * kSide))
            << c.name;
        engine->Texture_Release(tex);
    }
}

TEST_F(GfxTest, SystemMemoryTexturesDrawAndCopyTheirLatestPixels) {
    // A dynamic system-memory texture (kind 1) written while unbound, written again while it is the
    // texture being drawn, and copied into a default-pool texture: every draw shows the latest pixels.
    HTEXTURE staging = engine->Texture_Create(4, 4, 1);
    HTEXTURE drawn = engine->Texture_Create(4, 4, 2);
    ASSERT_NE(staging, nullptr);
    ASSERT_NE(drawn, nullptr);
    auto fill = [&](uint32_t colour) {
        uint32_t* p = engine->Texture_Lock(staging, false, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr);
        std::fill(p, p + 16, colour);
        engine->Texture_Unlock(staging);
    };
    auto draw = [&](HTEXTURE tex, float x) {
        qelQuad q = Quad(x, 8, 4, 4, tex);
        engine->Gfx_DrawQuad(&q);
    };
    fill(0xFFFF0000u);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    draw(staging, 8);
    engine->Gfx_EndScene();
    EXPECT_EQ(Pixel(ReadScreen(), 10, 10), 0xFF0000u);

    // Still the texture bound from the last frame: the next frame draws the new pixels.
    fill(0xFF00FF00u);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    draw(staging, 8);
    engine->Gfx_EndScene();
    EXPECT_EQ(Pixel(ReadScreen(), 10, 10), 0x00FF00u);

    // Written while another texture is bound, then copied: the copy and the texture itself are current.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    // Drawing the other texture first makes it the bound one, so the fill below writes staging
    // while it is unbound. This first quad is covered later by the one at the same place with the
    // copied pixels.
    draw(drawn, 20);
    fill(0xFF0000FFu);
    EXPECT_EQ(engine->Texture_CopyTo(staging, drawn), 0);
    draw(drawn, 20);
    draw(staging, 8);
    engine->Gfx_EndScene();
    std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 22, 10), 0x0000FFu);
    EXPECT_EQ(Pixel(screen, 10, 10), 0x0000FFu);
    engine->Texture_Release(drawn);
    engine->Texture_Release(staging);
}

TEST_F(GfxTest, CopiedDeviceTexturesKeepTheCopiedPixelsForLocksAndFurtherCopies) {
    // A copy into a device texture (kind 2) is drawn from the device; locking that texture afterwards, or
    // copying from it, gives the copied pixels, and edits made through a lock are drawn.
    HTEXTURE staging = engine->Texture_Create(4, 4, 1);
    HTEXTURE drawn = engine->Texture_Create(4, 4, 2);
    HTEXTURE second = engine->Texture_Create(4, 4, 2);
    ASSERT_NE(staging, nullptr);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(second, nullptr);
    uint32_t* p = engine->Texture_Lock(staging, false, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    // Texel i holds i times 0x0F0301, different for each i and with no carry between channels:
    // texel 15 is 0xE12D0F.
    for (int i = 0; i < 16; ++i)
        p[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0F0301);
    engine->Texture_Unlock(staging);
    ASSERT_EQ(engine->Texture_CopyTo(staging, drawn), 0);

    // Copying on from the copy gives the same pixels (read from the device, the copy's own picture).
    ASSERT_EQ(engine->Texture_CopyTo(drawn, second), 0);
    for (HTEXTURE tex : {drawn, second}) {
        const uint32_t* q = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(q, nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(q[i], 0xFF000000u | static_cast<uint32_t>(i * 0x0F0301)) << i;
        engine->Texture_Unlock(tex);
    }

    // A partial write lock keeps the rest of the copied picture; the draw shows both.
    uint32_t* corner = engine->Texture_Lock(drawn, false, 2, 2, 2, 2);
    ASSERT_NE(corner, nullptr);
    // The lock begins at texel (2, 2), drawn at screen (10, 10). The other three texels of the
    // rectangle are left alone and must come out as copied: (3, 3) is texel 15, checked at (11,
    // 11).
    corner[0] = 0xFF00FF00u;
    engine->Texture_Unlock(drawn);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    qelQuad q = Quad(8, 8, 4, 4, drawn);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(screen, 8, 8), 0u);
    EXPECT_EQ(Pixel(screen, 9, 8), 0x0F0301u);
    EXPECT_EQ(Pixel(screen, 11, 11), static_cast<uint32_t>(15 * 0x0F0301));
    engine->Texture_Release(second);
    engine->Texture_Release(drawn);
    engine->Texture_Release(staging);
}

// Repeats the set-up of GfxTest instead of calling it, because that one already initiates the
// engine and QEL_ZBUFFER is to be set before. The size must stay equal to ScreenWidth() and
// ScreenHeight(), as Pixel finds its rows by that width.
class ZBufferTest : public GfxTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->System_SetStateBool(QEL_ZBUFFER, true);
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 64);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 64);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    }
};

TEST_F(ZBufferTest, AlphaTestKeepsTransparentTexelsOutOfTheDepthBuffer) {
    // Left half of the texture transparent, right half opaque.
    HTEXTURE tex = engine->Texture_Create(2, 1, 0);
    uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
    p[0] = 0x00FFFFFF;
    p[1] = 0xFFFFFFFF;
    engine->Texture_Unlock(tex);
    // The two texels are stretched over 32 pixels, so with linear filtering alpha would run from 0
    // to 1 across the middle. Without it each half has one alpha: pixels 0 to 15 clear, 16 to 31
    // opaque.
    engine->System_SetStateBool(QEL_TEXTUREFILTER, false);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    // The nearer quad, at 0.2, is drawn first and writes depth. The green one at 0.8 can then show
    // on the left just if the clear texels left the depth there unchanged.
    qelQuad front = Quad(0, 0, 32, 32, tex, 0xFFFF0000, BLEND_ALPHABLEND | BLEND_ZWRITE, 0.2f);
    engine->Gfx_DrawQuad(&front);
    qelQuad back = Quad(0, 0, 32, 32, nullptr, 0xFF00FF00, BLEND_DEFAULT, 0.8f);
    engine->Gfx_DrawQuad(&back);
    engine->Gfx_EndScene();
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 4, 4), 0x00FF00u);  // the transparent half wrote no depth
    EXPECT_EQ(Pixel(screen, 28, 4), 0xFF0000u); // the opaque half hides what lies behind
}

TEST_F(GfxTest, RenderTargetIsDrawnTheRightWayUp) {
    HTARGET target = engine->Target_Create(32, 32, false, false);
    ASSERT_NE(target, nullptr);
    HTEXTURE tex = engine->Target_GetTexture(target);
    ASSERT_NE(tex, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0);
    qelQuad top = Quad(0, 0, 32, 16, nullptr, 0xFFFF0000);
    qelQuad bottom = Quad(0, 16, 32, 16, nullptr, 0xFF0000FF);
    engine->Gfx_DrawQuad(&top);
    engine->Gfx_DrawQuad(&bottom);
    engine->Gfx_EndScene();

    // Word 0 is the top left and word 31 * 32 + 31 the bottom right, so a picture held bottom-up
    // would show blue before red. Sampling takes another way than the lock, so the drawn picture
    // is checked as well.
    const uint32_t* pixels = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[31 * 32 + 31], 0xFF0000FFu);
    engine->Texture_Unlock(tex);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    qelQuad q = Quad(0, 0, 32, 32, tex);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 5, 2), 0xFF0000u);
    EXPECT_EQ(Pixel(screen, 5, 29), 0x0000FFu);
    engine->Target_Release(target);
}

struct ClipCase {
    int x, y, w, h;
    int left, top, right, bottom; // the drawn area, right and bottom exclusive
};

TEST_F(GfxTest, ClipRectanglesKeepOnlyTheirPixels) {
    // Edges are cut to the screen: x -10 with width 50 ends at 40, not 50, and x 10 with width 100
    // would end at 110 but stops at 64. A width and height of 0 open the whole screen.
    const ClipCase cases[] = {
        {-10, -10, 50, 50, 0, 0, 40, 40},
        {0, 0, 0, 0, 0, 0, 64, 64},
        {10, 20, 100, 100, 10, 20, 64, 64},
        {5, 6, 7, 8, 5, 6, 12, 14},
        {70, 0, 10, 10, 0, 0, 8, 8}, // starts right of the target: the
                                     // earlier rectangle stays
        {0, 64, 10, 10, 0, 0, 8, 8}, // starts below the target: likewise
    };
    for (const ClipCase& c : cases) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        // Opens the whole screen before the clear, because a clear too keeps to the clip
        // rectangle: with one still set, white from the case before could remain outside it.
        engine->Gfx_SetClipRect(0, 0, 0, 0);
        engine->Gfx_Clear(0);
        // Stands as the earlier rectangle, so the two cases that start off the screen have
        // something to leave in place: their box is 8 x 8.
        engine->Gfx_SetClipRect(0, 0, 8, 8);
        engine->Gfx_SetClipRect(c.x, c.y, c.w, c.h);
        qelQuad q = Quad(0, 0, 64, 64, nullptr, 0xFFFFFFFF);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
        auto screen = ReadScreen();
        // The box starts inside out, so the first white pixel sets all four sides; with no white
        // pixel it stays 64, 64, 0, 0 and matches no case. Right and bottom are one past the last
        // white pixel.
        int left = 64, top = 64, right = 0, bottom = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(screen, x, y) == 0xFFFFFFu) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        EXPECT_EQ(left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(right, c.right) << c.x << "," << c.y;
        EXPECT_EQ(bottom, c.bottom) << c.x << "," << c.y;
    }
}

TEST_F(GfxTest, ClearRespectsTheClipRectangle) {
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    engine->Gfx_SetClipRect(10, 10, 4, 4);
    engine->Gfx_Clear(0xFF00FF00);
    engine->Gfx_EndScene();
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 11, 11), 0x00FF00u);
    EXPECT_EQ(Pixel(screen, 14, 11), 0u);
    EXPECT_EQ(Pixel(screen, 9, 9), 0u);
}

// The first seven numbers go to Gfx_SetTransform as they stand; then come the quad to draw and the
// box of white pixels expected, right and bottom exclusive.
struct TransformCase {
    const char* name;
    float x, y, dx, dy, rot, hs, vs;
    float qx, qy, qw, qh; // the quad drawn
    int left, top, right, bottom;
};

TEST_F(GfxTest, ViewTransformMovesScalesAndTurns) {
    const float halfTurn = 3.14159265f / 2.0f;
    // Scale with shift: a 4 x 4 quad at (10, 10), scaled by 2 and 3 about that point, reaches (18,
    // 22); the shift of 5 then puts its columns from 15 up to 23. Quarter turn: the quad, 8 wide
    // and 4 high, swings upwards about its top left corner, so its width takes rows 24 to 32 and
    // its height columns 32 to 36. In the last case the other values are ignored and the quad
    // stays where it was given.
    const TransformCase cases[] = {
        {"shift", 0, 0, 20, 10, 0, 1, 1, 0, 0, 8, 8, 20, 10, 28, 18},
        {"scale about a point", 10, 10, 0, 0, 0, 2, 2, 10, 10, 4, 4, 10, 10, 18, 18},
        {"scale with shift", 10, 10, 5, 0, 0, 2, 3, 10, 10, 4, 4, 15, 10, 23, 22},
        {"quarter turn", 32, 32, 0, 0, halfTurn, 1, 1, 32, 32, 8, 4, 32, 24, 36, 32},
        {"vertical scale 0 resets", 1, 2, 3, 4, 0.5f, 2, 0, 40, 40, 6, 6, 40, 40, 46, 46},
    };
    for (const TransformCase& c : cases) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0);
        engine->Gfx_SetTransform(c.x, c.y, c.dx, c.dy, c.rot, c.hs, c.vs);
        qelQuad q = Quad(c.qx, c.qy, c.qw, c.qh, nullptr, 0xFFFFFFFF);
        engine->Gfx_DrawQuad(&q);
        // A last value of 0 removes the transform for the next case. It may come before EndScene
        // because a change of transform first sends the batched quad, as the batch test counts.
        engine->Gfx_SetTransform(0, 0, 0, 0, 0, 1, 0);
        engine->Gfx_EndScene();
        auto screen = ReadScreen();
        int left = 64, top = 64, right = 0, bottom = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Pixel(screen, x, y) == 0xFFFFFFu) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(right, c.right) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
    }
}

// Counts the draw calls of one scene. The second reading comes after EndScene, since that sends
// the batch still open: 1000 quads of one texture would otherwise count 0.
int64_t CallsFor(GfxTest* test, Qel_Impl* engine, void (*draw)(Qel_Impl*, HTEXTURE, HTEXTURE), HTEXTURE a,
                 HTEXTURE b) {
    (void)test;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
    uint64_t before = engine->Gfx_GetDrawCalls();
    draw(engine, a, b);
    engine->Gfx_EndScene();
    return static_cast<int64_t>(engine->Gfx_GetDrawCalls() - before);
}

// draw is a plain function pointer, so the lambdas in the table cannot capture and get the engine
// and both textures as arguments.
struct BatchCase {
    const char* name;
    void (*draw)(Qel_Impl*, HTEXTURE, HTEXTURE);
    int64_t calls;
};

void DrawQuads(Qel_Impl* e, HTEXTURE tex, int count, int blend = BLEND_DEFAULT) {
    qelQuad q;
    q.tex = tex;
    q.blend = blend;
    for (int i = 0; i < count; ++i)
        e->Gfx_DrawQuad(&q);
}

TEST_F(GfxTest, BatchesAreCutOnlyWhereTheRulesSay) {
    // The counts fit a batch of 4000 vertices: 1000 quads, 2000 lines or 1333 triples. So the
    // 1001st quad and the 2001st line start a second batch, and 1334 triples take two, with the
    // quad after them in a third. A batch also ends when the texture, kind of primitive, blend,
    // clip, transform or filter changes.
    const BatchCase cases[] = {
        {"1001 quads of one texture", [](Qel_Impl* e, HTEXTURE a, HTEXTURE) { DrawQuads(e, a, 1001); }, 2},
        {"1000 quads of one texture", [](Qel_Impl* e, HTEXTURE a, HTEXTURE) { DrawQuads(e, a, 1000); }, 1},
        {"alternating textures",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE b) {
             for (int i = 0; i < 5; ++i) {
                 DrawQuads(e, a, 1);
                 DrawQuads(e, b, 1);
             }
         },
         10},
        {"line between two quads",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             DrawQuads(e, a, 1);
             e->Gfx_DrawLine(0, 0, 10, 10, 0xFFFFFFFF, 0.5f);
             DrawQuads(e, a, 1);
         },
         3},
        {"lines share a batch",
         [](Qel_Impl* e, HTEXTURE, HTEXTURE) {
             for (int i = 0; i < 2001; ++i)
                 e->Gfx_DrawLine(0, 0, 10, 10, 0xFFFFFFFF, 0.5f);
         },
         2},
        {"triples then quads",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             qelTriple t;
             t.tex = a;
             for (int i = 0; i < 1334; ++i)
                 e->Gfx_DrawTriple(&t);
             DrawQuads(e, a, 1);
         },
         3},
        {"blend change",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             DrawQuads(e, a, 3);
             DrawQuads(e, a, 3, BLEND_COLORADD | BLEND_ALPHABLEND);
         },
         2},
        {"clip change",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             DrawQuads(e, a, 3);
             e->Gfx_SetClipRect(1, 1, 10, 10);
             DrawQuads(e, a, 3);
             e->Gfx_SetClipRect(1, 1, 10, 10); // the same rectangle again: no cut
             DrawQuads(e, a, 3);
             // Opens the clip again for the cases after this one. The six quads still batched go
             // out in one call and nothing follows, so the count stays at 2.
             e->Gfx_SetClipRect(0, 0, 0, 0);
         },
         2},
        {"transform change",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             DrawQuads(e, a, 3);
             e->Gfx_SetTransform(0, 0, 5, 5, 0, 1, 1);
             DrawQuads(e, a, 3);
             e->Gfx_SetTransform(0, 0, 0, 0, 0, 1, 0);
         },
         2},
        {"filter change",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             DrawQuads(e, a, 3);
             e->System_SetStateBool(QEL_TEXTUREFILTER, false);
             DrawQuads(e, a, 3);
             e->System_SetStateBool(QEL_TEXTUREFILTER, true);
         },
         2},
        {"direct batch",
         [](Qel_Impl* e, HTEXTURE a, HTEXTURE) {
             int max = 0;
             qelVertex* v = e->Gfx_BeginBatch(QELPRIM_QUADS, &a, BLEND_DEFAULT, &max);
             ASSERT_NE(v, nullptr);
             // Room is told in primitives, not vertices: 1000 quads are 4000 vertices. EndBatch is
             // then told how many of them to draw.
             EXPECT_EQ(max, 1000);
             e->Gfx_EndBatch(7);
         },
         1},
    };
    HTEXTURE a = SolidTexture(4, 4, 0xFFFF0000);
    HTEXTURE b = SolidTexture(4, 4, 0xFF00FF00);
    for (const BatchCase& c : cases)
        EXPECT_EQ(CallsFor(this, engine, c.draw, a, b), c.calls) << c.name;

    // The recording of the calls shows how the primitives were split.
    std::vector<int> recorded;
    // The device writes into this local vector, one entry of primitives per call, until it is
    // given null; that must happen before the vector goes out of scope.
    engine->gfx->device->RecordDraws(&recorded);
    // Picked by position: case 0 is the 1001 quads and case 3 the line between two quads, so a row
    // inserted before these would shift what is checked here.
    CallsFor(this, engine, cases[0].draw, a, b);
    EXPECT_EQ(recorded, (std::vector<int>{1000, 1}));
    recorded.clear();
    CallsFor(this, engine, cases[3].draw, a, b);
    EXPECT_EQ(recorded, (std::vector<int>{1, 1, 1}));
    engine->gfx->device->RecordDraws(nullptr);
    engine->Texture_Release(a);
    engine->Texture_Release(b);
}

TEST_F(GfxTest, DrawingOutsideAScene) {
    qelQuad q = Quad(0, 0, 10, 10, nullptr);
    uint64_t before = engine->Gfx_GetDrawCalls();
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_DrawLine(0, 0, 1, 1, 0xFFFFFFFF, 0.5f);
    int max = -1;
    // Without a scene there is no room to hand out, so a caller must check for null before writing
    // vertices.
    EXPECT_EQ(engine->Gfx_BeginBatch(QELPRIM_QUADS, nullptr, BLEND_DEFAULT, &max), nullptr);
    engine->Gfx_EndScene();
    EXPECT_EQ(engine->Gfx_GetDrawCalls(), before);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_STREQ(engine->System_GetErrorText(), "Gfx_BeginScene: Scene is already being rendered");
    engine->Gfx_EndScene();
}

// Set by the two callbacks below. They are globals because the engine takes plain function
// pointers, which carry no data of their own.
bool g_restored = false;
bool g_beforeRestore = false;
bool OnRestored() {
    g_restored = true;
    return true;
}
bool OnBeforeRestore() {
    g_beforeRestore = true;
    return true;
}

TEST_F(GfxTest, RestoreGivesRenderTargetsNewTexturesAndCallsBack) {
    g_restored = g_beforeRestore = false;
    engine->System_SetStateFunc(QEL_GFXRESTOREFUNC, &OnRestored);
    engine->System_SetStateFunc(QEL_BEFORERESTOREFUNC, &OnBeforeRestore);
    HTARGET target = engine->Target_Create(16, 8, false, false);
    HTEXTURE before = engine->Target_GetTexture(target);
    // The restore makes the target's texture anew. The handle in before is then no longer among
    // the engine's textures and its width is given as 1 instead of 16, so code holding such a
    // handle must ask Target_GetTexture again.
    ASSERT_TRUE(engine->Gfx_Restore());
    EXPECT_TRUE(g_restored);
    EXPECT_TRUE(g_beforeRestore);
    HTEXTURE after = engine->Target_GetTexture(target);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(before, after);
    EXPECT_FALSE(engine->textures->Contains(before));
    EXPECT_EQ(engine->Texture_GetWidth(&before, false), 1);
    EXPECT_EQ(engine->Texture_GetWidth(&after, false), 16);
    EXPECT_EQ(engine->Texture_GetHeight(&after, false), 8);
    // The new texture can be drawn into and read.
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFF123456);
    engine->Gfx_EndScene();
    const uint32_t* p = engine->Texture_Lock(after, true, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF123456u);
    engine->Texture_Unlock(after);
    engine->Target_Release(target);
    EXPECT_EQ(engine->Target_GetTexture(nullptr), nullptr);
}

int g_restoreCount = 0;
bool CountRestore() {
    ++g_restoreCount;
    return true;
}

TEST_F(GfxTest, SwitchingToWaitForTheDisplayRestoresAndDrawingGoesOn) {
    g_restoreCount = 0;
    engine->System_SetStateFunc(QEL_GFXRESTOREFUNC, &CountRestore);
    // The restore happens within the call that changes the state, so the count can be checked as
    // soon as it returns.
    engine->System_SetStateInt(QEL_FPS, QEL_FPS_VSYNC);
    EXPECT_EQ(g_restoreCount, 1);
    engine->System_SetStateInt(QEL_FPS, 60); // from waiting to not waiting: restored again
    EXPECT_EQ(g_restoreCount, 2);
    engine->System_SetStateInt(QEL_FPS, 30); // no change of kind: nothing to restore
    EXPECT_EQ(g_restoreCount, 2);
    HTEXTURE tex = SolidTexture(2, 2, 0xFF00FF00);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    qelQuad q = Quad(0, 0, 8, 8, tex);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    EXPECT_EQ(Pixel(ReadScreen(), 4, 4), 0x00FF00u);
    engine->Texture_Release(tex);
}

// A finish lets the present after it skip the wait for the frame before; frames with and without a finish
// between them, in every order, each show their own picture and leave no error on the context.
TEST_F(GfxTest, FramesFinishedOrNotBetweenPresentsShowTheirOwnPictures) {
    struct FrameCase {
        uint32_t colour;
        bool finished;
    };
    // The order holds each succession at least once: finished after finished, unfinished after
    // finished, unfinished after unfinished and finished after unfinished. The colours differ, so
    // a picture left from an earlier frame shows.
    const FrameCase frames[] = {{0xFFFF0000, true},  {0xFF00FF00, true}, {0xFF0000FF, false},
                                {0xFFFFFF00, false}, {0xFF00FFFF, true}, {0xFFFF00FF, false},
                                {0xFF808080, true},  {0xFFFFFFFF, false}};
    // White, so that multiplying by the vertex colour gives the frame's colour unchanged.
    HTEXTURE tex = SolidTexture(2, 2, 0xFFFFFFFF);
    platform::RenderDevice* device = engine->gfx->device.get();
    int frame = 0;
    for (const FrameCase& f : frames) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000);
        qelQuad q = Quad(4, 4, 8, 8, tex, f.colour);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
        if (f.finished)
            device->Finish();
        // A fence waited for or deleted after it was gone would leave an error behind.
        device->Lock();
        // glGetError answers for the context current on the calling thread, so it is asked between
        // Lock and Unlock, when this thread holds the context.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
        device->Unlock();
        const std::vector<uint32_t> screen = ReadScreen();
        EXPECT_EQ(Pixel(screen, 8, 8), f.colour & 0xFFFFFFu) << "frame " << frame;
        EXPECT_EQ(Pixel(screen, 20, 20), 0u) << "frame " << frame;
        ++frame;
    }
    engine->Texture_Release(tex);
}
TEST_F(GfxTest, AnotherThreadCanDrawAWholeScene) {
    HTEXTURE tex = SolidTexture(4, 4, 0xFF00FFFF);
    std::thread worker([&] {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000080);
        qelQuad q = Quad(0, 0, 16, 16, tex);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
    });
    worker.join();
    auto screen = ReadScreen();
    // (4, 4) lies in the quad and (40, 40) on the cleared ground, so both the worker's draw and
    // its clear are seen.
    EXPECT_EQ(Pixel(screen, 4, 4), 0x00FFFFu);
    EXPECT_EQ(Pixel(screen, 40, 40), 0x000080u);
    // And the main thread draws again afterwards.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF800000);
    engine->Gfx_EndScene();
    EXPECT_EQ(Pixel(ReadScreen(), 40, 40), 0x800000u);
    engine->Texture_Release(tex);
}

// The frame loop's thread keeps the context current between its calls. A thread shared with draws whole
// scenes meanwhile; a thread that is not waits for the keeper's next call, which hands the context over;
// once the keeper stops keeping, the context is let go after every call again.
TEST_F(GfxTest, TheKeeperHandsTheContextToOtherThreads) {
    platform::RenderDevice* device = engine->gfx->device.get();
    HTEXTURE tex = SolidTexture(4, 4, 0xFF00FFFF);
    device->KeepContextOnThisThread(true);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000080);
    engine->Gfx_EndScene();
    // SDL answers for the calling thread, so this tells whether this very thread still has the
    // context.
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr) << "kept between calls";

    // Shared: the context is let go at once and the other thread draws without waiting on this one.
    device->BeginSharing();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    std::thread shared([&] {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000080);
        qelQuad q = Quad(0, 0, 16, 16, tex);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
    });
    // The worker has to finish its scene while sharing lasts, so it is joined before EndSharing.
    shared.join();
    device->EndSharing();
    EXPECT_EQ(Pixel(ReadScreen(), 4, 4), 0x00FFFFu);

    // Not shared: the other thread announces itself and waits; the keeper's next call lets go.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF800000);
    engine->Gfx_EndScene();
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    // Written by the other thread and polled here, hence atomic. It is set after EndScene, so once
    // it is seen the whole scene is done.
    std::atomic<bool> drawn{false};
    std::thread waiting([&] {
        if (engine->Gfx_BeginScene(nullptr)) {
            engine->Gfx_Clear(0xFF008000);
            engine->Gfx_EndScene();
            drawn = true;
        }
    });
    // Joining right away would block for good, as the other thread waits for a call from this one.
    // Each Lock and Unlock is such a call, and the yield gives the other thread time to take the
    // context.
    while (!drawn) {
        device->Lock();
        device->Unlock();
        std::this_thread::yield();
    }
    waiting.join();
    EXPECT_EQ(Pixel(ReadScreen(), 40, 40), 0x008000u);

    device->KeepContextOnThisThread(false);
    // The rule is about what a call leaves behind, so one empty call is made before looking.
    device->Lock();
    device->Unlock();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "let go after every call again";
    engine->Texture_Release(tex);
}

// SetUp of GfxTest reads these sizes, so the window is made 1280 x 800. That is wider than 4:3,
// which gives the crop something to cut at the sides.
class ScreenshotTest : public GfxTest {
protected:
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 800; }
};

TEST_F(ScreenshotTest, CropsTheFrameToTheSnapshotAspect) {
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, 4);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, 3);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF0000FF);
    // At 4:3, 800 rows take 800 * 4 / 3 = 1066 columns, rounded down. Cut from the middle, they
    // begin at (1280 - 1066) / 2 = 107, so the red band, columns 106 to 121, fills the picture's
    // first 15 columns.
    qelQuad q = Quad(106, 0, 16, 800, nullptr, 0xFFFF0000); // the crop's first columns
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    std::string dir = testing::TempDir();
    const std::string narrow = dir + "/qel_shot_narrow.jpg";
    const std::wstring wide = std::wstring(dir.begin(), dir.end()) + L"/qel_shot_wide.jpg";
    engine->System_SaveScreenshot(narrow.c_str());
    engine->System_SaveScreenshotW(wide.c_str());
    for (const std::string& path : {narrow, dir + "/qel_shot_wide.jpg"}) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        qelimage::Image image;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &image)) << path;
        EXPECT_EQ(image.info.width, 1066);
        EXPECT_EQ(image.info.height, 800);
        // Column 4 of the picture is screen column 111, in the red band; column 500 is 607, in the
        // blue. JPEG is lossy, so the channels are held to bounds instead of exact values.
        uint32_t left = image.pixels[400 * 1066 + 4];
        uint32_t middle = image.pixels[400 * 1066 + 500];
        EXPECT_GT((left >> 16) & 0xFF, 200u);
        EXPECT_LT(left & 0xFF, 60u);
        EXPECT_LT((middle >> 16) & 0xFF, 60u);
        EXPECT_GT(middle & 0xFF, 200u);
        std::remove(path.c_str());
    }
}

TEST_F(GfxTest, UnnamedScreenshotsAreNumberedInTheDocumentsFolder) {
    // The process number keeps runs at the same time apart, and removing the folder first lets the
    // numbering start from 0 even if an earlier run with that number left files.
    std::string folder = testing::TempDir() + "qel_shots_" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/shot999.jpg"); // a folder: not counted
    const char* saved = std::getenv("XDG_DOCUMENTS_DIR");
    // Copied at once, because the pointer from getenv may no longer hold after setenv changes the
    // variable.
    std::string previous = saved ? saved : "";
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, 1);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, 1);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF404040);
    engine->Gfx_EndScene();
    // A null name makes the engine choose one in the documents folder. The second call must find
    // shot000 taken and go on to shot001, not write over it.
    engine->System_SaveScreenshot(nullptr);
    engine->System_SaveScreenshot(nullptr);
    // Put back before the checks, so the variable is restored whatever they find; one that was
    // unset is unset again, not left empty.
    if (saved)
        setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/shot000.jpg"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/shot001.jpg"));
    std::filesystem::remove_all(folder);
}

} // namespace
