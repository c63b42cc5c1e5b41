// The one play-state object.
#include "controller/game_controller_state.h"

#include "engine/qel_resource_manager.h"

TPlayState g_PlayState;
