// The play toolbar's hint button "ButtonHint": one global binding, a mode that can take the button out of
// the player's hands, the profile's hint-button setting, and the particle effect played on the button when
// a hint becomes available again.
#pragma once

#include "engine/qel_vector.h"

class CButton;

// 0 normal (visibility and state follow the calls and the profile), 1 hidden but enabled, 2 hidden and
// disabled. While the mode is not 0, SetHintButtonEnabled and SetHintButtonVisible are ignored.
enum : int { HINT_BUTTON_NORMAL = 0, HINT_BUTTON_HIDDEN = 1, HINT_BUTTON_HIDDEN_DISABLED = 2 };

// The binding, the mode and the hint effect's emitter (-1 while none).
struct THintButtonState {
    CButton* button = nullptr;
    int mode = HINT_BUTTON_NORMAL;
    int effect = -1;
};

extern THintButtonState g_HintButton;

// Finds "ButtonHint" in the toolbar (nothing without a toolbar; null when the toolbar lacks it).
void BindHintButton();
CButton* GetHintButton();
// Where the toolbar draws the hint button (its position in the toolbar plus the toolbar's origin).
qelVector GetHintButtonScreenPos();
int GetHintButtonMode();
void SetHintButtonMode(int mode);
void SetHintButtonEnabled(bool enabled);
void SetHintButtonVisible(bool visible);
// Sets visible, then enabled, whatever the mode (the profile's setting still hides the button).
void ShowHintButton(bool visible, bool enabled);
bool IsHintButtonShown();
// The button's state; 4 (the unavailable look) without a button.
int GetHintButtonState();
void SetHintButtonState(int state);
// Creates the hint effect once, places it on the button and plays it once.
void StartHintEffect();
// Advances the hint effect; once it is over its particles are left to die out.
void UpdateHintEffect(float dt);
void DestroyHintEffect();
// Draws an enabled button at its place on the toolbar, then the hint effect.
void RenderHintButton();
