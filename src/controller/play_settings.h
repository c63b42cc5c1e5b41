// Two toolbar services of the play screen: the difficulty choice applied to the profile's settings with
// the hint animation that goes with it, and the screen shake that world objects start.
#pragma once

#include "engine/qel_vector.h"

class IAdventureGame;
class TProfile;
struct TProfileSettings;

// The custom difficulty's values, in the order the custom-difficulty dialog hands them over.
struct TCustomDifficulty {
    bool tutorial = true;
    bool activeTaskIndication = true;
    bool sparklesOnActiveAreas = true;
    bool sparklesOnHiddenObjects = true;
    bool hintButton = true;
    float hintSeconds = 0.0f;
    bool skipButton = true;
    float skipSeconds = 0.0f;
};

// The custom difficulty's options written into a profile's settings.
void ApplyCustomDifficulty(TProfileSettings& settings, const TCustomDifficulty& custom);

// Applies difficulty d (0 easy, 1 normal, 2 hard, 3 custom) to the profile's settings; nothing without a
// profile. A hint already charged at the old recharge time stays charged. Easy and normal replace the hint
// animation (the global hintAnimation) by a new "hint_anim" or "hint_anim_norm" that keeps the old one's
// frame and playing state; hard stops the tutorial, deletes the hint animation and sets hintAnimPending.
void ApplyDifficulty(int d, TProfile* profile, const TCustomDifficulty& custom, bool& hintAnimPending);

// The screen shake: the scene's draw offset swings on both axes around the offset it had when the shake
// started while the amplitude decays, and the running game zooms in slightly; afterwards the zoom moves
// back to 100 %.
class CViewShift {
public:
    // Starts a shake unless one runs.
    void Start(float amplitude);
    // One frame: moves drawOffset and the game's zoom.
    void Update(float dt, IAdventureGame* game);

    bool running = false;
    bool zoomRestoring = false;
    qelVector savedOffset;
    float amplitude = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    bool movingX = false;
    bool movingY = false;
    bool signX = false;
    bool signY = false;
};
