// The game-screen state, the services' "no game" answers, the toolbar lookups and the registration of the
// game-screen widget classes.
#include "gui/game_screen.h"

#include "gui/base_gui.h"
#include "gui/gui_factory.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/multi_element.h"
#include "gui/palette.h"
#include "gui/static_inventory.h"
#include "gui/toolbar_panel.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_services.h"

#include <new>

// Keeps the shared game-screen state and finds the toolbar's widgets by name whenever they are
// asked for. The lookups search the adventure layer of g_GuiManager and keep no widget pointer
// here, so a missing panel or child simply comes back as null. Widgets put their questions to
// GameScreen(), which answers with the defaults while no services are installed.
TGameScreenState g_GameScreen;
IGameScreenServices* g_GameScreenServices = nullptr;

IGameScreenServices& GameScreen() {
    static IGameScreenServices noGame;
    // The pointer is tested on every call, so services installed later take effect at the next
    // call; a reference stored earlier would still name the old object.
    return g_GameScreenServices ? *g_GameScreenServices : noGame;
}

namespace {

CBaseGui* PanelChild(const char* child) {
    CBaseGui* panel = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel");
    return panel ? panel->FindChild(child) : nullptr;
}

CBaseGui* BackOf(CBaseGui* w) {
    return w ? w->FindChild("back_inv") : nullptr;
}

} // namespace

void RegisterGameScreenWidgets() {
    RegisterGuiClass("CToolbarPanel", &NewGuiWidget<CToolbarPanel>);
    RegisterGuiClass("CMultiElement", &NewGuiWidget<CMultiElement>);
    RegisterGuiClass("CInventory", &NewGuiWidget<CInventory>);
    RegisterGuiClass("CStaticInventory", &NewGuiWidget<CStaticInventory>);
    // 9 and 10 are the positions of "MultiElement" and "Palette" in the factory's type-word table,
    // whose constructors start null.
    RegisterGuiTypeConstructor(9, &NewGuiWidget<CMultiElement>);
    RegisterGuiTypeConstructor(10, &NewGuiWidget<CXPalette>);
}

CToolbarPanel* GetToolbarPanel() {
    // The cast also gives null when the widget of that name has another class.
    return dynamic_cast<CToolbarPanel*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "toolbar_panel"));
}

CBaseGui* GetInventoryWidget() {
    if (g_GameScreen.separateInventory)
        return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "inventory");
    return PanelChild("inventory");
}

CBaseGui* GetInventoryBackground() {
    return BackOf(GetInventoryWidget());
}
CBaseGui* GetToolbarInventoryBtn2() {
    return PanelChild("InventoryBtn2");
}
CBaseGui* GetToolbarInventoryBtn() {
    return PanelChild("InventoryBtn");
}
CBaseGui* GetToolbarObjectList() {
    return PanelChild("list_game");
}
CBaseGui* GetObjectListBackground() {
    return BackOf(PanelChild("list_game"));
}
CBaseGui* GetToolbarDescPanel() {
    return PanelChild("desc_panel");
}
CBaseGui* GetDescPanelBackground() {
    return BackOf(PanelChild("desc_panel"));
}

TInventoryItemList* GetCurrentInventoryList() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return nullptr;
    TPlayerProgress& progress = profile->progress;
    // Points at the list itself, not at a copy, so changes made through it stay in that inventory
    // state.
    return &progress.GetInventoryState(CurrentPlayerIndexOr(progress.player_index)).items;
}
