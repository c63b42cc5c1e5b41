// The scene editor's host over the GUI, the world objects and the location loader.
#include "controller/scene_editor_host.h"
#include "controller/controller_callbacks_gui.h"

#include "controller/location_loader.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "modules/vfs/vfs_interface.h"
#include "support/plugin_modules.h"
#include "support/view_transform.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

// Carries out the scene editor's requests by passing them to the GUI, the world-object manager and
// the location loader. Widgets are looked up by name on each call; a missing one, or one of the
// wrong type, makes the call do nothing or return false. The mouse methods read the pointer at the
// moment of the call. The class adds no fields, so nothing is remembered between calls.
CGuiSceneEditorHost g_GuiSceneEditorHost;

namespace {

using ctlgui::Widget;

} // namespace

bool CGuiSceneEditorHost::CheatsOn() {
    return g_GuiFrame.cheatsOn;
}

bool CGuiSceneEditorHost::VfsActive() {
    IVfsModule* vfs = GetVfsInterface();
    // Without the module, packed data counts as inactive.
    return vfs && vfs->IsPackedDataActive();
}

bool CGuiSceneEditorHost::KeyPressed(int key) {
    return gui::KeyPressed(key);
}

bool CGuiSceneEditorHost::WidgetExists(const char* name) {
    return Widget(name) != nullptr;
}

void CGuiSceneEditorHost::SetWidget(const char* name, bool enabled, bool visible) {
    if (CBaseGui* w = Widget(name)) {
        w->SetEnabled(enabled);
        w->SetVisible(visible);
    }
}

void CGuiSceneEditorHost::SetText(const char* name, const std::wstring& text) {
    // The cast gives null both for a missing widget and for one that is not a CText, so one test
    // covers both.
    if (auto* w = dynamic_cast<CText*>(Widget(name)))
        w->SetText(text);
}

void CGuiSceneEditorHost::OpenDialog(const char* name) {
    if (auto* dialog = dynamic_cast<CXDialog*>(Widget(name)))
        dialog->Open();
}

bool CGuiSceneEditorHost::GetDialogText(const char* child, std::string& text) {
    // The child is searched only inside save_scene_dialog. If the dialog or the text field is
    // missing, text keeps its old value.
    CBaseGui* dialog = Widget("save_scene_dialog");
    auto* field = dynamic_cast<CText*>(dialog ? dialog->FindChild(child) : nullptr);
    if (!field)
        return false;
    text = field->GetDefaultText();
    return true;
}

bool CGuiSceneEditorHost::ObjectUnderMouse(std::string& name, float& x, float& y) {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    CWorldObject* object = g_worldObjectManager.GetObjectAtPoint(mx, my, nullptr, false);
    // The name comes from the description, so an object without one counts as no object. On false
    // the three outputs are left untouched; on true x and y are the object's own position, not the
    // pointer's.
    if (!object || !object->GetDesc())
        return false;
    name = object->GetDesc()->name;
    x = object->position.x;
    y = object->position.y;
    return true;
}

bool CGuiSceneEditorHost::MouseOverWidget() {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    CBaseGui* hit = nullptr;
    // Only the adventure layer is searched, and a hit counts only if a widget was really returned.
    return g_GuiManager.FindWidgetAtPoint(mx, my, GUI_LAYER_ADVENTURE, -1, &hit) && hit;
}

void CGuiSceneEditorHost::CreateObjectAtMouse(const std::string& name) {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    g_worldObjectManager.CreateObjectAt(name, mx, my, nullptr);
}

bool CGuiSceneEditorHost::LoadGameForEditing(const std::string& location, const std::string& sub, int gameN) {
    // This call and the one in SaveNewLocation differ only in the mode number; exchanging them
    // would turn a load into a save.
    return LoadLocation(3, location, sub, gameN, nullptr);
}

bool CGuiSceneEditorHost::SaveNewLocation(const std::string& location, const std::string& sub, int gameN) {
    return LoadLocation(2, location, sub, gameN, nullptr);
}
