// The scene editor's writes: refused names, paths kept inside the location folder of the user's data
// copy, and the new location's folders, layout file and global-map path.
#include "editor/scene_editor.h"
#include "editor/scene_editor_paths.h"
#include "fixtures/engine_fixture.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Checks the scene editor in two halves. The path half runs the real save functions on a temporary
// folder and inspects the files they leave, both for accepted names and for refused ones. The
// logic half drives CSceneEditor through a fake host that keeps everything in memory: a test sets
// what the host reports, calls Init, then sends updates and dialog events and reads the editor's
// mode and the host's log. Init comes first in each of those tests, because it decides whether the
// editor is active.
class SceneEditorPathsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's folders.
        // Clearing the folder first removes what an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("qel_editor_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    // Every file below the root, relative to it.
    std::set<std::string> Files() const {
        // Folders get a trailing slash, so a test can tell an expected folder from a file of the
        // same name.
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files.insert(entry.path().lexically_relative(root).generic_string() +
                         (entry.is_directory() ? "/" : ""));
        return files;
    }
    fs::path root;
};

TEST_F(SceneEditorPathsTest, NamesOfLettersDigitsUnderscoreAndDashOnly) {
    // The 64 and 65 letter rows pin the longest accepted length. The last row passes its length
    // explicitly, since otherwise the string would end at the null character and be the valid name
    // "a".
    const std::vector<std::pair<std::string, bool>> table = {
        {"Forest", true},
        {"sub_2-b", true},
        {"0", true},
        {"", false},
        {"..", false},
        {".", false},
        {"../x", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"a b", false},
        {"caf\xc3\xa9", false},
        {"x.xml", false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, ok] : table)
        EXPECT_EQ(IsEditorName(name), ok) << name;
}

TEST_F(SceneEditorPathsTest, RefusedInputWritesNothing) {
    // Each row spoils one part and keeps the others valid, so a check missing for that part shows
    // up. An absolute name such as "/tmp" matters because joining it to a path with the filesystem
    // library's slash operator drops the root altogether.
    const std::vector<std::tuple<std::string, std::string, int>> table = {
        {"..", "0", 0},      {"../../etc", "0", 0},
        {"/tmp", "0", 0},    {"a\\..\\b", "0", 0},
        {"", "0", 0},        {"Forest", "", 0},
        {"Forest", "..", 0}, {"Forest", "0/../..", 0},
        {"Forest", "0", -1}, {std::string(200, 'x'), "0", 0},
    };
    for (const auto& [location, sub, game] : table) {
        SCOPED_TRACE(location + " | " + sub);
        TEditorLayoutPaths paths;
        EXPECT_FALSE(BuildEditorLayoutPaths(root, location, sub, game, paths));
        TPlayerBlockDesc block;
        EXPECT_FALSE(SaveEditorLocation(root, location, sub, game, &block));
        // A refusal must come before anything is created: not even an empty folder may remain, and
        // the player block must not point to a map that was never set up.
        EXPECT_TRUE(Files().empty());
        EXPECT_TRUE(block.global_map.empty());
    }
    // An empty root is refused although the names are valid; otherwise the paths would be relative
    // to the working directory.
    EXPECT_FALSE(SaveEditorLocation(fs::path(), "Forest", "0", 0, nullptr));
}

TEST_F(SceneEditorPathsTest, NewLocationGetsItsFoldersLayoutAndMapPath) {
    TLocation location;
    TPlayerBlockDesc block;
    block.player_index = 0;
    location.Players_Desc_Blocks.push_back(block);
    // FindPlayerBlock gives a pointer into the location, so the map path written through it is
    // visible in Players_Desc_Blocks below. Sub "2" and game 3 become sub2/game3.xml, while the
    // map path depends on the location alone.
    ASSERT_TRUE(SaveEditorLocation(root, "Forest", "2", 3, location.FindPlayerBlock(0)));
    const std::set<std::string> files = Files();
    for (const char* expected : {"data/Maps/Forest/", "data/Maps/Forest/Subs/", "data/Maps/Forest/Subs/Sub2/",
                                 "data/Maps/Forest/Dialogs/", "data/Maps/Forest/Subs/sub2/game3.xml"})
        EXPECT_TRUE(files.count(expected)) << expected;
    std::ifstream layout(root / "data/Maps/Forest/Subs/sub2/game3.xml");
    std::string text((std::istreambuf_iterator<char>(layout)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Scene"), std::string::npos);
    EXPECT_EQ(location.Players_Desc_Blocks[0].global_map, "data/Maps/Forest/Global_Map.xml");
}

TEST_F(SceneEditorPathsTest, LinkInsideTheLocationDoesNotCarryTheWriteOut) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    fs::create_directories(root / "data/Maps/Forest/Subs");
    // The names used here are valid and the joined path reads as if it stayed inside the location;
    // only following the link shows that it ends in another folder. A check on the text of the
    // path alone would let this write through.
    fs::create_directory_symlink(outside, root / "data/Maps/Forest/Subs/sub0");
    EXPECT_FALSE(SaveEditorLocation(root, "Forest", "0", 0, nullptr));
    EXPECT_TRUE(fs::is_empty(outside));
}

// Stands in for the game around the editor. The public fields are the answers the editor gets, and
// the log keeps its actions in order as plain strings. The defaults describe a run in which Init
// activates the editor, so a test changes only what it is about.
class FakeEditorHost : public ISceneEditorHost {
public:
    bool cheats = true;
    bool vfs = false;
    std::set<std::string> widgets{"right_menu", "intersect_obj", "save_scene_dialog", "list_comp"};
    std::set<int> keys;
    std::map<std::string, std::string> texts;
    std::vector<std::string> log;
    std::wstring readout;
    bool objectThere = false;
    float objectX = 0.0f, objectY = 0.0f;
    bool overWidget = false;

    bool CheatsOn() override { return cheats; }
    bool VfsActive() override { return vfs; }
    bool KeyPressed(int key) override { return keys.count(key) > 0; }
    bool WidgetExists(const char* name) override { return widgets.count(name) > 0; }
    void SetWidget(const char* name, bool e, bool v) override {
        log.push_back(std::string("widget ") + name + (e ? " on" : " off") + (v ? " shown" : " hidden"));
    }
    void FillObjectList() override { log.push_back("fill"); }
    void SetText(const char*, const std::wstring& text) override { readout = text; }
    void OpenDialog(const char* name) override { log.push_back(std::string("open ") + name); }
    // A missing child gives false and leaves the text alone, which differs from a child whose text
    // is empty; the save dialog test covers both.
    bool GetDialogText(const char* child, std::string& text) override {
        auto it = texts.find(child);
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
    // The outputs are filled in even when the answer is false, so an editor that ignored the
    // return value would show "chest" in its readout.
    bool ObjectUnderMouse(std::string& name, float& x, float& y) override {
        name = "chest";
        x = objectX;
        y = objectY;
        return objectThere;
    }
    bool MouseOverWidget() override { return overWidget; }
    bool ChosenDescription(std::string& name) override {
        name = "lamp";
        return true;
    }
    void CreateObjectAtMouse(const std::string& name) override { log.push_back("create " + name); }
    bool LoadGameForEditing(const std::string& l, const std::string& s, int g) override {
        log.push_back("load " + l + " " + s + " " + std::to_string(g));
        return true;
    }
    bool SaveNewLocation(const std::string& l, const std::string& s, int g) override {
        log.push_back("save " + l + " " + s + " " + std::to_string(g));
        return true;
    }
};

TEST(SceneEditorTest, OnlyACheatsRunWithARightMenuGetsTheEditor) {
    const std::vector<std::tuple<bool, bool, bool>> table = {
        {true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& [cheats, menu, active] : table) {
        FakeEditorHost host;
        host.cheats = cheats;
        if (!menu)
            host.widgets.erase("right_menu");
        CSceneEditor editor(&host);
        editor.Init();
        EXPECT_EQ(editor.IsActive(), active);
        // The new-location key and a load request arrive in the same update, and the expected mode
        // shows that the key wins. The inactive editor has to ignore both, as well as the dialog
        // and list events that follow.
        host.keys = {CSceneEditor::KeyNewLocation};
        editor.RequestLoadGame();
        editor.Update(0.1f);
        EXPECT_EQ(editor.mode, active ? CSceneEditor::ModeNewLocation : CSceneEditor::ModeIdle);
        host.texts = {{"edit_template", "Forest"}, {"edit_template2", "0"}, {"edit_template3", "1"}};
        editor.OnSaveDialogOk();
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "save Forest 0 1"), active ? 1 : 0);
        editor.OnListChoice();
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "create lamp"), active ? 1 : 0);
    }
}

TEST(SceneEditorTest, ReadoutTruncatesThePosition) {
    FakeEditorHost host;
    CSceneEditor editor(&host);
    editor.Init();
    editor.Update(0.1f);
    EXPECT_EQ(host.readout, L"Non intersect");
    host.objectThere = true;
    // The two values tell truncation from other conversions: 10.9 gives 10 where rounding gives
    // 11, and -3.7 gives -3 where rounding down gives -4.
    host.objectX = 10.9f;
    host.objectY = -3.7f;
    editor.Update(0.1f);
    EXPECT_EQ(host.readout, L"Intersect with chest pos: X: 10 Y: -3");
}

TEST(SceneEditorTest, SaveDialogChecksItsTextsAndTheTypedNames) {
    struct Case {
        std::map<std::string, std::string> texts;
        int mode;
        std::string expected;
    };
    // The first two rows have the same texts and differ only in mode, which alone decides between
    // loading and saving. The others spoil one text each: a path in the location, a path in the
    // sub, an empty sub and a missing sub.
    const std::vector<Case> cases = {
        {{{"edit_template", "Cave"}, {"edit_template2", "1"}, {"edit_template3", "2"}}, 3, "load Cave 1 2"},
        {{{"edit_template", "Cave"}, {"edit_template2", "1"}, {"edit_template3", "2"}}, 2, "save Cave 1 2"},
        {{{"edit_template", "../Cave"}, {"edit_template2", "1"}, {"edit_template3", "2"}}, 2, ""},
        {{{"edit_template", "Cave"}, {"edit_template2", "1/.."}, {"edit_template3", "2"}}, 2, ""},
        {{{"edit_template", "Cave"}, {"edit_template2", ""}, {"edit_template3", "2"}}, 2, ""},
        {{{"edit_template", "Cave"}, {"edit_template3", "2"}}, 2, ""},
    };
    for (const Case& c : cases) {
        FakeEditorHost host;
        CSceneEditor editor(&host);
        editor.Init();
        // The whole log is compared below, so anything Init wrote to it has to go first.
        host.log.clear();
        host.texts = c.texts;
        editor.mode = c.mode;
        editor.OnSaveDialogOk();
        // The mode returns to idle even when the names are refused, so a bad entry doesn't leave
        // the editor stuck in it.
        EXPECT_EQ(editor.mode, CSceneEditor::ModeIdle);
        EXPECT_EQ(host.log,
                  c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
    }
}

TEST(SceneEditorTest, RequestsWaitForIdleWithoutThePackAndAreConsumed) {
    FakeEditorHost host;
    CSceneEditor editor(&host);
    editor.Init();
    // While the pack is active the update drops the request instead of keeping it for later, so
    // switching the pack off does not bring it back.
    host.vfs = true;
    editor.RequestNewLocation();
    editor.Update(0.1f);
    EXPECT_EQ(editor.mode, CSceneEditor::ModeIdle);
    host.vfs = false;
    editor.Update(0.1f);
    EXPECT_EQ(editor.mode, CSceneEditor::ModeIdle) << "a request lasts one update";
    editor.RequestLoadGame();
    editor.Update(0.1f);
    EXPECT_EQ(editor.mode, CSceneEditor::ModeLoadGame);
    editor.OnSaveDialogCancel();
    EXPECT_EQ(editor.mode, CSceneEditor::ModeIdle);
    editor.OnListChoice();
    host.overWidget = true;
    // The first choice creates a lamp. This one comes with the mouse over a widget and must create
    // nothing, so the count stays at 1.
    editor.OnListChoice();
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "create lamp"), 1);
}

} // namespace
