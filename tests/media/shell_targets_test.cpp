// Render-target list on a real drawing device: reading the list, creating on demand and rebuilding.
#include "engine/gfx_fixture.h"
#include "engine/memory_files.h"
#include "engine/resource_fixtures.h"
#include "fixtures/working_folder.h"

#include "engine/qel_sprite.h"
#include "media/rt_list.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

class RenderTargetListTest : public GfxTest, protected MemoryFiles {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // The list comes from memory alone: the data reader, which takes names from the working folder
        // first, works in an empty folder whatever folder the test was started in.
        workingFolder.emplace(emptyFolder.Path());
        InstallMemoryFiles(engine);
        Files()["Data/Scripts/System/RenderTargets/RTList.xml"] = R"(<Targets>
  <Item name="full" Width="32" Height="16" Original="1"/>
  <Item name="plain" Width="8" Height="8"/>
  <Item name="flat" Width="0" Height="8"/>
  <Item Width="8" Height="8"/>
  <Item name="twice" Width="4" Height="4"/>
  <Item name="twice" Width="12" Height="6"/>
</Targets>)";
    }
    void TearDown() override {
        // The list is a global that outlives the test, so its targets and sprites are let go here,
        // before the base class takes down the engine they were made with.
        g_RenderTargetList.Reset();
        GfxTest::TearDown();
        // The working folder is given back before the members are destroyed, so that the temporary
        // folder is no longer in use when it is removed.
        workingFolder.reset();
    }
    // Declared before workingFolder and therefore destroyed after it; swapping the two would
    // remove the folder while it is still the working one.
    TempFolder emptyFolder;
    std::optional<CWorkingFolder> workingFolder;
};

TEST_F(RenderTargetListTest, ReadsSizedNamedItemsAndKeepsTheLaterOfAName) {
    ASSERT_TRUE(g_RenderTargetList.Load());
    // Six items are listed. "flat" has a width of 0, one has no name, and the two called "twice"
    // share an entry, which leaves three.
    EXPECT_EQ(g_RenderTargetList.targets.size(), 3u) << "no size or no name: skipped";
    TRenderTargetEntry* full = g_RenderTargetList.FindTarget("full");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->displayFormat);
    EXPECT_NE(full->target, nullptr);
    ASSERT_NE(full->sprite, nullptr);
    EXPECT_FLOAT_EQ(full->sprite->width, 32.0f);
    EXPECT_FALSE(g_RenderTargetList.FindTarget("plain")->displayFormat);
    EXPECT_EQ(g_RenderTargetList.FindTarget("flat"), nullptr);
    EXPECT_EQ(g_RenderTargetList.FindTarget("twice")->width, 12);
    EXPECT_EQ(g_RenderTargetList.FindTarget(nullptr), nullptr);

    // A refused CreateTarget returns false and leaves the listed entry at its size of 32. A target
    // made on demand has displayFormat set, though no Original attribute asked for it.
    EXPECT_FALSE(g_RenderTargetList.CreateTarget("full", 64, 64)) << "a name from the list";
    EXPECT_EQ(full->width, 32);
    EXPECT_TRUE(g_RenderTargetList.CreateTarget("extra", 10, 10));
    EXPECT_TRUE(g_RenderTargetList.FindTarget("extra")->displayFormat);

    // The item is valid and only the root element differs from Targets, so the root alone causes
    // the refusal.
    Files()["wrong.xml"] = "<Target><Item name=\"a\" Width=\"1\" Height=\"1\"/></Target>";
    EXPECT_FALSE(g_RenderTargetList.LoadFile("wrong.xml"));
    EXPECT_FALSE(g_RenderTargetList.LoadFile("missing.xml"));
}

TEST_F(RenderTargetListTest, ReleaseKeepsEntriesAndRecreateRebuildsThem) {
    ASSERT_TRUE(g_RenderTargetList.Load());
    g_RenderTargetList.ReleaseAll();
    // The entry is fetched once and used again after RecreateAll, which has to fill the same entry
    // in place for this pointer to stay valid.
    TRenderTargetEntry* full = g_RenderTargetList.FindTarget("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->target, nullptr);
    EXPECT_EQ(full->sprite, nullptr);
    g_RenderTargetList.RecreateAll();
    EXPECT_NE(full->target, nullptr);
    ASSERT_NE(full->sprite, nullptr);
    // The sprite must draw from the texture of the rebuilt target; one still tied to the released
    // target would point at a texture that is gone.
    EXPECT_EQ(full->sprite->quad.tex, engine->Target_GetTexture(full->target));
    EXPECT_EQ(full->width, 32);
}

} // namespace
