// The one play-state object.
#include "controller/play_state.h"

#include "engine/qel_resource_manager.h"

TPlayState g_PlayState;
