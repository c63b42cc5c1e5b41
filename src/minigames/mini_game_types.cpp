// The mini-games of this library in the controller's factory: each class by its type number, wrapped in
// the mini-game adapter (or, for a game played on a room's own objects, the scene game's adapter).
#include "minigames/mini_game_types.h"

#include "controller/game_factory.h"
#include "games/game_adapter.h"
#include "minigame_core/find_words.h"
#include "minigame_core/mini_game_adapter.h"
#include "minigame_core/object_action_game.h"
#include "minigame_core/puzzle_game.h"
#include "minigames/barn_gate.h"
#include "minigames/bars_door.h"
#include "minigames/bas_relief.h"
#include "minigames/boiler_game.h"
#include "minigames/box_rotate.h"
#include "minigames/brush_paint.h"
#include "minigames/card_pairs.h"
#include "minigames/classic_puzzle.h"
#include "minigames/clock_game.h"
#include "minigames/collector_puzzle.h"
#include "minigames/combination_lock.h"
#include "minigames/dials_door.h"
#include "minigames/energy_chain.h"
#include "minigames/eyes_game.h"
#include "minigames/garden_door.h"
#include "minigames/gather_columns.h"
#include "minigames/gear_train.h"
#include "minigames/height_control.h"
#include "minigames/helper_match.h"
#include "minigames/helper_puzzle.h"
#include "minigames/inventory_return_game.h"
#include "minigames/jointed_doll.h"
#include "minigames/key_code_lock.h"
#include "minigames/levers_game.h"
#include "minigames/lift_game.h"
#include "minigames/link_points.h"
#include "minigames/linked_places.h"
#include "minigames/locker_games.h"
#include "minigames/magic_circles.h"
#include "minigames/memory_game.h"
#include "minigames/notepad_games.h"
#include "minigames/open_lock.h"
#include "minigames/painted_flower.h"
#include "minigames/pivot_rotation.h"
#include "minigames/press_buttons.h"
#include "minigames/reachable_places.h"
#include "minigames/read_words.h"
#include "minigames/ring_fitting.h"
#include "minigames/rotate_discs.h"
#include "minigames/rotating_maze.h"
#include "minigames/safe_door_games.h"
#include "minigames/scene_pairs_game.h"
#include "minigames/sliding_shields.h"
#include "minigames/sliding_tiles.h"
#include "minigames/stone_lines.h"
#include "minigames/strange_puzzle_game.h"
#include "minigames/swap_games.h"
#include "minigames/tile_games.h"
#include "minigames/tool_table.h"
#include "minigames/turning_spheres.h"

#include <memory>

namespace {

// Lists the mini-games in one constant table and hands it to the factory. A row ties a type number
// to a class name and to the address of a creator function, which is an instance of Make or
// MakeSceneGame; the table itself builds no game. A creator, when called, makes a new game inside
// its adapter and returns a bare pointer for the caller to own. The table is checked while
// compiling, MiniGameTypes exposes it as a read-only view, and RegisterMiniGameTypes passes that
// same view on, so the list is kept in one place.
template <class T> IAdventureGame* Make() {
    return new CMiniGameAdapter(std::make_unique<T>());
}

// A game played on a hidden-object scene's objects: the scene game's interface.
template <class T> IAdventureGame* MakeSceneGame() {
    // Used for CFindPairMiniGame, CObjectActionGame and CRevertXO. Choosing between the two
    // creators matters beyond this line: a game made here has a plain CGameAdapter around it, so
    // code that needs the CMiniGameAdapter type will not find it. Both templates have the same
    // signature, which lets their instances share one column of the table.
    return new CGameAdapter(std::make_unique<T>());
}

// The mini-games of this library by type number.
constexpr TGameTypeEntry kMiniGameTypes[] = {
    {game_type::kPuzzleGame, "CPuzzleGame", Make<CPuzzleGame>},
    {game_type::kTag, "CTag", Make<CTag>},
    {game_type::kFindWords, "CFindWords", Make<CFindWords>},
    {game_type::kReadWords, "CReadWords", Make<CReadWords>},
    {game_type::kClassicPuzzle, "CClassicPuzzle", Make<CClassicPuzzle>},
    {game_type::kFindPairMiniGame, "CFindPairMiniGame", MakeSceneGame<CFindPairMiniGame>},
    {game_type::kMemoryGame, "CMemoryGame", Make<CMemoryGame>},
    {game_type::kOpenSafeGame, "COpenSafeGame", Make<COpenSafeGame>},
    {game_type::kObjectActionGame, "CObjectActionGame", MakeSceneGame<CObjectActionGame>},
    {game_type::kStrangePuzzleGame, "CStrangePuzzleGame", Make<CStrangePuzzleGame>},
    {game_type::kCollectRightGame, "CCollectRightGame", Make<CCollectRightGame>},
    {game_type::kPressButtonsGame, "CPressButtonsGame", Make<CPressButtonsGame>},
    {game_type::kAddsCorrect, "CAddsCorrect", Make<CAddsCorrect>},
    {game_type::kMagicCircles, "CMagicCircles", Make<CMagicCircles>},
    {game_type::kSwapCounters, "CSwapCounters", Make<CSwapCounters>},
    {game_type::kOpenDoorGame, "COpenDoorGame", Make<COpenDoorGame>},
    {game_type::kOpenLockGame, "COpenLockGame", Make<COpenLockGame>},
    {game_type::kHeightControlGame, "CHeightControlGame", Make<CHeightControlGame>},
    {game_type::kNotePadGame, "CNotePadGame", Make<CNotePadGame>},
    {game_type::kSuperMagicCircles, "CSuperMagicCircles", Make<CSuperMagicCircles>},
    {game_type::kEnergyChain, "CEnergyChain", Make<CEnergyChain>},
    {game_type::kStoneLines, "CStoneLines", Make<CStoneLines>},
    {game_type::kLocker, "CLocker", Make<CLocker>},
    {game_type::kMaze, "CMaze", Make<CMaze>},
    {game_type::kDoorGarden, "CDoorGarden", Make<CDoorGarden>},
    {game_type::kClock, "CClock", Make<CClock>},
    {game_type::kTable, "CTable", Make<CTable>},
    {game_type::kBasRelief, "CBasRelief", Make<CBasRelief>},
    {game_type::kLockGate, "CLockGate", Make<CLockGate>},
    {game_type::kBarnGate, "CBarnGate", Make<CBarnGate>},
    {game_type::kGears, "CGears", Make<CGears>},
    {game_type::kDoorAdel, "CDoorAdel", Make<CDoorAdel>},
    {game_type::kRevertXO, "CRevertXO", MakeSceneGame<CRevertXO>},
    {game_type::kPaletteFlower, "CPaletteFlower", Make<CPaletteFlower>},
    {game_type::kKeys, "CKeys", Make<CKeys>},
    {game_type::kFlower, "CFlower", Make<CFlower>},
    {game_type::kSphere, "CSphere", Make<CSphere>},
    {game_type::kLift, "CLift", Make<CLift>},
    {game_type::kShield, "CShield", Make<CShield>},
    {game_type::kDoorPolice, "CDoorPolice", Make<CDoorPolice>},
    {game_type::kGameBoxRotate, "CGameBoxRotate", Make<CGameBoxRotate>},
    {game_type::kMotionElement, "CMotionElement", Make<CMotionElement>},
    {game_type::kGameCard, "CGameCard", Make<CGameCard>},
    {game_type::kGamePuzzle, "CGamePuzzle", Make<CGamePuzzle>},
    {game_type::kLinkPointGame, "CLinkPointGame", Make<CLinkPointGame>},
    {game_type::kGameNewTag, "CGameNewTag", Make<CGameNewTag>},
    {game_type::kGameEyes, "CGameEyes", Make<CGameEyes>},
    {game_type::kGameSwapObject, "CGameSwapObject", Make<CGameSwapObject>},
    {game_type::kGameRotateDisc, "CGameRotateDisc", Make<CGameRotateDisc>},
    {game_type::kGameGatherColumn, "CGameGatherColumn", Make<CGameGatherColumn>},
    {game_type::kGameLevers, "CGameLevers", Make<CGameLevers>},
    {game_type::kGameRotationAround, "CGameRotationAround", Make<CGameRotationAround>},
    {game_type::kHelperPuzzle, "CHelperPuzzle", Make<CHelperPuzzle>},
    {game_type::kGameMatch3FromHidden, "CGameMatch3FromHidden", Make<CGameMatch3FromHidden>},
    {game_type::kCollectorPuzzle, "CCollectorPuzzle", Make<CCollectorPuzzle>},
    {game_type::kGamePaint, "CGamePaint", Make<CGamePaint>},
    {game_type::kGameInsertShapeInPoint, "CGameInsertShapeInPoint", Make<CGameInsertShapeInPoint>},
    {game_type::kDoll, "CDoll", Make<CDoll>},
    {game_type::kGameCombinationLock, "CGameCombinationLock", Make<CGameCombinationLock>},
    {game_type::kGamePutInPlace, "CGamePutInPlace", Make<CGamePutInPlace>},
};
// The check can run at compile time because the table is constexpr: numbers, string literals and
// function addresses are all constants. A table that fails it stops the build instead of failing
// when a game is opened. The compiler does not compare a row's three parts with each other, so
// when adding or changing a row keep them in step by hand, as in kMemoryGame, "CMemoryGame",
// Make<CMemoryGame>.
static_assert(IsValidGameTypeTable(kMiniGameTypes));

} // namespace

// Gives code outside this file its way to the table, which the unnamed namespace otherwise keeps
// private. The rows are const, so a caller can read them but not change them.
std::span<const TGameTypeEntry> MiniGameTypes() {
    // The span takes its length from the array, so a new row is included without a count to
    // update. It copies nothing, and stays valid because the array lives as long as the program.
    return kMiniGameTypes;
}

// Has to run before the factory is asked for one of these types. It goes through MiniGameTypes
// instead of naming the array, so what is registered and what other callers see cannot differ.
void RegisterMiniGameTypes() {
    RegisterGameTypeTable(MiniGameTypes());
}
