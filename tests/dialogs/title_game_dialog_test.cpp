// The title card: its texts emptied at start and set from UTF-8, drawn only while no other dialog is open
// with it, closed with OK by its close button.
#include "dialogs_fixture.h"

#include "dialogs/title_game_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TitleCard : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        const std::string children =
            Ctrl("<type>BackGround</type><name>BgBackGround</name><sprites><spt>a</spt></sprites>") +
            Ctrl("<type>Text</type><name>title</name><font_name>main</font_name><default_text>old</"
                 "default_text>"
                 "<width>100</width><height>10</height>") +
            Ctrl("<type>Text</type><name>text</name><font_name>main</font_name><pos x=\"0\" y=\"12\"/>"
                 "<width>100</width><height>10</height>") +
            Ctrl("<type>Button</type><name>button_close</name><subtype>box</subtype><pos x=\"0\" y=\"30\"/>"
                 "<width>20</width><height>10</height>");
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CTitleGame", "title_game_dialog", children, 200, 60) +
                                     DialogCtrl("CXDialog", "other", "", 50, 20))));
        card = FindAs<CTitleGame>("title_game_dialog");
        ASSERT_NE(card, nullptr);
    }
    bool TitleDrawn() {
        const auto texts = draws.Texts();
        return std::find(texts.begin(), texts.end(), L"Ch\u00e9 one") != texts.end();
    }
    CTitleGame* card = nullptr;
};

TEST_F(TitleCard, ShowsItsTextsOnlyWhileAloneAndClosesWithOk) {
    ASSERT_NE(card->titleWidget, nullptr);
    EXPECT_TRUE(card->titleWidget->text.empty());
    EXPECT_EQ(card->GetDrawOrder(), 50);
    card->SetTitle("Ch\xc3\xa9 one");
    card->SetText("Find them all");
    EXPECT_EQ(card->textWidget->text, L"Find them all");
    card->Open();
    Frame();
    EXPECT_TRUE(TitleDrawn());

    auto* other = FindAs<CXDialog>("other");
    other->Open();
    Frame();
    EXPECT_FALSE(TitleDrawn());
    other->Close(false);
    Frame();
    EXPECT_TRUE(TitleDrawn());

    Listen(card, {GUI_EVENT_DIALOG_OK});
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, card->FindChild("button_close"));
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"title_game_dialog:7"});
}

} // namespace
