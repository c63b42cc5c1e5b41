// CFindPairObject: a hidden-object scene (game type 7) whose objects are taken two at a time: a click selects
// an object, a click on a second object of the same type takes the pair. The game's description shows in
// the right menu's "place_desc".
#pragma once

#include "games/find_object.h"

#include <map>
#include <set>
#include <string>

class CFindPairObject : public CFindObject {
public:
    ~CFindPairObject() override;
    // The hidden-object start, then the description shown; true only when the list of things to find has
    // at least eight entries and some type has a pair in the scene.
    bool Init() override;
    // The hidden-object update; the description stays shown, and a selection whose object left the scene
    // is dropped.
    void Update(float dt) override;
    // Whether the scene holds two or more objects of the type; their set is kept under the type.
    bool HasObjectsNamed(const std::string& type) override;
    // A click on an object: the pair's second object is found (its partner leaves the scene); the click
    // that selects the first, or clicks it again, is taken too.
    bool TakeClickedObject(CWorldObject* object) override;
    // The search list counts pairs: what is still to find of a description is its pairs in the scene.
    bool CountObjectsNamed(const THidingObjectDesc* desc, int* count, CBaseGame* game) override;
    // With a selection the hint points at a partner of the selected object.
    CWorldObject* FindHintTarget(CWorldObject** second, int gameN) override;

    // The pair rule for a clicked object: true when it completes a pair with the selected object, which
    // then leaves the scene; otherwise it may become the selection (or clear it when it is not listed).
    bool OnPairClicked(CWorldObject* object);
    // Without a selection the object nearest the view's centre; with one, one of the other objects of the
    // selected object's description chosen at random, or null.
    CWorldObject* FindPartnerForHint();
    // The number of pairs of the description's type in the scene; false when it has none.
    bool CountPairs(const THidingObjectDesc* desc, int* count);

    std::map<std::string, std::set<CWorldObject*>> pairs;
    CBaseGui* placeDescription = nullptr;
    CWorldObject* selected = nullptr;
};
