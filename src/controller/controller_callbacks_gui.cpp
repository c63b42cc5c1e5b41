// Widget lookups of the callbacks.
#include "controller/controller_callbacks_gui.h"

#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/xdialog.h"

namespace ctlgui {

CBaseGui* Widget(const char* name) {
    return g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
}

CBaseGui* CurrentLayerWidget(const char* name) {
    // The layer is read at each call, so the same name can give a different widget once the
    // current layer changes.
    return g_GuiManager.FindWidget(g_GuiManager.currentLayer, name);
}

CBaseGui* Child(CBaseGui* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void ShowWidget(CBaseGui* widget, bool shown) {
    if (widget) {
        widget->SetVisible(shown);
        widget->SetEnabled(shown);
    }
}

CXDialog* Dialog(const char* name) {
    // A missing widget and one that is not a dialog both come out as null, since dynamic_cast
    // passes null through; OpenDialog and CloseDialog rely on this one check.
    return dynamic_cast<CXDialog*>(Widget(name));
}

void OpenDialog(const char* name) {
    if (CXDialog* dialog = Dialog(name))
        dialog->Open();
}

void CloseDialog(const char* name, bool ok) {
    if (CXDialog* dialog = Dialog(name))
        dialog->Close(ok);
}

} // namespace ctlgui
