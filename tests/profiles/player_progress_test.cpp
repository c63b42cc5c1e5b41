// Inventory item operations and the progress record's own operations.
#include "profile_fixture.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"

namespace {

// Checks inventory handling from single lists up to the profile that owns them. Item builds the
// entries, and two tables run AddItem and RemoveItem on short lists and compare what is left,
// order included. The later tests go through TPlayerProgress, which creates inventories on demand
// and clears part of itself between locations, and then through TProfile, which removes items for
// the current player. Each test builds its own records, so none depends on another.
TInventoryItem Item(const std::string& name, int count, int reserve = 0) {
    TInventoryItem item;
    item.name = name;
    item.count = count;
    item.reserve = reserve;
    return item;
}

// Each case starts from a 1, b 2, c 1. A held name ignores both position and count: adding b with
// count 5 gives 3, and b stays second. Only a new name uses them, and position 3, the size of the
// list, appends just as a negative one does.
TEST(InventoryItemListTest, AddItemTable) {
    struct Case {
        const char* what;
        std::string name;
        int position;
        int count;
        std::vector<std::pair<std::string, int>> expected;
    };
    const Case cases[] = {
        {"held name rises by one, not by the count", "b", 0, 5, {{"a", 1}, {"b", 3}, {"c", 1}}},
        {"new name before the position", "n", 1, 4, {{"a", 1}, {"n", 4}, {"b", 2}, {"c", 1}}},
        {"count -1 means one", "n", 0, -1, {{"n", 1}, {"a", 1}, {"b", 2}, {"c", 1}}},
        {"negative position appends", "n", -1, 2, {{"a", 1}, {"b", 2}, {"c", 1}, {"n", 2}}},
        {"position at the end appends", "n", 3, 2, {{"a", 1}, {"b", 2}, {"c", 1}, {"n", 2}}},
    };
    for (const Case& c : cases) {
        TInventoryItemList list;
        list.push_back(Item("a", 1));
        list.push_back(Item("b", 2));
        list.push_back(Item("c", 1));
        list.AddItem(c.name, c.position, c.count, 7, 9);
        ASSERT_EQ(list.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].name, c.expected[i].first) << c.what;
            EXPECT_EQ(list[i].count, c.expected[i].second) << c.what;
        }
        // The last two arguments, 7 and 9, are looked for on a new entry only; pending has no
        // argument and starts at 0.
        if (c.name == "n") {
            const TInventoryItem* added = FindNamedCounter(list, "n");
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->value_b, 7);
            EXPECT_EQ(added->link, 9);
            EXPECT_EQ(added->pending, 0);
        }
    }
}

// A plain removal takes one from the reserve while there is any, and the count stays: count 1,
// reserve 2 becomes count 1, reserve 1. With no reserve the count falls, and an entry reaching 0
// is erased. When the count does not reach 0 the search goes on, so x 3, y 1, x 1 loses one from
// both x entries and the second disappears.
TEST(InventoryItemListTest, RemoveItemTable) {
    struct Case {
        const char* what;
        std::vector<TInventoryItem> before;
        bool force;
        std::vector<TInventoryItem> after;
    };
    const Case cases[] = {
        {"reserve goes first", {Item("x", 1, 2)}, false, {Item("x", 1, 1)}},
        {"last one erases", {Item("x", 1)}, false, {}},
        {"count left keeps the entry", {Item("x", 3)}, false, {Item("x", 2)}},
        {"force erases at any count", {Item("x", 3)}, true, {}},
        {"count left goes on to a later entry of the name",
         {Item("x", 3), Item("y", 1), Item("x", 1)},
         false,
         {Item("x", 2), Item("y", 1)}},
        {"absent name changes nothing", {Item("y", 1)}, false, {Item("y", 1)}},
    };
    for (const Case& c : cases) {
        TInventoryItemList list;
        list.assign(c.before.begin(), c.before.end());
        list.RemoveItem("x", c.force);
        EXPECT_EQ(std::vector<TInventoryItem>(list.begin(), list.end()), c.after) << c.what;
    }
}

TEST(PlayerProgressTest, NewRecordDefaults) {
    TPlayerProgress p;
    EXPECT_TRUE(p.tutorial_on);
    // -1 stands for no game; 0 could not, being an ordinary number.
    EXPECT_EQ(p.player0_game, -1);
    EXPECT_EQ(p.player1_game, -1);
    ASSERT_EQ(p.notepad_pages.size(), 2u);
    EXPECT_TRUE(p.notepad_pages.at(0).empty());
    EXPECT_TRUE(p.notepad_pages.at(1).empty());
    TSavedGameState s;
    EXPECT_EQ(s.game_by_player, (std::map<int, int>{{0, -1}, {1, -1}}));
    EXPECT_EQ(s.timer, 1000.0f);
}

TEST(PlayerProgressTest, GetInventoryStateCreatesOnce) {
    TPlayerProgress p;
    TInventoryState& state = p.GetInventoryState(3);
    EXPECT_EQ(state.id, 3);
    EXPECT_EQ(state.stage_value, 70);
    EXPECT_EQ(state.return_sub_location, -1);
    EXPECT_EQ(state.match3_type, -1);
    state.value_a = 5;
    // The second call has to return the very same object, or the value set through the first
    // reference would be lost.
    EXPECT_EQ(&p.GetInventoryState(3), &state);
    EXPECT_EQ(p.inventories.size(), 1u);
    EXPECT_EQ(p.FindGameState(1), nullptr);
}

TEST(PlayerProgressTest, ResetForNextLocationKeepsWhatCarriesOver) {
    TPlayerProgress p;
    p.achievement_values["gold"] = 2;
    p.found_global_objects["key"] = {"part"};
    p.notepad_pages[0] = {4};
    p.first_game_started = true;
    p.game_finished_once = true;
    p.score = 900;
    p.free_play_unlocked = true;
    p.money = 50;
    // The inventory and the room state are filled only so that the reset has something to clear.
    p.GetInventoryState(0).items.AddItem("coin", -1, 1, 0, -1);
    p.sub_location_states[1] = TSavedGameState();
    p.location_name = "Town";
    p.ResetForNextLocation();
    EXPECT_EQ(p.achievement_values.at("gold"), 2);
    EXPECT_EQ(p.found_global_objects.at("key").count("part"), 1u);
    EXPECT_EQ(p.notepad_pages.at(0), std::vector<int>{4});
    EXPECT_TRUE(p.first_game_started && p.game_finished_once && p.free_play_unlocked);
    EXPECT_EQ(p.score, 900);
    // Money belongs to the location and goes back to 0, while the score runs on through the whole
    // game.
    EXPECT_EQ(p.money, 0);
    EXPECT_TRUE(p.inventories.empty());
    EXPECT_TRUE(p.sub_location_states.empty());
    EXPECT_TRUE(p.location_name.empty());
}

TEST(PlayerProgressTest, RemoveInventoryItemOnTheCurrentPlayer) {
    TProfile profile;
    EXPECT_FALSE(profile.RemoveInventoryItem("coin"));
    EXPECT_TRUE(profile.progress.inventories.empty()) << "a lookup of an item not held changes nothing";
    profile.progress.GetInventoryState(0).items.push_back(Item("coin", 2));
    // The result tells whether the entry is gone, not whether something was taken: from count 2
    // the first call leaves 1 and returns false, the second erases the entry and returns true. The
    // emptied inventory itself stays in the record.
    EXPECT_FALSE(profile.RemoveInventoryItem("coin"));
    EXPECT_EQ(profile.progress.inventories.at(0).items.at(0).count, 1);
    EXPECT_TRUE(profile.RemoveInventoryItem("coin"));
    EXPECT_TRUE(profile.progress.inventories.at(0).items.empty());
}

} // namespace
