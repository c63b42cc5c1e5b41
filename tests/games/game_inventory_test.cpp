// The inventory slot of a type and the emotion range of scene objects, read from their descriptions; the
// flights of picked-up objects into the inventory and their arrival; whether the whole location is done.
#include "controller/controller_callbacks.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/base_game.h"
#include "games/game_adapter.h"
#include "games_fixture.h"
#include "gui/base_gui.h"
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
        profile->progress.GetInventoryState(g_PlayState.currentPlayer).stage_value = c.emotion;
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
        return FindNamedCounter(profile->progress.GetInventoryState(g_PlayState.currentPlayer).items,
                                "apple");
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

// A flight started by the game of a mini-window belongs to the host game under the window, which keeps
// advancing it after the window closes.
TEST_F(Flights, AWindowGamesFlightBelongsToItsHost) {
    ASSERT_NE(MakeProfile(), nullptr);
    AddInventory();
    CGameAdapter host(std::make_unique<TestFindGame>());
    CGameAdapter window(std::make_unique<TestFindGame>());
    CGameAdapter alone(std::make_unique<TestFindGame>());
    g_PlayState.currentGame = &host;
    g_MiniGameWindows.windowGame = &window;
    const qelVector from(10, 10);
    FlyObjectToInventory("apple", window.Game(), &from, 0, false, nullptr, 0, false, true);
    EXPECT_TRUE(window.Game()->flyingObjects.empty());
    EXPECT_EQ(host.Game()->flyingObjects.size(), 1u);
    // Any other game keeps its own flights.
    FlyObjectToInventory("apple", alone.Game(), &from, 0, false, nullptr, 0, false, true);
    EXPECT_EQ(alone.Game()->flyingObjects.size(), 1u);
    EXPECT_EQ(host.Game()->flyingObjects.size(), 1u);
    g_MiniGameWindows.windowGame = nullptr;
    g_PlayState.currentGame = nullptr;
}

// A picked-up item flies onto the icon its slot will show: the strip draws the icon unscaled with its hot
// spot on the slot's corner (the strip's resting place and hot spot, then the slots before it). The flight
// moves the sprite's anchor (its hot spot, else its corner) and lands the picture's middle on the icon's
// middle, so that the picture fading out there and the icon fading in share their middle: the 16 x 16 icon
// flown aims its anchor at the slot's corner, with or without a hot spot.
TEST_F(Flights, AnItemFliesOntoTheIconOfItsSlot) {
    ASSERT_NE(MakeProfile(), nullptr);
    struct Case {
        bool horizontal;
        int before;
        qelVector hot;
        qelVector target;
    } cases[] = {
        {true, 0, {0, 0}, {200 + 5, 50 + 6}},
        {true, 2, {0, 0}, {200 + 5 + 2 * 40, 50 + 6}},
        {false, 1, {0, 0}, {200 + 5, 50 + 6 + 30}},
        {true, 0, {4, 6}, {200 + 5, 50 + 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.before << " " << c.hot.x);
        qelSprite* icon = g_worldObjectManager.GetLocationSprite("icon");
        ASSERT_NE(icon, nullptr);
        icon->hotX = c.hot.x;
        icon->hotY = c.hot.y;
        CInventory* inventory = AddInventory();
        inventory->home = qelVector(200, 50);
        inventory->position = qelVector(900, 900);
        inventory->hotSpot = qelVector(5, 6);
        inventory->segmentWidth = 40;
        inventory->segmentHeight = 30;
        inventory->horizontal = c.horizontal;
        for (int i = 0; i < c.before; ++i)
            inventory->AddExtraName("other" + std::to_string(i), i);
        TestFindGame game;
        const qelVector from(100, 100);
        FlyObjectToInventory("apple", &game, &from, 0, false, nullptr, 0, false, true);
        ASSERT_EQ(game.flyingObjects.size(), 1u);
        EXPECT_EQ(game.flyingObjects[0]->index, c.before);
        auto* fly = dynamic_cast<CSpriteEffectCurveFly*>(game.flyingObjects[0]->effect.get());
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->target.x, c.target.x);
        EXPECT_EQ(fly->target.y, c.target.y);
        g_GuiManager.Reset();
    }
}

// Palette pick-ups and notes fade toward their panel instead of flying into the strip: the palette's
// flight is counted in the item list and aims at the palette plus half the icon; a note aims at the
// middle of the notepad button and belongs to the current game.
TEST_F(Flights, PaletteAndNotesFadeTowardTheirPanels) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    AddInventory();
    auto* palette = new CBaseGui;
    palette->name = "main_palette";
    palette->position = qelVector(300, 40);
    g_GuiManager.layers[2]->controls.push_back(palette);

    TestFindGame game;
    const qelVector from(100, 100);
    FlyObjectToPalette("apple", &game, &from, 0, false, nullptr, 0.0f, true, true, true);
    ASSERT_NE(Item(profile), nullptr);
    ASSERT_EQ(game.flyingObjects.size(), 1u);
    const TFlyingObject& flight = *game.flyingObjects[0];
    EXPECT_TRUE(flight.newItem);
    EXPECT_TRUE(flight.intoInventory);
    EXPECT_EQ(flight.type, "apple");
    auto* fade = dynamic_cast<CScaleFadeEffect*>(flight.effect.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->targetPoint.x, 308.0f);
    EXPECT_EQ(fade->targetPoint.y, 48.0f);
    EXPECT_EQ(fade->targetScale, 140.0f);
    EXPECT_EQ(fade->position.x, 100.0f);
    EXPECT_EQ(fade->sprite, g_worldObjectManager.GetLocationSprite("icon"));
    // Without the show-sprite flag only the particle flies; an unknown name starts nothing.
    FlyObjectToPalette("apple", &game, &from, 0, false, nullptr, 2.0f, false, true, false);
    ASSERT_EQ(game.flyingObjects.size(), 2u);
    EXPECT_EQ(game.flyingObjects[1]->effect->sprite, nullptr);
    EXPECT_FALSE(game.flyingObjects[1]->newItem);
    FlyObjectToPalette("ghost", &game, &from, 0, false, nullptr, 0.0f, false, true, true);
    EXPECT_EQ(game.flyingObjects.size(), 2u);

    CGameAdapter current(std::make_unique<TestFindGame>());
    g_PlayState.currentGame = &current;
    CBaseGui button;
    button.position = qelVector(500, 20);
    button.rect.width = 40;
    button.rect.height = 20;
    Field(0, 0, 200, 200, current.Game());
    CWorldObject* note = g_worldObjectManager.CreateObjectAt("a", 60, 70, current.Game());
    ASSERT_NE(note, nullptr);
    FlyNoteToNotepad(&button, note, &game, 0.0f);
    FlyNoteToNotepad(nullptr, note, &game, 0.0f);
    FlyNoteToNotepad(&button, nullptr, &game, 0.0f);
    EXPECT_EQ(game.flyingObjects.size(), 2u);
    ASSERT_EQ(current.Game()->flyingObjects.size(), 1u);
    auto* noteFade = dynamic_cast<CScaleFadeEffect*>(current.Game()->flyingObjects[0]->effect.get());
    ASSERT_NE(noteFade, nullptr);
    EXPECT_EQ(noteFade->targetPoint.x, 520.0f);
    EXPECT_EQ(noteFade->targetPoint.y, 30.0f);
    EXPECT_EQ(noteFade->position.x, 60.0f);
    EXPECT_EQ(noteFade->position.y, 70.0f);
    EXPECT_TRUE(current.Game()->flyingObjects[0]->intoInventory);
    g_PlayState.currentGame = nullptr;
}

// Until the player has met the inventory (with "first_inventory_kill"), the item flies to the button that
// opens it: the button's centre less half the sprite's width; afterwards to its slot.
TEST_F(Flights, TheFirstItemFliesToTheInventoryButton) {
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    AddInventory();
    auto* panel = new CBaseGui;
    panel->name = "toolbar_panel";
    g_GuiManager.layers[2]->controls.push_back(panel);
    CInterface panelChildren;
    auto* button = new CBaseGui;
    button->name = "InventoryBtn2";
    button->position = qelVector(600, 700);
    button->rect.width = 40;
    button->rect.height = 40;
    panelChildren.controls.push_back(button);
    panel->AttachChildInterface(77, &panelChildren);

    const qelVector atButton(600 + 20 - 8, 700 + 20);
    struct Case {
        bool kill, introduced, hintShown;
        bool toButton;
    } cases[] = {{true, false, false, true},
                 {false, false, false, false},
                 {true, true, false, false},
                 {true, false, true, false}};
    for (const Case& c : cases) {
        g_GameParams.first_inventory_kill = c.kill;
        profile->settings.inventory_introduced = c.introduced;
        profile->progress.toolbar_hint_shown = c.hintShown;
        TestFindGame game;
        const qelVector from(100, 100);
        FlyObjectToInventory("apple", &game, &from, 0, false, nullptr, 0, false, true);
        ASSERT_EQ(game.flyingObjects.size(), 1u);
        auto* fly = dynamic_cast<CSpriteEffectCurveFly*>(game.flyingObjects[0]->effect.get());
        ASSERT_NE(fly, nullptr);
        EXPECT_EQ(fly->target == atButton, c.toButton)
            << c.kill << c.introduced << c.hintShown << " target " << fly->target.x << "," << fly->target.y;
    }
    g_GameParams.first_inventory_kill = false;
    panel->AttachChildInterface(-1, nullptr);
}

// The things a won level gives: closed with OK, the after-level pick-up lets each listed thing that has a
// description fly from its picture into the strip, in list order, through the game's own adapter. The
// pick-up counted them in the player's item list as it opened, so each is held once after its landing, and
// once too when the list did not hold it yet.
TEST_F(Flights, ThingsGivenAfterTheLevelFlyFromThePickUpAndAreHeldOnce) {
    Files()["o/p.xml"] = "<Object><name>p</name><name_desc>p</name_desc><type>pear</type><states>"
                         "<state><sprite>pic.png</sprite></state></states><sprite>pic.png</sprite>"
                         "<sprite_icon>icon</sprite_icon><layer>1</layer></Object>";
    Files()["both/Objects.xml"] = "<Objects><Object>o/a.xml</Object><Object>o/p.xml</Object></Objects>";
    Files()["both/Objects.res"] = Files()["loc/Objects.res"];
    g_worldObjectManager.LoadLocation("both/Objects.xml", "both/Objects.res");
    ASSERT_NE(g_worldObjectManager.GetDescByType("pear"), nullptr);
    TProfile* profile = MakeProfile();
    ASSERT_NE(profile, nullptr);
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    const auto held = [&](const char* type) {
        const TInventoryItem* item = FindNamedCounter(items, type);
        return item ? item->count : 0;
    };
    // The pick-up is closed from outside its children, or by a click on its picture while its children are
    // updated, their positions then moved to the screen.
    struct Case {
        bool countedByThePickUp;
        qelVector imageAt;
    };
    for (const Case& c : {Case{true, {136, 64}}, Case{false, {136, 64}}, Case{true, {436, 264}}}) {
        const bool countedByThePickUp = c.countedByThePickUp;
        SCOPED_TRACE(testing::Message() << countedByThePickUp << " " << c.imageAt.x);
        items.clear();
        CInventory* inventory = AddInventory();
        auto* dialog = new CBaseGui;
        dialog->name = "Get_Object_After_Level";
        dialog->position = qelVector(300, 200);
        g_GuiManager.layers[2]->controls.push_back(dialog);
        CInterface dialogChildren;
        auto* image = new CBaseGui;
        image->name = "MainImage";
        image->position = c.imageAt;
        dialogChildren.controls.push_back(image);
        dialog->AttachChildInterface(78, &dialogChildren);

        TGame record;
        record.inventory_finish.list = {"pear", "ghost", "apple"};
        record.inventory_finish.delta_obj = qelVector(136, 64);
        if (countedByThePickUp)
            for (const std::string& name : record.inventory_finish.list)
                items.AddItem(name, -1, -1, 0, -1);
        CGameAdapter game(std::make_unique<TestFindGame>());
        g_PlayState.currentGame = &game;
        g_PlayState.currentGameDesc = &record;
        FinishLevelInventory();

        std::vector<TFlyingObject*> flights;
        for (const auto& flight : game.Game()->flyingObjects)
            flights.push_back(flight.get());
        ASSERT_EQ(flights.size(), 2u) << "a name without description gives no flight";
        EXPECT_EQ(flights[0]->type, "pear");
        EXPECT_EQ(flights[1]->type, "apple");
        // They leave from the picture's place on the screen.
        for (TFlyingObject* flight : flights) {
            EXPECT_EQ(flight->start.x, 300.0f + 136.0f);
            EXPECT_EQ(flight->start.y, 200.0f + 64.0f);
        }
        EXPECT_EQ(held("pear"), 1);
        EXPECT_EQ(held("apple"), 1);
        while (!game.Game()->flyingObjects.empty())
            ASSERT_TRUE(game.Game()->PutIntoInventory(game.Game()->flyingObjects.front().get()));
        EXPECT_EQ(held("pear"), 1) << "a landing counts nothing more";
        EXPECT_EQ(held("apple"), 1);
        EXPECT_NE(inventory->FindElementIndex("pear"), -1);
        EXPECT_NE(inventory->FindElementIndex("apple"), -1);

        // A level that gives nothing starts no flight.
        record.inventory_finish.list.clear();
        FinishLevelInventory();
        EXPECT_TRUE(game.Game()->flyingObjects.empty());
        g_PlayState.currentGame = nullptr;
        g_PlayState.currentGameDesc = nullptr;
        dialog->AttachChildInterface(-1, nullptr);
        g_GuiManager.Reset();
    }
}

TEST_F(GameInventory, LocationIsCompletedWhenEverySubLocationEndsOnItsLastGame) {
    g_PlayState.currentLocation = TLocation();
    for (int n : {0, 1}) {
        TSubLocation sub;
        sub.n = n;
        for (int g : {0, 1}) {
            TGame game;
            game.n = g;
            sub.Games.push_back(game);
        }
        g_PlayState.currentLocation.Location.push_back(sub);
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
    g_PlayState.currentLocation = TLocation();
}

} // namespace
