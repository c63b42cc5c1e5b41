// The game-screen widgets' services over the world-object manager and the media managers; the running
// game's questions keep their "no game" answers until the game controller answers them.
#pragma once

class IGameScreenServices;

// The shell's instance of the game-screen services (installed at start-up).
IGameScreenServices& ShellGameScreenServices();
// Registers the game-screen widget classes and installs the services.
void InstallGameScreen();
