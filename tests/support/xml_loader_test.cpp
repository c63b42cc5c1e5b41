// The shared top-level reads: data files from disk or the file-system module, and texts, with an exact
// root name.
#include "schemas/game_params.h"
#include "schemas/minigame_saves.h"
#include "support/plugin_modules.h"
#include "support/xml_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Checks which outcome a read reports (Complete, Incomplete, WrongRoot or Missing) and what it
// leaves in the record. LoadXmlRecord is given a name, looks on disk and then asks the file-system
// module, so its tests run in a fixture that loads the module before each test and releases it
// afterwards. XmlRecordFromText is given the text itself and needs no module.
class XmlLoaderTest : public ::testing::Test {
protected:
    // The stand-in file-system module serves every name as a document whose text is the name itself.
    void SetUp() override {
        // This module answers a name that begins with '<' with the name as file text and reports
        // other names as missing. Inline documents and the deleted-file check both rest on that.
        LoadPluginModulesFrom(QEL_TEXT_VFS_DIR);
        // A fatal failure here keeps the test body from running, so no test goes on without the
        // module.
        ASSERT_NE(GetVfsInterface(), nullptr);
    }
    void TearDown() override { ReleaseVfsInterface(); }
};

const char* const kComplete = "<Def><music_volume>5</music_volume><full_screen>1</full_screen>"
                              "<custom_cursor>1</custom_cursor></Def>";

TEST_F(XmlLoaderTest, RootNamesAreExactAndTheReadIsReported) {
    struct Case {
        const char* what;
        const char* document;
        XmlLoadResult result;
        int musicVolume; // 77: untouched
    } cases[] = {
        {"every member", kComplete, XmlLoadResult::Complete, 5},
        {"declaration and comment before the root",
         "<?xml version=\"1.0\" ?><!-- c --><Def><music_volume>6</music_volume><full_screen>0</full_screen>"
         "<custom_cursor>0</custom_cursor></Def>",
         XmlLoadResult::Complete, 6},
        {"a required member missing", "<Def><music_volume>4</music_volume></Def>", XmlLoadResult::Incomplete,
         4},
        {"root in another case", "<def><music_volume>3</music_volume></def>", XmlLoadResult::WrongRoot, 77},
        {"another root", "<Other><music_volume>3</music_volume></Other>", XmlLoadResult::WrongRoot, 77},
        {"no element", "<!-- nothing -->", XmlLoadResult::Missing, 77},
    };
    for (const Case& c : cases) {
        TDefSettings record;
        // 77 appears in none of the documents, so finding it afterwards proves that the member was
        // not written. An incomplete record still counts as read: it keeps the 4 that was found.
        record.music_volume = 77;
        XmlLoadResult result = LoadXmlRecord(c.document, "Def", record);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(record.music_volume, c.musicVolume) << c.what;
        EXPECT_EQ(XmlRecordRead(result), c.musicVolume != 77) << c.what;
    }
    TDefSettings record;
    EXPECT_EQ(LoadXmlRecord(nullptr, "Def", record), XmlLoadResult::Missing);
}

TEST_F(XmlLoaderTest, FilesOnDiskComeFirst) {
    // The process id keeps test runs going on at the same time from sharing one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("qel_xml_loader_def_" + std::to_string(::getpid()) + ".xml"))
                           .string();
    {
        // The inner scope closes the stream, so the text is on disk before it is read.
        std::ofstream out(path);
        out << "<Def><music_volume>9</music_volume><full_screen>1</full_screen>"
               "<custom_cursor>0</custom_cursor></Def>";
    }
    TDefSettings record;
    EXPECT_EQ(LoadXmlRecord(path.c_str(), "Def", record), XmlLoadResult::Complete);
    EXPECT_EQ(record.music_volume, 9);
    EXPECT_TRUE(record.full_screen);
    std::remove(path.c_str());
    // Gone from disk, the name is asked of the module, which has no such document.
    EXPECT_EQ(LoadXmlRecord(path.c_str(), "Def", record), XmlLoadResult::Missing);
}

TEST(SavedStateTest, ATextIsReadOnlyUnderItsOwnRoot) {
    const std::string text = "<?xml version=\"1.0\" ?>\n<Serialize>\n    <serialize_string size=\"2\">\n"
                             "        <action>plain</action>\n        <action>a&lt;b</action>\n"
                             "    </serialize_string>\n</Serialize>\n";
    TSVecStringSerialize state;
    // A wrong root leaves the vector empty, which lets the same object serve for the successful
    // read below.
    EXPECT_EQ(XmlRecordFromText(text, "Scene", state), XmlLoadResult::WrongRoot);
    EXPECT_TRUE(state.serialize_string.empty());
    ASSERT_EQ(XmlRecordFromText(text, kSavedStateRoot, state), XmlLoadResult::Complete);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(state.serialize_string, (std::vector<std::string>{"plain", "a<b"}));
    TSVecStringSerialize other;
    EXPECT_EQ(XmlRecordFromText("", kSavedStateRoot, other), XmlLoadResult::Missing);
    EXPECT_EQ(XmlRecordFromText("not xml at all", kSavedStateRoot, other), XmlLoadResult::Missing);
    EXPECT_TRUE(other.serialize_string.empty());
}

} // namespace
