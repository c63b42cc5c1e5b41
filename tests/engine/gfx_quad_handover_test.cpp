// The ways a quad reaches the batch: Gfx_DrawQuad copies the caller's quad, Gfx_QuadSlot hands out the
// room to write, and a sprite draws its placed quad through Gfx_DrawQuad. Each must put the same vertices
// into the batch and cut batches alike.
#include "engine/qel_sprite.h"
#include "gfx_fixture.h"

#include <cstring>
#include <vector>

namespace {

bool SameVertices(const qelVertex* a, const qelVertex* b, int count) {
    return std::memcmp(a, b, sizeof(qelVertex) * count) == 0;
}

struct HandOverCase {
    const char* name;
    void (*draw)(Qel_Impl*, const qelQuad&);
};

TEST_F(GfxTest, EveryWayOfHandingOverAQuadBatchesTheSameVertices) {
    HTEXTURE a = SolidTexture(4, 4, 0xFFFF0000);
    HTEXTURE b = SolidTexture(4, 4, 0xFF00FF00);
    // Corners, depths, colours and texture coordinates all differ, so that a field taken from the wrong
    // place or corner shows.
    qelQuad quads[3] = {Quad(1, 2, 10, 20, a, 0x80112233u, BLEND_DEFAULT, 0.25f),
                        Quad(5, 6, 7, 8, a, 0xFF445566u, BLEND_DEFAULT, 0.75f), Quad(9, 3, 4, 4, b)};
    quads[0].v[2].col = 0x10203040u;
    quads[1].v[3].tx = 0.125f;
    const HandOverCase cases[] = {
        {"a sprite placed at the corners",
         [](Qel_Impl*, const qelQuad& q) {
             qelSprite sprite(q.tex, 0, 0, 1, 1);
             sprite.quad = q;
             for (qelVertex& v : sprite.quad.v) // corners of its own that the draw places anew
                 v.x = v.y = -99.0f;
             sprite.RenderCorners(q.v[0].x, q.v[0].y, q.v[1].x, q.v[1].y, q.v[2].x, q.v[2].y, q.v[3].x,
                                  q.v[3].y);
         }},
        {"Gfx_QuadSlot",
         [](Qel_Impl* e, const qelQuad& q) {
             qelVertex* room = e->Gfx_QuadSlot(q.tex, q.blend);
             ASSERT_NE(room, nullptr);
             std::memcpy(room, q.v, sizeof q.v);
         }},
    };
    std::vector<int> expected, recorded;
    engine->gfx->device->RecordDraws(&expected);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    for (const qelQuad& q : quads)
        engine->Gfx_DrawQuad(&q);
    // The first two share the batch; the third's texture cuts it.
    ASSERT_EQ(engine->gfx->primCount, 1);
    const std::vector<qelVertex> third(engine->gfx->vertices, engine->gfx->vertices + 4);
    engine->Gfx_EndScene();
    EXPECT_EQ(expected, (std::vector<int>{2, 1}));
    for (const HandOverCase& c : cases) {
        engine->gfx->device->RecordDraws(&recorded);
        recorded.clear();
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        for (int i = 0; i < 2; ++i)
            c.draw(engine, quads[i]);
        EXPECT_EQ(engine->gfx->primCount, 2) << c.name;
        EXPECT_TRUE(SameVertices(engine->gfx->vertices, quads[0].v, 4)) << c.name;
        EXPECT_TRUE(SameVertices(engine->gfx->vertices + 4, quads[1].v, 4)) << c.name;
        c.draw(engine, quads[2]);
        EXPECT_EQ(engine->gfx->primCount, 1) << c.name;
        EXPECT_TRUE(SameVertices(engine->gfx->vertices, third.data(), 4)) << c.name;
        engine->Gfx_EndScene();
        EXPECT_EQ(recorded, expected) << c.name;
    }
    engine->gfx->device->RecordDraws(nullptr);

    // Outside a scene there is no room and nothing is drawn.
    const uint64_t calls = engine->Gfx_GetDrawCalls();
    EXPECT_EQ(engine->Gfx_QuadSlot(a, BLEND_DEFAULT), nullptr);
    engine->Gfx_DrawQuad(&quads[0]);
    engine->Gfx_DrawQuad(nullptr);
    EXPECT_EQ(engine->Gfx_GetDrawCalls(), calls);
    engine->Texture_Release(a);
    engine->Texture_Release(b);
}

TEST_F(GfxTest, ASpriteDrawnRightAfterItsColourIsSetBatchesItsCornersAndThatColour) {
    HTEXTURE tex = SolidTexture(8, 8, 0xFFFFFFFF);
    qelSprite sprite(tex, 0, 0, 8, 8);
    sprite.hotX = 2.0f;
    sprite.hotY = 1.0f;
    sprite.SetZ(0.3f);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    const uint32_t colours[3] = {0xFF102030u, 0x80405060u, 0x20708090u};
    for (int i = 0; i < 3; ++i) {
        sprite.SetColor(colours[i]);
        sprite.Render(10.0f * static_cast<float>(i), 5.0f);
        // What the batch holds is the sprite's quad as it placed it.
        EXPECT_TRUE(SameVertices(engine->gfx->vertices + 4 * i, sprite.quad.v, 4)) << "sprite " << i;
        EXPECT_EQ(engine->gfx->vertices[4 * i + 3].col, colours[i]) << "sprite " << i;
        EXPECT_FLOAT_EQ(engine->gfx->vertices[4 * i].x, 10.0f * static_cast<float>(i) - 2.0f)
            << "sprite " << i;
        EXPECT_FLOAT_EQ(engine->gfx->vertices[4 * i + 2].y, 5.0f + 7.0f) << "sprite " << i;
    }
    EXPECT_EQ(engine->gfx->primCount, 3);
    engine->Gfx_EndScene();
    engine->Texture_Release(tex);
}

} // namespace
