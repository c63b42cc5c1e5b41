// Drawing of the effects on the offscreen OpenGL context: particle pixels in additive and blended mode
// with the alpha cap, the atlas blit of texture frames, and the wind's sprites.
#include "engine/gfx_fixture.h"
#include "engine/image_codec.h"
#include "fixtures/working_folder.h"
#include "media/particle_adapters.h"
#include "media/particle_manager.h"
#include "media/particle_view.h"
#include "media/wind.h"
#include "modules/particles/mp_manager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class EffectsGlTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-effects-gl-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root = name.data();
        engine->programFolder = root + "/";
        // Data names are read from the working folder first.
        workingFolder = std::make_unique<CWorkingFolder>(root);
        engine->timers[0].delta = 0.01f;
        engine->Random_SetSeed(7);
        Reset();
    }
    void TearDown() override {
        Reset();
        workingFolder.reset();
        GfxTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static void Reset() {
        g_particleManager.Reset();
        g_windManager.Reset();
        SetEffectView(nullptr);
    }
    void Write(const std::string& relative, const std::string& data) const {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << data;
    }
    void WritePng(const std::string& relative, int w, int h, const std::vector<uint32_t>& argb) const {
        std::vector<uint8_t> png;
        ASSERT_TRUE(qelimage::EncodePng(w, h, argb.data(), &png));
        Write(relative, std::string(png.begin(), png.end()));
    }
    // One particle, 16 pixels wide, of colour 808080 and alpha 128, at the centre of the screen.
    int OneParticle(const char* blend) {
        WritePng("Data/Sprites/fx_textures/white.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
        Write("fx/one.ptc", std::string("particles 1\nemitter one\ntexture white.png 4 4\nblend ") + blend +
                                "\nrate 1000\nmax_particles 1\nlife 100 100\nspeed 0 0\nsize 16 16\n"
                                "color 0 808080\nalpha 0 128\nend\n");
        Write("magic.xml",
              "<magic_particles><array><particle><name>one</name><dir>fx/one.ptc</dir></particle>"
              "</array></magic_particles>");
        g_particleManager.Load();
        EXPECT_TRUE(g_particleManager.LoadEffectList("magic.xml"));
        const int h = g_particleManager.CreateEmitter("one");
        g_particleManager.SetEmitterPosition(h, qelVector(32, 32), true);
        g_particleManager.StartEmitter(h);
        g_particleManager.UpdateEmitter(0.01f, h);
        return h;
    }
    uint32_t DrawAndRead(int handle, const int* limit) {
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF404040u);
        g_particleManager.RenderEmitter(handle, limit, false);
        engine->Gfx_EndScene();
        const auto screen = ReadScreen();
        EXPECT_EQ(Pixel(screen, 2, 2), 0x404040u); // outside the particle
        return Pixel(screen, 32, 32) & 0xFF;
    }

    std::string root;
    std::unique_ptr<CWorkingFolder> workingFolder;
};

} // namespace

TEST_F(EffectsGlTest, AdditiveAndBlendedParticlesWithTheAlphaCap) {
    const struct {
        const char* blend;
        int limit;         // -1: none
        uint32_t expected; // blue channel at the centre over a 0x40 background
    } cases[] = {
        {"add", -1, 0x40 + 64},  // 64 + 128 * 128 / 255
        {"add", 255, 0x40 + 64}, // a cap of 255 changes nothing
        {"add", 64, 0x40 + 32},  // 64 + 128 * 64 / 255
        {"add", 0, 0x40},        // a cap of 0 makes the particle transparent
        {"alpha", -1, 96},       // 128 * 128 / 255 + 64 * 127 / 255
        {"alpha", 0, 0x40},
    };
    for (const auto& c : cases) {
        Reset();
        const int h = OneParticle(c.blend);
        ASSERT_NE(h, -1);
        const int limit = c.limit;
        const uint32_t blue = DrawAndRead(h, c.limit >= 0 ? &limit : nullptr);
        EXPECT_NEAR(static_cast<int>(blue), static_cast<int>(c.expected), 1)
            << c.blend << " limit " << c.limit;
    }
}

TEST_F(EffectsGlTest, AtlasBlitsFramesScaledIntoThePage) {
    // A 2 x 2 source stretched into a 4 x 4 frame at (8, 4) of a 32 x 32 page.
    MP_Atlas_WRAP atlas(32, 32, nullptr, engine);
    ASSERT_NE(atlas.GetTexture(), nullptr);
    const std::vector<uint32_t> source = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    std::vector<uint8_t> png;
    ASSERT_TRUE(qelimage::EncodePng(2, 2, source.data(), &png));
    MP_ATLAS_CHANGE change;
    change.x = 8;
    change.y = 4;
    change.width = 4;
    change.height = 4;
    change.data = png.data();
    change.size = png.size();
    atlas.LoadFrame(change);
    HTEXTURE tex = atlas.GetTexture();
    const uint32_t* p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[(4 + j) * 32 + 8 + i], source[(j / 2) * 2 + i / 2]) << i << "," << j;
    EXPECT_EQ(p[4 * 32 + 7], 0u);
    EXPECT_EQ(p[8 * 32 + 8], 0u);
    engine->Texture_Unlock(tex);

    // A missing file or a name leaving the texture folder leaves the page as it was.
    change.data = nullptr;
    change.size = 0;
    for (const char* file : {"missing.png", "../../etc/passwd"}) {
        change.file = file;
        atlas.LoadFrame(change);
    }
    p = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    EXPECT_EQ(p[4 * 32 + 8], source[0]);
    engine->Texture_Unlock(tex);
}

TEST_F(EffectsGlTest, WindItemsDriftAndComeBack) {
    WritePng("Data/Wind/leaf.png", 8, 8, std::vector<uint32_t>(64, 0xFF00FF00u));
    WritePng("Data/Wind/flake.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    const std::string sprites =
        "<Sprites><action>Data/Wind/leaf.png</action><action>Data/Wind/flake.png</action>"
        "<action>Data/Wind/missing.png</action></Sprites>";
    Write("Data/Wind/fall.xml",
          "<Wind>" + sprites + "<density>3</density><gravity><x>0</x><y>2</y></gravity></Wind>");
    Write("Data/Wind/rise.xml",
          "<Wind>" + sprites + "<density>1</density><gravity><x>0</x><y>-1</y></gravity></Wind>");
    Write("Data/Wind/box.xml",
          "<Wind>" + sprites +
              "<density>2</density><gravity><x>0</x><y>5</y></gravity><nostandart>1</nostandart>"
              "<rect><left>100</left><top>50</top><right>300</right><bottom>400</bottom></rect>"
              "<max_alpha>200</max_alpha></Wind>");
    Write("Data/Wind/bad.xml", "<Breeze/>");
    Write("Data/Scripts/Wind/Declaration.xml",
          "<Declarations><declaration_array>"
          "<declaration><Name>fall</Name><Dir>Data/Wind/fall.xml</Dir></declaration>"
          "<declaration><Name>rise</Name><Dir>Data/Wind/rise.xml</Dir></declaration>"
          "<declaration><Name>box</Name><Dir>Data/Wind/box.xml</Dir></declaration>"
          "<declaration><Name>bad</Name><Dir>Data/Wind/bad.xml</Dir></declaration>"
          "</declaration_array></Declarations>");
    CPlainEffectView view;
    view.areaWidth = 640.0f;
    view.areaHeight = 480.0f;
    SetEffectView(&view);
    g_windManager.Load();
    EXPECT_EQ(g_windManager.Declarations().size(), 3u);
    EXPECT_EQ(g_windManager.CreateWind("bad"), nullptr);
    EXPECT_EQ(g_windManager.CreateWind(nullptr), nullptr);

    // Density 3 with two readable images: six items, three of each; they start above the picture.
    std::unique_ptr<CWind> fall = g_windManager.CreateWind("fall");
    ASSERT_NE(fall, nullptr);
    ASSERT_EQ(fall->Sprites().size(), 2u);
    ASSERT_EQ(fall->Items().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const TWindItem& item = fall->Items()[i];
        EXPECT_EQ(item.sprite, fall->Sprites()[i / 3]);
        EXPECT_GE(item.position.y, -480.0f);
        EXPECT_LE(item.position.y, 0.0f);
        EXPECT_GE(item.position.x, 0.0f);
        EXPECT_LE(item.position.x, 640.0f);
        EXPECT_EQ(item.alpha, 0.0f);
    }
    // Each step drifts an item 2 units down and a little sideways; 20 pixels below the bottom it comes back
    // above the top, keeping its alpha.
    TWindItem& first = fall->Items()[0];
    first.position = qelVector(100.0f, 497.0f);
    const float x = first.position.x;
    fall->Update(0.01f);
    EXPECT_FLOAT_EQ(first.position.y, 499.0f);
    EXPECT_NEAR(first.position.x, x, 0.05f);
    EXPECT_GT(first.alpha, 0.0f);
    const float alpha = first.alpha;
    fall->Update(0.01f);
    EXPECT_LE(first.position.y, 0.0f);
    EXPECT_GE(first.position.y, -480.0f);
    EXPECT_GT(first.alpha, alpha);
    for (const TWindItem& item : fall->Items()) {
        EXPECT_GE(item.rotation, 0.0f);
        EXPECT_LE(item.rotation, 6.2831855f);
    }

    // Rising items start below the picture and go below it again once they reach the top.
    std::unique_ptr<CWind> rise = g_windManager.CreateWind("rise");
    ASSERT_EQ(rise->Items().size(), 2u);
    for (const TWindItem& item : rise->Items()) {
        EXPECT_GE(item.position.y, 480.0f);
        EXPECT_LE(item.position.y, 960.0f);
    }
    rise->Items()[0].position.y = 0.5f;
    rise->Update(0.01f);
    EXPECT_GE(rise->Items()[0].position.y, 480.0f);

    // With its own area: items start inside it; one leaving it by 20 pixels comes back near its top,
    // transparent again.
    std::unique_ptr<CWind> box = g_windManager.CreateWind("box");
    for (const TWindItem& item : box->Items()) {
        EXPECT_GE(item.position.x, 100.0f);
        EXPECT_LE(item.position.x, 300.0f);
        EXPECT_GE(item.position.y, 50.0f);
        EXPECT_LE(item.position.y, 400.0f);
    }
    TWindItem& boxed = box->Items()[1];
    boxed.position.y = 416.0f;
    boxed.alpha = 150.0f;
    box->Update(0.01f);
    EXPECT_GE(boxed.position.y, 30.0f);
    EXPECT_LE(boxed.position.y, 70.0f);
    EXPECT_EQ(boxed.alpha, 0.0f);
    for (int i = 0; i < 300; ++i)
        box->Update(0.01f);
    for (const TWindItem& item : box->Items())
        EXPECT_LE(item.alpha, 200.0f);

    // Drawing: each item in its own alpha; then Clear frees everything.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000u);
    fall->Render();
    engine->Gfx_EndScene();
    fall->Clear();
    EXPECT_TRUE(fall->Items().empty());
    EXPECT_TRUE(fall->Sprites().empty());
}
