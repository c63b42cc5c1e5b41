// The Escape key: the dialog it closes (the shown top dialog when Escape closes it, else the first open one
// of the lists, in their order), or what it opens or ends where none is open.
#include "app/shell.h"

#include "app/shell_services.h"
#include "gui/gui_layer.h"

#include <string>

namespace {

bool Shown(IShellGui& gui, int layer, const char* name, bool visibleFlag) {
    TWidgetState state;
    if (!gui.FindWidget(layer, name, &state))
        return false;
    return visibleFlag ? state.visible : state.enabled;
}

// A dialog counts as open only while it is shown: most dialogs of the layouts are hidden without being
// disabled, and such a dialog is not there for the player to close. Entries named by their enabled flag
// also need that flag.
bool OpenForEscape(IShellGui& gui, int layer, const char* name, bool visibleFlag) {
    TWidgetState state;
    if (!gui.FindWidget(layer, name, &state))
        return false;
    return state.visible && (visibleFlag || state.enabled);
}

// The dialogs of the menus and the play screen that are in neither list: Escape closes them (as their
// cancel) while one of them is the shown top dialog. The play screen's cards (a game's title card, its
// "How to play" cards and the skip question) and the comic pages (skipped, as their Skip button does) are
// among them: Escape puts the card away, as its button does, instead of opening the in-game menu over it.
const char* const kClosedWhenOnTop[] = {
    "mini_games_dialog",    "extra_dialog",          "achievements_dialog",
    "global_object_dialog", "help_global",           "shop_dialog",
    "cast_shop_dialog",     "laboratory_dialog",     "map_levels_dialog",
    "strategy_guide",       "show_all_game_dialog",  "title_game_dialog",
    "help_dialog",          "minigame_help_dialog",  "skip_minigame_confirm_dialog",
    "comics_dialog",        "HelperGame_Help_Dialog"};

// The play screen's modeless "how to play" cards: the room plays beside them.
const char* const kHowToPlayCards[] = {"tutorial_splash", "tutorial_hint_splash"};

// The dialogs of the two lists: the layer each is looked for on, whether its visible flag (else its
// enabled flag, besides being shown) tells it is open, and the result it is closed with.
struct TEscapeEntry {
    const char* name;
    int layer;
    bool visible;
    bool result;
};
const TEscapeEntry kEscapeEntries[] = {{"screen_resolution", kCurrentGuiLayer, true, false},
                                       {"resolution_windowed_mode", kCurrentGuiLayer, true, false},
                                       {"new_profile_dialog", GUI_LAYER_MAIN_MENU, false, false},
                                       {"edit_profile_dialog", GUI_LAYER_MAIN_MENU, false, false},
                                       {"delete_profile_confirm_dialog", GUI_LAYER_MAIN_MENU, false, false},
                                       {"records", GUI_LAYER_MAIN_MENU, false, false},
                                       {"help_global", GUI_LAYER_ADVENTURE, false, false},
                                       {"exit_dialog", kCurrentGuiLayer, true, false},
                                       {"profile_dialog", GUI_LAYER_MAIN_MENU, true, false},
                                       {"CustomDifficlutyDialog", GUI_LAYER_ADVENTURE, true, false},
                                       {"offer_dialog", GUI_LAYER_ADVENTURE, true, false},
                                       {"CustomDifficlutyDialog", GUI_LAYER_MAIN_MENU, false, false},
                                       {"offer_dialog", GUI_LAYER_MAIN_MENU, true, true},
                                       {"setting_dialog", kCurrentGuiLayer, true, false},
                                       {"menu_dialog", GUI_LAYER_ADVENTURE, true, false},
                                       {"notepad_dialog", GUI_LAYER_ADVENTURE, false, false},
                                       {"play_game_confirm_dialog", GUI_LAYER_MAIN_MENU, true, true}};

// The shown top dialog: the one drawn over every other open dialog, which takes the input. False when no
// dialog is open or the top one is not shown.
bool ShownTopDialog(IShellGui& gui, std::string* name) {
    bool enabled = false;
    return gui.TopDialog(name, &enabled) && OpenForEscape(gui, kCurrentGuiLayer, name->c_str(), true);
}

// What Escape does to the shown top dialog: true when it closes it, with the result it closes with.
bool TopDialogEscape(IShellGui& gui, const std::string& top, bool* result) {
    const int layer = gui.CurrentLayer();
    for (const TEscapeEntry& entry : kEscapeEntries)
        if (top == entry.name && (entry.layer == kCurrentGuiLayer || entry.layer == layer)) {
            *result = entry.result;
            return true;
        }
    for (const char* closed : kClosedWhenOnTop)
        if (top == closed) {
            *result = false;
            return true;
        }
    return false;
}

// The dialog of the lists that a scan in their order finds open, when no open dialog is shown on top.
const TEscapeEntry* ListedOpenDialog(IShellGui& gui, bool closing) {
    static const TEscapeEntry kOpenTests[] = {
        {"screen_resolution", kCurrentGuiLayer, true, false},
        {"resolution_windowed_mode", kCurrentGuiLayer, true, false},
        {"new_profile_dialog", GUI_LAYER_MAIN_MENU, false, false},
        {"edit_profile_dialog", GUI_LAYER_MAIN_MENU, false, false},
        {"delete_profile_confirm_dialog", GUI_LAYER_MAIN_MENU, false, false},
        {"records", GUI_LAYER_MAIN_MENU, false, false},
        {"help_global", GUI_LAYER_ADVENTURE, false, false},
        {"exit_dialog", kCurrentGuiLayer, true, false},
        {"profile_dialog", kCurrentGuiLayer, true, false},
        {"setting_dialog", kCurrentGuiLayer, true, false},
        {"menu_dialog", GUI_LAYER_ADVENTURE, true, false},
        {"CustomDifficlutyDialog", GUI_LAYER_ADVENTURE, true, false},
        {"offer_dialog", GUI_LAYER_ADVENTURE, true, false},
        {"notepad_dialog", GUI_LAYER_ADVENTURE, false, false},
        {"CustomDifficlutyDialog", GUI_LAYER_MAIN_MENU, false, false},
        {"offer_dialog", GUI_LAYER_MAIN_MENU, true, false},
        {"play_game_confirm_dialog", GUI_LAYER_MAIN_MENU, false, false}};
    if (!closing) {
        for (const TEscapeEntry& entry : kOpenTests)
            if (OpenForEscape(gui, entry.layer, entry.name, entry.visible))
                return &entry;
        return nullptr;
    }
    for (const TEscapeEntry& entry : kEscapeEntries)
        if (OpenForEscape(gui, entry.layer, entry.name, entry.visible))
            return &entry;
    return nullptr;
}

} // namespace

// Escape acts on the dialog the player sees on top: it closes the shown top dialog when it is one Escape
// closes, and leaves the dialogs under it alone (a card over the settings closes, not the settings under
// it). Only when no open dialog is shown on top do the lists decide, scanned in their order.
bool IsEscapeDialogOpen(IShellGui& gui) {
    std::string top;
    bool result = false;
    if (ShownTopDialog(gui, &top))
        return TopDialogEscape(gui, top, &result);
    return ListedOpenDialog(gui, false) != nullptr;
}

bool CloseEscapeDialog(IShellGui& gui) {
    std::string top;
    bool result = false;
    if (ShownTopDialog(gui, &top)) {
        if (!TopDialogEscape(gui, top, &result))
            return false;
        gui.CloseDialog(kCurrentGuiLayer, top.c_str(), result);
        return true;
    }
    if (const TEscapeEntry* entry = ListedOpenDialog(gui, true)) {
        gui.CloseDialog(entry->layer, entry->name, entry->result);
        return true;
    }
    return false;
}

EscapeAction HandleEscape(IShellGui& gui) {
    // A dialog asked for and not yet shown owns the keys: Escape opens nothing that it would then cover.
    if (!gui.HasOpenDialogs() && gui.DialogOpening())
        return EscapeAction::None;
    if (IsEscapeDialogOpen(gui)) {
        CloseEscapeDialog(gui);
        return EscapeAction::ClosedDialog;
    }
    TWidgetState state;
    switch (gui.CurrentLayer()) {
    case GUI_LAYER_MAIN_MENU:
        if (gui.FindWidget(GUI_LAYER_MAIN_MENU, "exit_dialog", &state) && !state.visible) {
            gui.OpenDialog(GUI_LAYER_MAIN_MENU, "exit_dialog");
            return EscapeAction::OpenedExitDialog;
        }
        return EscapeAction::None;
    case GUI_LAYER_ADVENTURE: {
        if (Shown(gui, GUI_LAYER_ADVENTURE, "exit_dialog", true))
            return EscapeAction::None;
        EscapeAction action = EscapeAction::None;
        // The card that tells how to play a game met for the first time stands beside the play, which it
        // does not hold (it is no open dialog of the list); shown, it is what the player sees on top, and
        // Escape puts it away as its button does instead of opening the in-game menu over it.
        for (const char* card : kHowToPlayCards)
            if (Shown(gui, GUI_LAYER_ADVENTURE, card, true)) {
                gui.CloseDialog(GUI_LAYER_ADVENTURE, card, true);
                return EscapeAction::ClosedDialog;
            }
        if (Shown(gui, GUI_LAYER_ADVENTURE, "setting_dialog", true)) {
            gui.CloseDialog(GUI_LAYER_ADVENTURE, "setting_dialog", false);
            action = EscapeAction::ClosedSettings;
        }
        if (gui.FindWidget(GUI_LAYER_ADVENTURE, "menu_dialog", &state) && !state.visible) {
            gui.SetDrawOrder(GUI_LAYER_ADVENTURE, "menu_dialog", 100);
            gui.OpenDialog(GUI_LAYER_ADVENTURE, "menu_dialog");
            action = EscapeAction::OpenedMenuDialog;
        }
        return action;
    }
    case GUI_LAYER_SPLASH:
        gui.HideOpenDialogs();
        return EscapeAction::MainMenu;
    case GUI_LAYER_MINI_GAMES:
        // The mini-games mode is left for the main menu, as by its Menu button: a key never ends the game
        // without its question.
        gui.HideOpenDialogs();
        return EscapeAction::MainMenu;
    case GUI_LAYER_INTRO:
    case GUI_LAYER_EMPTY:
        return EscapeAction::None;
    default:
        return EscapeAction::EndRun;
    }
}
