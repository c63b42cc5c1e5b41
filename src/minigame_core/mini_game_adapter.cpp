// The mini-game adapter: the controller's and the mini-game window's view of a mini-game.
#include "minigame_core/mini_game_adapter.h"

#include "engine/qel_sprite.h"
#include "minigame_core/field_mini_game.h"
#include "minigame_core/find_words.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/puzzle_game.h"
#include "profiles/player_progress.h"
#include "schemas/locations.h"

// Forwards calls to one field game reached by two routes: the CGameAdapter base owns it as a
// CBaseGame, and field_ points to the same object for the calls the base type lacks. The base is
// initialised before the member, so get() hands the game over before release() gives up the old
// ownership. Update and the drawing calls set the global g_MiniGameInWindow from inWindow_ for
// their duration, and SetWindowLook switches that mode on.
CMiniGameAdapter::CMiniGameAdapter(std::unique_ptr<CFieldMiniGame> game)
    : CGameAdapter(std::unique_ptr<CBaseGame>(game.get())), field_(game.release()) {}

// While the window of this very game is finishing, the answer stays false even if the game is
// done.
bool CMiniGameAdapter::IsCompleted() {
    if (g_MiniGameWindows.windowFinishing && g_MiniGameWindows.lastWindowGame == this)
        return false;
    return field_->IsCompleted();
}

namespace {

// Sets whether the running mini-game plays in a window for the length of one call.
class CWindowScope {
public:
    // The previous value is restored, not simply cleared, so scopes may nest: a true scope inside
    // a false one ends with false again.
    explicit CWindowScope(bool inWindow) : saved_(g_MiniGameInWindow) { g_MiniGameInWindow = inWindow; }
    ~CWindowScope() { g_MiniGameInWindow = saved_; }
    CWindowScope(const CWindowScope&) = delete;
    CWindowScope& operator=(const CWindowScope&) = delete;

private:
    bool saved_;
};

} // namespace

void CMiniGameAdapter::Update(float dt, TFrameInput& input) {
    CWindowScope scope(inWindow_);
    TMiniGameInputScope inputScope(input);
    CGameAdapter::Update(dt, input);
}

void CMiniGameAdapter::Render() {
    CWindowScope scope(inWindow_);
    CGameAdapter::Render();
}

void CMiniGameAdapter::RenderAfter() {
    CWindowScope scope(inWindow_);
    CGameAdapter::RenderAfter();
}

void CMiniGameAdapter::RenderEffects() {
    CWindowScope scope(inWindow_);
    CGameAdapter::RenderEffects();
}

// To be called before the description loads: CFindWords::LoadDescription adds windowPosition to
// the field's position once, so a later change would not move the field.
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

bool CMiniGameAdapter::SaveState(TSavedGameState& state) {
    return CGameAdapter::SaveState(state);
}

void CMiniGameAdapter::SaveProgress(TSavedGameState& state) {
    // An unfinished game that already has a progress count writes nothing here.
    if (!field_->IsCompleted() && field_->ProgressCounter() > 0)
        return;
    // The qualified name calls CFindObject's version directly, passing over any override in the
    // classes derived from it.
    field_->CFindObject::SaveState(state);
}

void CMiniGameAdapter::UpdateTopView(float dt) {
    field_->Start(dt);
}

bool CMiniGameAdapter::HasOwnRender() {
    return field_->HasOwnRender();
}

void CMiniGameAdapter::RenderOwn() {
    CWindowScope scope(inWindow_);
    field_->RenderOwn();
}

void CMiniGameAdapter::LoadInsideView(TGame* record) {
    field_->LoadInsideViewOf(record);
}

bool CMiniGameAdapter::CanClose() {
    return field_->CanClose();
}

void CMiniGameAdapter::SkipSolve() {
    // Skipped, the game counts as solved: completed, and in the player's progress as completed (2) where it
    // was in progress, so the window pass closes its window instead of waiting on it.
    field_->SetCompleted(true);
    // SetCompleted is virtual and an override may keep its own flag, so solved is set directly as
    // well.
    field_->solved = true;
    // Only a count of exactly 1 is raised, so skipping again at 2 changes nothing; the record test
    // also guards the use of its n.
    if (field_->record && field_->ProgressCounter() == 1)
        g_MiniGameWindows.Host().IncrementGameCounter(field_->record->n);
}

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
