// The game factory as the three game libraries fill it: a game of each type number made through the
// factory's create path, each library alone and all together. Every type but the one that starts no game
// makes the class it is named after, and exactly one library registers it.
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
    void (*registerTypes)();
};

const TGameLibrary kGameLibraries[] = {
    {"games", &RegisterGameTypes},
    {"minigames", &RegisterMiniGameTypes},
    {"match3", &RegisterMatch3GameTypes},
};

struct TGameClass {
    int type;
    const char* name;
};

// Each type number with the class a game of it is: the number's constant is named after its class.
const TGameClass kGameClasses[] = {
    {game_type::kFindObject, "CFindObject"},
    {game_type::kFindSilhouette, "CFindSilhouette"},
    {game_type::kCoincidenceObjects, "CCoincidenceObjects"},
    {game_type::kFindDistinction, "CFindDistinction"},
    {game_type::kPuzzleGame, "CPuzzleGame"},
    {game_type::kFindObjectLantern, "CFindObjectLantern"},
    {game_type::kFindPairObject, "CFindPairObject"},
    {game_type::kLupaFinding, "CLupaFinding"},
    {game_type::kGlassFinding, "CGlassFinding"},
    {game_type::kTag, "CTag"},
    {game_type::kFindWords, "CFindWords"},
    {game_type::kReadWords, "CReadWords"},
    {game_type::kClassicPuzzle, "CClassicPuzzle"},
    {game_type::kMatch3, "CMatch3"},
    {game_type::kFindPairMiniGame, "CFindPairMiniGame"},
    {game_type::kMemoryGame, "CMemoryGame"},
    {game_type::kOpenSafeGame, "COpenSafeGame"},
    {game_type::kObjectActionGame, "CObjectActionGame"},
    {game_type::kStrangePuzzleGame, "CStrangePuzzleGame"},
    {game_type::kCollectRightGame, "CCollectRightGame"},
    {game_type::kPressButtonsGame, "CPressButtonsGame"},
    {game_type::kAddsCorrect, "CAddsCorrect"},
    {game_type::kMagicCircles, "CMagicCircles"},
    {game_type::kSwapCounters, "CSwapCounters"},
    {game_type::kAllToInventoryGame, "CAllToInventoryGame"},
    {game_type::kOpenDoorGame, "COpenDoorGame"},
    {game_type::kOpenLockGame, "COpenLockGame"},
    {game_type::kHeightControlGame, "CHeightControlGame"},
    {game_type::kNotePadGame, "CNotePadGame"},
    {game_type::kSuperMagicCircles, "CSuperMagicCircles"},
    {game_type::kEnergyChain, "CEnergyChain"},
    {game_type::kStoneLines, "CStoneLines"},
    {game_type::kLocker, "CLocker"},
    {game_type::kMaze, "CMaze"},
    {game_type::kDoorGarden, "CDoorGarden"},
    {game_type::kClock, "CClock"},
    {game_type::kTable, "CTable"},
    {game_type::kBasRelief, "CBasRelief"},
    {game_type::kLockGate, "CLockGate"},
    {game_type::kBarnGate, "CBarnGate"},
    {game_type::kGears, "CGears"},
    {game_type::kDoorAdel, "CDoorAdel"},
    {game_type::kRevertXO, "CRevertXO"},
    {game_type::kPaletteFlower, "CPaletteFlower"},
    {game_type::kKeys, "CKeys"},
    {game_type::kFlower, "CFlower"},
    {game_type::kSphere, "CSphere"},
    {game_type::kLift, "CLift"},
    {game_type::kShield, "CShield"},
    {game_type::kDoorPolice, "CDoorPolice"},
    {game_type::kMatch3Mini, "CMatch3Mini"},
    {game_type::kGameBoxRotate, "CGameBoxRotate"},
    {game_type::kMotionElement, "CMotionElement"},
    {game_type::kGameCard, "CGameCard"},
    {game_type::kGamePuzzle, "CGamePuzzle"},
    {game_type::kLinkPointGame, "CLinkPointGame"},
    {game_type::kGameNewTag, "CGameNewTag"},
    {game_type::kGameEyes, "CGameEyes"},
    {game_type::kGameSwapObject, "CGameSwapObject"},
    {game_type::kGameRotateDisc, "CGameRotateDisc"},
    {game_type::kGameGatherColumn, "CGameGatherColumn"},
    {game_type::kGameLevers, "CGameLevers"},
    {game_type::kGameRotationAround, "CGameRotationAround"},
    {game_type::kHelperPuzzle, "CHelperPuzzle"},
    {game_type::kGameMatch3FromHidden, "CGameMatch3FromHidden"},
    {game_type::kCollectorPuzzle, "CCollectorPuzzle"},
    {game_type::kGamePaint, "CGamePaint"},
    {game_type::kGameInsertShapeInPoint, "CGameInsertShapeInPoint"},
    {game_type::kDoll, "CDoll"},
    {game_type::kGameCombinationLock, "CGameCombinationLock"},
    {game_type::kGamePutInPlace, "CGamePutInPlace"},
};

std::map<int, std::string> ExpectedClasses() {
    std::map<int, std::string> classes;
    for (const TGameClass& row : kGameClasses)
        classes[row.type] = row.name;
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

TEST_F(GameTypeRegistration, TheTypesNameEveryNumberUpToTheFactoryLimitButTheOneThatStartsNoGame) {
    const std::map<int, std::string> expected = ExpectedClasses();
    EXPECT_EQ(expected.size(), std::size(kGameClasses)) << "a type number twice";
    EXPECT_EQ(expected.size(), static_cast<size_t>(kMaxGameType)) << "the numbers 0 to the limit, less one";
    EXPECT_EQ(expected.count(game_type::kNoGame), 0u);
    EXPECT_EQ(expected.begin()->first, 0);
    EXPECT_EQ(expected.rbegin()->first, kMaxGameType);
}

TEST_F(GameTypeRegistration, EachTypeIsRegisteredByExactlyOneLibraryAndMakesItsClass) {
    const std::map<int, std::string> expected = ExpectedClasses();
    std::map<int, std::vector<std::string>> registeredBy;
    for (const TGameLibrary& library : kGameLibraries) {
        SCOPED_TRACE(library.name);
        ClearGameTypes();
        library.registerTypes();
        const std::map<int, std::string> made = ClassesMade();
        EXPECT_FALSE(made.empty());
        for (const auto& [type, name] : made) {
            registeredBy[type].push_back(library.name);
            auto wanted = expected.find(type);
            EXPECT_EQ(name, wanted != expected.end() ? wanted->second : "(none)") << "type " << type;
        }
    }
    for (int type = -1; type <= kMaxGameType + 1; ++type)
        EXPECT_EQ(registeredBy[type].size(), expected.count(type)) << "type " << type;
}

TEST_F(GameTypeRegistration, RegisteredTogetherEveryTypeMakesItsClass) {
    for (const TGameLibrary& library : kGameLibraries)
        library.registerTypes();
    std::map<int, std::string> made = ClassesMade();
    EXPECT_EQ(made, ExpectedClasses());

    // A type taken out again makes nothing; the others still make theirs.
    RegisterGameType(game_type::kMatch3, nullptr);
    EXPECT_EQ(CreateGame(game_type::kMatch3), nullptr);
    made.erase(game_type::kMatch3);
    std::map<int, std::string> rest = ClassesMade();
    EXPECT_EQ(rest, made);
}
