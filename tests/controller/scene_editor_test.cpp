// The scene editor's writes: refused names, paths kept inside the location folder of the user's data
// copy, and the new location's folders, layout file and global-map path.
#include "controller/game_controller_state.h"
#include "controller/scene_editor_paths.h"
#include "fixtures/engine_fixture.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Works in a scratch folder that starts out empty for each test and is deleted afterwards, so the
// tests can compare the whole tree with what a save should leave.
class SceneEditorPathsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
        // The process id keeps test programs that run at the same time apart. Tests in one process
        // share the path, so leftovers are removed before it is created again.
        root = fs::temp_directory_path() / ("qel_editor_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        ResetPlayState();
        EngineTest::TearDown();
    }
    // Every file below the root, relative to it.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        // Folders get a trailing slash, so "data/Maps/Forest/" in an expectation matches a folder
        // and not a file of that name.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files.insert(entry.path().lexically_relative(root).generic_string() +
                         (entry.is_directory() ? "/" : ""));
        return files;
    }
    fs::path root;
};

TEST_F(SceneEditorPathsTest, NamesOfLettersDigitsUnderscoreAndDashOnly) {
    // The rows of 64 and 65 letters fix the length limit at 64. The last row passes its length, 3,
    // because a string built from the bare literal would end at the zero byte and be the valid
    // name "a".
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
        EXPECT_FALSE(SaveEditorLocation(root, location, sub, game));
        // Folders are listed too, so a refusal that had already created part of the tree would
        // fail here.
        EXPECT_TRUE(Files().empty());
    }
    EXPECT_FALSE(SaveEditorLocation(fs::path(), "Forest", "0", 0));
}

TEST_F(SceneEditorPathsTest, NewLocationGetsItsFoldersLayoutAndMapPath) {
    // The save writes the map path into a player block that already exists, so one has to be there
    // first.
    TPlayerBlockDesc block;
    block.player_index = 0;
    currentLocation.Players_Desc_Blocks.push_back(block);
    ASSERT_TRUE(SaveEditorLocation(root, "Forest", "2", 3));
    const std::set<std::string> files = Files();
    // "Sub2" and "sub2" are both expected and differ in case, so this list relies on a
    // case-sensitive file system.
    for (const char* expected : {"data/Maps/Forest/", "data/Maps/Forest/Subs/", "data/Maps/Forest/Subs/Sub2/",
                                 "data/Maps/Forest/Dialogs/", "data/Maps/Forest/Subs/sub2/game3.xml"})
        EXPECT_TRUE(files.count(expected)) << expected;
    std::ifstream layout(root / "data/Maps/Forest/Subs/sub2/game3.xml");
    std::string text((std::istreambuf_iterator<char>(layout)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Scene"), std::string::npos);
    EXPECT_EQ(currentLocation.Players_Desc_Blocks[0].global_map, "data/Maps/Forest/Global_Map.xml");
}

TEST_F(SceneEditorPathsTest, LinkInsideTheLocationDoesNotCarryTheWriteOut) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    fs::create_directories(root / "data/Maps/Forest/Subs");
    // The link's target is still below the root, so a check against the root alone would let the
    // write through. The refusal has to come from resolving the link against the location folder.
    fs::create_directory_symlink(outside, root / "data/Maps/Forest/Subs/sub0");
    EXPECT_FALSE(SaveEditorLocation(root, "Forest", "0", 0));
    EXPECT_TRUE(fs::is_empty(outside));
}

} // namespace
