// The mini-games mode: level starts, the part map (also with fewer than five levels), Go, Stop and the
// rewind back to the saved layout, the level end, the next level and the paths the mode reads and writes;
// a run that reaches the goal, fails or runs out of time, and no run before Go.
#include "scenes/mini_game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The levels are opaque to the session: the fake list hands out the addresses of its own records.
struct FakeLevel {
    // Equals the record's place in the host's vector. NextLevel starts its search from it and
    // ScoreForLevel multiplies by it, so the two must stay in step.
    int index = 0;
    // Stands for belonging to a chosen mini-game: a search with a key other than -1 stops at
    // flagged records alone, whatever the key's number.
    bool flagged = false;
};

// The cast only changes the pointer's type; no TMiniGameLevel exists behind it. Code under test
// may store, compare and hand back such a pointer, but reading through it would read a FakeLevel
// as something else.
TMiniGameLevel* AsLevel(FakeLevel* level) {
    return reinterpret_cast<TMiniGameLevel*>(level);
}
// Undoes AsLevel, so it is valid just for pointers that came from there. A null stays null, which
// is why callers that may get one test it before reading a field.
FakeLevel* AsFake(TMiniGameLevel* level) {
    return reinterpret_cast<FakeLevel*>(level);
}

// Answers the session from plain fields a test can change between calls, and records what the
// session asks for. Calls whose order matters go into one shared log; loads, saved layouts and
// part maps have lists of their own, so a test can compare them whole.
class FakeSessionHost : public IMiniGameSessionHost {
public:
    // Filled in the constructor and not resized afterwards: the session and the globals hold
    // addresses of these elements, and a reallocation would leave them dangling.
    std::vector<FakeLevel> levels;
    bool profile = true;
    bool relax = false;
    bool playBack = false;
    bool dialogOpen = false;
    std::vector<std::string> log;
    std::map<std::string, std::wstring> texts;
    std::vector<std::pair<int, bool>> partMaps;
    std::vector<std::string> savedLayouts;
    // One entry for each load: the level's index alone when no layout was given, otherwise the
    // index, a space and the path, as in "0 /user/game.xml".
    std::vector<std::string> loads;
    int sessionsSaved = 0;

    // Builds `count` levels and flags those whose positions are listed; a position outside the
    // range is ignored. Growing the vector may move the records, so addresses are taken after this
    // has finished.
    explicit FakeSessionHost(int count, const std::vector<int>& flagged = {}) {
        for (int i = 0; i < count; ++i)
            levels.push_back({i, std::find(flagged.begin(), flagged.end(), i) != flagged.end()});
    }
    // No range check: the position must be from 0 to one less than the number of levels.
    TMiniGameLevel* Level(int i) { return AsLevel(&levels[static_cast<std::size_t>(i)]); }

    TMiniGameLevel* FirstLevel() override { return levels.empty() ? nullptr : AsLevel(&levels[0]); }
    TMiniGameLevel* PlayerPlace() override { return place >= 0 ? Level(place) : FirstLevel(); }
    int place = -1; // the level the player stands at; -1: the list's first
    // Searches strictly after the given level, or from the list's start for null. Key -1 accepts
    // the next record whatever its flag. With ten levels and 3 and 6 flagged, any other key leads
    // from 3 past 4 and 5 to 6, and from 6 to null, which tells the session that the list is over.
    TMiniGameLevel* NextLevel(TMiniGameLevel* level, int key) override {
        for (int i = level ? AsFake(level)->index + 1 : 0; i < static_cast<int>(levels.size()); ++i)
            if (key == -1 || levels[static_cast<std::size_t>(i)].flagged)
                return Level(i);
        return nullptr;
    }
    // The match is tested before the flag, so a flagged level still gets a position, that of the
    // unflagged ones before it. With 3 and 6 flagged and skipFlagged set, level 5 is at position
    // 4, since level 3 is not counted. An unknown level gives -1.
    int IndexOf(TMiniGameLevel* level, bool skipFlagged) override {
        int position = 0;
        for (FakeLevel& l : levels) {
            if (AsLevel(&l) == level)
                return position;
            if (!skipFlagged || !l.flagged)
                ++position;
        }
        return -1;
    }
    int UnflaggedCount() override {
        int count = 0;
        for (const FakeLevel& l : levels)
            count += !l.flagged;
        return count;
    }
    void LoadLevel(TMiniGameLevel* level, const std::string* layout) override {
        loads.push_back(std::to_string(AsFake(level)->index) + (layout ? " " + *layout : ""));
    }
    void ReleaseLevel(TMiniGameLevel* level) override {
        log.push_back("release " + std::to_string(AsFake(level)->index));
    }
    // Stays at 75 and does not follow timeLeft, so the time text and the bonus come out the same
    // however long a test's run takes.
    int RemainingSeconds(TMiniGameLevel*) override { return 75; }
    bool HasProfile() override { return profile; }
    bool RelaxMode() override { return relax; }
    bool PlayBack() override { return playBack; }
    void SaveSession(TMiniGameLevel*) override { ++sessionsSaved; }
    void SetText(const char* name, const std::wstring& text) override { texts[name] = text; }
    void OpenPartMap(int part, bool begins) override { partMaps.push_back({part, begins}); }
    bool IsDialogOpen() override { return dialogOpen; }
    void SaveLayout(const std::string& path) override { savedLayouts.push_back(path); }
    // The log entry is the name, on or off, then shown or hidden. Tests compare the whole string,
    // as with "ButtonStop off hidden", so a change of wording here breaks them.
    void SetWidget(const char* name, bool e, bool v) override {
        log.push_back(std::string(name) + (e ? " on" : " off") + (v ? " shown" : " hidden"));
    }
    void SetListInput(bool on) override { log.push_back(on ? "list on" : "list off"); }
    // Keeps the three values for the tests besides logging the call. Their starting value of -1
    // tells a splash that was not shown from one shown with zeros.
    bool ShowExitSplash(int levelScore, int levelBonus, float seconds) override {
        log.push_back("exit splash");
        splashScore = levelScore;
        splashBonus = levelBonus;
        splashSeconds = seconds;
        return true;
    }
    int splashScore = -1;
    int splashBonus = -1;
    // The level list's score of a level (100 for each place from the first) and, as the list does, its
    // addition to the profile's score only when the whole list is played.
    int ScoreForLevel(TMiniGameLevel* level) override {
        return level ? 100 * (AsFake(level)->index + 1) : -1;
    }
    // Adds the level's points and the bonus in one go, and does so by the global choice rather
    // than by a field of the host. A test must therefore set g_miniGamesChoice before the session
    // runs.
    void AddLevelScore(TMiniGameLevel* level) override {
        if (g_miniGamesChoice == -1)
            score += ScoreForLevel(level) + bonus;
    }
    float splashSeconds = -1.0f;
    void ChangeToMainMenu() override { log.push_back("main menu"); }
    int ProfileScore() override { return score; }
    int Bonus() override { return bonus; }
    int score = 0;
    int bonus = 0;

    // The run of the pieces: the outcome every update of a run answers, and the level's time left.
    int runOutcome = 0;
    int runsBegun = 0;
    float timeLeft = 75.0f;
    void BeginRun() override { ++runsBegun; }
    // Ignores the time step and gives the preset outcome: 1 for the goal reached, -1 for a failed
    // run, 0 while it goes on. A test thus decides at which update the run ends.
    int AdvanceRun(float) override { return runOutcome; }
    // Takes the time off first and then judges, so a level with 0.05 s left fails on a step of 0.1
    // s, and exactly zero counts as run out.
    bool SpendTime(TMiniGameLevel*, float dt) override {
        timeLeft -= dt;
        return timeLeft > 0.0f;
    }
    void SetBonus(int value) override { bonus = value; }
};

// The mode keeps its choice and current level in globals that outlive a test. They are cleared
// before each test so none inherits a choice, and after it so none is left pointing into a
// destroyed host's levels.
class MiniGameSessionTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Also called by tests that build a new host for each case, because the old host's level
    // addresses end with its scope.
    static void Reset() {
        g_miniGamesChoice = -1;
        g_miniGamesChosenLevel = nullptr;
        g_currentMiniGameLevel = nullptr;
    }
};

TEST_F(MiniGameSessionTest, PartMapOfTwentyLevels) {
    FakeSessionHost host(20);
    CMiniGameSession session(&host, "/user/game.xml");
    struct Case {
        int position;
        bool fromStart;
        int part;
        bool begins;
    };
    // Five parts of 20 levels hold four each. Position 8 is 8 / 4 = 2 with nothing over, so part 2
    // begins. Position 5 is part 1 with one over: asked from the start it shows the map without a
    // beginning, otherwise it shows nothing and gives -1.
    const std::vector<Case> cases = {{0, false, 0, true},  {4, false, 1, true},  {8, true, 2, true},
                                     {12, false, 3, true}, {16, false, 4, true}, {5, true, 1, false},
                                     {5, false, -1, false}};
    for (const Case& c : cases) {
        // Emptied for each case, so the case that expects no map cannot be confused by the one
        // before it.
        host.partMaps.clear();
        g_currentMiniGameLevel = host.Level(c.position);
        EXPECT_EQ(session.ShowPartMap(c.fromStart), c.part) << c.position;
        if (c.part == -1) {
            EXPECT_TRUE(host.partMaps.empty());
        } else
            EXPECT_EQ(host.partMaps, (std::vector<std::pair<int, bool>>{{c.part, c.begins}}));
    }
}

// Three levels over five parts give 3 / 5 = 0 levels a part in whole numbers, which must not be
// used as a divisor. The first level still opens part 0; the others show no map, even when asked
// from the start.
TEST_F(MiniGameSessionTest, FewerThanFiveLevelsNeverDivideByZero) {
    FakeSessionHost host(3);
    CMiniGameSession session(&host, "/user/game.xml");
    for (int position = 0; position < 3; ++position) {
        g_currentMiniGameLevel = host.Level(position);
        for (bool fromStart : {false, true})
            EXPECT_EQ(session.ShowPartMap(fromStart), position == 0 ? 0 : -1) << position << fromStart;
    }
}

TEST_F(MiniGameSessionTest, StartOpensTheFirstLevelWithItsTimeAndMap) {
    FakeSessionHost host(10);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(0));
    EXPECT_EQ(host.loads, std::vector<std::string>{"0"});
    // 75 seconds are one minute and 15 seconds.
    EXPECT_EQ(host.texts["left_time"], L"Time 00:01:15");
    EXPECT_EQ(host.sessionsSaved, 1);
    EXPECT_EQ(host.partMaps.size(), 1u);
    EXPECT_FLOAT_EQ(session.arrowTimer, 3.0f);
    // Switched on after Start, so the changed text shows that Update asks the host anew rather
    // than keeping the mode it started with.
    host.relax = true;
    session.Update(0.1f);
    EXPECT_EQ(host.texts["left_time"], L"Relax Mode");
}

TEST_F(MiniGameSessionTest, TheWholeListResumesWhereThePlayerStands) {
    // 20 levels make parts of four: a player at level 8 comes back to it and sees part 2 begin; one at
    // level 9 sees the map of part 2 without its cloud drifting off.
    const struct {
        int place, part;
        bool begins;
    } cases[] = {{8, 2, true}, {9, 2, false}, {0, 0, true}};
    for (const auto& c : cases) {
        FakeSessionHost host(20);
        host.place = c.place;
        CMiniGameSession session(&host, "/user/game.xml");
        session.Start();
        EXPECT_EQ(g_currentMiniGameLevel, host.Level(c.place));
        EXPECT_EQ(host.loads, std::vector<std::string>{std::to_string(c.place)});
        EXPECT_EQ(host.sessionsSaved, 1) << "the place is saved again";
        // At level 9, 9 / 4 is 2 with one over, so the map appears in the middle of a part. Start
        // therefore behaves like ShowPartMap(true), not like the call that stays silent between
        // beginnings.
        EXPECT_EQ(host.partMaps, (std::vector<std::pair<int, bool>>{{c.part, c.begins}})) << c.place;
        Reset();
    }
}

TEST_F(MiniGameSessionTest, MenuChoiceNeverOpensThePartMapNorSavesProgress) {
    FakeSessionHost host(10, {3, 6});
    // Any choice but -1 means one mini-game picked in the menu. Both globals must be set before
    // Start, which takes its first level from them.
    g_miniGamesChoice = 2;
    g_miniGamesChosenLevel = host.Level(3);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(3));
    EXPECT_TRUE(host.partMaps.empty());
    EXPECT_EQ(host.sessionsSaved, 0);
    session.NextLevel();
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(6)) << "only flagged levels of the chosen key follow";
}

TEST_F(MiniGameSessionTest, GoThenStopRewindsToTheSavedLayout) {
    FakeSessionHost host(5);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    session.OnGo();
    EXPECT_TRUE(session.running);
    EXPECT_EQ(host.savedLayouts, std::vector<std::string>{"/user/game.xml"});
    session.OnStop();
    EXPECT_EQ(session.state, CMiniGameSession::StateRewinding);
    // No update passed between Go and Stop, so the rewind has no recorded position to walk back
    // through.
    EXPECT_FLOAT_EQ(session.rewindPos, -1.0f);
    session.UpdateState(0.1f);
    EXPECT_EQ(session.state, CMiniGameSession::StatePlaying) << "nothing recorded: back at once";
    EXPECT_EQ(host.loads.back(), "0 /user/game.xml");
    EXPECT_EQ(host.log.back(), "ButtonStop off hidden");
}

TEST_F(MiniGameSessionTest, GoDuringARewindRestoresAtOnceAndKeepsTheList) {
    FakeSessionHost host(5);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    // Set by hand, without OnStop, to reach the state directly. Clearing the log then leaves just
    // the entries of the OnGo under test for the two checks on it.
    session.state = CMiniGameSession::StateRewinding;
    host.log.clear();
    session.OnGo();
    EXPECT_EQ(host.loads.back(), "0 /user/game.xml");
    EXPECT_EQ(host.log.back(), "list on");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "ButtonGo off hidden"), 0);
}

TEST_F(MiniGameSessionTest, WithoutAUserFolderNothingIsWrittenAndTheOwnLayoutIsUsed) {
    FakeSessionHost host(5);
    CMiniGameSession session(&host, MiniGamesLayoutPath(""));
    session.Start();
    session.OnGo();
    session.OnStop();
    session.UpdateState(0.1f);
    EXPECT_TRUE(host.savedLayouts.empty());
    // A bare index means the layout pointer was null: the rewind loads the level as it was first
    // set out instead of reading a saved file.
    EXPECT_EQ(host.loads.back(), "0");
    EXPECT_EQ(MiniGamesLayoutPath("/home/u/.local/share/qel"), "/home/u/.local/share/qel/game.xml");
}

TEST_F(MiniGameSessionTest, LevelEndFailsIntoARewindOrWinsIntoTheSplash) {
    FakeSessionHost host(2);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    // Entered by hand with `won` still false. The first 0.3 s is short of the half second the
    // state waits; the second brings it to 0.6 s and past it, and the lost level goes into a
    // rewind.
    session.state = CMiniGameSession::StateLevelEnd;
    session.UpdateState(0.3f);
    EXPECT_EQ(session.state, CMiniGameSession::StateLevelEnd);
    session.UpdateState(0.3f);
    EXPECT_EQ(session.state, CMiniGameSession::StateRewinding);
    session.state = CMiniGameSession::StatePlaying;
    session.won = true;
    session.LevelEnd();
    EXPECT_EQ(host.log.back(), "exit splash");
    session.NextLevel();
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(1));
    // Level 1 is the last of two, so no next one is found: the session asks for the main menu once
    // and sets the current level back to the first.
    session.NextLevel();
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "main menu"), 1);
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(0)) << "with a profile the list starts again";
}

TEST_F(MiniGameSessionTest, ArrowTimerWaitsWhileADialogIsOpen) {
    FakeSessionHost host(2);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    host.dialogOpen = true;
    session.UpdateState(1.0f);
    EXPECT_FLOAT_EQ(session.arrowTimer, 3.0f);
    host.dialogOpen = false;
    session.UpdateState(1.0f);
    EXPECT_FLOAT_EQ(session.arrowTimer, 2.0f);
}

TEST_F(MiniGameSessionTest, ScoreShowsTheProfileScorePlusTheCountedBonusOnlyWithAProfile) {
    FakeSessionHost host(1);
    host.score = 1200;
    host.bonus = 300;
    CMiniGameSession session(&host, "/user/game.xml");
    session.Render();
    EXPECT_EQ(host.texts["score"], L"Score: 1,200");
    // The bonus counts up towards the list's bonus before the level end.
    session.state = CMiniGameSession::StateBonus;
    // Even a millisecond shows 30 of the 300 points, giving 1,200 + 30 = 1,230. The full second
    // after it brings the rest, 1,500, and ends the count.
    session.UpdateState(0.001f);
    session.Render();
    EXPECT_EQ(host.texts["score"], L"Score: 1,230");
    session.UpdateState(1.0f);
    EXPECT_EQ(session.state, CMiniGameSession::StateLevelEnd);
    session.Render();
    EXPECT_EQ(host.texts["score"], L"Score: 1,500");
    // The old score text would otherwise still be there, and the check could not tell whether
    // Render wrote one without a profile.
    host.texts.clear();
    host.profile = false;
    session.Render();
    EXPECT_TRUE(host.texts.empty());
}

// Follows a won run through its states: playing, the bonus count, the half second of the level
// end, then the splash. The next level is opened by NextLevel, not by the splash itself.
TEST_F(MiniGameSessionTest, ARunThatReachesTheGoalCountsItsBonusAndOpensTheSplash) {
    FakeSessionHost host(2);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    session.OnGo();
    EXPECT_EQ(host.runsBegun, 1);
    session.UpdateState(0.25f);
    EXPECT_EQ(session.state, CMiniGameSession::StatePlaying);
    EXPECT_FLOAT_EQ(host.timeLeft, 74.75f) << "a run spends the level's time";
    host.runOutcome = 1;
    session.UpdateState(0.1f);
    EXPECT_EQ(session.state, CMiniGameSession::StateBonus);
    EXPECT_TRUE(session.won);
    EXPECT_EQ(host.bonus, 75 * CMiniGameSession::kBonusPerSecond) << "points for each whole second left";
    session.UpdateState(1.0f);
    EXPECT_EQ(session.state, CMiniGameSession::StateLevelEnd);
    // 75 seconds at 10 points each are 750, and the count stops there after one second.
    EXPECT_FLOAT_EQ(session.displayedBonus, 750.0f);
    session.UpdateState(0.3f);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "exit splash"), 0) << "half a second first";
    session.UpdateState(0.3f);
    EXPECT_EQ(host.log.back(), "exit splash");
    session.NextLevel();
    EXPECT_EQ(g_currentMiniGameLevel, host.Level(1));
    EXPECT_FALSE(session.running) << "the next level is prepared before its run";
}

// The level-end window tells how long the level was played: the pieces' setting out before Go and the run
// alike, without the time a dialog was open; the next level counts from nothing.
TEST_F(MiniGameSessionTest, TheLevelEndShowsTheTimeTheLevelWasPlayed) {
    FakeSessionHost host(2);
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    // Plays one level to its splash and gives the seconds the splash was told. It leaves the host
    // ready for another call: outcome back to 0, so the next run is not won early, and an empty
    // log, so the next splash is found afresh.
    const auto playToTheSplash = [&](float setOut) {
        // Makes one update for each second, 40 for 40.0f; the 0.05 taken off keeps rounding from
        // adding another.
        for (float t = 0.0f; t < setOut - 0.05f; t += 1.0f)
            session.Update(1.0f);
        host.dialogOpen = true;
        session.Update(30.0f);
        host.dialogOpen = false;
        session.OnGo();
        host.runOutcome = 1;
        // The limit of 100 updates, ten seconds, keeps a session that does not reach its splash
        // from hanging the test. The seconds returned are then -1 or the last level's, and the
        // range checks fail.
        for (int i = 0; i < 100 && std::count(host.log.begin(), host.log.end(), "exit splash") == 0; ++i)
            session.Update(0.1f);
        host.runOutcome = 0;
        host.log.clear();
        return host.splashSeconds;
    };
    const float first = playToTheSplash(40.0f);
    // The run takes a step, the bonus about a second at most and the level end half a second, so
    // the sum stays under 43. Counting the dialog would make it more than 70.
    EXPECT_GE(first, 40.0f);
    EXPECT_LT(first, 43.0f) << "the run and the bonus count, not the dialog's half minute";
    session.NextLevel();
    const float second = playToTheSplash(5.0f);
    EXPECT_GE(second, 5.0f);
    EXPECT_LT(second, 8.0f) << "the next level counts its own time";
}

TEST_F(MiniGameSessionTest, AFailedRunOrOneOutOfTimeEndsIntoARewind) {
    const struct {
        int outcome;
        float timeLeft;
        bool relax;
        bool ends;
    } cases[] = {
        {-1, 75.0f, false, true}, // a piece arrived at another place
        {0, 0.05f, false, true},  // the time ran out
        {0, 0.05f, true, false},  // relax mode has no time limit
        {0, 75.0f, false, false}, // the run goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome * 10 + c.relax);
        FakeSessionHost host(2);
        host.relax = c.relax;
        CMiniGameSession session(&host, "/user/game.xml");
        session.Start();
        session.OnGo();
        host.runOutcome = c.outcome;
        // Set after Start and Go, so that the update below is the one that spends it: 0.05 less
        // 0.1 is below zero.
        host.timeLeft = c.timeLeft;
        session.UpdateState(0.1f);
        EXPECT_FALSE(session.won);
        if (!c.ends) {
            EXPECT_EQ(session.state, CMiniGameSession::StatePlaying);
            // `continue` skips the Reset at the loop's end, so this path needs its own before the
            // host goes out of scope.
            Reset();
            continue;
        }
        EXPECT_EQ(session.state, CMiniGameSession::StateLevelEnd);
        session.UpdateState(0.6f);
        EXPECT_EQ(session.state, CMiniGameSession::StateRewinding);
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "exit splash"), 0);
        session.UpdateState(0.1f);
        EXPECT_EQ(session.state, CMiniGameSession::StatePlaying);
        EXPECT_EQ(host.loads.back(), "0 /user/game.xml") << "back at the run's start";
        Reset();
    }
}

TEST_F(MiniGameSessionTest, NothingRunsBeforeGoNorAfterGoDuringARewind) {
    FakeSessionHost host(2);
    // A goal reached from the outset acts as a tripwire: one advance of the run would move the
    // session to StateBonus, so staying in StatePlaying proves that none took place.
    host.runOutcome = 1;
    CMiniGameSession session(&host, "/user/game.xml");
    session.Start();
    session.UpdateState(0.5f);
    EXPECT_EQ(session.state, CMiniGameSession::StatePlaying);
    EXPECT_FLOAT_EQ(host.timeLeft, 75.0f) << "preparing takes no time";
    session.state = CMiniGameSession::StateRewinding;
    session.OnGo();
    EXPECT_EQ(host.runsBegun, 0) << "Go in a rewind only brings the run's start back";
    // This update finishes the rewind. Had Go also started a run, the preset outcome would have
    // won it instead of leaving the session in StatePlaying.
    session.UpdateState(0.5f);
    EXPECT_EQ(session.state, CMiniGameSession::StatePlaying);
}

// A won level's window shows the level's score and the bonus its run counted; the next level's score text
// starts from what the last one ended with plus the level's score, whether the whole list is played (the
// profile's score takes the points) or one mini-game chosen in the menu (the score text keeps them for the
// sitting, the profile's score stays).
TEST_F(MiniGameSessionTest, TheNextLevelsScoreGoesOnFromTheLastLevelsEnd) {
    for (const int choice : {-1, 1}) {
        SCOPED_TRACE(choice);
        Reset();
        // All three levels are flagged so that the chosen mini-game, whose search skips unflagged
        // levels, has the same next levels as the whole list.
        FakeSessionHost host(3, {0, 1, 2});
        host.score = 1000;
        g_miniGamesChoice = choice;
        g_miniGamesChosenLevel = choice == -1 ? nullptr : host.Level(0);
        CMiniGameSession session(&host, "/user/game.xml");
        session.Start();
        int ended = 0;
        for (int level = 0; level < 2; ++level) {
            session.OnGo();
            host.runOutcome = 1;
            for (int i = 0; i < 100 && host.log.back() != "exit splash"; ++i)
                session.Update(0.1f);
            host.runOutcome = 0;
            ASSERT_EQ(host.log.back(), "exit splash");
            session.Render();
            const std::wstring atTheEnd = host.texts["score"];
            EXPECT_EQ(host.splashScore, 100 * (level + 1));
            EXPECT_EQ(host.splashBonus, 75 * CMiniGameSession::kBonusPerSecond);
            // The first level ends at 1000 + 750 = 1750; the second at 1000 + 850 + 750 = 2600,
            // where 850 is the first level's 100 points and its bonus.
            ended = 1000 + (level == 0 ? 0 : 100 + 750) + 750;
            // Adding 1000 and cutting the first digit keeps the zeros after the comma: 2050 gives
            // 1050, then "050". This holds for scores from 1,000 up to 999,999.
            EXPECT_EQ(atTheEnd, L"Score: " + std::to_wstring(ended / 1000) + L"," +
                                    std::to_wstring(ended % 1000 + 1000).substr(1));
            session.NextLevel();
            // Makes sure the log no longer ends in "exit splash"; otherwise the loop of the next
            // level could stop before its first update.
            host.log.push_back("next");
            session.Render();
            // The bonus is already in `ended`, so just the level's own points are added: 1750 +
            // 100 = 1850, then 2600 + 200 = 2800.
            const int next = ended + 100 * (level + 1);
            EXPECT_EQ(host.texts["score"], L"Score: " + std::to_wstring(next / 1000) + L"," +
                                               std::to_wstring(next % 1000 + 1000).substr(1));
        }
        EXPECT_EQ(host.score, choice == -1 ? 1000 + 100 + 750 + 200 + 750 : 1000)
            << "the profile's score takes the points of the whole list only";
    }
}

} // namespace
