// The demo location of the data tree beside the program, read through the real file-system module.
#include "controller/game_controller.h"
#include "controller/game_controller_state.h"
#include "controller/location_sequence.h"
#include "fixtures/engine_fixture.h"
#include "support/plugin_modules.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

namespace {

class DemoLocationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadPluginModules();
        ASSERT_NE(GetVfsInterface(), nullptr) << "the file-system module beside the program";
        ResetPlayState();
        g_LocationSequence.Clear();
    }
    void TearDown() override {
        ResetPlayState();
        g_LocationSequence.Clear();
        g_worldObjectManager.Reset();
        ReleaseVfsInterface();
        EngineTest::TearDown();
    }
};

TEST_F(DemoLocationTest, TheSequenceNamesTheDemoWhoseLocationLoads) {
    ASSERT_TRUE(g_LocationSequence.Load(kLocationSequenceFile));
    ASSERT_NE(g_LocationSequence.First(), nullptr);
    EXPECT_EQ(g_LocationSequence.First()->name, "Demo");
    EXPECT_EQ(g_LocationSequence.GetNextName("Demo"), "");

    CGameController controller;
    ASSERT_TRUE(controller.LoadLocation("Demo"));
    EXPECT_EQ(currentLocation.TechName, "Demo");
    ASSERT_EQ(currentLocation.Players_Desc_Blocks.size(), 1u);
    EXPECT_EQ(currentLocation.Players_Desc_Blocks[0].rooms.Rooms.size(), 1u);
    ASSERT_EQ(currentLocation.Location.size(), 1u);
    const std::vector<TGame>& games = currentLocation.Location[0].Games;
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].game_type, 0) << "the hidden-object game comes first";
    EXPECT_EQ(games[0].Backgrounds, std::vector<std::string>{"spt_demo_room"});
    // The location's objects came with it.
    EXPECT_FALSE(g_worldObjectManager.AllDescs().empty());
}

} // namespace
