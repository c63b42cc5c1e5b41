// CFindPairMiniGame (game type 15): pairs of a hidden-object scene's own objects. A press chooses an object;
// a press on a second object with the same pair key (the placed object's "hide_mutex_secret") collects both
// and scores 50, any other press drops the choice. Decoration objects are never chosen. Over once no
// object of this game's fields that counts is left. The scene, its saving and its drawing are the
// hidden-object game's.
#pragma once

#include "games/find_object.h"

class CFindPairMiniGame : public CFindObject {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool Init() override;
    void Update(float dt) override;
    bool IsFinished() override { return NoPairsLeft(); }
    bool IsCompleted() override { return completed; }
    bool SaveState(TSavedGameState& state) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool RendersWorldObjectsAfter() override { return false; }
    bool ForcesMiniWindowBackground() override { return true; }

    // Collects both objects when their pair keys are equal (50 points); the choice is dropped either way.
    void TryPair(CWorldObject* a, CWorldObject* b);
    // Whether no object with a description that is not decoration is left in this game's fields.
    bool NoPairsLeft();
    // Whether an object can be chosen: it is not flagged as decoration.
    static bool IsChoosable(const CWorldObject* object);

    CWorldObject* hoveredObject = nullptr;
    CWorldObject* firstObject = nullptr;
    bool mouseWasDown = false;
};
