// The title card: its texts emptied at start and set from UTF-8, drawn only while no other dialog is open
// with it, closed with OK by its close button.
#include "dialogs_fixture.h"

#include "dialogs/title_game_dialog.h"
#include "schemas/locations.h"
#include "support/text_format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a title card and a second plain dialog from layout text, then checks what the card holds,
// when it draws and how it closes. Texts go in as UTF-8 through the card's setters or a game
// record, and come out as wide text on its child widgets and in the draws recorded by a frame. The
// card pointer found in SetUp belongs to the loaded layout, so tests that reset the GUI manager
// don't use it afterwards.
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
    // Looks in the texts recorded by drawing, not in the widget, so a Frame must run after each
    // change. The two bytes C3 A9 given to SetTitle have to arrive as the single character U+00E9
    // for the search to match.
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
    // The click is fired straight at the registry with the button as its sender, so no mouse
    // position is involved.
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, card->FindChild("button_close"));
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"title_game_dialog:7"});
}

TEST_F(TitleCard, AStartingGameShowsItOnlyWhenItsRecordHasATitle) {
    struct Case {
        const char* title;
        const char* declaration;
        bool opens;
    } cases[] = {
        {"", "Find the key", false},
        {"Ch\xc3\xa9 one", "Find the key", true},
        {"Ch\xc3\xa9 one", "", true},
    };
    for (const Case& c : cases) {
        // Each round starts from known old texts: a refused record must leave them, and an empty
        // declaration must replace the old text with an empty one.
        card->SetTitle("old title");
        card->SetText("old text");
        TGame record;
        record.title_game = c.title;
        record.declaration_game = c.declaration;
        EXPECT_EQ(ShowGameTitleCard(record), c.opens) << c.title;
        EXPECT_EQ(card->visible, c.opens);
        if (c.opens) {
            EXPECT_EQ(card->titleWidget->text, L"Ch\u00e9 one");
            std::wstring text;
            Utf8ToWide(c.declaration, text);
            EXPECT_EQ(card->textWidget->text, text);
            EXPECT_EQ(GetTopDialog(), card);
            // Closed again so that the next round's visible check can't pass on this round's
            // opening.
            card->Close(true);
        } else {
            EXPECT_EQ(card->titleWidget->text, L"old title");
        }
    }
    // A play screen without the card: nothing opens.
    g_GuiManager.Reset();
    TGame record;
    record.title_game = "Title";
    EXPECT_FALSE(ShowGameTitleCard(record));
}

TEST_F(TitleCard, OpeningClearsItsBackdropsAlpha) {
    CBaseGui* back = card->FindChild("BgBackGround");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetAlpha(), 255);
    card->Open();
    EXPECT_EQ(back->GetAlpha(), 0);
}

TEST_F(TitleCard, WithoutItsTextChildNothingIsDrawn) {
    g_GuiManager.Reset();
    const std::string children = Ctrl("<type>Text</type><name>title</name><font_name>main</"
                                      "font_name><width>100</width><height>10</height>");
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CTitleGame", "title_game_dialog", children, 200, 60))));
    auto* lone = FindAs<CTitleGame>("title_game_dialog");
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->textWidget, nullptr);
    lone->SetTitle("Ch\xc3\xa9 one");
    // textWidget is null here, so SetText has to cope with the missing child. The dialog still
    // becomes visible, yet even the title, which has a widget, is not drawn.
    lone->SetText("ignored without the child");
    lone->Open();
    Frame();
    EXPECT_TRUE(lone->visible);
    EXPECT_FALSE(TitleDrawn());
}

} // namespace
