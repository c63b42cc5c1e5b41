// Texture handles across the engine's start and every release: records opened before the graphics start
// stay valid and draw once the device is up, and a released or foreign handle is refused with a log line,
// never reaching another record.
#include "engine/qel_font.h"
#include "resmgr_gl_fixture.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An engine set up like the game's shell: data readable and a log file open, graphics not started yet.
class TextureLifetimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        logPath_ = (std::filesystem::temp_directory_path() /
                    ("texture_lifetime_" + std::to_string(::getpid()) + ".log"))
                       .string();
        engine->System_SetStateString(QEL_LOGFILE, logPath_.c_str());
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, kWidth);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, kHeight);
        engine->System_SetLoadHook(QEL_LOADHOOK, &resgl::LoadFromDataFolder);
        engine->System_SetFreeHook(QEL_FREEHOOK, &resgl::FreeBuffer);
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove(logPath_);
    }
    void Start() {
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        ASSERT_TRUE(engine->Gfx_HasDevice());
    }
    std::string Log() const { return ReadAll(logPath_); }

    // Lit pixels of one frame that draws `draw` on black, with their bounding box.
    struct Ink {
        int lit = 0, minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
        int BoxArea() const { return lit ? (maxX - minX + 1) * (maxY - minY + 1) : 0; }
    };
    template <typename Draw> Ink DrawAndRead(Draw draw) {
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000u);
        draw();
        engine->Gfx_EndScene();
        std::vector<uint32_t> screen(static_cast<size_t>(kWidth) * kHeight);
        engine->gfx->device->ReadPixels(0, 0, kWidth, kHeight, screen.data());
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if ((screen[static_cast<size_t>(y) * kWidth + x] & 0x00FFFFFFu) == 0)
                    continue;
                ++ink.lit;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        return ink;
    }
    // Text drawn from the font's glyphs covers part of its box; a plain white quad per glyph (what a
    // dead texture draws) fills it, and nothing at all is drawn from a font that lost its picture.
    static void ExpectGlyphsNotBlocks(const Ink& ink) {
        EXPECT_GT(ink.lit, 60);
        EXPECT_LT(ink.lit, ink.BoxArea() * 6 / 10) << "the text is drawn as solid blocks";
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 64;
    std::string logPath_;
};

TEST_F(TextureLifetimeTest, AFontFetchedBeforeTheStartDrawsItsGlyphsAfterIt) {
    qelFont font("Data/Fonts/sans16.fnt");
    ASSERT_NE(font.texture, nullptr);
    Start();
    EXPECT_TRUE(engine->Texture_IsAlive(font.texture));
    Ink ink = DrawAndRead([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello world"); });
    ExpectGlyphsNotBlocks(ink);
    EXPECT_EQ(Log().find("refused"), std::string::npos) << Log();
}

TEST_F(TextureLifetimeTest, AStaleHandleReleasedTwiceNeverFreesAnotherTexture) {
    Start();
    HTEXTURE first = engine->Texture_Open("Data/Fonts/sans16.png", 0, false);
    ASSERT_NE(first, nullptr);
    engine->Texture_Release(first);
    EXPECT_FALSE(engine->Texture_IsAlive(first));

    // The font's picture is opened after the release: whatever address it gets, the stale handle is not it.
    qelFont font("Data/Fonts/sans16.fnt");
    ASSERT_TRUE(engine->Texture_IsAlive(font.texture));
    engine->Texture_Release(first);
    engine->Texture_Release(first);
    EXPECT_TRUE(engine->Texture_IsAlive(font.texture));
    ExpectGlyphsNotBlocks(DrawAndRead([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello world"); }));

    // The refusal is logged once per handle, naming the operation and the texture.
    std::string log = Log();
    const std::string line =
        "Texture_Release: refused the handle of a released texture 'Data/Fonts/sans16.png'";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;

    // Binding a stale handle draws untextured, and says so.
    HTEXTURE released =
        engine->Texture_Open("Data/Scripts/Game/Achievements/Pictures/sharp_eye.png", 0, false);
    ASSERT_NE(released, nullptr);
    engine->Texture_Release(released);
    DrawAndRead([&] {
        qelQuad quad{};
        quad.tex = released;
        quad.blend = BLEND_DEFAULT;
        engine->Gfx_DrawQuad(&quad);
    });
    EXPECT_NE(Log().find("Texture_Bind: refused the handle of a released texture"), std::string::npos);

    // A handle the engine never made is refused too.
    int notATexture = 0;
    engine->Texture_Release(reinterpret_cast<HTEXTURE>(&notATexture));
    EXPECT_NE(Log().find("Texture_Release: refused a handle that is no texture of the engine"),
              std::string::npos);
}

// A location load opens its pictures with their pixels and releases them all when the location goes:
// the pixels must go back with each release, not stay with the released record it keeps to recognise a
// stale handle. Opened and released many times, a picture leaves the heap as it found it.
TEST_F(TextureLifetimeTest, AReleasedPictureGivesItsPixelsBack) {
    Start();
    const char* const picture = "Data/Fonts/sans16.png";
    const size_t pictureBytes = 256 * 256 * sizeof(uint32_t);
    auto heapInUse = [] { return static_cast<size_t>(mallinfo2().uordblks); };
    auto openAndRelease = [&] {
        HTEXTURE texture = engine->Texture_OpenNamed(picture, false, false, true);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->pixels.size() * sizeof(uint32_t), pictureBytes);
        // The mask and the device texture are made from the pixels too.
        ASSERT_TRUE(engine->Texture_Realize(texture));
        engine->Texture_Release(texture);
        EXPECT_FALSE(engine->Texture_IsAlive(texture));
    };
    openAndRelease();
    const size_t before = heapInUse();
    constexpr int kLoads = 20;
    for (int i = 0; i < kLoads; ++i)
        openAndRelease();
    const size_t after = heapInUse();
    // Kept pixels would add kLoads pictures; a released record alone is a few hundred bytes.
    EXPECT_LT(after, before + pictureBytes) << "the heap grew by " << (after - before) << " bytes over "
                                            << kLoads << " releases of a " << pictureBytes << "-byte picture";
}

const char* const kAchievementPictures[] = {"Data/Scripts/Game/Achievements/Pictures/sharp_eye.png",
                                            "Data/Scripts/Game/Achievements/Pictures/steady_hand.png"};

// The game opens its achievement pictures before the graphics start and reloads them later, while its
// fonts are in use: the reload must release only the pictures it opened.
TEST_F(TextureLifetimeTest, PicturesOpenedBeforeTheStartAndReloadedAfterItLeaveTheFontAlone) {
    std::vector<HTEXTURE> achievements;
    for (const char* name : kAchievementPictures) {
        achievements.push_back(engine->Texture_Open(name, 0, false));
        ASSERT_NE(achievements.back(), nullptr) << name;
    }
    Start();
    qelFont font("Data/Fonts/sans16.fnt");
    ASSERT_TRUE(engine->Texture_IsAlive(font.texture));
    Ink before = DrawAndRead([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello world"); });
    ExpectGlyphsNotBlocks(before);

    // The reload: every picture the achievements hold is released and opened again.
    for (HTEXTURE picture : achievements)
        engine->Texture_Release(picture);
    achievements.clear();
    for (const char* name : kAchievementPictures)
        achievements.push_back(engine->Texture_Open(name, 0, false));
    for (HTEXTURE picture : achievements)
        engine->Texture_Release(picture);

    EXPECT_TRUE(engine->Texture_IsAlive(font.texture));
    Ink after = DrawAndRead([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello world"); });
    EXPECT_EQ(after.lit, before.lit);
    EXPECT_EQ(after.BoxArea(), before.BoxArea());
}

// Records are cut from small slabs: many records at once, across several slabs, each keep their own
// values, and while released ones stay in quarantine no new record is given one of their addresses.
TEST_F(TextureLifetimeTest, RecordsAcrossSlabsKeepTheirOwnValuesAndReleasedAddressesStayUnused) {
    Start();
    constexpr int kRecords = 53; // more than three slabs, not a whole number of them
    std::vector<HTEXTURE> textures;
    for (int i = 0; i < kRecords; ++i) {
        textures.push_back(engine->Texture_Create(1 + i, 2 + (i % 7), 0));
        ASSERT_NE(textures.back(), nullptr) << i;
    }
    std::set<HTEXTURE> distinct(textures.begin(), textures.end());
    EXPECT_EQ(distinct.size(), textures.size());
    auto expectSizes = [&](const char* when) {
        for (int i = 0; i < kRecords; ++i) {
            if (!textures[i])
                continue;
            EXPECT_EQ(engine->Texture_GetWidth(&textures[i], true), 1 + i) << when << " " << i;
            EXPECT_EQ(engine->Texture_GetHeight(&textures[i], true), 2 + (i % 7)) << when << " " << i;
        }
    };
    expectSizes("created");

    // Every third record goes; the others keep their values, and new records avoid the released ones.
    std::set<HTEXTURE> released;
    for (int i = 0; i < kRecords; i += 3) {
        engine->Texture_Release(textures[i]);
        released.insert(textures[i]);
        textures[i] = nullptr;
    }
    expectSizes("after releases");
    std::vector<HTEXTURE> later;
    for (int i = 0; i < kRecords; ++i) {
        later.push_back(engine->Texture_Create(3, 3, 0));
        ASSERT_NE(later.back(), nullptr);
        EXPECT_EQ(released.count(later.back()), 0u) << i;
        EXPECT_EQ(distinct.count(later.back()), 0u) << i;
    }
    for (HTEXTURE gone : released)
        EXPECT_FALSE(engine->Texture_IsAlive(gone));
    expectSizes("after more records");
    for (HTEXTURE texture : later)
        engine->Texture_Release(texture);
    for (HTEXTURE texture : textures)
        if (texture)
            engine->Texture_Release(texture);
}

} // namespace
