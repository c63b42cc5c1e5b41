// CAllToInventoryGame: a hidden-object scene (game type 25) in which every object goes into the
// inventory. CCoincidenceObjects: a hidden-object scene (game type 3) that shows a description of the
// place beside its list; its list rows are the game interface's named rows.
#pragma once

#include "games/find_object.h"

class CAllToInventoryGame : public CFindObject {
public:
    ~CAllToInventoryGame() override;
    // The scene's update; the game counts as finished and completed only once nothing that goes to the
    // inventory is left in the scene and no object is still flying there. Nothing runs while a dialog is
    // open.
    void Update(float dt) override;
    // Whether an object of this game's fields still offers, in its current state, to go to the inventory.
    bool HasObjectsLeftForInventory();
};

class CCoincidenceObjects : public CFindObject {
public:
    CCoincidenceObjects();
    // The hidden-object start, then the right menu's "place_desc" shows the game's description text.
    bool Init() override;

    CBaseGui* placeDescription = nullptr;
};
