// The location map test fixture: a profile, a location of four sub-locations over two rooms, the map's
// layout with its help window, the location's resource pack, and the fakes that catch scene changes and
// fade events.
#pragma once

#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs_fixture.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/registry_sink.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// These helpers run the map against a small hand-built world and record what comes out of it.
// SetUp creates the profile and fills the location; LoadMap then writes the layouts and sprite
// packs and returns the hidden map, or null when the layout fails. A test adjusts the location or
// the progress, calls SetupForLocation with the location and the pack, opens the map and steps
// frames. Results are read from the recorded scenes, the event log and the draw records. LoadMap
// has to run before anything that uses the pack.
class RecordingHost : public IControllerHost {
public:
    std::vector<int> scenes;
    void ChangeScene(int type, bool) override { scenes.push_back(type); }
    void PostQuit() override {}
    void ShowError(const std::string&, const std::string&) override {}
};

// The rect is relative to the position: a spot at x 300 covers 300 to 364 across and 200 to 264
// down, so a press at 320, 220 hits it. The look names must match the sprites LoadMap writes to
// pack.res.
inline TGlobalMapSub MapSpot(int n, float x) {
    TGlobalMapSub spot;
    spot.n = n;
    spot.name = "spot" + std::to_string(n);
    spot.sub_location = n;
    // The same start game for every spot, so a first visit chooses 1 whatever the spot's number,
    // while a saved game such as 2 stands out.
    spot.start_game = 1;
    spot.default_name_desc = "Spot " + std::to_string(n);
    spot.position = qelVector(x, 200);
    spot.rect = {0, 0, 64, 64};
    spot.state_general.sprite = "look_general";
    spot.state_over.sprite = "look_over";
    spot.state_inactive.sprite = "look_inactive";
    spot.state_no_finished.sprite = "look_no_finished";
    spot.disable_caption = "Locked";
    spot.disable_text = "Too upset to go";
    spot.finish_caption = "Done";
    spot.finish_text = "Nothing left";
    return spot;
}

class GlobalMapFlow : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        DeclareEffects({"way_fx"});
        ResetPlayState();
        UseSoundTable();
        // The sink and the host are members of this fixture but are reached through global
        // pointers, so TearDown has to unhook both before they are destroyed.
        SetBlackBlenderEventSink(&sink);
        SetControllerHost(&host);
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        // Borrowed from the profile manager, and available only after the profile has been created
        // and made current.
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);

        // Sub-locations 0 to 3 and a second room holding sub-location 3 alone.
        location.TechName = "Test";
        for (int n = 0; n < 4; ++n) {
            TSubLocation sub;
            // Number and index agree, so location.Location[1] is sub-location 1. Each one has
            // games 0 to 2.
            sub.n = n;
            sub.Games.resize(3);
            for (int g = 0; g < 3; ++g)
                sub.Games[static_cast<size_t>(g)].n = g;
            location.Location.push_back(sub);
        }
        TPlayerBlockDesc block;
        block.Name = "Ann";
        TGlobalMapDesc first;
        first.room_id = 0;
        first.map_desc = "Garden";
        first.back_sprite = "room_back";
        first.location = {MapSpot(0, 100), MapSpot(1, 300), MapSpot(2, 500)};
        TTransitionGlobalMap way;
        way.position = qelVector(700, 100);
        // A press at 700, 110 is 10 away from the centre and so inside the radius. The room's last
        // spot ends at x 564, clear of the way.
        way.click_radius = 30;
        // The target is a room_id, not an index: id 7 belongs to the second room, so following the
        // way makes currentRoom 1.
        way.dst_room = 7;
        way.particle = "way_fx";
        first.transitions.push_back(way);
        TGlobalMapDesc second;
        second.room_id = 7;
        // This picture exists only in map.res, not in the pack, so showing the second room tests
        // the fallback to the map's own pictures.
        second.back_sprite = "room_back_2";
        second.location = {MapSpot(3, 100)};
        // The rooms are held by a shared pointer, so copying the block keeps pointing at the same
        // room list.
        block.rooms = std::make_shared<TGlobalRoomDesc>();
        block.rooms->Rooms = {first, second};
        location.Players_Desc_Blocks.push_back(block);
    }
    void TearDown() override {
        // The pack goes before the base fixture shuts down. If a test has moved it into
        // g_PlayState, the holder is empty and this does nothing.
        packHolder.reset();
        g_LocationSequence.Clear();
        SetBlackBlenderEventSink(nullptr);
        SetControllerHost(nullptr);
        ResetPlayState();
        GlobalMapAdvancedDesc = TGlobalMapAdvanced();
        g_GlobalMapDebugUnlock = false;
        SetControllerUiServices(nullptr);
        ProfileDialogsTest::TearDown();
    }

    // The play screen's layer with the map (its own pictures: the background and the finish mark) and the
    // help window; the location's pack holds the looks of the spots. The engine without a window keeps the
    // pointer inside 800 x 600, so every point clicked here lies there.
    CGlobalMapHidingDialog* LoadMap() {
        WriteFile("map.res", "Sprite own_back { rect = 0, 0, 1024, 768 }\n"
                             "Sprite menu_face { rect = 0, 0, 60, 40 }\n"
                             "Sprite spt_finish { rect = 0, 0, 16, 16 }\n"
                             "Sprite room_back_2 { rect = 0, 0, 1024, 768 }\n"
                             "Sprite hint_mark { rect = 0, 0, 32, 32 }\n");
        // The tests find these controls by name. The menu button covers 10 to 70 across and 500 to
        // 540 down, so a click at 30, 520 hits it and stays inside 800 x 600.
        const std::string children =
            Ctrl("<type>BackGround</type><name>MainBackGround</name><sprites><spt>own_back</"
                 "spt></sprites><width>1024</width><height>768</height>") +
            Ctrl("<type>Text</type><name>desc_name</name><font_name>main</font_name>") +
            Ctrl("<type>Text</type><name>level_name</name><font_name>main</font_name>") +
            Ctrl("<type>Button</type><name>button_menu</name><pos x=\"10\" "
                 "y=\"500\"/><sprites><spt>menu_face</spt><spt>menu_face</spt><spt>menu_face</spt><spt>"
                 "menu_face</spt><spt>menu_face</spt></sprites><width>60</width><height>40</height>");
        const std::string mapLayout = WriteFile("map.xml", Layout(Ctrls(children), "map.res"));
        const std::string help =
            DialogCtrl("CPromtDialog", "help_dialog",
                       Ctrl("<type>Text</type><name>rich_text</name><font_name>main</font_name>") +
                           Ctrl("<type>Text</type><name>rich_text_level</name><font_name>main</font_name>"));
        // The map starts hidden, so each test decides when it opens. Its controls come from the
        // separate layout file named in ext_path, which brings map.res along.
        const std::string map = Ctrl("<class_name>CGlobalMapHidingDialog</class_name><type>Dialog</"
                                     "type><name>global_map_dialog</name><width>1024</width><height>768</"
                                     "height><visible>0</visible><ext_path>" +
                                     mapLayout + "</ext_path>");
        if (!LoadLayout(Ctrls(map + help + extraControls)))
            return nullptr;
        WriteFile("pack.res", "Sprite look_general { rect = 0, 0, 64, 64 }\n"
                              "Sprite look_over { rect = 0, 0, 64, 64 }\n"
                              "Sprite look_inactive { rect = 0, 0, 64, 64 }\n"
                              "Sprite look_no_finished { rect = 0, 0, 64, 64 }\n"
                              "Sprite room_back { rect = 0, 0, 1024, 768 }\n"
                              "Sprite level_back { rect = 0, 0, 1024, 768 }\n");
        packHolder = std::make_unique<qelResourceManager>(Path("pack.res").c_str());
        // A plain pointer beside the owner: it stays valid when a test moves packHolder elsewhere,
        // as the manager itself does not move.
        pack = packHolder.get();
        auto* map_ = FindAs<CGlobalMapHidingDialog>("global_map_dialog");
        if (map_)
            Listen(map_, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
        return map_;
    }

    // Frames until the dialog has closed (or the limit is reached).
    void RunUntilClosed(CGlobalMapHidingDialog* map, int limit = 200) {
        // The limit keeps a map that never closes from hanging the run; the caller's check of
        // visible then fails instead.
        for (int i = 0; i < limit && map->visible; ++i)
            Frame();
    }
    // The frame after the move lets the map notice the spot under the pointer before the button
    // goes down. No frame follows the release, so the caller has to run one.
    void Press(float x, float y) {
        MoveMouse(x, y);
        Frame();
        Button(true);
        Frame();
        Button(false);
    }
    // Entries are compared whole, as name and event number: "global_map_dialog:7" is a close with
    // OK, "global_map_dialog:8" one with cancel. The log keeps growing until a test clears it.
    int CountEvent(const std::string& entry) const {
        return static_cast<int>(std::count(EventLog().begin(), EventLog().end(), entry));
    }
    // Finds sprites of the pack only; the finish mark belongs to map.res and must be looked up
    // there. Coordinates are compared exactly, so pass the spot's position as MapSpot received it.
    bool Drawn(const char* sprite, float x, float y) const {
        const qelSprite* wanted = pack->GetSprite(sprite);
        for (const TGuiDrawRecord& r : draws.records)
            if (r.kind == TGuiDrawRecord::Sprite && r.sprite == wanted && r.x == x && r.y == y)
                return true;
        return false;
    }

    RegistrySink sink;
    RecordingHost host;
    // Further controls of the play screen's layer, added by a test before LoadMap.
    std::string extraControls;
    TProfile* profile = nullptr;
    TLocation location;
    std::unique_ptr<qelResourceManager> packHolder;
    qelResourceManager* pack = nullptr;
};
