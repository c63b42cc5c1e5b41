// The strategy guide: its pictures file read from the data folder (the resource script only from inside
// it), pages turned one at a time with the buttons shown as far as they lead, and a picture flown to the
// middle at double size and back, a close waiting for the picture to come back.
#include "dialogs_fixture.h"

#include "dialogs/strategy_guide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGuideScript = "Data/Scripts/StrategyGuide/guide.res";

class StrategyGuide : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        before = fs::current_path();
        fs::current_path(folder);
        ReadDataFromWorkingFolder();
        fs::create_directories(folder / "Data/Scripts/StrategyGuide");
        WriteFile(kGuideScript, "Sprite p1 { rect = 0, 0, 40, 20 }\nSprite p2 { rect = 0, 0, 40, 20 }\n"
                                "Sprite p3 { rect = 0, 0, 40, 20 }\nSprite c1 { rect = 0, 0, 30, 10 }\n");
    }
    void TearDown() override {
        fs::current_path(before);
        DialogsTest::TearDown();
    }
    void WritePictures(const std::string& pictures, const std::string& script = kGuideScript) {
        WriteFile(CStrategyGuide::kPicturesFile,
                  "<pictures><resources>" + script +
                      "</resources><left_x>50</left_x><left_y>60</left_y><rigth_x>150</rigth_x>"
                      "<rigth_y>70</rigth_y><dist_text>40</dist_text>" +
                      pictures + "</pictures>");
    }
    static std::string Picture(const char* name, const char* text = nullptr) {
        std::string body = "<picture>";
        if (name)
            body += std::string("<name>") + name + "</name>";
        if (text)
            body += std::string("<text>") + text + "</text>";
        return body + "</picture>";
    }
    static std::string Button(const char* name, int x) {
        return Ctrl(std::string("<type>Button</type><name>") + name +
                    "</name><subtype>box</subtype><pos x=\"" + std::to_string(x) +
                    "\" y=\"0\"/><width>10</width><height>10</height>");
    }
    void Load() {
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CStrategyGuide", "strategy_guide",
                                                Ctrl("<type>BackGround</type><name>BgBackGround</name><pos "
                                                     "x=\"10\" y=\"20\"/><sprites><spt>a</spt>"
                                                     "</sprites><width>40</width><height>20</height>") +
                                                    Button("button_next", 0) + Button("button_prev", 12) +
                                                    Button("button_close", 24),
                                                300, 200))));
        guide = FindAs<CStrategyGuide>("strategy_guide");
        ASSERT_NE(guide, nullptr);
    }
    void Click(const char* name) {
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, guide->FindChild(name));
    }
    bool Shown(const char* name) {
        CBaseGui* button = guide->FindChild(name);
        return button->visible && button->enabled;
    }

    fs::path before;
    CStrategyGuide* guide = nullptr;
};

TEST_F(StrategyGuide, ThePicturesFileGivesPagesPlacesAndCaptions) {
    WritePictures(Picture("p1", "c1") + Picture("missing") + Picture(nullptr, "c1") + Picture(nullptr) +
                  Picture("p2"));
    Load();
    EXPECT_EQ(guide->leftPosition.x, 50.0f);
    EXPECT_EQ(guide->leftPosition.y, 60.0f);
    EXPECT_EQ(guide->rightPosition.x, 150.0f);
    EXPECT_EQ(guide->rightPosition.y, 70.0f);
    EXPECT_EQ(guide->captionDistance, 40.0f);
    // A picture element with neither name is left out; one whose sprite is missing is a page without it.
    ASSERT_EQ(guide->pages.size(), 4u);
    qelSprite* p1 = guide->resources->GetSprite("p1");
    qelSprite* c1 = guide->resources->GetSprite("c1");
    EXPECT_EQ(guide->pages[0].picture, p1);
    EXPECT_EQ(guide->pages[0].caption, c1);
    EXPECT_EQ(guide->pages[1].picture, nullptr);
    EXPECT_EQ(guide->pages[2].picture, nullptr);
    EXPECT_EQ(guide->pages[2].caption, c1);
    EXPECT_EQ(guide->pages[3].picture, guide->resources->GetSprite("p2"));
    // Every sprite of the book turns about its middle.
    EXPECT_EQ(p1->hotX, 20.0f);
    EXPECT_EQ(p1->hotY, 10.0f);
    EXPECT_EQ(c1->hotX, 15.0f);
    EXPECT_EQ(c1->hotY, 5.0f);
    // The book's middle: the background's place and half its picture.
    EXPECT_EQ(guide->bookCentre.x, 10.0f + 20.0f);
    EXPECT_EQ(guide->bookCentre.y, 20.0f + 10.0f);
}

TEST_F(StrategyGuide, AFileWithoutItsScriptOrWithAScriptOutsideTheDataGivesNoPages) {
    fs::create_directories(folder / "outside");
    fs::copy_file(folder / kGuideScript, folder / "outside/guide.res");
    Load();
    for (const std::string& script :
         {std::string(), (folder / "outside/guide.res").string(), std::string("../outside/guide.res")}) {
        WritePictures(Picture("p1"), script);
        guide->resources.reset();
        EXPECT_FALSE(guide->LoadPictures(CStrategyGuide::kPicturesFile)) << script;
        EXPECT_TRUE(guide->pages.empty()) << script;
        EXPECT_EQ(guide->resources, nullptr) << script;
    }
    WriteFile(CStrategyGuide::kPicturesFile, "<pictures><picture><name>p1</name></picture></pictures>");
    EXPECT_FALSE(guide->LoadPictures(CStrategyGuide::kPicturesFile));
    EXPECT_FALSE(guide->LoadPictures("Data/Scripts/StrategyGuide/missing.xml"));
    EXPECT_TRUE(guide->pages.empty());
    // An empty book turns nowhere.
    Click("button_next");
    EXPECT_EQ(guide->firstPage, 0u);
}

TEST_F(StrategyGuide, PagesTurnOneAtATimeAndTheButtonsShowHowFarTheyLead) {
    WritePictures(Picture("p1") + Picture("p2") + Picture("p3"));
    Load();
    struct Step {
        const char* button;
        unsigned first;
        bool next, prev;
    };
    const Step steps[] = {{"button_next", 1, false, true},
                          {"button_next", 1, false, true},
                          {"button_prev", 0, true, false},
                          {"button_prev", 0, true, false},
                          {"button_next", 1, false, true}};
    for (const Step& s : steps) {
        Click(s.button);
        EXPECT_EQ(guide->firstPage, s.first) << s.button;
        EXPECT_EQ(Shown("button_next"), s.next) << s.button;
        EXPECT_EQ(Shown("button_prev"), s.prev) << s.button;
    }
    // The pages shown are drawn: the first page's picture at the left place, the next at the right.
    draws.records.clear();
    guide->Render();
    float leftX = -1.0f, rightX = -1.0f;
    for (const TGuiDrawRecord& r : draws.records) {
        if (r.sprite == guide->pages[1].picture)
            leftX = r.x;
        if (r.sprite == guide->pages[2].picture)
            rightX = r.x;
        EXPECT_NE(r.sprite, guide->pages[0].picture) << "a page turned past is not drawn";
    }
    EXPECT_EQ(leftX, guide->position.x + 10.0f + 50.0f);
    EXPECT_EQ(rightX, guide->position.x + 10.0f + 150.0f);
    // While a picture is zoomed the pages stay.
    guide->ZoomPage(1);
    Click("button_prev");
    EXPECT_EQ(guide->firstPage, 1u);
}

TEST_F(StrategyGuide, OnePageLeavesTheButtonsAsTheLayoutHasThem) {
    WritePictures(Picture("p1"));
    Load();
    Click("button_next");
    Click("button_prev");
    EXPECT_EQ(guide->firstPage, 0u);
    EXPECT_TRUE(Shown("button_next"));
    EXPECT_TRUE(Shown("button_prev"));
    draws.records.clear();
    guide->Render();
    int pictures = 0;
    for (const TGuiDrawRecord& r : draws.records)
        pictures += r.sprite == guide->pages[0].picture;
    EXPECT_EQ(pictures, 1) << "no right page";
}

TEST_F(StrategyGuide, AZoomedPictureFliesToTheMiddleAndACloseWaitsForItsReturn) {
    WritePictures(Picture("p1") + Picture("p2"));
    Load();
    guide->Open();
    Listen(guide, {GUI_EVENT_DIALOG_OK});
    guide->ZoomPage(1);
    const qelVector origin = guide->position + qelVector(10.0f, 20.0f) + guide->rightPosition;
    EXPECT_EQ(guide->zoomPosition.x, origin.x);
    EXPECT_EQ(guide->zoomPosition.y, origin.y);
    EXPECT_TRUE(guide->pages[1].zoomed);
    // Four units of scale a second: from 1 to 2 in a quarter of a second, flying 700 pixels a second.
    guide->Update(0.1f);
    EXPECT_FLOAT_EQ(guide->pages[1].scale, 1.4f);
    EXPECT_EQ(guide->zoomPhase, CStrategyGuide::PhaseIn);
    // Close while it flies in: it flies back first.
    Click("button_close");
    EXPECT_TRUE(guide->visible);
    EXPECT_EQ(guide->zoomPhase, CStrategyGuide::PhaseOut);
    for (int i = 0; i < 10 && guide->zooming; ++i)
        guide->Update(0.05f);
    EXPECT_FALSE(guide->zooming);
    EXPECT_FALSE(guide->pages[1].zoomed);
    EXPECT_EQ(guide->pages[1].scale, 1.0f);
    EXPECT_EQ(guide->zoomedPage, -1);
    EXPECT_FALSE(guide->visible);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"strategy_guide:7"}));

    // Opened again, a picture flies all the way in and rests at the middle.
    guide->Open();
    guide->ZoomPage(0);
    for (int i = 0; i < 40 && guide->zoomPhase != CStrategyGuide::PhaseRest; ++i)
        guide->Update(0.02f);
    EXPECT_EQ(guide->zoomPhase, CStrategyGuide::PhaseRest);
    EXPECT_GE(guide->pages[0].scale, 2.0f);
    EXPECT_EQ(guide->zoomPosition.x, guide->position.x + guide->bookCentre.x);
    EXPECT_EQ(guide->zoomPosition.y, guide->position.y + guide->bookCentre.y);
    // Closing the book by other means puts every picture back at its size.
    guide->Close(false);
    EXPECT_EQ(guide->pages[0].scale, 1.0f);
}

} // namespace
