// CInventory: the toolbar inventory, a multi-element strip whose elements mirror the player's inventory
// list (counts, collected parts of combined objects), with open and close animations, a description line,
// the item text beside the hovered item and the dragged item drawn at the pointer.
#pragma once

#include "gui/multi_element.h"

class CText;

// Open states.
enum : int {
    INVENTORY_OPENING = 0,
    INVENTORY_OPENING_FOR_OBJECT = 1,
    INVENTORY_CLOSING = 2,
    INVENTORY_OPEN = 3,
    INVENTORY_CLOSED = 4,
    INVENTORY_OPEN_WAITING = 5,
};

class CInventory : public CMultiElement {
public:
    CInventory() = default;
    ~CInventory() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void RenderDragItem() override;
    void RebuildItems() override;
    void GetElementOffset(int index, qelVector* out) override;
    void RenderElementInfo(int index, qelVector pos) override;
    void RenderDragEffect(qelVector pos) override;

    void AddObjectItem(const std::string& objectName, int count, int slot, int partsUsed, bool withParticle,
                       int gameNumber);
    void RefreshItemByName(const std::string& objectName, int count, int partsUsed, bool withParticle);
    void OnItemsChanged() {}
    void SetOpenState(int state) { openState = state; }

    CText* descWidget = nullptr;
    int openAnim = -1;
    int closeAnim = -1;
    qelSprite* closedSprite = nullptr;
    float animX = 0.0f;
    float animY = 0.0f;
    float itemTextX = 0.0f;
    float itemTextY = 0.0f;
    float dragFxX = 0.0f;
    float dragFxY = 0.0f;
    int dragEffect = -1;
    bool drawDraggedItem = true;
    int openState = INVENTORY_CLOSED;
    // An item whose element waits for the strip's refresh: set when the player's list changes without the
    // strip being rebuilt (a won window game's rewards); the field games' update refreshes and clears it.
    std::string pendingRefreshName;

protected:
    // Shared by the inventories: the hover sprite beside the sprite a description's "sprite_icon" names.
    static qelSprite* LoadHoverSprite(const std::string& spriteName);
    void UpdateInventory(float dt);
    void RenderInventory();

private:
    void UpdateQuickShotKey();
    bool pHeldLastFrame_ = false;
};

// Where the inventory's quick screenshot (the P key with cheats on) is written: the user's documents
// folder. Tests replace the writer to see the call without a drawing device.
using TQuickShotWriter = void (*)(const std::string& path);
extern TQuickShotWriter g_QuickShotWriter;
std::string GetQuickShotPath();
