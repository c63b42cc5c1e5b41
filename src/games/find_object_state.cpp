// CFindObject: the saved "Scene" state and the initial layout of the record.
#include "games/find_object.h"

#include "controller/game_controller_state.h"
#include "controller/hint_particle.h"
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

bool CFindObject::SaveState(TSavedGameState* state) {
    if (!state)
        return false;
    std::string text = SceneText(this);
    if (text.empty())
        return false;
    state->scene_text = text;
    state->state_text = text;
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
    return ApplySceneDescription(text->c_str(), this);
}

bool CFindObject::LoadInitialState(TGame* value) {
    if (!value)
        return false;
    bool ok = LoadSceneDescription(value->path.c_str(), nullptr, this);
    OnInitialStateLoaded();
    return ok;
}
