// The game factory as the three game libraries fill it: a game of each type number made through the
// factory's create path, each library alone and all together. Every type but the one that starts no game
// makes the class it is named after, and exactly one library registers it.
#include "controller/game_factory.h"
#include "fixtures/game_types.h"
#include "games/game_adapter.h"
#include "match3/match3_game.h"
#include "minigames/mini_game_adapter.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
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
#define QEL_GAME_CLASS(Class) TGameClass{game_type::k##Class, "C" #Class}
const TGameClass kGameClasses[] = {
    QEL_GAME_CLASS(FindObject),
    QEL_GAME_CLASS(FindSilhouette),
    QEL_GAME_CLASS(CoincidenceObjects),
    QEL_GAME_CLASS(FindDistinction),
    QEL_GAME_CLASS(PuzzleGame),
    QEL_GAME_CLASS(FindObjectLantern),
    QEL_GAME_CLASS(FindPairObject),
    QEL_GAME_CLASS(LupaFinding),
    QEL_GAME_CLASS(GlassFinding),
    QEL_GAME_CLASS(Tag),
    QEL_GAME_CLASS(FindWords),
    QEL_GAME_CLASS(ReadWords),
    QEL_GAME_CLASS(ClassicPuzzle),
    QEL_GAME_CLASS(Match3),
    QEL_GAME_CLASS(FindPairMiniGame),
    QEL_GAME_CLASS(MemoryGame),
    QEL_GAME_CLASS(OpenSafeGame),
    QEL_GAME_CLASS(ObjectActionGame),
    QEL_GAME_CLASS(StrangePuzzleGame),
    QEL_GAME_CLASS(CollectRightGame),
    QEL_GAME_CLASS(PressButtonsGame),
    QEL_GAME_CLASS(AddsCorrect),
    QEL_GAME_CLASS(MagicCircles),
    QEL_GAME_CLASS(SwapCounters),
    QEL_GAME_CLASS(AllToInventoryGame),
    QEL_GAME_CLASS(OpenDoorGame),
    QEL_GAME_CLASS(OpenLockGame),
    QEL_GAME_CLASS(HeightControlGame),
    QEL_GAME_CLASS(NotePadGame),
    QEL_GAME_CLASS(SuperMagicCircles),
    QEL_GAME_CLASS(EnergyChain),
    QEL_GAME_CLASS(StoneLines),
    QEL_GAME_CLASS(Locker),
    QEL_GAME_CLASS(Maze),
    QEL_GAME_CLASS(DoorGarden),
    QEL_GAME_CLASS(Clock),
    QEL_GAME_CLASS(Table),
    QEL_GAME_CLASS(BasRelief),
    QEL_GAME_CLASS(LockGate),
    QEL_GAME_CLASS(BarnGate),
    QEL_GAME_CLASS(Gears),
    QEL_GAME_CLASS(DoorAdel),
    QEL_GAME_CLASS(RevertXO),
    QEL_GAME_CLASS(PaletteFlower),
    QEL_GAME_CLASS(Keys),
    QEL_GAME_CLASS(Flower),
    QEL_GAME_CLASS(Sphere),
    QEL_GAME_CLASS(Lift),
    QEL_GAME_CLASS(Shield),
    QEL_GAME_CLASS(DoorPolice),
    QEL_GAME_CLASS(Match3Mini),
    QEL_GAME_CLASS(GameBoxRotate),
    QEL_GAME_CLASS(MotionElement),
    QEL_GAME_CLASS(GameCard),
    QEL_GAME_CLASS(GamePuzzle),
    QEL_GAME_CLASS(LinkPointGame),
    QEL_GAME_CLASS(GameNewTag),
    QEL_GAME_CLASS(GameEyes),
    QEL_GAME_CLASS(GameSwapObject),
    QEL_GAME_CLASS(GameRotateDisc),
    QEL_GAME_CLASS(GameGatherColumn),
    QEL_GAME_CLASS(GameLevers),
    QEL_GAME_CLASS(GameRotationAround),
    QEL_GAME_CLASS(HelperPuzzle),
    QEL_GAME_CLASS(GameMatch3FromHidden),
    QEL_GAME_CLASS(CollectorPuzzle),
    QEL_GAME_CLASS(GamePaint),
    QEL_GAME_CLASS(GameInsertShapeInPoint),
    QEL_GAME_CLASS(Doll),
    QEL_GAME_CLASS(GameCombinationLock),
    QEL_GAME_CLASS(GamePutInPlace),
};
#undef QEL_GAME_CLASS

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
