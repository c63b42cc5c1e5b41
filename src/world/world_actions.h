// The scenario actions a state's "mode" text selects and the names of the state events.
#pragma once

#include <string>

enum EWorldAction {
    kActionToInventory = 0,
    kActionClick = 1,
    kActionDialogActive = 4,
    kActionPersDialog = 5,
    kActionAutoPlayGame = 7,
    kActionCombineObjOnCreate = 8,
    kActionSwapSpriteStates = 10,
    kActionWaitTime = 11,
    kActionScrollToBackScreen = 13,
    kActionEarthquake = 19,
};

constexpr int kWorldActionCount = 25;
constexpr int kStateEventCount = 3;

// The action names in table order; the index is the action number kept in a state.
extern const char* const g_worldActionNames[kWorldActionCount];
// "BEGIN_MOVIE", "END_MOVIE", "ITERATE_OBJECT".
extern const char* const g_stateEventNames[kStateEventCount];

// The index of the first action name, in table order, that occurs anywhere in the text; -1 for none.
int FindObjectActionIndex(const std::string& text);
