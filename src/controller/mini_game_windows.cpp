// Opening, queuing, stepping, finishing and closing the mini-game windows.
#include "controller/mini_game_windows.h"

#include "controller/adventure_game.h"
#include "controller/game_random_sequence.h"
#include "controller/hint_behavior_manager.h"
#include "controller/play_state.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/motion.h"
#include "world/world_object_manager.h"

CMiniGameWindows g_MiniGameWindows;

namespace {

IMiniWindowGame* Window(IAdventureGame* game) {
    static IMiniWindowGame none;
    IMiniWindowGame* window = dynamic_cast<IMiniWindowGame*>(game);
    return window ? window : &none;
}

// The text a saved record stands for: its fourth state text, else its first, else its third.
std::string SavedText(const TSavedGameState& state) {
    if (!state.resume_text.empty())
        return state.resume_text;
    if (!state.scene_text.empty())
        return state.scene_text;
    return state.state_text;
}

void FillSavedState(TSavedGameState& state, const std::string& text, const std::string& path) {
    state.scene_text = text;
    state.start_scene_text = text;
    state.state_text = text;
    state.resume_text = text;
    state.game_path = path;
}

} // namespace

CMiniGameWindows::CMiniGameWindows() = default;
CMiniGameWindows::~CMiniGameWindows() = default;

IMiniGameWindowHost& CMiniGameWindows::Host() {
    static IMiniGameWindowHost none;
    return host ? *host : none;
}

void CMiniGameWindows::Reset() {
    liveGames.clear();
    keepOpen.clear();
    openSubGames.clear();
    host = nullptr;
    windowGame = nullptr;
    lastWindowGame = nullptr;
    queuedWindowGameN = -1;
    queuedWindowDesc = nullptr;
    queuedWindowFlag = false;
    windowQueued = false;
    windowTimer = 0.0f;
    windowClosing = false;
    closeRequested = false;
    closeAfterDelay = false;
    skipToInsideView = false;
    fadeOutAfterFinish = false;
    windowListsApplied = false;
    windowFinishing = false;
    subGameHintsActive = false;
    afterDialogStarted = false;
    worldActionRunning = false;
    openedThisFrame = false;
    closeSounded = nullptr;
    stateAfterWindow = 2;
}

IAdventureGame* CMiniGameWindows::LiveGame(int n) const {
    auto hostEntry = openSubGames.find(g_PlayState.currentGameDesc);
    if (hostEntry == openSubGames.end())
        return nullptr;
    auto entry = hostEntry->second.find(n);
    if (entry == hostEntry->second.end())
        return nullptr;
    auto live = liveGames.find(entry->second);
    return live == liveGames.end() ? nullptr : live->second.get();
}

bool CMiniGameWindows::HasOpenGameWindows() const {
    auto hostEntry = openSubGames.find(g_PlayState.currentGameDesc);
    if (!g_PlayState.currentGameDesc || hostEntry == openSubGames.end())
        return false;
    for (const auto& [n, record] : hostEntry->second)
        if (liveGames.count(record))
            return true;
    return false;
}

bool CMiniGameWindows::KeepsOpen(const IAdventureGame* game) const {
    for (const auto& [record, live] : liveGames)
        if (live.get() == game) {
            auto flag = keepOpen.find(record);
            return flag != keepOpen.end() && flag->second;
        }
    return false;
}

void CMiniGameWindows::DestroyLive(TGame* record) {
    liveGames.erase(record);
    keepOpen.erase(record);
    record->running_game = nullptr;
}

void CMiniGameWindows::DropLastWindowEntries(TGame* host) {
    auto hostEntry = openSubGames.find(host);
    if (!host || hostEntry == openSubGames.end())
        return;
    for (const auto& [n, record] : hostEntry->second) {
        auto live = liveGames.find(record);
        IAdventureGame* game = live == liveGames.end() ? nullptr : live->second.get();
        if (game != lastWindowGame)
            continue;
        if (game)
            DestroyLive(record);
        windowGame = nullptr;
        lastWindowGame = nullptr;
    }
}

bool CMiniGameWindows::OpenMiniGameWindow(int n, const TSubGameDesc* desc, bool keepOpenFlag) {
    IMiniGameWindowHost& h = Host();
    if (windowGame && !windowQueued) {
        queuedWindowGameN = n;
        queuedWindowDesc = desc;
        queuedWindowFlag = keepOpenFlag;
        windowQueued = true;
        return false;
    }
    if (!g_PlayState.currentSubLocation || !g_PlayState.currentGameDesc || windowGame)
        return false;
    windowListsApplied = false;
    TGame* record = g_PlayState.currentSubLocation->FindGame(n);
    if (!record)
        return false;
    std::unique_ptr<IAdventureGame> created = h.CreateGame(record->game_type);
    if (!created)
        return false;
    // The window's game deals from a sequence of its own, whatever the room drew before it opened.
    StartGameRandomSequence(*record);
    IAdventureGame* game = created.get();
    IMiniWindowGame* window = Window(game);

    g_PlayState.windowOpen = true;
    closeSounded = nullptr;
    IAdventureGame* previousLast = lastWindowGame;
    lastWindowGame = game;
    windowClosing = false;
    liveGames[record] = std::move(created);
    keepOpen[record] = keepOpenFlag;
    std::map<int, TGame*>& opened = openSubGames[g_PlayState.currentGameDesc];
    const bool newEntry = opened.find(n) == opened.end();
    opened[n] = record;

    game->SetSceneRecord(record);

    if (!g_PlayState.freeSearchMode && h.GetGameState(n) == -1) {
        h.SetGameState(n, 0);
        if (record->path_top.empty())
            h.IncrementGameCounter(n);
    }
    if (desc)
        window->SetWindowLook(desc->sub_game_block);

    TSavedGameState first, second;
    std::string text1, text2;
    if (!g_PlayState.freeSearchMode)
        h.GetWindowTexts(n, text1, text2);
    FillSavedState(first, text1, record->path);
    FillSavedState(second, text2, record->path);
    const bool restored1 = game->LoadSavedState(first, true);
    const bool restored2 = window->LoadSavedState2(second, true);
    if (!restored1 && !restored2 && !game->LoadInitialState(record)) {
        // A game that cannot build its starting state is no window: it is taken down again before it
        // showed, so nothing of it is played, won or saved.
        h.ReportWindowFailure("Can't open the game n=" + std::to_string(n) + " (" + record->path + ")");
        DestroyLive(record);
        if (newEntry)
            opened.erase(n);
        g_PlayState.windowOpen = HasOpenGameWindows();
        lastWindowGame = g_PlayState.windowOpen ? previousLast : nullptr;
        return false;
    }

    const int s = g_PlayState.freeSearchMode ? 1 : h.GetGameState(n);
    if (s == 2) {
        window->SetFieldHidden(false);
        h.ClearToolbarLists();
    }

    h.SetWidget("CloseMiniWindowBtn", true, true);
    h.SetWidget("SkipMiniWindowBtn", h.SkipButtonOption(), true);
    if (desc) {
        const TSubGameBlock& look = desc->sub_game_block;
        h.MoveWidget("CloseMiniWindowBtn", look.window_pos.x + look.button_delta.x,
                     look.window_pos.y + look.button_delta.y);
        h.MoveWidget("SkipMiniWindowBtn", look.window_pos.x + look.button_skip_delta.x,
                     look.window_pos.y + look.button_skip_delta.y);
    }
    h.SetHintButtonVisible(false);

    if (g_PlayState.freeSearchMode) {
        window->SetSkipCharge(0.0f);
        h.EnableWidget("MapLevelsBtn", false);
    }

    if (s == 2) {
        window->InitCompleted();
    } else {
        game->Init();
        if (window->ResetsCompletionOnOpen())
            window->SetCompleted(false);
    }

    h.PlaySound("mini_game_open");
    if (!g_PlayState.freeSearchMode)
        SaveOpenWindowStates(-1);

    if (g_PlayState.currentGame) {
        int wait = 0, charge = 0;
        if (h.GetWindowSkipValues(n, wait, charge)) {
            window->SetSkipWait(static_cast<float>(wait));
            window->SetSkipCharge(static_cast<float>(charge));
        }
    }
    g_PlayState.skipWaitTimer = window->GetSkipWait();
    g_PlayState.skipChargePercent = window->GetSkipCharge();

    window->UpdateTopView(0.0f);

    if (s == 1) {
        if (record->game_type != 18)
            h.CloseInventoryStrip();
        if (!record->hint_path_name.empty()) {
            h.LoadTutorial(*record);
            subGameHintsActive = true;
        }
    }

    g_TutorialNotes.lastOpenedWindowN = n;
    h.PrepareToolbar(game);
    h.EnableWidget("ShowMoveLocation", false);
    windowQueued = false;
    h.SetHintButtonMode(record->disable_hint ? 2 : 0);
    openedThisFrame = true;
    return true;
}

void CMiniGameWindows::SaveOpenWindowStates(int except) {
    IMiniGameWindowHost& h = Host();
    if (!h.HasProfile() || !g_PlayState.currentGameDesc)
        return;
    for (const auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
        auto live = liveGames.find(record);
        if (live == liveGames.end())
            continue;
        TSavedGameState first, second;
        Window(live->second.get())->SaveState(first);
        Window(live->second.get())->SaveProgress(second);
        if (n == except)
            h.SetWindowTexts(n, "", "");
        else
            h.SetWindowTexts(n, SavedText(first), SavedText(second));
    }
}

void CMiniGameWindows::CloseMiniGameWindow() {
    IMiniGameWindowHost& h = Host();
    if (windowListsApplied)
        return;
    h.CloseInventoryStrip();
    h.PlaySound("mini_game_close");
    windowFinishing = false;
    windowTimer = 0.0f;
    if (!g_PlayState.currentGameDesc)
        return;
    SaveOpenWindowStates(-1);
    for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
        auto live = liveGames.find(record);
        if (live == liveGames.end())
            continue;
        IAdventureGame* game = live->second.get();
        if (game->IsFinished() && Window(game)->CanClose() && !windowListsApplied) {
            if (g_PlayState.currentGame)
                h.OnSubGameFinished(n);
            h.ApplyGameObjectLists(game);
        }
        g_TutorialNotes.lastClosedWindowN = n;
        h.SetWindowSkipValues(n, static_cast<int>(g_PlayState.skipWaitTimer),
                              static_cast<int>(g_PlayState.skipChargePercent));
        DestroyLive(record);
        windowGame = nullptr;
    }
    if (g_PlayState.currentGame) {
        if (subGameHintsActive) {
            subGameHintsActive = false;
            h.LoadTutorial(*g_PlayState.currentGameDesc);
        }
        h.RefreshCurrentGame();
    }
    h.SwitchToolbarToInventory();
    h.SetWidget("template_btn", false, false);
    windowListsApplied = false;
    g_PlayState.windowOpen = false;
    lastWindowGame = nullptr;
    h.EnableWidget("ShowMoveLocation", true);
}

void CMiniGameWindows::RequestWindowClose() {
    if (worldActionRunning)
        return;
    if (g_PlayState.currentGameDesc) {
        for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
            auto live = liveGames.find(record);
            if (live == liveGames.end())
                continue;
            if (!record->path_inside.empty() && Host().GetGameState(n) == 2 &&
                Window(live->second.get())->InsideViewShown()) {
                closeAfterDelay = true;
                return;
            }
        }
    }
    closeRequested = true;
    if ((Host().WidgetExists("dialog_dialogs") && Host().IsWidgetEnabled("dialog_dialogs")) ||
        (Host().WidgetExists("dialog_dialogs_obj") && Host().IsWidgetEnabled("dialog_dialogs_obj")))
        g_PlayState.windowCloseDelay = 0.0f;
}

void CMiniGameWindows::OnSkipWindowButton() {
    IMiniGameWindowHost& h = Host();
    if (g_GameParams.ios_test && h.WidgetExists("skip_minigame_confirm_dialog")) {
        if (!h.IsWidgetVisible("skip_minigame_confirm_dialog"))
            h.OpenDialog("skip_minigame_confirm_dialog");
        return;
    }
    OnSkipConfirmed();
}

void CMiniGameWindows::OnSkipConfirmed() {
    bool insideView = false;
    if (g_PlayState.currentGameDesc) {
        for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
            auto live = liveGames.find(record);
            if (live == liveGames.end())
                continue;
            Window(live->second.get())->SkipSolve();
            if (!record->path_inside.empty())
                insideView = true;
            else
                g_PlayState.windowCloseDelay = record->mini_game_wait_time;
        }
    }
    closeAfterDelay = !insideView;
    skipToInsideView = insideView;
    if (closeAfterDelay)
        windowClosing = true;
}

TGame* CMiniGameWindows::RecordOfLiveGame(const IAdventureGame* game) const {
    for (const auto& [record, live] : liveGames)
        if (game && live.get() == game)
            return record;
    return nullptr;
}

void CMiniGameWindows::OpenInsideView(IAdventureGame* game, TGame* record, TFrameInput& input) {
    if (!game)
        return;
    IMiniWindowGame* window = Window(game);
    window->SetCompleted(true);
    if (record)
        Host().IncrementGameCounter(record->n);
    skipToInsideView = false;
    window->SetFieldHidden(false);
    // The top view's objects go with it: the inside view brings its own.
    g_worldObjectManager.DestroyGameFields(game->WorldKey());
    window->LoadInsideView(record);
    window->UpdateTopView(0.0f);
    game->Update(0.0f, input);
    window->SetCompleted(true);
}

bool CMiniGameWindows::GrantSubGameRewards(const TGame* record, bool addItems) {
    IMiniGameWindowHost& h = Host();
    if (g_PlayState.freeSearchMode || !record)
        return true;
    for (const std::string& name : record->kill_inventory.list)
        h.RemoveInventoryItem(name);
    if (!record->inventory_finish.list.empty()) {
        const bool hostIsSubGame = g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->sub_game;
        const int hostN = g_PlayState.currentGameDesc ? g_PlayState.currentGameDesc->n : -1;
        if (hostIsSubGame && h.IsHostRewarded(hostN))
            return true;
        if (!h.ShowRewardPanel(*record))
            return true;
        if (addItems)
            for (const std::string& name : record->inventory_finish.list)
                h.AddInventoryItem(name);
        // A sub-game's host hands out its reward once, however often its windows finish.
        if (hostIsSubGame)
            h.SetHostRewarded(hostN);
        return true;
    }
    if (!record->final_image.empty())
        h.ShowFinalImage(*record);
    return true;
}

bool CMiniGameWindows::UpdateWindowsPass(float dt, int& state, TFrameInput& input) {
    IMiniGameWindowHost& h = Host();
    if (!g_PlayState.currentGameDesc)
        return false;
    const qelVector savedOffset = g_PlayState.drawOffset;
    g_PlayState.drawOffset = qelVector{0.0f, 0.0f};
    auto restore = [&] { g_PlayState.drawOffset = savedOffset; };
    for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
        auto live = liveGames.find(record);
        if (live == liveGames.end())
            continue;
        IAdventureGame* g = live->second.get();
        IMiniWindowGame* w = Window(g);
        if (windowClosing || skipToInsideView) {
            if (skipToInsideView) {
                OpenInsideView(g, record, input);
            } else {
                // A skipped game counts as solved, as if played to its win: the toolbar's search list keeps
                // the room's rows (emptied, it would read as the room's whole list found and end the room).
                w->SetCompleted(true);
                windowTimer = 0.0f;
                windowFinishing = true;
                g->Update(dt, input);
                g->UpdateEffects(dt);
                w->SetCompleted(true);
            }
        }
        const int s = g_PlayState.freeSearchMode ? 1 : h.GetGameState(n);
        const bool stillClosing = s == 2 && windowClosing;
        // The record is captured by its own name: a structured binding cannot be captured by every
        // compiler the project builds with.
        const auto reportsDone = [&, desc = record] {
            return w->HasOwnRender() || g->IsCompleted() ||
                   (windowClosing && desc->path_inside.empty() && desc->path_top.empty());
        };
        const bool finished = s >= 3 || stillClosing || reportsDone();
        if (g_PlayState.freeSearchMode && finished) {
            h.ShowLevelEndSplash();
            afterDialogStarted = false;
            restore();
            return true;
        }
        if (w->InFlightCount() > 0)
            continue;
        if (h.UsesMiniWindowBackground(g) && h.AutoSkipWindows())
            OnSkipConfirmed();
        if (!finished)
            continue;
        if (s == 1 && !record->path_inside.empty()) {
            OpenInsideView(g, record, input);
            continue;
        }
        if (!stillClosing) {
            windowTimer = g_GameParams.wait_time_for_game_end;
            windowFinishing = true;
            if (s >= 3)
                fadeOutAfterFinish = true;
        }
        if (closeSounded != g)
            h.PlaySound("mini_game_close");
        closeSounded = g;
        g->Update(dt, input);
        g->UpdateEffects(dt);
        if (!stillClosing && reportsDone() && s <= 2) {
            restore();
            return true;
        }
        if (w->InFlightCount() > 0)
            continue;
        h.SwitchToolbarToInventory();
        windowGame = g;
        GrantSubGameRewards(record, true);
        h.ApplyGameObjectLists(g);
        windowListsApplied = true;
        h.ShowDialogAfter(record);
        h.OnSubGameFinished(n);
        SaveOpenWindowStates(n);
        stateAfterWindow = state == 3 ? 3 : 2;
        state = 5;
        g_PlayState.windowCloseDelay = record->mini_game_wait_time;
        windowTimer = windowClosing ? 0.0f : g_GameParams.wait_time_for_game_end;
        windowClosing = false;
        restore();
        g_PlayState.windowOpen = false;
        lastWindowGame = nullptr;
        h.UpdateMoveLocationButton();
        return false;
    }
    restore();
    return false;
}

void CMiniGameWindows::UpdateWindowFinishing(float dt, int& state, TFrameInput& input) {
    IMiniGameWindowHost& h = Host();
    if (h.IsWidgetEnabled("dialog_dialogs") || h.IsWidgetEnabled("dialog_dialogs_obj"))
        g_PlayState.windowCloseDelay = 0.0f;
    h.EnableWidget("SkipMiniWindowBtn", false);
    h.SetHintButtonVisible(true);
    windowClosing = true;
    g_PlayState.windowCloseDelay -= dt;
    if (!closeAfterDelay && !closeRequested)
        fadeOutAfterFinish = true;
    if (g_PlayState.currentGame)
        g_PlayState.currentGame->Update(dt, input);
    if (windowTimer > 0.0f && g_PlayState.windowCloseDelay < 0.0f) {
        g_PlayState.windowCloseDelay = windowTimer;
        windowTimer = 0.0f;
    }
    windowTimer = -1.0f;
    windowTimer -= dt;
    if (g_PlayState.windowCloseDelay < 0.0f)
        windowClosing = true;
    if (g_PlayState.currentGameDesc) {
        for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
            auto live = liveGames.find(record);
            if (live == liveGames.end())
                continue;
            IAdventureGame* g = live->second.get();
            if (h.GetGameState(n) == 0)
                Window(g)->UpdateTopView(dt);
            else
                g->Update(dt, input);
            g->UpdateEffects(dt);
        }
    }
    if (g_PlayState.windowCloseDelay > 0.0f || h.IsWidgetVisible("dialog_dialogs"))
        return;
    if (!windowGame) {
        state = stateAfterWindow;
        h.SetWidget("template_btn", false, false);
        return;
    }
    if (!(windowTimer <= 0.0f && (g_PlayState.windowAlpha == 0.0f || !windowClosing)))
        return;
    windowFinishing = false;
    if (g_PlayState.currentGameDesc) {
        for (auto& [n, record] : openSubGames[g_PlayState.currentGameDesc]) {
            auto live = liveGames.find(record);
            if (live == liveGames.end() || live->second.get() != windowGame)
                continue;
            IMiniWindowGame* w = Window(windowGame);
            h.SetWindowSkipValues(n, static_cast<int>(w->GetSkipWait()),
                                  static_cast<int>(w->GetSkipCharge()));
            g_TutorialNotes.lastClosedWindowN = n;
            DestroyLive(record);
            break;
        }
    }
    windowGame = nullptr;
    h.SetWidget("CloseMiniWindowBtn", false, false);
    h.RefreshCurrentGame();
    state = stateAfterWindow;
    h.SetWidget("template_btn", false, false);
    if (windowQueued)
        OpenMiniGameWindow(queuedWindowGameN, queuedWindowDesc, queuedWindowFlag);
}

void CMiniGameWindows::UpdateButtonFade(bool drew) {
    IMiniGameWindowHost& h = Host();
    h.SetWidgetAlpha("CloseMiniWindowBtn", static_cast<int>(g_PlayState.windowAlpha));
    h.SetWidgetAlpha("SkipMiniWindowBtn", static_cast<int>(g_PlayState.windowAlpha));
    const float d = g_PlayState.windowCloseDelay;
    const float speed = g_GameParams.mini_window_coeff_open;
    if (fadeOutAfterFinish) {
        if (d <= 0.0f && !MoveFloatTowards(&g_PlayState.windowAlpha, 0.0f, speed)) {
            fadeOutAfterFinish = false;
            windowTimer = 0.0f;
        }
        return;
    }
    if (!closeRequested && !closeAfterDelay) {
        if (d <= 0.0f)
            MoveFloatTowards(&g_PlayState.windowAlpha, drew ? 255.0f : 0.0f, speed);
        if (!drew) {
            h.EnableWidget("CloseMiniWindowBtn", false);
            h.EnableWidget("SkipMiniWindowBtn", false);
        }
        return;
    }
    if (d > 0.0f || MoveFloatTowards(&g_PlayState.windowAlpha, 0.0f, speed))
        return;
    const int hintMode = g_PlayState.currentGameDesc && g_PlayState.currentGameDesc->disable_hint ? 2 : 0;
    if (closeRequested) {
        CloseMiniGameWindow();
        h.SetWidget("CloseMiniWindowBtn", false, false);
        h.SetWidget("SkipMiniWindowBtn", false, false);
        if (!h.IsToolbarLocked())
            h.SetHintButtonMode(hintMode);
    }
    if (closeAfterDelay) {
        h.SetWidget("SkipMiniWindowBtn", false, false);
        h.SetWidget("CloseMiniWindowBtn", false, false);
        h.SetHintButtonMode(hintMode);
    }
    closeRequested = false;
    closeAfterDelay = false;
}
