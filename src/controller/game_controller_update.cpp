// The controller's frame step: Update with the steps of its play states (the level end's has the file of
// a game's end), the per-frame services that run in every state, the hint charge after the windows pass,
// the steps of the window games, the time display with its segments and the click trail.
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/game_lookup.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_sequence.h"
#include "controller/mini_game_windows.h"
#include "controller/play_bookkeeping.h"
#include "controller/play_state.h"
#include "editor/scene_editor.h"
#include "engine/engine_ref.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/crucible.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/view_transform.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <cwchar>

namespace {

constexpr int kKeyListOfGames = 'G';

// Gives null both for a missing widget and for one that is not a CXDialog, so callers test the
// result before use.
CXDialog* UpdateDialog(const char* name) {
    return dynamic_cast<CXDialog*>(FindPlayWidget(name));
}

// A missing widget reads as not enabled. Where a caller takes "not enabled" to mean that a dialog
// has closed, it also checks with FindPlayWidget that the dialog exists.
bool Enabled(const char* name) {
    CBaseGui* widget = FindPlayWidget(name);
    return widget && widget->enabled;
}

bool Visible(const char* name) {
    CBaseGui* widget = FindPlayWidget(name);
    return widget && widget->visible;
}

void PlayUpdateSound(const char* name) {
    g_SoundManager.PlaySound(name, false);
}

} // namespace

// Steps the services that do not depend on the play state and tells Update whether to go on with
// the frame. It gives false in one case, when the click was spent on opening the first character
// dialog; the services below that point and the state's own step are then skipped for the frame.
bool CGameController::UpdateServices(float dt, const TFrameInput& input) {
    EngineRef qel;
    const bool pressed = input.pressed;
    const bool mouseHeld = input.Down();
    const bool menuOpen = IsMenuDialogOpen();

    // The first character dialog of a game that waits for the player's click.
    if (g_GameParams.delay_play_persdialog && showDialogOnClick && pressed && alpha == 0.0f) {
        if (CXDialog* hint = UpdateDialog("hint_obj_dialog"))
            hint->Close(false);
        if (CXDialog* dialog = UpdateDialog("dialog_dialogs"); dialog && g_PlayState.currentGameDesc) {
            dialog->SetProperty("file", g_PlayState.currentGameDesc->dialog_before.c_str());
            dialog->Open();
        }
        // Cleared even when the dialog or the game record is missing; otherwise each later click
        // would come back here and end its frame early.
        showDialogOnClick = false;
        return false;
    }

    // A developer's run (cheats on): G opens the list of the sub-location's games.
    if (g_GuiFrame.cheatsOn && qel && qel->Input_KeyPressed(kKeyListOfGames))
        if (CXDialog* list = UpdateDialog("show_all_game_dialog"); list && !list->visible)
            list->Open();

    // Runs on below zero without a floor; the start of a zoom sets it to 0.5 again.
    zoomDelay -= dt;
    g_particleManager.UpdateEmitter(dt, scaleParticle);
    // The notepad's particles stand still while either conversation dialog is showing.
    if (!Visible("dialog_dialogs") && !Visible("dialog_dialogs_obj"))
        g_particleManager.UpdateEmitter(dt, notepadParticle);
    g_particleManager.UpdateEmitter(dt, menuParticle);
    g_particleManager.UpdateEmitter(dt, hintReadyParticle);
    g_particleManager.UpdateEmitter(dt, hintChargingParticle);

    UpdateAmbientSounds(dt);
    viewShift.Update(dt, g_PlayState.currentGame);
    UpdateHintEffect(dt);

    idleTimer -= dt;
    g_worldObjectManager.Update(dt);
    // The play's fade goes on under a menu dialog that pauses the play: a menu opened while the screen
    // darkens or lightens is neither held under a fade that stopped nor holds the room's way out.
    CBlackBlender::UpdateBy(UnpausedFrameDelta());
    if (CTiegel* crucible = CTiegel::GetInstance())
        crucible->Update(dt);

    // The conversation of a scene object has closed: the object goes on to its next state.
    if (g_PlayState.pendingCloseUpObject && FindPlayWidget("dialog_dialogs_obj") &&
        !Enabled("dialog_dialogs_obj")) {
        // The stored pointer is looked up among the live objects before use, and an object that is
        // no longer found is skipped. The pointer is cleared below in either case, so one
        // conversation moves its object on once.
        if (CWorldObject* object = g_worldObjectManager.LookupLiveObject(g_PlayState.pendingCloseUpObject)) {
            if (g_PlayState.currentGame)
                g_PlayState.currentGame->OpenObjectCloseUp(object);
            object->ActivateState();
        }
        g_PlayState.pendingCloseUpObject = nullptr;
    }

    // Under a menu dialog the animation gets a step of zero: it is still updated but does not
    // advance.
    if (g_PlayState.hintAnimation != -1)
        g_AnimationManager.UpdateAnimation(g_PlayState.hintAnimation, menuOpen ? 0.0f : dt);

    // The hint animation has run out: the hint is charged at once.
    if (g_PlayState.hintAnimation != -1 &&
        g_AnimationManager.IsAnimationFinished(g_PlayState.hintAnimation) && !g_PlayState.toolbarLocked) {
        hintAnimFinished = true;
        if (GetHintButton() && g_PlayState.currentGame &&
            !g_PlayState.currentGame->ForcesMiniWindowBackground() && !HasOpenGameWindows()) {
            TProfile* profile = g_ProfileManager.GetCurrentProfile();
            ShowHintButton(true, profile ? profile->settings.hint_button : true);
        }
        // Setting the timer straight to the threshold means UpdateHintCharge finds it there
        // already and sees no crossing, so StartHintEffect is not called from there. That is why
        // the ready particles are started and the charging ones stopped right here.
        g_PlayState.hintChargeTimer = HintChargeThreshold();
        g_particleManager.StartEmitter(hintReadyParticle);
        g_particleManager.StopEmitter(hintChargingParticle, false);
    }

    // A click outside a pick-up dialog closes it with OK (not the click that opened it).
    if (pressed && !g_PlayState.closeUpClick) {
        float x = 0.0f, y = 0.0f;
        input.GetPointer(&x, &y);
        for (const char* name : {"Get_Object", "Get_Object_After_Level"})
            if (CXDialog* pickUp = UpdateDialog(name);
                pickUp && pickUp->visible && !pickUp->ContainsPoint(qelVector(x, y)))
                pickUp->Close(true);
    }
    if (!mouseHeld)
        g_PlayState.closeUpClick = false;

    notepad.UpdateNotepadAnimation(dt);
    // A new page in the notepad: the reading button gives way to the plain one.
    if (!g_PlayState.freeSearchMode)
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
            const int n = static_cast<int>(profile->progress.notepad_pages[g_PlayState.currentPlayer].size());
            // Compares for any difference, not just growth, so a switch to a player with fewer
            // pages counts as well. The stored count is left alone while the toolbar is locked, so
            // a page that arrives meanwhile is still noticed after the lock ends.
            if (n != notepadEntryCount && !g_PlayState.toolbarLocked) {
                if (CBaseGui* reading = FindRightMenuChild("NotepadBtnReading")) {
                    reading->SetEnabled(false);
                    reading->SetVisible(false);
                }
                if (CBaseGui* button = FindRightMenuChild("NotepadBtn"); button && !notepad.flashing) {
                    button->SetEnabled(true);
                    button->SetVisible(true);
                }
                notepadEntryCount = n;
            }
        }

    // The dimming behind windows moves between 0 and 128 at 500 a second, so it takes about a
    // quarter of a second either way. The step is passed by address, hence the copy: the services
    // below still need dt as it came in.
    const float dimTarget = HasOpenGameWindows() ? 128.0f : 0.0f;
    float dimDt = dt;
    MoveValueTowards(windowDimAlpha, dimTarget, 500.0f, &dimDt);
    if (cursorTrail)
        cursorTrail->Update(dt);

    // A pause button that is a check box shows whether the room is held (a game start lets it go).
    if (auto* pause = dynamic_cast<CCheckBox*>(FindRightMenuChild("ButtonPause"));
        pause && pause->checked != g_PlayState.gamePaused)
        pause->SetChecked(g_PlayState.gamePaused);

    // Decided anew on each pass, so enabling or disabling this button elsewhere lasts only until
    // the next one. The current game can rule the map out with disable_lab; with no game record
    // just the splash counts.
    if (CBaseGui* mapButton = FindRightMenuChild("ButtonMap"))
        mapButton->SetEnabled(!Enabled("hint_splash") &&
                              (!g_PlayState.currentGameDesc || !g_PlayState.currentGameDesc->disable_lab));

    UpdateTimerSegments(dt);

    // The time is counted down in the location's own player block at 1000 a second: a splash_time
    // of 3000 lasts three seconds and then stays at 0. The player's flag goes into the profile
    // only if the map dialog is visible at the moment the countdown ends.
    if (g_PlayState.mapSplashRunning)
        if (TPlayerBlockDesc* block =
                g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer)) {
            float splashDt = dt;
            if (!MoveValueTowards(block->splash_time, 0.0f, 1000.0f, &splashDt)) {
                g_PlayState.mapSplashRunning = false;
                if (Visible("global_map_dialog"))
                    RecordPlayerFlagInProfile();
            }
        }

    g_Circles.Update(dt, !g_GuiManager.openDialogs.empty());
    if (GetTopDialog())
        SetHintButtonVisible(false);

    g_HintBehaviorManager.Update(dt);
    if (sceneEditor && sceneEditor->IsActive())
        sceneEditor->Update(dt);
    // Stored after the services have run, so until this line the member still tells how the button
    // stood on the previous pass.
    mouseWasHeld = mouseHeld;
    return true;
}

// Advances the charge, shows the hint button when it is full and sets whether a window's skip
// button can be used. UpdatePlaying calls it after the windows pass, so it sees the windows as
// that pass left them; a frame which the pass ended does not charge.
void CGameController::UpdateHintCharge(float dt) {
    const float threshold = HintChargeThreshold();
    if (!IsMenuDialogOpen()) {
        // The effect starts on the frame that crosses the threshold. With a threshold of 30, a
        // step from 29.99 to 30.01 starts it; the timer is then cut back to 30, so the next frame
        // begins at the threshold and does not start it again. The charge stands still under a
        // menu dialog.
        const float before = g_PlayState.hintChargeTimer;
        g_PlayState.hintChargeTimer += dt;
        if (before < threshold && g_PlayState.hintChargeTimer >= threshold)
            StartHintEffect();
    }
    const bool animationDone =
        g_PlayState.hintAnimation == -1 || g_AnimationManager.IsAnimationFinished(g_PlayState.hintAnimation);
    if (GetHintButton() && g_PlayState.hintChargeTimer >= threshold && g_PlayState.currentGame &&
        !g_PlayState.currentGame->ForcesMiniWindowBackground() && animationDone) {
        IAdventureGame* last = g_MiniGameWindows.lastWindowGame;
        // The window opened last is found by comparing live game pointers, since the profile's
        // state is kept by game number. State 1 counts as in progress and holds the button back,
        // except for a kObjectActionGame window.
        bool windowInProgress = false;
        if (g_PlayState.windowOpen && last)
            for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
                if (g_MiniGameWindows.LiveGame(n) == last)
                    windowInProgress =
                        record->game_type != game_type::kObjectActionGame && GetGameStateInProfile(n) == 1;
        if (!windowInProgress && !g_PlayState.toolbarLocked) {
            TProfile* profile = g_ProfileManager.GetCurrentProfile();
            ShowHintButton(profile ? profile->settings.hint_button : true, true);
        }
    }
    if (g_PlayState.hintChargeTimer > threshold)
        g_PlayState.hintChargeTimer = threshold;
    IAdventureGame* last = g_MiniGameWindows.lastWindowGame;
    // Without a last window game this starts out true, so the skip button follows the charge
    // alone. With one, it stays false unless that game is found among the open sub-games with
    // state 1.
    bool lastInProgress = !last;
    if (last)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
            if (g_MiniGameWindows.LiveGame(n) == last)
                lastInProgress = GetGameStateInProfile(n) == 1;
    if (g_PlayState.windowOpen && lastInProgress)
        if (CBaseGui* skip = FindPlayWidget("SkipMiniWindowBtn")) {
            TProfile* profile = g_ProfileManager.GetCurrentProfile();
            // Without a profile the skip button stays disabled, unlike the hint button above,
            // which falls back to being shown.
            skip->SetEnabled(g_PlayState.skipChargePercent >= 100.0f && profile &&
                             profile->settings.skip_puzzle_button);
        }
}

// Steps the live window games with the view's scroll set to zero and puts the scroll back
// afterwards. While a window is closing its game gets no input step, but its effects still run.
void CGameController::UpdateWindowGames(float dt, TFrameInput& input) {
    if (!g_PlayState.currentGameDesc)
        return;
    // This must be a qelVector. The draw offset refers to the view's own scroll values, so a
    // reference to it would read zero after the next line and the scene's scroll would be lost.
    // Any way out added between here and the restore below has to put the value back too.
    const qelVector saved = g_PlayState.drawOffset;
    g_PlayState.drawOffset = qelVector();
    for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc)) {
        IAdventureGame* game = g_MiniGameWindows.LiveGame(n);
        if (!game)
            continue;
        const int s = GetGameStateInProfile(n);
        // A game in state 0 or 2 does not take input here; if it is an IMiniWindowGame, its top
        // view alone is updated.
        if (s == 0 || s == 2) {
            if (auto* window = dynamic_cast<IMiniWindowGame*>(game))
                window->UpdateTopView(dt);
        } else if (!g_MiniGameWindows.windowClosing) {
            game->Update(dt, input);
        }
        game->UpdateEffects(dt);
    }
    g_PlayState.drawOffset = saved;
}

// Tells whether the mouse is over the exit mask of a window game and sets the way-out arrow as it
// goes. It therefore has to run on frames without a click too. Any open dialog, or a record that
// names no mask, rules the exit out.
bool CGameController::CheckExitMaskHover(IAdventureGame* game, const TGame* record) {
    if (!game || !record || !g_PlayState.locationResources || !g_PlayState.currentGame ||
        !g_GuiManager.openDialogs.empty() || record->mask_exit.empty())
        return false;
    qelVector mouse;
    g_GuiManager.Mouse().GetPointer(&mouse.x, &mouse.y);
    // Over an object of the scene the way out counts only from the toolbar, while a window puzzle plays.
    if (g_PlayState.currentGame->HitTestAtMouse()) {
        bool overToolbarOfPuzzle = false;
        CToolbarPanel* toolbar = GetToolbarPanel();
        if (g_PlayState.currentGameDesc && toolbar && !g_MiniGameWindows.windowClosing)
            for (auto& [n, sub] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
                if (sub && g_MiniGameWindows.LiveGame(n) && sub->game_type != 0 && sub->game_type != 18 &&
                    GetGameStateInProfile(n) == 1 && toolbar->IsPointOverPanel(mouse))
                    overToolbarOfPuzzle = true;
        if (!overToolbarOfPuzzle)
            return false;
    }
    const qelSprite* mask = g_PlayState.locationResources->GetSprite(record->mask_exit.c_str());
    if (!mask)
        return false;
    // The call with true comes first on each check that gets this far, and the one with false
    // follows on a hit in a fully open window. An arrow from an earlier frame so does not stay
    // once the mouse has left the mask.
    game->ShowArrowAtMouse(true);
    // The mouse is turned into the mask's own coordinates: at (500, 400) with the mask placed at
    // (480, 390), pixel (20, 10) is tested. The result is returned even while the window is still
    // fading in; only the arrow waits for that.
    const bool hit = gui::TestSpritePixelAt(mask, mouse.x - record->mask_exit_pos.x,
                                            mouse.y - record->mask_exit_pos.y, false);
    // The way-out arrow shows once the window stands fully open.
    if (hit && g_PlayState.windowAlpha >= 255.0f)
        game->ShowArrowAtMouse(false);
    return hit;
}

// Asks for the window to close on a press outside it or on its exit mask. UpdatePlaying calls it
// for the live window games before the scene gets its turn, so a click used here is already taken
// by then.
void CGameController::HandleWindowOutsideClick(IAdventureGame* game, const TGame* record,
                                               TFrameInput& input) {
    // The press that opened the window lies outside it and would close it again at once;
    // openedThisFrame holds the rule back until Update clears the flag.
    if (!game || g_MiniGameWindows.worldActionRunning || g_MiniGameWindows.openedThisFrame)
        return;
    // A tutorial step that waits for a find in the window keeps it open.
    if (THintStep* step = g_HintBehaviorManager.GetCurrentStep(); step && step->showTypeIndex == 13)
        return;
    // The window's exit mask is a way out even where it lies over the window itself.
    const bool exitHover = CheckExitMaskHover(game, record);
    // A press a widget took (the play screen's help button beside the window, the strip) is not a click
    // on the room: the window stays.
    if (!input.pressed || !input.click.ForScene())
        return;
    // A press inside the window leaves it open unless it hits the exit mask. A window that must
    // stay open, or a dialog on top, wins over the mask.
    if ((game->IsMouseOverGameWindow() && !exitHover) || g_MiniGameWindows.KeepsOpen(game) || GetTopDialog())
        return;
    if (auto* crucible = dynamic_cast<CButton*>(FindRightMenuChild("TiegelButton"));
        crucible && crucible->state == 2)
        return;
    g_MiniGameWindows.RequestWindowClose();
    g_PlayState.windowCloseDelay = 0.0f;
    // The click closed the window; the scene behind does not take it as well.
    input.click.Take(EClickOwner::Scene, "window close");
}

// Runs on each frame after a won level until nothing is left to wait for: an open dialog, the
// pick-up, objects still flying. Then it closes the windows and leads on, either to the level-end
// splash or, when the scene behind changes, through a black fade.
void CGameController::UpdateAfterLevel(float dt) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile && g_PlayState.currentGameDesc)
        if (TSavedGameState* saved = profile->progress.FindGameState(g_PlayState.currentSubLocationN))
            saved->number_set.insert(g_PlayState.currentGameDesc->n);
    const bool pickUp = Enabled("Get_Object_After_Level");
    // The dialog after the level waits until the conversation dialog is free. The flag is set only
    // when ShowDialogAfter reports that it started one, so a game without such a dialog goes on to
    // the splash or the fade.
    if (!afterDialogStarted && FindPlayWidget("dialog_dialogs") && !Enabled("dialog_dialogs"))
        if (ShowDialogAfter(g_PlayState.currentGameDesc))
            afterDialogStarted = true;
    const bool inFlight = g_PlayState.currentGame && g_PlayState.currentGame->HasObjectsInFlight();
    // The scene is not stepped in this state, so its effects are run here to bring the flying
    // objects to their goal; the wait below depends on their landing.
    if (inFlight)
        g_PlayState.currentGame->UpdateEffects(dt);
    if (GetTopDialog() || (pickUp && !afterDialogStarted) || inFlight)
        return;
    if (HasOpenGameWindows())
        CloseMiniGameWindow();
    // The fade at the end of this method sets 6. Without this return the following frames would
    // start the same fade over and over while it is still running.
    if (g_PlayState.pendingEndAction == 6)
        return;

    // A return to a scene with another first background goes through black.
    bool sceneChange = false;
    if (g_GameParams.no_end_dialog || (g_PlayState.currentGame && !g_PlayState.currentGame->IsMatch3Game())) {
        // A return game of -1 means the record names none, and the one the profile's progress
        // keeps for this sub-location is used. If no such game is found here, the scene counts as
        // unchanged and the splash follows.
        int returnN = g_PlayState.currentGameDesc ? g_PlayState.currentGameDesc->return_to_game_n : -1;
        if (returnN == -1 && profile)
            returnN = GetLastGameInSubLocation(profile->progress, g_PlayState.currentSubLocationN);
        const TGame* returnGame = FindGameInCurrentSubLocation(returnN);
        if (returnGame && g_PlayState.currentGame && g_PlayState.currentGameDesc &&
            !returnGame->Backgrounds.empty()) {
            // First backgrounds alone are compared: lists of "hall, lamp" and "hall" count as the
            // same scene. A game without backgrounds compares as an empty name and so differs from
            // any named one.
            const std::string first = g_PlayState.currentGameDesc->Backgrounds.empty()
                                          ? std::string()
                                          : g_PlayState.currentGameDesc->Backgrounds.front();
            sceneChange = first != returnGame->Backgrounds.front();
        }
    }
    // Once an after-level dialog has been started the splash follows, even when the background
    // differs. The flag is reset here for the next level.
    if (afterDialogStarted || !sceneChange) {
        afterDialogStarted = false;
        ShowLevelEndSplash();
        return;
    }
    g_PlayState.pendingEndAction = 6;
    // A speed of zero makes StartBlackFade pass no speed at all, so the blender runs at its own.
    StartBlackFade(0.0f);
}

// Turns the time left into a height on the time display and fades out the segments above it. With
// a level time of 300 and 75 elapsed, p is 75; for a display 200 high starting at y 100, the
// bottom is 300 and the limit 150, so segments at y 150 or less begin to fade.
void CGameController::UpdateTimerSegments(float dt) {
    (void)dt;
    float p = 100.0f;
    if (g_PlayState.currentGame && g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->level_time > 0)
        p = 100.0f - 100.0f * (g_PlayState.currentGame->GetElapsedTime() /
                               static_cast<float>(g_PlayState.currentGameDesc->level_time));
    // Relaxed play keeps the display full, as does a level without a time limit: at 100 the limit
    // lies on the top edge. Past the level time p drops below zero, the limit falls under the
    // bottom edge and the remaining segments fade too.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile(); profile && profile->settings.relax_mode)
        p = 100.0f;
    if (!spriteTimeGreen)
        return;
    const float bottom = g_GameParams.time_pos.y + spriteTimeGreen->height;
    const float fillLimit = bottom - spriteTimeGreen->height * p / 100.0f;
    for (TTimerSegment& segment : timerSegments) {
        // There is no way back to phase 0 here: once a segment has begun to fade it goes on to the
        // end, even if the limit moves up again.
        if (segment.y <= fillLimit)
            segment.phase = 1;
        qelVector position(segment.x, segment.y);
        MovePointTowards(&position, &segment.target, segment.speed);
        segment.x = position.x;
        segment.y = position.y;
        if (segment.phase == 0)
            MoveFloatTowards(&segment.alpha, 255.0f, 700.0f);
        else if (!MoveFloatTowards(&segment.alpha, 0.0f, 850.0f))
            segment.dead = true;
    }
    // Faded segments are marked first and removed after the loop, since erasing inside it would
    // upset the iteration.
    std::erase_if(timerSegments, [](const TTimerSegment& segment) { return segment.dead; });
}

// The services come first, then the step of the current state, then the counters and the click
// trail. A state set during a step takes effect in the switch of the next frame.
void CGameController::Update(float dt, TFrameInput& input) {
    // Remembered so that a window opened during this frame keeps its flag through the whole of the
    // next one. Opened in frame 10, the flag is cleared at the end of frame 11, and the click rule
    // for windows can act from frame 12.
    const bool openedBefore = g_MiniGameWindows.openedThisFrame;
    // Read before the services run, because they can close the pick-up dialog with this very
    // click. The rest of the frame has to go by how things stood when the click came in.
    clicksHeld = g_controllerCallbacks.clickLocked;
    if (!UpdateServices(dt, input))
        return;
    if (whyLockedPending)
        ShowWhyLocked();

    // The won place's notice is told only while its room still plays on after the win.
    if (state != StateKeepPlaying)
        doneNoticeIn = 0.0f;
    if (doneNoticeIn > 0.0f) {
        doneNoticeIn -= dt;
        if (doneNoticeIn <= 0.0f) {
            doneNoticeIn = 0.0f;
            ShowPlaceDoneNotice();
        }
    }
    switch (state) {
    case StateStages:
        // The game moves on behind the dialog shown before the level; in the other stages it is
        // not stepped here.
        if (currentStage == StageDialogBefore && g_PlayState.currentGame) {
            g_PlayState.currentGame->Update(dt, input);
            g_PlayState.currentGame->SetAlpha(static_cast<int>(g_PlayState.gameFadeAlpha));
        }
        break;
    case StatePlaying:
    case StateKeepPlaying:
        UpdatePlaying(dt, input);
        break;
    case StateLevelEnd:
        UpdateLevelEnd(dt, input);
        break;
    case StateWindowFinishing:
        g_MiniGameWindows.UpdateWindowFinishing(dt, state, input);
        windowGame = g_MiniGameWindows.windowGame;
        break;
    case StateAfterLevel:
        UpdateAfterLevel(dt);
        break;
    case StateOpenClickedGame:
        // Set before the request, so a state that the switch itself sets is not overwritten.
        state = StatePlaying;
        if (g_PlayState.stageGameDesc) {
            RequestGameSwitch(false);
            PlayUpdateSound("subgame_click");
        }
        break;
    case StateOpenClickedSubLocation:
        // Only a sub-location whose opening conditions are met is entered.
        if (g_ProfileManager.GetCurrentProfile() && g_PlayState.stageGameDesc &&
            g_PlayState.currentLocation.FindSubLocation(clickedSubLocationN) &&
            ControllerUi().IsSubLocationEnabled(clickedSubLocationN)) {
            StartClickedSubLocation();
            PlayUpdateSound("subgame_click");
        }
        // Dropped whether or not the sub-location was entered, so a refused request is not tried
        // again.
        clickedSubLocationN = -1;
        state = StatePlaying;
        break;
    case StateNextLocation:
        UpdateNextLocation(dt);
        break;
    case StateZoomIn:
        UpdateZoomIn(dt, input);
        break;
    // States without a step of their own, such as the results and the closing comics, still get
    // the services, the counters and the click trail.
    default:
        break;
    }
    UpdateCounters();
    UpdateClickTrail(input);
    // A window opened before this frame began has had its opening click.
    if (openedBefore)
        g_MiniGameWindows.openedThisFrame = false;
}

// Steps the play in a fixed order: window clicks, hint button, cross-fade, scene, window games,
// windows pass, hint charge, and last what the game asks for. A window's click is so settled
// before the scene could take it, and a win or a request made in this frame is acted on in the
// same frame.
void CGameController::UpdatePlaying(float dt, TFrameInput& input) {
    // While the after-level pick-up holds the clicks, none of this frame's reaches the scene or its games.
    if (clicksHeld)
        input.click.Take(EClickOwner::Dialog, "Get_Object_After_Level");
    // Holding F3 keeps the hint charged and its animation playing.
    if (EngineRef qel; qel && qel->Input_KeyHeld(0x72)) {
        g_PlayState.hintChargeTimer = HintChargeThreshold();
        if (g_PlayState.hintAnimation != -1)
            g_AnimationManager.PlayAnimation(g_PlayState.hintAnimation);
    }
    // UpdateZoomIn reads the target in later frames, which do not pass through here, so a target
    // set after this line survives until the zoom has used it.
    if (!g_PlayState.otherPlayerGame)
        g_PlayState.zoomTarget = qelVector();
    resultsPending = false;
    // Stands outside the conditions for stepping the scene below, so effects go on while the play
    // is paused or a window is open.
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->UpdateEffects(dt);

    // While a window game runs, the scene behind it holds still: the window's click rule alone decides
    // what a click outside the window does.
    bool windowsUpdated = false;
    if (g_PlayState.currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
            if (IAdventureGame* window = g_MiniGameWindows.LiveGame(n)) {
                HandleWindowOutsideClick(window, record, input);
                // Set for any live window, also when the click rule returned early; the scene is
                // then not stepped in this frame.
                windowsUpdated = true;
            }

    // The hint button shows once the hint is charged, unless a window game in progress holds it back.
    if (GetHintButton()) {
        const float threshold = HintChargeThreshold();
        bool allowed = true;
        if (g_PlayState.windowOpen && g_MiniGameWindows.lastWindowGame && g_PlayState.currentGameDesc)
            for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
                if (g_MiniGameWindows.LiveGame(n) == g_MiniGameWindows.lastWindowGame &&
                    GetGameStateInProfile(n) == 1)
                    allowed = false;
        const bool canHint = g_PlayState.hintAnimation == -1 || hintAnimFinished;
        if (!IsHintButtonShown() && g_PlayState.hintChargeTimer >= threshold && canHint && allowed) {
            TProfile* profile = g_ProfileManager.GetCurrentProfile();
            SetHintButtonVisible(profile ? profile->settings.hint_button : true);
        } else if (IsHintButtonShown() && g_PlayState.hintChargeTimer < threshold) {
            // A charge that has fallen below the threshold takes the button away until the timer
            // is full again.
            SetHintButtonVisible(false);
        }
    }

    // Comes before the scene's step because it releases the game fading out once the fade is
    // complete; the check for otherPlayerGame below then no longer finds it.
    CrossFade(dt);
    // The frame whose click put the after-level pick-up away does not step the scene: that click is no miss.
    if (g_PlayState.currentGame && !g_PlayState.gamePaused && !windowsUpdated && !clicksHeld &&
        (!GetTopDialog() || IsMenuDialogOpen() || GetOpenSubSubLocationDialog())) {
        g_PlayState.currentGame->Update(dt, input);
        g_PlayState.currentGame->SetAlpha(static_cast<int>(g_PlayState.gameFadeAlpha));
        if (g_PlayState.otherPlayerGame) {
            g_PlayState.otherPlayerGame->Update(dt, input);
            // The two games' opacities add up to 255: with the fade at 100, the current game is
            // drawn at 100 and the one going at 155.
            g_PlayState.otherPlayerGame->SetAlpha(255 - static_cast<int>(g_PlayState.gameFadeAlpha));
        }
    }

    if (!g_PlayState.pendingGlobalObjectFind.empty()) {
        CountGlobalObjectFind(g_PlayState.pendingGlobalObjectFind);
        g_PlayState.pendingGlobalObjectFind.clear();
    }
    UpdateWindowGames(dt, input);
    const bool frameEnded = g_MiniGameWindows.UpdateWindowsPass(dt, state, input);
    windowGame = g_MiniGameWindows.windowGame;
    // Has to follow the windows pass: it goes by windowOpen, which a window that closed by another
    // way should have cleared by then.
    KeepHelperSwitchWithWindow();
    if (frameEnded)
        return;
    UpdateHintCharge(dt);
    if (state == StateWindowFinishing)
        return;

    // RequestGameSwitch has set 5 and the black fade is still on its way. The old game stays
    // current meanwhile, so going on would let its win or its request be handled again.
    if (g_PlayState.pendingEndAction == 5)
        return;
    if (!g_PlayState.currentGame) {
        if (!g_PlayState.freeSearchMode)
            state = StateStages;
        return;
    }
    if (g_PlayState.currentGame->IsFinished())
        ApplyGameObjectLists(g_PlayState.currentGame, g_PlayState.currentGameDesc);
    // A won scene plays on: its completion does not end the level again nor bring its results back, while
    // its ways out (the next location, a door to another sub-location, a game it opens) still lead on.
    const bool won = state == StateKeepPlaying;
    // A completed game is held back until its flying objects have landed.
    if (!won && g_PlayState.currentGame->IsCompleted() && !g_PlayState.currentGame->HasObjectsInFlight()) {
        g_MiniGameWindows.GrantSubGameRewards(g_PlayState.currentGameDesc, true);
        PlayUpdateSound("level_end");
        // The game's own waiting time counts when it is above zero; otherwise the general one is
        // used.
        levelEndTimer = g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->time_wait_end > 0.0f
                            ? g_PlayState.currentGameDesc->time_wait_end
                            : g_GameParams.wait_time_for_game_end;
        state = StateLevelEnd;
        // Score and times are copied as they stand at the win, apart from the running counter and
        // the game itself.
        wonLevel = TWonLevel{true, g_ScoreCounter.points, g_PlayState.currentGame->GetElapsedTime(),
                             g_PlayState.currentGame->GetTimeLimit()};
        // The won test above keeps this to one payment per win, although the scene may play on
        // afterwards. With 1200 points and a bonus of 300, the money grows by 1500.
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            profile->progress.money += g_ScoreCounter.points + g_PlayState.levelScoreBonus;
        return;
    }
    // One request is taken per frame, in this order: results, next location, sub-location, game.
    // After a win the results are passed over and the others remain.
    if (!won && g_PlayState.currentGame->HasResults()) {
        state = StateResults;
        PlayUpdateSound("game_results");
    } else if (g_PlayState.currentGame->RequestsNextLocation()) {
        RequestNextLocation();
    } else if (const int sub = g_PlayState.currentGame->RequestedSubLocation(); sub != -1) {
        state = StateOpenClickedSubLocation;
        clickedSubLocationN = sub;
    } else if (const int gameN = g_PlayState.currentGame->RequestedGame(); gameN != -1) {
        clickedSubGameN = gameN;
        g_TutorialNotes.lastOpenedWindowN = gameN;
        // The scroll at the moment of the click is kept as the starting point from which
        // UpdateZoomIn works out its way.
        g_PlayState.otherPlayerDrawOffset = g_PlayState.drawOffset;
        if (g_PlayState.zoomOnOpen) {
            state = StateZoomIn;
            g_particleManager.StartEmitter(scaleParticle);
            zoomDelay = 0.5f;
            zoomSpeed = 100.0f;
        } else {
            state = StateOpenClickedGame;
        }
        // Cleared on both paths, so the wish to zoom holds for a single opening.
        g_PlayState.zoomOnOpen = false;
    }
}

// Darkens the screen at 500 a second, about half a second in all, and then leaves by one of three
// ways: the next location, the closing comics, or the main menu with the adventure marked as
// completed.
void CGameController::UpdateNextLocation(float dt) {
    const std::string current =
        g_LocationSequence.current ? g_LocationSequence.current->name : g_PlayState.currentLocation.TechName;
    std::string next = g_LocationSequence.GetNextName(current);
    // With no location to follow, the alpha is put at its goal, so the fade below counts as
    // finished at once.
    if (next.empty())
        alpha = 255.0f;
    if (noFadeAfterDialog)
        alpha = 255.0f;
    if (MoveValueTowards(alpha, 255.0f, 500.0f, &dt))
        return;
    noFadeAfterDialog = false;
    g_PlayState.pendingLocationName = next;
    // Done only when the screen is fully dark, so the old backdrop does not vanish in view.
    backgrounds.clear();
    EmptyBackdrop();
    IControllerHost* host = GetControllerHost();
    if (!next.empty()) {
        g_PlayState.pendingEndAction = 0;
        if (host)
            host->ChangeScene(kSceneNextLocation, false);
        return;
    }
    const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
    if (block && !block->comics_end.empty()) {
        state = StateEndComics;
        if (CXDialog* comics = UpdateDialog("comics_dialog"); comics && g_PlayState.stageGameDesc) {
            ControllerUi().SetComicsPages(block->comics_end, g_PlayState.locationResources.get());
            comics->Open();
        }
        return;
    }
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // Reached only when there is neither a next location nor closing comics; the comics branch
        // returns before this mark is set.
        profile->progress.adventure_completed = true;
        profile->SaveOrLoadGame(false);
    }
    g_PlayState.pendingEndAction = 3;
    if (host)
        host->ChangeScene(kSceneMainMenu, false);
}

// Zooms the scene from 1.0 to 1.3 while scrolling it towards the target, then hands over to the
// opening of the clicked game. The zoom is reckoned in thousandths, so z runs from 1000 to 1300.
void CGameController::UpdateZoomIn(float dt, TFrameInput& input) {
    if (!g_PlayState.currentGame) {
        state = StateOpenClickedGame;
        return;
    }
    g_PlayState.currentGame->Update(dt, input);
    g_PlayState.currentGame->UpdateEffects(dt);
    float z = g_PlayState.currentGame->GetZoom() * 1000.0f;
    // At the end of the zoom this is 30, so the scroll covers 30 percent of the way. From (0, 0)
    // to a target of (300, 400) the way is (300, -400) with length 500; at z 1300 along is 150 and
    // the offset (90, -120).
    const float progress = (z - 1000.0f) / 1000.0f * 100.0f;
    const qelVector way(g_PlayState.zoomTarget.x - g_PlayState.otherPlayerDrawOffset.x,
                        -g_PlayState.zoomTarget.y - g_PlayState.otherPlayerDrawOffset.y);
    const float length = way.Length();
    // A way without length has no direction: dividing by it would fail, so the scroll stays where
    // it is.
    if (length > 0.0f) {
        const float along = length / 100.0f * progress;
        g_PlayState.drawOffset = qelVector(g_PlayState.otherPlayerDrawOffset.x + way.x / length * along,
                                           g_PlayState.otherPlayerDrawOffset.y + way.y / length * along);
    }
    // The zoom speeds up as it goes: it starts at 100 and gains 700 a second, with 1600 as the
    // upper bound.
    MoveValueTowards(zoomSpeed, 1600.0f, 700.0f, &dt);
    if (!MoveValueTowards(z, 1300.0f, zoomSpeed, &dt)) {
        state = StateOpenClickedGame;
        g_PlayState.otherPlayerDrawOffset = g_PlayState.drawOffset;
    }
    g_PlayState.currentGame->SetZoom(z / 1000.0f);
    // The backdrop is scaled together with the game, or the two would drift apart.
    // SwitchToClickedGame puts both back to 1.
    g_DeferredDraws.backdrop.scale = z / 1000.0f;
}

// Writes the captions of the right menu. The money is shown even with no game running; the score
// and the time need one. A menu without one of these texts just goes without it.
void CGameController::UpdateCounters() {
    if (!rightMenu)
        return;
    // The captions come from the translation table: the player never sees a literal of the code.
    if (auto* money = dynamic_cast<CText*>(rightMenu->FindChild("text_money"))) {
        const TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const std::wstring text =
            g_TranslateTable.GetText("Money") + L":" + std::to_wstring(profile ? profile->progress.money : 0);
        money->SetText(text.c_str());
    }
    if (!g_PlayState.currentGame)
        return;
    if (auto* scores = dynamic_cast<CText*>(rightMenu->FindChild("text_scores"))) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%d", g_ScoreCounter.points + g_PlayState.levelScoreBonus);
        scores->SetText(text);
    }
    if (auto* timeLeft = dynamic_cast<CText*>(rightMenu->FindChild("text_time_left"))) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        if (g_PlayState.freeSearchMode || (profile && profile->settings.relax_mode)) {
            timeLeft->SetText(g_TranslateTable.GetText("Relax Mode").c_str());
        } else {
            const int seconds = static_cast<int>(g_PlayState.currentGame->GetRemainingTime());
            wchar_t clock[32];
            // Hours, minutes and seconds come from whole seconds, with fractions cut off: 3725.9
            // left gives 3725 and shows as 1:02:05.
            std::swprintf(clock, 32, L"%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
            const std::wstring label = g_TranslateTable.GetText("Time") + L": " + clock;
            timeLeft->SetText(label.c_str());
        }
    }
}

// Update calls this last, since only after the state's step is it settled whether something has
// taken the click.
void CGameController::UpdateClickTrail(const TFrameInput& input) {
    // A click that nobody took leaves the trail where it was let go; a click on an open dialog is no click
    // on the scene.
    if (input.released && input.click.Free() && cursorTrail && !GetTopDialog())
        cursorTrail->SpawnAtCursor();
}
