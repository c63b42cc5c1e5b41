// The one play-state object and its reset.
#include "controller/game_controller_state.h"

#include "engine/qel_resource_manager.h"
#include "profiles/achievements.h"

TPlayState g_PlayState;

void ResetPlayState() {
    g_PlayState = TPlayState();
    g_PlayState.drawOffset = qelVector();
    g_ScoreCounter.Reset();
}
