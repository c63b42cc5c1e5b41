// Starting a game of the location: the old game dropped, the game number resolved from the progress,
// the new game made by the factory and restored, and its stages queued (run by the stages' own file).
#include "controller/adventure_game.h"
#include "controller/circles.h"
#include "controller/controller_adapters.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_callbacks_gui.h"
#include "controller/controller_log.h"
#include "controller/game_controller.h"
#include "controller/game_factory.h"
#include "controller/game_lookup.h"
#include "controller/game_preloader.h"
#include "controller/game_random_sequence.h"
#include "controller/hint_behavior_manager.h"
#include "controller/location_loader.h"
#include "controller/mini_game_windows.h"
#include "controller/play_bookkeeping.h"
#include "controller/play_state.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "gui/toolbar_panel.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/game_types.h"
#include "schemas/locations.h"
#include "schemas/maps.h"
#include "support/draw_helpers.h"
#include "support/player_notice.h"
#include "support/view_transform.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using ctlgui::Child;

using ctlgui::ShowWidget;

void ClearText(CBaseGui* widget) {
    if (auto* text = dynamic_cast<CText*>(widget))
        text->SetText(L"");
}

// The toolbar panel never keeps a game that is going away.
void DetachToolbarFrom(IAdventureGame* game) {
    CToolbarPanel* toolbar = GetToolbarPanel();
    if (toolbar && game && toolbar->attachedGame == dynamic_cast<IToolbarGame*>(game))
        toolbar->attachedGame = nullptr;
}

} // namespace

void CGameController::SetCurrentGame(std::unique_ptr<IAdventureGame> game) {
    ownedCurrentGame = std::move(game);
    g_PlayState.currentGame = ownedCurrentGame.get();
}

void CGameController::DropCurrentGame() {
    DetachToolbarFrom(ownedCurrentGame.get());
    if (ownedCurrentGame) {
        g_worldObjectManager.DestroyGameFields(ownedCurrentGame->WorldKey());
        if (g_PlayState.currentGameDesc &&
            g_PlayState.currentGameDesc->running_game == ownedCurrentGame->WorldKey())
            g_PlayState.currentGameDesc->running_game = nullptr;
    }
    ownedCurrentGame.reset();
    g_PlayState.currentGame = nullptr;
}

void CGameController::DropOtherGame() {
    DetachToolbarFrom(ownedOtherGame.get());
    if (ownedOtherGame)
        g_worldObjectManager.DestroyGameFields(ownedOtherGame->WorldKey());
    ownedOtherGame.reset();
    g_PlayState.otherPlayerGame = nullptr;
}

int CGameController::ResolveGameFromProgress(int subLocationN) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TPlayerBlockDesc* block0 = g_PlayState.currentLocation.FindPlayerBlock(0);
    const TPlayerBlockDesc* block1 = g_PlayState.currentLocation.FindPlayerBlock(1);
    const int start0 = block0 ? block0->start_game : 0;
    const int start1 = block1 ? block1->start_game : -1;
    if (!profile)
        return start0;
    TPlayerProgress& progress = profile->progress;
    const int p = progress.player_index;
    TSavedGameState* saved = progress.FindGameState(subLocationN);
    if (!saved) {
        progress.player0_game = start0;
        progress.player1_game = start1;
        progress.player_index = 0;
        return start0;
    }
    if (saved->completed && !g_GameParams.global_map)
        keepPlayingAfterStart = true;
    int& counter = saved->game_by_player[p];
    if (counter == -1) {
        counter = start0;
        progress.player0_game = start0;
        progress.player1_game = start1;
        progress.player_index = 0;
    } else {
        counter = p == 1 ? progress.player1_game : progress.player0_game;
    }
    return counter;
}

bool CGameController::IsStoredAsWon(int subLocationN, int gameN) const {
    // The sub-location's state is stored by the game played there last; it speaks for this game only when
    // it is the one stored.
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* saved = profile ? profile->progress.FindGameState(subLocationN) : nullptr;
    if (!saved || !saved->completed)
        return false;
    const auto stored = saved->game_by_player.find(g_PlayState.currentPlayer);
    return stored != saved->game_by_player.end() && stored->second == gameN;
}

int CGameController::StartGame(int subLocationN, int gameN, bool resumeTime, bool restart, bool keepOtherGame,
                               bool checkFirstVisit) {
    if (!g_PlayState.adventureReady)
        return 0;
    ClearScreenForStart();
    // A completion the last game's level end left pending belongs to that game.
    completionCheckPending = false;
    const int prevGameN = DropGamesForStart(keepOtherGame);
    TProfile* profile = PrepareProfileForStart(subLocationN, gameN, resumeTime);
    // A game the progress keeps as won plays on whatever started it (the map's spot names it by number):
    // its completion must not end the level, nor pay or score for it, a second time.
    const bool wonBefore = gameN != -1 && !restart && IsStoredAsWon(subLocationN, gameN);
    if (gameN == -1) {
        g_PlayState.currentGameN = ResolveGameFromProgress(subLocationN);
        if (g_PlayState.currentGameN == -1)
            return 0;
    }
    TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(subLocationN);
    if (!sub)
        return 0;
    // The running points belong to the game that starts: a game won on its points must not count what the
    // games before it scored, nor its results show them. A restored game takes its saved points back below.
    g_ScoreCounter.Reset();
    TGame* record = sub->FindGame(g_PlayState.currentGameN);
    if (!record)
        return 0;
    // The game deals from a sequence of its own: what the games before it drew changes nothing of it.
    StartGameRandomSequence(*record);
    if (profile)
        (profile->progress.player_index == 1 ? profile->progress.player1_game
                                             : profile->progress.player0_game) = record->n;

    const bool handOver = TakesOverFields(*sub, *record);
    // The text this game left in the progress: under the game it returns to, else under its own number.
    std::string savedText;
    ControllerUi().GetLocationText(
        subLocationN, record->return_to_game_n != -1 ? record->return_to_game_n : g_PlayState.currentGameN,
        savedText);
    if (!CreateStartedGame(*record, subLocationN, handOver))
        return 0;
    SetUpPlayButtons(*record);
    TakeOverProgressLists(*record, subLocationN);
    bool fresh = true;
    const bool restored = RestoreStartedGame(*record, subLocationN, savedText, resumeTime, restart, &fresh);
    // The field handed over is the new game's now: a later start builds its own scene, and the fields of
    // the game that took it go with that game.
    g_worldObjectManager.SetFieldHandOver(nullptr, nullptr);
    if (!restored) {
        AbandonStart(*record, subLocationN);
        return 0;
    }
    if (wonBefore && !fresh && !g_GameParams.global_map)
        keepPlayingAfterStart = true;
    RecordReturnGame(subLocationN, prevGameN);
    SetUpStartedScene(*record);
    RunStartStages(*record, *sub, fresh, resumeTime, restart);
    const bool ownEntry = TakeOverGameCounters(subLocationN, fresh);
    RestoreDrawOffset(subLocationN);
    RecordStartInProfile(*record, *sub, restart);
    ShowLevelCaption();
    // The toolbar panel sets its views up for the started game.
    if (CToolbarPanel* toolbar = GetToolbarPanel())
        toolbar->AttachGame(dynamic_cast<IToolbarGame*>(g_PlayState.currentGame));
    StartDefaultGame(*record, subLocationN, ownEntry, resumeTime, restart, checkFirstVisit);
    FinishStart(*record);
    return 1;
}

void CGameController::ClearScreenForStart() {
    // The place descriptions of the last game go; the bonus tools, click counters and template button hide.
    ClearText(Child(GetToolbarDescPanel(), "place_desc"));
    ClearText(Child(rightMenu, "place_desc"));
    g_PlayState.windowCloseDelay = 0.0f;
    g_PlayState.windowAlpha = 0.0f;
    g_PlayState.pendingEndAction = 0;
    SetBonusToolButtonsState(false);
    for (const char* name : {"clicks_text", "clicks_text2", "template_btn"})
        ShowWidget(FindPlayOrMenuWidget(name), false);
}

void CGameController::SetBonusToolButtonsState(bool on) {
    for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"})
        ShowWidget(FindPlayOrMenuWidget(name), on);
}

void CGameController::SetUpPlayButtons(const TGame& record) {
    // The helper-game switch shows when the scene has a helper game of a switchable type.
    ShowMenuChild("ButtonSwitchToHelperGame", false);
    ShowMenuChild("ButtonSwitchToHelperMatch3", false);
    if (!g_PlayState.freeSearchMode && !record.helper_game_number.empty() &&
        (g_PlayState.currentGame->IsHiddenObjectScene() || record.game_type == game_type::kRevertXO)) {
        if (const TGame* helper =
                FindGameInCurrentSubLocation(std::atoi(record.helper_game_number.c_str()))) {
            if (helper->game_type == game_type::kHelperPuzzle)
                ShowMenuChild("ButtonSwitchToHelperGame", true);
            else if (helper->game_type == game_type::kGameMatch3FromHidden)
                ShowMenuChild("ButtonSwitchToHelperMatch3", true);
        }
    }
    if (g_PlayState.freeSearchMode)
        if (CBaseGui* levels = Child(rightMenu, "MapLevelsBtn"))
            levels->SetEnabled(false);
    // The skip button follows the game's skip query; the hint waits for a running hint animation.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const bool skips = g_PlayState.currentGame->ForcesMiniWindowBackground();
    if (CBaseGui* skip = Child(rightMenu, "ButtonSkip")) {
        skip->SetVisible(skips);
        skip->SetEnabled(!g_PlayState.freeSearchMode && profile && profile->settings.hint_button);
    }
    SetHintButtonEnabled(!skips && !(g_PlayState.hintAnimation != -1 && !hintAnimFinished));
    if (CBaseGui* notepadButton = Child(rightMenu, "NotepadBtn")) {
        notepadButton->SetVisible(true);
        notepadButton->SetEnabled(!g_PlayState.freeSearchMode);
    }
}

void CGameController::ShowMenuChild(const char* name, bool shown) {
    if (CBaseGui* child = Child(rightMenu, name))
        child->SetVisible(shown);
}

void CGameController::TakeOverProgressLists(const TGame& record, int subLocationN) {
    // The game's per-window skip values and the player's prompt texts; the window code reads the skip
    // values back while the game runs.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* saved = profile ? profile->progress.FindGameState(subLocationN) : nullptr;
    windowSkipValues.clear();
    if (saved) {
        for (const auto& [n, wait] : saved->counters_b) {
            auto charge = saved->counters_c.find(n);
            windowSkipValues[n] = {wait, charge != saved->counters_c.end() ? charge->second : 0};
        }
        g_PlayState.currentGame->SetWindowSkipTables(saved->counters_b, saved->counters_c);
    }
    if (const TPlayerBlockDesc* block =
            g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer))
        g_PlayState.currentGame->AssignProgressList(block->promts);
    // A hidden-object game and a sub-game note in the sub-location's state which game the player is at.
    if (TSavedGameState* state = profile ? profile->progress.FindGameState(subLocationN) : nullptr;
        state && (g_PlayState.currentGame->RendersWorldObjectsAfter() || record.sub_game))
        state->game_by_player[g_PlayState.currentPlayer] = g_PlayState.currentGameN;
}

void CGameController::RecordReturnGame(int subLocationN, int prevGameN) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !profile->progress.FindGameState(subLocationN) || prevGameN == -1)
        return;
    if (skipReturnRecord)
        skipReturnRecord = false;
    else if (!g_PlayState.playerSwitchPending)
        SetLastGameInSubLocation(profile->progress, subLocationN, prevGameN);
}

bool CGameController::TakeOverGameCounters(int subLocationN, bool fresh) {
    // The sub-location's state says whether this game kept an entry of its own, and hands the game the
    // per-window counters with its own value as the game's state.
    bool ownEntry = false;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (const TSavedGameState* saved = profile ? profile->progress.FindGameState(subLocationN) : nullptr) {
        auto own = saved->counters_a.find(g_PlayState.currentGameN);
        ownEntry = own != saved->counters_a.end();
        g_PlayState.currentGame->SetWindowCounters(saved->counters_a, ownEntry ? own->second : -1);
    }
    ApplyStartInventory(fresh);
    return ownEntry;
}

void CGameController::RestoreDrawOffset(int subLocationN) {
    // A scrolled scene comes back at the view the player left it with.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* saved = profile ? profile->progress.FindGameState(subLocationN) : nullptr;
    if (!saved || !g_PlayState.currentGame || g_PlayState.currentGame->IsMatch3Game())
        return;
    if (auto it = saved->points_by_game.find(g_PlayState.currentGameN); it != saved->points_by_game.end())
        g_PlayState.drawOffset = it->second;
}

void CGameController::ShowLevelCaption() {
    if (auto* caption = dynamic_cast<CText*>(FindPlayWidget("level_name")))
        caption->SetText(ControllerUi().MapLevelCaption());
    if (CBaseGui* text = FindPlayWidget("level_name_text"))
        text->SetVisible(g_PlayState.currentGame && g_PlayState.currentGame->IsMatch3Game());
}

int CGameController::DropGamesForStart(bool keepOtherGame) {
    if (!keepOtherGame)
        DropOtherGame();
    DropCurrentGame();
    g_PlayState.drawOffset = qelVector();
    return g_PlayState.currentGameN;
}

TProfile* CGameController::PrepareProfileForStart(int subLocationN, int gameN, bool resumeTime) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile) {
        profile->LoadGame();
        // A profile's first game puts the opening pages into both players' notepads.
        TPlayerProgress& progress = profile->progress;
        if (!progress.first_game_started) {
            for (int player = 0; player < 2; ++player)
                for (int page : g_GameParams.pages_notebook_first)
                    progress.notepad_pages[player].push_back(page);
            progress.first_game_started = true;
        }
    }
    if (resumeTime && profile)
        if (TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer))
            block->game_time = profile->progress.GetInventoryState(g_PlayState.currentPlayer).remaining_time;
    backgrounds.clear();
    EmptyBackdrop();
    g_PlayState.hintChargeTimer = 1000.0f;
    g_PlayState.currentSubLocationN = subLocationN;
    if (profile)
        profile->progress.sub_location = subLocationN;
    g_PlayState.currentGameN = gameN;
    keepPlayingAfterStart = false;
    return profile;
}

bool CGameController::TakesOverFields(TSubLocation& sub, const TGame& record) const {
    // A game that takes over the fields of the game fading out (same layout, linked by number).
    if (!g_PlayState.otherPlayerGame || !ownedOtherGame)
        return false;
    const TGame* otherRecord = nullptr;
    for (TGame& g : sub.Games)
        if (g.running_game == g_PlayState.otherPlayerGame->WorldKey())
            otherRecord = &g;
    return otherRecord && otherRecord->file_name == record.file_name &&
           (otherRecord->n == record.starting_default_game_n || otherRecord->n == record.return_to_game_n ||
            record.n == otherRecord->return_to_game_n);
}

bool CGameController::CreateStartedGame(TGame& record, int subLocationN, bool handOver) {
    std::unique_ptr<IAdventureGame> game = CreateGame(record.game_type);
    // Type 1 is the record of a step that plays no game: it makes none by design. Any other type without
    // a class is a fault of the data, and the log says so.
    if (!game && record.game_type == game_type::kNoGame)
        return false;
    if (!game) {
        ControllerLog("Game %d of sub-location %d has type %d, which has no game class; it is skipped\n",
                      record.n, subLocationN, record.game_type);
        return false;
    }
    SetCurrentGame(std::move(game));
    g_PlayState.currentGame->SetSceneRecord(&record);
    if (handOver) {
        g_worldObjectManager.SetFieldHandOver(g_PlayState.otherPlayerGame->WorldKey(),
                                              g_PlayState.currentGame->WorldKey());
        g_worldObjectManager.ReassignFieldGame(g_PlayState.otherPlayerGame->WorldKey(),
                                               g_PlayState.currentGame->WorldKey());
        ownedOtherGame.reset();
        g_PlayState.otherPlayerGame = nullptr;
        g_PlayState.gameFadeAlpha = 255.0f;
    }
    g_PlayState.standaloneInventory = g_PlayState.currentGame->IsMatch3Game() || g_GameParams.only_match3_dlg;
    g_GameScreen.separateInventory = g_PlayState.standaloneInventory;
    record.running_game = g_PlayState.currentGame->WorldKey();
    return true;
}

bool CGameController::RestoreStartedGame(TGame& record, int subLocationN, const std::string& savedText,
                                         bool resumeTime, bool restart, bool* fresh) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    g_PlayState.currentGameDesc = &record;
    TSavedGameState* saved = profile ? profile->progress.FindGameState(subLocationN) : nullptr;
    *fresh = true;
    const bool chainedScene = g_PlayState.currentGame->RendersWorldObjectsAfter() && !record.alone_game;
    // A game that left nothing in the progress starts afresh when play resumes, except a scene of its
    // sub-location's chain, which shows the chain's scene as it was left.
    if (!saved || g_PlayState.freeSearchMode || (savedText.empty() && resumeTime && !chainedScene)) {
        if (!g_PlayState.currentGame->LoadInitialState(&record))
            return false;
        g_PlayState.stageGameDesc = nullptr;
        g_PlayState.currentGame->SetElapsedTime(0.0f);
    } else {
        TSavedGameState copy = *saved;
        // A chained scene starts from the chain's top view, a sub-game from its inside view; a game that
        // left a text of its own restores that text, never the state another game of the sub-location
        // stored last.
        if (chainedScene)
            copy.scene_text = copy.start_scene_text;
        if (record.sub_game)
            copy.scene_text = copy.state_text = copy.resume_text;
        if (!savedText.empty())
            copy.scene_text = copy.start_scene_text = copy.state_text = copy.resume_text = savedText;
        else if (record.alone_game)
            // A scene of its own that left no text of its own starts from its layout: the texts the
            // sub-location's state holds are those of another game stored there.
            copy.scene_text = copy.start_scene_text = copy.state_text = copy.resume_text = std::string();
        copy.game_path = record.path;
        if (g_PlayState.currentGame->LoadSavedState(copy, restart)) {
            *fresh = false;
            auto it = copy.game_by_player.find(g_PlayState.currentPlayer);
            if (it != copy.game_by_player.end() && it->second != -1)
                g_PlayState.currentGameN = it->second;
            record.game_time = copy.play_seconds;
            record.game_numbers = copy.number_set;
            if (!resumeTime)
                g_PlayState.hintChargeTimer = copy.timer;
            // A resumed hidden-object scene that stands in its sub-location's chain plays on the scene of
            // the sub-location's first hidden-object game.
            TSubLocation* sub = g_PlayState.currentLocation.FindSubLocation(subLocationN);
            if (TGame* first = sub ? FindFirstHiddenObjectGame(*sub) : nullptr;
                first && g_PlayState.currentGame->IsHiddenObjectScene() && !record.alone_game &&
                !record.sub_game)
                record.path = first->path;
            // A level played again starts from no points: taking back the points of the play it replays
            // would win a level of points before its first move.
            if (!restart)
                g_ScoreCounter.AddPoints(copy.score_counter, true);
        } else {
            if (!g_PlayState.currentGame->LoadInitialState(&record))
                return false;
            if (!resumeTime)
                g_PlayState.hintChargeTimer = copy.timer;
        }
        if (restart) {
            record.game_time += g_PlayState.currentGame->GetPlayTimeSeconds();
            g_PlayState.currentGame->SetElapsedTime(0.0f);
        } else if (resumeTime) {
            g_PlayState.currentGame->SetElapsedTime(0.0f);
        }
    }
    if (preloadOnStart) {
        g_GamePreloader.UpdateWantedGames(&record);
        g_GamePreloader.PreloadWantedGames();
        preloadOnStart = false;
    }
    return true;
}

void CGameController::AbandonStart(TGame& record, int subLocationN) {
    // A game that cannot build its starting state (its layout or object list is missing) would count as
    // won at once and be saved as finished: nothing of it is stored and the player goes back to the map.
    ControllerLog(
        "Game %d of sub-location %d could not be set up from \"%s\"; the location map opens again\n",
        record.n, subLocationN, record.path.c_str());
    DropCurrentGame();
    g_PlayState.currentGameDesc = nullptr;
    g_PlayState.stageGameDesc = nullptr;
    preloadOnStart = false;
    ShowPlayerNotice("This place could not be opened: its data is damaged or missing.");
    LeaveToMap();
}

void CGameController::SetUpStartedScene(TGame& record) {
    if (!g_PlayState.stageGameDesc)
        g_PlayState.stageGameDesc = &record;
    LoadBackgroundSprites(record, g_PlayState.locationResources.get(), backgrounds);
    // The game's picture bounds the view's scrolling; the effects spread over its whole width.
    g_viewTransform.scrollWidth = record.back_width;
    g_viewTransform.scrollHeight = record.back_height;
    g_viewTransform.effectsWidth = record.back_width;
    ShowBackgrounds();
    TGameStartValues values;
    values.timeLimit = record.level_time;
    values.subGame = record.sub_game;
    g_PlayState.currentGame->SetStartValues(values);
    // The button to the other location views has no use in a hidden-object scene; any other scene shows
    // it again (an earlier scene may have hidden it) and enables it while such a way is open.
    const bool hiddenObjectScene = g_PlayState.currentGame->IsHiddenObjectScene();
    ShowWidget(FindPlayOrMenuWidget("ShowMoveLocation"), !hiddenObjectScene);
    if (!hiddenObjectScene)
        UpdateMoveLocationButton();
    // A game with a place description of its own shows it instead of the object list.
    if (!record.game_desc_local.empty())
        if (CBaseGui* list = Child(GetToolbarPanel(), "list_game"))
            list->SetVisible(false);
    for (const char* name : {"Image", "Picture", "Cells"})
        ShowWidget(FindPlayOrMenuWidget(name), false);
    // A started game hands the music over from the scene's tune on the first channel to the location's
    // tracks on the second: the first fades out as the second fades in.
    g_SoundManager.musicChannelActive = false;
    // The ambient sounds follow the last started game whose record is a location of its own.
    if (record.Location && ambient.game != &record) {
        ambient.Stop();
        ambient.game = &record;
    }
    // The circles afresh for the game, the open circles it sends its counters to marked as taken.
    g_Circles.Load(kCirclesFile);
    std::set<int> usedCircles;
    g_PlayState.currentGame->CollectUsedObjectIds(&usedCircles);
    g_Circles.PrepareOpenCircles(usedCircles);
    g_PlayState.currentGame->Init();
    ReplaceWind(record.wind_name);
    // The strip shows the player's items from the start of every game, also those a saved game brought
    // back, with the element that was current kept.
    if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget())) {
        const std::string current = inventory->currentName;
        inventory->RebuildItems();
        inventory->currentName = current;
    }
    // The game takes the active player's block as its owner: its prompts count as shown for that player,
    // room and game only.
    const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
    g_PlayState.currentGame->SetOwnerKey(block ? block->Name : std::string(), g_PlayState.currentSubLocationN,
                                         g_PlayState.currentGameN);
}

void CGameController::RunStartStages(TGame& record, TSubLocation& sub, bool fresh, bool resumeTime,
                                     bool restart) {
    if (state != StateKeepPlaying)
        state = StateStages;
    BuildStageList(&record);
    if (!fresh && !restart && (!resumeTime || g_PlayState.switchingGames || g_PlayState.returningFromSubGame))
        DropDialogStages();
    g_PlayState.stageGameDesc = &record;
    g_PlayState.currentSubLocation = &sub;
    if (!cameFromLevelEnd)
        fadeInOnIntro = false;
    ControllerUi().ShowGameTitleCard(record);
    ControllerUi().ShowGameTypeTutorial(record.game_type);
    if (g_PlayState.otherPlayerGame && GetTopDialog()) {
        DropOtherGame();
        g_PlayState.gameFadeAlpha = 255.0f;
    }
    cameFromLevelEnd = false;
    StartStages();
    cameFromMap = false;
    if (keepPlayingAfterStart)
        state = StateKeepPlaying;
}

void CGameController::ApplyStartInventory(bool fresh) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    TInventoryItemList& items = profile->progress.GetInventoryState(g_PlayState.currentPlayer).items;
    bool changed = false;
    for (const std::string& name : g_GameParams.inventory_per_create) {
        items.AddItem(name, -1, -1, 0, -1);
        changed = true;
    }
    if (fresh && g_GameParams.inventory_type == 2) {
        DropUnkeptInventoryItems();
        GiveStartInventory();
        changed = true;
    }
    if (changed)
        if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
            inventory->RebuildItems();
}

void CGameController::RecordStartInProfile(TGame& record, TSubLocation& sub, bool restart) {
    // The tutorial steps of the game replace those of the previous one.
    g_HintBehaviorManager.Load(record.hint_path_name.c_str(), record.hint_path_res.c_str());
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->SetTutorialPaths(record.hint_path_name, record.hint_path_res);
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        TInventoryState& inventory = profile->progress.GetInventoryState(g_PlayState.currentPlayer);
        inventory.return_sub_location = sub.n;
        // The player's place on the location map follows the game: the map's room that holds the spot of
        // the started sub-location, so the map opens where the player plays.
        const TPlayerBlockDesc* block =
            g_PlayState.currentLocation.FindPlayerBlock(g_PlayState.currentPlayer);
        if (block && block->rooms) {
            const std::vector<TGlobalMapDesc>& rooms = block->rooms->Rooms;
            for (size_t r = 0; r < rooms.size(); ++r)
                if (std::any_of(rooms[r].location.begin(), rooms[r].location.end(),
                                [&](const TGlobalMapSub& spot) { return spot.sub_location == sub.n; })) {
                    inventory.value_a = static_cast<int>(r);
                    break;
                }
        }
        profile->StoreGameState(&g_PlayState.currentLocation, &sub, &record, restart);
    }
}

void CGameController::StartDefaultGame(TGame& record, int subLocationN, bool ownEntry, bool resumeTime,
                                       bool restart, bool checkFirstVisit) {
    // The record's default game replaces this one at once, unless the game kept an entry of its own in
    // the sub-location's state; this one fades out.
    if (!g_PlayState.currentGame || record.starting_default_game_n == -1 || ownEntry) {
        if (g_PlayState.otherPlayerGame)
            g_PlayState.gameFadeAlpha = 255.0f;
        return;
    }
    const int defaultN = record.starting_default_game_n;
    // A default game naming its own record, or one already started on the way here, would start the
    // chain again for ever: it is a fault of the data and is skipped.
    if (defaultN == record.n || defaultGameChain.count(defaultN)) {
        ControllerLog("Game %d of sub-location %d names game %d as its default game, which leads back to "
                      "itself; the default game is not started\n",
                      record.n, subLocationN, defaultN);
        return;
    }
    defaultGameChain.insert(record.n);
    ownedOtherGame = std::move(ownedCurrentGame);
    g_PlayState.otherPlayerGame = ownedOtherGame.get();
    g_PlayState.currentGame = nullptr;
    g_PlayState.currentGameDesc = nullptr;
    StartGame(subLocationN, defaultN, resumeTime, restart, true, checkFirstVisit);
    defaultGameChain.erase(record.n);
}

void CGameController::FinishStart(const TGame& record) {
    g_PlayState.skipWaitTimer = g_GameParams.wait_time_skip_line;
    g_PlayState.skipChargePercent = 0.0f;
    g_GamePreloader.UpdateWantedGames(nullptr);
    // The toolbar takes the window games of the record that are still alive.
    if (!GetTopDialog())
        if (CToolbarPanel* toolbar = GetToolbarPanel())
            for (const auto& [n, sub] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc))
                if (IAdventureGame* live = g_MiniGameWindows.LiveGame(n))
                    toolbar->SetupForGame(dynamic_cast<IToolbarGame*>(live));
    // After a switch of players the notepad holds the new player's pages and the widgets his look.
    if (playerSwitched)
        ControllerUi().LoadNotepadPages(g_PlayState.currentPlayer == 1 ? "Data/Scripts/Notepad2/pages.xml"
                                                                       : "Data/Scripts/Notepad/pages.xml");
    playerSwitched = false;
    if (g_PlayState.playerSwitchPending) {
        g_PlayState.playerSwitchPending = false;
        ApplyPlayerLook();
    }
    ShowPlayerButtons();
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    SelectPlayerButton(profile && profile->progress.player_index == 1);
    SetHintButtonMode(record.disable_hint ? 2 : 0);
}
