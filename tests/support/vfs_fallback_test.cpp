// Documents that are not on disk are read through the file-system plug-in.
#include "support/config_loaders.h"
#include "support/localization.h"
#include "support/plugin_modules.h"
#include "schemas/game_params.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

class VfsFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadPluginModulesFrom(QEL_TEXT_VFS_DIR);
        ASSERT_NE(GetVfsInterface(), nullptr);
    }
    void TearDown() override { ReleaseVfsInterface(); }
};

TEST_F(VfsFallbackTest, GameParamsComeFromThePluginWhenNotOnDisk) {
    TGameParams p;
    EXPECT_TRUE(LoadGameParams("<Game_Params><max_list_profiles>6</max_list_profiles></Game_Params>", p));
    EXPECT_EQ(p.max_list_profiles, 6);
    EXPECT_FALSE(LoadGameParams("<game_params><max_list_profiles>2</max_list_profiles></game_params>", p));
    EXPECT_EQ(p.max_list_profiles, 6);
    EXPECT_FALSE(LoadGameParams("Data/Game_Param.xml", p));
}

TEST_F(VfsFallbackTest, LocalizationReadsOnlyTheBytesTheFileHolds) {
    CLocalization table;
    // The file breaks off inside its table: what the parser produced is used, and the bytes the plug-in
    // leaves after the file's end (which would complete the table) are not read.
    table.Load("<Localization><Element><Token>door</Token><Text>Door</Text></Element>");
    EXPECT_EQ(table.GetText("door"), L"Door");
    EXPECT_EQ(table.GetText("stray"), L"stray");
    EXPECT_EQ(table.Size(), 1u);
    table.Load("missing/Localization.xml");
    EXPECT_EQ(table.Size(), 0u);
}

} // namespace
