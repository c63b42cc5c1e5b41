/*
 * Two variants of the hidden-object game. The first lets the inherited Update judge the scene,
 * then withholds the finished and completed flags while an object of its own still has the
 * to-inventory action. The second runs the inherited Init and then shows a description text in the
 * right menu.
 */
#include "games/collect_all_game.h"

#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "schemas/locations.h"
#include "support/localization.h"
#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

CAllToInventoryGame::~CAllToInventoryGame() = default;

bool CAllToInventoryGame::HasObjectsLeftForInventory() {
    for (auto& [index, field] : g_worldObjectManager.fields) {
        // The manager holds the fields of other games too, and their objects must not keep this
        // one open.
        if (field.owner != this)
            continue;
        for (CWorldObject* o : field.objects)
            if (o && o->GetStateAction() == kActionToInventory)
                return true;
    }
    return false;
}

void CAllToInventoryGame::Update(float dt) {
    if (GetTopDialog() != nullptr)
        return;
    CFindObject::Update(dt);
    // Both flags are saved and cleared first, so the early return leaves them false while objects
    // remain; completed comes back only when no flight is under way either.
    const bool wasFinished = finished;
    const bool wasCompleted = completed;
    finished = false;
    completed = false;
    if (HasObjectsLeftForInventory())
        return;
    if (flyingObjects.empty() && wasCompleted) {
        finished = true;
        completed = true;
    }
    if (wasFinished)
        finished = true;
}

CCoincidenceObjects::CCoincidenceObjects() {
    gameState = 3;
}

bool CCoincidenceObjects::Init() {
    CFindObject::Init();
    placeDescription = rightMenu ? rightMenu->FindChild("place_desc") : nullptr;
    if (placeDescription) {
        // The controller hands the key over for a mini-window; a scene of its own reads it from its record.
        std::string key = descriptionKey;
        if (key.empty() && record)
            key = record->game_desc_local;
        // An empty key clears the text instead of being looked up.
        if (auto* text = dynamic_cast<CText*>(placeDescription))
            text->SetText(key.empty() ? std::wstring() : g_Localization.GetText(key.c_str()));
        // The hidden-object start hides the widget; here it is the point of the scene.
        placeDescription->SetVisible(true);
    }
    return true;
}
