#include "controller/controller_callbacks.h"

#include "controller/game_controller.h"

void WireControllerCallbacks(CGameController& controller) {
    (void)controller;
}
