// The GUI on the offscreen OpenGL context: a small layout drawn and compared at chosen pixels (file order,
// hover look, dialogs over controls, fades), and the hit tests that read texture pixels: buttons on the
// main-menu layer, box buttons, and the background's click report with its selection highlight.
#include "engine/gfx_area.h"
#include "gui/background.h"
#include "gui/button.h"
#include "gui_fixture.h"
#include "offscreen_gui_fixture.h"

namespace {

std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}
std::string Ctrls(const std::string& body) {
    return "<ctrls>" + body + "</ctrls>";
}

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

class GuiRender : public OffscreenGuiTest<GuiTest, kWidth, kHeight> {
protected:
    void Paint(qelResourceManager* res, const char* sprite, HTEXTURE tex) {
        res->GetSprite(sprite)->SetTexture(tex);
    }
};

} // namespace

TEST_F(GuiRender, ALayoutIsDrawnInFileOrderWithItsDialogOnTop) {
    WriteFile("gui.res", SpriteScript());
    const std::string dialog =
        WriteFile("dialog.xml", Layout(Ctrls(Ctrl("<type>BackGround</type><name>panel</name><width>40</width>"
                                                  "<height>30</height><sprites><spt>a</spt></sprites>"))));
    ASSERT_TRUE(LoadLayout(Ctrls(
        Ctrl("<type>BackGround</type><name>back</name><width>160</width><height>120</height>"
             "<sprites><spt>a</spt></sprites>") +
        Ctrl("<type>Button</type><name>btn</name><pos x=\"20\" y=\"20\"/><width>40</width><height>40</height>"
             "<sprites><spt>b</spt><spt>c</spt></sprites>") +
        Ctrl(
            "<type>Dialog</type><name>dlg</name><pos x=\"100\" y=\"60\"/><width>40</width><height>30</height>"
            "<ext_path>" +
            dialog + "</ext_path>"))));
    qelResourceManager* res = g_GuiManager.layers[2]->resources;
    Paint(res, "a", Texture(160, 120, kBlue));
    Paint(res, "b", Texture(40, 40, kRed));
    Paint(res, "c", Texture(40, 40, kGreen));
    Paint(Find("dlg")->GetChildInterface()->resources, "a", Texture(40, 30, kWhite));

    MoveMouse(150, 5);
    std::vector<uint32_t> screen = DrawFrame();
    struct Point {
        int x, y;
        uint32_t colour;
    };
    const Point first[] = {{5, 5, kBlue},     {20, 20, kRed},    {59, 59, kRed},   {60, 60, kBlue},
                           {100, 60, kWhite}, {139, 89, kWhite}, {140, 60, kBlue}, {99, 89, kBlue}};
    for (const Point& p : first)
        EXPECT_EQ(At(screen, p.x, p.y), p.colour) << p.x << "," << p.y;

    // The dialog is open: the button under the pointer is not updated and keeps its look.
    MoveMouse(40, 40);
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 40, 40), kRed);
    FindAs<CXDialog>("dlg")->Close(true);
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 40, 40), kGreen);
    EXPECT_EQ(At(screen, 110, 70), kBlue);

    // A half-faded background lets the clear colour through.
    Find("back")->SetAlpha(128);
    screen = DrawFrame();
    const uint32_t faded = At(screen, 5, 5);
    EXPECT_EQ(faded & 0xFFFF00u, 0u);
    EXPECT_NEAR(static_cast<int>(faded & 0xFF), 128, 2);
}

TEST_F(GuiRender, ButtonsOnTheMainMenuLayerAreHitByTheirPixels) {
    struct Case {
        const char* what;
        int layer;
        std::string props;
        float x;
        bool hit;
    };
    const std::vector<Case> cases = {
        {"menu layer, opaque pixel", 1, "", 10, true},
        {"menu layer, transparent pixel inside the circle", 1, "", 30, false},
        {"menu layer with standart uses its circle", 1, "<standart>1</standart>", 30, true},
        {"other layer uses its circle", 2, "", 30, true},
        {"special is pixel-exact on every layer", 2, "<special>1</special>", 30, false},
        {"box button tests the sprite's pixels", 2, "<subtype>box</subtype>", 30, false},
        {"box button, opaque pixel", 2, "<subtype>box</subtype>", 10, true},
    };
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        ASSERT_TRUE(
            LoadLayout(Ctrls(Ctrl("<type>Button</type><name>btn</name><width>40</width><height>40</height>"
                                  "<sprites><spt>a</spt></sprites>" +
                                  c.props)),
                       c.layer));
        Paint(g_GuiManager.layers[c.layer]->resources, "a", Texture(40, 40, kRed, 20));
        auto* btn = FindAs<CButton>("btn", c.layer);
        ASSERT_NE(btn, nullptr) << c.what;
        EXPECT_EQ(btn->HitTest(c.x, 20), c.hit) << c.what;
    }
}

// Button faces cut from one shared picture: each button answers only for its own part of it, never for a
// neighbouring face the point would reach past its edge.
TEST_F(GuiRender, ButtonsWhoseFacesShareATextureAreHitOnlyOnTheirOwnFace) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<type>Button</type><name>left</name><width>40</width><height>40</height>"
                              "<sprites><spt>a</spt></sprites><subtype>box</subtype>") +
                         Ctrl("<type>Button</type><name>right</name><pos x=\"100\" "
                              "y=\"0\"/><width>40</width><height>40</height>"
                              "<sprites><spt>b</spt></sprites><subtype>box</subtype>"))));
    // An 80 x 40 picture: the left face is opaque on its left half only, the right face all over.
    HTEXTURE faces = Texture(80, 40, kRed, 20);
    uint32_t* p = engine->Texture_Lock(faces, false, 0, 0, 0, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 80; ++x)
            p[y * 80 + x] = kGreen;
    engine->Texture_Unlock(faces);
    qelResourceManager* res = g_GuiManager.layers[2]->resources;
    qelSprite* a = res->GetSprite("a");
    qelSprite* b = res->GetSprite("b");
    a->SetTexture(faces);
    a->SetTextureRect(0, 0, 40, 40);
    b->SetTexture(faces);
    b->SetTextureRect(40, 0, 40, 40);
    auto* left = FindAs<CButton>("left");
    auto* right = FindAs<CButton>("right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    struct Case {
        CButton* button;
        float x;
        bool hit;
    };
    const Case cases[] = {
        {left, 10, true},   // its opaque half
        {left, 30, false},  // its transparent half
        {left, 50, false},  // past its edge, where the picture holds the other face
        {left, 70, false},  //
        {right, 110, true}, // its own face, all opaque
        {right, 125, true}, //
        {right, 139, true}, //
        {right, 141, false} // past its edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.button->HitTest(c.x, 20), c.hit) << c.button->name << " at " << c.x;
}

TEST_F(GuiRender, ABackgroundReportsReleasesOnItsPictureAndBecomesTheSelectedOne) {
    ASSERT_TRUE(LoadLayout(
        Ctrls(Ctrl("<type>BackGround</type><name>left</name><width>40</width><height>40</height>"
                   "<sprites><spt>a</spt></sprites><selected>1</selected><select_spt>select</select_spt>") +
              Ctrl("<type>BackGround</type><name>right</name><pos x=\"80\" "
                   "y=\"0\"/><width>40</width><height>40</height>"
                   "<sprites><spt>b</spt></sprites><selected>1</selected><select_spt>select</select_spt>") +
              Ctrl("<type>BackGround</type><name>deaf</name><pos x=\"0\" "
                   "y=\"60\"/><width>40</width><height>40</height>"
                   "<sprites><spt>c</spt></sprites><selected>1</selected>"))));
    qelResourceManager* res = g_GuiManager.layers[2]->resources;
    Paint(res, "a", Texture(40, 40, kRed, 20));
    Paint(res, "b", Texture(40, 40, kRed, 20));
    Paint(res, "c", Texture(40, 40, kRed));
    Paint(globalResources, "select", Texture(16, 16, kWhite));
    auto* left = FindAs<CBackGround>("left");
    auto* right = FindAs<CBackGround>("right");
    Listen(left, {0, 1, 2});
    Listen(right, {0, 1, 2});
    EXPECT_EQ(left->selectSprite, globalResources->GetSprite("select"));

    auto releaseAt = [this](float x, float y) {
        MoveMouse(x, y);
        DrawFrame();
        Button(true);
        DrawFrame();
        Button(false);
        return DrawFrame();
    };
    releaseAt(30, 10); // transparent half
    EXPECT_EQ(EventLog(), std::vector<std::string>{"left:1"});
    EXPECT_EQ(g_SelectedBackground, nullptr);
    EventLog().clear();
    releaseAt(10, 10);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"left:1", "left:2", "left:0"}));
    EXPECT_EQ(g_SelectedBackground, left);
    // Nobody listens to "deaf": it never reports and never becomes the selected one.
    EventLog().clear();
    releaseAt(10, 70);
    EXPECT_TRUE(EventLog().empty());
    EXPECT_EQ(g_SelectedBackground, left);

    // The highlight is drawn over the selected background, then moves with the selection.
    MoveMouse(150, 110);
    std::vector<uint32_t> screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kWhite);
    EXPECT_EQ(At(screen, 85, 5), kRed);
    releaseAt(90, 10);
    EXPECT_EQ(g_SelectedBackground, right);
    MoveMouse(150, 110);
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kRed);
    EXPECT_EQ(At(screen, 85, 5), kWhite);
    // Hovering the opaque part highlights an enabled background, not a disabled one.
    MoveMouse(10, 30);
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kWhite);
    left->enabled = false;
    screen = DrawFrame();
    EXPECT_EQ(At(screen, 5, 5), kRed);

    // A hot spot shifts the tested pixel with the drawn picture.
    res->GetSprite("a")->hotX = 10;
    EXPECT_TRUE(left->HitTestPixel(1, 10, false, 0, false));
    EXPECT_FALSE(left->HitTestPixel(12, 10, false, 0, false));

    // A destroyed selected background is no longer the selected one.
    g_GuiManager.DestroyCurrentLayer();
    EXPECT_EQ(g_SelectedBackground, nullptr);
}
