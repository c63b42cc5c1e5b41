// CFindObject: the per-frame effects of the game (the crucible drop, hint arrows, the next-location text,
// the hint flight, the misclick effect, drags ended by the menu) and their drawing; the view scroll they step
// has its own file.
#include "games/find_object.h"

#include "controller/hint_particle.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "world/world_object.h"

namespace {

// How fast the next-location text fades in and out, alpha units per second.
constexpr float kNextLocationTextFade = 1500.0f;

} // namespace

void CFindObject::UpdateEffects(float dt) {
    CBaseGame::UpdateEffects(dt);
    UpdateViewScroll(dt);
    if (g_misclickEmitter != -1)
        g_particleManager.UpdateEmitter(dt, g_misclickEmitter);

    // A new click drops a dragged crucible: on an object that takes it, the object's close-up opens and
    // it moves on to its next state.
    if (g_GuiManager.Mouse().pressed) {
        crucibleHint = false;
        if (CTiegel* crucible = CTiegel::GetInstance()) {
            CBaseGame* game = this;
            if (g_PlayState.windowOpen && g_MiniGameWindows.windowGame)
                if (CBaseGame* window = GameOf(g_MiniGameWindows.windowGame))
                    game = window;
            void* hit = nullptr;
            if (crucible->TryDropOn(&hit, game) && hit) {
                auto* object = static_cast<CWorldObject*>(hit);
                game->ApplyObjectState(object);
                object->ActivateState();
            }
        }
    }

    UpdateHintArrows(dt);
    if (dragAnimationShown && dragAnimation.id != -1)
        g_AnimationManager.UpdateAnimation(dragAnimation.id, dt);

    const float target = overNextLocation ? 255.0f : 0.0f;
    const float step = kNextLocationTextFade * dt;
    if (nextLocationTextAlpha < target)
        nextLocationTextAlpha = nextLocationTextAlpha + step > target ? target : nextLocationTextAlpha + step;
    else if (nextLocationTextAlpha > target)
        nextLocationTextAlpha = nextLocationTextAlpha - step < target ? target : nextLocationTextAlpha - step;

    // The hint is in flight while either of its effects runs: only then does its time run down.
    bool inFlight = false;
    for (auto& hint : hintParticles)
        inFlight = inFlight || (hint && hint->GetPhase() != 0);
    if (inFlight) {
        hintTime -= dt;
        for (auto& hint : hintParticles)
            if (hint)
                hint->Update(dt);
    }
    if (hintPlayerEmitter.id != -1 && g_particleManager.IsEmitterActive(hintPlayerEmitter.id))
        g_particleManager.UpdateEmitter(dt, hintPlayerEmitter.id);

    // The in-game menu ends every drag: the scene object flies home, the inventory item goes back.
    if (CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "menu_dialog"); menu && menu->visible) {
        if (draggedObject)
            dragReturning = true;
        if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
            inventory && inventory->dragState == DRAG_DRAGGING) {
            inventory->EndDrag(true);
            inventory->returnRequested = true;
        }
    }
}

void CFindObject::RenderEffects() {
    RenderWrongClickMarks();
    if (g_misclickEmitter != -1)
        g_particleManager.RenderEmitter(g_misclickEmitter, nullptr, false);
    if (endEmitter != -1)
        g_particleManager.RenderEmitter(endEmitter, nullptr, false);
    RenderHintArrows();
    RenderAttachedSprites();
}

void CFindObject::RenderAttachedSprites() {
    CBaseGame::RenderAttachedSprites();
    RenderDraggedObject();
    if (!hintsHidden)
        for (auto& hint : hintParticles)
            if (hint && hint->GetPhase() != 0) {
                // The game's hint alpha: a dark scene draws its hints dimmer, or not at all.
                hint->alphaLimit = GetHintAlpha();
                hint->Render();
            }
    if (hintPlayerEmitter.id != -1 && g_particleManager.IsEmitterActive(hintPlayerEmitter.id))
        g_particleManager.RenderEmitter(hintPlayerEmitter.id, nullptr, false);
}
