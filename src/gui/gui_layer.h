// The GUI layers: every screen's widgets form one layer, loaded from its layout file when the screen's scene
// starts. Game code looks widgets up by layer and name, so the numbers below are the ones the layers are
// stored and compared under; their values must not change.
#pragma once

enum EGuiLayer : int {
    // No current layer: before the first scene, and after a reset.
    GUI_LAYER_NONE = -1,
    // The mini-games mode: its menu and the puzzles' buttons.
    GUI_LAYER_MINI_GAMES = 0,
    // The main menu and its dialogs (profiles, records, settings, the exit question).
    GUI_LAYER_MAIN_MENU = 1,
    // The adventure's play screen: the toolbar, the inventory, the right-hand menu and every game dialog.
    GUI_LAYER_ADVENTURE = 2,
    // The start-up splash.
    GUI_LAYER_SPLASH = 3,
    // Current while the main menu plays its intro movie, so the menu's controls are neither drawn nor hit.
    GUI_LAYER_INTRO = 4,
    // A layer without controls, current while the main menu plays the movie that leads into play.
    GUI_LAYER_EMPTY = 5,
};

constexpr int kGuiLayerCount = GUI_LAYER_EMPTY + 1;
