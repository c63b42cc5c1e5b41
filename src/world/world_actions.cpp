// The scenario action table and the state event names.
#include "world/world_actions.h"

// Turns a state's mode text into an action number by searching it for these names, so their order
// must match the action constants.
const char* const g_worldActionNames[kWorldActionCount] = {
    "ToInventory",
    "Click",
    "ActiveAny",
    "ActiveDrag",
    "DialogActive",
    "PersDialog",
    "GroupObj",
    "AutoPlayGame",
    "CombineObjOnCreate",
    "NextLocationStart",
    "SwapSpriteStates",
    "WaitTime",
    "MoviePlay",
    "ScrollToBackScreen",
    "AviPlay",
    "CreatePalette",
    "ToBrush",
    "ToPaint",
    "CreateTiegel",
    "Earthquake",
    "AddToNotepad",
    "ExtraContentOpenWallpaper",
    "ExtraContentOpenConceptArt",
    "ExtraContentOpenFreeSearch",
    "ExtraContentOpenPuzzle",
};

// CWorldObject::ActivateState fires event 2, so "ITERATE_OBJECT" must stay third.
const char* const g_stateEventNames[kStateEventCount] = {"BEGIN_MOVIE", "END_MOVIE", "ITERATE_OBJECT"};

int FindObjectActionIndex(const std::string& text) {
    // The lowest index wins, not the earliest position: "MoviePlay Click" gives 1, not 12.
    for (int i = 0; i < kWorldActionCount; ++i)
        if (text.find(g_worldActionNames[i]) != std::string::npos)
            return i;
    return -1;
}
