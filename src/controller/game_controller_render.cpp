// The controller's render passes: the games of the middle pass, the window dimming of the game pass, the
// mini-game windows, and the front pass with the notepad animation, the play screen's buttons on top,
// the hint and skip charge bars, the toolbar particles, the global-object counters and the arrows.
#include "controller/adventure_game.h"
#include "controller/controller_adapters.h"
#include "controller/game_controller.h"
#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "support/motion.h"
#include "support/shell_state.h"
#include "world/world_object_manager.h"

#include <cwchar>

namespace {

// Draws a child of the right-hand menu at its place on the menu, on top of what is drawn so far.
void RenderChildOnTop(CBaseGui* menu, CBaseGui* child) {
    if (!child || !child->visible)
        return;
    const qelVector shift = menu->position;
    child->position = child->position + shift;
    child->Render();
    child->position = child->position - shift;
}

void RenderMenuChildOnTop(CBaseGui* menu, const char* name) {
    if (menu)
        RenderChildOnTop(menu, menu->FindChild(name));
}

// The right menu's children that the front pass draws by rules of their own (the counters, the helper
// switches) or in its own order (the buttons it draws last).
bool DrawnByItsOwnRule(const std::string& name) {
    static const char* const kNames[] = {"remaining_obj",
                                         "amount_obj",
                                         "ButtonSwitchToHelperGame",
                                         "ButtonSwitchToHelperMatch3",
                                         "ButtonSwitchToHiddenGame",
                                         "NotepadBtn",
                                         "NotepadBtnReading",
                                         "ButtonMenu",
                                         "ButtonPlayer1",
                                         "ButtonPlayer2",
                                         "MapLevelsBtn"};
    for (const char* own : kNames)
        if (name == own)
            return true;
    return false;
}

// The play screen's buttons outside the right menu that stand with it in the dock.
constexpr const char* kDockButtons[] = {"shop_btn", "ShowMoveLocation", "minigame_help_button",
                                        "global_obj_btn"};

// The play screen's buttons and counters are one layer: the GUI layer's pass draws them under the dimming
// of a dialog and under what the game draws in the front pass (the lantern's darkness), and this pass,
// over both, draws the right menu's other children and the dock's buttons again, as it draws the named
// ones. So every button shows alike over the scene's effects, and a dialog's veil dims every button once.
void RenderDockOnTop(CBaseGui* menu) {
    if (menu && menu->visible)
        if (CInterface* children = menu->GetChildInterface())
            for (CBaseGui* child : children->controls)
                if (child && !DrawnByItsOwnRule(child->name))
                    RenderChildOnTop(menu, child);
    for (const char* name : kDockButtons)
        if (CBaseGui* button = FindPlayWidget(name); button && button->visible)
            button->Render();
}

// Runs fn for every live window game of the current game, with the scene offset at (0, 0).
template <class Fn> void ForEachWindowGame(Fn fn) {
    if (!g_PlayState.currentGameDesc)
        return;
    const qelVector saved = g_PlayState.drawOffset;
    g_PlayState.drawOffset = qelVector();
    for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
        if (IAdventureGame* game = g_MiniGameWindows.LiveGame(n))
            fn(n, *record, *game);
    g_PlayState.drawOffset = saved;
}

void DrawNarrowed(qelSprite* sprite, float x, float y, float fraction) {
    const float tx = sprite->tx, ty = sprite->ty, w = sprite->width, h = sprite->height;
    sprite->SetTextureRect(tx, ty, w * fraction, h);
    sprite->Render(x, y);
    sprite->SetTextureRect(tx, ty, w, h);
}

} // namespace

void CGameController::RenderFade() {
    CBlackBlender::Render();
}

void CGameController::RenderCurrentGameAfter() {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderAfter();
}

void CGameController::RenderGames() {
    const int a = static_cast<int>(g_PlayState.gameFadeAlpha);
    const int b = 255 - a;
    if (g_PlayState.otherPlayerGame) {
        g_PlayState.otherPlayerGame->Render();
        const qelVector saved = g_PlayState.drawOffset;
        g_PlayState.drawOffset = g_PlayState.otherPlayerDrawOffset;
        g_worldObjectManager.RenderObjects(g_PlayState.otherPlayerGame->WorldKey(), &b);
        g_PlayState.drawOffset = saved;
    }
    if (g_PlayState.currentGame) {
        const bool match3 = g_PlayState.currentGame->IsMatch3Game();
        if (!match3)
            g_PlayState.currentGame->Render();
        g_worldObjectManager.RenderObjects(g_PlayState.currentGame->WorldKey(), &a);
        if (match3)
            g_PlayState.currentGame->Render();
    }
}

void CGameController::RenderGamePass() {
    // The scene behind an open window is dimmed with the frame's black overlay at half the window alpha.
    if (g_PlayState.windowAlpha <= 0.0f || !g_blackScreenSprite)
        return;
    const int a = static_cast<int>(g_PlayState.windowAlpha) / 2;
    g_blackScreenSprite->SetColor((static_cast<uint32_t>(a) << 24) | 0x00ffffffu);
    g_blackScreenSprite->Render(0.0f, 0.0f);
    g_blackScreenSprite->SetColor(0xffffffffu);
}

void CGameController::RenderOverScene() {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderOverScene();
}

void CGameController::RenderMiniGameWindows() {
    bool drew = false;
    ForEachWindowGame([&](int n, TGame& record, IAdventureGame& game) {
        drew = true;
        auto* window = dynamic_cast<IMiniWindowGame*>(&game);
        if (window && window->HasOwnRender()) {
            window->RenderOwn();
            return;
        }
        if (window && game.IsCompleted() && window->InFlightCount() == 0)
            drew = false;
        const int s = GetGameStateInProfile(n);
        // A won game's inside view is a scene of its own: only its picture and things are drawn there, the
        // game's own drawing (a puzzle's pieces) not over them.
        if (window && s == 2 && !record.path_inside.empty())
            window->RenderOwn();
        else
            game.Render();
        g_PlayState.renderingInWindow = true;
        game.RenderAfter();
        const bool objects = (s == 0 && !record.path_top.empty()) ||
                             (s == 2 && !record.path_inside.empty()) ||
                             (record.path_inside.empty() && record.path_top.empty());
        if (objects)
            g_worldObjectManager.RenderObjects(game.WorldKey(), nullptr);
        if (game.RendersWorldObjectsAfter())
            g_worldObjectManager.RenderObjects(game.WorldKey(), nullptr);
        g_PlayState.renderingInWindow = false;
    });
    if (g_PlayState.currentGameDesc) {
        const int alpha = g_PlayState.currentGameDesc->game_type == game_type::kMatch3
                              ? 255 - static_cast<int>(g_PlayState.windowAlpha)
                              : 0;
        for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"})
            if (CBaseGui* button = FindPlayWidget(name))
                button->SetAlpha(alpha);
    }
    const qelVector saved = g_PlayState.drawOffset;
    g_PlayState.drawOffset = qelVector();
    g_MiniGameWindows.UpdateButtonFade(drew);
    windowGame = g_MiniGameWindows.windowGame;
    g_PlayState.drawOffset = saved;
}

void CGameController::RenderGlobalObjectCounters() {
    for (const TGlobalObjectCounter& entry : globalObjectFinds.entries) {
        if (!entry.font)
            continue;
        wchar_t text[256];
        std::swprintf(text, 256, L"%ls %d", entry.displayName.c_str(), entry.count);
        entry.font->Render(entry.x, entry.y, 0, text);
    }
}

void CGameController::Render() {
    RenderGameEffects();
    RenderNotepadAnimation();
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderWindowOverlay();
    ForEachWindowGame([](int, TGame&, IAdventureGame& game) { game.RenderWindowOverlay(); });

    // The toolbar panel is drawn here when the layout leaves its drawing to the play screen.
    if (CToolbarPanel* toolbar = GetToolbarPanel(); toolbar && toolbar->manualRender) {
        CBaseGui* conversation = FindPlayWidget("dialog_dialogs");
        if (!conversation || !conversation->visible)
            toolbar->RenderPanel();
    }
    RenderRightMenu();
    RenderHintCharge();
    RenderWindowButtons();

    if (zoomDelay <= 0.0f && !g_PlayState.otherPlayerGame && g_particleManager.IsEmitterActive(scaleParticle))
        g_particleManager.StopEmitter(scaleParticle, false);
    g_particleManager.SetEmitterPosition(scaleParticle, qelVector(), true);
    g_particleManager.RenderEmitter(scaleParticle, nullptr, false);

    if (CBaseGui* palette = FindPlayWidget("main_palette"))
        palette->Render();
    RenderFlights();
    if (cursorTrail)
        cursorTrail->Render();
    RenderGlobalObjectCounters();

    if (g_PlayState.currentGame && !GetTopDialog() && !g_PlayState.toolbarLocked &&
        (g_GameParams.trans_area_ignore_inventory == 0 ||
         !(g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->sub_game)))
        g_PlayState.currentGame->RenderArrow();
    if (!g_PlayState.toolbarLocked)
        ForEachWindowGame([](int, TGame&, IAdventureGame& game) { game.RenderArrow(); });
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderNextLocationText();
}

namespace {

// Draws the other player's game through its own view offset, and puts the current one back after.
template <class Draw> void DrawOtherPlayersGame(Draw draw) {
    if (!g_PlayState.otherPlayerGame)
        return;
    const qelVector saved = g_PlayState.drawOffset;
    g_PlayState.drawOffset = g_PlayState.otherPlayerDrawOffset;
    draw(*g_PlayState.otherPlayerGame);
    g_PlayState.drawOffset = saved;
}

} // namespace

// The items flying into the inventory and the palette go over the toolbar panel, the play screen's buttons
// and the palette they were drawn under before, so an item is seen all the way onto its slot.
void CGameController::RenderFlights() {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderFlights();
    DrawOtherPlayersGame([](IAdventureGame& game) { game.RenderFlights(); });
}

void CGameController::RenderGameEffects() {
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->RenderEffects();
    DrawOtherPlayersGame([](IAdventureGame& game) {
        game.RenderEffects();
        game.RenderArrow();
    });
    RenderMiniGameWindows();
    ForEachWindowGame([](int, TGame&, IAdventureGame& game) { game.RenderEffects(); });
}

void CGameController::RenderNotepadAnimation() {
    if (!notepad.flashing || g_PlayState.toolbarLocked)
        return;
    const int kind = notepad.animKind;
    const int id = kind == 1   ? notepad.animAdd
                   : kind == 2 ? notepad.animAdd2
                   : kind == 3 ? notepad.animOpen
                   : kind == 4 ? notepad.animClose
                               : -1;
    const qelVector pos = kind == 1   ? g_GameParams.notebook_anim_pos
                          : kind == 2 ? g_GameParams.notebook_anim2_pos
                          : kind == 3 ? g_GameParams.anim_notebook_open_pos
                                      : g_GameParams.anim_notebook_close_pos;
    if (id != -1)
        g_AnimationManager.RenderAnimation(id, pos.x, pos.y, 0.0f);
}

void CGameController::RenderRightMenu() {
    CBaseGui* menu = FindPlayWidget("right_menu");
    auto* remaining = dynamic_cast<CText*>(menu ? menu->FindChild("remaining_obj") : nullptr);
    auto* amount = dynamic_cast<CText*>(menu ? menu->FindChild("amount_obj") : nullptr);
    if (remaining && remaining->text != L"0")
        RenderMenuChildOnTop(menu, "remaining_obj");
    if (remaining && amount) {
        if (remaining->text != L"0") {
            amount->SetText(remaining->text);
        } else {
            remaining->SetText(L"");
            amount->SetText(L"");
        }
    }
    if (amount && !(g_PlayState.currentGameDesc &&
                    g_PlayState.currentGameDesc->game_type == game_type::kFindDistinction))
        amount->SetText(L"");
    if (amount && !amount->text.empty())
        RenderMenuChildOnTop(menu, "amount_obj");

    RenderDockOnTop(menu);
    if (!menu)
        return;
    if (g_PlayState.currentGameDesc && !g_PlayState.currentGameDesc->helper_game_number.empty() &&
        g_PlayState.currentGame &&
        (g_PlayState.currentGame->IsHiddenObjectScene() ||
         g_PlayState.currentGameDesc->game_type == game_type::kRevertXO))
        for (const char* name :
             {"ButtonSwitchToHelperGame", "ButtonSwitchToHelperMatch3", "ButtonSwitchToHiddenGame"})
            RenderMenuChildOnTop(menu, name);
    for (const char* name :
         {"NotepadBtn", "NotepadBtnReading", "ButtonMenu", "ButtonPlayer1", "ButtonPlayer2", "MapLevelsBtn"})
        RenderMenuChildOnTop(menu, name);
    if (CTiegel* crucible = CTiegel::GetInstance())
        crucible->Render();
    RenderHintButton();
}

void CGameController::RenderHintCharge() {
    const bool hintBarShown =
        g_PlayState.currentGame && !g_PlayState.currentGame->ForcesMiniWindowBackground();
    if (hintBarShown) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const float first = g_GameParams.first_hint_charge_time;
        const float total =
            (profile ? profile->settings.hint_recharge : g_GameParams.hint_charge_time) + first;
        const float charge = g_PlayState.hintChargeTimer;
        CButton* button = GetHintButton();
        const bool animation = g_PlayState.hintAnimation != -1;
        const bool draw =
            (charge < total || (animation && !hintAnimFinished)) && currentStage != StageGlobalMap;
        if (!g_PlayState.toolbarLocked && button && spriteHintGray && spriteHintGreen && draw) {
            // Where the toolbar draws the button: the charge bar lies over it.
            qelVector p = GetHintButtonScreenPos();
            if (!animation)
                spriteHintGray->Render(p.x, p.y);
            else
                p = p + g_GameParams.delta_hint_anim;
            if (charge >= first && !animation && total > first)
                DrawNarrowed(spriteHintGreen, p.x, p.y, (charge - first) / (total - first));
            if (!animation && spriteHintText)
                spriteHintText->Render(p.x, p.y);
            if (!hintAnimFinished && GetHintButtonMode() != HINT_BUTTON_HIDDEN_DISABLED && animation)
                g_AnimationManager.RenderAnimation(g_PlayState.hintAnimation, p.x, p.y, 0.0f);
        }
        if (!g_PlayState.toolbarLocked) {
            g_particleManager.SetEmitterPosition(notepadParticle, g_GameParams.notebook_particle_pos, true);
            g_particleManager.RenderEmitter(notepadParticle, nullptr, false);
            g_particleManager.SetEmitterPosition(menuParticle, g_GameParams.particle_menu_pos, true);
            g_particleManager.SetEmitterPosition(hintReadyParticle, g_GameParams.particle_get_hint_pos, true);
            g_particleManager.SetEmitterPosition(hintChargingParticle, g_GameParams.particle_get_hint_pos,
                                                 true);
            g_particleManager.RenderEmitter(menuParticle, nullptr, false);
        }
    }
    g_particleManager.RenderEmitter(GetHintButtonState() == 4 ? hintChargingParticle : hintReadyParticle,
                                    nullptr, false);
    g_particleManager.RenderGroup(1);
}

void CGameController::RenderWindowButtons() {
    // The window buttons; with the inventory of kind 0 a visible skip button takes the close button's place.
    CBaseGui* skip = FindPlayWidget("SkipMiniWindowBtn");
    CBaseGui* close = FindPlayWidget("CloseMiniWindowBtn");
    if (skip && skip->visible) {
        skip->Render();
        if (g_GameParams.inventory_type == 0 && close) {
            close->SetEnabled(false);
            close->SetVisible(false);
        }
    }
    if (close && close->visible)
        close->Render();
    if (skip && skip->visible && spriteSkipBack && spriteSkipLine)
        RenderSkipCharge(*skip);
}

void CGameController::RenderSkipCharge(CBaseGui& skip) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const int difficulty = profile ? profile->settings.difficulty : 0;
    CBaseGui* notepadDialog = FindPlayWidget("notepad_dialog");
    const bool counting = !IsMenuDialogOpen() && difficulty != 2 &&
                          !(notepadDialog && notepadDialog->visible) && !g_PlayState.freeSearchMode;
    EngineRef qel;
    const float frame = qel ? qel->Timer_GetDelta(0) : 0.0f;
    if (counting)
        g_PlayState.skipWaitTimer -= frame;
    if (!(g_PlayState.skipChargePercent < 100.0f || g_GameParams.inventory_type != 0) || !profile ||
        !profile->settings.skip_puzzle_button)
        return;
    const uint32_t colour = (static_cast<uint32_t>(g_PlayState.windowAlpha) << 24) | 0x00ffffffu;
    spriteSkipBack->SetColor(colour);
    spriteSkipBack->Render(skip.position.x, skip.position.y);
    if (g_PlayState.skipWaitTimer <= 0.0f && counting) {
        if (difficulty == 3 && profile->settings.skip_recharge > 0.0f)
            g_PlayState.skipChargePercent += frame * 100.0f / profile->settings.skip_recharge;
        else if (difficulty != 3)
            MoveFloatTowards(&g_PlayState.skipChargePercent, 100.0f,
                             g_GameParams.procent_line_int *
                                 (difficulty == 1 ? g_GameParams.norm_level_skip_coeff : 1.0f));
    }
    if (g_PlayState.skipChargePercent < 100.0f) {
        spriteSkipLine->SetColor(colour);
        DrawNarrowed(spriteSkipLine, skip.position.x, skip.position.y,
                     g_PlayState.skipChargePercent / 100.0f);
    }
}
