// The map of the locations for free play and the extras' replay: its rooms from the location sequence, each
// spot's choice handed to the controller as the map's target properties.
#include "dialogs/global_map_dialog.h"

#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "gui/text.h"
#include "support/text_format.h"

#include <string>
#include <utility>
#include <vector>

void CGlobalMapLocations::Update(float dt) {
    // Only the map shown for the replay hands it on.
    if (visible && (g_PlayState.extraPlayMode == 1 || g_PlayState.extraPlayMode == 2)) {
        g_PlayState.extraPlayMode += 2;
        targetName = g_PlayState.extraReplay.location;
        targetSubLocation = g_PlayState.extraReplay.subLocation;
        targetGame = g_PlayState.extraReplay.game;
        SetProperty("target_location", targetName.c_str());
        SetProperty("target_sub_location", std::to_string(targetSubLocation).c_str());
        SetProperty("target_game", std::to_string(targetGame).c_str());
        SetProperty("parent_game", std::to_string(g_PlayState.extraReplay.parentGame).c_str());
        Close(false);
    }
    CGlobalMapHidingDialog::Update(dt);
}

void CGlobalMapLocations::OnSpotChosen(const TGlobalMapSub& spot) {
    targetName = spot.name;
    targetSubLocation = spot.sub_location;
    targetGame = spot.start_game;
    // The controller reads the target when the map closes.
    SetProperty("target_location", targetName.c_str());
    SetProperty("target_sub_location", std::to_string(targetSubLocation).c_str());
    SetProperty("target_game", std::to_string(targetGame).c_str());
}

void CGlobalMapLocations::Open() {
    // Free play (not a replay of the extras, which hands its own choice on) chooses among the rooms of the
    // location sequence.
    if (g_PlayState.freeSearchMode && g_PlayState.extraPlayMode != 1 && g_PlayState.extraPlayMode != 2)
        SetupRoom(*g_LocationSequence.GetRooms(), nullptr);
    // A choice of an earlier opening is no target of this one (a cancel without a choice starts nothing).
    for (const char* name : {"target_location", "target_sub_location", "target_game"})
        SetProperty(name, "");
    CGlobalMapHidingDialog::Open();
}

void CGlobalMapLocations::SetupRoom(const TGlobalMapDesc& value, qelResourceManager* resources) {
    pack = resources;
    CurrentGlobalRoom = value;
    if (mainBackground)
        if (qelSprite* back = MapSprite(value.back_sprite))
            mainBackground->SetSprite(back);
    if (levelName)
        levelName->SetText(GetGlobalMapLevelText(-1, false, false));
    std::vector<TGlobalMapSpotState> states(value.location.size());
    for (size_t i = 0; i < states.size(); ++i) {
        const TGlobalMapSub& spot = value.location[i];
        states[i].enabled = true;
        Utf8ToWide(spot.default_name_desc, states[i].description);
        const TStateGlobalSub* looks[4] = {&spot.state_general, &spot.state_over, &spot.state_inactive,
                                           &spot.state_no_finished};
        for (int look = 0; look < 4; ++look) {
            states[i].looks[look] = MapSprite(looks[look]->sprite);
            states[i].fonts[look] = MapFont(looks[look]->font);
        }
    }
    SetRoom(value, std::move(states));
}
