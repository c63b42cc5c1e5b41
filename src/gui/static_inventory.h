// CStaticInventory: an inventory with fixed places. Every object sits at its description's
// "inventory_slot"; the reserved places are always shown with their background; an element shows how far
// its collection is filled and the item's reserve count; a full place is replaced by its complete object.
#pragma once

#include "gui/inventory.h"

#include <set>

class CStaticInventory : public CInventory {
public:
    CStaticInventory() = default;
    ~CStaticInventory() override = default;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void ClearElements() override;
    void RebuildItems() override;
    void GetElementPosByName(qelVector* out, const std::string& elementName, bool current) override;
    void CompleteSlots() override;
    bool CanDragElement(int index) override;
    float GetElementFillPercent(int index) override;
    void RenderElementInfo(int index, qelVector pos) override;
    void RenderElementParticles() override;
    bool ServesMatch3Board() override { return IsMatch3Game(); }
    virtual bool IsMatch3Game();

    void CreateReserveElements();
    qelSprite* GetSlotBackSprite(int place);

    int reservedPlaces = 0;
};
