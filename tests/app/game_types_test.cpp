// The game-type tables of the three game libraries against the factory they fill: each registers exactly
// its rows, together they give every type a class once up to the factory's limit, and each row's
// constructor makes the class the row names.
#include "controller/game_factory.h"
#include "fixtures/game_types.h"
#include "games/game_adapter.h"
#include "match3/match3_game.h"
#include "minigames/mini_game_adapter.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <typeinfo>

namespace {

struct TGameLibrary {
    const char* name;
    std::span<const TGameTypeEntry> (*table)();
    void (*registerTypes)();
};

const TGameLibrary kGameLibraries[] = {
    {"games", &GameTypeTable, &RegisterGameTypes},
    {"minigames", &MiniGameTypeTable, &RegisterMiniGameTypes},
    {"match3", &Match3GameTypeTable, &RegisterMatch3GameTypes},
};

std::string GameClassNameOf(const CBaseGame& game) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(game).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(game).name();
    std::free(demangled);
    return name;
}

class GameTypeTables : public ::testing::Test {
protected:
    void SetUp() override { ClearGameTypes(); }
    void TearDown() override { ClearGameTypes(); }
};

// The checks each library's table passes when it compiles refuse the type that starts no game, types out
// of range, a type twice and a row without a constructor.
constexpr GameConstructor kNoConstructor = nullptr;
constexpr GameConstructor kSomeConstructor = [] { return static_cast<IAdventureGame*>(nullptr); };
constexpr TGameTypeEntry kGoodTable[] = {{0, "A", kSomeConstructor}, {kMaxGameType, "B", kSomeConstructor}};
constexpr TGameTypeEntry kNoGameTable[] = {{game_type::kNoGame, "A", kSomeConstructor}};
constexpr TGameTypeEntry kAboveTable[] = {{kMaxGameType + 1, "A", kSomeConstructor}};
constexpr TGameTypeEntry kBelowTable[] = {{-1, "A", kSomeConstructor}};
constexpr TGameTypeEntry kTwiceTable[] = {
    {5, "A", kSomeConstructor}, {7, "B", kSomeConstructor}, {5, "C", kSomeConstructor}};
constexpr TGameTypeEntry kWithoutConstructorTable[] = {{5, "A", kNoConstructor}};
static_assert(IsValidGameTypeTable(kGoodTable));
static_assert(MaxGameTypeOf(kGoodTable) == kMaxGameType);
static_assert(MaxGameTypeOf(std::span<const TGameTypeEntry>{}) == -1);
static_assert(!IsValidGameTypeTable(kNoGameTable));
static_assert(!IsValidGameTypeTable(kAboveTable));
static_assert(!IsValidGameTypeTable(kBelowTable));
static_assert(!IsValidGameTypeTable(kTwiceTable));
static_assert(!IsValidGameTypeTable(kWithoutConstructorTable));

} // namespace

TEST_F(GameTypeTables, EachLibraryRegistersExactlyItsRows) {
    for (const TGameLibrary& library : kGameLibraries) {
        SCOPED_TRACE(library.name);
        ClearGameTypes();
        library.registerTypes();
        const std::span<const TGameTypeEntry> table = library.table();
        ASSERT_FALSE(table.empty());
        std::set<int> listed;
        for (const TGameTypeEntry& entry : table) {
            EXPECT_EQ(RegisteredGameConstructor(entry.type), entry.make) << "type " << entry.type;
            listed.insert(entry.type);
        }
        for (int type = 0; type <= kMaxGameType; ++type)
            EXPECT_EQ(IsGameTypeRegistered(type), listed.count(type) > 0) << "type " << type;
    }
}

TEST_F(GameTypeTables, TogetherEveryTypeHasOneClassUpToTheLimit) {
    std::map<int, int> rows;
    int highest = -1;
    for (const TGameLibrary& library : kGameLibraries)
        for (const TGameTypeEntry& entry : library.table()) {
            ++rows[entry.type];
            highest = std::max(highest, entry.type);
        }
    EXPECT_EQ(highest, kMaxGameType);
    for (int type = 0; type <= kMaxGameType; ++type)
        EXPECT_EQ(rows[type], type == game_type::kNoGame ? 0 : 1) << "type " << type;
    EXPECT_EQ(rows.size(), static_cast<size_t>(kMaxGameType + 1));

    // Registered all together, the factory makes a game of every type but the one that starts none.
    for (const TGameLibrary& library : kGameLibraries)
        library.registerTypes();
    for (int type = -1; type <= kMaxGameType + 1; ++type) {
        const bool expected = type >= 0 && type <= kMaxGameType && type != game_type::kNoGame;
        EXPECT_EQ(CreateGame(type) != nullptr, expected) << "type " << type;
    }
}

TEST_F(GameTypeTables, EachRowMakesTheClassItNames) {
    for (const TGameLibrary& library : kGameLibraries)
        for (const TGameTypeEntry& entry : library.table()) {
            const std::unique_ptr<IAdventureGame> game(entry.make());
            const CBaseGame* made = GameOf(game.get());
            ASSERT_NE(made, nullptr) << "type " << entry.type;
            EXPECT_EQ(GameClassNameOf(*made), entry.name) << "type " << entry.type;
        }
}
