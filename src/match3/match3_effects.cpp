// The match-3 board's timed effects around play: the board animations (hint, divide arrow, gun, trap) and
// the level's two ambient emitters, the Ctrl peek that fades the chips out to show the cells, the divide
// arrow's show and hide cycle, the layer-change animations, the restart splash when no move is left, the
// tutorial cards of the game type and of the dragged inventory object, and the objects under the layers
// that follow their chips.
#include "dialogs/tutorial_dialog.h"
#include "gui/multi_element.h"
#include "gui/xdialog.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "world/world_object_manager.h"

#include <algorithm>

namespace {

// Creates a named animation and starts it; -1 for an empty or unknown name.
int StartedAnimation(const std::string& name) {
    if (name.empty())
        return -1;
    const int id = g_AnimationManager.CreateAnimation(name.c_str());
    if (id != -1)
        g_AnimationManager.PlayAnimation(id, true, false, false);
    return id;
}

bool IsVisibleWidget(const char* name) {
    CBaseGui* widget = PlayWidget(name);
    return widget && widget->visible;
}

} // namespace

void CMatch3::CreateBoardEffects() {
    for (int* id : {&hint_anim, &divide_anim, &gun_anim, &trap_anim})
        if (*id != -1)
            g_AnimationManager.DeleteAnimation(id, true);
    hint_anim = StartedAnimation(level.hint_anim);
    divide_anim = StartedAnimation(level.divide_anim_arroy);
    gun_anim = StartedAnimation(level.gun_anim);
    trap_anim = StartedAnimation(level.trap_anim);
    // Only a level with the divide arrow draws its first wait (the others keep the generator's numbers for
    // their boards).
    if (divide_anim != -1)
        divide_delay = Match3RandomFloat(level.divide_min_lim, level.divide_max_lim);
}

void CMatch3::UpdateBackEffects(float dt) {
    back_fx_time += dt;
    back_fx_up_time += dt;
    if (back_fx_emitter != -1 && back_fx_time > level.back_fx_time_on &&
        !g_particleManager.IsEmitterActive(back_fx_emitter))
        g_particleManager.StartEmitter(back_fx_emitter);
    if (back_fx_up_emitter != -1 && back_fx_up_time > level.back_fx_up_time_on &&
        !g_particleManager.IsEmitterActive(back_fx_up_emitter))
        g_particleManager.StartEmitter(back_fx_up_emitter);
    g_particleManager.UpdateEmitter(dt, back_fx_emitter);
    g_particleManager.UpdateEmitter(dt, back_fx_up_emitter);
}

void CMatch3::UpdateCtrlPeek(float dt, bool ctrl) {
    if (ctrl && !g_GameParams.skip_ctrl_match3) {
        StepValueTowards(chip_alpha, 0.0f, 200.0f, dt);
        for (CMatch3WorldObject* chip : chips)
            if (chip)
                chip->alpha = chip_alpha;
        peek_alpha = chip_alpha;
        return;
    }
    // A line being dragged keeps the alphas its drag gives it.
    if (drag_state == 1)
        return;
    if (chip_alpha < 255.0f)
        StepValueTowards(chip_alpha, 255.0f, 100.0f, dt);
    for (CMatch3WorldObject* chip : chips)
        if (chip && chip->alpha < 255.0f)
            StepValueTowards(chip->alpha, 255.0f, 480.0f, dt);
}

void CMatch3::UpdateBoardAnimations(float dt) {
    for (TBonusCellAnim& entry : bonus_cell_anims)
        if (entry.animation != -1)
            g_AnimationManager.UpdateAnimation(entry.animation, dt);
    for (int id : {trap_anim, divide_anim, hint_anim})
        if (id != -1)
            g_AnimationManager.UpdateAnimation(id, dt);
    if (divide_anim == -1)
        return;
    if (!divide_shown) {
        divide_delay -= dt;
        if (divide_delay <= 0.0f) {
            divide_shown = true;
            divide_life = level.divide_life_Time;
        }
    } else {
        divide_life -= dt;
        if (divide_life <= 0.0f) {
            divide_shown = false;
            divide_delay = Match3RandomFloat(level.divide_min_lim, level.divide_max_lim);
        }
    }
    StepValueTowards(divide_alpha, divide_shown ? 255.0f : 0.0f, 100.0f, dt);
}

void CMatch3::UpdateLayerAnimations(float dt) {
    for (auto& [animation, cell] : layer_anims) {
        if (animation == -1)
            continue;
        g_AnimationManager.UpdateAnimation(animation, dt);
        if (g_AnimationManager.passEnded)
            g_AnimationManager.DeleteAnimation(&animation, true);
    }
    layer_anims.erase(std::remove_if(layer_anims.begin(), layer_anims.end(),
                                     [](const std::pair<int, int>& entry) { return entry.first == -1; }),
                      layer_anims.end());
}

void CMatch3::UpdateRestartSplash(float dt) {
    if (swap_state != 0 || click_limit != 0)
        return;
    restart_countdown -= dt;
    if (!restart_pending || restart_countdown > 0.0f)
        return;
    if (auto* splash = dynamic_cast<CXDialog*>(PlayWidget("restart_splash")))
        splash->Open();
    restart_countdown = 15.0f;
    restart_pending = false;
}

void CMatch3::ShowGameTypeTutorial() {
    // The card of each type shows once per player; the first game shows it only while the player's
    // tutorial is on, the second whatever that switch says.
    ::ShowGameTypeTutorial(kMatch3TutorialCards + game_type, !second_rules);
}

void CMatch3::ShowInventoryTutorial() {
    // The inventory the tools come from: the game's own strip, or the toolbar's in the second game.
    CMultiElement* inventory = ToolInventory();
    if (!inventory || IsVisibleWidget("hint_splash") || IsVisibleWidget("laboratory_dialog"))
        return;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const std::string name = inventory->GetSelectedName();
    if (!profile || name.empty())
        return;
    std::vector<std::string>& introduced = profile->progress.name_list;
    if (std::find(introduced.begin(), introduced.end(), name) != introduced.end())
        return;
    introduced.push_back(name);
    if (auto* card = dynamic_cast<CTutorialDialog*>(PlayWidget("tutorial_hint_splash")))
        if (card->ShowForInventoryObject(name))
            card->Open();
}

void CMatch3::SyncHiddenObjects() {
    for (size_t cell = 0; cell < hidden_objects.size() && cell < chips.size(); ++cell) {
        CMatch3WorldObject* hidden = hidden_objects[cell];
        CMatch3WorldObject* chip = chips[cell];
        if (!hidden || !chip || !g_worldObjectManager.ContainsObject(hidden))
            continue;
        hidden->alpha = chip->alpha;
        hidden->SetPosition(chip->position.x, chip->position.y);
        hidden->scale = chip->scale;
        hidden->start_delay = chip->start_delay;
    }
}
