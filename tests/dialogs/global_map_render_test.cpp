// The location map on the offscreen OpenGL context: the map picture with the spots in their looks (open,
// pointed at, locked, hidden while locked by emotion) read back at chosen pixels, the fade that brings
// the map in from black and takes it out again, and the hint overlay's darkening.
#include "dialogs/global_map_dialog.h"
#include "dialogs_fixture.h"
#include "engine/gfx_area.h"
#include "fixtures/registry_sink.h"
#include "gui/offscreen_gui_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kGrey = 0xFF808080u;

class GlobalMapRender : public OffscreenGuiTest<DialogsTest, kWidth, kHeight> {
protected:
    void SetUp() override {
        OffscreenGuiTest::SetUp();
        SetBlackBlenderEventSink(&sink);
    }
    void TearDown() override {
        g_GuiManager.Reset();
        GlobalMapAdvancedDesc = TGlobalMapAdvanced();
        SetBlackBlenderEventSink(nullptr);
        OffscreenGuiTest::TearDown();
    }

    qelSprite* Painted(qelResourceManager* res, const char* name, uint32_t colour) {
        qelSprite* sprite = res->GetSprite(name);
        sprite->SetTexture(
            Texture(static_cast<int>(sprite->width), static_cast<int>(sprite->height), colour));
        return sprite;
    }

    // A hidden map dialog over the whole screen whose background draws the "map_back" sprite of "map.res".
    CGlobalMapHidingDialog* LoadMap() {
        const std::string children = Ctrl("<type>BackGround</type><name>MainBackGround</name><width>160</"
                                          "width><height>120</height><sprites><spt>map_back</spt></sprites>");
        const std::string mapLayout = WriteFile("map.xml", Layout(Ctrls(children), "map.res"));
        if (!LoadLayout(Ctrls(Ctrl("<class_name>CGlobalMapHidingDialog</class_name><type>Dialog</"
                                   "type><name>global_map_dialog</name><width>160</width><height>120</"
                                   "height><visible>0</visible><ext_path>" +
                                   mapLayout + "</ext_path>"))))
            return nullptr;
        return FindAs<CGlobalMapHidingDialog>("global_map_dialog");
    }

    static int Blue(const std::vector<uint32_t>& screen, int x, int y) { return At(screen, x, y) & 0xFF; }

    RegistrySink sink;
};

TEST_F(GlobalMapRender, SpotsInTheirLooksOverTheMapPictureBetweenTheFades) {
    WriteFile("map.res", "Sprite map_back { rect = 0, 0, 160, 120 }\n"
                         "Sprite look_general { rect = 0, 0, 20, 20 }\n"
                         "Sprite look_over { rect = 0, 0, 20, 20 }\n"
                         "Sprite look_inactive { rect = 0, 0, 20, 20 }\n");
    auto* map = LoadMap();
    ASSERT_NE(map, nullptr);
    qelResourceManager* res = map->GetChildInterface()->resources;
    Painted(res, "map_back", kBlue);
    qelSprite* general = Painted(res, "look_general", kRed);
    qelSprite* over = Painted(res, "look_over", kGreen);
    qelSprite* inactive = Painted(res, "look_inactive", kGrey);

    // Three spots in a row: open, locked by progress, locked by emotion.
    TGlobalMapDesc room;
    std::vector<TGlobalMapSpotState> states(3);
    for (int i = 0; i < 3; ++i) {
        TGlobalMapSub spot;
        spot.n = i;
        spot.start_game = 0;
        spot.position = qelVector(10.0f + 50.0f * i, 40);
        spot.rect = {0, 0, 20, 20};
        room.location.push_back(spot);
        states[static_cast<size_t>(i)].looks[LOOK_GENERAL] = general;
        states[static_cast<size_t>(i)].looks[LOOK_OVER] = over;
        states[static_cast<size_t>(i)].looks[LOOK_INACTIVE] = inactive;
    }
    states[0].enabled = true;
    states[2].emotionOk = false;
    map->SetRoom(room, states);

    MoveMouse(150, 110);
    map->Open();
    // The map comes in from black: dark at first, its full colours once the fade has run (0.85 s).
    std::vector<uint32_t> screen = DrawFrame();
    EXPECT_LT(Blue(screen, 150, 5), 0x20);
    for (int i = 0; i < 60; ++i)
        screen = DrawFrame();
    struct Point {
        int x, y;
        uint32_t colour;
    } shown[] = {{5, 5, kBlue},   {15, 45, kRed},  {29, 59, kRed},
                 {30, 60, kBlue}, {65, 45, kGrey}, {115, 45, kBlue}};
    for (const Point& p : shown)
        EXPECT_EQ(At(screen, p.x, p.y), p.colour) << p.x << "," << p.y;

    // The open spot under the pointer takes its pointed look; the locked one keeps its own.
    MoveMouse(20, 50);
    screen = DrawFrame();
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 15, 45), kGreen);
    MoveMouse(70, 50);
    screen = DrawFrame();
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 15, 45), kRed);
    EXPECT_EQ(At(screen, 65, 45), kGrey);

    // Closing darkens the picture step by step down to black, and then the map is gone.
    map->Close(false);
    int previous = Blue(DrawFrame(), 5, 5);
    EXPECT_GT(previous, 0xC0);
    bool darkened = false;
    for (int i = 0; i < 60 && map->visible; ++i) {
        const int now = Blue(DrawFrame(), 5, 5);
        EXPECT_LE(now, previous);
        darkened = darkened || now < 0x40;
        previous = now;
    }
    EXPECT_TRUE(darkened);
    EXPECT_FALSE(map->visible);
    EXPECT_EQ(At(DrawFrame(), 5, 5), 0xFF000000u);
}

TEST_F(GlobalMapRender, HintOverlayHalfDarkensTheMapUnderTheHintSprite) {
    WriteFile("map.res", "Sprite map_back { rect = 0, 0, 160, 120 }\n"
                         "Sprite hint_mark { rect = 0, 0, 10, 10 }\n");
    g_GameParams.global_map_hint_spt = "hint_mark";
    g_GameParams.pos_spt_hint = qelVector(100, 80);
    auto* map = LoadMap();
    ASSERT_NE(map, nullptr);
    qelResourceManager* res = map->GetChildInterface()->resources;
    Painted(res, "map_back", kBlue);
    Painted(res, "hint_mark", kGreen);
    map->SetRoom(TGlobalMapDesc(), {});
    map->Open();
    std::vector<uint32_t> screen;
    for (int i = 0; i < 60; ++i)
        screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kBlue);
    EXPECT_EQ(At(screen, 105, 85), kBlue);

    map->SetHintOverlay(true);
    for (int i = 0; i < 30; ++i)
        screen = DrawFrame();
    // Black at alpha 128 over the map; the hint sprite lies over the darkening at full colour.
    EXPECT_NEAR(Blue(screen, 5, 5), 127, 2);
    EXPECT_EQ(At(screen, 105, 85), kGreen);
    EXPECT_NEAR(Blue(screen, 115, 85), 127, 2);

    map->SetHintOverlay(false);
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kBlue);
    EXPECT_EQ(At(screen, 105, 85), kBlue);
}

} // namespace
