// CRevertXO (game type 43): a hidden-object scene played backwards. The objects of its "finds" list go
// into the player's inventory when the game starts, and each must be used on the scene object whose state
// accepts it. The game ends one second after the inventory was first seen empty; without an inventory
// widget it looks at the player's inventory list instead. A strip that shows nothing while the player still
// holds one of the game's items is out of date, not empty.
#pragma once

#include "games/find_object.h"

#include <string>

class CRevertXO : public CFindObject {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool Init() override;
    void Update(float dt) override;
    void BuildSearchList() override;
    void OnInitialStateLoaded() override { forceFindList = true; }
    bool UsesFindList() override { return false; }
    CWorldObject* ClickObject() override;
    // The hint points at the object that takes the inventory's first item, when one does.
    CWorldObject* FindHintTarget(CWorldObject** second, int gameN) override;

    // The name of the inventory's first item: the widget's first element, or without the widget the
    // player's list's first entry; empty when there is none.
    static std::string FirstInventoryItem(bool* inventoryKnown);
    // Whether the player's list still holds an item this game handed out (its kind and game number).
    bool HoldsHandedOutItem() const;

    // 0 while playing, 9 once the inventory was seen empty.
    int endState = 0;
    unsigned emptySince = 0;
};
