// Colour order of textures: pictures uploaded from the CPU copies and render targets drawn into keep red,
// green and blue where they are, whether drawn, locked, copied or read back.
#include "engine/image_codec.h"
#include "gfx_fixture.h"

#include <string>

namespace {

// Channels all different, so that any two of them changing places shows.
constexpr uint32_t kColours[4] = {0xFF2040C0u, 0xFFC08020u, 0xFF10E070u, 0xFF705010u};

// A 4 x 4 picture whose texel (x, y) has colour (x + y) % 4, or (3 - x + y) % 4 when mirrored.
std::vector<uint32_t> Picture(bool mirrored = false) {
    std::vector<uint32_t> pixels(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = kColours[((mirrored ? 3 - x : x) + y) % 4];
    return pixels;
}

class ColourOrderTest : public GfxTest {
protected:
    // Draws the texture 1:1 at (8, 8) on a black screen and compares every pixel with the picture.
    void ExpectDrawnAs(HTEXTURE tex, const std::vector<uint32_t>& picture, const std::string& what) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000u);
        qelQuad q = Quad(8, 8, 4, 4, tex);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
        auto screen = ReadScreen();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Pixel(screen, 8 + x, 8 + y), picture[y * 4 + x] & 0x00FFFFFFu)
                    << what << " at " << x << ", " << y;
    }
    // Locks the texture read-only and compares its words with the picture.
    void ExpectLockedAs(HTEXTURE tex, const std::vector<uint32_t>& picture, const std::string& what) {
        const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr) << what;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(p[i], picture[i]) << what << " word " << i;
        engine->Texture_Unlock(tex);
    }
};

TEST_F(ColourOrderTest, UploadedTexturesAndRenderTargetsKeepRedAndBlueApart) {
    const std::vector<uint32_t> picture = Picture();

    // Uploaded through a lock: the whole texture, then one rectangle changed through a second lock.
    HTEXTURE locked = SolidTexture(4, 4, 0xFF000000u);
    uint32_t* p = engine->Texture_Lock(locked, false, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    std::copy(picture.begin(), picture.end(), p);
    engine->Texture_Unlock(locked);
    ExpectDrawnAs(locked, picture, "locked texture");
    std::vector<uint32_t> edited = picture;
    p = engine->Texture_Lock(locked, false, 1, 2, 2, 1);
    ASSERT_NE(p, nullptr);
    p[0] = edited[2 * 4 + 1] = 0xFF0080FFu;
    p[1] = edited[2 * 4 + 2] = 0xFFFF8000u;
    engine->Texture_Unlock(locked);
    ExpectDrawnAs(locked, edited, "texture after a rectangle's upload");

    // Created with its pixels, with and without mip levels.
    std::vector<uint8_t> png;
    ASSERT_TRUE(qelimage::EncodePng(4, 4, picture.data(), &png));
    qelImageInfo info;
    HTEXTURE decoded =
        engine->Texture_CreateFromMemory(png.data(), static_cast<uint32_t>(png.size()), &info, nullptr);
    ASSERT_NE(decoded, nullptr);
    ExpectDrawnAs(decoded, picture, "decoded picture");
    HTEXTURE mipmapped = engine->Texture_Open(reinterpret_cast<const char*>(png.data()),
                                              static_cast<uint32_t>(png.size()), true);
    ASSERT_NE(mipmapped, nullptr);
    ExpectDrawnAs(mipmapped, picture, "mipmapped picture");

    // A render target drawn from an uploaded texture: sampled, read back by a lock and copied into a
    // plain texture, it has the same colours.
    HTARGET target = engine->Target_Create(4, 4, false, false);
    ASSERT_NE(target, nullptr);
    HTEXTURE targetTex = engine->Target_GetTexture(target);
    ASSERT_NE(targetTex, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0);
    qelQuad q = Quad(0, 0, 4, 4, decoded);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    ExpectDrawnAs(targetTex, picture, "render target");
    ExpectLockedAs(targetTex, picture, "render target read back");
    HTEXTURE copy = SolidTexture(4, 4, 0xFF000000u);
    ASSERT_EQ(engine->Texture_CopyTo(targetTex, copy), 0);
    ExpectLockedAs(copy, picture, "copy of the render target");
    ExpectDrawnAs(copy, picture, "copy of the render target");

    // Pixels written into the render target through a lock are uploaded in its own order.
    const std::vector<uint32_t> mirrored = Picture(true);
    p = engine->Texture_Lock(targetTex, false, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    std::copy(mirrored.begin(), mirrored.end(), p);
    engine->Texture_Unlock(targetTex);
    ExpectDrawnAs(targetTex, mirrored, "render target written through a lock");
    ExpectLockedAs(targetTex, mirrored, "render target written through a lock");

    engine->Target_Release(target);
    for (HTEXTURE tex : {locked, decoded, mipmapped, copy})
        engine->Texture_Release(tex);
}

} // namespace
