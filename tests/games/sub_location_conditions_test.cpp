// The condition language of sub-locations: extraction and parsing of condition texts, the table built
// from a location, and the evaluation of each kind against the current player's progress.
#include "games/sub_location_conditions.h"
#include "games_fixture.h"

#include <gtest/gtest.h>

namespace {

// Follows a condition from its text to its verdict. A keyword picks the value out of a text such
// as "game:2|5", the value is parsed by kind into one or two parts, and BuildSubLocationConditions
// files the results in a global table by sub-location number and kind. IsSubLocationEnabled then
// weighs that table against the current profile's progress, so the table has to be rebuilt
// whenever the dependency texts change. The last test reads level and text straight from a
// progress record and needs no profile.
TEST(SubLocationConditionText, ValuesAndParts) {
    struct Case {
        const char* keyword;
        std::string text;
        std::string value;
    } values[] = {{"subloc", "subloc:3", "3"}, {"game", "game:2|5", "2|5"},
                  {"sub", "subloc:3", "3"},    {"window", "finish_window:w", "w"},
                  {"game", "game", ""},        {"min_emotion", "other:1", ""}};
    // A keyword may match inside a longer word: "sub" finds "subloc:3" and "window" finds
    // "finish_window:w". A text without the keyword, or without a value after it, gives an empty
    // string.
    for (const Case& c : values)
        EXPECT_EQ(ExtractConditionValue(c.keyword, c.text), c.value) << c.keyword << " in " << c.text;

    TSubLocationCondition out;
    EXPECT_TRUE(ParseConditionValue(1, "2|5", out));
    EXPECT_EQ(out.first, "2");
    EXPECT_EQ(out.second, "5");
    // Kind 2 needs both parts, so a value without '|' is refused; 7 is not a known kind.
    EXPECT_FALSE(ParseConditionValue(2, "3", out));
    EXPECT_FALSE(ParseConditionValue(7, "3", out));
    EXPECT_TRUE(ParseConditionValue(0, "4", out));
    EXPECT_EQ(out.first, "4");
    // The same record held "5" from the earlier pair, so a single value must also clear the second
    // part.
    EXPECT_EQ(out.second, "");
}

// Texts are sorted into the table by keyword, and those that match no keyword or fail to parse
// leave no entry.
TEST(SubLocationConditionText, TableTakesEveryKindFound) {
    TLocation location;
    location.Location.resize(3);
    location.Location[0].n = 1;
    location.Location[0].enable_work_dependes = {"finish_window:w1", "subloc:2"};
    location.Location[1].n = 2;
    location.Location[2].n = 3;
    // "game:bad" lacks the '|' its kind requires and "nothing" holds no keyword, so sub-location 3
    // gets no entry in the table.
    location.Location[2].enable_work_dependes = {"game:bad", "nothing"};
    // The three are one from "subloc:2" and two from "finish_window:w1", all belonging to
    // sub-location 1.
    EXPECT_EQ(BuildSubLocationConditions(location), 3);
    // "finish_window" also gives a "window" condition; "subloc" reaches "sub" but has no '|'.
    ASSERT_EQ(SubLocationConditionTable.size(), 1u);
    // The key is the sub-location's n, not its index in the vector: the element at index 0 is
    // found under 1.
    const auto& kinds = SubLocationConditionTable[1];
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds.at(0).at(0).first, "2");
    EXPECT_EQ(kinds.at(3).at(0).first, "w1");
    EXPECT_EQ(kinds.at(4).at(0).first, "w1");
}

using SubLocationConditions = GamesTest;

// For "game:2|5" the player's level in sub-location 2 must be above 5: 5 fails and 6 passes, while
// a completed sub-location passes even at level 1. A finish_window mark must be present and not
// zero. "sub:cellar|7" is met by either the number 7 in a sub-location's number_set or the player
// flag "cellar". Only the emotion limits report their failure through the extra flag as well.
TEST_F(SubLocationConditions, EvaluatedAgainstTheProgress) {
    TLocation location;
    location.Location.resize(2);
    location.Location[0].n = 1;
    location.Location[1].n = 4;
    struct Case {
        std::string condition;
        std::function<void(TPlayerProgress&)> progress;
        bool enabled;
        bool emotionOk;
    } cases[] = {
        {"", [](TPlayerProgress&) {}, true, true},
        {"subloc:2", [](TPlayerProgress&) {}, false, true},
        {"subloc:2", [](TPlayerProgress& p) { p.sub_location_states[2].completed = true; }, true, true},
        {"game:2|5", [](TPlayerProgress& p) { p.sub_location_states[2].game_by_player[0] = 5; }, false, true},
        {"game:2|5", [](TPlayerProgress& p) { p.sub_location_states[2].game_by_player[0] = 6; }, true, true},
        {"game:2|5",
         [](TPlayerProgress& p) {
             p.sub_location_states[2].game_by_player[0] = 1;
             p.sub_location_states[2].completed = true;
         },
         true, true},
        {"finish_window:w", [](TPlayerProgress&) {}, false, true},
        {"finish_window:w", [](TPlayerProgress& p) { p.object_marks["w"] = 0; }, false, true},
        {"finish_window:w", [](TPlayerProgress& p) { p.object_marks["w"] = 1; }, true, true},
        {"sub:cellar|7", [](TPlayerProgress& p) { p.sub_location_states[3].number_set.insert(7); }, true,
         true},
        {"sub:cellar|7", [](TPlayerProgress& p) { p.player_flags.insert("cellar"); }, true, true},
        {"sub:cellar|7", [](TPlayerProgress&) {}, false, true},
        {"min_emotion:70", [](TPlayerProgress&) {}, true, true},
        {"max_emotion:69", [](TPlayerProgress&) {}, false, false},
    };
    for (const Case& c : cases) {
        // A fresh profile for each case keeps progress such as a completed sub-location 2 from
        // satisfying the cases after it.
        g_ProfileManager.Reset();
        TProfile* profile = MakeProfile();
        ASSERT_NE(profile, nullptr);
        c.progress(profile->progress);
        location.Location[1].enable_work_dependes.clear();
        if (!c.condition.empty())
            location.Location[1].enable_work_dependes.push_back(c.condition);
        // Rebuilding replaces the former conditions; if they piled up, the unmet "sub:cellar|7"
        // would still block the min_emotion case that follows it.
        BuildSubLocationConditions(location);
        // Starts as true because a failure of any other kind is expected to leave it so.
        bool emotionOk = true;
        EXPECT_EQ(IsSubLocationEnabled(4, location, &emotionOk), c.enabled) << c.condition;
        EXPECT_EQ(emotionOk, c.emotionOk) << c.condition;
    }
    // A number the location does not hold is disabled; without a profile every condition fails.
    EXPECT_FALSE(IsSubLocationEnabled(9, location, nullptr));
    g_ProfileManager.Reset();
    // The untouched profile above passed a minimum of 70, so a minimum of 0 can fail here only for
    // want of a profile.
    location.Location[1].enable_work_dependes = {"min_emotion:0"};
    BuildSubLocationConditions(location);
    EXPECT_FALSE(IsSubLocationEnabled(4, location, nullptr));
    // Sub-location 1 has no conditions, so it stays enabled even without a profile.
    EXPECT_TRUE(IsSubLocationEnabled(1, location, nullptr));
}

// Conditions of one kind are joined by "and". They are looked up in the progress, so sub-locations
// 2 and 3 need not be part of the location itself.
TEST_F(SubLocationConditions, BothConditionsOfAKindMustHold) {
    MakeProfile()->progress.sub_location_states[2].completed = true;
    TLocation location;
    location.Location.resize(1);
    location.Location[0].n = 1;
    location.Location[0].enable_work_dependes = {"subloc:2", "subloc:3"};
    BuildSubLocationConditions(location);
    EXPECT_FALSE(IsSubLocationEnabled(1, location, nullptr));
    g_ProfileManager.GetCurrentProfile()->progress.sub_location_states[3].completed = true;
    EXPECT_TRUE(IsSubLocationEnabled(1, location, nullptr));
}

// The level is the current player's entry in game_by_player, or -1 when the sub-location or the
// player has none. The text is looked up by its own key and does not affect the level.
TEST(SubLocationProgress, LevelAndTextOfASubLocation) {
    TPlayerProgress progress;
    progress.player_index = 1;
    TSavedGameState& state = progress.sub_location_states[3];
    state.game_by_player[0] = 4;
    state.game_by_player[1] = 6;
    state.texts_by_game[2] = "board";
    // A stored empty text still counts as found, unlike a key that is absent.
    state.texts_by_game[5] = "";
    struct Case {
        int n;
        int key;
        int level;
        bool found;
        std::string text;
    } cases[] = {{3, 2, 6, true, "board"}, {3, 5, 6, true, ""}, {3, 9, 6, false, ""}, {4, 2, -1, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.key));
        EXPECT_EQ(GetLocationLevel(progress, c.n), c.level);
        // Filled beforehand to show that a failed lookup clears the out string and does not leave
        // the old text in it.
        std::string text = "left over";
        EXPECT_EQ(GetLocationText(progress, c.n, c.key, text), c.found);
        EXPECT_EQ(text, c.text);
    }
    // The level follows the progress's player.
    progress.player_index = 0;
    EXPECT_EQ(GetLocationLevel(progress, 3), 4);
    state.game_by_player.erase(0);
    EXPECT_EQ(GetLocationLevel(progress, 3), -1);
}

} // namespace
