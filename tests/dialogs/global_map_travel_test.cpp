// The location map's ways out and its helpers: the game-flow mode it leaves behind, the closing comics
// handed to the comics dialog before the travel, the menu button's requests to the shell, the player's map
// flag, the debug unlock, the hint overlay and the fresh start of a match-3 board.
#include "global_map_fixture.h"

#include "controller/play_state.h"

#include "scenes/authorize_dialogs.h"
#include "support/draw_helpers.h"

#include <gtest/gtest.h>

namespace {

// A comics dialog as the map sees it: it takes the pages, opens and closes.
class FakeComics : public CXDialog, public IComicsPages {
public:
    // Keeps a copy of the page names but only the pointer to the resource manager, so a test can
    // compare it with the location's own pack. The count shows how often pages were handed over.
    void SetPages(const std::vector<std::string>& list, qelResourceManager* from) override {
        pages = list;
        resources = from;
        ++calls;
    }
    std::vector<std::string> pages;
    qelResourceManager* resources = nullptr;
    int calls = 0;
};

// Creates the fake for the class name registered in SetUp, so a layout naming CComicsDialog yields
// a dialog the tests can find as FakeComics.
CBaseGui* MakeFakeComics() {
    return new FakeComics;
}

// Plays the shell and keeps the requests it gets: overlay alphas in the order they came, menu
// music as a count. Comparing the whole overlay list also shows that no further overlay was asked
// for.
class RecordingUi : public IControllerUiServices {
public:
    void SetRenderOverlay(int alpha) override { overlays.push_back(alpha); }
    void RequestMenuMusic() override { ++menuMusic; }
    std::vector<int> overlays;
    int menuMusic = 0;
};

class GlobalMapTravel : public GlobalMapFlow {
protected:
    void SetUp() override {
        GlobalMapFlow::SetUp();
        // The comics dialog class of the layouts is played by the fake.
        ASSERT_TRUE(RegisterGuiClass("CComicsDialog", &MakeFakeComics));
        // The saved game is written only for a player inside a location.
        profile->progress.location_name = "Test";
        // The order of the levels decides where a travel leads: Bob follows Ann, so Ann's travel
        // goes on to a next location, while Bob is the last and his ends in the main menu.
        ASSERT_TRUE(
            g_LocationSequence.ParseText("<Levels><Level><mini_game>0</mini_game><name>Ann</name></Level>"
                                         "<Level><mini_game>0</mini_game><name>Bob</name></Level></Levels>"));
    }
    void TearDown() override {
        // The backdrop is global and holds sprite pointers, so it is emptied before the base
        // fixture takes its own things down and nothing carries over into the next test.
        g_DeferredDraws.backdrop = CScreenBackdrop();
        GlobalMapFlow::TearDown();
    }
    // Loads the map, sets it up for the fixture's location and runs it past its opening fade.
    // Changes to location, extraControls or the hint parameters belong before this call. It
    // returns null when the layout did not load, so callers assert on the result first.
    CGlobalMapHidingDialog* OpenMap() {
        CGlobalMapHidingDialog* map = LoadMap();
        if (!map)
            return nullptr;
        map->SetupForLocation(location, pack);
        map->Open();
        Frames(60);
        return map;
    }
};

TEST_F(GlobalMapTravel, TravelSetsTheGameFlowModeAndClearsTheBackdrop) {
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* block;
        int scene;
        int mode;
    } cases[] = {{"Ann", kSceneNextLocation, 0}, {"Bob", kSceneMainMenu, 3}};
    // Ann has a level after her and ends with mode 0; Bob has none and ends with mode 3. Both
    // passes use the same map, so what the first one leaves in the globals is overwritten at the
    // top of the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        host.scenes.clear();
        // 6 is neither of the expected modes, so the 0 or 3 found afterwards must have been
        // written by the travel.
        g_PlayState.pendingEndAction = 6;
        g_gameReady = true;
        g_DeferredDraws.backdrop.mainSprite = pack->GetSprite("room_back");
        g_DeferredDraws.backdrop.layers = {pack->GetSprite("level_back")};
        // The block is renamed through the map's own location because the map was already set up
        // before the loop.
        map->location.Players_Desc_Blocks[0].Name = c.block;
        map->StartTravel();
        Frames(60);
        EXPECT_EQ(host.scenes, std::vector<int>{c.scene});
        EXPECT_EQ(g_PlayState.pendingEndAction, c.mode);
        EXPECT_EQ(g_DeferredDraws.backdrop.mainSprite, nullptr);
        EXPECT_TRUE(g_DeferredDraws.backdrop.layers.empty());
    }
}

TEST_F(GlobalMapTravel, ClosingTheMapKeepsOnlyTheReturnToMenuMode) {
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int before;
        bool ok;
        int after;
    } cases[] = {{1, false, 1}, {1, true, 1}, {5, false, 0}, {2, true, 0}, {3, false, 0}};
    // Mode 1 outlives the closing whether it was confirmed or not, while 5, 2 and 3 all drop to 0.
    // The flag passed to Close makes no difference in these cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        if (!map->visible) {
            map->Open();
            Frames(60);
        }
        // Set after the map has been reopened and its fade has run, so the value Close meets is
        // exactly the one of the case.
        g_PlayState.pendingEndAction = c.before;
        map->Close(c.ok);
        RunUntilClosed(map);
        ASSERT_FALSE(map->visible);
        EXPECT_EQ(g_PlayState.pendingEndAction, c.after);
    }
}

TEST_F(GlobalMapTravel, ClosingComicsAreHandedToTheComicsDialogBeforeTheTravel) {
    // The comics dialog must be among the controls before OpenMap loads the layout; the map then
    // finds it there by its name.
    extraControls = DialogCtrl("CComicsDialog", "comics_dialog", "");
    location.Players_Desc_Blocks[0].comics_end = {"page_a", "page_b"};
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto* comics = FindAs<FakeComics>("comics_dialog");
    ASSERT_NE(comics, nullptr);
    // A sub-location other than 0 makes the later reset visible: it stays 2 while the comics are
    // open and becomes 0 once the travel starts.
    profile->progress.sub_location = 2;

    map->ShowEndComics();
    EXPECT_EQ(comics->calls, 1);
    EXPECT_EQ(comics->pages, (std::vector<std::string>{"page_a", "page_b"}));
    EXPECT_EQ(comics->resources, pack);
    EXPECT_TRUE(comics->visible);
    // State 2 stands while the map waits for the comics to close; it is back at 0 when they have
    // closed.
    EXPECT_EQ(map->comicsState, 2);
    // The travel waits for the comics.
    Frames(60);
    EXPECT_FALSE(map->travel);
    EXPECT_TRUE(host.scenes.empty());
    EXPECT_EQ(profile->progress.sub_location, 2);

    // The checks up to the next Frames call run without a frame in between, so the travel flag,
    // mode 3 and the cleared sub-location come from the close itself and not from a later update.
    comics->Close(true);
    EXPECT_EQ(map->comicsState, 0);
    EXPECT_TRUE(map->travel);
    EXPECT_EQ(g_PlayState.pendingEndAction, 3);
    EXPECT_EQ(profile->progress.sub_location, 0);
    Frames(60);
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneNextLocation});
    EXPECT_EQ(g_PlayState.pendingLocationName, "Bob");
    // A second close of the comics starts nothing more.
    comics->Open();
    comics->Close(false);
    // The map reacts to the comics closing only while it is waiting for them. With comicsState
    // already 0, opening and closing them again must not start a second travel.
    EXPECT_FALSE(map->travel);
}

TEST_F(GlobalMapTravel, AComicsDialogThatTakesNoPagesIsPassedBy) {
    // A dialog of another class sits under the expected name, so the lookup by name succeeds but
    // the pages cannot be handed over. The map must then travel at once, or it would wait for a
    // close that never comes.
    extraControls = DialogCtrl("CPromtDialog", "comics_dialog", "");
    location.Players_Desc_Blocks[0].comics_end = {"page_a"};
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto* comics = FindAs<CXDialog>("comics_dialog");
    ASSERT_NE(comics, nullptr);
    map->ShowEndComics();
    EXPECT_FALSE(comics->visible);
    EXPECT_TRUE(map->travel);
    EXPECT_EQ(map->comicsState, 0);
}

TEST_F(GlobalMapTravel, MenuButtonAsksForTheMenuMusicAndCoversTheScreen) {
    RecordingUi ui;
    SetControllerUiServices(&ui);
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // Mode 1 is the one a closing map keeps, so it must still be there after the button has closed
    // the map.
    g_PlayState.pendingEndAction = 1;
    ClickAt(30, 520);
    EXPECT_EQ(ui.menuMusic, 1);
    EXPECT_EQ(ui.overlays, std::vector<int>{255});
    RunUntilClosed(map);
    EXPECT_EQ(host.scenes, std::vector<int>{kSceneMainMenu});
    EXPECT_EQ(g_PlayState.pendingEndAction, 1);
}

TEST_F(GlobalMapTravel, ClosingWithOkDuringTheAdventureRecordsThePlayersMapFlag) {
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    g_PlayState.currentLocation.TechName = "Cellar";
    g_PlayState.currentPlayer = 1;
    // The flag needs both a confirmed close and a running adventure; taking away either one leaves
    // it out. Its key joins the location's TechName and the player number: "Cellar" and 1 give
    // "Cellar1".
    struct Case {
        bool ok;
        bool adventure;
        bool recorded;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ok) + std::to_string(c.adventure));
        // The flags are emptied and saved again for each case, otherwise the flag written by the
        // first case would still be in the file when the later ones load it.
        profile->progress.player_flags.clear();
        profile->SaveGame();
        if (!map->visible) {
            map->Open();
            Frames(60);
        }
        g_PlayState.adventureReady = c.adventure;
        map->Close(c.ok);
        EXPECT_EQ(profile->progress.player_flags.count("Cellar1"), c.recorded ? 1u : 0u);
        // The flag is in the saved game too.
        profile->progress.player_flags.clear();
        // The flags in memory were just cleared, so a flag found after loading can only have come
        // from the saved game.
        ASSERT_TRUE(profile->LoadGame());
        EXPECT_EQ(profile->progress.player_flags.count("Cellar1"), c.recorded ? 1u : 0u);
        RunUntilClosed(map);
    }
}

TEST_F(GlobalMapTravel, DebugUnlockOpensLockedSpotsWhileItIsOn) {
    // The condition locks the second spot; without it the spot would be open and the unlock would
    // have nothing to show.
    location.Location[1].enable_work_dependes = {"subloc:0"};
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        bool unlock;
        const char* look;
        const char* chosen;
        int hoveredDisabled;
    } cases[] = {{true, "look_general", "1", -1}, {false, "look_inactive", "-1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlock);
        if (!map->visible) {
            map->Open();
            Frames(60);
        }
        g_GlobalMapDebugUnlock = c.unlock;
        // The pointer is moved off the spot first, so that its look tells open from locked and is
        // not the pointed one.
        MoveMouse(5, 5);
        Frame();
        EXPECT_TRUE(Drawn(c.look, 300, 200));
        // The state kept for the spot is the one its conditions give.
        EXPECT_FALSE(map->spotStates[1].enabled);
        // The press falls on the spot drawn at 300, 200. With the unlock on it chooses game 1;
        // without it the map closes all the same, with -1 as the choice and spot 1 noted as the
        // disabled one.
        Press(320, 220);
        RunUntilClosed(map);
        EXPECT_FALSE(map->visible);
        EXPECT_EQ(map->GetProperty("chosen_game"), c.chosen);
        EXPECT_EQ(map->hoveredDisabledSpot, c.hoveredDisabled);
    }
}

TEST_F(GlobalMapTravel, HintOverlayDarkensTheMapAndShowsTheCurrentLocation) {
    g_GameParams.global_map_hint_spt = "hint_mark";
    g_GameParams.pos_spt_hint = qelVector(40, 50);
    g_GameParams.global_map_curent_anim = "here_anim";
    g_GameParams.global_map_curent_anim_pos = qelVector(5, 6);
    DeclareAnimations({"here_anim"});
    profile->progress.sub_location = 2;
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const qelSprite* hint = map->GetChildInterface()->resources->GetSprite("hint_mark");
    ASSERT_NE(hint, nullptr);
    // Looks for the hint by sprite and by the position set in pos_spt_hint, so the same sprite
    // drawn elsewhere would not count.
    auto hintDrawn = [&] {
        return std::any_of(draws.records.begin(), draws.records.end(), [&](const TGuiDrawRecord& r) {
            return r.sprite == hint && r.x == 40 && r.y == 50;
        });
    };
    EXPECT_FALSE(hintDrawn());
    const std::string here = "here_anim";
    ASSERT_FALSE(g_AnimationManager.definitions[here].partAnimations.empty()) << "an instance was made";
    // The mark is reset before each checked frame, so only a drawing made in that frame is
    // counted.
    GuiEffects::MarkUndrawn(here);
    Frame();
    EXPECT_FALSE(GuiEffects::DrawnSinceMark(here)) << "no mark without the hint overlay";
    EXPECT_EQ(map->hintOverlayAlpha, 0.0f);

    map->SetHintOverlay(true);
    Frame();
    // 500 a second: a frame's step, then 128 within a third of a second.
    EXPECT_GT(map->hintOverlayAlpha, 0.0f);
    EXPECT_LT(map->hintOverlayAlpha, 20.0f);
    EXPECT_TRUE(hintDrawn());
    EXPECT_TRUE(GuiEffects::DrawnSinceMark(here));
    Frames(30);
    // 128 at 500 a second takes 0.256 s, about 16 frames at 60 a second. The exact value after 30
    // frames shows that the alpha stops at 128.
    EXPECT_EQ(map->hintOverlayAlpha, 128.0f);

    // The current-location mark needs the last sub-location's spot in the room shown.
    profile->progress.sub_location = 3;
    GuiEffects::MarkUndrawn(here);
    Frame();
    EXPECT_FALSE(GuiEffects::DrawnSinceMark(here));
    EXPECT_TRUE(hintDrawn());

    // Switching off has no fade: one frame later the alpha is 0 and the hint is gone.
    map->SetHintOverlay(false);
    Frame();
    EXPECT_EQ(map->hintOverlayAlpha, 0.0f);
    EXPECT_FALSE(hintDrawn());
}

// The controller's map splash shows as the map's hint overlay: it darkens the map while the splash
// countdown runs and is gone when the countdown ends.
TEST_F(GlobalMapTravel, TheMapSplashShowsTheHintOverlayWhileItRuns) {
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    Frames(5);
    EXPECT_FALSE(map->hintOverlay);
    EXPECT_EQ(map->hintOverlayAlpha, 0.0f);
    // Only the controller's flag is changed here; the map picks it up in its own frames, and
    // SetHintOverlay is not called by the test.
    g_PlayState.mapSplashRunning = true;
    Frames(30);
    EXPECT_TRUE(map->hintOverlay);
    EXPECT_EQ(map->hintOverlayAlpha, 128.0f);
    g_PlayState.mapSplashRunning = false;
    Frame();
    EXPECT_FALSE(map->hintOverlay);
    EXPECT_EQ(map->hintOverlayAlpha, 0.0f);
}

TEST_F(GlobalMapTravel, AMatchThreeSpotStartsItsBoardAfresh) {
    TGlobalMapSub& spot = location.Players_Desc_Blocks[0].rooms->Rooms[0].location[1];
    spot.is_match3 = true;
    spot.sub_location = 3;
    // The start game differs from the spot's number, 1, so the two records stay apart: key 1 lets
    // the spot be entered, key 2 is the board to be erased.
    spot.start_game = 2;
    location.Location[1].enable_work_dependes = {"subloc:0"};
    TSavedGameState& board = profile->progress.sub_location_states[3];
    board.sub_location = 3;
    board.game_by_player[0] = 0;
    board.texts_by_game[1] = "opened"; // under the spot's number: the spot may be entered
    board.texts_by_game[2] = "half played board";
    board.texts_by_game[7] = "another game";
    CGlobalMapHidingDialog* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->spotStates.size(), 3u);
    EXPECT_TRUE(map->spotStates[1].enabled);
    EXPECT_TRUE(map->spotStates[1].startGameRecorded);
    EXPECT_FALSE(map->spotStates[0].startGameRecorded);

    Press(320, 220);
    RunUntilClosed(map);
    EXPECT_EQ(map->GetProperty("chosen_game"), "2");
    EXPECT_EQ(map->chosenSpot, 2);
    const TSavedGameState& after = profile->progress.sub_location_states[3];
    // Only the record under the start game goes. The one under the spot's number has to stay, as
    // it keeps the locked spot open.
    EXPECT_EQ(after.texts_by_game.count(2), 0u);
    EXPECT_EQ(after.texts_by_game.at(7), "another game");
    EXPECT_EQ(after.texts_by_game.at(1), "opened");
    // The saved game holds the board without the erased record.
    TProfile reread = *profile;
    // The copy's progress is emptied before loading, so the checks below see what the file holds
    // and not what was copied from memory.
    reread.progress = TPlayerProgress();
    ASSERT_TRUE(reread.LoadGame());
    const TSavedGameState& saved = reread.progress.sub_location_states[3];
    EXPECT_EQ(saved.texts_by_game.count(2), 0u);
    EXPECT_EQ(saved.texts_by_game.count(7), 1u);
    EXPECT_FALSE(IsSpotGameRecorded(spot, profile->progress));
}

TEST(GlobalMapSpotRecord, FoundAndErasedInTheSpotsSubLocation) {
    TGlobalMapSub spot;
    spot.sub_location = 4;
    spot.start_game = 3;
    struct Case {
        const char* name;
        int stateOf;
        int key;
        bool recorded;
    } cases[] = {{"kept", 4, 3, true}, {"other game", 4, 2, false}, {"other sub-location", 3, 3, false}};
    // The spot's record lies in sub-location 4 under key 3. The other two cases each miss one half
    // of that address, so nothing is found and their record survives the erase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlayerProgress progress;
        EXPECT_FALSE(IsSpotGameRecorded(spot, progress));
        progress.sub_location_states[c.stateOf].texts_by_game[c.key] = "x";
        EXPECT_EQ(IsSpotGameRecorded(spot, progress), c.recorded);
        // The erase reports whether there was a record to remove, hence the same expected value as
        // the lookup before it.
        EXPECT_EQ(EraseSpotGameRecord(spot, progress), c.recorded);
        EXPECT_FALSE(IsSpotGameRecorded(spot, progress));
        EXPECT_EQ(progress.sub_location_states[c.stateOf].texts_by_game.size(), c.recorded ? 0u : 1u);
    }
}

} // namespace
