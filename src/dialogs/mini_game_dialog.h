// The main menu's list of the mini-games the player has reached: six slots "G1" to "G6", each with the
// caption "GT1" to "GT6" giving the game's name and how many of its levels are open; choosing one starts
// the mini-games mode with that game. The entry "G0" (caption "GT0": the level the player stands at)
// plays the whole list in order from the player's place, the only way in which the mode shows its part
// map.
#pragma once

#include "gui/xdialog.h"

#include <map>

class TProfile;
struct TMiniGameLevel;

constexpr int kMiniGameSlots = 6;

// The level of the mini-games list the player stands at: the one the profile's mini-games file names
// (by its title, or its layout when it has none), else the first level that counts for the mode's parts
// (CMiniGameLevelList::PlaceOf); null without levels.
TMiniGameLevel* CurrentMiniGameLevel(const TProfile& profile);

class CMiniGameDialog : public CXDialog {
public:
    CMiniGameDialog() = default;
    CMiniGameDialog(const CMiniGameDialog&) = default;
    CMiniGameDialog& operator=(const CMiniGameDialog&) = default;
    ~CMiniGameDialog() override;

    bool Init() override;
    void Open() override;

    // A click on a slot's button: the mini-games mode starts with the slot's game; on "G0" it plays the
    // whole list from the player's place.
    void OnGameButton(CBaseGui* button);

    // Slot (1 to 6) to the first level of its game reached by the player; null when locked.
    std::map<int, TMiniGameLevel*> slots;
    // The level the whole list resumes at; null without a profile or levels ("G0" locked).
    TMiniGameLevel* place = nullptr;
};
