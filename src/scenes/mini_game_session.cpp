// The mini-games mode's level flow, rewind, level end, part map and paths.
#include "scenes/mini_game_session.h"

#include "platform/data_paths.h"
#include "support/motion.h"
#include "support/text_format.h"

#include <algorithm>
#include <filesystem>

int g_miniGamesChoice = -1;
TMiniGameLevel* g_miniGamesChosenLevel = nullptr;
TMiniGameLevel* g_currentMiniGameLevel = nullptr;

std::string MiniGamesCursorPath() {
    return platform::ResolveDataPath("AppStarting.ani");
}

std::string MiniGamesLayoutPath(const std::string& userFolder) {
    if (userFolder.empty())
        return {};
    return (std::filesystem::path(userFolder) / "game.xml").string();
}

CMiniGameSession::CMiniGameSession(IMiniGameSessionHost* sessionHost, std::string layout)
    : host(sessionHost), layoutPath(std::move(layout)) {}

IMiniGameSessionHost& CMiniGameSession::Host() {
    static IMiniGameSessionHost none;
    return host ? *host : none;
}

void CMiniGameSession::Start() {
    // The whole list resumes where the player stands, so that coming back keeps the progress that opens
    // the mini-games menu's slots (the first start saves the level it starts).
    sittingPoints = 0;
    StartLevel(Host().PlayerPlace(), true, false, true);
    recordedFrames.clear();
}

void CMiniGameSession::StartLevel(TMiniGameLevel* level, bool showHelp, bool fromSavedLayout,
                                  bool fromStart) {
    IMiniGameSessionHost& h = Host();
    displayedBonus = 0.0f;
    recordedFrames.clear();
    TMiniGameLevel* chosen = nullptr;
    const bool firstStart = fromStart && h.HasProfile();
    if (firstStart && g_miniGamesChoice != -1)
        chosen = g_miniGamesChosenLevel;
    if (chosen)
        level = chosen;
    if (!level)
        return;
    // A level started again (a rewind, Again) goes on counting its time; a new level starts from none.
    if (level != timedLevel) {
        timedLevel = level;
        playedSeconds = 0.0f;
    }
    state = StatePlaying;
    arrowTimer = 3.0f;
    won = false;
    endDelay = 0.5f;
    if (!firstStart && g_currentMiniGameLevel)
        h.ReleaseLevel(g_currentMiniGameLevel);
    // Without a user folder there is no saved layout: the level's own is used.
    const bool saved = fromSavedLayout && !layoutPath.empty();
    h.LoadLevel(level, saved ? &layoutPath : nullptr);
    if (!chosen && firstStart)
        h.SaveSession(level);
    h.OpenHelp(false, showHelp);
    h.SetText("left_time", h.Translate("Time") + L" " + FormatTimeHms(h.RemainingSeconds(level)));
    g_currentMiniGameLevel = level;
    h.SetWidget("ButtonGo", true, true);
    h.SetButtonState("ButtonGo", 0);
    running = false;
    h.SetListInput(true);
    h.SetWidget("ButtonStop", false, false);
    h.SetText("level", h.Title(level));
    if (level != lastShownLevel && g_miniGamesChoice == -1)
        ShowPartMap(fromStart);
    lastShownLevel = level;
}

int CMiniGameSession::ShowPartMap(bool fromStart) {
    IMiniGameSessionHost& h = Host();
    const int position = h.IndexOf(g_currentMiniGameLevel, true);
    const int size = h.UnflaggedCount() / 5;
    int part = -1;
    for (int p = 0; p < 5 && part == -1; ++p)
        if (position == 0 || position == p * size)
            part = p;
    const bool found = part != -1;
    if (!found) {
        // Fewer than five levels make parts of size 0: such a level begins no part and shows none.
        if (!fromStart || size == 0)
            return -1;
        part = position / size;
        if (part < 0)
            return -1;
    }
    h.OpenPartMap(part, found);
    return part;
}

void CMiniGameSession::Update(float dt) {
    IMiniGameSessionHost& h = Host();
    if (g_currentMiniGameLevel && g_currentMiniGameLevel == timedLevel && !h.IsDialogOpen())
        playedSeconds += std::max(0.0f, dt);
    const bool relax = h.HasProfile() && h.RelaxMode();
    UpdateState(dt);
    if (relax)
        h.SetText("left_time", h.Translate("Relax Mode"));
    else if (g_currentMiniGameLevel)
        h.SetText("left_time",
                  h.Translate("Time") + L" " + FormatTimeHms(h.RemainingSeconds(g_currentMiniGameLevel)));
}

void CMiniGameSession::UpdateState(float dt) {
    IMiniGameSessionHost& h = Host();
    switch (state) {
    case StatePlaying:
        won = false;
        if (!g_currentMiniGameLevel)
            return;
        if (running)
            RunOn(dt);
        break;
    case StateRewinding:
        rewindStarted = false;
        if (!h.PlayBack())
            rewindPos = 0.0f;
        if (!MoveValueTowards(rewindPos, 0.0f, 400.0f, &dt)) {
            state = StatePlaying;
            h.FreeParticleEntries();
            StartLevel(g_currentMiniGameLevel, false, true, false);
        }
        rewindFrame = static_cast<int>(rewindPos);
        break;
    case StateLevelEnd:
        endDelay -= dt;
        if (endDelay <= 0.0f)
            LevelEnd();
        break;
    case StateBonus:
        if (!MoveValueTowards(displayedBonus, static_cast<float>(h.Bonus()), 30000.0f, &dt))
            state = StateLevelEnd;
        break;
    default:
        break;
    }
    if (!h.IsDialogOpen())
        arrowTimer -= dt;
}

void CMiniGameSession::RunOn(float dt) {
    IMiniGameSessionHost& h = Host();
    const int outcome = h.AdvanceRun(dt);
    if (outcome > 0) {
        won = true;
        h.SetBonus(h.RemainingSeconds(g_currentMiniGameLevel) * kBonusPerSecond);
        state = StateBonus;
        return;
    }
    const bool relax = h.HasProfile() && h.RelaxMode();
    const bool timeLeft = h.SpendTime(g_currentMiniGameLevel, dt) || relax;
    if (outcome < 0 || !timeLeft)
        state = StateLevelEnd;
}

void CMiniGameSession::Render() {
    IMiniGameSessionHost& h = Host();
    if (!h.HasProfile())
        return;
    const int shown = static_cast<int>(displayedBonus) + h.ProfileScore() + sittingPoints;
    h.SetText("score", h.Translate("Score") + L": " + FormatThousands(shown));
}

void CMiniGameSession::LevelEnd() {
    IMiniGameSessionHost& h = Host();
    state = StatePlaying;
    if (!g_currentMiniGameLevel)
        return;
    h.ClearList();
    if (!won) {
        state = StateRewinding;
        rewindStarted = true;
        h.ResetBonus();
        return;
    }
    // The window shows what the level adds to the score: its own score and the bonus counted for its run.
    if (h.ShowExitSplash(h.ScoreForLevel(g_currentMiniGameLevel), h.Bonus(), playedSeconds))
        h.ClearFreeAnimations();
}

void CMiniGameSession::NextLevel() {
    IMiniGameSessionHost& h = Host();
    TMiniGameLevel* next = h.NextLevel(g_currentMiniGameLevel, g_miniGamesChoice);
    // The profile's score takes the level's points only when the whole list is played; with one mini-game
    // chosen the score text keeps them for the sitting, so that the next level does not start lower than
    // the last one ended.
    if (g_miniGamesChoice != -1)
        sittingPoints += std::max(0, h.ScoreForLevel(g_currentMiniGameLevel)) + h.Bonus();
    h.AddLevelScore(g_currentMiniGameLevel);
    if (next) {
        StartLevel(next, true, false, false);
        if (h.HasProfile())
            h.SaveSession(next);
        return;
    }
    h.ChangeToMainMenu();
    g_currentMiniGameLevel = nullptr;
    if (h.HasProfile()) {
        TMiniGameLevel* first = h.FirstLevel();
        StartLevel(first, true, false, false);
        h.SaveSession(first);
    }
}

void CMiniGameSession::OnGo() {
    IMiniGameSessionHost& h = Host();
    h.SetWidget("ButtonPause", true, true);
    h.SetButtonState("ButtonPause", 0);
    running = true;
    recordedFrames.clear();
    rewindPos = -1.0f;
    rewindFrame = -1;
    const bool rewinding = state == StateRewinding;
    if (rewinding) {
        StartLevel(g_currentMiniGameLevel, false, true, false);
    } else {
        h.SetWidget("ButtonGo", false, false);
        h.SetWidget("ButtonStop", true, true);
    }
    state = StatePlaying;
    h.SetListInput(false);
    if (!layoutPath.empty())
        h.SaveLayout(layoutPath);
    if (rewinding)
        h.SetListInput(true);
    // Go during a rewind only restores the run's start (the level start leaves no run going).
    if (running)
        h.BeginRun();
}

void CMiniGameSession::OnStop() {
    IMiniGameSessionHost& h = Host();
    running = false;
    h.SetWidget("ButtonPause", false, true);
    h.SetButtonState("ButtonPause", 2);
    h.SetListInput(true);
    if (g_currentMiniGameLevel) {
        state = StateRewinding;
        rewindStarted = true;
    }
    h.ClearFreeAnimations();
    h.SetWidget("ButtonGo", true, true);
    h.SetWidget("ButtonStop", false, false);
}

void CMiniGameSession::OnRefresh() {
    StartLevel(g_currentMiniGameLevel, false, false, false);
    Host().SetWidget("ButtonPause", false, true);
    Host().SetButtonState("ButtonPause", 2);
}

void CMiniGameSession::Release() {
    IMiniGameSessionHost& h = Host();
    h.ResetBonus();
    if (g_currentMiniGameLevel && !running && h.HasProfile())
        h.SaveSession(g_currentMiniGameLevel);
}
