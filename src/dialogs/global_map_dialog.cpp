// The location map dialog: built for a location and the player's progress, faded in on open and out on close,
// the hovered spot's caption, clicks that choose a spot (the controller then starts its game), open help
// texts or change rooms, and the map's menu button. Its drawing and the map of the locations for free play
// have files of their own.
#include "dialogs/global_map_dialog.h"

#include "controller/adventure_game.h"
#include "controller/controller_callbacks.h"
#include "controller/controller_host.h"
#include "controller/location_sequence.h"
#include "controller/play_bookkeeping.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "games/sub_location_conditions.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/hint_button.h"
#include "gui/level_end_values.h"
#include "gui/text.h"
#include "media/animation_manager.h"
#include "media/movie_manager.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "media/translate_table.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/authorize_dialogs.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

namespace {

// The event registry calls plain functions and hands back the user pointer given at registration.
// These four turn it into the dialog again, so the pointer registered with them has to be a
// CGlobalMapHidingDialog.
void OnFadeBlack(void* /*source*/, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->OnFadeDone();
}

void OnMenuClicked(void* /*source*/, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->OnMapMenu();
}

void OnEndDialogClosed(void* /*source*/, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->ShowEndComics();
}

void OnComicsClosed(void* /*source*/, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->OnEndComicsClosed();
}

// A null parent or a child the layout doesn't have is passed over, so callers can name widgets
// without checking for them.
void ShowChild(CBaseGui* parent, const char* name, bool visible, bool enabled) {
    if (CBaseGui* child = parent ? parent->FindChild(name) : nullptr) {
        child->SetVisible(visible);
        child->SetEnabled(enabled);
    }
}

void SetMapChildText(CBaseGui* parent, const char* name, const std::wstring& text) {
    // The cast gives null both for a missing child and for a widget that is not a CText; either
    // way nothing is set.
    if (auto* child = dynamic_cast<CText*>(parent ? parent->FindChild(name) : nullptr))
        child->SetText(text);
}

// The spot number a label of the map's layout belongs to: "label_<n>" and its plate "label_plate_<n>";
// -1 for any other widget.
int SpotLabelNumber(const std::string& name) {
    // The longer prefix is tested first: "label_plate_3" also begins with "label_" and would
    // otherwise leave "plate_3", which is no number.
    std::string digits;
    if (name.rfind("label_plate_", 0) == 0)
        digits = name.substr(12);
    else if (name.rfind("label_", 0) == 0)
        digits = name.substr(6);
    // At most six digits are taken, which keeps std::stoi within the range of int.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

// Why a spot cannot be entered yet, from the sub-locations its opening conditions wait on: "<spot> opens
// once <rooms> is done." with the names the room's spots give them.
std::string LockedSpotReason(const TGlobalMapSub& spot, const TGlobalMapDesc& room,
                             const TLocation& location) {
    const std::string place = spot.name.empty() ? std::string("This place") : spot.name;
    std::vector<std::string> rooms;
    for (const TSubLocation& sub : location.Location) {
        if (sub.n != spot.n)
            continue;
        // Each condition adds at most one room. "subloc" is tried before "game", and the first
        // keyword with a value ends the search for that condition.
        for (const std::string& condition : sub.enable_work_dependes)
            for (const char* keyword : {"subloc", "game"}) {
                const std::string value = ExtractConditionValue(keyword, condition);
                if (value.empty())
                    continue;
                const int n = std::atoi(value.c_str());
                // The number serves as the name until a spot of the shown room with that number
                // supplies a better one. Two conditions on the same place give the same name, and
                // the search below keeps it from being listed twice.
                std::string name = "place " + std::to_string(n);
                for (const TGlobalMapSub& other : room.location)
                    if (other.n == n && !other.name.empty())
                        name = other.name;
                if (std::find(rooms.begin(), rooms.end(), name) == rooms.end())
                    rooms.push_back(name);
                break;
            }
    }
    if (rooms.empty())
        return place + " is not open yet.";
    std::string list;
    // The last name is joined with "and", the ones before it with commas: three rooms read "A, B
    // and C", two read "A and B".
    for (size_t i = 0; i < rooms.size(); ++i)
        list += (i == 0 ? "" : i + 1 == rooms.size() ? " and " : ", ") + rooms[i];
    return place + " opens once " + list + (rooms.size() == 1 ? " is done." : " are done.");
}

std::wstring FormatPlayTime(float seconds) {
    // 3725 seconds give 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds, so the text is
    // "01:02:05". The hours don't wrap at 24.
    const int total = WholeSeconds(seconds);
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    return text;
}

} // namespace

bool g_GlobalMapDebugUnlock = false;

CGlobalMapHidingDialog::~CGlobalMapHidingDialog() {
    // The registrations made in Init and ShowEndComics carry this dialog as their user pointer.
    // They go first, so no event can reach the object while it is being taken apart.
    g_GuiEventRegistry.UnregisterUserData(this);
    DestroyEmitters();
    for (int* animation : {&hintAnimation, &arrowAnimation, &currentAnimation})
        if (*animation != -1)
            g_AnimationManager.DeleteAnimation(animation, true);
    if (levelMovie)
        g_VarlinMovieManager.CloseMovie(levelMovie);
}

bool CGlobalMapHidingDialog::Init() {
    fade.Reset();
    CXDialog::Init();
    if (!g_GameParams.global_map)
        fade.Start(false, false, false, nullptr);
    // -1 means that no animation has been made. The test lets Init run again without creating a
    // second one and losing the first handle; the other two animations are guarded in the same
    // way.
    if (hintAnimation == -1 && !g_GameParams.global_map_hint_anim.empty()) {
        hintAnimation = g_AnimationManager.CreateAnimation(g_GameParams.global_map_hint_anim.c_str());
        if (hintAnimation != -1)
            g_AnimationManager.PlayAnimation(hintAnimation);
    }
    // This event completes each fade-out: Close, ClickAt and StartTravel only start the fade, and
    // OnFadeDone does the rest once the screen is black.
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, &fade, this,
                                &OnFadeBlack);
    descName = dynamic_cast<CText*>(FindChild("desc_name"));
    levelName = dynamic_cast<CText*>(FindChild("level_name"));
    mainBackground = FindChild("MainBackGround");
    if (CBaseGui* end = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "end_location_dialog"))
        for (int event : {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL})
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, end, this, &OnEndDialogClosed);
    if (arrowAnimation == -1) {
        arrowAnimation = g_AnimationManager.CreateAnimation("arrow_global_map");
        if (arrowAnimation != -1)
            g_AnimationManager.PlayAnimation(arrowAnimation);
    }
    LoadGlobalMapDesc();
    if (currentAnimation == -1 && !g_GameParams.global_map_curent_anim.empty()) {
        currentAnimation = g_AnimationManager.CreateAnimation(g_GameParams.global_map_curent_anim.c_str());
        if (currentAnimation != -1)
            g_AnimationManager.PlayAnimation(currentAnimation);
    }
    hintSprite = MapSprite(g_GameParams.global_map_hint_spt);
    if (CBaseGui* menu = FindChild("button_menu"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, menu, this, &OnMenuClicked);
    return true;
}

// The location's pack is asked first, so a location can bring its own version of a sprite; the
// dialog's own resources come second. Null when neither has it.
qelSprite* CGlobalMapHidingDialog::MapSprite(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (pack)
        if (qelSprite* sprite = pack->GetSprite(name.c_str()))
            return sprite;
    CInterface* own = GetChildInterface();
    return own && own->resources ? own->resources->GetSprite(name.c_str()) : nullptr;
}

// Searches as MapSprite does, with the interface's shared resources as a last resort.
qelFont* CGlobalMapHidingDialog::MapFont(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (pack)
        if (qelFont* font = pack->GetFont(name.c_str()))
            return font;
    CInterface* own = GetChildInterface();
    if (own && own->resources)
        if (qelFont* font = own->resources->GetFont(name.c_str()))
            return font;
    return g_GuiGlobalResources ? g_GuiGlobalResources->GetFont(name.c_str()) : nullptr;
}

// Rebuilds the whole map from the location and the profile: level sprites, room, ways, level
// decoration, then the spots, which SetRoom takes over. It runs on Open and again after a change
// of room. Without resources or a profile it returns before touching anything, so the map set up
// earlier stays.
void CGlobalMapHidingDialog::SetupForLocation(const TLocation& value, qelResourceManager* resources) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!resources || !profile)
        return;
    pack = resources;
    // TakeTransitionClick passes the member itself, and then there is nothing to copy.
    if (&value != &location)
        location = value;

    levelSprites.clear();
    if (!location.LevelSpritesPath.empty())
        LoadLevelSprites(location.LevelSpritesPath, levelSprites);
    // The names are looked up through pack, which therefore has to be set before this point.
    for (TLevelSprite& sprite : levelSprites)
        sprite.sprite = MapSprite(sprite.spt_name);

    const TPlayerBlockDesc* block = location.FindPlayerBlock(g_PlayState.currentPlayer);
    // Stands in when the player has no block or the block has no rooms. The reference below may
    // bind to it, so it has to live as long as that reference.
    const std::vector<TGlobalMapDesc> noRooms;
    const std::vector<TGlobalMapDesc>& rooms = block && block->rooms ? block->rooms->Rooms : noRooms;
    TInventoryState& inventory = profile->progress.GetInventoryState(g_PlayState.currentPlayer);
    // value_a is the index of the map room this player is in, stored by TakeTransitionClick. An
    // index that doesn't fit this location's list falls back to room 0.
    currentRoom = ClampGlobalRoom(inventory.value_a, static_cast<int>(rooms.size()));
    CurrentGlobalRoom = rooms.empty() ? TGlobalMapDesc() : rooms[static_cast<size_t>(currentRoom)];

    // A way to another room opens when every spot of that room may be entered.
    BuildSubLocationConditions(location);
    transitionEnabled.assign(CurrentGlobalRoom.transitions.size(), false);
    for (size_t i = 0; i < CurrentGlobalRoom.transitions.size(); ++i) {
        // Stays false when no room has the destination's id. A destination without spots counts as
        // open, since nothing in it is locked.
        bool open = false;
        for (const TGlobalMapDesc& other : rooms) {
            if (other.room_id != CurrentGlobalRoom.transitions[i].dst_room)
                continue;
            open = true;
            for (const TGlobalMapSub& spot : other.location) {
                bool emotionOk = true;
                // Once one spot is locked, the && skips the test for the others. emotionOk is
                // needed for the call, but its value plays no part here.
                open = open && IsSubLocationEnabled(spot.n, location, &emotionOk);
            }
            break;
        }
        transitionEnabled[i] = open;
    }

    bool hasState = false;
    const int level = GetGlobalMapLevel(profile->progress, g_PlayState.currentPlayer, &hasState);
    if (mainBackground)
        if (qelSprite* back = MapSprite(GetGlobalMapBackgroundName(level, CurrentGlobalRoom)))
            mainBackground->SetSprite(back);
    if (levelMovie)
        g_VarlinMovieManager.CloseMovie(levelMovie);
    // The pointer is cleared at once because the level may have no movie; Update and the
    // destructor would otherwise use the closed one.
    levelMovie = nullptr;
    const std::string movie = GetGlobalMapMovieName(level, hasState);
    if (!movie.empty())
        levelMovie = g_VarlinMovieManager.OpenMovie(movie);
    // A running game that is not match-3 leaves the level text empty.
    const bool otherGame = g_PlayState.currentGame && !g_PlayState.currentGame->IsMatch3Game();
    if (levelName)
        levelName->SetText(GetGlobalMapLevelText(level, hasState, otherGame));

    std::vector<TGlobalMapSpotState> states = ComputeSpotStates(CurrentGlobalRoom, location);
    for (size_t i = 0; i < states.size(); ++i) {
        const TGlobalMapSub& spot = CurrentGlobalRoom.location[i];
        // The place in this list is the index under which each look's sprite and font are stored
        // in the spot's state, so the order matters.
        const TStateGlobalSub* looks[4] = {&spot.state_general, &spot.state_over, &spot.state_inactive,
                                           &spot.state_no_finished};
        for (int look = 0; look < 4; ++look) {
            states[i].looks[look] = MapSprite(looks[look]->sprite);
            states[i].fonts[look] = MapFont(looks[look]->font);
        }
    }
    SetRoom(CurrentGlobalRoom, std::move(states));
}

void CGlobalMapHidingDialog::DestroyEmitters() {
    // Entries of -1 stand for spots or ways without an emitter and are skipped. Clearing the lists
    // makes a second call harmless.
    for (std::vector<int>* list : {&wayEmitters, &spotEmitters})
        for (int& handle : *list)
            if (handle != -1)
                g_particleManager.DestroyEmitter(handle);
    wayEmitters.clear();
    spotEmitters.clear();
}

namespace {

// Gives -1 when the way names no particle or the emitter can't be created. SetRoom stores that
// value too, so that the lists keep one entry for each way and spot.
int StartTransitionEmitter(const TTransitionGlobalMap& way) {
    if (way.particle.empty())
        return -1;
    const int handle = g_particleManager.CreateEmitter(way.particle.c_str());
    if (handle != -1) {
        g_particleManager.SetEmitterPosition(handle, way.position, false);
        g_particleManager.StartEmitter(handle);
    }
    return handle;
}

} // namespace

void CGlobalMapHidingDialog::SetRoom(const TGlobalMapDesc& value, std::vector<TGlobalMapSpotState> spots) {
    // The running emitters belong to the old room and go before their lists are filled again.
    DestroyEmitters();
    room = value;
    // The layout carries the labels of the spots of every location's map: those of this room's spots show.
    if (CInterface* own = GetChildInterface())
        for (CBaseGui* control : own->controls) {
            const int n = control ? SpotLabelNumber(control->name) : -1;
            // Widgets that are no spot labels keep their visibility. "label_12" and
            // "label_plate_12" show when the room has a spot with n equal to 12 and are hidden
            // otherwise.
            if (n < 0)
                continue;
            bool shown = false;
            for (const TGlobalMapSub& spot : room.location)
                shown = shown || spot.n == n;
            control->SetVisible(shown);
        }
    for (const TTransitionGlobalMap& way : room.transitions)
        wayEmitters.push_back(StartTransitionEmitter(way));
    for (const TGlobalMapSub& spot : room.location)
        spotEmitters.push_back(StartTransitionEmitter(spot.transition));
    spotStates = std::move(spots);
    // A caller may give fewer states than the room has spots. The missing ones are default states,
    // and the loop below gives them the spot's default caption.
    spotStates.resize(room.location.size());
    for (size_t i = 0; i < spotStates.size(); ++i)
        if (spotStates[i].description.empty())
            Utf8ToWide(room.location[i].default_name_desc, spotStates[i].description);
    // SetupForLocation has already filled this to the same size, so its values stay. For a room
    // given directly, ways without an entry are closed.
    transitionEnabled.resize(room.transitions.size(), false);
}

// Sets up the location first, then clears what the last visit left behind, starts the fade-in and
// finally checks whether the location is finished. The map has to be built before that check,
// because it reads the member location.
void CGlobalMapHidingDialog::Open() {
    // The play screen's map is built from the location the controller plays, unless a room was given.
    if (!dynamic_cast<CGlobalMapLocations*>(this) && g_PlayState.locationResources)
        SetupForLocation(g_PlayState.currentLocation, g_PlayState.locationResources.get());
    CXDialog::Open();
    // The room's tutorial card tells how to play the room the map leaves: it goes with the room rather than
    // stay over the map (it has been recorded as shown when it opened).
    if (CBaseGui* card = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "tutorial_splash");
        card && card->visible)
        if (auto* dialog = dynamic_cast<CXDialog*>(card))
            dialog->Close(true);
    SetProperty("locked_spot", "");
    // Brought back after a locked spot's click: the card telling why opens once the map has faded in (the
    // map is not stepped while a card lies over it).
    tellWhyLocked = GetProperty("tell_why_locked") == "1";
    // Cleared once read, so that the next opening doesn't tell the reason again.
    SetProperty("tell_why_locked", "");
    travel = false;
    menuRequested = false;
    chosenSpot = -1;
    chosenGame = -1;
    hoveredDisabledSpot = -1;
    closeWithOk = false;
    closedByCancel = false;
    hintOverlayAlpha = 0.0f;
    // The first frame's button state must not count as a click made on the map.
    mouseWasDown = g_GuiManager.Mouse().held;
    // Remembered for the first Update, which ignores this press and clears the flag.
    pressOfOpenFrame = g_GuiManager.Mouse().pressed;
    fade.Start(true, true, false, nullptr);
    finishSprite = pack ? pack->GetSprite("spt_finish") : nullptr;
    if (!finishSprite)
        finishSprite = MapSprite("spt_finish");
    if (g_GameParams.global_map || g_PlayState.freeSearchMode) {
        // SetMapMode also looks up hudPanel, which the place text below needs.
        SetMapMode(true);
        std::wstring place;
        Utf8ToWide(room.map_desc, place);
        SetMapChildText(hudPanel, "place_desc", place);
    }
    // The location is complete until an enabled sub-location is found that is not done.
    locationComplete = true;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // Walks the saved states, so a sub-location without one goes unnoticed here. EveryRoomDone
        // walks the location's own list and counts a missing state as not done; the end dialog
        // needs both answers. Numbers from 1000 up are left out in both.
        for (const auto& [n, state] : profile->progress.sub_location_states) {
            if (n >= 1000)
                continue;
            bool emotionOk = true;
            if (!IsSubLocationCompleted(n, state) && IsSubLocationEnabled(n, location, &emotionOk)) {
                locationComplete = false;
                break;
            }
        }
    }
    if (locationComplete && EveryRoomDone())
        OpenEndOfLocation();
}

bool CGlobalMapHidingDialog::EveryRoomDone() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // An empty list would otherwise pass the loop and count as a finished location.
    if (!profile || location.Location.empty())
        return false;
    for (const TSubLocation& sub : location.Location) {
        if (sub.n >= 1000)
            continue;
        const TSavedGameState* state = profile->progress.FindGameState(sub.n);
        if (!state || !IsSubLocationCompleted(sub.n, *state))
            return false;
    }
    return true;
}

// Reads the same flag that marks a spot as finished in ComputeSpotStates, here for the
// sub-location the progress names. False without a profile or a saved state.
bool CGlobalMapHidingDialog::PlayedLastHasEnded() const {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const TSavedGameState* state =
        profile ? profile->progress.FindGameState(profile->progress.sub_location) : nullptr;
    return state && state->sub_location_flag_a;
}

void CGlobalMapHidingDialog::OpenEndOfLocation() {
    auto* end = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "end_location_dialog"));
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // An end dialog that is already showing is left alone, so its values don't change under the
    // player.
    if (!end || !profile || end->visible)
        return;
    // The values are handed over before the dialog opens. A dialog that doesn't take them still
    // opens.
    if (auto* values = dynamic_cast<ILevelEndValues*>(end)) {
        values->SetLevelEndScores(0, profile->score);
        values->SetLevelEndTime(profile->progress.play_time);
    }
    end->Open();
}

// Doesn't close the dialog yet: it notes the result and starts the fade, and OnFadeDone closes it
// when the screen is black. It also wipes the choice and "locked_spot", which is why ClickAt
// starts the fade itself instead of calling this method.
void CGlobalMapHidingDialog::Close(bool ok) {
    if (!visible)
        return;
    chosenSpot = -1;
    chosenGame = -1;
    SetProperty("locked_spot", "");
    closeWithOk = ok;
    closedByCancel = !ok;
    fade.Start(false, false, false, nullptr);
    // Leaving the map with OK while the adventure runs marks the map as seen by this player here.
    if (ok && g_PlayState.adventureReady)
        RecordPlayerFlagInProfile();
}

// Has two endings. After StartTravel it goes on to the next location or, when none is left, to the
// main menu. Otherwise it publishes the choice and closes the dialog. Update also calls it
// directly to pass the map without a fade.
void CGlobalMapHidingDialog::OnFadeDone() {
    if (travel) {
        // Cleared first, so that a later fade to black takes the ordinary ending.
        travel = false;
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const TPlayerBlockDesc* block = location.FindPlayerBlock(g_PlayState.currentPlayer);
        // The sequence is asked by the player block's name, or by the location's technical name
        // when the player has no block.
        const std::string next = g_LocationSequence.GetNextName(block ? block->Name : location.TechName);
        IControllerHost* host = GetControllerHost();
        g_PlayState.pendingLocationName = next;
        g_DeferredDraws.backdrop.SetSprites(nullptr, nullptr, 0, nullptr);
        g_DeferredDraws.backdrop.ClearLayers();
        if (!next.empty()) {
            g_PlayState.pendingEndAction = 0;
            if (host)
                host->ChangeScene(kSceneNextLocation, false);
        } else {
            // No location is left to go on to: the adventure is completed.
            if (profile) {
                profile->progress.adventure_completed = true;
                profile->SaveGame();
            }
            g_PlayState.pendingEndAction = 3;
            if (host)
                host->ChangeScene(kSceneMainMenu, false);
        }
        return;
    }
    // The controller reads the choice when the map closes with OK; -1 starts nothing.
    SetProperty("chosen_game", std::to_string(closeWithOk ? chosenGame : -1).c_str());
    // Both properties are set before CXDialog::Close, so whoever reacts to the closing can read
    // them. When the map is merely passed, a game is chosen without a spot, and this one says "0".
    SetProperty("spot_clicked", closeWithOk && chosenSpot != -1 ? "1" : "0");
    CXDialog::Close(closeWithOk);
    // An end action of 1 set elsewhere survives the closing of the map; other values are cleared.
    if (g_PlayState.pendingEndAction != 1)
        g_PlayState.pendingEndAction = 0;
    if (g_GameParams.global_map)
        SetMapMode(false);
    // The menu was asked for before the fade began; the scene changes here, after the dialog has
    // closed.
    if (menuRequested) {
        menuRequested = false;
        if (IControllerHost* host = GetControllerHost())
            host->ChangeScene(kSceneMainMenu, false);
    }
}

void CGlobalMapHidingDialog::OnMapMenu() {
    if (!visible)
        return;
    // Close wipes the choice, so although the map closes with OK, "chosen_game" becomes -1 and no
    // game starts on the way to the menu.
    Close(true);
    menuRequested = true;
    ControllerUi().RequestMenuMusic();
    ControllerUi().SetRenderOverlay(255);
}

void CGlobalMapHidingDialog::ShowEndComics() {
    const TPlayerBlockDesc* block = location.FindPlayerBlock(g_PlayState.currentPlayer);
    auto* comics = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "comics_dialog"));
    // The pages go to any dialog of that name that takes comic pages; without one the travel starts.
    auto* pages = dynamic_cast<IComicsPages*>(comics);
    if (!block || block->comics_end.empty() || !comics || !pages) {
        StartTravel();
        return;
    }
    // Tells OnEndComicsClosed that these pages were opened from here. The comics dialog is looked
    // up by name and can close on other occasions too, and those are ignored.
    comicsState = 2;
    pages->SetPages(block->comics_end, pack);
    for (int event : {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL})
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, comics, this, &OnComicsClosed);
    comics->Open();
}

void CGlobalMapHidingDialog::OnEndComicsClosed() {
    if (comicsState != 2)
        return;
    // Reset before travelling, so that a further closing event of the comics doesn't start the
    // travel twice.
    comicsState = 0;
    StartTravel();
    g_PlayState.pendingEndAction = 3;
}

void CGlobalMapHidingDialog::StartTravel() {
    fade.Start(false, false, false, nullptr);
    // Makes OnFadeDone take the travel ending once the fade started above reaches black.
    travel = true;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // The sub-location number belongs to the location being left. It is reset and saved right
        // away, before the scene changes.
        profile->progress.sub_location = 0;
        profile->SaveGame();
    }
}

void CGlobalMapHidingDialog::SetMapMode(bool on) {
    // Looked up once and kept. Without the panel the whole method does nothing.
    if (!hudPanel)
        hudPanel = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    CBaseGui* panel = hudPanel;
    if (!panel)
        return;
    const bool freePlay = g_PlayState.freeSearchMode;
    if (g_GameParams.global_map || freePlay) {
        panel->SetVisible(true);
        panel->SetEnabled(true);
    }
    // Play mode gives these back through the controller when the next game starts.
    if (on) {
        ShowChild(panel, "list_game", false, false);
        SetHintButtonEnabled(false);
        for (const char* name : {"NotepadBtn", "NotepadBtnReading", "ButtonSkip"})
            ShowChild(panel, name, false, false);
    }
    if (CBaseGui* pause = panel->FindChild("ButtonPause"))
        pause->SetEnabled(!on);
    // The button that opens the map shows during play only: not on the map itself, not in a game
    // without map mode, and not in free play.
    const bool mapButton = !on && g_GameParams.global_map && !freePlay;
    ShowChild(panel, "ButtonMap", mapButton, mapButton);
    ShowChild(panel, "place_desc", on, on);
    for (const char* name : {"HidingBackGround_add_ex", "HidingBackGround_add_re", "remaining_obj"})
        ShowChild(panel, name, !on, !on);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    const std::wstring timeWord = g_TranslateTable.GetText("Time");
    std::wstring timeText;
    // Relax mode shows its name in place of the play time.
    if (profile->settings.relax_mode) {
        timeText = g_TranslateTable.GetText("Relax Mode");
    } else {
        timeText = timeWord + L": " + FormatPlayTime(profile->progress.play_time);
    }
    SetMapChildText(panel, "text_time_left", timeText);
    SetMapChildText(panel, "text_scores",
                    g_TranslateTable.GetText("Score") + L": " + std::to_wstring(profile->score));
}

// Fills whichever of the two text widgets the dialog has and opens it even if both are missing.
void CGlobalMapHidingDialog::ShowHelp(const std::string& caption, const std::string& text) {
    auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "help_dialog"));
    if (!dialog)
        return;
    std::wstring wide;
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild("rich_text"))) {
        Utf8ToWide(caption, wide);
        w->SetText(wide);
    }
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild("rich_text_level"))) {
        Utf8ToWide(text, wide);
        w->SetText(wide);
    }
    dialog->Open();
}

TGlobalMapSpotState CGlobalMapHidingDialog::EffectiveSpotState(size_t index) const {
    // Works on a copy, so the debug unlock never reaches the stored states, and an index out of
    // range gives a default state. The unlock doesn't touch finished, so a finished spot still
    // leads to its help text.
    TGlobalMapSpotState state = index < spotStates.size() ? spotStates[index] : TGlobalMapSpotState();
    if (g_GlobalMapDebugUnlock)
        state.enabled = true;
    return state;
}

bool CGlobalMapHidingDialog::CurrentLocationPos(qelVector* pos) const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return false;
    for (const TGlobalMapSub& spot : room.location)
        if (spot.n == profile->progress.sub_location) {
            // The offset from the game parameters is added to the spot's position: a spot at (300,
            // 200) with an offset of (0, -40) gives (300, 160). pos is left untouched when false
            // is returned.
            pos->x = spot.position.x + g_GameParams.global_map_curent_anim_pos.x;
            pos->y = spot.position.y + g_GameParams.global_map_curent_anim_pos.y;
            return true;
        }
    return false;
}

void CGlobalMapHidingDialog::SetHintOverlay(bool on) {
    hintOverlay = on;
    // Switching off hides the overlay at once, while switching on lets Update raise the alpha step
    // by step.
    if (!on)
        hintOverlayAlpha = 0.0f;
}

// Finds the spot under the point, classifies the click and carries it out. Travelling and a locked
// spot's reason only record the outcome and start the fade; OnFadeDone publishes it later.
// spotOut, when given, receives the spot's index, or -1 beside the spots.
EGlobalMapClick CGlobalMapHidingDialog::ClickAt(const qelVector& point, int* spotOut) {
    const int index = LocationAtPoint(room, point);
    if (spotOut)
        *spotOut = index;
    if (index < 0)
        return CLICK_NONE;
    const TGlobalMapSub& spot = room.location[static_cast<size_t>(index)];
    const TGlobalMapSpotState state = EffectiveSpotState(static_cast<size_t>(index));
    const EGlobalMapClick action = ClassifySpotClick(state);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    switch (action) {
    case CLICK_TRAVEL: {
        g_SoundManager.PlaySound("location_click", false);
        OnSpotChosen(spot);
        int game = spot.start_game;
        if (spot.is_match3) {
            // A match-3 spot is reported by its game number, the other spots by their own number
            // n.
            chosenSpot = spot.start_game;
            // The board starts afresh: the record kept for its game is dropped.
            if (profile && EraseSpotGameRecord(spot, profile->progress))
                profile->SaveGame();
        } else {
            chosenSpot = spot.n;
            // The player goes on with the game the progress keeps for the sub-location.
            if (profile) {
                if (const TSavedGameState* saved = profile->progress.FindGameState(spot.n)) {
                    auto it = saved->game_by_player.find(g_PlayState.currentPlayer);
                    // With start_game 3 and a stored 5, game 5 goes on; a stored negative number
                    // leaves start_game in place.
                    if (it != saved->game_by_player.end() && it->second >= 0)
                        game = it->second;
                }
                profile->progress.GetInventoryState(g_PlayState.currentPlayer).return_sub_location = spot.n;
                // Outside the map mode the controller starts the sub-location the progress names: the
                // chosen spot's, not the one played last.
                profile->progress.sub_location = spot.n;
            }
        }
        // A negative number becomes 0, because -1 in "chosen_game" would mean that nothing starts.
        chosenGame = game < 0 ? 0 : game;
        // When ChoiceClosesWithOk says no, the map closes as cancelled and OnFadeDone publishes -1
        // instead of the chosen game.
        closeWithOk = ChoiceClosesWithOk();
        closedByCancel = !closeWithOk;
        fade.Start(false, false, false, nullptr);
        break;
    }
    case CLICK_SHOW_WHY: {
        hoveredDisabledSpot = spot.n;
        // The controller brings the map back and asks it to tell why the spot is locked: the spot's own
        // texts, else the rooms its opening waits on.
        std::string caption = spot.disable_caption;
        std::string text = spot.disable_text;
        if (caption.empty())
            caption = "Not yet";
        if (text.empty())
            text = LockedSpotReason(spot, room, location);
        SetProperty("locked_spot", std::to_string(spot.n).c_str());
        // Both texts stay in the dialog while the map is closed. Update shows them after the next
        // opening if "tell_why_locked" was set to "1".
        lockedCaption = caption;
        lockedText = text;
        // Closes as cancelled, so no game starts. "locked_spot" has to last through the fade, and
        // Close would clear it.
        closeWithOk = false;
        closedByCancel = true;
        fade.Start(false, false, false, nullptr);
        break;
    }
    case CLICK_HELP_DISABLED:
        // Outside map mode the click shows nothing, though the action is still returned.
        if (g_GameParams.global_map)
            ShowHelp(spot.disable_caption, spot.disable_text);
        break;
    case CLICK_HELP_FINISHED:
        g_SoundManager.PlaySound("location_end_click", false);
        ShowHelp(spot.finish_caption, spot.finish_text);
        break;
    case CLICK_NONE:
        break;
    }
    return action;
}

// True means that the room has changed and the click is used up. The first open way whose circle
// holds the point decides; if its destination can't be found, the later ways are not tried.
bool CGlobalMapHidingDialog::TakeTransitionClick(const qelVector& point) {
    for (size_t i = 0; i < room.transitions.size() && i < transitionEnabled.size(); ++i) {
        const TTransitionGlobalMap& way = room.transitions[i];
        if (!transitionEnabled[i])
            continue;
        const float dx = point.x - way.position.x;
        const float dy = point.y - way.position.y;
        // The edge of the circle counts as inside: an offset of (3, 4) is a distance of 5 and hits
        // a way with click_radius 5.
        if (std::sqrt(dx * dx + dy * dy) > way.click_radius)
            continue;
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const TPlayerBlockDesc* block = location.FindPlayerBlock(g_PlayState.currentPlayer);
        if (!profile || !block || !block->rooms)
            return false;
        for (size_t r = 0; r < block->rooms->Rooms.size(); ++r)
            if (block->rooms->Rooms[r].room_id == way.dst_room) {
                // Stored before the rebuild, because SetupForLocation reads the room index back
                // from here.
                profile->progress.GetInventoryState(g_PlayState.currentPlayer).value_a = static_cast<int>(r);
                SetupForLocation(location, pack);
                // The rebuild has replaced the room's transitions, so way is no longer valid and
                // the loop must not go on.
                return true;
            }
        return false;
    }
    return false;
}

void CGlobalMapHidingDialog::Update(float dt) {
    CXDialog::Update(dt);
    const bool openFrame = pressOfOpenFrame;
    // Cleared before the early returns below, so that it concerns the first step after opening
    // alone.
    pressOfOpenFrame = false;
    // The map's splash shows as the hint overlay: it comes with the controller's splash countdown and
    // goes when the countdown ends.
    if (splashSeen != g_PlayState.mapSplashRunning) {
        // Acts on a change of the countdown, not on each frame, so an overlay set through
        // SetHintOverlay in between is left as it is.
        splashSeen = g_PlayState.mapSplashRunning;
        SetHintOverlay(splashSeen);
    }
    fade.Update(dt);
    g_AnimationManager.UpdateAnimation(hintAnimation, dt);
    g_AnimationManager.UpdateAnimation(arrowAnimation, dt);
    g_AnimationManager.UpdateAnimation(currentAnimation, dt);
    if (levelMovie)
        levelMovie->Update(dt);
    for (size_t i = 0; i < wayEmitters.size() && i < transitionEnabled.size(); ++i)
        if (transitionEnabled[i])
            g_particleManager.UpdateEmitter(dt, wayEmitters[i]);
    for (int handle : spotEmitters)
        g_particleManager.UpdateEmitter(dt, handle);
    if (hintOverlay) {
        // A copy goes in by address, so dt itself can't be changed by the call.
        float step = dt;
        MoveValueTowards(hintOverlayAlpha, 128.0f, 500.0f, &step);
    }
    // The fade, animations and emitters above are stepped for a hidden map too; help texts, the
    // pass and clicks need a visible one.
    if (!visible)
        return;
    if (tellWhyLocked && fade.alpha <= 0.0f) {
        // Cleared before the card opens, so the reason is told once.
        tellWhyLocked = false;
        ShowHelp(lockedCaption, lockedText);
    }
    // Outside the map mode the map is only a pass: it closes at once and play goes on in the room played
    // last, unless the player left a room through the in-game menu and comes back to choose where to play,
    // or that room has ended (a room of two players ends at its second win and leads here): a finished
    // room is not entered again.
    if (!g_GameParams.global_map && !g_PlayState.freeSearchMode && !locationComplete &&
        !g_PlayState.mapWaitsForChoice && !PlayedLastHasEnded()) {
        // The pass skips the fade-out: the fade is reset and OnFadeDone is called directly below.
        fade.Reset();
        SetMapChildText(hudPanel, "place_desc", L"");
        if (hudPanel)
            hudPanel->SetVisible(true);
        closeWithOk = true;
        if (chosenGame < 0)
            if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
                bool hasState = false;
                const int level = GetGlobalMapLevel(profile->progress, g_PlayState.currentPlayer, &hasState);
                // The game kept for the player in the sub-location played last goes on. Without a
                // stored one the level is -1, and game 0 starts.
                chosenGame = level < 0 ? 0 : level;
            }
        OnFadeDone();
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    // An index into room.location, or -1 when the pointer is over no spot.
    hovered = LocationAtPoint(room, qelVector{x, y});
    const bool down = g_GuiManager.Mouse().held;
    // The press edge comes from the event queue too, so that a tap (press and release between two frames,
    // never seen held) counts.
    const bool press = (g_GuiManager.Mouse().pressed && !openFrame) || (down && !mouseWasDown);
    // While the map fades out after a choice, further clicks are not taken.
    if (press && fade.state != 1) {
        const qelVector point{x, y};
        // Ways to other rooms come first. A click that changed the room must not be tried on the
        // new room's spots as well.
        if (!TakeTransitionClick(point))
            ClickAt(point);
    }
    // Kept for the next step, which takes a held button as a new press only if it was up here.
    mouseWasDown = down;
}
