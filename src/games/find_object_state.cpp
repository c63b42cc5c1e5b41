// CFindObject: the saved "Scene" state and the initial layout of the record.
#include "games/find_object.h"

#include "controller/controller_log.h"
#include "controller/hint_particle.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/hint_button.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "support/shell_state.h"
#include "world/object_desc.h"
#include "world/scene_description.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <memory>

namespace {

// The scene text of the game, or empty when none could be written.
std::string SceneText(CBaseGame* game) {
    char* text = nullptr;
    if (!SceneDescriptionToText(&text, game) || !text)
        return std::string();
    std::unique_ptr<char[]> owned(text);
    return std::string(text);
}

} // namespace

bool CFindObject::SaveState(TSavedGameState& state) {
    std::string text = SceneText(this);
    if (text.empty())
        return false;
    state.scene_text = text;
    state.state_text = text;
    return true;
}

bool CFindObject::SaveSecondState(TSavedGameState* state) {
    if (!state)
        return false;
    std::string text = SceneText(this);
    if (text.empty())
        return false;
    state->start_scene_text = text;
    return true;
}

bool CFindObject::LoadSavedState(TSavedGameState* state, bool fromOpening) {
    if (!state)
        return false;
    const std::string* text = &state->scene_text;
    if (fromOpening && !isSubGame)
        text = &state->start_scene_text;
    if (text->empty())
        return false;
    int unmade = 0;
    return ApplySceneDescription(text->c_str(), this, &unmade) && ScenePlayable(unmade, state->game_path);
}

bool CFindObject::LoadInitialState(TGame* value) {
    if (!value)
        return false;
    int unmade = 0;
    bool ok = LoadSceneDescription(value->path.c_str(), nullptr, this, &unmade);
    OnInitialStateLoaded();
    return ok && ScenePlayable(unmade, value->path);
}

bool CFindObject::ScenePlayable(int unmadeObjects, const std::string& source) {
    // Objects the layout places but the object list does not describe, or objects whose picture is
    // missing, leave a scene that cannot be played as made: its find list would lose them (an empty
    // list is won before the first click) or keep them where nothing can be seen or clicked.
    if (unmadeObjects > 0) {
        ControllerLog(
            "The scene of \"%s\" places %d object(s) its location's object list does not describe\n",
            source.c_str(), unmadeObjects);
        return false;
    }
    const std::string picture = FindMissingObjectPicture(this);
    if (!picture.empty()) {
        ControllerLog("The scene of \"%s\" shows an object whose picture \"%s\" could not be loaded\n",
                      source.c_str(), picture.c_str());
        return false;
    }
    return true;
}
