// Mini-game windows with scripted fake window games and a recording host: the queue, the completed look,
// closing everything against applying lists, the in-flight wait, the skip and its confirmation, rewards
// granted once, free-search mode, the close button and the button fades.
#include "controller/hint_behavior_manager.h"
#include "controller/mini_game_windows.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "fixtures/controller_state.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/play_state_reset.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs CMiniGameWindows against fake games and a fake host, so that what it does can be read from
// recorded calls. Opening a window asks the host for a game, restores or starts it and saves its
// texts; the windows pass, run while the state is 2, moves to 5 once a window has finished; the
// button fade and the finishing update then close it and give the room's state back. Records live
// in g_PlayState and game progress in the host, both keyed by game number. The log is global
// because a game also reports its own deletion, when no test can ask it any more.
std::vector<std::string> g_log;

// Answers from public fields that a test sets through Live(n), and logs the calls whose order or
// number matters. The fields belong to one object, so a window opened again starts with the
// defaults.
class FakeWindowGame : public NullAdventureGame, public IMiniWindowGame {
public:
    TGame* record = nullptr;
    bool completed = false;
    bool finished = false;
    bool canClose = true;
    bool ownRender = false;
    bool initialAnswer = true;
    int inFlight = 0;
    float skipWait = 0.0f;
    float skipCharge = 0.0f;
    // A game given the record with n 1 logs as "g1"; before it has a record the name is "g-1".
    std::string Name() const { return "g" + std::to_string(record ? record->n : -1); }

    // The name is read from the record, so the record must still exist when the game is deleted.
    ~FakeWindowGame() override { g_log.push_back("delete " + Name()); }
    CBaseGame* WorldKey() override { return nullptr; }
    void SetSceneRecord(TGame* r) override { record = r; }
    void Init() override { g_log.push_back("init " + Name()); }
    void InitCompleted() override { g_log.push_back("init-completed " + Name()); }
    void SetFieldHidden(bool hidden) override {
        g_log.push_back(std::string("field-hidden ") + (hidden ? "1" : "0"));
    }
    bool LoadInitialState(TGame*) override {
        g_log.push_back("initial " + Name());
        return initialAnswer;
    }
    // An empty text is answered with false, which makes the opening go on to LoadInitialState. A
    // first opening therefore logs both "saved" and "initial".
    bool LoadSavedState(TSavedGameState& state, bool) override {
        g_log.push_back("saved " + Name() + " '" + state.scene_text + "'");
        return !state.scene_text.empty();
    }
    // The text is never empty, so a test can tell a saved state from the empty texts stored for a
    // finished window.
    bool SaveState(TSavedGameState& state) override {
        state.scene_text = "state of " + Name();
        return true;
    }
    void SaveProgress(TSavedGameState& state) override { state.state_text = "progress of " + Name(); }
    bool IsCompleted() override { return completed; }
    bool IsFinished() override { return finished; }
    void SetCompleted(bool c) override { completed = c; }
    bool CanClose() override { return canClose; }
    bool HasOwnRender() override { return ownRender; }
    int InFlightCount() override { return inFlight; }
    // Logs the call and leaves completed and the host's state alone; a test that needs the game
    // won has to set that itself.
    void SkipSolve() override { g_log.push_back("skip-solve " + Name()); }
    float GetSkipWait() override { return skipWait; }
    void SetSkipWait(float s) override { skipWait = s; }
    float GetSkipCharge() override { return skipCharge; }
    void SetSkipCharge(float p) override { skipCharge = p; }
};

class FakeMainGame : public NullAdventureGame {
public:
    CBaseGame* WorldKey() override { return nullptr; }
};

// Takes the place of profile, widgets and toolbar. It keeps what it is told in plain containers,
// and tests fill the same containers beforehand to choose the answers.
class RecordingWindowHost : public IMiniGameWindowHost {
public:
    bool profile = true;
    std::map<int, int> states;
    std::map<int, std::pair<std::string, std::string>> texts;
    std::map<int, std::pair<int, int>> skipValues;
    std::set<int> rewardedHosts;
    // The names that exist. Whether a widget is enabled or visible is kept apart in the two sets
    // below, which start out empty.
    std::set<std::string> widgets{"CloseMiniWindowBtn", "SkipMiniWindowBtn", "template_btn"};
    std::set<std::string> enabled;
    std::set<std::string> visible;
    std::vector<std::string> sounds;
    std::vector<std::string> applied;
    std::vector<int> finishedGames;
    std::vector<std::string> items;
    std::vector<int> hintModes;
    std::vector<std::string> opened;
    bool toolbarLocked = false;
    // Copied into each game at its creation, so it has to be set before the window is opened.
    bool initialAnswer = true;
    std::vector<std::string> failures;
    int counterIncrements = 0;
    int rewardPanels = 0;
    int toolbarListsCleared = 0;

    std::unique_ptr<IAdventureGame> CreateGame(int type) override {
        // Type 99 plays a type without a class; SetUp gives it to game 5.
        if (type == 99)
            return nullptr;
        auto game = std::make_unique<FakeWindowGame>();
        game->initialAnswer = initialAnswer;
        return game;
    }
    void ReportWindowFailure(const std::string& text) override { failures.push_back(text); }
    bool HasProfile() override { return profile; }
    // The count comes first because operator[] would insert an entry, and the free-search test
    // checks that states is still empty.
    int GetGameState(int n) override { return states.count(n) ? states[n] : -1; }
    void SetGameState(int n, int s) override { states[n] = s; }
    void IncrementGameCounter(int n) override {
        ++counterIncrements;
        // A game without a state gets none from counting, though the number of calls still rises.
        // A first opening must therefore store 0 before it counts to 1.
        if (states.count(n))
            ++states[n];
    }
    bool GetWindowTexts(int n, std::string& a, std::string& b) override {
        if (!texts.count(n))
            return false;
        a = texts[n].first;
        b = texts[n].second;
        return true;
    }
    void SetWindowTexts(int n, const std::string& a, const std::string& b) override { texts[n] = {a, b}; }
    bool IsHostRewarded(int n) override { return rewardedHosts.count(n) > 0; }
    void SetHostRewarded(int n) override { rewardedHosts.insert(n); }
    bool GetWindowSkipValues(int n, int& wait, int& charge) override {
        if (!skipValues.count(n))
            return false;
        wait = skipValues[n].first;
        charge = skipValues[n].second;
        return true;
    }
    void SetWindowSkipValues(int n, int wait, int charge) override { skipValues[n] = {wait, charge}; }
    void OnSubGameFinished(int n) override { finishedGames.push_back(n); }
    void ApplyGameObjectLists(IAdventureGame* game) override {
        // The cast holds because the live games passed here were made by CreateGame above, which
        // builds no other class.
        applied.push_back(static_cast<FakeWindowGame*>(game)->Name());
    }
    bool WidgetExists(const char* name) override { return widgets.count(name) > 0; }
    bool IsWidgetEnabled(const char* name) override { return enabled.count(name) > 0; }
    bool IsWidgetVisible(const char* name) override { return visible.count(name) > 0; }
    void SetWidget(const char* name, bool e, bool v) override {
        EnableWidget(name, e);
        if (v)
            visible.insert(name);
        else
            visible.erase(name);
    }
    void EnableWidget(const char* name, bool e) override {
        if (e)
            enabled.insert(name);
        else
            enabled.erase(name);
    }
    // Opening does not make the dialog visible; a test that needs it shown inserts the name into
    // visible.
    void OpenDialog(const char* name) override { opened.push_back(name); }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    void ClearToolbarLists() override { ++toolbarListsCleared; }
    void SetHintButtonMode(int mode) override { hintModes.push_back(mode); }
    bool IsToolbarLocked() override { return toolbarLocked; }
    void AddInventoryItem(const std::string& name) override { items.push_back("+" + name); }
    void RemoveInventoryItem(const std::string& name) override { items.push_back("-" + name); }
    bool ShowRewardPanel(const TGame&) override {
        ++rewardPanels;
        return true;
    }
};

class MiniGameWindowsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
        ResetTutorialNotes();
        g_log.clear();
        // The parameters are global, so they are kept here and put back in TearDown; otherwise the
        // short times set below would reach later tests.
        savedParams = g_GameParams;
        g_GameParams.wait_time_for_game_end = 0.5f;
        g_GameParams.mini_window_coeff_open = 1000.0f;
        engine->timers[0].delta = 0.1f;
        TSubLocation sub;
        sub.n = 0;
        // Game 0 is the room itself, 1 to 4 are ordinary window games, and 5 has the type the host
        // cannot make.
        for (int n = 0; n < 6; ++n) {
            TGame game;
            game.n = n;
            game.game_type = n == 5 ? 99 : 20;
            game.mini_game_wait_time = 0.3f;
            sub.Games.push_back(game);
        }
        g_PlayState.currentLocation.Location.push_back(sub);
        // This points into the vector, so it is taken after the push; adding another location
        // later could move the elements and leave it dangling.
        g_PlayState.currentSubLocation = &g_PlayState.currentLocation.Location[0];
        g_PlayState.currentGameDesc = g_PlayState.currentSubLocation->FindGame(0);
        g_PlayState.currentGame = &mainGame;
        windows.SetHost(&host);
        desc.sub_game_block.window_pos = {100.0f, 50.0f};
        desc.sub_game_block.button_delta = {10.0f, 5.0f};
    }
    void TearDown() override {
        // The windows go first: a fake game reads its name from its record when deleted, and the
        // records belong to the play state that is reset further down.
        windows.Reset();
        g_GameParams = savedParams;
        ResetTutorialNotes();
        ResetPlayState();
        EngineTest::TearDown();
    }
    // Gives null when game n has no open window, which is how the tests see that a window has
    // closed.
    FakeWindowGame* Live(int n) { return static_cast<FakeWindowGame*>(windows.LiveGame(n)); }
    // Needs a current sub-location and a number from 0 to 5, since the result is dereferenced
    // unchecked.
    TGame& Record(int n) { return *g_PlayState.currentSubLocation->FindGame(n); }
    // Runs the windows pass until the state leaves 2 (at most frames times).
    void Pass(int frames = 1) {
        // The state is passed by reference and the pass itself changes it to 5. A test that starts
        // from another state, such as a won room's 3, has to call the pass directly.
        for (int i = 0; i < frames && state == 2; ++i)
            windows.UpdateWindowsPass(0.1f, state, input);
    }
    // Runs state 5 with the button fade until the window has closed.
    void FinishUntilClosed() {
        // The limit of 100 frames lets a window that fails to close show up in the test's checks
        // instead of hanging the run.
        for (int i = 0; i < 100 && state == 5; ++i) {
            windows.UpdateButtonFade(true);
            windows.UpdateWindowFinishing(0.1f, state, input);
        }
    }

    TGameParams savedParams;
    FakeMainGame mainGame;
    RecordingWindowHost host;
    CMiniGameWindows windows;
    TSubGameDesc desc;
    int state = 2;
    // The frame's input record the controller hands the windows pass.
    TFrameInput input;
};

TEST_F(MiniGameWindowsTest, OpenFailsWithoutRecordGameSubLocationOrHost) {
    EXPECT_FALSE(windows.OpenMiniGameWindow(42, &desc, false)) << "no such game";
    EXPECT_FALSE(windows.OpenMiniGameWindow(5, &desc, false)) << "type without a class";
    g_PlayState.currentGameDesc = nullptr;
    EXPECT_FALSE(windows.OpenMiniGameWindow(1, &desc, false));
    g_PlayState.currentGameDesc = &Record(0);
    g_PlayState.currentSubLocation = nullptr;
    EXPECT_FALSE(windows.OpenMiniGameWindow(1, &desc, false));
    // The four refused openings leave no flag behind and play no sound, so a caller can go on as
    // if nothing had been asked.
    EXPECT_FALSE(g_PlayState.windowOpen);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(MiniGameWindowsTest, OpeningSetsUpTheWindowAndTheProfile) {
    host.skipValues[1] = {4, 60};
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    FakeWindowGame* g = Live(1);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g_PlayState.windowOpen);
    EXPECT_EQ(windows.lastWindowGame, g);
    EXPECT_EQ(Record(1).running_game, nullptr) << "the window keeps the live game itself";
    EXPECT_EQ(host.states[1], 1) << "first opening: state 0, then counted (no top view)";
    // The saved state is tried first even when the profile has no text; its refusal leads to the
    // starting state, and Init runs last, on a game that is already filled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"saved g1 ''", "initial g1", "init g1"}));
    EXPECT_EQ(host.sounds, std::vector<std::string>{"mini_game_open"});
    // The state is saved on opening already, before the first frame of the windows pass.
    EXPECT_EQ(host.texts[1].first, "state of g1");
    EXPECT_FLOAT_EQ(g_PlayState.skipWaitTimer, 4.0f);
    EXPECT_FLOAT_EQ(g_PlayState.skipChargePercent, 60.0f);
    EXPECT_EQ(g_TutorialNotes.lastOpenedWindowN, 1);
    EXPECT_TRUE(host.enabled.count("CloseMiniWindowBtn"));
    EXPECT_FALSE(host.enabled.count("ShowMoveLocation"));
    EXPECT_TRUE(windows.HasOpenGameWindows());
}

// The window host asks which record a live window game plays (its top and inside views decide whether the
// window's look is drawn); a game that is no open window's has none.
TEST_F(MiniGameWindowsTest, ALiveWindowGameIsFoundByItsRecord) {
    EXPECT_EQ(windows.RecordOfLiveGame(nullptr), nullptr);
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    ASSERT_NE(Live(1), nullptr);
    EXPECT_EQ(windows.RecordOfLiveGame(Live(1)), &Record(1));
    EXPECT_EQ(windows.RecordOfLiveGame(&mainGame), nullptr);
    EXPECT_EQ(windows.RecordOfLiveGame(nullptr), nullptr);
}

// A game that cannot build its starting state (its layout or list unreadable) opens no window: the failure
// is told, the game is taken down before it showed, and nothing is played, saved or won of it.
TEST_F(MiniGameWindowsTest, AGameRefusingItsStartingStateOpensNoWindow) {
    host.initialAnswer = false;
    Record(1).path = "Games/broken.xml";
    EXPECT_FALSE(windows.OpenMiniGameWindow(1, &desc, false));
    // There is no "init" between the refusal and the deletion, so a game whose state failed to
    // build is not set running.
    EXPECT_EQ(g_log, (std::vector<std::string>{"saved g1 ''", "initial g1", "delete g1"}));
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("Games/broken.xml"), std::string::npos) << host.failures[0];
    EXPECT_EQ(windows.LiveGame(1), nullptr);
    EXPECT_FALSE(windows.HasOpenGameWindows());
    EXPECT_FALSE(g_PlayState.windowOpen);
    EXPECT_EQ(windows.lastWindowGame, nullptr);
    EXPECT_TRUE(windows.OpenSubGames(g_PlayState.currentGameDesc).empty());
    EXPECT_TRUE(host.sounds.empty()) << "no window was shown";
    EXPECT_FALSE(host.visible.count("CloseMiniWindowBtn"));
    EXPECT_TRUE(host.texts.empty()) << "nothing of it is saved";
    // A state of 2 or more counts as won. The attempt may leave a lower one behind, so the check
    // is for less than 2 and not for a missing entry.
    EXPECT_LT(host.states[1], 2) << "nothing won";
    // The windows pass finds nothing to finish and the next request opens normally.
    Pass(3);
    EXPECT_EQ(state, 2);
    host.initialAnswer = true;
    EXPECT_TRUE(windows.OpenMiniGameWindow(2, &desc, false));
    EXPECT_TRUE(g_PlayState.windowOpen);
}

// The keep-open flag stays with the live game of its window and goes with it.
TEST_F(MiniGameWindowsTest, TheKeepOpenFlagStaysWithItsWindow) {
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, true));
    EXPECT_TRUE(windows.KeepsOpen(Live(1)));
    windows.CloseMiniGameWindow();
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    EXPECT_FALSE(windows.KeepsOpen(Live(1))) << "the flag is the one of the latest opening";
    EXPECT_FALSE(windows.KeepsOpen(nullptr));
}

TEST_F(MiniGameWindowsTest, SavedTextsRestoreTheGame) {
    // State 1 is a game opened before but not won, the case in which its saved text is wanted. The
    // text is accepted, so "initial" is missing from the log below.
    host.states[1] = 1;
    host.texts[1] = {"saved scene", ""};
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    EXPECT_EQ(g_log, (std::vector<std::string>{"saved g1 'saved scene'", "init g1"}));
}

TEST_F(MiniGameWindowsTest, CompletedWindowOpensInItsCompletedLook) {
    host.states[2] = 2;
    ASSERT_TRUE(windows.OpenMiniGameWindow(2, &desc, false));
    // A state of 2 picks InitCompleted in place of Init, after the field has been set to not
    // hidden. The counter stays as it was, since a won game is not counted again.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"saved g2 ''", "initial g2", "field-hidden 0", "init-completed g2"}));
    EXPECT_EQ(host.toolbarListsCleared, 1);
    EXPECT_EQ(host.counterIncrements, 0);
}

TEST_F(MiniGameWindowsTest, RequestWhileFinishingIsQueuedAThirdDroppedAndTheQueuedOpensOnClose) {
    host.states[1] = 3; // won: the pass ends the window at once
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    Pass();
    ASSERT_EQ(state, 5);
    EXPECT_EQ(windows.windowGame, Live(1));
    // The flag falls as soon as finishing begins, while the game is still alive in windowGame; the
    // two do not change together.
    EXPECT_FALSE(g_PlayState.windowOpen);

    struct Request {
        int n;
        bool keep;
        bool queued;
        int queuedN;
    };
    // The queue holds one request. The first takes the place; the next two differ in number and
    // keep flag, and both leave 2 and true standing.
    const std::vector<Request> table = {{2, true, true, 2}, {3, false, true, 2}, {4, false, true, 2}};
    for (const Request& r : table) {
        EXPECT_FALSE(windows.OpenMiniGameWindow(r.n, &desc, r.keep)) << r.n;
        EXPECT_EQ(windows.windowQueued, r.queued);
        EXPECT_EQ(windows.queuedWindowGameN, r.queuedN);
        EXPECT_TRUE(windows.queuedWindowFlag);
    }
    // Queuing stores the number and the flag; the game is made when the window opens.
    EXPECT_EQ(Live(2), nullptr);

    // Closing window 1 gives the state back and opens the queued window 2 in the same run, so the
    // loop ends with a window open again.
    FinishUntilClosed();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(Live(1), nullptr) << "the finished window's game is deleted";
    EXPECT_EQ(g_TutorialNotes.lastClosedWindowN, 1);
    ASSERT_NE(Live(2), nullptr) << "the queued request opened";
    EXPECT_EQ(Live(3), nullptr);
    EXPECT_FALSE(windows.windowQueued);
    EXPECT_TRUE(g_PlayState.windowOpen);
}

// A finished window's wait (state 5) goes back to the play state the room had when the window finished: a
// won room (3) stays won, a room in play (2) plays on.
TEST_F(MiniGameWindowsTest, AFinishedWindowGoesBackToTheRoomsPlayState) {
    for (const int roomState : {2, 3}) {
        SCOPED_TRACE(roomState);
        host.states[1] = 3;
        ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
        // The room's state is set after the opening and before the pass, because the pass
        // remembers the state it was called with. The pass is called directly, since Pass() would
        // not run for 3.
        state = roomState;
        windows.UpdateWindowsPass(0.1f, state, input);
        ASSERT_EQ(state, 5);
        FinishUntilClosed();
        EXPECT_EQ(state, roomState);
        EXPECT_EQ(Live(1), nullptr);
    }
}

// A skipped window closes as a solved one, and the toolbar's search list keeps the room's rows.
TEST_F(MiniGameWindowsTest, ASkippedWindowClosesAndLeavesTheRoomsSearchList) {
    host.states[1] = 1;
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    windows.OnSkipConfirmed();
    ASSERT_EQ(std::count(g_log.begin(), g_log.end(), "skip-solve g1"), 1);
    host.states[1] = 2; // the skip counted the game solved
    // The skip sets a close delay of 0.3, so five frames of 0.1 are enough for it to run out.
    Pass(5);
    EXPECT_EQ(state, 5);
    // Opening a game already won clears the toolbar lists once; a game won while its window is
    // open must not, or the room's rows would be lost.
    EXPECT_EQ(host.toolbarListsCleared, 0);
    FinishUntilClosed();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(Live(1), nullptr);
    EXPECT_EQ(host.toolbarListsCleared, 0);
}

TEST_F(MiniGameWindowsTest, FinishedWindowWaitsWhileObjectsAreInFlight) {
    host.states[1] = 3;
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    Live(1)->inFlight = 2;
    // The game is won, but two objects are still on their way. Ending now would apply the lists
    // before they arrive, so the state stays 2 and the lists wait, for any number of frames.
    Pass(5);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(host.applied.empty());
    Live(1)->inFlight = 0;
    Pass();
    EXPECT_EQ(state, 5);
    EXPECT_EQ(host.applied, std::vector<std::string>{"g1"});
    EXPECT_EQ(host.finishedGames, std::vector<int>{1});
    // The close delay comes from the game's record (0.3) and the timer from the global parameters
    // (0.5). Both still have their full value because the window finished in this very frame.
    EXPECT_FLOAT_EQ(g_PlayState.windowCloseDelay, 0.3f);
    EXPECT_FLOAT_EQ(windows.windowTimer, 0.5f);
    EXPECT_EQ(host.texts[1].first, "") << "the finished window stores empty texts";
}

TEST_F(MiniGameWindowsTest, UnfinishedWindowStaysOpen) {
    host.states[1] = 1;
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    Pass(10);
    EXPECT_EQ(state, 2);
    EXPECT_NE(Live(1), nullptr);
}

// A won game shown on its inside view stays open, the windows pass holding it frame after frame; its end
// sounds once for each opening of the window, however many frames it stays.
TEST_F(MiniGameWindowsTest, AnInsideViewHeldOpenSoundsItsEndOncePerOpening) {
    Record(1).path_inside = "inside.xml";
    host.states[1] = 2;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
        // Each opening makes a new fake whose ownRender is false, so the flag is set again in
        // every round. Together with path_inside it makes this the inside view.
        Live(1)->ownRender = true;
        // Drops the opening sound, so that the list below holds what the 30 frames added.
        host.sounds.clear();
        Pass(30);
        EXPECT_EQ(state, 2);
        EXPECT_NE(Live(1), nullptr) << "the inside view stays open";
        EXPECT_EQ(host.sounds, std::vector<std::string>{"mini_game_close"});
        windows.CloseMiniGameWindow();
        ASSERT_EQ(Live(1), nullptr);
    }
}

TEST_F(MiniGameWindowsTest, CloseClosesEveryWindowButOnlyAFinishedClosableOneAppliesItsLists) {
    struct Case {
        bool finished;
        bool canClose;
        bool applies;
    };
    // Row i belongs to window i + 1, and all three are open at once. Window 2 is finished but may
    // not close, window 3 may close but is unfinished, so only window 1 has its lists applied.
    const std::vector<Case> cases = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(windows.OpenMiniGameWindow(static_cast<int>(i) + 1, &desc, false));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Live(static_cast<int>(i) + 1)->finished = cases[i].finished;
        Live(static_cast<int>(i) + 1)->canClose = cases[i].canClose;
    }
    windows.CloseMiniGameWindow();
    EXPECT_EQ(host.applied, std::vector<std::string>{"g1"});
    EXPECT_EQ(host.finishedGames, std::vector<int>{1});
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(Live(n), nullptr) << n;
    EXPECT_FALSE(g_PlayState.windowOpen);
    EXPECT_FALSE(windows.HasOpenGameWindows());
    EXPECT_TRUE(host.enabled.count("ShowMoveLocation"));
    // A count of 1 shows that window 2's game was deleted, and not twice, though its lists were
    // skipped.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "delete g2"), 1);
}

TEST_F(MiniGameWindowsTest, ListsAppliedByTheFinishPassAreNotAppliedAgainByAClose) {
    host.states[1] = 3;
    Record(1).inventory_finish.list = {"key"};
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    // Makes the game one whose lists a close would apply by itself, so the single "g1" below shows
    // that the close left them alone.
    Live(1)->finished = true;
    Pass();
    ASSERT_EQ(state, 5);
    windows.CloseMiniGameWindow();
    EXPECT_EQ(host.applied, std::vector<std::string>{"g1"});
    EXPECT_EQ(host.items, std::vector<std::string>{"+key"});
    EXPECT_NE(Live(1), nullptr) << "a close does nothing while the lists are applied";
}

TEST_F(MiniGameWindowsTest, SubGameHostRewardsOnce) {
    // The room, game 0, becomes a host whose reward is remembered in the profile, so a second
    // grant finds it already rewarded.
    Record(0).sub_game = true;
    Record(1).inventory_finish.list = {"coin", "gem"};
    Record(1).kill_inventory.list = {"rope"};
    EXPECT_TRUE(windows.GrantSubGameRewards(&Record(1), true));
    EXPECT_TRUE(windows.GrantSubGameRewards(&Record(1), true));
    // The first grant removes before it adds: -rope, +coin, +gem. The second still removes the
    // rope but adds nothing and shows no second panel.
    EXPECT_EQ(host.items, (std::vector<std::string>{"-rope", "+coin", "+gem", "-rope"}));
    EXPECT_EQ(host.rewardPanels, 1);

    host.items.clear();
    Record(0).sub_game = false;
    Record(2).inventory_finish.list = {"coin"};
    EXPECT_TRUE(windows.GrantSubGameRewards(&Record(2), false));
    EXPECT_TRUE(host.items.empty()) << "without adding items only the panel shows";
    g_PlayState.freeSearchMode = true;
    // Free-search mode leaves the inventory alone even though adding is asked for. Not even the
    // "-rope" appears, which a repeated grant gave above.
    EXPECT_TRUE(windows.GrantSubGameRewards(&Record(1), true));
    EXPECT_TRUE(host.items.empty());
    g_PlayState.freeSearchMode = false;
    // A record without any lists is still answered with true, so the result does not say that
    // something was given.
    EXPECT_TRUE(windows.GrantSubGameRewards(&Record(3), true));
}

TEST_F(MiniGameWindowsTest, SkipAsksForConfirmationWhenConfigured) {
    Record(2).path_inside = "inside.xml";
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    // The test turns on both the setting and a dialog widget of that name; the button then opens
    // the dialog and solves nothing yet.
    g_GameParams.ios_test = true;
    host.widgets.insert("skip_minigame_confirm_dialog");
    windows.OnSkipWindowButton();
    EXPECT_EQ(host.opened, std::vector<std::string>{"skip_minigame_confirm_dialog"});
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "skip-solve g1"), 0);
    host.visible.insert("skip_minigame_confirm_dialog");
    windows.OnSkipWindowButton();
    EXPECT_EQ(host.opened.size(), 1u) << "not opened again while shown";

    windows.OnSkipConfirmed();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "skip-solve g1"), 1);
    // Game 1 has no inside view, so the confirmed skip closes its window after the delay from the
    // record. Game 2 below has one and switches to it instead.
    EXPECT_TRUE(windows.closeAfterDelay);
    EXPECT_TRUE(windows.windowClosing);
    EXPECT_FALSE(windows.skipToInsideView);
    EXPECT_FLOAT_EQ(g_PlayState.windowCloseDelay, 0.3f);

    // Clears what the first skip left behind, so that the flags checked next come from the second
    // one.
    windows.closeAfterDelay = false;
    windows.windowClosing = false;
    ASSERT_TRUE(windows.OpenMiniGameWindow(2, &desc, false));
    windows.OnSkipConfirmed();
    EXPECT_TRUE(windows.skipToInsideView);
    EXPECT_FALSE(windows.closeAfterDelay);

    g_GameParams.ios_test = false;
    g_log.clear();
    windows.OnSkipWindowButton();
    // Window 1 is still open beside window 2, so the skip reaches g1 as well. The log was cleared
    // just before, which makes the 1 this call's own.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "skip-solve g1"), 1)
        << "no confirmation: skipped at once";
}

TEST_F(MiniGameWindowsTest, FreeSearchLeavesTheProfileAlone) {
    g_PlayState.freeSearchMode = true;
    host.skipValues.clear();
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    // The game is built and started as usual, but neither its state nor its texts are written, so
    // free search leaves no trace in the profile.
    EXPECT_TRUE(host.states.empty());
    EXPECT_TRUE(host.texts.empty());
    EXPECT_FLOAT_EQ(g_PlayState.skipChargePercent, 0.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"saved g1 ''", "initial g1", "init g1"}));
    g_PlayState.freeSearchMode = false;
}

TEST_F(MiniGameWindowsTest, CloseButtonFadesThenClosesAndCutsTheDelayUnderADialog) {
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    // Sets the buttons fully shown, so that the request has something to fade out before the
    // window closes.
    g_PlayState.windowAlpha = 255.0f;
    g_PlayState.windowCloseDelay = 2.0f;
    host.widgets.insert("dialog_dialogs");
    host.enabled.insert("dialog_dialogs");
    windows.RequestWindowClose();
    EXPECT_TRUE(windows.closeRequested);
    // The delay of 2.0 drops to 0 because "dialog_dialogs" exists and is enabled.
    EXPECT_FLOAT_EQ(g_PlayState.windowCloseDelay, 0.0f);
    // Whether the toolbar is locked, and the hint button modes expected after closing. An unlocked
    // toolbar gets mode 0 once, a locked one gets no call.
    const std::vector<std::pair<bool, std::vector<int>>> table = {{false, {0}}, {true, {}}};
    for (const auto& [locked, modes] : table) {
        // The first row uses the window opened above. That row closes it, so the second opens a
        // new one and asks again.
        if (!windows.HasOpenGameWindows()) {
            ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
            g_PlayState.windowAlpha = 255.0f;
            windows.RequestWindowClose();
        }
        host.toolbarLocked = locked;
        host.hintModes.clear();
        // The request stays set while the buttons fade and is cleared when the window closes. The
        // limit of 20 frames stops the loop if that does not happen.
        for (int i = 0; i < 20 && windows.closeRequested; ++i)
            windows.UpdateButtonFade(true);
        EXPECT_FALSE(windows.closeRequested);
        EXPECT_FLOAT_EQ(g_PlayState.windowAlpha, 0.0f);
        EXPECT_FALSE(windows.HasOpenGameWindows());
        EXPECT_EQ(host.hintModes, modes) << locked;
    }
    windows.worldActionRunning = true;
    windows.RequestWindowClose();
    EXPECT_FALSE(windows.closeRequested);
}

TEST_F(MiniGameWindowsTest, OpenWindowFadesItsButtonsIn) {
    ASSERT_TRUE(windows.OpenMiniGameWindow(1, &desc, false));
    windows.UpdateButtonFade(true);
    EXPECT_GT(g_PlayState.windowAlpha, 0.0f);
    for (int i = 0; i < 10; ++i)
        windows.UpdateButtonFade(true);
    // Eleven updates in all have run by now; the value stops at 255 and does not grow past it.
    EXPECT_FLOAT_EQ(g_PlayState.windowAlpha, 255.0f);
    windows.UpdateButtonFade(false);
    EXPECT_FALSE(host.enabled.count("CloseMiniWindowBtn")) << "nothing drawn: the buttons are disabled";
}

} // namespace
