// Uploads of edited textures: a texture made with mip levels has them made again from every upload, so a
// picture drawn smaller than its texture shows the new pixels, not the ones it was created with.
#include "engine/image_codec.h"
#include "gfx_fixture.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kCreated = 0xFF2040C0u;
constexpr uint32_t kEdited = 0xFFC08020u;

class TextureUploadTest : public GfxTest {
protected:
    // An 8 x 8 texture of kCreated, with or without mip levels.
    HTEXTURE Created(bool mipmap) {
        std::vector<uint32_t> pixels(64, kCreated);
        std::vector<uint8_t> png;
        if (!qelimage::EncodePng(8, 8, pixels.data(), &png))
            return nullptr;
        return engine->Texture_Open(reinterpret_cast<const char*>(png.data()),
                                    static_cast<uint32_t>(png.size()), mipmap);
    }
    // Draws the texture into one pixel at (8, 8), which samples its smallest level when it has levels.
    uint32_t DrawnSmall(HTEXTURE tex) {
        if (!engine->Gfx_BeginScene(nullptr))
            return 0;
        engine->Gfx_Clear(0xFF000000u);
        qelQuad q = Quad(8, 8, 1, 1, tex);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
        return Pixel(ReadScreen(), 8, 8);
    }
};

TEST_F(TextureUploadTest, EditedTexturesDrawnSmallShowTheirNewPixels) {
    // With mip levels the one-pixel picture samples the smallest level: an upload that left the levels
    // alone would still show kCreated there.
    for (bool mipmap : {true, false}) {
        std::string what = mipmap ? "with mip levels" : "without mip levels";
        HTEXTURE tex = Created(mipmap);
        ASSERT_NE(tex, nullptr) << what;
        EXPECT_EQ(DrawnSmall(tex), kCreated & 0x00FFFFFFu) << what << ", before the edit";
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr) << what;
        std::fill(p, p + 64, kEdited);
        engine->Texture_Unlock(tex);
        EXPECT_EQ(DrawnSmall(tex), kEdited & 0x00FFFFFFu) << what << ", after the edit";
        engine->Texture_Release(tex);
    }
}

TEST_F(TextureUploadTest, HalfEditedMipmappedTextureDrawnSmallMixesBothColours) {
    HTEXTURE tex = Created(true);
    ASSERT_NE(tex, nullptr);
    uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 8, 4);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            p[y * 8 + x] = kEdited;
    engine->Texture_Unlock(tex);
    uint32_t small = DrawnSmall(tex);
    EXPECT_NE(small, kCreated & 0x00FFFFFFu);
    EXPECT_NE(small, kEdited & 0x00FFFFFFu);
    // Each channel lies between the two colours' channels.
    for (int shift : {0, 8, 16}) {
        uint32_t v = (small >> shift) & 0xFF, a = (kCreated >> shift) & 0xFF, b = (kEdited >> shift) & 0xFF;
        EXPECT_GE(v, std::min(a, b)) << "channel at bit " << shift;
        EXPECT_LE(v, std::max(a, b)) << "channel at bit " << shift;
    }
    engine->Texture_Release(tex);
}

} // namespace
