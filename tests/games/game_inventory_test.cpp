// The inventory slot of a type and the emotion range of scene objects, read from their descriptions.
#include "controller/game_controller_state.h"
#include "games/base_game.h"
#include "games_fixture.h"

#include <gtest/gtest.h>

namespace {

using GameInventory = GamesTest;

TEST_F(GameInventory, SlotOfTypeAndEmotionRange) {
    LoadObjects({{"o/a.xml", ObjectXml("a", "apple", State(""))}});
    TObjectDesc* desc = g_worldObjectManager.GetDescByType("apple");
    ASSERT_NE(desc, nullptr);
    desc->inventory_slot = 3;
    TestFindGame game;
    EXPECT_EQ(game.GetInventorySlotOfType("apple"), 3);
    EXPECT_EQ(game.GetInventorySlotOfType("ghost"), -1);

    Field(0, 0, 100, 100, &game);
    CWorldObject* object = g_worldObjectManager.CreateObjectAt("a", 10, 10, &game);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(IsObjectInEmotionRange(nullptr));
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    struct Case {
        int emotion, min, max;
        bool in;
    } cases[] = {{50, 50, 60, true}, {60, 50, 60, true}, {49, 50, 60, false}, {61, 50, 60, false}};
    for (const Case& c : cases) {
        profile->progress.GetInventoryState(currentPlayer).stage_value = c.emotion;
        desc->min_emotion = c.min;
        desc->max_emotion = c.max;
        EXPECT_EQ(IsObjectInEmotionRange(object), c.in) << c.emotion;
    }
}

} // namespace
