// The game factory as the three game libraries fill it, from their own type tables: together the tables
// name every type number up to the factory's limit but the one that starts no game, each in exactly one
// library; each library's registration enters exactly its table; and every row's constructor makes the
// class the row names.
#include "controller/game_factory.h"
#include "fixtures/game_types.h"
#include "games/game_adapter.h"
#include "match3/match3_game.h"
#include "minigames/mini_game_types.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace {

struct TGameLibrary {
    const char* name;
    std::span<const TGameTypeEntry> (*table)();
    void (*registerTypes)();
};

const TGameLibrary kGameLibraries[] = {
    {"games", &GameTypes, &RegisterGameTypes},
    {"minigames", &MiniGameTypes, &RegisterMiniGameTypes},
    {"match3", &Match3GameTypes, &RegisterMatch3GameTypes},
};

// The class each row of a library's table names, by type number.
std::map<int, std::string> TableClasses(const TGameLibrary& library) {
    std::map<int, std::string> classes;
    for (const TGameTypeEntry& row : library.table())
        classes[row.type] = row.name;
    return classes;
}

// The rows of all three tables, by type number, with the libraries that list each.
std::map<int, std::vector<std::string>> ListedBy() {
    std::map<int, std::vector<std::string>> listed;
    for (const TGameLibrary& library : kGameLibraries)
        for (const TGameTypeEntry& row : library.table())
            listed[row.type].push_back(library.name);
    return listed;
}

std::map<int, std::string> AllTableClasses() {
    std::map<int, std::string> classes;
    for (const TGameLibrary& library : kGameLibraries)
        for (const auto& [type, name] : TableClasses(library))
            classes[type] = name;
    return classes;
}

std::string GameClassNameOf(const CBaseGame& game) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(game).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(game).name();
    std::free(demangled);
    return name;
}

// The class of the game the factory makes for each type number from just below to just above its range,
// for the types it makes one; a made game that holds no game class reads as "(no game class)".
std::map<int, std::string> ClassesMade() {
    std::map<int, std::string> made;
    for (int type = -1; type <= kMaxGameType + 1; ++type) {
        const std::unique_ptr<IAdventureGame> game = CreateGame(type);
        EXPECT_EQ(game != nullptr, IsGameTypeRegistered(type)) << "type " << type;
        if (game) {
            const CBaseGame* inner = GameOf(game.get());
            made[type] = inner ? GameClassNameOf(*inner) : "(no game class)";
        }
    }
    return made;
}

class GameTypeRegistration : public ::testing::Test {
protected:
    void SetUp() override { ClearGameTypes(); }
    void TearDown() override { ClearGameTypes(); }
};

// The checks each library's table passes when it compiles refuse the type that starts no game, types out
// of range and a type twice; a row cannot be made without a constructor (nor from a pointer that may be
// null).
IAdventureGame* SomeConstructor() {
    return nullptr;
}
constexpr TGameTypeEntry kGoodTable[] = {{0, "A", SomeConstructor}, {kMaxGameType, "B", SomeConstructor}};
constexpr TGameTypeEntry kNoGameTable[] = {{game_type::kNoGame, "A", SomeConstructor}};
constexpr TGameTypeEntry kAboveTable[] = {{kMaxGameType + 1, "A", SomeConstructor}};
constexpr TGameTypeEntry kBelowTable[] = {{-1, "A", SomeConstructor}};
constexpr TGameTypeEntry kTwiceTable[] = {
    {5, "A", SomeConstructor}, {7, "B", SomeConstructor}, {5, "C", SomeConstructor}};
static_assert(IsValidGameTypeTable(kGoodTable));
static_assert(MaxGameTypeOf(kGoodTable) == kMaxGameType);
static_assert(MaxGameTypeOf(std::span<const TGameTypeEntry>{}) == -1);
static_assert(!IsValidGameTypeTable(kNoGameTable));
static_assert(!IsValidGameTypeTable(kAboveTable));
static_assert(!IsValidGameTypeTable(kBelowTable));
static_assert(!IsValidGameTypeTable(kTwiceTable));
static_assert(!std::is_constructible_v<TGameTypeEntry, int, const char*, GameConstructor>);
static_assert(!std::is_constructible_v<TGameTypeEntry, int, const char*, std::nullptr_t>);

} // namespace

TEST_F(GameTypeRegistration, TheTablesNameEveryNumberUpToTheFactoryLimitOnceButTheOneThatStartsNoGame) {
    const std::map<int, std::vector<std::string>> listed = ListedBy();
    for (int type = -1; type <= kMaxGameType + 1; ++type) {
        const auto found = listed.find(type);
        const size_t libraries = found == listed.end() ? 0 : found->second.size();
        const bool wanted = type >= 0 && type <= kMaxGameType && type != game_type::kNoGame;
        EXPECT_EQ(libraries, wanted ? 1u : 0u) << "type " << type;
    }
    // The rows name each class once: two numbers making the same class is a row copied without its class.
    std::map<std::string, int> numberOf;
    for (const auto& [type, name] : AllTableClasses())
        EXPECT_TRUE(numberOf.emplace(name, type).second)
            << name << " named by types " << numberOf[name] << " and " << type;
}

TEST_F(GameTypeRegistration, EachLibraryRegistersItsTableAndEachRowMakesTheClassItNames) {
    for (const TGameLibrary& library : kGameLibraries) {
        SCOPED_TRACE(library.name);
        ClearGameTypes();
        library.registerTypes();
        const std::map<int, std::string> expected = TableClasses(library);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(ClassesMade(), expected);
    }
}

TEST_F(GameTypeRegistration, RegisteredTogetherEveryTypeMakesItsClass) {
    for (const TGameLibrary& library : kGameLibraries)
        library.registerTypes();
    std::map<int, std::string> made = ClassesMade();
    EXPECT_EQ(made, AllTableClasses());

    // A type taken out again makes nothing; the others still make theirs.
    RegisterGameType(game_type::kMatch3, nullptr);
    EXPECT_EQ(CreateGame(game_type::kMatch3), nullptr);
    made.erase(game_type::kMatch3);
    std::map<int, std::string> rest = ClassesMade();
    EXPECT_EQ(rest, made);
}
