// Sprites, animations and distortion meshes: corner placement, mirroring, inset, frame layout, play modes
// and mesh displacement.
#include "engine/qel_animation.h"
#include "engine/qel_distortion_mesh.h"
#include "engine/qel_sprite.h"
#include "gfx_fixture.h"

#include <cmath>

namespace {

using SpriteTest = GfxTest;

void ExpectCorners(const qelSprite& s, const float (&xy)[8], const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.quad.v[i].x, xy[i * 2], 1e-4f) << what << " corner " << i;
        EXPECT_NEAR(s.quad.v[i].y, xy[i * 2 + 1], 1e-4f) << what << " corner " << i;
    }
}

TEST_F(SpriteTest, HotSpotScaleAndRotationPlaceTheCorners) {
    qelSprite s(nullptr, 0, 0, 20, 10);
    EXPECT_EQ(s.texWidth, 1.0f); // no texture: coordinates equal texels
    EXPECT_EQ(s.quad.v[2].tx, 20.0f);
    EXPECT_EQ(s.quad.blend, BLEND_DEFAULT);
    s.hotX = 5;
    s.hotY = 5;
    s.Render(100, 50);
    ExpectCorners(s, {95, 45, 115, 45, 115, 55, 95, 55}, "Render");
    s.RenderEx(100, 50, 0, 2); // vertical scale 0: both axes by 2
    ExpectCorners(s, {90, 40, 130, 40, 130, 60, 90, 60}, "RenderEx scale");
    s.scaleX = 2;
    s.RenderEx(100, 50, 0, 1); // the sprite's own scale multiplies in, and 0 takes the horizontal one
    ExpectCorners(s, {90, 40, 130, 40, 130, 60, 90, 60}, "RenderEx own scale");
    s.scaleX = 1;
    s.RenderEx(100, 50, 3.14159265f / 2, 1, 1); // a quarter turn about the hot spot
    ExpectCorners(s, {105, 45, 105, 65, 95, 65, 95, 45}, "RenderEx turn");
    s.RenderStretch(1, 2, 3, 4);
    ExpectCorners(s, {1, 2, 3, 2, 3, 4, 1, 4}, "RenderStretch");
    qelRect box;
    s.GetBoundingBoxEx(100, 50, 3.14159265f / 2, 1, 1, &box);
    EXPECT_NEAR(box.x1, 95, 1e-4f);
    EXPECT_NEAR(box.y1, 45, 1e-4f);
    EXPECT_NEAR(box.x2, 105, 1e-4f);
    EXPECT_NEAR(box.y2, 65, 1e-4f);
}

TEST_F(SpriteTest, MirroringSwapsCoordinatesAndSurvivesANewRectangle) {
    HTEXTURE tex = SolidTexture(64, 32, 0xFFFFFFFF);
    qelSprite s(tex, 0, 0, 32, 16);
    EXPECT_FLOAT_EQ(s.quad.v[1].tx, 0.5f);
    EXPECT_FLOAT_EQ(s.quad.v[2].ty, 0.5f);
    s.hotX = 4;
    s.SetFlip(true, false, false);
    EXPECT_FLOAT_EQ(s.quad.v[0].tx, 0.5f);
    EXPECT_FLOAT_EQ(s.quad.v[1].tx, 0.0f);
    EXPECT_FLOAT_EQ(s.hotX, 4.0f);
    s.SetFlip(true, false, true); // the hot spot now follows the mirrored image
    EXPECT_FLOAT_EQ(s.hotX, 28.0f);
    EXPECT_FLOAT_EQ(s.quad.v[0].tx, 0.5f);
    s.SetFlip(false, false, false);
    EXPECT_FLOAT_EQ(s.quad.v[0].tx, 0.0f); // mirroring twice restores
    EXPECT_FLOAT_EQ(s.hotX, 4.0f);
    s.SetFlip(false, true, false);
    s.SetTextureRect(32, 16, 32, 16);
    EXPECT_TRUE(s.flipY);
    EXPECT_FLOAT_EQ(s.quad.v[0].ty, 1.0f); // still mirrored top-bottom
    EXPECT_FLOAT_EQ(s.quad.v[3].ty, 0.5f);
    EXPECT_FLOAT_EQ(s.quad.v[0].tx, 0.5f);

    // Inset: half a texel off every side, and the quad shrinks by one pixel each way.
    qelSprite in(tex, 0, 0, 32, 32);
    in.insetOn = true;
    in.inset = 0.5f;
    in.SetTextureRect(0, 0, 32, 32);
    EXPECT_FLOAT_EQ(in.quad.v[0].tx, 0.5f / 64);
    EXPECT_FLOAT_EQ(in.quad.v[2].tx, 31.5f / 64);
    in.Render(0, 0);
    EXPECT_FLOAT_EQ(in.quad.v[1].x - in.quad.v[0].x, 31.0f);
    EXPECT_FLOAT_EQ(in.quad.v[3].y - in.quad.v[0].y, 31.0f);

    // A new texture of another size keeps the texel rectangle.
    HTEXTURE big = SolidTexture(128, 64, 0xFFFFFFFF);
    qelSprite t(tex, 16, 8, 16, 8);
    t.SetTexture(big);
    EXPECT_FLOAT_EQ(t.quad.v[0].tx, 16.0f / 128);
    EXPECT_FLOAT_EQ(t.quad.v[2].ty, 16.0f / 64);
    engine->Texture_Release(big);
    engine->Texture_Release(tex);
}

TEST_F(SpriteTest, AnimationFramesRunAcrossRows) {
    HTEXTURE tex = SolidTexture(256, 256, 0xFFFFFFFF);
    qelAnimation a(tex, 10, 10, 128, 0, 64, 64);
    const float expected[10][2] = {{128, 0},  {192, 0}, {0, 64},   {64, 64},   {128, 64},
                                   {192, 64}, {0, 128}, {64, 128}, {128, 128}, {192, 128}};
    for (int f = 0; f < 10; ++f) {
        a.SetFrame(f);
        EXPECT_FLOAT_EQ(a.quad.v[0].tx * 256, expected[f][0]) << f;
        EXPECT_FLOAT_EQ(a.quad.v[0].ty * 256, expected[f][1]) << f;
    }
    a.SetFrame(-1);
    EXPECT_EQ(a.current, 9);
    a.SetFrame(10);
    EXPECT_EQ(a.current, 0);
    a.SetFrame(3);
    a.SetTextureRect(0, 0, 32, 16); // cropped from the frame's corner
    EXPECT_FLOAT_EQ(a.quad.v[2].tx * 256, 96);
    EXPECT_FLOAT_EQ(a.quad.v[2].ty * 256, 80);
    EXPECT_EQ(a.width, 64.0f);
    engine->Texture_Release(tex);
}

// Setting the frame an animation already shows: whatever changed since the last setting decides the
// coordinates, exactly as if the frame were set on an animation laid out that way from the start. The
// frames are 64 x 64 from (128, 0) across rows of a 256 x 256 texture; frame 3 lies at (64, 64).
struct SameFrameCase {
    const char* change;
    void (*apply)(qelAnimation& a);
    int frame;        // set after the change
    float corner0[2]; // texels of corner 0 (top left unless mirrored)
    float corner2[2]; // texels of corner 2
};

TEST_F(SpriteTest, SettingTheShownFrameAgainFollowsEveryChangeMadeSince) {
    HTEXTURE tex = SolidTexture(256, 256, 0xFFFFFFFF);
    const SameFrameCase cases[] = {
        {"nothing", [](qelAnimation&) {}, 3, {64, 64}, {128, 128}},
        {"a crop of the frame",
         [](qelAnimation& a) { a.SetTextureRect(0, 0, 32, 16); },
         3,
         {64, 64},
         {128, 128}},
        {"a narrower frame", [](qelAnimation& a) { a.width = 32; }, 3, {224, 0}, {256, 64}},
        {"another first frame", [](qelAnimation& a) { a.tx = 0; }, 3, {192, 0}, {256, 64}},
        {"a new rectangle",
         [](qelAnimation& a) { static_cast<qelSprite&>(a).SetTextureRect(0, 0, 16, 16); },
         3,
         {48, 0},
         {64, 16}},
        {"mirroring", [](qelAnimation& a) { a.SetFlip(true, false); }, 3, {128, 64}, {64, 128}},
        {"another frame's number alone",
         [](qelAnimation& a) { a.SetFrameIndex(5); },
         5,
         {192, 64},
         {256, 128}},
        {"a step away and back",
         [](qelAnimation& a) { a.SetFrame(4), a.SetFrame(3); },
         3,
         {64, 64},
         {128, 128}},
    };
    for (const SameFrameCase& c : cases) {
        qelAnimation a(tex, 10, 10, 128, 0, 64, 64);
        a.SetFrame(3);
        c.apply(a);
        a.SetFrame(c.frame);
        EXPECT_EQ(a.current, c.frame) << c.change;
        EXPECT_FLOAT_EQ(a.quad.v[0].tx * 256, c.corner0[0]) << c.change;
        EXPECT_FLOAT_EQ(a.quad.v[0].ty * 256, c.corner0[1]) << c.change;
        EXPECT_FLOAT_EQ(a.quad.v[2].tx * 256, c.corner2[0]) << c.change;
        EXPECT_FLOAT_EQ(a.quad.v[2].ty * 256, c.corner2[1]) << c.change;
    }

    // The frame's number alone leaves the coordinates of the frame shown; a copy shows what its original
    // does.
    qelAnimation a(tex, 10, 10, 128, 0, 64, 64);
    a.SetFrame(3);
    a.SetFrameIndex(-1);
    EXPECT_EQ(a.current, 9);
    EXPECT_FLOAT_EQ(a.quad.v[0].tx * 256, 64);
    EXPECT_FLOAT_EQ(a.quad.v[0].ty * 256, 64);
    qelAnimation copy(a);
    copy.SetFrame(9);
    EXPECT_FLOAT_EQ(copy.quad.v[0].tx * 256, 192);
    EXPECT_FLOAT_EQ(copy.quad.v[0].ty * 256, 128);
    a.SetFrame(3);
    EXPECT_FLOAT_EQ(a.quad.v[2].tx * 256, 128);
    EXPECT_FLOAT_EQ(a.quad.v[2].ty * 256, 128);
    engine->Texture_Release(tex);
}

struct PlayCase {
    int mode;
    int steps;
    std::vector<int> frames; // after each step
    bool playingAtEnd;
};

TEST_F(SpriteTest, PlayModesStepLoopAndStop) {
    const PlayCase cases[] = {
        {0, 4, {1, 2, 2, 2}, false},       {1, 4, {1, 0, 0, 0}, false}, {2, 6, {1, 2, 1, 0, 0, 0}, false},
        {3, 6, {1, 0, 1, 2, 2, 2}, false}, {4, 4, {1, 2, 0, 1}, true},  {5, 4, {1, 0, 2, 1}, true},
        {6, 6, {1, 2, 1, 0, 1, 2}, true},
    };
    for (const PlayCase& c : cases) {
        qelAnimation a(nullptr, 3, 10, 0, 0, 8, 8);
        a.origWidth = 24;
        a.SetMode(c.mode);
        a.Play();
        a.Update(0.1f); // the first update only starts the clock
        EXPECT_EQ(a.current, (c.mode & QELANIM_REV) ? 2 : 0) << c.mode;
        for (int i = 0; i < c.steps; ++i) {
            a.Update(0.1001f);
            EXPECT_EQ(a.current, c.frames[i]) << "mode " << c.mode << " step " << i;
        }
        EXPECT_EQ(a.playing, c.playingAtEnd) << c.mode;
    }
    qelAnimation loop(nullptr, 3, 10, 0, 0, 8, 8);
    loop.origWidth = 24;
    loop.Play();
    loop.Update(0.1f);
    loop.Update(0.25f); // two frame times at once
    EXPECT_EQ(loop.current, 2);
    EXPECT_FALSE(loop.looped);
    loop.Update(0.1f);
    EXPECT_EQ(loop.current, 0);
    EXPECT_TRUE(loop.looped);
}

TEST_F(SpriteTest, MeshGridAndDisplacement) {
    qelDistortionMesh mesh(3, 2);
    mesh.SetTextureRect(0, 0, 100, 50);
    EXPECT_FLOAT_EQ(mesh.cellWidth, 50);
    EXPECT_FLOAT_EQ(mesh.cellHeight, 50);
    float dx = 0, dy = 0;
    mesh.GetDisplacement(2, 1, &dx, &dy, QELDISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 100);
    EXPECT_FLOAT_EQ(dy, 50);
    mesh.SetDisplacement(1, 1, 5, -5, QELDISP_NODE);
    const float refs[3][2] = {{5, -5}, {55, 45}, {5, 20}};
    for (int r = 0; r < 3; ++r) {
        mesh.GetDisplacement(1, 1, &dx, &dy, r);
        EXPECT_FLOAT_EQ(dx, refs[r][0]) << r;
        EXPECT_FLOAT_EQ(dy, refs[r][1]) << r;
    }
    dx = dy = 123;
    mesh.GetDisplacement(3, 0, &dx, &dy, QELDISP_NODE);
    EXPECT_EQ(dx, 123); // outside the grid: left unwritten
    EXPECT_EQ(mesh.GetZ(5, 0), 0.0f);
    mesh.SetColor(0, 0, 0x80FFFFFF);
    EXPECT_EQ(mesh.GetColor(0, 0), 0x80FFFFFFu);
    qelDistortionMesh copy(mesh);
    mesh.Clear(0xFF000000, 0.25f);
    mesh.GetDisplacement(1, 1, &dx, &dy, QELDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    EXPECT_EQ(mesh.GetColor(0, 0), 0xFF000000u);
    copy.GetDisplacement(1, 1, &dx, &dy, QELDISP_NODE);
    EXPECT_FLOAT_EQ(dx, 5); // the copy has its own vertices

    // Drawn as (columns - 1) x (rows - 1) quads of one texture: one batch.
    HTEXTURE tex = SolidTexture(100, 50, 0xFF00FF00);
    mesh.SetTexture(tex);
    mesh.SetTextureRect(0, 0, 100, 50);
    mesh.Clear(0xFFFFFFFF, 0.5f);
    mesh.SetBlendMode(BLEND_DEFAULT);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0);
    uint64_t before = engine->Gfx_GetDrawCalls();
    mesh.Render(2, 2);
    EXPECT_EQ(engine->gfx->primCount, 2);
    engine->Gfx_EndScene();
    EXPECT_EQ(engine->Gfx_GetDrawCalls() - before, 1u);
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 60, 30), 0x00FF00u);
    EXPECT_EQ(Pixel(screen, 1, 1), 0u);
    engine->Texture_Release(tex);
}

} // namespace
