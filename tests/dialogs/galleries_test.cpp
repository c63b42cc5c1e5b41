// The main menu's galleries: the safe file saving of the extras (names, numbering, the documents folder),
// the extras' picture tabs and paging, the achievements gallery's pictures by earned state and kind, its
// tool tip text, and the global-object collection's pictures of found objects at their places.
#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "dialogs/achievements_dialog.h"
#include "dialogs/extra_dialog.h"
#include "dialogs/extra_save.h"
#include "dialogs/global_object_dialog.h"
#include "dialogs_fixture.h"
#include "gui/tool_tip.h"
#include "platform/system.h"
#include "profiles/achievements.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile.h"
#include "scenes/scene_manager.h"
#include "support/shell_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Names meet two treatments. Odd characters are dropped and the rest is kept, as in
// "we*ird?na:me<>.png". A slash, a backslash, a double dot or a leading dot refuses the name as a
// whole, so "a/b.png" does not turn into "ab.png". An empty result means refused, which also
// covers "***", where nothing is left after dropping.
TEST(ExtraFileNames, OnlyPlainBaseNamesOfSafeCharactersAreKept) {
    const struct {
        const char* requested;
        const char* kept;
    } cases[] = {
        {"evening.png", "evening.png"},
        {"my picture-1_a.jpg", "my picture-1_a.jpg"},
        {"we*ird?na:me<>.png", "weirdname.png"},
        {"../evening.png", ""},
        {"a/b.png", ""},
        {"a\\b.png", ""},
        {"x..png", ""},
        {"..", ""},
        {".hidden", ""},
        {"", ""},
        {"***", ""},
        {"/etc/passwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeExtraFileName(c.requested), c.kept) << c.requested;
    // The folder is the documents folder with the game's name below it. If either part is unusable
    // the result is empty, so no path is built from the half that remains.
    EXPECT_EQ(ExtraSaveFolder("/docs", "Qel Game"), "/docs/Qel Game");
    EXPECT_EQ(ExtraSaveFolder("/docs", "../up"), "") << "the game's name is data too";
    EXPECT_EQ(ExtraSaveFolder("", "Game"), "");
}

// These tests touch only the file system and need no GUI. Each works in a folder of its own under
// the temporary folder, with the process id in its name so that test runs side by side do not
// meet.
class ExtraFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("qel_extra_files_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would make a first save look like a
        // repeated one.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// The number goes before the extension and starts at 2, so a second "pic.png" becomes "pic
// (2).png". The path actually used comes back through the last argument, which callers need
// because it can differ from the name they asked for.
TEST_F(ExtraFiles, ANewFileIsWrittenAndAnExistingOneNeverReplaced) {
    const fs::path folder = root / "docs" / "Game";
    std::string written;
    ASSERT_TRUE(SaveExtraFile(folder.string(), "pic.png", "one", &written)) << "the folder is made";
    EXPECT_EQ(written, (folder / "pic.png").string());
    ASSERT_TRUE(SaveExtraFile(folder.string(), "pic.png", "two", &written));
    EXPECT_EQ(written, (folder / "pic (2).png").string());
    ASSERT_TRUE(SaveExtraFile(folder.string(), "pic.png", "three", &written));
    EXPECT_EQ(written, (folder / "pic (3).png").string());
    // A name without an extension is accepted, and as nothing has that name yet it gets no number.
    ASSERT_TRUE(SaveExtraFile(folder.string(), "noext", "four", &written));
    EXPECT_EQ(written, (folder / "noext").string());
    // The contents are read only after all the saves, which shows that no later save touched an
    // earlier file.
    EXPECT_EQ(ReadAll(folder / "pic.png"), "one");
    EXPECT_EQ(ReadAll(folder / "pic (2).png"), "two");
    EXPECT_EQ(ReadAll(folder / "pic (3).png"), "three");
}

TEST_F(ExtraFiles, RefusedNamesLinksAndUnusableFoldersWriteNothing) {
    const fs::path folder = root / "docs";
    fs::create_directories(folder);
    // The starting value shows that a refused save leaves the caller's string alone.
    std::string written = "untouched";
    for (const char* name : {"../escape.png", "sub/pic.png", "..", ""})
        EXPECT_FALSE(SaveExtraFile(folder.string(), name, "x", &written)) << name;
    EXPECT_EQ(written, "untouched");
    // Joined without a check, "../escape.png" would leave docs and land here, one folder up.
    EXPECT_FALSE(fs::exists(root / "escape.png"));
    // A link under the chosen name is taken as a file already there: the write goes beside it.
    fs::create_symlink(root / "target.png", folder / "pic.png");
    ASSERT_TRUE(SaveExtraFile(folder.string(), "pic.png", "x", &written));
    EXPECT_EQ(written, (folder / "pic (2).png").string());
    EXPECT_FALSE(fs::exists(root / "target.png")) << "nothing written through the link";
    // A folder that is a file cannot hold the picture.
    std::ofstream(root / "plain") << "file";
    // The path is taken by a regular file, so the folder cannot be made. The save has to report
    // that with false.
    EXPECT_FALSE(SaveExtraFile((root / "plain").string(), "pic.png", "x", &written));
}

// The order is the environment variable, then the entry in user-dirs.dirs, then Documents under
// the home folder. The home folder is never created here, so the answer does not depend on the
// folders being there.
TEST_F(ExtraFiles, TheDocumentsFolderFollowsTheEnvironmentThenTheUserDirsFile) {
    const std::string home = (root / "home").string();
    const std::string config = (root / "config").string();
    fs::create_directories(config);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The first case has both sources, and the environment wins. In the file, $HOME is expanded,
    // other entries and comments are passed over, and a closing slash is cut. An entry that names
    // the home folder itself, or a relative path from either source, counts as not set and leads
    // to the fallback.
    const struct {
        const char* environment; // null: unset
        const char* file;        // null: no file
        std::string expected;
    } cases[] = {
        {"/env/docs", "XDG_DOCUMENTS_DIR=\"$HOME/Listed\"\n", "/env/docs"},
        {nullptr, "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Listed\"\n",
         home + "/Listed"},
        {nullptr, "XDG_DOCUMENTS_DIR=\"/abs/Papers/\"\n", "/abs/Papers"},
        {nullptr, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home + "/Documents"},
        {nullptr, "XDG_DOCUMENTS_DIR=relative\n", home + "/Documents"},
        {"relative/env", nullptr, home + "/Documents"},
        {nullptr, nullptr, home + "/Documents"},
    };
    for (const auto& c : cases) {
        // Each case sets or unsets the variable afresh, since a value from the case before would
        // win over the file.
        if (c.environment)
            setenv("XDG_DOCUMENTS_DIR", c.environment, 1);
        else
            unsetenv("XDG_DOCUMENTS_DIR");
        // The file of the case before must go, or a case with no file would still read it.
        // Removing a file that is not there is no error.
        fs::remove(fs::path(config) / "user-dirs.dirs");
        if (c.file)
            std::ofstream(fs::path(config) / "user-dirs.dirs") << c.file;
        EXPECT_EQ(platform::DocumentsFolder(), c.expected) << (c.file ? c.file : "no file");
    }
    // Both variables belong to the whole process and would reach the tests that run after this
    // one.
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_CONFIG_HOME");
}

// ---- the dialogs ----

class Galleries : public ProfileDialogsTest {
protected:
    // The galleries show the current profile's progress, so a profile is made and chosen before
    // any dialog is loaded. The pointer kept here belongs to the profile manager and is good until
    // the manager is reset in the tear-down.
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
    }
    // The shared objects are emptied before the base class lets go of the profiles and the engine.
    // The resource pointer is cleared because a test may have set it to a local object, which is
    // already gone by now.
    void TearDown() override {
        g_AchievementManager.Clear();
        g_ExtrasCatalogue.Reset();
        g_pResourceManager = nullptr;
        ProfileDialogsTest::TearDown();
    }
    // Draws of the given sprite, in order.
    std::vector<TGuiDrawRecord> DrawsOf(const qelSprite* sprite) const {
        std::vector<TGuiDrawRecord> out;
        // Sprites are compared by pointer, so a test must ask for the very object the dialog
        // draws, not for another of the same look. A null argument finds the draws made without a
        // sprite.
        for (const TGuiDrawRecord& r : draws.records)
            if (r.kind == TGuiDrawRecord::Sprite && r.sprite == sprite)
                out.push_back(r);
        return out;
    }
    TProfile* profile = nullptr;
};

TEST_F(Galleries, AchievementPicturesShowByEarnedStateAndKind) {
    WriteFile("ach.res", "Sprite m1 { rect = 0, 0, 10, 10 }\nSprite m2 { rect = 0, 0, 10, 10 }\n"
                         "Sprite m3 { rect = 0, 0, 10, 10 }\nSprite grey { rect = 0, 0, 10, 10 }\n"
                         "Sprite other { rect = 0, 0, 10, 10 }\n");
    // Makes one achievement record. The extra text goes in between the sprite and the position,
    // and is used for the picture shown while the statue is not earned.
    auto record = [](const char* name, const char* sprite, const char* extra, int x) {
        return std::string("<achievement><name>") + name + "</name><sprite>" + sprite + "</sprite>" + extra +
               "<position><x>" + std::to_string(x) + "</x><y>50</y></position></achievement>";
    };
    // The set has a run of two medals, a statue with a picture of its own for the unearned state,
    // one name of no special kind, and a record without any picture.
    const std::string file = WriteFile(
        "ach.xml", "<Achievements><Resources>" + Path("ach.res") + "</Resources>" +
                       record("medal_a", "m1", "", 10) + record("medal_b", "m2", "", 20) +
                       record("statue_c", "m3", "<sprite_not_recieved>grey</sprite_not_recieved>", 30) +
                       record("zother", "other", "", 40) +
                       "<achievement><name>no_picture</name></achievement></Achievements>");
    ASSERT_TRUE(g_AchievementManager.LoadFile(file.c_str()));
    ASSERT_TRUE(
        LoadLayout(Ctrls(DialogCtrl("CAchievementsDialog", "achievements_dialog", "", 1024, 768)), 1));
    auto* dialog = FindAs<CAchievementsDialog>("achievements_dialog", 1);
    ASSERT_NE(dialog, nullptr);
    // The sprites are fetched from the loaded achievements, so these are the same objects the
    // dialog draws. The name must be one of those loaded, as the result is used without a check.
    auto sprite = [](const char* name) { return g_AchievementManager.FindAchievement(name)->sprite; };
    const qelSprite* grey = g_AchievementManager.FindAchievement("statue_c")->sprite_not_recieved;

    // Within the run, an unearned first medal is greyed and an unearned later one is left out.
    // That is why medal_a is drawn in every case while medal_b appears only once it is earned. In
    // the first two cases the statue's own sprite counts as not drawn, since the grey one takes
    // its place.
    const struct {
        std::vector<std::string> earned;
        // Per picture: drawn in colour (1), greyed (2), not drawn (0).
        int a, b, c, other;
        bool greyPicture;
    } cases[] = {
        // Nothing earned: the first medal of the run greyed, the next of the run hidden; the statue shows
        // its own "not received" picture.
        {{}, 2, 0, 0, 2, true},
        // The second medal earned: the first shows greyed, the second in colour over it.
        {{"medal_b"}, 2, 1, 0, 2, true},
        // All earned: every picture in colour.
        {{"medal_a", "medal_b", "statue_c", "zother"}, 1, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        // The cases share one profile, so the values earned in the case before are removed first.
        profile->progress.achievement_values.clear();
        for (const std::string& name : c.earned)
            profile->SetAchievementValue(name, 1);
        // The dialog is opened again for each case with no close in between, so the pictures have
        // to follow the profile on a repeated open. The records are emptied after it, which leaves
        // only the draws of the one Render call to be counted.
        dialog->Open();
        draws.records.clear();
        dialog->Render();
        const struct {
            const char* name;
            int expected;
        } pictures[] = {{"medal_a", c.a}, {"medal_b", c.b}, {"statue_c", c.c}, {"zother", c.other}};
        for (const auto& p : pictures) {
            const auto drawn = DrawsOf(sprite(p.name));
            if (p.expected == 0) {
                EXPECT_TRUE(drawn.empty()) << p.name;
                continue;
            }
            ASSERT_EQ(drawn.size(), 1u) << p.name;
            // The top byte of the colour is its alpha: 0xFF is a fully opaque picture, 0x80 a half
            // transparent one, which is how greyed pictures are drawn.
            EXPECT_EQ(drawn[0].colour >> 24, p.expected == 1 ? 0xFFu : 0x80u) << p.name;
        }
        EXPECT_EQ(DrawsOf(grey).size(), c.greyPicture ? 1u : 0u);
        // The record without a picture must be passed over, not drawn with a null sprite.
        EXPECT_TRUE(DrawsOf(nullptr).empty());
    }
    // The kind follows from the name alone: neither of these two is among the loaded achievements.
    EXPECT_EQ(AchievementPictureKind("gold_statue_2"), 2);
    EXPECT_EQ(AchievementPictureKind("wincup"), 3);
}

TEST_F(Galleries, FoundGlobalObjectsAreDrawnAtTheirPlaces) {
    WriteFile("main.res", "Sprite feather { rect = 0, 0, 8, 8 }\nSprite coin { rect = 0, 0, 8, 8 }\n");
    // The dialog finds its sprites through the global pointer, which here leads to a local object.
    // It has to live until the last Render and sprite lookup of this test.
    qelResourceManager resources(Path("main.res").c_str());
    g_pResourceManager = &resources;
    // The ring names a sprite that main.res does not have, so its entry loads but has no picture
    // to show.
    const std::string file = WriteFile(
        "collection.xml",
        "<Global_Object><Images>"
        "<image><part_name>feather</part_name><sprite>feather</sprite><pos><x>100</x><y>50</y></pos></image>"
        "<image><part_name>coin</part_name><sprite>coin</sprite><pos><x>10</x><y>20</y></pos></image>"
        "<image><part_name>ring</part_name><sprite>missing</sprite><pos><x>0</x><y>0</y></pos></image>"
        "</Images></Global_Object>");
    ASSERT_TRUE(
        LoadLayout(Ctrls(DialogCtrl("CGlobalObjectDialog", "global_object_dialog", "", 600, 480)), 1));
    auto* dialog = FindAs<CGlobalObjectDialog>("global_object_dialog", 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->LoadDescription(file.c_str()));
    // A file with a different root element is refused before anything is replaced, so the three
    // images of the first load remain.
    EXPECT_FALSE(dialog->LoadDescription(WriteFile("wrong.xml", "<Other/>").c_str()));
    EXPECT_EQ(dialog->description.Images.size(), 3u) << "another root leaves the collection";
    dialog->position = qelVector(212, 144);

    dialog->Open();
    EXPECT_TRUE(dialog->shown.empty()) << "nothing found yet";
    // Found objects are kept in two places: a plain set of names, and sets grouped under the name
    // of a collection. Open has to gather both, so one part is put in each. The coin is in
    // neither.
    profile->progress.global_object_names.insert("feather");
    profile->progress.found_global_objects["treasure"].insert("ring");
    dialog->Open();
    ASSERT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(dialog->shown[1].sprite, nullptr) << "a part without a picture is shown as nothing";
    draws.records.clear();
    dialog->Render();
    const auto drawn = DrawsOf(resources.GetSprite("feather"));
    ASSERT_EQ(drawn.size(), 1u);
    // A part's place is relative to the dialog: 212 + 100 = 312 across and 144 + 50 = 194 down.
    EXPECT_FLOAT_EQ(drawn[0].x, 312.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 194.0f);
    EXPECT_TRUE(DrawsOf(resources.GetSprite("coin")).empty());
}

TEST_F(Galleries, PictureTabsPageOverTheEnabledElements) {
    // The catalogue is read from its fixed place under the working folder.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so it is changed only for writing and
    // loading the catalogue and is put back straight after.
    fs::current_path(folder);
    fs::create_directories("Data/Scripts/Extra");
    // The middle element is locked in an open group, which gives the paging something to skip.
    std::ofstream("Data/Scripts/Extra/concept.xml")
        << "<Group type=\"ET_CONCEPT_ART\" enabled=\"1\" disabled_image_spt_name=\"e\" "
           "enabled_image_spt_name=\"d\">"
           "<element id=\"0\" enabled=\"1\" spt_name=\"a\" save_filename=\"a.png\"/>"
           "<element id=\"1\" enabled=\"0\" spt_name=\"b\" save_filename=\"b.png\"/>"
           "<element id=\"2\" enabled=\"1\" spt_name=\"c\" save_filename=\"c.png\"/></Group>";
    // Here the group is locked while its only element is enabled, so the group's state has to win
    // over the element's.
    std::ofstream("Data/Scripts/Extra/wall.xml")
        << "<Group type=\"ET_WALLPAPERS\" enabled=\"0\" disabled_image_spt_name=\"e\">"
           "<element id=\"0\" enabled=\"1\" spt_name=\"a\" save_filename=\"a.png\"/></Group>";
    std::ofstream(kExtrasFile) << "<ExtraGroups><Group path=\"Data/Scripts/Extra/concept.xml\"/>"
                                  "<Group path=\"Data/Scripts/Extra/wall.xml\"/></ExtraGroups>";
    g_ExtrasCatalogue.Reset();
    g_ExtrasCatalogue.Load();
    fs::current_path(before);
    ASSERT_TRUE(g_ExtrasCatalogue.IsLoaded());
    // With no saved state in the profile, the enabled flags written in the files above are the
    // ones that count in the checks below.
    profile->progress.extras_state.clear();
    g_ExtrasCatalogue.LoadState(profile);

    std::string children;
    for (const char* name : {"btn_left", "btn_right", "btn_save", "btn_set", "btn_play"})
        children += Ctrl(std::string("<type>Button</type><name>") + name +
                         "</name><width>20</width><height>20</height>");
    children += Ctrl("<type>BackGround</type><name>image</name><width>80</width><height>40</height>");
    children += Ctrl("<type>Text</type><name>text_count</name><font_name>main</font_name>");
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CExtraDialog", "extra_dialog", children, 800, 600)), 1));
    auto* dialog = FindAs<CExtraDialog>("extra_dialog", 1);
    ASSERT_NE(dialog, nullptr);
    // The dialog holds its count as a more general control, so the cast is needed to read the text
    // and also shows that the right kind was found.
    auto* count = dynamic_cast<CText*>(dialog->textCount);
    ASSERT_NE(count, nullptr);
    auto picture = [&]() { return dialog->pictureName; };

    // A locked group shows its "disabled" picture, nothing to page and no action.
    dialog->Open();
    // Open chooses the wallpapers tab by itself, and their group is the locked one.
    EXPECT_EQ(dialog->currentTab, EXTRA_TAB_WALLPAPERS);
    EXPECT_EQ(picture(), "e");
    EXPECT_FALSE(dialog->buttonLeft->enabled);
    EXPECT_FALSE(dialog->buttonSet->enabled) << "the wallpaper cannot be set";
    EXPECT_TRUE(dialog->buttonSave->visible) << "the wallpapers have a save of their own";
    EXPECT_FALSE(dialog->buttonSave->enabled) << "nothing to save in a locked group";
    EXPECT_FALSE(dialog->textCount->visible);

    // Concept art: the first enabled element, counted among all, with paging and saving.
    dialog->SelectTab(EXTRA_TAB_CONCEPT_ART);
    EXPECT_EQ(dialog->currentElement, 0);
    EXPECT_EQ(picture(), "a");
    // The number shown is the element's index plus one, out of all three elements, the locked one
    // included.
    EXPECT_EQ(count->text, L"1 / 3");
    EXPECT_TRUE(dialog->textCount->visible);
    EXPECT_TRUE(dialog->buttonSave->visible);
    EXPECT_TRUE(dialog->buttonSave->enabled);
    EXPECT_TRUE(dialog->buttonLeft->enabled);
    EXPECT_FALSE(dialog->buttonSet->visible);
    // Paging starts at element 0. A step back stays there, a step on passes the locked element 1
    // and reaches 2, another step on stays at 2, and a step back passes 1 again. The texts
    // therefore go from "1 / 3" to "3 / 3" and never show 2.
    const struct {
        bool next;
        int element;
        const wchar_t* text;
    } steps[] = {{false, 0, L"1 / 3"}, {true, 2, L"3 / 3"}, {true, 2, L"3 / 3"}, {false, 0, L"1 / 3"}};
    for (const auto& step : steps) {
        if (step.next)
            dialog->NextElement();
        else
            dialog->PreviousElement();
        EXPECT_EQ(dialog->currentElement, step.element) << "the locked element is skipped, no wrap";
        EXPECT_EQ(count->text, step.text);
        EXPECT_EQ(picture(), step.element == 0 ? "a" : "c");
    }
    // Closing hides the tabs.
    dialog->Close(true);
    EXPECT_EQ(dialog->currentTab, EXTRA_TAB_NONE);
    EXPECT_FALSE(dialog->buttonSave->visible);
    EXPECT_EQ(picture(), "");
}

TEST_F(Galleries, AReplayedSceneOrPuzzleBecomesTheChoiceOfAFreeSearchPlay) {
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    fs::create_directories("Data/Scripts/Extra");
    // The second scene has no game_n, so it names a place but no game to start there.
    std::ofstream("Data/Scripts/Extra/scenes.xml")
        << "<Group type=\"ET_FREE_SEARCH\" enabled=\"1\" disabled_image_spt_name=\"e\" "
           "enabled_image_spt_name=\"d\">"
           "<element id=\"0\" enabled=\"1\" spt_name=\"a\" location=\"Demo\" sublocation=\"2\" game_n=\"5\"/>"
           "<element id=\"1\" enabled=\"1\" spt_name=\"b\" location=\"Demo\" sublocation=\"2\"/></Group>";
    // The first puzzle belongs to a parent game. The second names a location that is not in the
    // game's list of levels.
    std::ofstream("Data/Scripts/Extra/puzzles.xml")
        << "<Group type=\"ET_PUZZLES\" enabled=\"1\" disabled_image_spt_name=\"e\" "
           "enabled_image_spt_name=\"d\">"
           "<element id=\"0\" enabled=\"1\" spt_name=\"a\" location=\"Demo\" sublocation=\"0\" game_n=\"1\" "
           "parent_game=\"4\"/>"
           "<element id=\"1\" enabled=\"1\" spt_name=\"b\" location=\"../Elsewhere\" sublocation=\"0\" "
           "game_n=\"1\"/></Group>";
    std::ofstream(kExtrasFile) << "<ExtraGroups><Group path=\"Data/Scripts/Extra/scenes.xml\"/>"
                                  "<Group path=\"Data/Scripts/Extra/puzzles.xml\"/></ExtraGroups>";
    g_ExtrasCatalogue.Reset();
    g_ExtrasCatalogue.Load();
    fs::current_path(before);
    ASSERT_TRUE(g_ExtrasCatalogue.IsLoaded());
    profile->progress.extras_state.clear();
    g_ExtrasCatalogue.LoadState(profile);
    // The location of an element is checked against this sequence, and Demo is its only entry.
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Demo</name></Level></Levels>"));

    std::string children;
    for (const char* name : {"btn_left", "btn_right", "btn_save", "btn_set", "btn_play"})
        children += Ctrl(std::string("<type>Button</type><name>") + name +
                         "</name><width>20</width><height>20</height>");
    children += Ctrl("<type>BackGround</type><name>image</name><width>80</width><height>40</height>");
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CExtraDialog", "extra_dialog", children, 800, 600)), 1));
    auto* dialog = FindAs<CExtraDialog>("extra_dialog", 1);
    ASSERT_NE(dialog, nullptr);
    dialog->Open();

    // The replay holds the location, the sublocation, the game and the parent game, with -1 for an
    // element that has no parent. The mode is 1 for a scene and 2 for a puzzle. A refused start
    // expects mode 0 and an empty replay.
    const struct {
        const char* what;
        int scene, tab, element;
        bool started;
        int mode;
        TExtraReplay replay;
    } cases[] = {
        {"a scene", SCENE_MAIN_MENU, EXTRA_TAB_FREE_SEARCH, 0, true, 1, {"Demo", 2, 5, -1}},
        {"a puzzle with its game", SCENE_MAIN_MENU, EXTRA_TAB_PUZZLES, 0, true, 2, {"Demo", 0, 1, 4}},
        {"not from the menu", SCENE_ADVENTURE, EXTRA_TAB_FREE_SEARCH, 0, false, 0, {}},
        {"no game number", SCENE_MAIN_MENU, EXTRA_TAB_FREE_SEARCH, 1, false, 0, {}},
        {"no location of the game", SCENE_MAIN_MENU, EXTRA_TAB_PUZZLES, 1, false, 0, {}},
        {"the concept art", SCENE_MAIN_MENU, EXTRA_TAB_CONCEPT_ART, 0, false, 0, {}},
    };
    for (const auto& c : cases) {
        // The choice is put back before each case, so a refused start shows that it wrote nothing
        // and not just what the case before had left.
        g_PlayState.extraPlayMode = 0;
        g_PlayState.extraReplay = TExtraReplay();
        g_SceneManager.currentType = c.scene;
        dialog->SelectTab(c.tab);
        // The play button is enabled on these tabs even when the current scene is not the menu, so
        // that refusal comes from StartGame and not from the button.
        if (c.tab == EXTRA_TAB_FREE_SEARCH || c.tab == EXTRA_TAB_PUZZLES) {
            EXPECT_TRUE(dialog->buttonPlay->visible) << c.what;
            EXPECT_TRUE(dialog->buttonPlay->enabled) << c.what;
        }
        // Set only after SelectTab, because choosing a tab also chooses an element and would
        // overwrite it.
        dialog->currentElement = c.element;
        EXPECT_EQ(dialog->StartGame(), c.started) << c.what;
        EXPECT_EQ(g_PlayState.extraPlayMode, c.mode) << c.what;
        EXPECT_EQ(g_PlayState.extraReplay.location, c.replay.location) << c.what;
        EXPECT_EQ(g_PlayState.extraReplay.subLocation, c.replay.subLocation) << c.what;
        EXPECT_EQ(g_PlayState.extraReplay.game, c.replay.game) << c.what;
        EXPECT_EQ(g_PlayState.extraReplay.parentGame, c.replay.parentGame) << c.what;
    }
    // The unknown location is reported in the log by name, so a mistake in the data can be found.
    EXPECT_NE(EngineLog().find("\"../Elsewhere\" is no location of the game"), std::string::npos);
    // These globals outlive the test, and neither this fixture nor its bases put them back.
    g_PlayState.extraPlayMode = 0;
    g_PlayState.extraReplay = TExtraReplay();
    g_SceneManager.currentType = 0;
    g_LocationSequence.Clear();
}

} // namespace
