// CFindSilhouette: a hidden-object scene (game type 2) whose list shows the silhouettes of the objects to
// find, each with how many are still wanted, in four tall rows.
#pragma once

#include "games/find_object.h"

#include <string>

class CFindSilhouette : public CFindObject {
public:
    // The height of a silhouette row and the offsets of the count drawn beside the silhouette.
    static constexpr float kRowHeight = 75.0f;
    static constexpr float kCountOffsetX = 70.0f;
    static constexpr float kCountOffsetY = 10.0f;

    // The list widget gets back the row height it had before the game started.
    ~CFindSilhouette() override;
    // Four rows are visible; the hidden-object start, then the list widget's rows become tall.
    bool Init() override;
    // The hidden-object update; the rows stay tall whatever the update did to the list.
    void Update(float dt) override;
    // Whether a row among the first visible ones carries the description.
    bool IsInVisibleSearchList(const THidingObjectDesc* desc) override;
    // Whether the description listed under that type (or name) has objects in the scene.
    bool HasObjectsNamed(const std::string& type) override;
    // A row with the description's silhouette and the number still wanted of it (at most what the scene
    // holds) as its text; nothing without a silhouette or without objects.
    void FillSearchListLine(const THidingObjectDesc* desc, CBaseListBox* list, int count) override;
    // The number of objects of the description in the scene; false when there are none.
    bool CountObjectsOfDesc(const THidingObjectDesc* desc, int* count);

    // The list widget's row height and rows per column before the game, restored when it ends (the tall
    // rows go into as many columns as the list's height needs). The finds a row subtracts are
    // the game's own found counts, which the saved game keeps: a continued room counts what was found.
    CBaseListBox* tallList = nullptr;
    float savedRowHeight = 0.0f;
    int savedRowsPerColumn = 1;
};
