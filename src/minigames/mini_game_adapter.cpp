// The mini-game adapter and the registration of the mini-game classes.
#include "minigames/mini_game_adapter.h"

#include "controller/game_factory.h"
#include "engine/qel_sprite.h"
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
#include "minigames/field_mini_game.h"
#include "minigames/find_words.h"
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
#include "minigames/mini_game_env.h"
#include "minigames/notepad_games.h"
#include "minigames/open_lock.h"
#include "minigames/painted_flower.h"
#include "minigames/pivot_rotation.h"
#include "minigames/press_buttons.h"
#include "minigames/puzzle_game.h"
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
#include "profiles/player_progress.h"
#include "schemas/locations.h"

// Puts a mini-game behind the interface that the controller's games share, and registers a creator
// for each type number listed at the end. The base adapter takes ownership of the game, while
// field_ points to the same object under its CFieldMiniGame type, so calls the base does not cover
// can be forwarded to it. The base is initialised before field_, which is why get() comes first
// and release() second: the game ends up with one owner. Update and the two render passes run with
// g_MiniGameInWindow set from inWindow_, which SetWindowLook turns on.
CMiniGameAdapter::CMiniGameAdapter(std::unique_ptr<CFieldMiniGame> game)
    : CGameAdapter(std::unique_ptr<CBaseGame>(game.get())), field_(game.release()) {}

// While the window pass is finishing this adapter's own window, the game is reported as not
// completed, whatever the game itself says. Other adapters are not affected and answer from their
// game.
bool CMiniGameAdapter::IsCompleted() {
    if (g_MiniGameWindows.windowFinishing && g_MiniGameWindows.lastWindowGame == this)
        return false;
    return field_->IsCompleted();
}

namespace {

// Sets whether the running mini-game plays in a window for the length of one call.
class CWindowScope {
public:
    // The old value is saved in the initialiser list, before the body overwrites the global.
    // Scopes can therefore nest: an inner one gives back the outer one's value, not a fixed false.
    explicit CWindowScope(bool inWindow) : saved_(g_MiniGameInWindow) { g_MiniGameInWindow = inWindow; }
    // Restoring in the destructor covers each way out of the call, an exception included.
    ~CWindowScope() { g_MiniGameInWindow = saved_; }
    // A copy would restore the global a second time, at the end of its own life, so copying is
    // ruled out.
    CWindowScope(const CWindowScope&) = delete;
    CWindowScope& operator=(const CWindowScope&) = delete;

private:
    bool saved_;
};

} // namespace

// The scope has to be alive during the base call, since that is when the game's code runs and may
// read the global. Left unnamed, it would be destroyed before the base call started.
void CMiniGameAdapter::Update(float dt) {
    CWindowScope scope(inWindow_);
    CGameAdapter::Update(dt);
}

void CMiniGameAdapter::Render() {
    CWindowScope scope(inWindow_);
    CGameAdapter::Render();
}

void CMiniGameAdapter::RenderAfter() {
    CWindowScope scope(inWindow_);
    CGameAdapter::RenderAfter();
}

// Call this before the first Update or Render that should count as windowed; those passes read
// inWindow_ when they start. The position and both sprites are written straight into the game, so
// a second call replaces the earlier look.
void CMiniGameAdapter::SetWindowLook(const TSubGameBlock& look) {
    inWindow_ = true;
    field_->windowPosition = look.window_pos;
    field_->backgroundSprite = FindMiniGameSprite(look.back_spt);
    field_->overlaySprite = FindMiniGameSprite(look.back_over_spt);
}

void CMiniGameAdapter::SetCompleted(bool completed) {
    field_->SetCompleted(completed);
}

void CMiniGameAdapter::InitCompleted() {
    field_->InitCompleted();
}

bool CMiniGameAdapter::ResetsCompletionOnOpen() {
    return field_->ResetsCompletionOnOpen();
}

void CMiniGameAdapter::SetFieldHidden(bool hidden) {
    field_->SetFieldHidden(hidden);
}

bool CMiniGameAdapter::LoadSavedState2(TSavedGameState& state, bool restart) {
    return field_->LoadSavedState2(&state, restart);
}

// Goes through the game's own SaveState, unlike SaveProgress, which names the CFindObject version.
void CMiniGameAdapter::SaveWindowState(TSavedGameState& state) {
    field_->SaveState(&state);
}

void CMiniGameAdapter::SaveProgress(TSavedGameState& state) {
    // A game not completed whose progress counter is above 0 leaves the caller's state untouched.
    // So an uncompleted game at 0 is written, one at 1 is not, and a completed one is written at
    // any count.
    if (!field_->IsCompleted() && field_->ProgressCounter() > 0)
        return;
    // The qualified name calls CFindObject's SaveState directly, passing over any override in the
    // game's class.
    field_->CFindObject::SaveState(&state);
}

void CMiniGameAdapter::UpdateTopView(float dt) {
    field_->Start(dt);
}

bool CMiniGameAdapter::HasOwnRender() {
    return field_->HasOwnRender();
}

bool CMiniGameAdapter::CanClose() {
    return field_->CanClose();
}

void CMiniGameAdapter::SkipSolve() {
    // Skipped, the game counts as solved: completed, and in the player's progress as completed (2) where it
    // was in progress, so the window pass closes its window instead of waiting on it.
    field_->SetCompleted(true);
    // Set beside SetCompleted because a game may answer from this flag: CMemoryGame's IsCompleted
    // returns solved.
    field_->solved = true;
    // Only a count of 1 is moved on, so a game not yet begun (0) or already completed (2) keeps
    // its count. The record is tested first because it supplies the number to count under.
    if (field_->record && field_->ProgressCounter() == 1)
        g_MiniGameWindows.Host().IncrementGameCounter(field_->record->n);
}

// The skip wait and charge live in the game, not in the adapter; these four methods read and write
// them there without limiting the values.
float CMiniGameAdapter::GetSkipWait() {
    return field_->skipWait;
}

void CMiniGameAdapter::SetSkipWait(float seconds) {
    field_->skipWait = seconds;
}

float CMiniGameAdapter::GetSkipCharge() {
    return field_->skipProgress;
}

void CMiniGameAdapter::SetSkipCharge(float percent) {
    field_->skipProgress = percent;
}

namespace {

// T has to derive from CFieldMiniGame for the pointer to convert. Each call builds a new game with
// its adapter and returns a bare pointer that the caller must take over.
template <class T> IAdventureGame* Make() {
    return new CMiniGameAdapter(std::make_unique<T>());
}

// A game played on a hidden-object scene's objects: the scene game's interface.
template <class T> IAdventureGame* MakeSceneGame() {
    // Wrapped this way, a game gets none of the window scope above, and T need not be a
    // CFieldMiniGame.
    return new CGameAdapter(std::make_unique<T>());
}

} // namespace

// The numbers are what ties a game's data to its class, so changing one makes existing data open
// another game: 16 gives CMemoryGame and 23 gives CMagicCircles. Each call carries its own number,
// so 35 can stand before 30. 14, 25 and 51 are not registered here.
void RegisterMiniGameTypes() {
    RegisterGameType(5, &Make<CPuzzleGame>);
    RegisterGameType(10, &Make<CTag>);
    RegisterGameType(11, &Make<CFindWords>);
    RegisterGameType(12, &Make<CReadWords>);
    RegisterGameType(13, &Make<CClassicPuzzle>);
    RegisterGameType(15, &MakeSceneGame<CFindPairMiniGame>);
    RegisterGameType(16, &Make<CMemoryGame>);
    RegisterGameType(17, &Make<COpenSafeGame>);
    // Builds the same adapter as MakeSceneGame. The cast makes the lambda return IAdventureGame*,
    // as the Make functions do, instead of CGameAdapter*.
    RegisterGameType(18, [] {
        return static_cast<IAdventureGame*>(new CGameAdapter(std::make_unique<CObjectActionGame>()));
    });
    RegisterGameType(19, &Make<CStrangePuzzleGame>);
    RegisterGameType(20, &Make<CCollectRightGame>);
    RegisterGameType(21, &Make<CPressButtonsGame>);
    RegisterGameType(22, &Make<CAddsCorrect>);
    RegisterGameType(23, &Make<CMagicCircles>);
    RegisterGameType(24, &Make<CSwapCounters>);
    RegisterGameType(26, &Make<COpenDoorGame>);
    RegisterGameType(27, &Make<COpenLockGame>);
    RegisterGameType(28, &Make<CHeightControlGame>);
    RegisterGameType(29, &Make<CNotePadGame>);
    RegisterGameType(35, &Make<CDoorGarden>);
    RegisterGameType(30, &Make<CSuperMagicCircles>);
    RegisterGameType(31, &Make<CEnergyChain>);
    RegisterGameType(32, &Make<CStoneLines>);
    RegisterGameType(33, &Make<CLocker>);
    RegisterGameType(34, &Make<CMaze>);
    RegisterGameType(36, &Make<CClock>);
    RegisterGameType(37, &Make<CTable>);
    RegisterGameType(38, &Make<CBasRelief>);
    RegisterGameType(39, &Make<CLockGate>);
    RegisterGameType(40, &Make<CBarnGate>);
    RegisterGameType(41, &Make<CGears>);
    RegisterGameType(42, &Make<CDoorAdel>);
    RegisterGameType(43, &MakeSceneGame<CRevertXO>);
    RegisterGameType(44, &Make<CPaletteFlower>);
    RegisterGameType(45, &Make<CKeys>);
    RegisterGameType(46, &Make<CFlower>);
    RegisterGameType(47, &Make<CSphere>);
    RegisterGameType(48, &Make<CLift>);
    RegisterGameType(49, &Make<CShield>);
    RegisterGameType(50, &Make<CDoorPolice>);
    RegisterGameType(52, &Make<CGameBoxRotate>);
    RegisterGameType(53, &Make<CMotionElement>);
    RegisterGameType(54, &Make<CGameCard>);
    RegisterGameType(55, &Make<CGamePuzzle>);
    RegisterGameType(56, &Make<CLinkPointGame>);
    RegisterGameType(57, &Make<CGameNewTag>);
    RegisterGameType(58, &Make<CGameEyes>);
    RegisterGameType(59, &Make<CGameSwapObject>);
    RegisterGameType(60, &Make<CGameRotateDisc>);
    RegisterGameType(61, &Make<CGameGatherColumn>);
    RegisterGameType(62, &Make<CGameLevers>);
    RegisterGameType(63, &Make<CGameRotationAround>);
    RegisterGameType(64, &Make<CHelperPuzzle>);
    RegisterGameType(65, &Make<CGameMatch3FromHidden>);
    RegisterGameType(66, &Make<CCollectorPuzzle>);
    RegisterGameType(67, &Make<CGamePaint>);
    RegisterGameType(68, &Make<CGameInsertShapeInPoint>);
    RegisterGameType(69, &Make<CDoll>);
    RegisterGameType(70, &Make<CGameCombinationLock>);
    RegisterGameType(71, &Make<CGamePutInPlace>);
}
