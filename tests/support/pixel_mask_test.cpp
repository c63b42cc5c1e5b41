// Click masks, the sprite pixel test, colour keys, brightening and region shading.
#include "engine/gfx_fixture.h"
#include "engine/image_codec.h"
#include "engine/texture_open.h"
#include "fixtures/random_alpha_pixels.h"
#include "support/pixel_mask.h"
#include "support/texture_pixels.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class MaskTest : public GfxTest {
protected:
    // Makes a texture from w * h pixels given row by row. They are copied in one run, so the
    // locked rows must lie w pixels apart with no gap, and the list must not be longer than the
    // texture. The caller releases the texture.
    HTEXTURE Texture(int w, int h, const std::vector<uint32_t>& pixels) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        std::copy(pixels.begin(), pixels.end(), p);
        engine->Texture_Unlock(tex);
        return tex;
    }
};

TEST_F(MaskTest, ThreeByThreeMaskWithAnOpaqueCentre) {
    // White with alpha 0 shows that the colour has no say in the mask.
    std::vector<uint32_t> pixels(9, 0x00FFFFFF);
    pixels[4] = 0x01000000; // alpha 1 counts
    HTEXTURE tex = Texture(3, 3, pixels);
    qelSprite sprite(tex, 0, 0, 3, 3);
    TPixelMask state;
    ASSERT_TRUE(BuildPixelMask(&state, &sprite));
    // Nine pixels at one bit each need two bytes. Bits fill from the lowest one up, row by row, so
    // the centre, pixel 4, is 1 << 4 = 0x10 in the first byte.
    ASSERT_EQ(state.maskBytes, 2);
    EXPECT_EQ(state.maskBits[0], 0x10);
    EXPECT_EQ(state.maskBits[1], 0x00);
    // Fractions are cut off, so (1.9, 1.2) asks pixel (1, 1).
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{1, 1, true},      {1.9f, 1.2f, true}, {3, 0, false},
                 {-0.5f, 1, false}, {0, 0, false},      {2, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TestPixelMask(&state, qelVector(c.x, c.y)), c.hit) << c.x << "," << c.y;
    // A mask that is already built is kept and the sprite is not looked at, so even a null sprite
    // succeeds. To follow another sprite the mask must be freed first.
    EXPECT_TRUE(BuildPixelMask(&state, nullptr)); // built once
    FreePixelMask(&state);
    EXPECT_EQ(state.maskBits, nullptr);
    // Freeing resets the pointer, so a test on the freed mask misses, and a new build needs a real
    // sprite again.
    EXPECT_FALSE(TestPixelMask(&state, qelVector(1, 1)));
    EXPECT_FALSE(TestPixelMask(nullptr, qelVector(1, 1)));
    EXPECT_FALSE(BuildPixelMask(&state, nullptr));
    // A sprite without a texture has no pixels to read, so the build fails.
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
    // The mask covers 4 x 4 = 16 pixels, two bytes. The sprite's own 10 x 4 would have taken five.
    EXPECT_EQ(whole.maskBytes, 2);
    EXPECT_TRUE(TestPixelMask(&whole, qelVector(3, 2)));
    EXPECT_FALSE(TestPixelMask(&whole, qelVector(4, 2)));

    // Points are relative to the sprite's corner, not the texture's: (1, 1) here is texture pixel
    // (2 + 1, 1 + 1). The four pixels fit in one byte.
    qelSprite part(tex, 2, 1, 2, 2); // a sprite from the lower right of the texture
    TPixelMask local;
    ASSERT_TRUE(BuildPixelMask(&local, &part));
    EXPECT_EQ(local.maskBytes, 1);
    EXPECT_TRUE(TestPixelMask(&local, qelVector(1, 1))); // texture pixel (3, 2)
    EXPECT_FALSE(TestPixelMask(&local, qelVector(0, 1)));
    EXPECT_FALSE(TestPixelMask(&local, qelVector(2, 1))); // outside the sprite
    FreePixelMask(&whole);
    FreePixelMask(&local);
    engine->Texture_Release(tex);
}

// Sprites of odd sizes and places in a picture of random alpha: every pixel of the sprite answers as its
// alpha says, on rows that start at every bit of a byte, and nothing outside the sprite is hit.
TEST_F(MaskTest, EveryPixelOfAnOddSpriteAnswersByItsAlpha) {
    constexpr int kW = 41, kH = 29;
    const std::vector<uint32_t> pixels = RandomAlphaPixels(kW, kH, 56);
    HTEXTURE tex = Texture(kW, kH, pixels);
    // The rows of a mask follow each other without padding. With a width of 7 they start at bits
    // 0, 7, 14, 21 and 28, so each row begins elsewhere within its byte. The last sprite is the
    // single pixel in the texture's bottom right corner.
    struct Rect {
        int x, y, w, h;
    } sprites[] = {{0, 0, kW, kH}, {5, 3, 29, 17}, {1, 2, 7, 5}, {3, 0, 13, 29}, {40, 28, 1, 1}};
    for (const Rect& r : sprites) {
        qelSprite sprite(tex, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                         static_cast<float>(r.h));
        TPixelMask mask;
        ASSERT_TRUE(BuildPixelMask(&mask, &sprite));
        // The byte count is rounded up: 41 * 29 = 1189 pixels need 149 bytes, and the single pixel
        // needs one.
        EXPECT_EQ(mask.maskBytes, (r.w * r.h + 7) / 8);
        int wrong = 0;
        // The loops go one pixel past each side, so the ring around the sprite is tested as well.
        for (int y = -1; y <= r.h; ++y)
            for (int x = -1; x <= r.w; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < r.w && y < r.h;
                // The check of inside comes first and keeps the ring from reading outside the
                // pixel list.
                const bool opaque = inside && (pixels[(r.y + y) * kW + r.x + x] >> 24) != 0;
                wrong +=
                    TestPixelMask(&mask, qelVector(static_cast<float>(x), static_cast<float>(y))) != opaque;
            }
        EXPECT_EQ(wrong, 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        FreePixelMask(&mask);
    }
    engine->Texture_Release(tex);
}

// The one picture the engine reads in the next test, served from memory.
std::vector<uint8_t> g_picture;

// Load hook for the engine. It hands out a fresh malloc copy whatever the name, so the engine can
// free the buffer while g_picture stays usable. The size pointer may be null.
void* ServePicture(const char*, uint32_t* size) {
    void* copy = std::malloc(g_picture.size());
    std::memcpy(copy, g_picture.data(), g_picture.size());
    if (size)
        *size = static_cast<uint32_t>(g_picture.size());
    return copy;
}
// Free hook that pairs with ServePicture: the buffer came from malloc and must go back through
// free.
void FreePicture(void* buffer) {
    std::free(buffer);
}

// A mask of a whole picture just read, which takes the engine's mask of the same pixels, and masks made
// after its pixels were written, which must follow the pixels.
TEST_F(MaskTest, AWholePictureJustReadAndOneWrittenSinceAnswerByTheirPixels) {
    constexpr int kW = 37, kH = 11;
    std::vector<uint32_t> pixels = RandomAlphaPixels(kW, kH, 7);
    // PNG is lossless, so the alphas in pixels still hold for the texture after encoding and
    // reading.
    ASSERT_TRUE(qelimage::EncodePng(kW, kH, pixels.data(), &g_picture));
    // Both hooks must be in place before the texture is opened, because the picture exists only in
    // memory.
    engine->System_SetLoadHook(QEL_LOADHOOK, &ServePicture);
    engine->System_SetFreeHook(QEL_FREEHOOK, &FreePicture);
    HTEXTURE tex = Texture_OpenIfPresent(engine, "picture.png", false, true);
    ASSERT_NE(tex, nullptr);
    qelSprite sprite(tex, 0, 0, kW, kH);
    // Counts the pixels whose answer differs from their alpha. It holds pixels by reference, so
    // after the edit below it compares with the new alphas.
    auto wrongPixels = [&](const TPixelMask& mask) {
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                wrong += TestPixelMask(&mask, qelVector(static_cast<float>(x), static_cast<float>(y))) !=
                         ((pixels[y * kW + x] >> 24) != 0);
        return wrong;
    };
    TPixelMask fresh;
    ASSERT_TRUE(BuildPixelMask(&fresh, &sprite));
    EXPECT_EQ(fresh.maskBytes, (kW * kH + 7) / 8);
    EXPECT_EQ(wrongPixels(fresh), 0);
    // The bits past the last pixel stay clear.
    EXPECT_EQ(fresh.maskBits[fresh.maskBytes - 1] >> ((kW * kH) % 8), 0);

    uint32_t* edit = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
    ASSERT_NE(edit, nullptr);
    // The first pixel, one inside the first byte and the last one are changed. Flipping the alpha
    // bits turns 0 into 255 and 255 into 0, while a value such as 0x80 becomes 0x7F and stays a
    // hit. The list takes the same change to remain the measure.
    for (int i : {0, 5, kW * kH - 1}) {
        edit[i] ^= 0xFF000000u;
        pixels[i] = edit[i];
    }
    engine->Texture_Unlock(tex);
    // A new mask object is needed here, since building into fresh again would keep its old bits.
    TPixelMask written;
    ASSERT_TRUE(BuildPixelMask(&written, &sprite));
    EXPECT_EQ(wrongPixels(written), 0);
    FreePixelMask(&fresh);
    FreePixelMask(&written);
    engine->Texture_Release(tex);
}

// The one opaque pixel is (1, 0). With the last argument true a transparent pixel counts as well,
// but a point outside the sprite or a null sprite still misses.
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
    // The key 1, 1, 1 is white. The alpha is left out of the comparison, so 0x80FFFFFF matches
    // too, while 0xFFFEFFFF is one step off in red and stays. A match is cleared to 0, alpha
    // included.
    ApplyColorKey(&tex, 1, 1, 1);
    const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[1], 0u);
    EXPECT_EQ(p[2], 0xFFFEFFFFu);
    EXPECT_EQ(p[3], 0xFF102030u);
    engine->Texture_Unlock(tex);
    HTEXTURE none = nullptr;
    // A null texture handle is accepted and there is nothing to change.
    ApplyColorKey(&none, 1, 1, 1);
    engine->Texture_Release(tex);

    const std::vector<uint8_t> junk = {1, 2, 3};
    // The wrapper writes nothing of its own to standard output (the wind calls it at every menu entry).
    testing::internal::CaptureStdout();
    // Missing data and three bytes that form no picture both give a null texture.
    EXPECT_EQ(GetQelTextureFromMemory(nullptr, 10, nullptr, "x"), nullptr);
    EXPECT_EQ(GetQelTextureFromMemory(junk.data(), 3, nullptr, "y"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The amount is a fraction of 255: 0x80 is 128, and 128 + 0.2 * 255 = 179 = 0xB3. Channels stop at
// 0 and 255, the alpha is kept, and a pixel with alpha 0 is left alone.
TEST(BrightenColor, AddsToTheColourChannelsOnly) {
    struct Case {
        uint32_t in;
        float amount;
        uint32_t out;
    } cases[] = {
        {0xFF808080, 0.2f, 0xFFB3B3B3},  {0xFF808080, 1.0f, 0xFFFFFFFF}, {0x00808080, 0.5f, 0x00808080},
        {0x40808080, -1.0f, 0x40000000}, {0xFF102030, 0.0f, 0xFF102030},
    };
    for (const Case& c : cases) {
        uint32_t color = c.in;
        BrightenColor(&color, c.amount);
        EXPECT_EQ(color, c.out) << std::hex << c.in << " " << c.amount;
    }
    // A null pointer is accepted and ignored.
    BrightenColor(nullptr, 1.0f);
}

TEST(ShadeRegionPixels, OpaqueRegionGetsABevel) {
    const int w = 6, h = 5;
    std::vector<uint32_t> region(w * h, 0xFF808080);
    // A white, opaque mask adds nothing of its own, so what remains is the plain 0.2 at the edges.
    std::vector<uint32_t> mask(w * h, 0xFFFFFFFF);
    ShadeRegionPixels(region.data(), w, h, mask.data(), 0, 0, w, h);
    // Reads the lowest channel alone, which is enough because the pixels are grey.
    auto at = [&](int x, int y) { return region[y * w + x] & 0xFF; };
    EXPECT_EQ(at(0, 0), 0x80u);        // corner: no neighbour change
    // An edge pixel shades its inner neighbour, not itself: row 0 has nothing above it, so it
    // lightens row 1 by 51, from 0x80 to 0xB3.
    EXPECT_EQ(at(2, 1), 0xB3u);        // row 1 lightened by 0.2
    EXPECT_EQ(at(1, 2), 0xB3u);        // column 1 lightened by 0.2
    // Lightened once from the left and once from above: 128 + 51 + 51 = 230 = 0xE6.
    EXPECT_EQ(at(1, 1), 0xE6u);        // both ways
    EXPECT_EQ(at(4, 2), 0x4Du);        // column W - 2 darkened by 0.2
    EXPECT_EQ(at(2, 3), 0x4Du);        // row H - 2 darkened
    // Column 5 darkens this pixel by 51 and row 0 lightens it by 51, which brings it back to 0x80.
    EXPECT_EQ(at(4, 1), 0x80u);        // lightened and darkened once each
    EXPECT_EQ(at(2, 2), 0x80u);        // inside: unchanged
    EXPECT_EQ(region[0] >> 24, 0xFFu); // the alphas written during the pass are not kept
    ShadeRegionPixels(nullptr, w, h, mask.data(), 0, 0, w, h);
}

// The shading worked out channel by channel in floats, as BrightenColor adds an amount: the reference the
// shading must give pixel for pixel, whatever shortcuts it takes.
uint32_t ReferenceMaskAt(const std::vector<uint32_t>& mask, int column, int row, int pitch, int rows) {
    // Places outside the mask read as 0, so they count as black and fully transparent. Regions
    // that hang over the mask's edge depend on this.
    if (column < 0 || column >= pitch || row < 0 || row >= rows)
        return 0;
    return mask[static_cast<size_t>(row) * pitch + column];
}

// Gives one channel as a fraction from 0 to 1. The shift picks it: 24 for alpha, 16 for red.
float ReferenceFraction(uint32_t color, int shift) {
    return static_cast<float>((color >> shift) & 0xFF) / 255.0f;
}

// Shades in two passes. The first lightens the upper half by how dark the mask's red is, and the
// second finds edges in the alphas and shades the pixels beside them.
void ReferenceShade(std::vector<uint32_t>& pixels, int width, int height, const std::vector<uint32_t>& mask,
                    int x0, int y0, int pitch, int rows) {
    auto at = [&](int x, int y) -> uint32_t& { return pixels[static_cast<size_t>(y) * width + x]; };
    // The middle row belongs to the upper half: with a height of 5, rows 0 to 2 are lightened.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if ((at(x, y) >> 24) != 0 && y <= height / 2)
                BrightenColor(&at(x, y), 1.0f - ReferenceFraction(
                                                    ReferenceMaskAt(mask, x + x0, y + y0, pitch, rows), 16));
    // Edge shading goes into this copy while the alphas in pixels are being overwritten. The copy
    // is taken after the first pass, so it keeps that lightening.
    std::vector<uint32_t> work = pixels;
    // Outside the region the alpha is 0, which makes the region's border an edge.
    auto alphaOf = [&](int x, int y) {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : ReferenceFraction(at(x, y), 24);
    };
    auto maskAlpha = [&](int c, int r) {
        return ReferenceFraction(ReferenceMaskAt(mask, c, r, pitch, rows), 24);
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            uint32_t& p = at(x, y);
            // The mask's red becomes the alpha of a filled pixel. The loops run upwards, so the
            // left and upper neighbours already have their new alpha and the right and lower ones
            // still have the old. Changing the direction would change which edges are found.
            if ((p >> 24) != 0)
                p = (p & 0x00FFFFFFu) | ((ReferenceMaskAt(mask, x + x0, y + y0, pitch, rows) >> 16) & 0xFF)
                                            << 24;
            const float left = alphaOf(x - 1, y), right = alphaOf(x + 1, y), up = alphaOf(x, y - 1),
                        down = alphaOf(x, y + 1);
            const int mx = x + x0, my = y + y0;
            // Alpha 2 is 2 / 255 = 0.0078 and counts as empty, while 3 gives 0.0118 and counts as
            // filled. A filled right neighbour also proves that x + 1 lies inside the region. The
            // amount is 0.2 over an opaque mask and 1.2 over a transparent one.
            if (left < 0.01f && right > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y) * width + x + 1],
                              (1.0f - maskAlpha(mx + 1, my)) + 0.2f);
            if (up < 0.01f && down > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y + 1) * width + x],
                              (1.0f - maskAlpha(mx, my + 1)) + 0.2f);
            // Right and lower edges mirror the first two: the inner neighbour is darkened by the
            // same amount.
            if (right < 0.01f && left > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y) * width + x - 1],
                              -((1.0f - maskAlpha(mx - 1, my)) + 0.2f));
            if (down < 0.01f && up > 0.01f)
                BrightenColor(&work[static_cast<size_t>(y - 1) * width + x],
                              -((1.0f - maskAlpha(mx, my - 1)) + 0.2f));
        }
    // Taking the copy as the result drops the alphas written during the pass.
    pixels = work;
}

TEST(ShadeRegionPixels, GivesTheChannelByChannelShadingOnRaggedRegions) {
    // Regions with holes and faint edges (alphas 0 to 4 around the 0.01 threshold), masks of every byte,
    // placed inside the mask, across its edge and partly past it.
    struct Case {
        // x0 and y0 place the region in a mask of pitch x rows pixels. In the third case columns
        // 14 to 25 meet a mask 20 wide, so six columns lie past it. In the last case row 14 is
        // just below the mask.
        int width, height, x0, y0, pitch, rows;
    } cases[] = {{9, 7, 0, 0, 9, 7},
                 {16, 11, 3, 2, 20, 14},
                 {12, 12, 14, 9, 20, 14},
                 {1, 1, 0, 0, 1, 1},
                 {30, 3, 0, 12, 40, 14}};
    // The seed is fixed, so a failing case comes back on the next run. The low bits of such a
    // generator repeat quickly, hence the shift by 8.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> mask(static_cast<size_t>(c.pitch) * c.rows);
        for (uint32_t& m : mask)
            m = next() % 4 == 0 ? 0u : (next() & 0xFFFFFFu) | (next() % 256) << 24;
        std::vector<uint32_t> region(static_cast<size_t>(c.width) * c.height);
        // 0 and 255 stand twice in the list to come up more often, so holes and solid parts both
        // form. 2 and 3 lie on either side of the threshold.
        const uint32_t alphas[] = {0, 0, 1, 2, 3, 4, 128, 255, 255};
        for (uint32_t& p : region)
            p = (next() & 0xFFFFFFu) | alphas[next() % 9] << 24;
        const std::vector<uint32_t> before = region;
        std::vector<uint32_t> expected = region;
        ReferenceShade(expected, c.width, c.height, mask, c.x0, c.y0, c.pitch, c.rows);
        ShadeRegionPixels(region.data(), c.width, c.height, mask.data(), c.x0, c.y0, c.pitch, c.rows);
        EXPECT_EQ(region, expected) << c.width << "x" << c.height << " at " << c.x0 << "," << c.y0;
        // A single pixel has no neighbours and so no edges, and it may come out unchanged.
        if (c.width > 1) {
            EXPECT_NE(expected, before); // the case shades something
        }
    }
}

} // namespace
