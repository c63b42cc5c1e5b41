// The help book: pages read from "Data/Scripts/Help/pages.xml" in file order (a name the resource script
// lacks is left out), turned one at a time with next and previous, the buttons shown only where there is
// a page to go to.
#include "dialogs_fixture.h"

#include "dialogs/help_dialog.h"
#include "engine/qel_sprite.h"
#include "fixtures/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class HelpDialog : public DialogsTest {
protected:
    // Writes the book with the given page names; the script knows "one", "two" and "three".
    void WriteBook(const std::vector<std::string>& names) {
        // Each sprite has its own width, 40, 30 or 20, and PageWidth tells the pages apart by it.
        const std::string script = WriteFile("help.res", "Sprite one { rect = 0, 0, 40, 20 }\n"
                                                         "Sprite two { rect = 0, 0, 30, 10 }\n"
                                                         "Sprite three { rect = 0, 0, 20, 20 }\n");
        std::string xml = "<pages><resources>" + script + "</resources>";
        for (const std::string& name : names)
            xml += "<page><name>" + name + "</name></page>";
        xml += "</pages>";
        std::filesystem::create_directories(folder / "Data" / "Scripts" / "Help");
        WriteFile("Data/Scripts/Help/pages.xml", xml);
    }
    void Load() {
        // The buttons name no sprite, so they are hit by their rectangle.
        const std::string button = "<width>40</width><height>20</height><sprites><spt>n0</spt></sprites>";
        const std::string children =
            Ctrl("<type>BackGround</type><name>BgBackGround</name><width>200</width><height>200</height>"
                 "<manual_render>1</manual_render>") +
            Ctrl("<type>BackGround</type><name>MainBackGround</name><width>40</width><height>20</height>"
                 "<manual_render>1</manual_render>") +
            Ctrl("<type>Button</type><subtype>box</subtype><name>button_prev</name><pos x=\"0\" y=\"100\"/>" +
                 button) +
            Ctrl("<type>Button</type><subtype>box</subtype><name>button_next</name><pos x=\"100\" "
                 "y=\"100\"/>" +
                 button);
        // The book is read through a path relative to the working folder while the layout loads,
        // so the folder is switched before LoadLayout. WriteBook has to run before Load for the
        // same reason.
        CWorkingFolder here(folder);
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CHelpDialog", "help_global", children, 200, 200))));
        dialog = FindAs<CHelpDialog>("help_global");
        ASSERT_NE(dialog, nullptr);
    }
    // A button counts as shown only when it is both visible and enabled. The name must be one from
    // the layout, since the child found is used without a check.
    bool Shown(const char* name) {
        CBaseGui* button = dialog->FindChild(name);
        return button->visible && button->enabled;
    }
    // The page "MainBackGround" shows, by its sprite's width.
    float PageWidth() {
        // Without a sprite the result is -1, which no page's width can equal.
        qelSprite* sprite = dialog->FindChild("MainBackGround")->GetCurrentSprite();
        return sprite ? sprite->width : -1.0f;
    }
    // The point lies inside the next button, which spans 100 to 140 across and 100 to 120 down;
    // Prev hits the other one, which starts at 0.
    void Next() { ClickAt(120, 110); }
    void Prev() { ClickAt(20, 110); }
    CHelpDialog* dialog = nullptr;
};

TEST_F(HelpDialog, PagesTurnOneAtATimeAndTheButtonsShowWhereTheyLead) {
    // The unknown name stands between two known ones, so a gap left in its place would show when
    // the first turn did not reach "two".
    WriteBook({"one", "missing", "two", "three"});
    Load();
    ASSERT_EQ(dialog->pages.size(), 3u) << "the page the script lacks is left out";
    dialog->Open();
    EXPECT_FLOAT_EQ(PageWidth(), 40.0f);
    EXPECT_TRUE(Shown("button_next"));
    EXPECT_FALSE(Shown("button_prev"));

    Next();
    EXPECT_EQ(dialog->pageIndex, 1);
    EXPECT_FLOAT_EQ(PageWidth(), 30.0f);
    // A second click while the page still turns does nothing.
    Next();
    // The index and the picture change at the click itself; the turnedPage left over from the old
    // page is what holds back further clicks until the turn is done.
    EXPECT_EQ(dialog->pageIndex, 1);
    EXPECT_NE(dialog->turnedPage, nullptr);
    // The turn takes 255 / 500 s.
    Frames(40);
    // 255 / 500 is 0.51 s, about 31 frames at 60 a second, so 40 frames are enough for the turn to
    // finish and clicks to work again.
    EXPECT_EQ(dialog->turnedPage, nullptr);
    EXPECT_TRUE(Shown("button_prev"));

    Next();
    Frames(40);
    EXPECT_EQ(dialog->pageIndex, 2);
    EXPECT_FLOAT_EQ(PageWidth(), 20.0f);
    EXPECT_FALSE(Shown("button_next"));
    EXPECT_TRUE(Shown("button_prev"));

    Prev();
    Frames(40);
    EXPECT_EQ(dialog->pageIndex, 1);
    EXPECT_TRUE(Shown("button_next"));
}

TEST_F(HelpDialog, OnePageShowsNeitherButtonAndCancelStillClosesWithOk) {
    WriteBook({"two"});
    Load();
    // Both events are listened for, so the comparison with a single entry at the end also proves
    // that no cancel was sent beside the OK.
    Listen(dialog, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    dialog->Open();
    EXPECT_FALSE(Shown("button_next"));
    EXPECT_FALSE(Shown("button_prev"));
    // Drops whatever opening the dialog has logged; only the close is to be compared.
    EventLog().clear();
    dialog->Close(false);
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"help_global:7"});
}

TEST_F(HelpDialog, ABookThatCannotBeReadGivesNoPages) {
    WriteBook({"one", "two"});
    Load();
    // Two pages are loaded first, so the empty list after each failed read shows that LoadPages
    // drops the old pages instead of keeping them.
    ASSERT_EQ(dialog->pages.size(), 2u);
    const std::string noResources =
        WriteFile("no_resources.xml", "<pages><page><name>one</name></page></pages>");
    const std::string otherRoot = WriteFile("other_root.xml", "<book><resources>x</resources></book>");
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {{"", "no name"},
                 {"absent.xml", "no file"},
                 {"no_resources.xml", "no resources"},
                 {"other_root.xml", "another root"}};
    // The cases name their files relative to the test's folder, so it has to be the working folder
    // while they are read.
    CWorkingFolder here(folder);
    for (const Case& c : cases) {
        EXPECT_FALSE(dialog->LoadPages(c.file)) << c.why;
        EXPECT_TRUE(dialog->pages.empty()) << c.why;
    }
    dialog->Open();
    EXPECT_FALSE(Shown("button_next"));
    EXPECT_FALSE(Shown("button_prev"));
    // Clicks where the next button would be: with no pages the index must stay at 0 and not move
    // past the empty list.
    Next();
    EXPECT_EQ(dialog->pageIndex, 0);
}

} // namespace
