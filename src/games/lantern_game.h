// CFindObjectLantern: a hidden-object scene in darkness (game type 6), lit by a lantern that follows the
// mouse; hints are drawn with the game's own alpha and misses leave no mark.
#pragma once

#include "games/find_object.h"

class qelSprite;

class CFindObjectLantern : public CFindObject {
public:
    // The lantern's scale over its sprite: the light circle covers a large part of the screen.
    static constexpr float kLanternScale = 16.0f;

    // The hidden-object start; the lantern sprite of the global resources, the hint alpha from the
    // game's "hint_alpha" parameter (0 when missing) and the lantern in the middle of the screen.
    bool Init() override;
    // The hidden-object update; over no field of the game the normal cursor is shown.
    void Update(float dt) override;
    // The hidden-object effects, then the darkness: the lantern sprite centred on the mouse, and the
    // right menu's "HidingBackGround" drawn over it so the menu stays readable.
    void RenderEffects() override;
    int GetHintAlpha() override { return hintAlpha; }
    bool ShowsWrongClick() override { return false; }

    qelSprite* lanternSprite = nullptr;
    float lanternX = 512.0f;
    float lanternY = 384.0f;
    int hintAlpha = 255;
};
