// CBaseGame: construction and destruction, the parameters, time, the shared per-frame update and the
// drawing of the window sprites, the layer sprites and the hint arrow.
#include "games/base_game.h"

#include "controller/hint_particle.h"
#include "controller/play_state.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sprite_effect.h"
#include "profiles/profile_manager.h"
#include "schemas/game_param_strings.h"
#include "schemas/game_types.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "world/sprite_overlap.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Holds what games share: parameters, clocks, queued prompts, flying items, the window's pictures
// and the test whether the mouse is over them. The constructor makes the hint effects and
// emitters; Init then makes the arrow and looks up the widgets, which may be missing. Step lends
// its input to Update, UpdateEffects moves flights and effects, and the Render methods draw the
// result. UsesMiniWindowBackground decides for drawing and hit test alike which pictures are in
// use. Emitters and the arrow are integer handles, with -1 for none.
std::string g_lastFoundType;

namespace {
IGamePresenter* g_presenter = nullptr;
} // namespace

void SetGamePresenter(IGamePresenter* presenter) {
    g_presenter = presenter;
}
IGamePresenter* GetGamePresenter() {
    return g_presenter;
}

CBaseGame::CBaseGame() {
    // The owner of the hint effects is the controller's view of this game, set when the view is made.
    for (auto& hint : hintParticles) {
        hint = std::make_unique<CParticleHint>(nullptr);
        hint->Create();
    }
    for (int& e : hintEmitters)
        e = g_particleManager.CreateEmitter("Get_Hint");
}

CBaseGame::~CBaseGame() {
    for (auto& hint : hintParticles)
        if (hint)
            hint->Destroy();
    for (int& e : hintEmitters)
        if (e != -1)
            g_particleManager.DestroyEmitter(e);
    if (arrowAnimation != -1)
        g_AnimationManager.DeleteAnimation(&arrowAnimation, false);
}

bool CBaseGame::Init() {
    // Made only when there is none, so a second Init keeps the arrow it has instead of losing its
    // handle.
    if (arrowAnimation == -1)
        arrowAnimation = g_AnimationManager.CreateAnimation("translate_arrow");
    if (arrowAnimation != -1)
        g_AnimationManager.PlayAnimation(arrowAnimation, true, true);
    findCount = GetParamInt("find_count");
    money = GetParamInt("money");
    LoadPromptTriggers(GetParam("promts"));
    LoadAchievementTriggers(GetParam("achievements"));
    rightMenu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    remainingWidget = rightMenu ? rightMenu->FindChild("remaining_obj") : nullptr;
    CBaseGui* panel = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel");
    listWidget = panel ? dynamic_cast<CBaseListBox*>(panel->FindChild("list_game")) : nullptr;
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"})
        if (CBaseGui* w = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name)) {
            w->enabled = false;
            w->SetVisible(false);
        }
    return true;
}

std::string CBaseGame::GetParam(const char* key) const {
    return key == nullptr ? std::string() : GetGameParamValue(parameters, key);
}

int CBaseGame::GetParamInt(const char* key) const {
    // atoi reads leading digits only: "12s" gives 12, while empty or non-numeric text gives 0.
    return std::atoi(GetParam(key).c_str());
}

int CBaseGame::GetGameNumber() const {
    return record ? record->n : -1;
}

int CBaseGame::GetSpecialGameKind() const {
    if (!record)
        return 0;
    return record->game_type == game_type::kMatch3 ? 1 : record->game_type == game_type::kRevertXO ? 2 : 0;
}

bool IsHiddenObjectGameType(int type) {
    switch (type) {
    case game_type::kFindObject:
    case game_type::kCoincidenceObjects:
    case game_type::kFindDistinction:
    case game_type::kFindObjectLantern:
    case game_type::kLupaFinding:
        return true;
    default:
        return false;
    }
}

bool CBaseGame::IsHiddenObjectScene() const {
    // A location is refused whatever its type; for the rest, sub_game is enough even when the type
    // is not in the list above.
    if (!record || record->Location)
        return false;
    return IsHiddenObjectGameType(record->game_type) || record->sub_game;
}

void CBaseGame::AssignProgressList(const std::vector<TPromt>& list) {
    prompts = list;
}

std::string CBaseGame::GetFirstBackground() {
    if (!record || record->Backgrounds.empty())
        return std::string();
    return record->Backgrounds.front();
}

int CBaseGame::GetRemainingTime() {
    // Both numbers lose their fraction before the subtraction: a limit of 90.7 with 30.9 elapsed
    // leaves 90 - 30 = 60. A fractional limit above zero takes the place of timeLimit, and an
    // overrun stops at 0.
    int elapsed = static_cast<int>(elapsedTime);
    if (fractionalTimeLimit > 0.0f)
        return std::max(0, static_cast<int>(fractionalTimeLimit) - elapsed);
    return std::max(0, timeLimit - elapsed);
}

void CBaseGame::Step(float dt, TFrameInput& input) {
    // The input is borrowed for this call only. Putting the former pointer back, not null, keeps
    // an outer Step working when Update leads to another one.
    TFrameInput* const saved = frameInput_;
    frameInput_ = &input;
    Update(dt);
    frameInput_ = saved;
}

void CBaseGame::Update(float dt) {
    if (!frameInput_)
        ownInput_.BeginFrame(g_GuiManager.Mouse());
    // Without a current profile the clocks stand still, and with them GetRemainingTime.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        elapsedTime += dt;
        totalTime += dt;
        profile->progress.play_time += dt;
    }
    if (GetTopDialog() == nullptr && !promptQueue.empty()) {
        // Takes one prompt per update, and only while no dialog is open. The name is copied before
        // its entry is removed, as erasing would end a reference into the queue.
        std::string name = promptQueue.front();
        promptQueue.erase(promptQueue.begin());
        ShowPrompt(name);
    }
    if (remainingWidget)
        remainingWidget->SetVisible(gameState == 3 || gameState == 4);
    if (record && !record->game_cursor.empty()) {
        int cursor = CCursorSet::FindCursor(record->game_cursor.c_str());
        if (cursor != -1)
            g_CursorSet.SelectCursor(cursor);
    }
}

void CBaseGame::UpdateEffects(float dt) {
    // Flights advance; every one that has arrived is put into the inventory (which removes it).
    if (GetInventoryWidget()) {
        for (size_t i = 0; i < flyingObjects.size(); ++i)
            if (flyingObjects[i]->effect)
                flyingObjects[i]->effect->Update(dt);
        // Removing a flight invalidates the inner loop's iterators, so the scan breaks off and
        // starts anew. With three flights of which two have arrived it runs three times, the last
        // pass finding none. A false result from PutIntoInventory also ends the loop, otherwise
        // the same flight would be tried forever.
        for (bool again = true; again;) {
            again = false;
            for (const auto& flight : flyingObjects)
                if (flight->HasArrived()) {
                    again = PutIntoInventory(flight.get());
                    break;
                }
        }
    }
    for (int e : hintEmitters)
        if (e != -1)
            g_particleManager.UpdateEmitter(dt, e);
    if (arrowAnimation != -1)
        g_AnimationManager.UpdateAnimation(arrowAnimation, dt);
}

namespace {

void DrawAt(qelSprite* sprite, qelVector at, float scale, uint32_t colour) {
    if (sprite)
        DrawSpriteEx(sprite, at.x, at.y, 0.0f, scale, 0.0f, &colour, nullptr);
}

uint32_t WindowColour() {
    // Clamped before the shift, as a value outside 0 to 255 would not fit the top byte: 300
    // becomes 255, and 127 gives 0x7FFFFFFF, a white that changes opacity only.
    int a = std::clamp(static_cast<int>(g_PlayState.windowAlpha), 0, 255);
    return (static_cast<uint32_t>(a) << 24) | 0xFFFFFFu;
}

} // namespace

void CBaseGame::Render() {
    uint32_t colour = (static_cast<uint32_t>(std::clamp(static_cast<int>(alpha), 0, 255)) << 24) | 0xFFFFFF;
    DrawAt(backgroundSprite, windowPosition, zoom, WindowColour());
    float hw = static_cast<float>(g_screenWidth) * 0.5f, hh = static_cast<float>(g_screenHeight) * 0.5f;
    // Scales the position about the screen's centre, the same as (x - hw) * zoom + hw. With hw
    // 500, window x 100 and zoom 2 this gives 200 - 500 = -300; at zoom 1 the position is
    // unchanged.
    qelVector at(windowPosition.x * zoom - (hw * zoom - hw), windowPosition.y * zoom - (hh * zoom - hh));
    for (qelSprite* s : layerSprites)
        DrawAt(s, at, zoom, colour);
}

void CBaseGame::RenderHintEmitters(const int* alphaLimit) {
    for (int e : hintEmitters)
        if (e != -1)
            g_particleManager.RenderEmitter(e, alphaLimit, true);
}

void CBaseGame::RenderWindowBackground() {
    if (!UsesMiniWindowBackground())
        return;
    DrawAt(altBackgroundSprite ? altBackgroundSprite : backgroundSprite, windowPosition, zoom,
           WindowColour());
}

void CBaseGame::RenderWindowOverlay() {
    qelSprite* s = overlaySprite;
    if (UsesMiniWindowBackground() && altOverlaySprite)
        s = altOverlaySprite;
    DrawAt(s, windowPosition, zoom, WindowColour());
}

void CBaseGame::ShowArrowAtMouse(bool hide) {
    // Hiding only sets the alpha and angle to 0; the animation is not stopped. The position is
    // taken from the mouse in either case.
    arrowAlpha = hide ? 0.0f : 255.0f;
    arrowAngle = hide ? 0.0f : 3.14159274f;
    g_GuiManager.Mouse().GetPointer(&arrowPosition.x, &arrowPosition.y);
}

void CBaseGame::RenderArrow() {
    if (arrowAnimation != -1) {
        float a = std::trunc(arrowAlpha);
        g_AnimationManager.RenderAnimation(arrowAnimation, arrowPosition.x, arrowPosition.y, arrowAngle,
                                           nullptr, &a);
    }
}

CWorldObject* CBaseGame::ObjectAtPoint(float x, float y, CBaseGame* game, bool flag) {
    return g_worldObjectManager.GetObjectAtPoint(x, y, game, flag);
}

CWorldObject* CBaseGame::ObjectAtPoint(float x, float y, CBaseGame* game) {
    return ObjectAtPoint(x, y, game, false);
}

bool CBaseGame::IsMouseOverGameWindow() {
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    if (IsPointOverHud(x, y))
        return true;
    const bool ownBackground = UsesMiniWindowBackground();
    // Picks the background as the drawing does, then falls back to the overlay. The result gives
    // the size for the rectangle test and the shape for a dragged item when there is no mask.
    qelSprite* back = ownBackground && altBackgroundSprite ? altBackgroundSprite : backgroundSprite;
    if (!back)
        back = ownBackground && altOverlaySprite ? altOverlaySprite : overlaySprite;
    if (!back)
        return false;
    // An item dragged out of the inventory counts where its picture overlaps the window.
    qelSprite* dragged = nullptr;
    qelVector dragPos;
    if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
        inventory && inventory->dragState == DRAG_DRAGGING) {
        dragged = inventory->GetSelectedSprite();
        dragPos = inventory->GetDragPos();
    }
    qelSprite* target = maskSprite ? maskSprite : back;
    if (dragged)
        return TestSpritesOverlap(dragged, dragPos.x, dragPos.y, target, windowPosition.x, windowPosition.y,
                                  false);
    // The mask is asked in window coordinates: a pointer at 350, 220 over a window at 100, 200
    // becomes 250, 20.
    if (maskSprite)
        return TestSpritePixel(maskSprite, qelVector(x - windowPosition.x, y - windowPosition.y), 0.0f, 0.1f,
                               false);
    // The borders themselves are outside: with a window at x 100 and a width of 200, 100 and 300
    // fail while 101 and 299 pass.
    return x > windowPosition.x && y > windowPosition.y && x < windowPosition.x + back->width &&
           y < windowPosition.y + back->height;
}

int CBaseGame::GetFoundCount(const THidingObjectDesc* desc) {
    if (!desc)
        return 0;
    auto it = foundCounts.find(desc->type);
    return it == foundCounts.end() ? 0 : it->second;
}

bool CBaseGame::UsesMiniWindowBackground() {
    // A game with a top view does not draw the window's background before that view was opened (progress
    // 0), nor one with an inside view once solved (progress 2); any other game with a view does.
    if (!record)
        return ForcesMiniWindowBackground();
    // The two refusals come before ForcesMiniWindowBackground and win over it. A record with both
    // views gives false at progress 0, true at 1 and false at 2; one with only an inside view
    // gives true, true, false.
    const int progress = GameScreen().GetGameStateInProfile(record->n);
    if (progress == 0 && !record->path_top.empty())
        return false;
    if (progress == 2 && !record->path_inside.empty())
        return false;
    return !record->path_inside.empty() || !record->path_top.empty() || ForcesMiniWindowBackground();
}
