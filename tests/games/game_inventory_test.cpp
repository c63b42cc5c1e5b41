// The inventory slot of a type and the emotion range of scene objects, read from their descriptions; the
// flights of picked-up objects into the inventory and their arrival; whether the whole location is done.
#include "controller/game_controller_state.h"
#include "games/base_game.h"
#include "games_fixture.h"
#include "gui/game_screen.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "media/sprite_effect.h"
#include "profiles/player_progress.h"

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

// A location whose objects carry an icon from the location's resources, and a play screen holding only
// the inventory strip.
class Flights : public GamesTest {
protected:
    void SetUp() override {
        GamesTest::SetUp();
        Files()["o/a.xml"] = "<Object><name>a</name><name_desc>a</name_desc><type>apple</type><states>"
                             "<state><sprite>pic.png</sprite></state></states><sprite>pic.png</sprite>"
                             "<sprite_icon>icon</sprite_icon><layer>1</layer></Object>";
        Files()["loc/Objects.xml"] = "<Objects><Object>o/a.xml</Object></Objects>";
        Files()["loc/Objects.res"] = "Sprite icon { rect = 0, 0, 16, 16 }\n";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
        g_flightsInProgress = 0;
        g_lastPutType.clear();
    }
    void TearDown() override {
        g_GuiManager.Reset();
        g_GameScreen.separateInventory = false;
        GamesTest::TearDown();
    }
    CInventory* AddInventory() {
        g_GuiManager.layers[2] = new CInterface;
        auto* inventory = new CInventory;
        inventory->name = "inventory";
        inventory->maxVisible = 4;
        g_GuiManager.layers[2]->controls.push_back(inventory);
        g_GameScreen.separateInventory = true;
        return inventory;
    }
    const TInventoryItem* Item(TProfile* profile) {
        return FindNamedCounter(profile->progress.GetInventoryState(currentPlayer).items, "apple");
    }
};

TEST_F(Flights, ItemsAreCountedAtTheStartAndLandOneAfterTheOther) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    CInventory* inventory = AddInventory();
    TestFindGame game;
    const qelVector from(100, 100);
    FlyObjectToInventory("apple", &game, &from, 0, false, nullptr, 0, false, true);
    ASSERT_NE(Item(profile), nullptr) << "the item list counts the item as its flight starts";
    const int first = Item(profile)->count;
    FlyObjectToInventory("a", &game, &from, 0, false, nullptr, 0, false, true);
    EXPECT_EQ(Item(profile)->count, first + 1) << "a second flight of the type counts one more";
    ASSERT_EQ(game.flyingObjects.size(), 2u);
    EXPECT_EQ(g_flightsInProgress, 2);
    EXPECT_TRUE(game.flyingObjects[0]->newItem);
    EXPECT_FALSE(game.flyingObjects[1]->newItem);
    ASSERT_NE(game.flyingObjects[0]->effect, nullptr);
    EXPECT_EQ(game.flyingObjects[0]->effect->sprite, g_worldObjectManager.GetLocationSprite("icon"));

    // The first arrival puts the new item into the strip; the second refreshes it; the counter follows.
    ASSERT_TRUE(game.PutIntoInventory(game.flyingObjects[0].get()));
    EXPECT_EQ(g_lastPutType, "apple");
    EXPECT_EQ(g_flightsInProgress, 1);
    ASSERT_EQ(game.flyingObjects.size(), 1u);
    ASSERT_TRUE(game.PutIntoInventory(game.flyingObjects[0].get()));
    EXPECT_TRUE(game.flyingObjects.empty());
    EXPECT_EQ(g_flightsInProgress, 0);
    EXPECT_NE(inventory->FindElementIndex("apple"), -1);

    // More arrivals than were counted never take the counter below 0.
    FlyObjectToInventory("apple", &game, &from, 0, false, nullptr, 0, false, true);
    g_flightsInProgress = 0;
    ASSERT_TRUE(game.PutIntoInventory(game.flyingObjects[0].get()));
    EXPECT_EQ(g_flightsInProgress, 0);
}

TEST_F(Flights, NothingFliesWithoutDescriptionAndNothingLandsWithoutInventory) {
    TestFindGame game;
    const qelVector from(0, 0);
    FlyObjectToInventory("ghost", &game, &from, 0, false, nullptr, 0, false, true);
    FlyObjectToInventory("", &game, &from, 0, false, nullptr, 0, false, true);
    EXPECT_TRUE(game.flyingObjects.empty());
    // Without the strip a flight still starts, but it cannot land.
    FlyObjectToInventory("apple", &game, &from, 0, false, nullptr, 0, false, true);
    ASSERT_EQ(game.flyingObjects.size(), 1u);
    EXPECT_FALSE(game.PutIntoInventory(game.flyingObjects[0].get()));
    EXPECT_EQ(game.flyingObjects.size(), 1u);
    game.DeleteListWidgets();
    EXPECT_TRUE(game.flyingObjects.empty());
}

TEST_F(GameInventory, LocationIsCompletedWhenEverySubLocationEndsOnItsLastGame) {
    currentLocation = TLocation();
    for (int n : {0, 1}) {
        TSubLocation sub;
        sub.n = n;
        for (int g : {0, 1}) {
            TGame game;
            game.n = g;
            sub.Games.push_back(game);
        }
        currentLocation.Location.push_back(sub);
    }
    TestFindGame game;
    EXPECT_FALSE(game.IsLocationCompleted()) << "no profile";
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    auto state = [](bool completed, int gameN) {
        TSavedGameState s;
        s.completed = completed;
        s.game_by_player[0] = gameN;
        return s;
    };
    struct Case {
        std::map<int, TSavedGameState> states;
        bool completed;
        const char* what;
    } cases[] = {
        {{{0, state(true, 1)}}, false, "a sub-location without a state"},
        {{{0, state(true, 1)}, {1, state(true, 0)}}, false, "one ends before its last game"},
        {{{0, state(true, 1)}, {1, state(false, 1)}}, false, "one not completed"},
        {{{0, state(true, 1)}, {1, state(true, 1)}}, true, "both done"},
        {{{0, state(true, 1)}, {1000, state(true, 1)}}, false, "numbers from 1000 on do not count"},
    };
    for (const Case& c : cases) {
        profile->progress.sub_location_states = c.states;
        EXPECT_EQ(game.IsLocationCompleted(), c.completed) << c.what;
    }
    currentLocation = TLocation();
}

} // namespace
