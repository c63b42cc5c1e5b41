// Click masks, the sprite pixel test, colour keys, brightening and region shading.
#include "support/pixel_mask.h"
#include "support/texture_pixels.h"
#include "engine/gfx_fixture.h"

#include <vector>

namespace {

class MaskTest : public GfxTest {
protected:
    HTEXTURE Texture(int w, int h, const std::vector<uint32_t>& pixels) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        std::copy(pixels.begin(), pixels.end(), p);
        engine->Texture_Unlock(tex);
        return tex;
    }
};

TEST_F(MaskTest, ThreeByThreeMaskWithAnOpaqueCentre) {
    std::vector<uint32_t> pixels(9, 0x00FFFFFF);
    pixels[4] = 0x01000000; // alpha 1 counts
    HTEXTURE tex = Texture(3, 3, pixels);
    qelSprite sprite(tex, 0, 0, 3, 3);
    TPixelMask state;
    ASSERT_TRUE(BuildPixelMask(&state, &sprite));
    ASSERT_EQ(state.maskBytes, 2);
    EXPECT_EQ(state.maskBits[0], 0x10);
    EXPECT_EQ(state.maskBits[1], 0x00);
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{1, 1, true}, {1.9f, 1.2f, true}, {3, 0, false}, {-0.5f, 1, false}, {0, 0, false}, {2, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TestPixelMask(&state, qelVector(c.x, c.y)), c.hit) << c.x << "," << c.y;
    EXPECT_TRUE(BuildPixelMask(&state, nullptr)); // built once
    FreePixelMask(&state);
    EXPECT_EQ(state.maskBits, nullptr);
    EXPECT_FALSE(TestPixelMask(&state, qelVector(1, 1)));
    EXPECT_FALSE(TestPixelMask(nullptr, qelVector(1, 1)));
    EXPECT_FALSE(BuildPixelMask(&state, nullptr));
    qelSprite blank(nullptr, 0, 0, 3, 3);
    EXPECT_FALSE(BuildPixelMask(&state, &blank));
    engine->Texture_Release(tex);
}

TEST_F(MaskTest, MasksUseTheirOwnRectangle) {
    // 4 x 4 texture, opaque only at (3, 2).
    std::vector<uint32_t> pixels(16, 0);
    pixels[2 * 4 + 3] = 0xFF000000;
    HTEXTURE tex = Texture(4, 4, pixels);

    qelSprite wide(tex, 0, 0, 10, 4); // wider than the texture: limited to it
    TPixelMask whole;
    ASSERT_TRUE(BuildPixelMask(&whole, &wide));
    EXPECT_EQ(whole.maskRight, 4.0f);
    EXPECT_EQ(whole.maskBytes, 2);
    EXPECT_TRUE(TestPixelMask(&whole, qelVector(3, 2)));
    EXPECT_FALSE(TestPixelMask(&whole, qelVector(4, 2)));

    qelSprite part(tex, 2, 1, 2, 2); // a sprite from the lower right of the texture
    TPixelMask local;
    ASSERT_TRUE(BuildPixelMask(&local, &part));
    EXPECT_EQ(local.maskBytes, 1);
    EXPECT_TRUE(TestPixelMask(&local, qelVector(1, 1)));  // texture pixel (3, 2)
    EXPECT_FALSE(TestPixelMask(&local, qelVector(0, 1)));
    EXPECT_FALSE(TestPixelMask(&local, qelVector(2, 1))); // outside the sprite
    FreePixelMask(&whole);
    FreePixelMask(&local);
    engine->Texture_Release(tex);
}

TEST_F(MaskTest, SpritePixelTestAsksTheTexture) {
    HTEXTURE tex = Texture(2, 2, {0, 0xFF000000, 0, 0});
    qelSprite sprite(tex, 0, 0, 2, 2);
    EXPECT_TRUE(TestSpritePixel(&sprite, qelVector(1.7f, 0.2f), 0, 0.5f, false));
    EXPECT_FALSE(TestSpritePixel(&sprite, qelVector(0, 0), 0, 0.5f, false));
    EXPECT_TRUE(TestSpritePixel(&sprite, qelVector(0, 0), 0, 0.5f, true));
    EXPECT_FALSE(TestSpritePixel(&sprite, qelVector(2, 0), 0, 0.5f, true));
    EXPECT_FALSE(TestSpritePixel(nullptr, qelVector(0, 0), 0, 0.5f, true));
    engine->Texture_Release(tex);
}

TEST_F(MaskTest, ColorKeyClearsExactlyThatColour) {
    HTEXTURE tex = Texture(4, 1, {0xFFFFFFFF, 0x80FFFFFF, 0xFFFEFFFF, 0xFF102030});
    ApplyColorKey(&tex, 1, 1, 1);
    const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[1], 0u);
    EXPECT_EQ(p[2], 0xFFFEFFFFu);
    EXPECT_EQ(p[3], 0xFF102030u);
    engine->Texture_Unlock(tex);
    HTEXTURE none = nullptr;
    ApplyColorKey(&none, 1, 1, 1);
    engine->Texture_Release(tex);

    const std::vector<uint8_t> junk = {1, 2, 3};
    // The wrapper writes nothing of its own to standard output (the wind calls it at every menu entry).
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetQelTextureFromMemory(nullptr, 10, nullptr, "x"), nullptr);
    EXPECT_EQ(GetQelTextureFromMemory(junk.data(), 3, nullptr, "y"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BrightenColor, AddsToTheColourChannelsOnly) {
    struct Case {
        uint32_t in;
        float amount;
        uint32_t out;
    } cases[] = {
        {0xFF808080, 0.2f, 0xFFB3B3B3}, {0xFF808080, 1.0f, 0xFFFFFFFF}, {0x00808080, 0.5f, 0x00808080},
        {0x40808080, -1.0f, 0x40000000}, {0xFF102030, 0.0f, 0xFF102030},
    };
    for (const Case& c : cases) {
        uint32_t color = c.in;
        BrightenColor(&color, c.amount);
        EXPECT_EQ(color, c.out) << std::hex << c.in << " " << c.amount;
    }
    BrightenColor(nullptr, 1.0f);
}

TEST(ShadeRegionPixels, OpaqueRegionGetsABevel) {
    const int w = 6, h = 5;
    std::vector<uint32_t> region(w * h, 0xFF808080);
    std::vector<uint32_t> mask(w * h, 0xFFFFFFFF);
    ShadeRegionPixels(region.data(), w, h, mask.data(), 0, 0, w, h);
    auto at = [&](int x, int y) { return region[y * w + x] & 0xFF; };
    EXPECT_EQ(at(0, 0), 0x80u);     // corner: no neighbour change
    EXPECT_EQ(at(2, 1), 0xB3u);     // row 1 lightened by 0.2
    EXPECT_EQ(at(1, 2), 0xB3u);     // column 1 lightened by 0.2
    EXPECT_EQ(at(1, 1), 0xE6u);     // both ways
    EXPECT_EQ(at(4, 2), 0x4Du);     // column W - 2 darkened by 0.2
    EXPECT_EQ(at(2, 3), 0x4Du);     // row H - 2 darkened
    EXPECT_EQ(at(4, 1), 0x80u);     // lightened and darkened once each
    EXPECT_EQ(at(2, 2), 0x80u);     // inside: unchanged
    EXPECT_EQ(region[0] >> 24, 0xFFu); // the alphas written during the pass are not kept
    ShadeRegionPixels(nullptr, w, h, mask.data(), 0, 0, w, h);
}

} // namespace
