// Layouts: a screen layout read into a GUI layer as the GUI manager reads its layer files (the parts, the
// resources, the states and controls, child layouts named by ext_path), with every widget class the game
// registers (the standard widgets and the dialogs). The input up to its first zero byte is the layout;
// what follows it is served for every file the layout names (child layouts, resource scripts, fonts).
// Property: a read that reports success puts a new interface in the layer; one that fails leaves the
// layer's interface as it was.
#include "dialogs/register_dialogs.h"
#include "fuzz_support.h"
#include "gui/gui_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    static const bool registered = [] {
        RegisterDialogClasses();
        return true;
    }();
    (void)registered;
    fuzz::ServeInput("Data/Gui/fuzz.xml", data, size);
    g_GuiManager.Reset();
    const CInterface* before = g_GuiManager.layers[0];
    if (g_GuiManager.LoadLayerFile(0, "Data/Gui/fuzz.xml"))
        FUZZ_CHECK(g_GuiManager.layers[0] != nullptr && g_GuiManager.layers[0] != before);
    else
        FUZZ_CHECK(g_GuiManager.layers[0] == before);
    g_GuiManager.Reset();
    fuzz::ClearFiles();
    return 0;
}
