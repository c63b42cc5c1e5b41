// The demo's play screen carries a working title card: loaded from the demo data beside the program, it
// opens with a starting game's title and text and its close button closes it with OK.
#include "dialogs_fixture.h"

#include "dialogs/title_game_dialog.h"
#include "engine/qel_resource_manager.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class DemoTitleCard : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // The demo's texts name the font "fnt_main" of the game's global resources: the test's font stands
        // in for it.
        WriteFile("demo.res", "Font fnt_main { filename = \"" + Path("font.fnt") + "\" }\n");
        demoResources = std::make_unique<qelResourceManager>(Path("demo.res").c_str());
        g_GuiGlobalResources = demoResources.get();
    }
    void TearDown() override {
        g_GuiManager.Reset();
        g_GuiGlobalResources = globalResources;
        demoResources.reset();
        DialogsTest::TearDown();
    }
    std::unique_ptr<qelResourceManager> demoResources;
};

TEST_F(DemoTitleCard, OpensFromARecordAndClosesWithItsButton) {
    g_GuiManager.currentLayer = 2;
    ASSERT_TRUE(g_GuiManager.LoadLayerFile(2, "Data/Gui/Hiding/main.xml"));
    auto* card = FindAs<CTitleGame>("title_game_dialog");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->visible);
    ASSERT_NE(card->titleWidget, nullptr);
    ASSERT_NE(card->textWidget, nullptr);
    ASSERT_NE(card->FindChild("BgBackGround"), nullptr);
    CBaseGui* close = card->FindChild("button_close");
    ASSERT_NE(close, nullptr);

    TGame record;
    record.title_game = "The study";
    record.declaration_game = "Five things are hidden here.";
    ASSERT_TRUE(ShowGameTitleCard(record));
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(card->titleWidget->text, L"The study");
    EXPECT_EQ(card->textWidget->text, L"Five things are hidden here.");
    Frame();
    const std::vector<std::wstring> drawn = draws.Texts();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), L"The study"), drawn.end());

    Listen(card, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    const qelVector centre = close->GetCenter() + card->position;
    ClickAt(centre.x, centre.y);
    Frame();
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"title_game_dialog:7"});
}

} // namespace
