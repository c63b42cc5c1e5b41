// The demo location of the data tree beside the program, read through the real file-system module.
#include "controller/game_controller.h"
#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/game_types.h"
#include "fixtures/play_state_reset.h"
#include "modules/vfs/vfs_interface.h"
#include "support/draw_helpers.h"
#include "support/plugin_modules.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class DemoLocationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadPluginModules();
        ASSERT_NE(GetVfsInterface(), nullptr) << "the file-system module beside the program";
        ResetPlayState();
        g_LocationSequence.Clear();
    }
    void TearDown() override {
        ResetPlayState();
        g_LocationSequence.Clear();
        g_worldObjectManager.Reset();
        ReleaseVfsInterface();
        EngineTest::TearDown();
    }
};

TEST_F(DemoLocationTest, TheSequenceNamesTheDemoWhoseLocationLoads) {
    ASSERT_TRUE(g_LocationSequence.Load(kLocationSequenceFile));
    ASSERT_NE(g_LocationSequence.First(), nullptr);
    EXPECT_EQ(g_LocationSequence.First()->name, "Demo");
    EXPECT_EQ(g_LocationSequence.GetNextName("Demo"), "Cottage");

    CGameController controller;
    ASSERT_TRUE(controller.LoadLocation("Demo"));
    EXPECT_EQ(g_PlayState.currentLocation.TechName, "Demo");
    // Two players, Mira and Theo, each with the location map.
    ASSERT_EQ(g_PlayState.currentLocation.Players_Desc_Blocks.size(), 2u);
    for (int player = 0; player < 2; ++player) {
        const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(player);
        ASSERT_NE(block, nullptr) << player;
        ASSERT_NE(block->rooms, nullptr) << player;
        EXPECT_EQ(block->rooms->Rooms.size(), 1u) << player;
    }
    // Both blocks name the same map file: its rooms are read once and shared.
    EXPECT_EQ(g_PlayState.currentLocation.FindPlayerBlock(0)->global_map,
              g_PlayState.currentLocation.FindPlayerBlock(1)->global_map);
    EXPECT_EQ(g_PlayState.currentLocation.FindPlayerBlock(0)->rooms,
              g_PlayState.currentLocation.FindPlayerBlock(1)->rooms);
    EXPECT_EQ(g_PlayState.currentLocation.FindPlayerBlock(0)->Name, "Mira");
    EXPECT_EQ(g_PlayState.currentLocation.FindPlayerBlock(1)->Name, "Theo");
    // Only the two desks (68) is a place of both: it holds the game each player's block starts with, her
    // desk and his, each a scene of its own.
    for (const TSubLocation& sub : g_PlayState.currentLocation.Location)
        EXPECT_EQ(sub.player_index, sub.n == 68 ? 1 : 0) << sub.n;
    const TSubLocation* desks = g_PlayState.currentLocation.FindSubLocation(68);
    ASSERT_NE(desks, nullptr);
    for (int player = 0; player < 2; ++player) {
        const TGame* desk = desks->FindGame(g_PlayState.currentLocation.FindPlayerBlock(player)->start_game);
        ASSERT_NE(desk, nullptr) << player;
        EXPECT_TRUE(desk->alone_game) << player;
        EXPECT_FALSE(desk->sub_game) << player;
        EXPECT_EQ(desk->path,
                  player == 0 ? "Data/Maps/Demo/Twins/mira.xml" : "Data/Maps/Demo/Twins/theo.xml");
    }
    // The rooms as the generators list them: each number once, and the attic (0) last, so the location
    // ends with the attic's last game (every room of the list is started in a test below).
    std::set<int> numbers;
    for (const TSubLocation& sub : g_PlayState.currentLocation.Location)
        EXPECT_TRUE(numbers.insert(sub.n).second) << "sub-location " << sub.n << " twice";
    ASSERT_FALSE(g_PlayState.currentLocation.Location.empty());
    EXPECT_EQ(g_PlayState.currentLocation.Location.back().n, 0);
    // The gem bench's scene comes after its helper, the match board it opens beside itself, and after the
    // games its gem tray and its jewel case open in the mini-game window: a match-3 level and a game played
    // on the case's own objects.
    const TSubLocation* bench = g_PlayState.currentLocation.FindSubLocation(66);
    ASSERT_NE(bench, nullptr);
    ASSERT_EQ(bench->Games.size(), 4u);
    EXPECT_EQ(bench->Games[0].game_type, 65);
    const TGame& benchScene = bench->Games[3];
    EXPECT_EQ(benchScene.game_type, 0);
    EXPECT_EQ(benchScene.helper_game_number, std::to_string(bench->Games[0].n));
    ASSERT_EQ(benchScene.subgames.size(), 3u);
    const struct {
        const TGame& game;
        int type;
        const char* trigger;
    } windows[] = {{bench->Games[1], 14, "hp_tray"}, {bench->Games[2], 18, "hp_case"}};
    for (const auto& window : windows) {
        EXPECT_EQ(window.game.game_type, window.type);
        EXPECT_TRUE(window.game.sub_game) << window.type;
        const auto opening =
            std::find_if(benchScene.subgames.begin(), benchScene.subgames.end(),
                         [&](const TSubGameDesc& entry) { return entry.game == window.game.n; });
        ASSERT_NE(opening, benchScene.subgames.end()) << window.type;
        EXPECT_EQ(opening->clk_object, window.trigger);
        EXPECT_TRUE(opening->mini_window) << window.type;
    }
    const TSubLocation* second = g_PlayState.currentLocation.FindSubLocation(62);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->Games.size(), 1u);
    EXPECT_EQ(second->Games[0].game_type, 51) << "the second match-3 game";
    const TSubLocation* attic = g_PlayState.currentLocation.FindSubLocation(0);
    ASSERT_NE(attic, nullptr);
    const std::vector<TGame>& games = attic->Games;
    ASSERT_EQ(games.size(), 5u);
    EXPECT_EQ(games[0].game_type, 0) << "the hidden-object game comes first";
    EXPECT_EQ(games[0].Backgrounds, std::vector<std::string>{"spt_demo_room"});
    // The room's chest and strongbox open the swap puzzle and the safe, sub-games played in a window.
    ASSERT_EQ(games[0].subgames.size(), 2u);
    const int windowTypes[2] = {5, 17};
    for (size_t i = 0; i < 2; ++i) {
        const TSubGameDesc& entry = games[0].subgames[i];
        EXPECT_TRUE(entry.mini_window) << entry.clk_object;
        EXPECT_EQ(entry.sublocation, -1) << entry.clk_object;
        const TGame* game = attic->FindGame(entry.game);
        ASSERT_NE(game, nullptr) << entry.clk_object;
        EXPECT_TRUE(game->sub_game) << entry.clk_object;
        EXPECT_EQ(game->game_type, windowTypes[i]) << entry.clk_object;
    }
    // The study's word search, door and board follow each other as games of their own.
    const TSubLocation* study = g_PlayState.currentLocation.FindSubLocation(14);
    ASSERT_NE(study, nullptr);
    const int studyTypes[3] = {11, 26, 19};
    ASSERT_EQ(study->Games.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const TGame* game = study->FindGame(n);
        ASSERT_NE(game, nullptr) << n;
        EXPECT_EQ(game->game_type, studyTypes[n]) << n;
        EXPECT_FALSE(game->sub_game) << n;
        EXPECT_EQ(game->Backgrounds, std::vector<std::string>{"spt_mg_study"}) << n;
        EXPECT_EQ(game->return_to_game_n, -1) << n;
    }
    // The hall: a hidden-object room twice the screen's width, whose door leads into the attic.
    const TSubLocation* hall = g_PlayState.currentLocation.FindSubLocation(1);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->Games.size(), 1u);
    EXPECT_EQ(hall->Games[0].game_type, 0);
    EXPECT_FLOAT_EQ(hall->Games[0].back_width, 2048.0f);
    EXPECT_EQ(hall->Games[0].Backgrounds, std::vector<std::string>{"spt_demo_hall"});
    ASSERT_EQ(hall->Games[0].subgames.size(), 1u);
    EXPECT_EQ(hall->Games[0].subgames[0].clk_object, "door");
    EXPECT_EQ(hall->Games[0].subgames[0].sublocation, 0);
    // The "more puzzles" room's games follow each other as games of their own; the last is one that ends.
    const TSubLocation* more = g_PlayState.currentLocation.FindSubLocation(41);
    ASSERT_NE(more, nullptr);
    std::vector<int> moreTypes;
    for (const TGame& game : more->Games) {
        moreTypes.push_back(game.game_type);
        EXPECT_FALSE(game.sub_game) << game.unique_name;
    }
    EXPECT_EQ(moreTypes, (std::vector<int>{21, 57, 55, 27, 67, 34, 53, 71}));
    // The notepad, which never ends, opens from the workshop's notebook in its mini-game window, before
    // the workshop's scene in its list.
    const TSubLocation* workshop = g_PlayState.currentLocation.FindSubLocation(45);
    ASSERT_NE(workshop, nullptr);
    ASSERT_FALSE(workshop->Games.empty());
    const TGame* notepad = workshop->FindGame(3);
    ASSERT_NE(notepad, nullptr);
    EXPECT_EQ(notepad->game_type, 29);
    EXPECT_TRUE(notepad->sub_game);
    EXPECT_EQ(workshop->Games.back().game_type, 0);
    const std::vector<TSubGameDesc>& opened = workshop->Games.back().subgames;
    EXPECT_NE(std::find_if(opened.begin(), opened.end(),
                           [](const TSubGameDesc& entry) {
                               return entry.clk_object == "hp_notebook" && entry.game == 3 &&
                                      entry.mini_window;
                           }),
              opened.end());
    // The puzzle room's eleven board puzzles, its jigsaw, its twelve later boards, the scene that fills the
    // palette, the painted flower and the poppy painted in stages follow each other as games of their own.
    const TSubLocation* room = g_PlayState.currentLocation.FindSubLocation(31);
    ASSERT_NE(room, nullptr);
    const std::vector<int> roomTypes = {70, 40, 38, 52, 54, 36, 66, 69, 42, 50, 35, 13, 58, 45,
                                        28, 61, 33, 39, 41, 48, 62, 56, 68, 31, 0,  46, 44};
    std::vector<int> types;
    for (const TGame& game : room->Games) {
        types.push_back(game.game_type);
        EXPECT_FALSE(game.sub_game) << game.unique_name;
        EXPECT_EQ(game.Backgrounds, std::vector<std::string>{"spt_pz_back"}) << game.unique_name;
    }
    EXPECT_EQ(types, roomTypes);
    // Only the two pictures painted with the palette's brush open it big.
    for (const TGame& game : room->Games)
        EXPECT_EQ(game.palette_on, game.game_type == 46 || game.game_type == 44) << game.unique_name;
    // The view of the room's corner is a location view reached only from the level map and the list of
    // games: a sub-game, so playing on never starts it.
    const TGame* corner = attic->FindGame(4);
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->Location);
    EXPECT_TRUE(corner->sub_game);
    EXPECT_EQ(corner->game_type, 0);
    EXPECT_EQ(corner->subgames.size(), 2u);
    // The location's objects came with it.
    EXPECT_FALSE(g_worldObjectManager.AllDescs().empty());
}

// A game that only has to exist: the test looks at what the controller does around it.
class QuietGame : public NullAdventureGame {
public:
    CBaseGame* WorldKey() override { return reinterpret_cast<CBaseGame*>(this); }
};

IAdventureGame* MakeQuietGame() {
    return new QuietGame;
}

// The cottage, the location after the house and the adventure's last: its two rooms with a map of their
// own, the second opening once the first is won, and the closing comics that end the adventure.
TEST_F(DemoLocationTest, TheCottageFollowsTheHouseAndEndsTheAdventure) {
    ASSERT_TRUE(g_LocationSequence.Load(kLocationSequenceFile));
    EXPECT_EQ(g_LocationSequence.GetPreviousName("Cottage"), "Demo");
    EXPECT_EQ(g_LocationSequence.GetNextName("Cottage"), "");

    CGameController controller;
    ASSERT_TRUE(controller.LoadLocation("Cottage"));
    EXPECT_EQ(g_PlayState.currentLocation.TechName, "Cottage");
    ASSERT_EQ(g_PlayState.currentLocation.Location.size(), 2u);
    EXPECT_EQ(g_PlayState.currentLocation.Location[0].n, 71);
    EXPECT_EQ(g_PlayState.currentLocation.Location[1].n, 72);
    EXPECT_TRUE(g_PlayState.currentLocation.Location[0].enable_work_dependes.empty());
    EXPECT_EQ(g_PlayState.currentLocation.Location[1].enable_work_dependes,
              std::vector<std::string>{"subloc:71"});
    for (int player = 0; player < 2; ++player) {
        const TPlayerBlockDesc* block = g_PlayState.currentLocation.FindPlayerBlock(player);
        ASSERT_NE(block, nullptr) << player;
        ASSERT_NE(block->rooms, nullptr) << player;
        ASSERT_EQ(block->rooms->Rooms.size(), 1u) << player;
        std::vector<int> spots;
        for (const TGlobalMapSub& spot : block->rooms->Rooms[0].location)
            spots.push_back(spot.n);
        EXPECT_EQ(spots, (std::vector<int>{71, 72})) << player;
        EXPECT_EQ(block->comics_end, (std::vector<std::string>{"spt_comic_end1", "spt_comic_end2"}))
            << player;
    }
    // Each room's background and the map's title come from the location's own resources.
    ASSERT_NE(g_PlayState.locationResources, nullptr);
    for (const char* sprite : {"spt_twins_mira_room", "spt_twins_theo_room", "spt_cottage_title",
                               "spt_comic_end1", "spt_comic_end2"})
        EXPECT_NE(g_PlayState.locationResources->GetSprite(sprite), nullptr) << sprite;

    // The house's end leads on to the cottage: its blocks no longer hold the closing comics.
    ASSERT_TRUE(controller.LoadLocation("Demo"));
    for (const TPlayerBlockDesc& block : g_PlayState.currentLocation.Players_Desc_Blocks)
        EXPECT_TRUE(block.comics_end.empty()) << block.Name;
}

// Every room of the location's list, as the generators wrote it, is one the game can play: each game's scene
// file reads, each background is a picture of the location's resources, and the controller starts every game
// (a quiet game stands in for each class, which the game libraries' own tests make).
TEST_F(DemoLocationTest, EveryGameOfEveryListedRoomStarts) {
    ClearGameTypes();
    for (int type = 0; type <= kMaxGameType; ++type)
        if (type != game_type::kNoGame)
            RegisterGameType(type, &MakeQuietGame);
    {
        CGameController controller;
        ASSERT_TRUE(controller.LoadLocation("Demo"));
        ASSERT_NE(g_PlayState.locationResources, nullptr);
        ASSERT_FALSE(g_PlayState.currentLocation.Location.empty());
        g_PlayState.adventureReady = true;
        const std::vector<TSubLocation> rooms = g_PlayState.currentLocation.Location;
        for (const TSubLocation& room : rooms) {
            EXPECT_FALSE(room.Games.empty()) << "sub-location " << room.n;
            for (const TGame& game : room.Games) {
                const std::string where = "sub-location " + std::to_string(room.n) + " game " +
                                          std::to_string(game.n) + " (" + game.unique_name + ")";
                if (!game.path.empty()) {
                    uint32_t size = 0;
                    void* file = GetVfsInterface()->ReadFile(game.path.c_str(), &size);
                    EXPECT_NE(file, nullptr) << where << ": " << game.path;
                    if (file)
                        GetVfsInterface()->FreeFile(&file);
                }
                for (const std::string& background : game.Backgrounds)
                    EXPECT_NE(g_PlayState.locationResources->GetSprite(background.c_str()), nullptr)
                        << where << ": " << background;
                if (game.game_type == game_type::kNoGame)
                    continue;
                EXPECT_EQ(controller.StartGame(room.n, game.n, false, false, false, false), 1) << where;
                EXPECT_NE(g_PlayState.currentGame, nullptr) << where;
            }
        }
        controller.Release();
    }
    ClearGameTypes();
}

TEST_F(DemoLocationTest, TheMatch3ObjectsOfTheLocationReadTheirFlags) {
    CGameController controller;
    ASSERT_TRUE(controller.LoadLocation("Demo"));
    // The flags that make a chip special and a tool's reach, as the level generator writes them.
    struct Case {
        const char* name;
        bool fallen, blocked, hard, wall, artefact;
        int mutex, radius;
    };
    const Case cases[] = {
        {"m3_red", false, false, false, false, false, 0, 0},
        {"m3_acorn", true, false, false, false, false, 0, 0},
        {"m3_crate", false, true, false, false, false, 0, 0},
        {"m3_ice", false, false, true, false, false, 0, 0},
        {"m3_stone", false, false, false, true, false, 0, 0},
        {"m3_relic", false, false, false, false, true, 0, 0},
        {"m3_twin_a", false, false, false, false, false, 7, 0},
        {"m3_twin_b", false, false, false, false, false, 7, 0},
        {"bomb", false, false, false, false, false, 0, 1},
        {"destroyer", false, false, false, false, false, 0, 1},
        {"rocket", false, false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const TObjectDesc* desc = g_worldObjectManager.GetDesc(c.name);
        ASSERT_NE(desc, nullptr) << c.name;
        EXPECT_EQ(desc->fallen_down != 0, c.fallen) << c.name;
        EXPECT_EQ(desc->blocked != 0, c.blocked) << c.name;
        EXPECT_EQ(desc->hard_blocked != 0, c.hard) << c.name;
        EXPECT_EQ(desc->wall != 0, c.wall) << c.name;
        EXPECT_EQ(desc->artefact != 0, c.artefact) << c.name;
        EXPECT_EQ(desc->mutex, c.mutex) << c.name;
        EXPECT_EQ(desc->radius_effect, c.radius) << c.name;
    }
}

TEST_F(DemoLocationTest, AStartedGameFillsTheBackdropWithItsBackgroundsUntilRelease) {
    ClearGameTypes();
    RegisterGameType(0, &MakeQuietGame);
    CScreenBackdrop& backdrop = g_DeferredDraws.backdrop;
    g_backdropAlpha = 0.0f;
    {
        CGameController controller;
        ASSERT_TRUE(controller.LoadLocation("Demo"));
        ASSERT_NE(g_PlayState.locationResources, nullptr);
        qelSprite* room = g_PlayState.locationResources->GetSprite("spt_demo_room");
        ASSERT_NE(room, nullptr);
        g_PlayState.adventureReady = true;
        controller.StartGame(0, 0, false, false, false, false);
        ASSERT_NE(g_PlayState.currentGame, nullptr);
        EXPECT_EQ(controller.backgrounds, std::vector<qelSprite*>{room});
        EXPECT_EQ(backdrop.mainSprite, room);
        EXPECT_TRUE(backdrop.layers.empty());
        EXPECT_FLOAT_EQ(g_backdropAlpha, 255.0f);
        // The game's picture bounds the view's scrolling, and the effects spread over its width.
        EXPECT_FLOAT_EQ(g_viewTransform.scrollWidth, 1024.0f);
        EXPECT_FLOAT_EQ(g_viewTransform.scrollHeight, 768.0f);
        EXPECT_FLOAT_EQ(g_viewTransform.effectsWidth, 1024.0f);
        // The hall's picture is twice as wide: the view scrolls and the effects spread over all of it.
        qelSprite* hall = g_PlayState.locationResources->GetSprite("spt_demo_hall");
        ASSERT_NE(hall, nullptr);
        EXPECT_FLOAT_EQ(hall->width, 2048.0f);
        controller.StartGame(1, 0, false, false, false, false);
        ASSERT_NE(g_PlayState.currentGame, nullptr);
        EXPECT_EQ(backdrop.mainSprite, hall);
        EXPECT_FLOAT_EQ(g_viewTransform.scrollWidth, 2048.0f);
        EXPECT_FLOAT_EQ(g_viewTransform.effectsWidth, 2048.0f);
        controller.StartGame(0, 0, false, false, false, false);
        ASSERT_NE(g_PlayState.currentGame, nullptr);

        // Further backgrounds are the backdrop's layers, in their order.
        controller.backgrounds = {room, room, nullptr};
        controller.ShowBackgrounds();
        EXPECT_EQ(backdrop.layers, (std::vector<qelSprite*>{room, nullptr}));

        // The pictures go with the location: the backdrop lets go of them first.
        controller.Release();
        EXPECT_EQ(backdrop.mainSprite, nullptr);
        EXPECT_TRUE(backdrop.layers.empty());
    }
    ClearGameTypes();
}

} // namespace
