// CFindDistinction: a spot-the-difference scene (game type 4) on two pictures, each a field of the scene: a
// click in either picture counts at the same place of the other, and every found difference gets a sign
// that fades in.
#pragma once

#include "games/find_object.h"

#include <vector>

class qelSprite;

class CFindDistinction : public CFindObject {
public:
    // Alpha units per second a new sign gains until it is fully opaque.
    static constexpr float kSignFadeSpeed = 100.0f;

    struct TSign {
        float x = 0.0f;
        float y = 0.0f;
        float alpha = 0.0f;
    };

    ~CFindDistinction() override;
    // The hidden-object start and the found sign "spt_sign_found" of the global resources.
    bool Init() override;
    // The hidden-object update; unless a dialog is open, the signs fade in.
    void Update(float dt) override;
    // Each sign at its place, with its alpha.
    void RenderOverScene() override;
    // The scene as it stands; a saved state is a success.
    bool SaveState(TSavedGameState* state) override;
    // The pictures keep no starting scene of their own.
    bool SaveSecondState(TSavedGameState*) override { return false; }
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool RendersWorldObjectsAfter() override { return false; }
    // The object at the point, else the first object of another field at the same place of that field.
    CWorldObject* ObjectAtPoint(float x, float y, CBaseGame* game, bool flag) override;
    using CFindObject::ObjectAtPoint;
    // The whole list is shown.
    int GetVisibleListLength() override { return 10000; }
    // A found difference: a new sign over the middle of its picture.
    void OnObjectMarked(CWorldObject* object) override;

    // The points of the other fields of the scene (in field order) at the same offset from their top-left
    // corner as (x, y) from that of this game's field holding it; empty when no field of the game holds it.
    std::vector<qelVector> MirroredPoints(float x, float y);

    std::vector<TSign> signs;
    qelSprite* signSprite = nullptr;
};
