// Documents that are not on disk are read through the file-system plug-in.
#include "schemas/game_params.h"
#include "support/config_loaders.h"
#include "support/localization.h"
#include "support/plugin_modules.h"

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
    EXPECT_FALSE(LoadGameParams("Data/No_Such_Param.xml", p));
}

TEST_F(VfsFallbackTest, LocalizationReadsOnlyTheBytesTheFileHolds) {
    CLocalization table;
    // A whole file is read; the bytes the plug-in leaves after the file's end are not.
    table.Load("<Localization><Element><Token>door</Token><Text>Door</Text></Element></Localization>");
    EXPECT_EQ(table.GetText("door"), L"Door");
    EXPECT_EQ(table.GetText("stray"), L"stray");
    EXPECT_EQ(table.Size(), 1u);
    // A file that breaks off inside its table does not parse and is refused whole, even though the bytes
    // after its end would complete it.
    table.Load("<Localization><Element><Token>door</Token><Text>Door</Text></Element>");
    EXPECT_EQ(table.GetText("door"), L"door");
    EXPECT_EQ(table.GetText("stray"), L"stray");
    EXPECT_EQ(table.Size(), 0u);
    table.Load("missing/Localization.xml");
    EXPECT_EQ(table.Size(), 0u);
}

} // namespace
