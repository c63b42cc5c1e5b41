// The controller's answers to the play screen's toolbar, menu and dialog buttons that the controller core
// does not bind itself. Bound once the play screen's widgets are loaded.
#pragma once

class CGameController;

void WireControllerCallbacks(CGameController& controller);
