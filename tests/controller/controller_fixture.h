// Test support for the controller: data files written into a temporary folder and served by a folder
// file-system module, a temporary user-data folder with one selected profile, a recording scene host and
// scripted fake games registered in the game factory.
#pragma once

#include "controller/controller_host.h"
#include "controller/game_controller.h"
#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/frame_mouse.h"
#include "fixtures/game_types.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/registry_sink.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "support/plugin_modules.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Gives controller tests a world without a real window, game or user folder. SetUp makes a
// temporary folder, resets the global managers, registers fake games for the types 0, 5 and 7 and
// installs the recording host. A test then writes its files, makes a profile and calls
// UseLocation, which fills the play state and creates the controller. When the controller starts a
// game, the factory hands it a FakeGame, which answers from its public fields and notes many of
// the calls in a static log. Destruction runs the other way round: the controller goes before the
// records and services it uses.
class RecordingHost : public IControllerHost {
public:
    std::vector<int> scenes;
    std::vector<std::string> errors;
    int quits = 0;
    void ChangeScene(int type, bool) override { scenes.push_back(type); }
    void PostQuit() override { ++quits; }
    void ShowError(const std::string& text, const std::string& caption) override {
        // Caption and text are joined, so an error with the caption Load and the text x is kept as
        // "Load: x".
        errors.push_back(caption + ": " + text);
    }
};

// A game whose answers the test sets; it notes the calls made to it in a shared log.
class FakeGame : public NullAdventureGame {
public:
    // Static, so the lines outlast the games and a test can still check a deletion after the fake
    // has gone.
    static inline std::vector<std::string> log;
    // Kept in order of creation, so live.back() is the game made last, such as a window just
    // opened.
    static inline std::vector<FakeGame*> live;
    // Lets a test set a fake's answers before the controller asks its first question.
    static inline std::function<void(FakeGame&)> onCreate;

    int type = 0;
    TGame* record = nullptr;
    bool completed = false;
    bool finished = false;
    bool results = false;
    bool restoreAnswer = false;
    bool initialAnswer = true;
    bool hiddenObjectScene = false;
    std::set<int> usedIds;
    int requestedGame = -1;
    int requestedSub = -1;
    int inFlight = 0;
    float remaining = 100.0f;
    float elapsed = 0.0f;
    float timeLimit = 0.0f;
    bool match3 = false;
    int playSeconds = 0;
    float zoom = 1.0f;
    int updates = 0;
    std::map<std::string, int> counters;
    bool skipQuery = false;
    bool worldObjectsAfter = false;
    bool overWindow = false;
    // What the start handed over.
    TGameStartValues startValues;
    std::vector<std::string> promptTokens;
    std::map<int, int> skipWaits;
    std::map<int, int> skipCharges;
    std::map<int, int> windowCounters;
    // Stays -1 until SetWindowCounters is called.
    int gameState = -1;
    std::string tutorialPaths;
    std::string restoredText;

    explicit FakeGame(int t) : type(t) {
        live.push_back(this);
        // Runs before SetSceneRecord, so record is still null here and Name() gives the type, for
        // example type5.
        if (onCreate)
            onCreate(*this);
    }
    // The log line reads the number from the record, so the record has to outlive the fake.
    ~FakeGame() override {
        std::erase(live, this);
        log.push_back("delete " + Name());
    }
    // With a record the name is game plus its number, otherwise type plus its type, so a log line
    // for game 1 ends in game1 whatever its type.
    std::string Name() const {
        return record ? "game" + std::to_string(record->n) : "type" + std::to_string(type);
    }

    // The fake's address serves as a key that tells its world objects from those of other games;
    // it must not be used as a real CBaseGame.
    CBaseGame* WorldKey() override { return reinterpret_cast<CBaseGame*>(this); }
    void SetSceneRecord(TGame* r) override { record = r; }
    void Init() override { log.push_back("init " + Name()); }
    bool LoadInitialState(TGame*) override {
        log.push_back("initial " + Name());
        return initialAnswer;
    }
    bool ForcesMiniWindowBackground() override { return skipQuery; }
    bool IsMouseOverGameWindow() override { return overWindow; }
    bool RendersWorldObjectsAfter() override { return worldObjectsAfter; }
    void SetStartValues(const TGameStartValues& values) override { startValues = values; }
    void AssignProgressList(const std::vector<TPromt>& prompts) override {
        promptTokens.clear();
        for (const TPromt& p : prompts)
            promptTokens.push_back(p.token);
    }
    void SetWindowSkipTables(const std::map<int, int>& waits, const std::map<int, int>& charges) override {
        skipWaits = waits;
        skipCharges = charges;
    }
    void SetWindowCounters(const std::map<int, int>& values, int state) override {
        windowCounters = values;
        gameState = state;
    }
    void SetTutorialPaths(const std::string& name, const std::string& resources) override {
        tutorialPaths = name + "|" + resources;
    }
    // Keeps the text it was given and logs whether this was a restart. Nothing is restored, and
    // the answer is the one the test chose.
    bool LoadSavedState(TSavedGameState& state, bool restart) override {
        restoredText = state.scene_text;
        log.push_back(std::string(restart ? "restore-restart " : "restore ") + Name());
        return restoreAnswer;
    }
    void Update(float, TFrameInput&) override { ++updates; }
    // Replaces what the set held instead of adding to it, and needs a valid pointer.
    void CollectUsedObjectIds(std::set<int>* ids) override { *ids = usedIds; }
    bool IsFinished() override { return finished; }
    bool IsHiddenObjectScene() override { return hiddenObjectScene; }
    bool IsCompleted() override { return completed; }
    bool HasResults() override { return results; }
    int RequestedGame() override { return requestedGame; }
    int RequestedSubLocation() override { return requestedSub; }
    bool HasObjectsInFlight() override { return inFlight > 0; }
    void FlushObjectsInFlight() override { inFlight = 0; }
    // Logs how many objects were still in flight, so a test can tell whether the flush came first:
    // after it the line ends in 0.
    void DeleteListWidgets() override {
        log.push_back("drop flights " + Name() + " " + std::to_string(inFlight));
    }
    void OnSubGameFinished(int n) override { log.push_back("subgame finished " + std::to_string(n)); }
    void OpenObjectCloseUp(CWorldObject*) override { log.push_back("close-up " + Name()); }
    bool IsMatch3Game() override { return match3; }
    float GetTimeLimit() override { return timeLimit; }
    float GetRemainingTime() override { return remaining; }
    void SetRemainingTime(float s) override {
        remaining = s;
        // The cast cuts off the fraction, so 12.7 seconds is logged as 12.
        log.push_back("remaining " + std::to_string(static_cast<int>(s)) + " " + Name());
    }
    float GetElapsedTime() override { return elapsed; }
    void SetElapsedTime(float s) override { elapsed = s; }
    int GetPlayTimeSeconds() override { return playSeconds; }
    // Hands out the fake's own map, so the pointer is good only while the fake lives.
    std::map<std::string, int>* CounterMap() override { return &counters; }
    float GetZoom() override { return zoom; }
    void SetZoom(float z) override { zoom = z; }
};

// Whether the fake games noted this call.
inline bool Logged(const std::string& line) {
    // The whole line has to match, including the game's name, as in "delete game1".
    return std::find(FakeGame::log.begin(), FakeGame::log.end(), line) != FakeGame::log.end();
}

// The factory takes a plain function, which cannot carry a type number with it, so each type gets
// its own instance.
template <int Type> IAdventureGame* MakeFakeGame() {
    return new FakeGame(Type);
}

class ControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/qel_controller_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "vfs");
        fs::create_directories(root / "share");
        // Files the module lacks are looked for in the working folder as well: an empty one of the test's
        // own, so a run beside the demo data (the program folder) reads none of it.
        fs::create_directories(root / "cwd");
        // Remembered before the change below, so that TearDown can go back.
        workingFolder = fs::current_path();
        fs::current_path(root / "cwd");
        // The variables are set before the modules are loaded, so a module finds the test's
        // folders from its first call.
        setenv("QEL_CONTROLLER_VFS_ROOT", (root / "vfs").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        LoadPluginModulesFrom(QEL_CONTROLLER_VFS_DIR);
        ASSERT_NE(GetVfsInterface(), nullptr);

        // The parameters and managers are globals that outlast a test, so each test starts from
        // fresh ones.
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        ResetPlayState();
        g_LocationSequence.Clear();
        g_ProfileManager.Reset();
        g_worldObjectManager.Reset();
        g_GuiEventRegistry.ClearAll();
        ClearGameTypes();
        // Only these three types have a maker, so a test that starts a game should give it one of
        // them.
        for (int type : {0, 5, 7})
            RegisterGameType(type, type == 0   ? &MakeFakeGame<0>
                                   : type == 5 ? &MakeFakeGame<5>
                                               : &MakeFakeGame<7>);
        FakeGame::log.clear();
        FakeGame::live.clear();
        FakeGame::onCreate = nullptr;
        SetControllerHost(&host);
        SetBlackBlenderEventSink(&sink);
    }
    void TearDown() override {
        SetFramePointer(nullptr);
        // Goes before the host, the sink, the game types and the play state are taken away, since
        // deleting the controller can still touch them and its games log through their records.
        controller.reset();
        SetControllerHost(nullptr);
        SetBlackBlenderEventSink(nullptr);
        ClearGameTypes();
        ResetPlayState();
        g_LocationSequence.Clear();
        g_ProfileManager.Reset();
        g_worldObjectManager.Reset();
        g_GuiEventRegistry.ClearAll();
        // The function may hold references to locals of the test body, which have ended by now.
        FakeGame::onCreate = nullptr;
        ReleaseVfsInterface();
        unsetenv("QEL_CONTROLLER_VFS_ROOT");
        std::error_code error;
        // The working folder lies inside root, so it is left before root is removed. The
        // error-code forms keep a failed clean-up from throwing.
        fs::current_path(workingFolder, error);
        fs::remove_all(root, error);
        EngineTest::TearDown();
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        const fs::path path = root / "vfs" / relative;
        fs::create_directories(path.parent_path());
        // Binary mode keeps the text byte for byte. The temporary stream closes at the end of the
        // statement, so the file is complete when the call returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    void MakeProfile() {
        // A failed assertion here leaves this helper but not the calling test, which goes on
        // without a selected profile.
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Recruit"));
        g_ProfileManager.SelectProfile(L"Tester");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    }
    // Needs MakeProfile first, as the pointer is followed without a check.
    TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }

    // A location of one sub-location (number 0) with the given games, ready to play without a load.
    void UseLocation(std::vector<TGame> games, int extraSubs = 0) {
        // The games of an earlier controller point at the records they were made from: they go first.
        controller.reset();
        g_PlayState.currentLocation = TLocation{};
        g_PlayState.currentLocation.TechName = "Test";
        TPlayerBlockDesc block;
        block.Name = "Anna";
        block.player_index = 0;
        g_PlayState.currentLocation.Players_Desc_Blocks.push_back(block);
        // The bound is inclusive: 0 extra gives sub-location 0 alone, and 1 gives 0 and 1, each
        // with its own copy of the games.
        for (int s = 0; s <= extraSubs; ++s) {
            TSubLocation sub;
            sub.n = s;
            sub.Games = games;
            g_PlayState.currentLocation.Location.push_back(sub);
        }
        // Created after the location is filled. Anything a test set on the former controller, such
        // as its menu, has to be set again.
        controller = std::make_unique<CGameController>();
        g_PlayState.adventureReady = true;
    }
    static TGame Game(int n, int type = 0, std::vector<std::string> behavior = {"game"}) {
        TGame g;
        g.n = n;
        g.game_type = type;
        // No such file is written by the fixture; the fakes do not open it.
        g.path = "scene.xml";
        g.file_name = g.path;
        g.game_behavior = std::move(behavior);
        return g;
    }
    // One frame of the controller with the engine's frame time set to dt.
    void Step(float dt, int frames = 1) {
        // Each frame takes the full dt, so Step(0.1f, 3) advances the play by 0.3 seconds.
        for (int i = 0; i < frames; ++i) {
            // The engine's frame advances every timer that is not paused: the play's (0) and the one no
            // menu pauses (1), which the fades step by.
            engine->timers[0].delta = dt;
            engine->timers[1].delta = dt;
            // The input is prepared anew before each update, so the controller sees it as a frame
            // of its own.
            BeginTestFrame(input, engine);
            controller->Update(dt, input);
        }
    }
    // The cast holds because SetUp registers makers of FakeGame alone. With no game running the
    // result is null.
    FakeGame* Current() { return static_cast<FakeGame*>(g_PlayState.currentGame); }

    fs::path root;
    fs::path workingFolder;
    RecordingHost host;
    RegistrySink sink;
    // Declared after host and sink, so it is destroyed before them even if TearDown has not reset
    // it.
    std::unique_ptr<CGameController> controller;
    // The frame's input record, as the shell keeps it and the scene hands it to the controller.
    TFrameInput input;
};
