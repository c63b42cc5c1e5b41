// The mini-games of this library in the controller's factory, each by its type number.
#pragma once

// Registers the mini-game classes of this library by type number into the controller's factory.
void RegisterMiniGameTypes();
