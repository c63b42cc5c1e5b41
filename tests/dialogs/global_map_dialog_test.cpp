// The location map: its decoration chosen by level, level sprites, refused files, and the dialog's spot
// looks and clicks (travel, the reason shown for a disabled spot, the help texts).
#include "controller/play_state.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs_fixture.h"
#include "engine/memory_files.h"
#include "fixtures/engine_fixture.h"
#include "support/plugin_modules.h"

#include <gtest/gtest.h>

namespace {

// The tests drive the location map from three sides: the decoration and level-sprite loaders on
// files kept in memory, the free functions that turn a spot's state into a look and a click
// action, and the dialogs loaded from a layout. Level lookups read the shared
// GlobalMapAdvancedDesc, so the data fixture resets it before and after each test. The dialog
// tests load a layout, hand SetRoom the spots with their states in the same order, open the map
// and then click. After a click that closes the map they call Open again before the next one. The
// replay test passes its request through g_PlayState instead.
class GlobalMapData : public EngineTest, protected MemoryFiles {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The file-system module (loaded once a GUI test of the program ran) reads the program's own data
        // before the load hook is asked: without it, the files come from memory alone.
        ReleaseVfsInterface();
        InstallMemoryFiles(engine);
        GlobalMapAdvancedDesc = TGlobalMapAdvanced();
    }
    void TearDown() override {
        GlobalMapAdvancedDesc = TGlobalMapAdvanced();
        Files().clear();
        EngineTest::TearDown();
    }
    // Builds one entry with a level range, both ends included: Element(2, 3, ...) serves levels 2
    // and 3 but not 1. The body goes in unescaped, so it must already be well-formed XML.
    static std::string Element(int min, int max, const std::string& body) {
        return "<element><min_level>" + std::to_string(min) + "</min_level><max_level>" +
               std::to_string(max) + "</max_level>" + body + "</element>";
    }
};

TEST_F(GlobalMapData, LevelLookupsTakeTheFirstMatch) {
    Files()[GlobalMapDescPath] =
        "<Global_Map_Desc><BackGrounds size=\"1\">" + Element(2, 3, "<back_spt>late</back_spt>") +
        "</BackGrounds><Arrow_Pos size=\"2\">" + Element(0, 1, "<pos><x>10</x><y>20</y></pos>") +
        Element(0, 5, "<pos><x>30</x><y>40</y></pos>") + "</Arrow_Pos><Level_Text size=\"2\">" +
        Element(1, 2, "<text>first</text>") + Element(2, 4, "<text>second \xc3\xa9</text>") +
        "</Level_Text><Movies size=\"1\">" + Element(4, 4, "<text>intro</text>") +
        "</Movies></Global_Map_Desc>";
    ASSERT_TRUE(LoadGlobalMapDesc());
    TGlobalMapDesc room;
    // The room's own background is the fallback: level 1 is outside the range 2-3 and gets
    // "room_back", level 2 gets "late".
    room.back_sprite = "room_back";
    // Level 9 is outside every range: with a state the text is empty and the arrow goes to -1000,
    // -1000. Without a state the level no longer matters for texts and movies, so the same level
    // gives "first" and "intro". With otherGame set, level 3 loses the text it would otherwise
    // match, while arrow and background stay.
    struct Case {
        int level;
        bool hasState;
        bool otherGame;
        std::wstring text;
        std::string movie;
        qelVector arrow;
        std::string back;
    } cases[] = {
        {2, true, false, L"first", "", {30, 40}, "late"},
        {3, true, false, L"second \u00e9", "", {30, 40}, "late"},
        {1, true, false, L"first", "", {10, 20}, "room_back"},
        {9, true, false, L"", "", {-1000, -1000}, "room_back"},
        {9, false, false, L"first", "intro", {-1000, -1000}, "room_back"},
        {3, true, true, L"", "", {30, 40}, "late"},
    };
    for (const Case& c : cases) {
        // Levels 9 and 3 occur twice in the table, so on a failure the compared values are needed
        // to tell the rows apart.
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GetGlobalMapLevelText(c.level, c.hasState, c.otherGame), c.text);
        EXPECT_EQ(GetGlobalMapMovieName(c.level, c.hasState), c.movie);
        EXPECT_EQ(GetGlobalMapArrowPos(c.level), c.arrow);
        EXPECT_EQ(GetGlobalMapBackgroundName(c.level, room), c.back);
    }
}

TEST_F(GlobalMapData, RefusedFilesLeaveTheDefaults) {
    // Each path fails for one reason: "missing.xml" was never added, this one has the wrong root
    // element, and the one below is well formed but lies above the data folder, so only its path
    // can refuse it.
    Files()["wrong.xml"] =
        "<Other><Level_Text size=\"1\">" + Element(0, 9, "<text>x</text>") + "</Level_Text></Other>";
    Files()["../outside.xml"] = "<Global_Map_Desc><Level_Text size=\"1\">" + Element(0, 9, "<text>x</text>") +
                                "</Level_Text></Global_Map_Desc>";
    for (const char* path : {"missing.xml", "wrong.xml", "../outside.xml"}) {
        SCOPED_TRACE(path);
        // A leftover entry is planted before each load, so the empty list afterwards proves that a
        // failed load clears old data instead of keeping it.
        GlobalMapAdvancedDesc.Level_Text.push_back(TElementGlobalMap{});
        EXPECT_FALSE(LoadGlobalMapDesc(path));
        EXPECT_TRUE(GlobalMapAdvancedDesc.Level_Text.empty());
        EXPECT_EQ(GetGlobalMapLevelText(0, true, false), L"");
        EXPECT_EQ(GetGlobalMapArrowPos(0), qelVector(-1000, -1000));
    }
}

TEST_F(GlobalMapData, LevelSpritesAndRoomNumbers) {
    Files()["map/levels.xml"] = "<map_level_sprites><map_level_sprites_array "
                                "size=\"2\"><level_sprite><spt_name>a</spt_name><coord><x>1</x><y>"
                                "2</y></coord></level_sprite><level_sprite><spt_name>b</"
                                "spt_name><coord><x>0</x><y>0</y></coord></level_sprite>"
                                "</map_level_sprites_array></map_level_sprites>";
    Files()["map/wrong.xml"] = "<level_sprites/>";
    std::vector<TLevelSprite> sprites;
    ASSERT_TRUE(LoadLevelSprites("map/levels.xml", sprites));
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].spt_name, "a");
    EXPECT_EQ(sprites[0].coord, qelVector(1, 2));
    // The vector still holds the two sprites of the good load when the first bad path is tried, so
    // this also checks that a refusal empties the caller's list.
    for (const char* path : {"map/wrong.xml", "map/none.xml", "/etc/passwd"}) {
        EXPECT_FALSE(LoadLevelSprites(path, sprites)) << path;
        EXPECT_TRUE(sprites.empty()) << path;
    }
    // With two rooms the valid indexes are 0 and 1. An index out of range falls back to room 0,
    // not to the nearest one: 2 gives 0, not 1.
    EXPECT_EQ(ClampGlobalRoom(1, 2), 1);
    EXPECT_EQ(ClampGlobalRoom(2, 2), 0);
    EXPECT_EQ(ClampGlobalRoom(-1, 2), 0);
}

// Four bools in a row are easy to swap: the order is enabled, recorded, emotionOk, finished.
// Descriptions and look sprites keep their defaults.
TGlobalMapSpotState SpotState(bool enabled, bool recorded, bool emotionOk, bool finished) {
    TGlobalMapSpotState state;
    state.enabled = enabled;
    state.startGameRecorded = recorded;
    state.emotionOk = emotionOk;
    state.finished = finished;
    return state;
}

TEST(GlobalMapSpots, LooksAndClickActions) {
    // Hovering changes only the look, and only for an enabled, unfinished spot. Finished wins over
    // both hover and travel. For a disabled spot emotionOk picks the answer: true asks the
    // controller for the reason, false shows the help text.
    struct Case {
        TGlobalMapSpotState state;
        bool hovered;
        EGlobalMapLook look;
        EGlobalMapClick click;
    } cases[] = {
        {SpotState(true, false, true, false), false, LOOK_GENERAL, CLICK_TRAVEL},
        {SpotState(true, false, true, false), true, LOOK_OVER, CLICK_TRAVEL},
        {SpotState(true, false, true, true), true, LOOK_GENERAL, CLICK_HELP_FINISHED},
        {SpotState(false, false, true, false), true, LOOK_INACTIVE, CLICK_SHOW_WHY},
        {SpotState(false, false, false, false), false, LOOK_INACTIVE, CLICK_HELP_DISABLED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocationLook(c.state, c.hovered), c.look);
        EXPECT_EQ(ClassifySpotClick(c.state), c.click);
    }
}

class GlobalMapDialog : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        UseSoundTable();
    }
};

// The offsets keep the numbers apart, so a test can tell which field was used: spot 3 has
// sub-location 13 and game 23. The rect is relative to the position, so a spot at x 300 covers 300
// to 350 across and 100 to 150 down.
TGlobalMapSub Spot(int n, float x, const std::string& name) {
    TGlobalMapSub spot;
    spot.n = n;
    spot.name = name;
    spot.sub_location = n + 10;
    spot.start_game = n + 20;
    spot.position = qelVector(x, 100);
    spot.rect = {0, 0, 50, 50};
    spot.finish_caption = "Done";
    spot.finish_text = "Already searched";
    spot.disable_caption = "Not yet";
    spot.disable_text = "Calm down first";
    return spot;
}

TEST_F(GlobalMapDialog, ClicksOnSpotsOfTheRoom) {
    // The help window is a sibling of the map in the layout, not its child. A caption lands in
    // rich_text and the longer text in rich_text_level.
    const std::string help =
        DialogCtrl("CPromtDialog", "help_dialog",
                   Ctrl("<type>Text</type><name>rich_text</name><font_name>main</font_name>") +
                       Ctrl("<type>Text</type><name>rich_text_level</name><font_name>main</font_name>"));
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CGlobalMapLocations", "global_map_dialog_locations",
                                            Ctrl("<type>Text</type><name>desc_name</name><font_name>main</"
                                                 "font_name>"),
                                            1024, 768) +
                                 help)));
    auto* map = FindAs<CGlobalMapLocations>("global_map_dialog_locations");
    ASSERT_NE(map, nullptr);
    auto* helpDialog = FindAs<CXDialog>("help_dialog");
    ASSERT_NE(helpDialog, nullptr);
    TGlobalMapDesc room;
    room.location = {Spot(0, 100, "hall"), Spot(1, 300, "attic"), Spot(2, 500, "cellar"),
                     Spot(3, 700, "yard")};
    room.location[3].is_match3 = true;
    // States pair with spots by index: 0 is open, 1 is locked by progress, 2 is locked by emotion,
    // 3 is open and a match-3 spot.
    map->SetRoom(room, {SpotState(true, false, true, false), SpotState(false, false, true, false),
                        SpotState(false, false, false, false), SpotState(true, false, true, false)});

    EXPECT_EQ(LocationAtPoint(map->room, qelVector(320, 120)), 1);
    // Spot 0 ends at x 150 and spot 1 starts at 300, so 260 falls in the gap and gives -1.
    EXPECT_EQ(LocationAtPoint(map->room, qelVector(260, 120)), -1);

    // Nothing under the point: nothing happens.
    map->Open();
    EXPECT_EQ(map->ClickAt(qelVector(5, 5)), CLICK_NONE);
    EXPECT_TRUE(map->visible);

    // A disabled spot closes the map with its number for the controller to explain.
    EXPECT_EQ(map->ClickAt(qelVector(320, 120)), CLICK_SHOW_WHY);
    EXPECT_EQ(map->hoveredDisabledSpot, 1);
    EXPECT_EQ(map->chosenSpot, -1);
    EXPECT_TRUE(map->closedByCancel);

    // Disabled by emotion: the help window with the disable texts; the map stays.
    map->Open();
    EXPECT_EQ(map->ClickAt(qelVector(520, 120)), CLICK_HELP_DISABLED);
    EXPECT_TRUE(helpDialog->visible);
    EXPECT_EQ(dynamic_cast<CText*>(helpDialog->FindChild("rich_text"))->text, L"Not yet");
    EXPECT_EQ(dynamic_cast<CText*>(helpDialog->FindChild("rich_text_level"))->text, L"Calm down first");
    EXPECT_EQ(map->chosenSpot, -1);

    // An enabled spot travels: its number is chosen and the target remembered; the locations map hands the
    // choice on by closing as cancelled.
    EXPECT_EQ(map->ClickAt(qelVector(120, 120)), CLICK_TRAVEL);
    EXPECT_EQ(map->chosenSpot, 0);
    EXPECT_FALSE(map->closeWithOk);
    EXPECT_TRUE(map->closedByCancel);
    EXPECT_EQ(map->GetTargetLocationName(), "hall");
    // Both targets come from spot 0: sub-location 0 + 10 and start game 0 + 20.
    EXPECT_EQ(map->GetTargetSubLocation(), 10);
    EXPECT_EQ(map->GetTargetGame(), 20);
    // The count is still 1 after the earlier clicks, so empty ground and locked spots do not play
    // the travel sound.
    EXPECT_EQ(SoundCount("location_click"), 1);

    // A match-3 spot chooses its game.
    map->Open();
    EXPECT_EQ(map->ClickAt(qelVector(720, 120)), CLICK_TRAVEL);
    // The choice is the start game, 3 + 20, where an ordinary spot would give its own number 3.
    EXPECT_EQ(map->chosenSpot, 23);

    // A finished spot shows the finish texts instead of travelling.
    map->spotStates[0].finished = true;
    map->Open();
    EXPECT_EQ(map->ClickAt(qelVector(120, 120)), CLICK_HELP_FINISHED);
    // The 23 left by the previous click must be gone, or the controller could take it for a new
    // choice.
    EXPECT_EQ(map->chosenSpot, -1);
    EXPECT_EQ(SoundCount("location_end_click"), 1);
    EXPECT_EQ(dynamic_cast<CText*>(helpDialog->FindChild("rich_text"))->text, L"Done");
}

TEST_F(GlobalMapDialog, MouseClickAndHoverText) {
    ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CGlobalMapHidingDialog", "global_map_dialog",
                                            Ctrl("<type>Text</type><name>desc_name</name><font_name>main</"
                                                 "font_name>"),
                                            1024, 768))));
    auto* map = FindAs<CGlobalMapHidingDialog>("global_map_dialog");
    ASSERT_NE(map, nullptr);
    TGlobalMapDesc room;
    room.location = {Spot(4, 100, "hall")};
    room.location[0].default_name_desc = "The hall";
    map->SetRoom(room, {SpotState(true, false, true, false)});
    map->Open();
    MoveMouse(120, 120);
    // The hover text is refreshed during a frame, so one has to run between moving the pointer and
    // reading the caption.
    Frame();
    auto* desc = dynamic_cast<CText*>(map->FindChild("desc_name"));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->text, L"The hall");
    ClickAt(120, 120);
    // The choice is the spot's number 4, not its index 0 in the room.
    EXPECT_EQ(map->chosenSpot, 4);
}

TEST_F(GlobalMapDialog, TheMapShownForAReplayHandsTheExtrasChoiceOn) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(DialogCtrl("CGlobalMapLocations", "global_map_dialog_locations", "", 1024, 768))));
    auto* map = FindAs<CGlobalMapLocations>("global_map_dialog_locations");
    ASSERT_NE(map, nullptr);
    // Modes 1 and 2 are requests and become 3 and 4 once taken over. Modes 0 and 5 are no requests
    // and must stay as they are.
    const struct { int mode, taken; } cases[] = {{1, 3}, {2, 4}, {0, 0}, {5, 5}};
    for (const auto& c : cases) {
        // Only mode 2 carries a parent game, here 4; otherwise it is -1, and parent_game must
        // report the same.
        g_PlayState.extraReplay = {"Demo", 2, 7, c.mode == 2 ? 4 : -1};
        g_PlayState.extraPlayMode = c.mode;
        // Hidden, the map takes nothing over.
        map->SetVisible(false);
        map->Update(0.0f);
        EXPECT_EQ(g_PlayState.extraPlayMode, c.mode);
        map->Open();
        map->Update(0.0f);
        EXPECT_EQ(g_PlayState.extraPlayMode, c.taken) << c.mode;
        // When nothing was taken over, the map would still hold the targets of an earlier case, so
        // they are not checked.
        if (c.taken == c.mode)
            continue;
        EXPECT_EQ(map->GetTargetLocationName(), "Demo");
        EXPECT_EQ(map->GetTargetSubLocation(), 2);
        EXPECT_EQ(map->GetTargetGame(), 7);
        EXPECT_EQ(map->GetProperty("target_location"), "Demo");
        EXPECT_EQ(map->GetProperty("target_sub_location"), "2");
        EXPECT_EQ(map->GetProperty("target_game"), "7");
        EXPECT_EQ(map->GetProperty("parent_game"), c.mode == 2 ? "4" : "-1");
        EXPECT_TRUE(map->closedByCancel) << "closing as cancelled starts the replay";
    }
    // g_PlayState is global and would carry the last mode into the next test.
    g_PlayState.extraPlayMode = 0;
    g_PlayState.extraReplay = TExtraReplay();
}

} // namespace
