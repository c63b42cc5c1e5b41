// Texture cache: reference counts by exact name, lazy realisation, the sweep, CPU copies, locks of plain
// and compressed textures, alpha masks and pixel and overlap tests.
#include "engine/image_codec.h"
#include "engine/texture_open.h"
#include "fixtures/random_alpha_pixels.h"
#include "gfx_fixture.h"

#include <squish.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {

std::map<std::string, std::vector<uint8_t>> g_files;
int g_reads = 0;
// Every call of the hook, a file there or not.
int g_asks = 0;

void* LoadFile(const char* name, uint32_t* size) {
    ++g_asks;
    auto it = g_files.find(name);
    if (it == g_files.end())
        return nullptr;
    ++g_reads;
    void* copy = std::malloc(it->second.size());
    std::memcpy(copy, it->second.data(), it->second.size());
    if (size)
        *size = static_cast<uint32_t>(it->second.size());
    return copy;
}
void FreeFile(void* buffer) {
    std::free(buffer);
}

std::vector<uint8_t> Png(int w, int h, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(qelimage::EncodePng(w, h, pixels.data(), &out));
    return out;
}

// A DDS file of DXT5 blocks made from ARGB pixels.
std::vector<uint8_t> Dxt5(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    std::vector<uint8_t> file(128, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    std::memcpy(file.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x1007);
    put(12, static_cast<uint32_t>(h));
    put(16, static_cast<uint32_t>(w));
    put(76, 32);
    put(80, 0x4);
    put(84, qelimage::kFormatDxt5);
    size_t bytes = static_cast<size_t>(squish::GetStorageRequirements(w, h, squish::kDxt5));
    file.resize(128 + bytes);
    squish::CompressImage(rgba.data(), w, h, &file[128], squish::kDxt5);
    return file;
}

class TextureTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        g_files.clear();
        g_reads = 0;
        engine->System_SetLoadHook(QEL_LOADHOOK, &LoadFile);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeFile);
    }
    void Draw(HTEXTURE tex) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        qelQuad q = Quad(0, 0, 4, 4, tex);
        engine->Gfx_DrawQuad(&q);
        engine->Gfx_EndScene();
    }
};

TEST_F(TextureTest, OpenByNameCountsReferencesAndTellsCasesApart) {
    g_files["Data/a.png"] = Png(2, 2, {0xFFFFFFFF, 0, 0, 0xFFFFFFFF});
    g_files["data/a.png"] = Png(3, 1, {0xFFFFFFFF, 0, 0});
    HTEXTURE first = engine->Texture_Open("Data/a.png", 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture, nullptr); // nothing on the device before first use
    EXPECT_EQ(engine->Texture_GetWidth(&first, true), 2);
    HTEXTURE second = engine->Texture_Open("Data/a.png", 0, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->refCount, 2);
    HTEXTURE other = engine->Texture_Open("data/a.png", 0, false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(engine->Texture_GetWidth(&other, true), 3);

    engine->Texture_Release(first);
    EXPECT_TRUE(engine->textures->Contains(first));
    engine->Texture_Release(first);
    EXPECT_FALSE(engine->textures->Contains(first));
    EXPECT_EQ(engine->Texture_GetWidth(&first, true), 1); // no longer in the list
    engine->Texture_Release(first);                       // ignored
    engine->Texture_Release(other);

    // Opened again after its last release, a name makes a live record of its own from the file.
    const int readsBefore = g_reads;
    HTEXTURE again = engine->Texture_Open("Data/a.png", 0, false);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(engine->Texture_IsAlive(again));
    EXPECT_EQ(again->refCount, 1);
    EXPECT_EQ(engine->Texture_GetWidth(&again, true), 2);
    EXPECT_EQ(g_reads, readsBefore + 1);
    EXPECT_EQ(engine->Texture_Open("Data/a.png", 0, false), again);
    engine->Texture_Release(again);
    engine->Texture_Release(again);
    EXPECT_FALSE(engine->Texture_IsAlive(again));

    EXPECT_EQ(engine->Texture_Open("missing.png", 0, false), nullptr);
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't create texture missing.png");
    HTEXTURE none = nullptr;
    EXPECT_EQ(engine->Texture_GetWidth(&none, false), 1);
    EXPECT_EQ(engine->Texture_GetHeight(nullptr, false), 1);
}

TEST_F(TextureTest, SweepReleasesAfter180PassesAndTheTextureComesBack) {
    std::vector<uint32_t> pixels(16, 0xFF00FF00);
    pixels[0] = 0x00000000;
    g_files["sweep.png"] = Png(4, 4, pixels);
    HTEXTURE tex = engine->Texture_Open("sweep.png", 0, false);
    HTEXTURE fixed = SolidTexture(4, 4, 0xFFFFFFFF);
    engine->loopCounter = 1;
    Draw(tex);
    Draw(fixed);
    ASSERT_NE(tex->texture, nullptr);
    EXPECT_EQ(g_reads, 2); // once for the size, once for the pixels

    // A lock edit must survive the sweep.
    uint32_t* p = engine->Texture_Lock(tex, false, 1, 1, 1, 1);
    ASSERT_NE(p, nullptr);
    p[0] = 0xFFFF0000;
    engine->Texture_Unlock(tex);

    engine->Texture_Sweep(181);
    EXPECT_NE(tex->texture, nullptr);
    engine->Texture_Sweep(182);
    EXPECT_EQ(tex->texture, nullptr);
    EXPECT_NE(fixed->texture, nullptr); // made in memory: never unloaded

    // Mask and CPU pixels stay usable without the device texture.
    EXPECT_FALSE(engine->Texture_TestPixel(tex, 0, 0, false));
    EXPECT_TRUE(engine->Texture_TestPixel(tex, 1, 0, false));
    EXPECT_EQ(tex->texture, nullptr);

    engine->loopCounter = 183;
    Draw(tex);
    ASSERT_NE(tex->texture, nullptr);
    EXPECT_EQ(g_reads, 2); // realised again from the CPU copy, not from the file
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 1, 1), 0xFF0000u) << "the lock edit was lost";
    EXPECT_EQ(Pixel(screen, 3, 3), 0x00FF00u);
    engine->Texture_Release(tex);
    engine->Texture_Release(fixed);
}

TEST_F(TextureTest, AReadOnlyLockDecodesWithoutUploadingAndTheFirstDrawUploadsThatCopy) {
    std::vector<uint32_t> pixels(16, 0xFF00FF00);
    pixels[5] = 0x00000000;
    g_files["pixels.png"] = Png(4, 4, pixels);
    HTEXTURE tex = engine->Texture_Open("pixels.png", 0, false);
    ASSERT_NE(tex, nullptr);
    const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[5], 0x00000000u);
    EXPECT_EQ(p[6], 0xFF00FF00u);
    engine->Texture_Unlock(tex);
    EXPECT_EQ(tex->texture, nullptr) << "a read-only lock made a device texture";
    EXPECT_EQ(g_reads, 2); // once for the size, once for the pixels
    // The alpha mask is there as after a realisation.
    EXPECT_FALSE(engine->Texture_TestPixel(tex, 1, 1, false));
    EXPECT_TRUE(engine->Texture_TestPixel(tex, 2, 1, false));

    engine->loopCounter = 1;
    Draw(tex);
    ASSERT_NE(tex->texture, nullptr);
    EXPECT_EQ(g_reads, 2) << "the first draw read the file again instead of using the CPU copy";
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 2, 2), 0xFF00u);

    // A writable lock of a record without a device texture still realises it.
    g_files["edit.png"] = Png(2, 2, std::vector<uint32_t>(4, 0xFF0000FF));
    HTEXTURE edit = engine->Texture_Open("edit.png", 0, false);
    ASSERT_NE(engine->Texture_Lock(edit, false, 0, 0, 0, 0), nullptr);
    EXPECT_NE(edit->texture, nullptr);
    engine->Texture_Unlock(edit);
    engine->Texture_Release(edit);
    engine->Texture_Release(tex);
}

TEST_F(TextureTest, OpeningAPictureIfPresentReadsOnceAndStaysQuietWhenItIsMissing) {
    g_files["here.png"] = Png(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    g_files["broken.png"] = {1, 2, 3, 4};
    HTEXTURE here = Texture_OpenIfPresent(engine, "here.png");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(g_reads, 1);
    EXPECT_EQ(here->texture, nullptr);
    EXPECT_EQ(engine->Texture_GetWidth(&here, true), 3);
    EXPECT_EQ(engine->Texture_Open("here.png", 0, false), here); // the same shared record
    EXPECT_EQ(here->refCount, 2);
    EXPECT_EQ(Texture_OpenIfPresent(engine, "here.png"), here);
    EXPECT_EQ(g_reads, 1);

    engine->Texture_Open("missing-first.png", 0, false); // leaves its error as the last one
    EXPECT_EQ(Texture_OpenIfPresent(engine, "missing.png"), nullptr);
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't create texture missing-first.png");
    // A file that is there but is no picture is still an error.
    EXPECT_EQ(Texture_OpenIfPresent(engine, "broken.png"), nullptr);
    EXPECT_STREQ(
        engine->System_GetErrorText(),
        "Can't create texture broken.png: it is not a picture the game reads (PNG, JPEG, DDS, BMP or TGA)");
    EXPECT_EQ(Texture_OpenIfPresent(engine, nullptr), nullptr);
    EXPECT_EQ(Texture_OpenIfPresent(nullptr, "here.png"), nullptr);
    for (int i = 0; i < 3; ++i)
        engine->Texture_Release(here);

    // With the pixels: the one read also gives the CPU copy that locks and the first draw use.
    std::vector<uint32_t> pixels(16, 0xFFFF0000);
    pixels[0] = 0x00000000;
    g_files["decoded.png"] = Png(4, 4, pixels);
    g_reads = 0;
    HTEXTURE decoded = Texture_OpenIfPresent(engine, "decoded.png", false, true);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->texture, nullptr);
    const uint32_t* p = engine->Texture_Lock(decoded, true, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0x00000000u);
    EXPECT_EQ(p[15], 0xFFFF0000u);
    engine->Texture_Unlock(decoded);
    EXPECT_FALSE(engine->Texture_TestPixel(decoded, 0, 0, false));
    EXPECT_TRUE(engine->Texture_TestPixel(decoded, 1, 0, false));
    engine->loopCounter = 1;
    Draw(decoded);
    EXPECT_NE(decoded->texture, nullptr);
    EXPECT_EQ(g_reads, 1);
    EXPECT_EQ(Pixel(ReadScreen(), 2, 2), 0xFF0000u);
    // A file that is no picture is opened as without the pixels: the same error, no record.
    EXPECT_EQ(Texture_OpenIfPresent(engine, "broken.png", false, true), nullptr);
    EXPECT_STREQ(
        engine->System_GetErrorText(),
        "Can't create texture broken.png: it is not a picture the game reads (PNG, JPEG, DDS, BMP or TGA)");
    engine->Texture_Release(decoded);
}

// A picture whose header reads but whose data does not decode (a PNG cut after its first rows), or whose
// file is gone by the first draw, is read once at that draw and refused from then on: one log line naming
// the file and why, however many frames draw it.
TEST_F(TextureTest, APictureThatDoesNotDecodeIsReadOnceAndRefusedWithOneLine) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("qel_texture_log_" + std::to_string(::getpid()));
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    std::vector<uint8_t> cut = Png(64, 64, RandomAlphaPixels(64, 64, 7));
    cut.resize(cut.size() / 8);
    g_files["cut.png"] = cut;
    g_files["gone.png"] = Png(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    struct Case {
        const char* name;
        const char* why;
    };
    HTEXTURE other = SolidTexture(2, 2, 0xFF0000FFu);
    for (const Case& c : {Case{"cut.png", "its picture data does not decode"},
                          Case{"gone.png", "the file could not be read"}}) {
        g_asks = 0;
        HTEXTURE texture = engine->Texture_Open(c.name, 0, false);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(engine->Texture_GetWidth(&texture, true), c.name == std::string("cut.png") ? 64 : 2);
        if (c.name == std::string("gone.png"))
            g_files.erase(c.name);
        // Each frame draws another picture too, as a game's frames do.
        for (int frame = 0; frame < 20; ++frame) {
            Draw(texture);
            Draw(other);
        }
        EXPECT_EQ(g_asks, 2) << c.name << ": read at the open and at the first draw only";
        EXPECT_EQ(texture->texture, nullptr) << c.name;
        const std::string line = std::string("Can't create texture ") + c.name + ": " + c.why;
        EXPECT_STREQ(engine->System_GetErrorText(), line.c_str());
        std::ifstream in(log);
        int lines = 0;
        for (std::string text; std::getline(in, text);)
            lines += text.find(c.name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << c.name;
        engine->Texture_Release(texture);
    }
    engine->Texture_Release(other);
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::filesystem::remove(log);
}

TEST_F(TextureTest, ATextureLockedAcrossASweepUnlocksAndKeepsItsEdits) {
    g_files["held.png"] = Png(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    struct Case {
        const char* name;
        bool readOnly;
    };
    for (const Case c : {Case{"written", false}, Case{"read only", true}}) {
        SCOPED_TRACE(c.name);
        HTEXTURE tex = engine->Texture_Open("held.png", 0, false);
        engine->loopCounter = 1;
        Draw(tex);
        uint32_t* p = engine->Texture_Lock(tex, c.readOnly, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr);
        if (!c.readOnly)
            p[3] = 0xFFFF0000;
        engine->Texture_Sweep(500); // long unused, but locked: kept
        EXPECT_NE(tex->texture, nullptr);
        engine->Texture_Unlock(tex);
        engine->Texture_Sweep(501); // unlocked now: swept
        EXPECT_EQ(tex->texture, nullptr);
        // The lock ended: the texture can be locked again, and a written edit survived.
        p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[3], c.readOnly ? 0xFF00FF00u : 0xFFFF0000u);
        engine->Texture_Unlock(tex);
        EXPECT_FALSE(tex->locked);
        engine->Texture_Release(tex);
    }
}

TEST_F(TextureTest, ATextureDrawnEveryPassIsNeverSwept) {
    g_files["busy.png"] = Png(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    HTEXTURE tex = engine->Texture_Open("busy.png", 0, false);
    for (uint32_t pass = 1; pass < 400; ++pass) {
        engine->loopCounter = pass;
        Draw(tex);
        engine->Texture_Sweep(pass);
        ASSERT_NE(tex->texture, nullptr) << pass;
    }
    engine->Texture_Release(tex);
}

TEST_F(TextureTest, AReleasedBoundTextureIsForgotten) {
    // Draw A, free it, make B (possibly at the same address): B must be what is drawn.
    HTEXTURE a = SolidTexture(4, 4, 0xFFFF0000);
    Draw(a);
    engine->Texture_Release(a);
    HTEXTURE b = SolidTexture(4, 4, 0xFF0000FF);
    Draw(b);
    EXPECT_EQ(Pixel(ReadScreen(), 2, 2), 0x0000FFu);
    engine->Texture_Release(b);
}

// A picture drawn and released in the same frame (a sprite let go right after its last draw) still shows in
// that frame: its quads wait in the batch, so the release draws them before the texture goes. So does a
// second picture drawn after it; every texel of both lands where it was drawn.
TEST_F(TextureTest, APictureDrawnJustBeforeItsTextureIsReleasedShowsInTheFrame) {
    std::vector<uint32_t> first(16), second(16);
    for (uint32_t i = 0; i < 16; ++i) {
        first[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16);
        second[i] = 0xFF000000u | (255 - i * 16) << 8 | 0x40;
    }
    g_files["first.png"] = Png(4, 4, first);
    g_files["second.png"] = Png(4, 4, second);
    HTEXTURE a = engine->Texture_Open("first.png", 0, false);
    HTEXTURE b = engine->Texture_Open("second.png", 0, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000u);
    qelQuad q = Quad(10, 20, 4, 4, a);
    engine->Gfx_DrawQuad(&q);
    engine->Texture_Release(a);
    EXPECT_FALSE(engine->Texture_IsAlive(a));
    q = Quad(30, 20, 4, 4, b);
    engine->Gfx_DrawQuad(&q);
    engine->Gfx_EndScene();
    const std::vector<uint32_t> screen = ReadScreen();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const size_t i = static_cast<size_t>(y) * 4 + x;
            EXPECT_EQ(Pixel(screen, 10 + x, 20 + y), first[i] & 0xFFFFFFu) << "released picture, texel " << i;
            EXPECT_EQ(Pixel(screen, 30 + x, 20 + y), second[i] & 0xFFFFFFu) << "next picture, texel " << i;
        }
    EXPECT_EQ(Pixel(screen, 20, 20), 0u) << "nothing between them";
    engine->Texture_Release(b);
}

TEST_F(TextureTest, ThreeByThreeMaskAndPixelTestsAtTheEdges) {
    std::vector<uint32_t> pixels(9, 0);
    pixels[8] = 0xFF000000; // (2, 2) only
    pixels[4] = 0x01FFFFFF; // (1, 1) with alpha 1
    g_files["mask.png"] = Png(3, 3, pixels);
    HTEXTURE tex = engine->Texture_Open("mask.png", 0, false);
    ASSERT_TRUE(engine->Texture_Realize(tex));
    ASSERT_EQ(tex->maskSize, 2);
    EXPECT_EQ(tex->mask[0], 0x08);
    EXPECT_EQ(tex->mask[1], 0x80);

    struct Case {
        int x, y;
        bool boundsOnly, expected;
    } cases[] = {
        {2, 2, false, true}, {1, 1, false, true},  {0, 0, false, false}, {0, 0, true, true},
        {3, 0, true, false}, {0, 3, false, false}, {-1, 1, true, false}, {2, 1, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine->Texture_TestPixel(tex, c.x, c.y, c.boundsOnly), c.expected) << c.x << "," << c.y;
    EXPECT_FALSE(engine->Texture_TestPixel(nullptr, 0, 0, true));

    // A texture made in memory has no mask: its pixels are read instead.
    HTEXTURE plain = SolidTexture(2, 2, 0x00000000);
    uint32_t* p = engine->Texture_Lock(plain, false, 0, 0, 0, 0);
    p[3] = 0x80000000;
    engine->Texture_Unlock(plain);
    EXPECT_TRUE(engine->Texture_TestPixel(plain, 1, 1, false));
    EXPECT_FALSE(engine->Texture_TestPixel(plain, 0, 1, false));
    engine->Texture_Release(plain);
    engine->Texture_Release(tex);
}

// The mask of a picture whose rows do not fill whole bytes of it: every pixel's bit follows its alpha,
// alpha 1 included, on rows that start at every bit of a byte.
TEST_F(TextureTest, TheMaskOfAnOddSizedPictureFollowsEveryPixelsAlpha) {
    constexpr int kW = 37, kH = 23;
    const std::vector<uint32_t> pixels = RandomAlphaPixels(kW, kH, 56);
    g_files["odd.png"] = Png(kW, kH, pixels);
    HTEXTURE tex = engine->Texture_Open("odd.png", 0, false);
    ASSERT_TRUE(engine->Texture_Realize(tex));
    ASSERT_EQ(tex->maskSize, kW * kH / 8 + 1);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            wrong += engine->Texture_TestPixel(tex, x, y, false) != ((pixels[y * kW + x] >> 24) != 0);
    EXPECT_EQ(wrong, 0);
    // The bits past the last pixel stay clear.
    EXPECT_EQ(tex->mask[kW * kH / 8] & (0xFF >> (kW * kH % 8)), 0);
    engine->Texture_Release(tex);
}

TEST_F(TextureTest, OverlapUsesBothMasksAndEdgesDoNotTouch) {
    g_files["full.png"] = Png(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    std::vector<uint32_t> corner(16, 0);
    corner[15] = 0xFFFFFFFF; // only (3, 3)
    g_files["corner.png"] = Png(4, 4, corner);
    HTEXTURE full = engine->Texture_Open("full.png", 0, false);
    HTEXTURE dot = engine->Texture_Open("corner.png", 0, false);
    ASSERT_TRUE(engine->Texture_Realize(full));
    ASSERT_TRUE(engine->Texture_Realize(dot));
    EXPECT_FALSE(engine->Texture_TestOverlap(full, 0, 0, full, 4, 0, true)); // touching edges
    EXPECT_TRUE(engine->Texture_TestOverlap(full, 0, 0, full, 3, 3, false));
    EXPECT_TRUE(engine->Texture_TestOverlap(dot, 0, 0, full, 3, 3, false));   // the dot at (3, 3) is covered
    EXPECT_FALSE(engine->Texture_TestOverlap(dot, 1, 1, full, 0, 0, false));  // the dot at (4, 4) is not
    EXPECT_TRUE(engine->Texture_TestOverlap(dot, 1, 1, full, 0, 0, true));    // though the rectangles meet
    EXPECT_TRUE(engine->Texture_TestOverlap(dot, -1, -1, full, 0, 0, false)); // the dot at (2, 2)
    EXPECT_TRUE(engine->Texture_TestOverlap(dot, 0, 0, dot, 0, 0, true));
    HTEXTURE plain = SolidTexture(4, 4, 0xFFFFFFFF);
    EXPECT_FALSE(engine->Texture_TestOverlap(plain, 0, 0, full, 0, 0, true)); // no mask
    EXPECT_FALSE(engine->Texture_TestOverlap(nullptr, 0, 0, full, 0, 0, true));
    engine->Texture_Release(plain);
    engine->Texture_Release(full);
    engine->Texture_Release(dot);
}

TEST_F(TextureTest, Dxt5LockOfARectangleGivesACompactDecodedCopy) {
    std::vector<uint32_t> argb(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            argb[y * 8 + x] = (x < 4 ? 0xFF000000u : 0x00000000u) | (y < 4 ? 0xFF0000u : 0x0000FFu);
    g_files["blocks.dds"] = Dxt5(8, 8, argb);
    HTEXTURE tex = engine->Texture_Open("blocks.dds", 0, false);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(engine->Texture_GetWidth(&tex, true), 8);
    const uint32_t* rect = engine->Texture_Lock(tex, true, 2, 3, 4, 2);
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(engine->textures->decoded[tex].size(), 8u);
    // Bytes R, G, B, A: red shows in the low byte.
    EXPECT_EQ(rect[0], 0xFF0000FFu); // (2, 3): opaque red
    EXPECT_EQ(rect[3] >> 24, 0u);    // (5, 3): transparent
    EXPECT_EQ(rect[4], 0xFFFF0000u); // (2, 4): opaque blue
    engine->Texture_Unlock(tex);
    EXPECT_EQ(engine->textures->decoded.count(tex), 0u);
    const uint32_t* whole = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(engine->textures->decoded[tex].size(), 64u);
    engine->Texture_Unlock(tex);
    // The mask came from the decoded alpha.
    EXPECT_TRUE(engine->Texture_TestPixel(tex, 3, 7, false));
    EXPECT_FALSE(engine->Texture_TestPixel(tex, 4, 0, false));
    engine->Texture_Release(tex);
}

TEST_F(TextureTest, ImageFormatsDecodeToTheSamePixels) {
    // 2 x 2: red, green / blue, white, in a BMP (bottom-up, padded rows) and a TGA (RLE, top-down).
    const uint8_t bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0,
                           0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0,
                           // bottom row: blue, white
                           255, 0, 0, 255, 255, 255, 0, 0,
                           // top row: red, green
                           0, 0, 255, 0, 255, 0, 0, 0};
    const uint8_t tga[] = {0,    0,   10, 0,    0,    0,   0,   0,   0,   0, 0,   0, 2,   0,
                           2,    0,   32, 0x28, 0x01, 0,   0,   255, 255, 0, 255, 0, 255, // raw: red, green
                           0x01, 255, 0,  0,    255,  255, 255, 255, 255};                // raw: blue, white
    const uint32_t expected[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (const auto& file :
         {std::vector<uint8_t>(bmp, bmp + sizeof bmp), std::vector<uint8_t>(tga, tga + sizeof tga),
          Png(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF})}) {
        qelImageInfo info;
        HTEXTURE tex =
            engine->Texture_CreateFromMemory(file.data(), static_cast<uint32_t>(file.size()), &info, nullptr);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(info.width, 2u);
        EXPECT_EQ(info.height, 2u);
        const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[i], expected[i]) << info.fileFormat << " pixel " << i;
        engine->Texture_Unlock(tex);
        engine->Texture_Release(tex);
    }
    // Damaged data is refused without a crash.
    const uint8_t truncatedBmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                    0,   1,   0,  0, 0, 1, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                    0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    EXPECT_EQ(engine->Texture_Open(reinterpret_cast<const char*>(truncatedBmp), sizeof truncatedBmp, false),
              nullptr);
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(engine->Texture_Open(reinterpret_cast<const char*>(junk), sizeof junk, false), nullptr);
}

TEST_F(TextureTest, LocksUploadAndBitmapsArriveUpsideDown) {
    HTEXTURE tex = SolidTexture(4, 2, 0xFF000000);
    EXPECT_EQ(engine->Texture_Lock(tex, false, 3, 0, 2, 1), nullptr); // outside the texture
    // Bitmap record: offset, width, height, then rows bottom-up of blue, green, red.
    struct {
        int offset = 12, width = 2, height = 2;
        uint8_t pixels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    } bitmap;
    const uint8_t alpha[12] = {0x80, 0, 0, 0x40, 0, 0, 0x20, 0, 0, 0x10, 0, 0};
    EXPECT_EQ(engine->Texture_UploadBitmap(&bitmap, tex, true, alpha), 0);
    const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    EXPECT_EQ(p[0], 0x20090807u); // top row comes from the last bitmap row
    EXPECT_EQ(p[1], 0x100C0B0Au);
    EXPECT_EQ(p[4], 0x80030201u);
    EXPECT_EQ(p[2], 0xFF000000u); // untouched beyond the bitmap
    engine->Texture_Unlock(tex);
    EXPECT_NE(engine->Texture_UploadBitmap(nullptr, tex, true, nullptr), 0);

    const uint32_t source[2] = {0x11223344, 0x55667788};
    EXPECT_TRUE(engine->Texture_FillFromPixels(2, 1, source, &tex, nullptr));
    p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    EXPECT_EQ(p[0], 0x11223344u);
    EXPECT_EQ(p[1], 0x55667788u);
    engine->Texture_Unlock(tex);

    HTEXTURE copy = SolidTexture(4, 2, 0);
    EXPECT_EQ(engine->Texture_CopyTo(tex, copy), 0);
    p = engine->Texture_Lock(copy, true, 0, 0, 0, 0);
    EXPECT_EQ(p[0], 0x11223344u);
    engine->Texture_Unlock(copy);
    EXPECT_NE(engine->Texture_CopyTo(nullptr, copy), 0);
    engine->Texture_Release(copy);
    engine->Texture_Release(tex);
}

} // namespace

namespace {

// The bit of an image pixel in the engine's alpha mask (rows end to end, most significant bit first).
bool MaskBit(const uint8_t* mask, int width, int x, int y) {
    const int i = y * width + x;
    return (mask[i / 8] >> (7 - i % 8)) & 1;
}

} // namespace

// The lock that first reads a picture hands out the mask made from those pixels; a later lock, after which
// the pixels may have been written, hands out none.
TEST_F(TextureTest, OnlyTheLockThatFirstReadsAPictureHandsOutItsFreshMask) {
    constexpr int kW = 13, kH = 7;
    const std::vector<uint32_t> pixels = RandomAlphaPixels(kW, kH, 91);
    g_files["fresh.png"] = Png(kW, kH, pixels);
    HTEXTURE tex = Texture_OpenIfPresent(engine, "fresh.png", false, true);
    ASSERT_NE(tex, nullptr);
    const uint8_t* mask = nullptr;
    const uint32_t* locked = Texture_LockWithFreshMask(engine, tex, &mask);
    ASSERT_NE(locked, nullptr);
    ASSERT_NE(mask, nullptr);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            wrong += MaskBit(mask, kW, x, y) != ((locked[y * kW + x] >> 24) != 0);
    EXPECT_EQ(wrong, 0);
    engine->Texture_Unlock(tex);

    // Written since: the pixels are no longer those the mask was made from.
    uint32_t* edit = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
    ASSERT_NE(edit, nullptr);
    edit[0] ^= 0xFF000000u;
    engine->Texture_Unlock(tex);
    EXPECT_NE(Texture_LockWithFreshMask(engine, tex, &mask), nullptr);
    EXPECT_EQ(mask, nullptr);
    engine->Texture_Unlock(tex);
    engine->Texture_Release(tex);

    // A texture the engine made, not read from a picture, has no fresh mask either.
    HTEXTURE made = engine->Texture_Create(8, 8, 0);
    EXPECT_NE(Texture_LockWithFreshMask(engine, made, &mask), nullptr);
    EXPECT_EQ(mask, nullptr);
    engine->Texture_Unlock(made);
    engine->Texture_Release(made);
}
