// The play screen's widgets as the callbacks find them.
#pragma once

class CBaseGui;
class CXDialog;

namespace ctlgui {

// A widget of the adventure GUI layer, of the current layer, a child of a widget (null parent: null).
CBaseGui* Widget(const char* name);
CBaseGui* CurrentLayerWidget(const char* name);
CBaseGui* Child(CBaseGui* parent, const char* name);
// Shows and enables a widget, or hides and disables it (null: nothing).
void ShowWidget(CBaseGui* widget, bool shown);
// An adventure-layer widget that is a dialog, or null.
CXDialog* Dialog(const char* name);
void OpenDialog(const char* name);
void CloseDialog(const char* name, bool ok);

} // namespace ctlgui
