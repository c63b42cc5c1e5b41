// The notepad: its files read from the data folder (names from data only inside it), the book showing the
// page collected last, the tasks paged by the lines that fit, the objects found as the hidden-object game
// notes them (and kept in the progress), and the dialog closing only through its own buttons.
#include "dialogs_fixture.h"

#include "dialogs/notepad_dialog.h"
#include "games/find_object.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Task(int lines) {
    std::string text = "<task>";
    for (int i = 0; i < lines; ++i)
        text += "<text>line " + std::to_string(i) + "</text>";
    return text + "<text></text></task>";
}

// SetUp writes a small set of data files and makes a profile. A test adjusts that profile through
// progress, calls Load to build the dialog, drives it with Click and Frame, and reads the result
// from the dialog's fields or from the recorded draws. Tests that need certain flags or open tasks
// set them before Load, because the dialog takes them from the progress while it is built.
class Notepad : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The old folder has to be saved before the switch, since TearDown goes back to it. The
        // data names below are relative, so the test folder becomes the working folder before
        // anything is read.
        before = fs::current_path();
        fs::current_path(folder);
        ReadDataFromWorkingFolder();
        fs::create_directories(folder / "Data/Scripts/Notepad");
        fs::create_directories(folder / "Data/Scripts/Notepad2");
        // The script has no sprite called "missing" and no off_3 to go with on_3; tests rely on
        // both gaps.
        WriteFile("Data/Scripts/Notepad/notepad.res",
                  "Sprite page_a { rect = 0, 0, 40, 20 }\nSprite page_b { rect = 0, 0, 40, 20 }\n"
                  "Sprite page_c { rect = 0, 0, 40, 20 }\n"
                  "Sprite on_1 { rect = 0, 0, 8, 8 }\nSprite off_1 { rect = 0, 0, 8, 8 }\n"
                  "Sprite on_2 { rect = 0, 0, 8, 8 }\nSprite off_2 { rect = 0, 0, 8, 8 }\n"
                  "Sprite on_3 { rect = 0, 0, 8, 8 }\n");
        // Three names are listed, but "missing" has no sprite, so this book is expected to count 2
        // pages: page_a at index 0 and page_b at index 1.
        WritePages("Data/Scripts/Notepad/pages.xml", "Data/Scripts/Notepad/notepad.res",
                   {"page_a", "missing", "page_b"});
        // The second book uses the same script but has a single page, so the page count tells
        // which book was read.
        WritePages("Data/Scripts/Notepad2/pages.xml", "Data/Scripts/Notepad/notepad.res", {"page_c"});
        // Tasks 0, 1 and 2 have 4, 5 and 1 lines. The tests expect simbol_column to be the lines
        // on a page, indent the line height and coord_y the height of the first line.
        WriteFile("Data/Scripts/Notepad/task.xml",
                  "<tasks><font>font.fnt</font><coord_x>5</coord_x><coord_y>7</coord_y>"
                  "<simbol_column>10</simbol_column><indent>12</indent>" +
                      Task(4) + Task(5) + Task(1) + "</tasks>");
        // Found flags follow the file order across both objects: apple, cup, star, hidden. Each of
        // the last two lacks one of its two pictures.
        WriteFile("Data/Scripts/Notepad/object.xml",
                  "<objects><resources>Data/Scripts/Notepad/notepad.res</resources>"
                  "<object><subobject><name>apple</name><sprite_visible>on_1</sprite_visible>"
                  "<sprite_invisible>off_1</sprite_invisible><x>3</x><y>4</y></subobject>"
                  "<subobject><name>cup</name><sprite_visible>on_2</sprite_visible>"
                  "<sprite_invisible>off_2</sprite_invisible></subobject></object>"
                  "<object><subobject><name>star</name><sprite_visible>on_3</sprite_visible></subobject>"
                  "<subobject><name>hidden</name><sprite_invisible>off_1</sprite_invisible></subobject>"
                  "</object></objects>");
        // The notes are a global list that outlives the dialog, so they are cleared here and in
        // TearDown to keep them out of the next test.
        g_notepadObjectNotes.clear();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        // This points into the profile that is current now, so a test that resets the profile
        // manager must not use it afterwards.
        progress = &g_ProfileManager.GetCurrentProfile()->progress;
    }
    void TearDown() override {
        g_notepadObjectNotes.clear();
        fs::current_path(before);
        ProfileDialogsTest::TearDown();
    }
    void WritePages(const std::string& path, const std::string& script,
                    const std::vector<std::string>& names) {
        std::string text = "<pages><resources>" + script + "</resources>";
        for (const std::string& name : names)
            text += "<page><name>" + name + "</name></page>";
        WriteFile(path, text + "</pages>");
    }
    static std::string Button(const char* name, int x) {
        return Ctrl(std::string("<type>Button</type><name>") + name +
                    "</name><subtype>box</subtype><pos x=\"" + std::to_string(x) +
                    "\" y=\"0\"/><width>10</width><height>10</height>");
    }
    // A failed ASSERT leaves Load but not the test that called it. A test may call Load
    // repeatedly, since the dialog is looked up anew after the layout is read.
    void Load() {
        const std::string children =
            Ctrl("<type>BackGround</type><name>BgBackGround</name><sprites><spt>a</spt></sprites>"
                 "<width>40</width><height>20</height>") +
            Ctrl("<type>BackGround</type><name>MainBackGround</name><width>40</width><height>20</height>") +
            Ctrl("<type>BackGround</type><name>Back_Task</name><sprites><spt>b</spt></sprites>"
                 "<width>40</width><height>20</height>") +
            Ctrl("<type>BackGround</type><name>Back_Object</name><sprites><spt>c</spt></sprites>"
                 "<width>40</width><height>20</height>") +
            Button("button_next", 0) + Button("button_prev", 12) + Button("button_ok", 24) +
            Button("button_book", 36) + Button("button_task", 48) + Button("button_object", 60);
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CGlobalHelpDialog", "notepad_dialog", children, 200, 100))));
        notepad = FindAs<CGlobalHelpDialog>("notepad_dialog");
        ASSERT_NE(notepad, nullptr);
    }
    // The event goes straight to the registry with the child as its sender, so no mouse position
    // matters. Closing shows after the next Frame.
    void Click(const char* name) {
        g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, notepad->FindChild(name));
    }
    // The sprite the page widget shows, by its name in the notepad's script.
    bool Shows(const char* spriteName) {
        CBaseGui* main = notepad->FindChild("MainBackGround");
        // Sprites are compared by address, so the name is looked up in the resources the notepad
        // holds at the time of the check.
        qelSprite* sprite = notepad->resources->GetSprite(spriteName);
        return std::any_of(draws.records.begin(), draws.records.end(),
                           [&](const TGuiDrawRecord& r) { return r.sprite == sprite; }) &&
               main->currentFrame == 0;
    }
    // The records describe the latest frame: off_1 is expected in one frame and gone in a later
    // one of the same test. Run Frame after a change before asking.
    bool Drawn(qelSprite* sprite) {
        return std::any_of(draws.records.begin(), draws.records.end(),
                           [&](const TGuiDrawRecord& r) { return r.sprite == sprite; });
    }
    // The font tells task lines from other text. Blank lines between tasks leave no record, so the
    // size is the number of filled lines.
    std::vector<std::wstring> TaskTexts() {
        std::vector<std::wstring> texts;
        for (const auto& r : draws.records)
            if (r.kind == TGuiDrawRecord::Text && r.font == notepad->taskFont.get())
                texts.push_back(r.text);
        return texts;
    }
    fs::path before;
    TPlayerProgress* progress = nullptr;
    CGlobalHelpDialog* notepad = nullptr;
};

// A number counts once a bar closes it, so "2|7" gives 2 alone and "7" gives nothing. Bars with no
// number before them add nothing, as in "|4||".
TEST_F(Notepad, ReadsTheOpenTaskListUpToTheLastBar) {
    struct Case {
        const char* text;
        std::vector<int> tasks;
    };
    const std::vector<Case> cases = {
        {"3|5|", {3, 5}},        {"2|7", {2}}, {"3|7", {3}}, {"", {}}, {"7", {}}, {"|4||", {4}},
        {"0|12|1|", {0, 12, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGlobalHelpDialog::ReadTaskList(c.text), c.tasks) << c.text;
}

// The player index picks the book, the flag string is spread over the parts in file order, and the
// open tasks keep the order of their string. With "011" for four parts the fourth stays not found,
// and "1|2" opens task 1 alone because no bar follows the 2.
TEST_F(Notepad, InitTakesTheProgressOfThePlayerBlock) {
    struct Case {
        int player;
        const char* flags;
        const char* taskText;
        int pages;
        std::vector<bool> found;
        std::vector<int> open;
    };
    // Task 9 is none of the three in the file: it is left out. Flags past the parts are ignored.
    const std::vector<Case> cases = {
        {0, "1010", "2|9|0|", 2, {true, false, true, false}, {2, 0}},
        {1, "011", "1|2", 1, {false, true, true, false}, {1}},
        {0, "", "", 2, {false, false, false, false}, {}},
        {0, "110011", "", 2, {true, true, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        progress->player_index = c.player;
        progress->notepad_text_a = c.flags;
        progress->notepad_text_b = c.taskText;
        Load();
        EXPECT_TRUE(notepad->wired);
        EXPECT_EQ(notepad->GetPageCount(), c.pages);
        std::vector<bool> found;
        for (const auto& object : notepad->objects)
            for (const auto& part : object)
                found.push_back(part.found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(notepad->openTasks, c.open);
        ASSERT_EQ(notepad->tasks.size(), 3u);
        EXPECT_EQ(notepad->tasks[1].size(), 5u) << "empty lines are skipped";
    }
}

// The reset comes before Load, so there is no current profile while the dialog is built. The page
// count of 2 shows that the first book is read then.
TEST_F(Notepad, WithoutAProfileItStaysUnwired) {
    g_ProfileManager.Reset();
    Load();
    EXPECT_FALSE(notepad->wired);
    EXPECT_EQ(notepad->GetPageCount(), 2) << "the files are read all the same";
    notepad->Open();
    Click("button_ok");
    Frame();
    EXPECT_TRUE(notepad->enabled) << "its close button is not wired";
}

// The second and third names lead to the same existing script as the first, so they are refused
// for their form, an absolute path and a ".." step, and not because there is nothing to open.
TEST_F(Notepad, ScriptNamesFromDataStayInsideTheDataRoot) {
    Load();
    struct Case {
        std::string script;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"Data/Scripts/Notepad/notepad.res", true},
        {(folder / "Data/Scripts/Notepad/notepad.res").string(), false},
        {"Data/../Data/Scripts/Notepad/notepad.res", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WritePages("other.xml", c.script, {"page_a"});
        EXPECT_EQ(notepad->LoadPages("other.xml"), c.loads);
        // The first case leaves one page loaded, so the 0 expected after the second shows that a
        // refused load drops the old pages too.
        EXPECT_EQ(notepad->GetPageCount(), c.loads ? 1 : 0);
    }
    EXPECT_FALSE(notepad->LoadPages("nowhere.xml"));
    EXPECT_FALSE(notepad->LoadPages(nullptr));
}

TEST_F(Notepad, TheBookShowsThePageCollectedSinceTheLastClose) {
    // The list holds indexes of loaded pages. The arrows keep to collected pages, so with page 0
    // alone both are off although the book has two.
    progress->notepad_pages[0] = {0};
    Load();
    notepad->Open();
    Frame();
    EXPECT_TRUE(Shows("page_a"));
    EXPECT_FALSE(notepad->nextAllowed);
    EXPECT_FALSE(notepad->prevAllowed);
    Click("button_ok");
    Frame();
    EXPECT_FALSE(notepad->enabled);

    // Page index 1 is the file's second found page ("missing" was left out).
    progress->notepad_pages[0].push_back(1);
    notepad->Open();
    Frame();
    EXPECT_TRUE(Shows("page_b"));
    EXPECT_FALSE(notepad->nextAllowed);
    EXPECT_TRUE(notepad->prevAllowed);
    Click("button_prev");
    // The page index changes at the click, while flipAlpha above zero marks the flip as still
    // running.
    EXPECT_EQ(notepad->currentPage, 0);
    EXPECT_GT(notepad->flipAlpha, 0.0f);
    Click("button_next");
    EXPECT_EQ(notepad->currentPage, 0) << "no flip while one runs";
    Frames(60);
    EXPECT_TRUE(Shows("page_a"));
    EXPECT_TRUE(notepad->nextAllowed);
    Click("button_ok");
    Frame();

    // Nothing new: the page the player left shows again.
    notepad->Open();
    Frame();
    EXPECT_EQ(notepad->currentPage, 0);
}

// Tasks share a page while their lines, with one blank between neighbours, fit. For {4, 6} at 10
// lines, 4 + 1 + 6 = 11 is too much. For {1, 1, 1, 1} at 3 lines, two tasks use 1 + 1 + 1 = 3. {2,
// 2, 2} needs 8 and stays on one page.
TEST_F(Notepad, TasksArePagedByTheLinesThatFit) {
    Load();
    struct Case {
        int linesPerPage;
        std::vector<int> taskLines;
        std::vector<int> pageStarts;
    };
    // 4 + 1 + 5 lines fit a page of 10 (the blank after the last task is not needed); a third goes on.
    const std::vector<Case> cases = {
        {10, {4, 5, 1}, {0, 2}},         {10, {4, 6}, {0, 1}},
        {3, {1, 1, 1, 1}, {0, 2}},       {10, {2, 2, 2}, {0}},
        {5, {5, 5, 1, 1, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linesPerPage);
        std::string file =
            "<tasks><font>font.fnt</font><coord_x>5</coord_x><coord_y>7</coord_y><simbol_column>" +
            std::to_string(c.linesPerPage) + "</simbol_column><indent>12</indent>";
        for (int lines : c.taskLines)
            file += Task(lines);
        WriteFile("tasks.xml", file + "</tasks>");
        ASSERT_TRUE(notepad->LoadTasks("tasks.xml"));
        // The open list holds task indexes and has to match the file just loaded, so it is
        // refilled with 0, 1, 2 and so on.
        notepad->openTasks.clear();
        for (int i = 0; i < static_cast<int>(c.taskLines.size()); ++i)
            notepad->openTasks.push_back(i);
        notepad->firstTask = 0;
        notepad->Open();
        Click("button_task");
        Frame();
        std::vector<int> starts{notepad->firstTask};
        int drawnLines = static_cast<int>(TaskTexts().size());
        // The limit of 10 ends the loop even if nextAllowed stays on; the longest case has 3
        // pages.
        while (notepad->nextAllowed && starts.size() < 10) {
            Click("button_next");
            Frame();
            starts.push_back(notepad->firstTask);
            drawnLines += static_cast<int>(TaskTexts().size());
        }
        EXPECT_EQ(starts, c.pageStarts);
        int allLines = 0;
        for (int lines : c.taskLines)
            allLines += lines;
        EXPECT_EQ(drawnLines, allLines) << "each line is drawn on exactly one page";
        // Back again page by page to the first.
        std::vector<int> back{notepad->firstTask};
        while (notepad->prevAllowed && back.size() < 10) {
            Click("button_prev");
            Frame();
            back.push_back(notepad->firstTask);
        }
        // The starts were gathered from the last page to the first, {2, 1, 0} in the last case, so
        // they are turned round before the comparison.
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, c.pageStarts);
        Click("button_ok");
        Frame();
    }
}

TEST_F(Notepad, TaskLinesAreDrawnBelowEachOtherWithABlankAfterEachTask) {
    // The order of this string decides the order on the page: task 2 stands above task 0 although
    // it comes later in the file.
    progress->notepad_text_b = "2|0|";
    Load();
    notepad->Open();
    Click("button_task");
    Frame();
    std::vector<float> ys;
    for (const auto& r : draws.records)
        if (r.kind == TGuiDrawRecord::Text && r.font == notepad->taskFont.get())
            ys.push_back(r.y - notepad->position.y);
    // Task 2 (one line), a blank, then task 0's four lines; line height 12 from y 7.
    EXPECT_EQ(ys, (std::vector<float>{7, 31, 43, 55, 67}));
}

TEST_F(Notepad, NotedObjectsAreFoundAndKeptInTheProgress) {
    Load();
    g_notepadObjectNotes = {"cup", "nothing"};
    notepad->Open();
    Frame();
    // The list is emptied although "nothing" names no part: an unknown note is dropped, not kept
    // for later.
    EXPECT_TRUE(g_notepadObjectNotes.empty());
    EXPECT_EQ(progress->notepad_text_a, "0100");
    EXPECT_FALSE(notepad->MarkPartFound("nothing"));
    EXPECT_EQ(progress->notepad_text_a, "0100");

    // A switch of players reads the other book: the objects' pictures come from its new script.
    ASSERT_TRUE(notepad->LoadPages(CGlobalHelpDialog::kPagesFileSecond));
    EXPECT_EQ(notepad->GetPageCount(), 1);
    Click("button_object");
    Frame();
    // Taken after LoadPages, so that the sprites compared below belong to the book just read.
    qelResourceManager& res = *notepad->resources;
    EXPECT_TRUE(Drawn(res.GetSprite("off_1")));
    EXPECT_FALSE(Drawn(res.GetSprite("on_1")));
    EXPECT_TRUE(Drawn(res.GetSprite("on_2")));
    EXPECT_FALSE(Drawn(res.GetSprite("off_2")));

    // Previous on the first object and Next on the last change nothing.
    Click("button_prev");
    EXPECT_EQ(notepad->currentObject, 0);
    Click("button_next");
    EXPECT_EQ(notepad->currentObject, 1);
    Click("button_next");
    EXPECT_EQ(notepad->currentObject, 1);
    Frame();
    // A part without a visible picture is never drawn; the star has no grey one.
    EXPECT_FALSE(Drawn(res.GetSprite("on_3")));
    EXPECT_FALSE(Drawn(res.GetSprite("off_1")));
    // Star is the third part, so its flag joins the cup's and "0100" becomes "0110".
    EXPECT_TRUE(notepad->MarkPartFound("star"));
    Frame();
    EXPECT_TRUE(Drawn(res.GetSprite("on_3")));
    EXPECT_EQ(progress->notepad_text_a, "0110");
}

// A direct call to Close has no effect here, while a click on button_ok makes the dialog close by
// the next frame.
TEST_F(Notepad, ClosesOnlyThroughItsOwnButtons) {
    Load();
    Listen(notepad, {GUI_EVENT_DIALOG_OK});
    notepad->Open();
    Frame();
    notepad->Close(false);
    Frame();
    EXPECT_TRUE(notepad->enabled) << "a close nobody asked for is ignored";
    Click("button_ok");
    Frame();
    EXPECT_FALSE(notepad->enabled);
    EXPECT_EQ(std::count(EventLog().begin(), EventLog().end(), "notepad_dialog:7"), 1);
    EXPECT_FALSE(notepad->contentVisible);
}

} // namespace
