// CFindDistinction: a spot-the-difference scene (game type 4) on two pictures, each a field of the scene: a
// click in either picture counts at the same place of the other, and every found difference gets a sign
// that fades in. The pointer stays in the right-hand picture (the field holding the point (700, 10)), and its
// picture is drawn again at the same place of the left one.
#pragma once

#include "games/find_object.h"

#include <vector>

class qelSprite;

class CFindDistinction : public CFindObject {
public:
    // Alpha units per second a new sign gains until it is fully opaque.
    static constexpr float kSignFadeSpeed = 100.0f;
    // A point of the right-hand picture.
    static constexpr float kRightProbeX = 700.0f;
    static constexpr float kRightProbeY = 10.0f;
    // The cursor over a picture where no difference is under the pointer.
    static constexpr int kSearchCursor = 4;

    struct TSign {
        float x = 0.0f;
        float y = 0.0f;
        float alpha = 0.0f;
    };

    ~CFindDistinction() override;
    // The hidden-object start and the found sign "spt_sign_found" of the global resources.
    bool Init() override;
    // The hidden-object update; unless a dialog is open, the pointer is kept in the right-hand picture
    // and the signs fade in.
    void Update(float dt) override;
    // The cursor over the pictures (the search cursor, the plain one over a difference), its picture again
    // in the left-hand picture, and each sign at its place with its alpha.
    void RenderOverScene() override;
    // The scene as it stands; a saved state is a success.
    bool SaveState(TSavedGameState& state) override;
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

    // Whether the pointer's picture shows again in the left-hand picture for the mouse at (mx, my), and
    // where: the same offset from the first game field's corner as the mouse from that of the game's field
    // under it. Only over a picture, with no dialog open and the search cursor chosen.
    bool MirroredCursorAt(float mx, float my, qelVector* at);
    // Keeps the pointer right of the right-hand picture's left edge (by half the cursor's width).
    void KeepPointerInRightPicture();

    std::vector<TSign> signs;
    qelSprite* signSprite = nullptr;
};
