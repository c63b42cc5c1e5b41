// The location map's data: its decoration by level, the level sprites, and the spots' states, looks and
// click actions from the player's progress and the sub-location conditions.
#include "dialogs/global_map_dialog.h"

#include "games/sub_location_conditions.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/data_xml.h"
#include "support/text_format.h"
#include "xmlbind/binding.h"

#include <cstring>
#include <tinyxml.h>
#include <utility>

// Filled by LoadGlobalMapDesc and read by the level lookups below.
TGlobalMapAdvanced GlobalMapAdvancedDesc;
// Holds the room last set up by the map dialog's SetupForLocation.
TGlobalMapDesc CurrentGlobalRoom;
const char* const GlobalMapDescPath = "Data/Scripts/Game/GlobalMap.xml";

namespace {

// The root of a data file when it has the expected name; null for unsafe names and unreadable files.
const TiXmlElement* LoadRootNamed(const std::string& path, const char* rootName, TiXmlDocument& document) {
    if (!LoadNamedXmlData(path, "the global map", document))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), rootName) != 0)
        return nullptr;
    return root;
}

} // namespace

bool LoadGlobalMapDesc(const std::string& path) {
    // Reset before reading, so a failed load leaves default decoration instead of that of an
    // earlier load.
    GlobalMapAdvancedDesc = TGlobalMapAdvanced();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRootNamed(path, "Global_Map_Desc", document);
    if (!root)
        return false;
    ReadXmlStruct(*root, GlobalMapAdvancedDesc);
    return true;
}

// Both ends of a range belong to it and the first match wins: with ranges 0 to 2 and 2 to 5, level
// 2 takes the first. The pointer leads into the vector passed in and lasts as long as its elements
// do.
const TElementGlobalMap* FindGlobalMapElement(const std::vector<TElementGlobalMap>& elements, int level) {
    for (const TElementGlobalMap& element : elements)
        if (element.min_level <= level && level <= element.max_level)
            return &element;
    return nullptr;
}

namespace {

const TElementGlobalMap* LevelElement(const std::vector<TElementGlobalMap>& elements, int level,
                                      bool hasState) {
    // Without a saved state there is no level to look up (GetGlobalMapLevel gives -1), so the
    // first element serves as the starting look.
    if (!hasState)
        return elements.empty() ? nullptr : &elements.front();
    return FindGlobalMapElement(elements, level);
}

} // namespace

std::wstring GetGlobalMapLevelText(int level, bool hasState, bool otherGameRunning) {
    std::wstring wide;
    if (otherGameRunning)
        return wide;
    if (const TElementGlobalMap* element = LevelElement(GlobalMapAdvancedDesc.Level_Text, level, hasState))
        Utf8ToWide(element->text, wide);
    return wide;
}

std::string GetGlobalMapMovieName(int level, bool hasState) {
    const TElementGlobalMap* element = LevelElement(GlobalMapAdvancedDesc.Movies, level, hasState);
    return element ? element->text : std::string();
}

qelVector GetGlobalMapArrowPos(int level) {
    const TElementGlobalMap* element = FindGlobalMapElement(GlobalMapAdvancedDesc.Arrow_Pos, level);
    return element ? element->pos : qelVector{-1000.0f, -1000.0f};
}

std::string GetGlobalMapBackgroundName(int level, const TGlobalMapDesc& room) {
    const TElementGlobalMap* element = FindGlobalMapElement(GlobalMapAdvancedDesc.BackGrounds, level);
    // An element may cover the level and still name no sprite; the room's own background is used
    // then, as it is when no range matches.
    return element && !element->back_spt.empty() ? element->back_spt : room.back_sprite;
}

bool LoadLevelSprites(const std::string& path, std::vector<TLevelSprite>& out) {
    // Emptied first, so a missing or misnamed file leaves no sprites of the location before.
    out.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRootNamed(path, "map_level_sprites", document);
    if (!root)
        return false;
    TMapLevelSprites sprites;
    ReadXmlStruct(*root, sprites);
    out = std::move(sprites.map_level_sprites_array);
    return true;
}

int ClampGlobalRoom(int room, int roomCount) {
    // With a roomCount of 0 the result is still 0, so a caller has to test for an empty list
    // before indexing with it.
    return room >= 0 && room < roomCount ? room : 0;
}

// Disabled is tested first, so hovering doesn't change a locked spot. A finished spot keeps the
// general look under the pointer.
EGlobalMapLook LocationLook(const TGlobalMapSpotState& state, bool hovered) {
    if (!state.enabled)
        return LOOK_INACTIVE;
    if (hovered && !state.finished)
        return LOOK_OVER;
    return LOOK_GENERAL;
}

EGlobalMapClick ClassifySpotClick(const TGlobalMapSpotState& state) {
    // A finished spot leads to its help text rather than back into the finished sub-location.
    if (state.finished)
        return CLICK_HELP_FINISHED;
    if (state.enabled)
        return CLICK_TRAVEL;
    // Reached for spots that are neither finished nor enabled. emotionOk, as set by
    // ComputeSpotStates, picks between telling why the spot is locked and showing its disabled
    // help.
    return state.emotionOk ? CLICK_SHOW_WHY : CLICK_HELP_DISABLED;
}

bool IsSpotGameRecorded(const TGlobalMapSub& spot, const TPlayerProgress& progress) {
    std::string text;
    // The text itself is thrown away; whether one is recorded is the answer.
    return GetLocationText(progress, spot.sub_location, spot.start_game, text);
}

// Changes the progress in memory and leaves saving to the caller. True means that a record was
// really erased, so ClickAt saves only in that case.
bool EraseSpotGameRecord(const TGlobalMapSub& spot, TPlayerProgress& progress) {
    TSavedGameState* sub = progress.FindGameState(spot.sub_location);
    return sub && sub->texts_by_game.erase(spot.start_game) != 0;
}

// The spot's rectangle is relative to its position, and the right and bottom edges lie outside it.
// With position.x 100, left -20 and right 20, x from 80 up to but not including 120 hits. Where
// spots overlap, the earlier one in the list wins.
int LocationAtPoint(const TGlobalMapDesc& room, const qelVector& point) {
    for (size_t i = 0; i < room.location.size(); ++i) {
        const TGlobalMapSub& spot = room.location[i];
        const float left = spot.position.x + static_cast<float>(spot.rect.left);
        const float top = spot.position.y + static_cast<float>(spot.rect.top);
        const float right = spot.position.x + static_cast<float>(spot.rect.right);
        const float bottom = spot.position.y + static_cast<float>(spot.rect.bottom);
        if (point.x >= left && point.x < right && point.y >= top && point.y < bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// The level is the game number kept for this player in the sub-location that the progress names.
// -1 stands both for a missing state and for a state without an entry for the player; hasState
// tells the two apart.
int GetGlobalMapLevel(const TPlayerProgress& progress, int player, bool* hasState) {
    const TSavedGameState* state = progress.FindGameState(progress.sub_location);
    if (hasState)
        *hasState = state != nullptr;
    if (!state)
        return -1;
    auto it = state->game_by_player.find(player);
    return it == state->game_by_player.end() ? -1 : it->second;
}

std::vector<TGlobalMapSpotState> ComputeSpotStates(const TGlobalMapDesc& room, const TLocation& location) {
    std::vector<TGlobalMapSpotState> states(room.location.size());
    // The conditions are built once for the location, ahead of the IsSubLocationEnabled calls in
    // the loop.
    BuildSubLocationConditions(location);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    for (size_t i = 0; i < room.location.size(); ++i) {
        const TGlobalMapSub& spot = room.location[i];
        TGlobalMapSpotState& state = states[i];
        const TSavedGameState* saved = profile ? profile->progress.FindGameState(spot.n) : nullptr;
        const std::string& caption =
            saved && !saved->caption.empty() ? saved->caption : spot.default_name_desc;
        Utf8ToWide(caption, state.description);
        if (saved)
            Utf8ToWide(saved->global_description, state.extraText);
        state.finished = saved && saved->sub_location_flag_a;
        // Without a profile there is no progress to test: the spot gets its caption, and enabled
        // keeps its default.
        if (!profile) {
            state.emotionOk = true;
            continue;
        }
        // IsSubLocationEnabled stands on the left of the || below, so it runs for finished spots
        // too and can change this value.
        bool emotionOk = true;
        // A finished spot stays open: its click shows the finish text.
        state.enabled = IsSubLocationEnabled(spot.n, location, &emotionOk) || state.finished;
        state.emotionOk = emotionOk;
        state.startGameRecorded = IsSpotGameRecorded(spot, profile->progress);
        std::string text;
        // A match-3 spot opens once its sub-location keeps a text under the spot's number.
        if (spot.is_match3 && GetLocationText(profile->progress, spot.sub_location, spot.n, text)) {
            state.enabled = true;
            state.emotionOk = true;
        }
    }
    return states;
}
