// The location map over the play screen: spot states from the player's progress and the sub-location
// conditions, the map built for a location (room, looks, background, level caption, ways between rooms),
// the fade around opening and closing, the choice handed to the controller, the locked and finished spots,
// the menu button and the drawing of the spots.
#include "global_map_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

TEST_F(GlobalMapFlow, SpotStatesFollowTheProgressAndTheConditions) {
    struct Case {
        const char* name;
        std::vector<std::string> conditions; // of sub-location 1
        std::function<void(TPlayerProgress&)> progress;
        bool enabled;
        bool emotionOk;
        bool finished;
        EGlobalMapLook look;
        EGlobalMapClick click;
    } cases[] = {
        {"free", {}, [](TPlayerProgress&) {}, true, true, false, LOOK_GENERAL, CLICK_TRAVEL},
        {"needs sub 0 done",
         {"subloc:0"},
         [](TPlayerProgress&) {},
         false,
         true,
         false,
         LOOK_INACTIVE,
         CLICK_SHOW_WHY},
        {"sub 0 done",
         {"subloc:0"},
         [](TPlayerProgress& p) { p.sub_location_states[0].completed = true; },
         true,
         true,
         false,
         LOOK_GENERAL,
         CLICK_TRAVEL},
        {"past game 1 of sub 0",
         {"game:0|1"},
         [](TPlayerProgress& p) { p.sub_location_states[0].game_by_player[0] = 2; },
         true,
         true,
         false,
         LOOK_GENERAL,
         CLICK_TRAVEL},
        {"too calm",
         {"max_emotion:69"},
         [](TPlayerProgress&) {},
         false,
         false,
         false,
         LOOK_INACTIVE,
         CLICK_HELP_DISABLED},
        {"finished",
         {"subloc:0"},
         [](TPlayerProgress& p) { p.sub_location_states[1].sub_location_flag_a = true; },
         true,
         true,
         true,
         LOOK_GENERAL,
         CLICK_HELP_FINISHED},
    };
    TGlobalMapDesc room;
    room.location = {MapSpot(1, 100), MapSpot(9, 300)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->progress.sub_location_states.clear();
        c.progress(profile->progress);
        location.Location[1].enable_work_dependes = c.conditions;
        const std::vector<TGlobalMapSpotState> states = ComputeSpotStates(room, location);
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(states[0].enabled, c.enabled);
        EXPECT_EQ(states[0].emotionOk, c.emotionOk);
        EXPECT_EQ(states[0].finished, c.finished);
        EXPECT_EQ(LocationLook(states[0], false), c.look);
        EXPECT_EQ(ClassifySpotClick(states[0]), c.click);
        // A spot for a sub-location the location does not hold never opens.
        EXPECT_FALSE(states[1].enabled);
    }
}

TEST_F(GlobalMapFlow, DescriptionsMatchThreeSpotsAndNoProfile) {
    TGlobalMapDesc room;
    room.location = {MapSpot(1, 100), MapSpot(2, 300)};
    room.location[1].is_match3 = true;
    room.location[1].sub_location = 3;
    location.Location[2].enable_work_dependes = {"subloc:0"};
    TSavedGameState& saved = profile->progress.sub_location_states[1];
    saved.caption = "Half searched";
    saved.global_description = "(2 of 3)";
    // The match-3 spot opens once its sub-location keeps a text under the spot's number.
    std::vector<TGlobalMapSpotState> states = ComputeSpotStates(room, location);
    EXPECT_EQ(states[0].description, L"Half searched");
    EXPECT_EQ(states[0].extraText, L"(2 of 3)");
    EXPECT_EQ(states[1].description, L"Spot 2");
    EXPECT_FALSE(states[1].enabled);
    profile->progress.sub_location_states[3].texts_by_game[2] = "board";
    states = ComputeSpotStates(room, location);
    EXPECT_TRUE(states[1].enabled);
    EXPECT_TRUE(states[1].emotionOk);

    g_ProfileManager.Reset();
    states = ComputeSpotStates(room, location);
    EXPECT_FALSE(states[0].enabled);
    EXPECT_FALSE(states[1].enabled);
}

TEST_F(GlobalMapFlow, SetupBuildsTheRoomOfThePlayer) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    GlobalMapAdvancedDesc = TGlobalMapAdvanced();
    GlobalMapAdvancedDesc.Level_Text.push_back({0, 99, "", {}, "Level one"});
    GlobalMapAdvancedDesc.BackGrounds.push_back({1, 5, "level_back", {}, ""});
    location.Location[3].enable_work_dependes = {"subloc:2"};

    // Without a pack or a profile nothing is built.
    map->SetupForLocation(location, nullptr);
    EXPECT_TRUE(map->room.location.empty());

    struct Case {
        int storedRoom;
        size_t spots;
        int shownRoom;
        const char* background;
    } cases[] = {{0, 3, 0, "room_back"}, {1, 1, 1, "room_back_2"}, {5, 3, 0, "room_back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedRoom);
        profile->progress.GetInventoryState(0).value_a = c.storedRoom;
        map->SetupForLocation(location, pack);
        EXPECT_EQ(map->currentRoom, c.shownRoom);
        EXPECT_EQ(map->room.location.size(), c.spots);
        EXPECT_EQ(CurrentGlobalRoom.room_id, map->room.room_id);
        // The room's background: from the pack, or from the map's own pictures.
        CBaseGui* back = map->FindChild("MainBackGround");
        ASSERT_NE(back, nullptr);
        ASSERT_FALSE(back->tracks.empty());
        qelSprite* expected = pack->GetSprite(c.background);
        if (!expected)
            expected = map->GetChildInterface()->resources->GetSprite(c.background);
        EXPECT_EQ(back->tracks.back().frames.at(0).sprite, expected);
    }
    profile->progress.GetInventoryState(0).value_a = 0;
    map->SetupForLocation(location, pack);
    ASSERT_EQ(map->spotStates.size(), 3u);
    EXPECT_EQ(map->spotStates[0].looks[LOOK_GENERAL], pack->GetSprite("look_general"));
    EXPECT_EQ(map->spotStates[0].looks[LOOK_INACTIVE], pack->GetSprite("look_inactive"));
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("level_name"))->text, L"Level one");
    // The way to room 7 opens only once every spot there may be entered.
    ASSERT_EQ(map->transitionEnabled.size(), 1u);
    EXPECT_FALSE(map->transitionEnabled[0]);
    ASSERT_EQ(map->wayEmitters.size(), 1u);
    const int way = map->wayEmitters[0];
    ASSERT_TRUE(GuiEffects::Alive(way));
    // The way's emitter is given particles of its own, which a draw would show.
    g_particleManager.UpdateEmitter(0.3f, way);
    const int drawnBefore = effects.ParticlesDrawnAt(GuiEffects::Position(way));
    map->Open();
    Frame();
    EXPECT_EQ(effects.ParticlesDrawnAt(GuiEffects::Position(way)), drawnBefore);
    map->Close(false);
    RunUntilClosed(map);

    // At level 2 the decoration's background replaces the room's.
    profile->progress.sub_location = 0;
    profile->progress.sub_location_states[0].game_by_player[0] = 2;
    profile->progress.sub_location_states[2].completed = true;
    map->SetupForLocation(location, pack);
    EXPECT_TRUE(map->transitionEnabled[0]);
    // The way's effect is drawn while the way is open.
    const int openWay = map->wayEmitters[0];
    g_particleManager.UpdateEmitter(0.3f, openWay);
    const int openDrawnBefore = effects.ParticlesDrawnAt(GuiEffects::Position(openWay));
    map->Open();
    Frame();
    EXPECT_GT(effects.ParticlesDrawnAt(GuiEffects::Position(openWay)), openDrawnBefore);
    EXPECT_EQ(map->FindChild("MainBackGround")->tracks.back().frames.at(0).sprite,
              pack->GetSprite("level_back"));

    // A click on the open way switches rooms and remembers the room for the player.
    Press(700, 110);
    Frame();
    EXPECT_EQ(map->currentRoom, 1);
    EXPECT_EQ(profile->progress.GetInventoryState(0).value_a, 1);
    ASSERT_EQ(map->room.location.size(), 1u);
    EXPECT_EQ(map->room.location[0].n, 3);
}

TEST_F(GlobalMapFlow, OpenSetsUpFromThePlayedLocationAndFadesIn) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    g_PlayState.currentLocation = location;
    g_PlayState.locationResources = std::move(packHolder);
    map->Open();
    EXPECT_TRUE(map->visible);
    EXPECT_EQ(map->room.location.size(), 3u);
    EXPECT_EQ(map->fade.alpha, 255.0f);
    // The fade lightens at 300 units a second: about 0.85 s to the full picture.
    Frames(30);
    EXPECT_GT(map->fade.alpha, 0.0f);
    EXPECT_LT(map->fade.alpha, 255.0f);
    Frames(40);
    EXPECT_EQ(map->fade.alpha, 0.0f);
    EXPECT_TRUE(map->visible);
    EXPECT_TRUE(EventLog().empty());
    pack = g_PlayState.locationResources.get();
}

TEST_F(GlobalMapFlow, ClickOnAnOpenSpotChoosesItsGameAndClosesWithOk) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int savedGame; // -1: no saved state for the sub-location
        int chosen;
    } cases[] = {{"first visit: the spot's start game", -1, 1}, {"back again: the game kept there", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog().clear();
        profile->progress.sub_location_states.clear();
        profile->progress.sub_location = 0;
        if (c.savedGame >= 0)
            profile->progress.sub_location_states[1].game_by_player[0] = c.savedGame;
        map->SetupForLocation(location, pack);
        map->Open();
        Frames(60);
        // Hovering shows the spot's caption.
        MoveMouse(320, 220);
        Frame();
        EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("desc_name"))->text, L"Spot 1");
        Press(320, 220);
        Frame();
        EXPECT_EQ(SoundCount("location_click"), c.savedGame >= 0 ? 2 : 1);
        // The map stays while the picture darkens, then closes with OK carrying the choice.
        EXPECT_TRUE(map->visible);
        EXPECT_EQ(CountEvent("global_map_dialog:7"), 0);
        RunUntilClosed(map);
        EXPECT_FALSE(map->visible);
        EXPECT_EQ(CountEvent("global_map_dialog:7"), 1);
        EXPECT_EQ(CountEvent("global_map_dialog:8"), 0);
        EXPECT_EQ(map->GetProperty("chosen_game"), std::to_string(c.chosen));
        EXPECT_EQ(map->chosenSpot, 1);
        EXPECT_EQ(profile->progress.GetInventoryState(0).return_sub_location, 1);
        // The chosen spot is the sub-location to play, also for a start that reads the progress's own.
        EXPECT_EQ(profile->progress.sub_location, 1);
    }
}

// Outside the map mode the map passes straight back into a started, unfinished sub-location; after the
// player left a room through the in-game menu it waits for a choice instead, and a spot of another
// sub-location is played.
TEST_F(GlobalMapFlow, AfterARoomWasLeftThroughTheMenuTheMapWaitsForAChoice) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    g_GameParams.global_map = false;
    for (const bool leftThroughMenu : {false, true}) {
        SCOPED_TRACE(leftThroughMenu ? "left through the menu" : "during play");
        EventLog().clear();
        g_PlayState.mapWaitsForChoice = leftThroughMenu;
        profile->progress.sub_location_states.clear();
        profile->progress.sub_location_states[2].game_by_player[0] = 1;
        profile->progress.sub_location = 2;
        map->SetupForLocation(location, pack);
        map->Open();
        Frames(3);
        if (!leftThroughMenu) {
            EXPECT_FALSE(map->visible) << "the map passes on at once";
            EXPECT_EQ(CountEvent("global_map_dialog:7"), 1);
            EXPECT_EQ(map->GetProperty("spot_clicked"), "0");
            continue;
        }
        Frames(60);
        EXPECT_TRUE(map->visible) << "the map waits";
        EXPECT_EQ(CountEvent("global_map_dialog:7"), 0);
        Press(320, 220);
        RunUntilClosed(map);
        EXPECT_EQ(CountEvent("global_map_dialog:7"), 1);
        EXPECT_EQ(map->GetProperty("spot_clicked"), "1");
        EXPECT_EQ(profile->progress.sub_location, 1) << "the other spot's sub-location is played";
    }
    g_PlayState.mapWaitsForChoice = false;
}

TEST_F(GlobalMapFlow, LockedAndFinishedSpots) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    auto* help = FindAs<CXDialog>("help_dialog");
    ASSERT_NE(help, nullptr);
    location.Location[1].enable_work_dependes = {"subloc:0"};
    location.Location[2].enable_work_dependes = {"max_emotion:10"};
    profile->progress.sub_location_states[0].sub_location_flag_a = true;
    map->SetupForLocation(location, pack);
    map->Open();
    Frames(60);

    // Finished: the finish texts, no travel.
    Press(120, 220);
    Frame();
    EXPECT_EQ(SoundCount("location_end_click"), 1);
    EXPECT_TRUE(help->visible);
    EXPECT_EQ(dynamic_cast<CText*>(help->FindChild("rich_text"))->text, L"Done");
    EXPECT_EQ(dynamic_cast<CText*>(help->FindChild("rich_text_level"))->text, L"Nothing left");
    help->Close(true);
    EXPECT_TRUE(map->visible);

    // Locked by emotion: the disable texts; the map stays.
    Press(520, 220);
    Frame();
    EXPECT_TRUE(help->visible);
    EXPECT_EQ(dynamic_cast<CText*>(help->FindChild("rich_text"))->text, L"Locked");
    help->Close(true);
    Frames(5);
    EXPECT_TRUE(map->visible);
    EXPECT_EQ(SoundCount("location_click"), 0);

    // Locked by progress: the map closes without a choice and names the spot.
    Press(320, 220);
    RunUntilClosed(map);
    EXPECT_FALSE(map->visible);
    EXPECT_EQ(map->hoveredDisabledSpot, 1);
    EXPECT_EQ(CountEvent("global_map_dialog:8"), 1);
    EXPECT_EQ(CountEvent("global_map_dialog:7"), 0);
    EXPECT_EQ(map->GetProperty("chosen_game"), "-1");
}

TEST_F(GlobalMapFlow, MenuButtonAndCancelLeaveWithoutAChoice) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    map->SetupForLocation(location, pack);
    map->Open();
    Frames(60);
    ClickAt(30, 520);
    EXPECT_TRUE(map->visible);
    RunUntilClosed(map);
    EXPECT_FALSE(map->visible);
    EXPECT_EQ(CountEvent("global_map_dialog:7"), 1);
    EXPECT_EQ(map->GetProperty("chosen_game"), "-1");
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneMainMenu});

    EventLog().clear();
    map->Open();
    Frames(60);
    map->Close(false);
    EXPECT_TRUE(map->closedByCancel);
    RunUntilClosed(map);
    EXPECT_EQ(CountEvent("global_map_dialog:8"), 1);
    EXPECT_EQ(CountEvent("global_map_dialog:7"), 0);
    EXPECT_EQ(host.scenes.size(), 1u);
}

TEST_F(GlobalMapFlow, SpotsAreDrawnInTheirLooks) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    location.Location[1].enable_work_dependes = {"subloc:0"};
    location.Location[2].enable_work_dependes = {"max_emotion:10"};
    profile->progress.sub_location_states[3].sub_location_flag_a = true;
    TGlobalMapDesc& room = location.Players_Desc_Blocks[0].rooms->Rooms[0];
    room.location.push_back(MapSpot(3, 700));
    map->SetupForLocation(location, pack);
    map->Open();
    MoveMouse(5, 5);
    Frames(60);
    EXPECT_TRUE(Drawn("look_general", 100, 200));
    EXPECT_TRUE(Drawn("look_inactive", 300, 200));
    // A spot locked by emotion is not drawn at all.
    EXPECT_FALSE(Drawn("look_inactive", 500, 200));
    EXPECT_FALSE(Drawn("look_general", 500, 200));
    // A finished spot keeps its general look and carries the finish mark.
    EXPECT_TRUE(Drawn("look_general", 700, 200));
    const qelSprite* finish = map->GetChildInterface()->resources->GetSprite("spt_finish");
    const bool marked = std::any_of(draws.records.begin(), draws.records.end(), [&](const TGuiDrawRecord& r) {
        return r.sprite == finish && r.x == 700 && r.y == 200;
    });
    EXPECT_TRUE(marked);

    MoveMouse(120, 220);
    Frame();
    EXPECT_TRUE(Drawn("look_over", 100, 200));
    EXPECT_EQ(game.selectedCursors.back(), CCursorSet::FindCursor("spt_cursor_hand")) << "the hand cursor";
    EXPECT_NE(game.selectedCursors.back(), -1);
    // A finished spot under the pointer keeps its look and shows no caption.
    MoveMouse(720, 220);
    Frame();
    Frame();
    EXPECT_TRUE(Drawn("look_general", 700, 200));
    EXPECT_EQ(dynamic_cast<CText*>(map->FindChild("desc_name"))->text, L"");
}

TEST_F(GlobalMapFlow, TravelLeadsToTheNextLocationOrAfterTheLastToTheMainMenu) {
    CGlobalMapHidingDialog* map = LoadMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(
        g_LocationSequence.ParseText("<Levels><Level><mini_game>0</mini_game><name>Ann</name></Level>"
                                     "<Level><mini_game>0</mini_game><name>Bob</name></Level></Levels>"));
    struct Case {
        const char* block;
        int scene;
        std::string pending;
        bool finished;
    } cases[] = {{"Ann", kSceneNextLocation, "Bob", false}, {"Bob", kSceneMainMenu, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        host.scenes.clear();
        g_PlayState.pendingLocationName.clear();
        profile->progress.adventure_completed = false;
        profile->progress.sub_location = 2;
        location.Players_Desc_Blocks[0].Name = c.block;
        map->SetupForLocation(location, pack);
        map->Open();
        Frames(60);
        // The end-of-location dialog has closed and the block has no closing comics: the travel starts.
        map->ShowEndComics();
        EXPECT_TRUE(map->travel);
        EXPECT_EQ(profile->progress.sub_location, 0);
        Frames(60);
        EXPECT_EQ(host.scenes, std::vector<int>{c.scene});
        EXPECT_EQ(g_PlayState.pendingLocationName, c.pending);
        // After the last location the adventure is completed (the main menu then offers no Continue).
        EXPECT_EQ(profile->progress.adventure_completed, c.finished);
        // Travelling never hands a choice to the controller.
        EXPECT_EQ(CountEvent("global_map_dialog:7"), 0);
        map->Close(false);
        RunUntilClosed(map);
    }
}

} // namespace
