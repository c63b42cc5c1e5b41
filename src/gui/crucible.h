// CTiegel: the crucible, a tool the player picks up from the button "TiegelButton" of the right-hand menu
// and drops onto a scene object that takes it; after a drop it rests for the object's time and fades in,
// after a miss it flies back to its place.
#pragma once

#include "engine/qel_vector.h"

class CBaseGui;
class qelSprite;

// Crucible states.
enum : int { CRUCIBLE_REST = 0, CRUCIBLE_DRAGGING = 1, CRUCIBLE_RETURNING = 2 };

// The crucible's description file.
constexpr const char* kCrucibleFile = "Data/Scripts/Game/Tiegel.xml";

class CTiegel {
public:
    static bool Create(const char* path = kCrucibleFile);
    static CTiegel* GetInstance();
    static void DestroyInstance();

    void SetActive(bool on);
    void SetHighlight(bool on);
    // Click handler of the button: picks the crucible up when it rests at full alpha.
    static void UpdateReadyState(void* source, void* userData);
    void PickUp();
    qelVector GetPosition() const;
    void Update(float dt);
    void Render();
    void RenderDrag();
    // Drops the dragged crucible in the given game (see the source for the rules); true on a hit.
    bool TryDropOn(void** outObject, void* game);
    bool Load(const char* path = kCrucibleFile);

    CBaseGui* button = nullptr;
    qelSprite* backSprite = nullptr;
    float backX = 0.0f;
    float backY = 0.0f;
    qelSprite* frontSprite = nullptr;
    float frontX = 0.0f;
    float frontY = 0.0f;
    qelSprite* dragSprite = nullptr;
    float baseX = 0.0f;
    float baseY = 0.0f;
    bool shown = false;
    float dragX = 0.0f;
    float dragY = 0.0f;
    int state = CRUCIBLE_REST;
    float restTimer = 0.0f;
    float alpha = 255.0f;
};
