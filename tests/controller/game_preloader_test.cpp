// Preloading of game pictures: the wanted set from the running game's objects, loading once per game,
// releasing what is no longer wanted, and the cases that leave everything as it is.
#include "controller/game_preloader.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "fixtures/play_state_reset.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "schemas/scene_objects.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TSubGameDesc Entry(const std::string& clk, int game, bool miniWindow = false) {
    TSubGameDesc entry;
    entry.clk_object = clk;
    entry.game = game;
    entry.mini_window = miniWindow;
    return entry;
}

class FakeGame : public NullAdventureGame {
public:
    CBaseGame* WorldKey() override { return nullptr; }
};

// Takes its data from the maps and writes the load, cancel, release and movie calls to one log, so
// the tests can check their order as well as their number. Queries for layouts, descriptions and
// current types leave no log line.
class FakePreloadHost : public IPreloadHost {
public:
    std::map<int, TPreloadLayout> layouts;
    std::map<std::string, THidingObjectDesc> descs;
    std::vector<std::string> currentTypes;
    std::vector<std::string> log;
    // Counts failed reads too, since it rises before the layout is looked up.
    int layoutReads = 0;

    bool LoadSceneLayout(const TGame& record, TPreloadLayout& layout) override {
        ++layoutReads;
        auto it = layouts.find(record.n);
        if (it == layouts.end())
            return false;
        layout = it->second;
        return true;
    }
    // The pointer leads into the map and stays valid while the entry exists, as a std::map does
    // not move its elements when others are added.
    const THidingObjectDesc* GetDesc(const std::string& type) override {
        auto it = descs.find(type);
        return it == descs.end() ? nullptr : &it->second;
    }
    void LoadObjectStateSprites(const THidingObjectDesc& desc) override {
        log.push_back("load " + desc.name);
    }
    std::vector<std::string> CurrentGameObjectTypes() override { return currentTypes; }
    void CancelBusyObjectOfType(const std::string& type) override { log.push_back("cancel " + type); }
    void ReleaseCachedSprite(const std::string& name) override {
        // Unnamed sprites are left out of the log, so the expected lists name only real pictures.
        if (!name.empty())
            log.push_back("release " + name);
    }
    void CloseStateMovie(const THidingObjectDesc& desc, int state) override {
        log.push_back("movie " + desc.name + " " + std::to_string(state));
    }
};

class GamePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayState();
        saved = g_GameParams;
        TSubLocation sub;
        sub.n = 0;
        // Games 0 to 5 have records, but only 2, 3 and 4 get a layout below. Game 5 thus stands
        // for an unreadable layout and 9 for a game that does not exist.
        for (int n = 0; n < 6; ++n) {
            TGame game;
            game.n = n;
            sub.Games.push_back(game);
        }
        g_PlayState.currentLocation.Location.push_back(sub);
        // Taken after the push_back, because growth of the vector would move the element and leave
        // this pointer dangling.
        g_PlayState.currentSubLocation = &g_PlayState.currentLocation.Location[0];
        g_PlayState.currentSubLocationN = 0;
        for (const char* name : {"chest", "door", "lamp"}) {
            THidingObjectDesc desc;
            desc.name = name;
            desc.sprite = std::string(name) + "_spt";
            desc.states.resize(1);
            desc.states[0].sprite = std::string(name) + "_s0";
            host.descs[name] = desc;
        }
        // Only the door has a state movie, so only its release may log a movie line.
        host.descs["door"].states[0].translate_movie = "door_movie";
        host.layouts[3] = {{{"chest"}, {"door"}}};
        host.layouts[4] = {{{"lamp"}}};
        host.layouts[2] = {{{"lamp"}}};
        preloader.SetHost(&host);
    }
    void TearDown() override {
        // The preloader's wanted list points at records inside g_PlayState, so it is reset before
        // they are cleared.
        preloader.Reset();
        g_GameParams = saved;
        ResetPlayState();
    }
    // The result of FindGame is dereferenced unchecked, so n must be 0 to 5.
    TGame& Record(int n) { return *g_PlayState.currentSubLocation->FindGame(n); }
    // Record, number and game object change together; setting just one would describe a state in
    // which no single game is current.
    void Play(int n) {
        g_PlayState.currentGameDesc = &Record(n);
        g_PlayState.currentGameN = n;
        g_PlayState.currentGame = &game;
    }

    TGameParams saved;
    FakeGame game;
    FakePreloadHost host;
    CGamePreloader preloader;
};

TEST_F(GamePreloaderTest, MapChoiceLoadsThenALaterGameReleases) {
    Play(1);
    // Game 1 has no entries, so game 3 is wanted only because it is passed in as the chosen one.
    preloader.UpdateWantedGames(&Record(3));
    preloader.PreloadWantedGames();
    EXPECT_EQ(host.log, (std::vector<std::string>{"load chest", "load door"}));
    EXPECT_EQ(preloader.preloadedGames, std::set<int>{3});
    preloader.PreloadWantedGames();
    EXPECT_EQ(host.log.size(), 2u) << "a preloaded game is not loaded again";

    host.log.clear();
    // Game 3 is now neither wanted nor running, so its pictures go. For each object the busy one
    // is cancelled first, then the object's sprite and the state's sprite are released, and a
    // movie is closed last.
    Play(4);
    host.currentTypes = {"lamp"};
    preloader.UpdateWantedGames(nullptr);
    EXPECT_EQ(host.log, (std::vector<std::string>{"cancel chest", "release chest_spt", "release chest_s0",
                                                  "cancel door", "release door_spt", "release door_s0",
                                                  "movie door 0"}));
    EXPECT_TRUE(preloader.preloadedGames.empty());
    // Loading and releasing both need the layout of game 3, yet the host was asked only once.
    EXPECT_EQ(host.layoutReads, 1) << "the layout is read once and kept";
}

TEST_F(GamePreloaderTest, WantedGamesFollowTheRunningGamesObjects) {
    Play(1);
    Record(1).subgames = {
        Entry("chest", 3),      Entry("Door", 2), // letter case differs
        Entry("lamp", 4, true),                   // only with threaded loading
        Entry("chest", 1),                        // the running game itself
        Entry("chest", 9),                        // no such game
    };
    // Every named object but the misspelt "Door" is present, so the other entries drop out for
    // their own reasons. Without threaded loading only 3 remains; with it the mini-window entry
    // adds 4. Games 1, 2 and 9 stay out both times.
    host.currentTypes = {"chest", "door", "lamp"};
    const std::vector<std::pair<bool, std::set<int>>> table = {{false, {3}}, {true, {3, 4}}};
    for (const auto& [threaded, wanted] : table) {
        g_GameParams.minigames_threaded_load = threaded;
        preloader.UpdateWantedGames(nullptr);
        std::set<int> numbers;
        for (const TGame* record : preloader.wantedGames)
            numbers.insert(record->n);
        EXPECT_EQ(numbers, wanted) << threaded;
    }
}

TEST_F(GamePreloaderTest, WantedAndRunningGamesStayLoaded) {
    Play(1);
    // Filled in by hand to skip the loading. Game 1 is running and 3 is wanted through the chest,
    // so only 4 is released, and its one object is the lamp.
    preloader.preloadedGames = {1, 3, 4};
    Record(1).subgames = {Entry("chest", 3)};
    host.currentTypes = {"chest"};
    preloader.UpdateWantedGames(nullptr);
    EXPECT_EQ(preloader.preloadedGames, (std::set<int>{1, 3}));
    EXPECT_EQ(host.log.front(), "cancel lamp");
}

TEST_F(GamePreloaderTest, NothingIsRecomputedWhileASubGameRunsOrWithoutAGame) {
    Play(1);
    Record(1).sub_game = true;
    preloader.preloadedGames = {3};
    // A leftover wanted game shows the difference: while a sub-game runs the wanted list is
    // emptied, but the loaded set stays.
    preloader.wantedGames = {&Record(2)};
    preloader.UpdateWantedGames(nullptr);
    EXPECT_TRUE(preloader.wantedGames.empty());
    EXPECT_EQ(preloader.preloadedGames, std::set<int>{3});
    Record(1).sub_game = false;
    g_PlayState.currentGame = nullptr;
    preloader.UpdateWantedGames(nullptr);
    EXPECT_EQ(preloader.preloadedGames, std::set<int>{3});
    g_PlayState.currentGame = &game;
    // Only the number changes; the currentSubLocation pointer still leads to the real
    // sub-location.
    g_PlayState.currentSubLocationN = 7; // not in the location
    preloader.UpdateWantedGames(nullptr);
    EXPECT_EQ(preloader.preloadedGames, std::set<int>{3});
    // Covers all three updates: none of them loaded or released anything.
    EXPECT_TRUE(host.log.empty());
}

TEST_F(GamePreloaderTest, UnreadableLayoutsAreLeftAlone) {
    Play(1);
    preloader.UpdateWantedGames(&Record(5));
    preloader.PreloadWantedGames();
    // A game whose layout cannot be read is not marked as preloaded. Unloading it, or a null
    // record, makes no host calls that reach the log.
    EXPECT_TRUE(preloader.preloadedGames.empty());
    preloader.UnloadGamePictures(&Record(5));
    preloader.UnloadGamePictures(nullptr);
    EXPECT_TRUE(host.log.empty());
}

} // namespace
