// The main menu's list of the mini-games the player has reached: six slots "G1" to "G6", each with the
// caption "GT1" to "GT6" giving the game's name and how many of its levels are open; choosing one starts
// the mini-games mode with that game.
#pragma once

#include "gui/xdialog.h"

#include <map>

class TProfile;
struct TMiniGameLevel;

constexpr int kMiniGameSlots = 6;

// The level of the mini-games list the player stands at: the one the profile's mini-games file names
// (by its title, or its layout when it has none), else the list's first level; null without levels.
TMiniGameLevel* CurrentMiniGameLevel(const TProfile& profile);

class CMiniGameDialog : public CXDialog {
public:
    CMiniGameDialog() = default;
    CMiniGameDialog(const CMiniGameDialog&) = default;
    CMiniGameDialog& operator=(const CMiniGameDialog&) = default;
    ~CMiniGameDialog() override;

    bool Init() override;
    void Open() override;

    // A click on a slot's button: the mini-games mode starts with the slot's game.
    void OnGameButton(CBaseGui* button);

    // Slot (1 to 6) to the first level of its game reached by the player; null when locked.
    std::map<int, TMiniGameLevel*> slots;
};
