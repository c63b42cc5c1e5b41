// Loading the plug-in modules by absolute path, and the two data-file hooks that forward to the file system.
#include "engine/resource_fixtures.h"
#include "fake_vfs.h"
#include "platform/data_paths.h"
#include "platform/system.h"
#include "support/data_xml.h"
#include "support/plugin_modules.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class PluginModulesTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseVfsInterface(); }
    void TearDown() override { ReleaseVfsInterface(); }
};

TEST_F(PluginModulesTest, WithoutModuleTheHooksDoNothing) {
    TempFolder empty;
    LoadPluginModulesFrom(empty.Slash());
    EXPECT_EQ(GetVfsInterface(), nullptr);
    uint32_t size = 5;
    EXPECT_EQ(VfsReadFile("<Scene/>", &size), nullptr);
    EXPECT_EQ(size, 5u);
    char buffer[4] = "abc";
    VfsFreeFile(buffer); // must not free memory it does not own
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlData("<Scene/>", document));
}

TEST_F(PluginModulesTest, SecondLoadKeepsTheFirstInterface) {
    LoadPluginModulesFrom(QEL_FAKE_VFS_DIR);
    auto* fake = static_cast<IFakeVfs*>(GetVfsInterface());
    ASSERT_NE(fake, nullptr);
    int initialised = fake->InitialiseCount();
    LoadPluginModulesFrom(QEL_FAKE_VFS_DIR);
    EXPECT_EQ(GetVfsInterface(), fake);
    EXPECT_EQ(fake->InitialiseCount(), initialised);
    // Forgotten at shutdown, a new load initialises again.
    ReleaseVfsInterface();
    EXPECT_EQ(GetVfsInterface(), nullptr);
    LoadPluginModulesFrom(QEL_FAKE_VFS_DIR);
    EXPECT_EQ(fake->InitialiseCount(), initialised + 1);
}

TEST_F(PluginModulesTest, HooksForwardToTheModule) {
    LoadPluginModulesFrom(QEL_FAKE_VFS_DIR);
    auto* fake = static_cast<IFakeVfs*>(GetVfsInterface());
    ASSERT_NE(fake, nullptr);
    uint32_t size = 0;
    void* data = VfsReadFile("<a/>", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(VfsReadFile("missing.xml", nullptr), nullptr);
    VfsFreeFile(data);
    EXPECT_EQ(fake->LastFreedBuffer(), data)
        << "the free operation receives the address of the buffer pointer";
    EXPECT_NE(fake->LastFreedAddress(), nullptr);

    // The file text carries no terminator: the document holds exactly its bytes, nothing that follows.
    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlData("<Scene><Item>1</Item></Scene>", document));
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Value(), "Scene");
    EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_FALSE(document.Error());
    EXPECT_FALSE(LoadXmlData(nullptr, document));
    EXPECT_FALSE(LoadXmlData("missing.xml", document));
}

TEST_F(PluginModulesTest, RealModuleFromTheProgramFolder) {
    LoadPluginModules();
    IVfsModule* vfs = GetVfsInterface();
    ASSERT_NE(vfs, nullptr) << "libqel_vfs.so is built beside the programs";
    // The module reads the program's folder, names matched ignoring case.
    std::string real = platform::ProgramFolder() + kVfsModuleFile;
    uint32_t size = 0;
    void* data = VfsReadFile("LIBQEL_VFS.SO", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, std::filesystem::file_size(real));
    VfsFreeFile(data);
    EXPECT_EQ(VfsReadFile("no such file", nullptr), nullptr);
    vfs->SetPackedDataActive(false);
    EXPECT_FALSE(vfs->IsPackedDataActive());
}

// Movies play through the game's own video objects: the video module built beside the program is left
// unloaded.
TEST_F(PluginModulesTest, TheVideoModuleBesideTheProgramIsNotLoaded) {
    ASSERT_TRUE(std::filesystem::exists(platform::ProgramFolder() + "libqel_video.so"));
    LoadPluginModules();
    ASSERT_NE(GetVfsInterface(), nullptr);
    std::ifstream maps("/proc/self/maps");
    std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(mapped.find("libqel_vfs.so"), std::string::npos);
    EXPECT_EQ(mapped.find("libqel_video.so"), std::string::npos);
}

TEST_F(PluginModulesTest, TheRealModuleAnswersFromTheProgramsDataPathIndexAndLoadScope) {
    LoadPluginModules();
    ASSERT_NE(GetVfsInterface(), nullptr);
    TempFolder folder;
    const std::string made = folder / "made.txt";
    {
        platform::DataPathLoadScope scope;
        EXPECT_EQ(VfsReadFile(made.c_str(), nullptr), nullptr); // the module lists the folder
        std::ofstream(made) << "text";
        // The program's load scope reaches the module: the folder it looked at is not looked at again,
        // and the program's own lookups answer from that same listing.
        EXPECT_EQ(VfsReadFile(made.c_str(), nullptr), nullptr);
        EXPECT_FALSE(platform::FindDataPath(made, nullptr));
    }
    uint32_t size = 0;
    void* data = VfsReadFile(made.c_str(), &size);
    ASSERT_NE(data, nullptr) << "a file made inside the scope is found after it";
    EXPECT_EQ(size, 4u);
    VfsFreeFile(data);
}

} // namespace
