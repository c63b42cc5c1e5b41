// The mini-games of this library in the controller's factory, each by its type number.
#pragma once

#include "controller/game_factory.h"

#include <span>

// The mini-game classes of this library by type number, as RegisterMiniGameTypes enters them in the factory.
std::span<const TGameTypeEntry> MiniGameTypes();
// Registers the mini-game classes of this library by type number into the controller's factory.
void RegisterMiniGameTypes();
