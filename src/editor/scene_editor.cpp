// The scene editor's menu, read-out, requests and save dialog.
#include "editor/scene_editor.h"

#include "editor/scene_editor_paths.h"
#include "engine/qel_resource_manager.h"
#include "support/text_format.h"

#include <cstdlib>

// A name that cannot be converted is left out. "lamp" at 12.9, -3.7 reads "Intersect with lamp
// pos: X: 12 Y: -3".
std::wstring EditorReadout(const std::string& name, float x, float y) {
    std::wstring wide;
    if (!Utf8ToWide(name, wide))
        wide.clear();
    return L"Intersect with " + wide + L" pos: X: " + std::to_wstring(static_cast<int>(x)) + L" Y: " +
           std::to_wstring(static_cast<int>(y));
}

CSceneEditor::CSceneEditor(ISceneEditorHost* editorHost) : host(editorHost) {}
CSceneEditor::~CSceneEditor() = default;

// Without a host the shared default one answers false and does nothing, so callers need no null
// check.
ISceneEditorHost& CSceneEditor::Host() {
    static ISceneEditorHost none;
    return host ? *host : none;
}

void CSceneEditor::Init() {
    // Editing writes files: only a developer's run (cheats on) gets the editor.
    if (!Host().CheatsOn() || !Host().WidgetExists("right_menu"))
        return;
    active = true;
    SetupMenu(false);
    // Looked up once here; Update writes the read-out only if the widget existed at this point.
    hasReadout = Host().WidgetExists("intersect_obj");
}

// True shows the object list with its background and hides the side menu; false does the reverse.
void CSceneEditor::SetupMenu(bool v) {
    ISceneEditorHost& h = Host();
    h.SetWidget("MainBackGround", v, v);
    h.SetWidget("list_comp", v, v);
    h.SetWidget("right_menu", !v, !v);
    h.FillObjectList();
}

void CSceneEditor::Update(float /*dt*/) {
    ISceneEditorHost& h = Host();
    if (active && h.KeyPressed(KeyNewLocation))
        newLocationRequested = true;
    if (active && h.KeyPressed(KeyLoadGame))
        loadRequested = true;
    // A request is taken only when idle. If both come in one frame the new location wins, as the
    // mode is no longer idle at the second test.
    if (active && mode == ModeIdle && !h.VfsActive()) {
        if (newLocationRequested) {
            mode = ModeNewLocation;
            h.OpenDialog("save_scene_dialog");
        }
        if (loadRequested && mode == ModeIdle) {
            mode = ModeLoadGame;
            h.OpenDialog("save_scene_dialog");
        }
    }
    // Requests not taken are dropped, so a key pressed while a dialog is up does not open another
    // one later.
    newLocationRequested = false;
    loadRequested = false;
    if (!active || !hasReadout)
        return;
    std::string name;
    float x = 0.0f, y = 0.0f;
    if (h.ObjectUnderMouse(name, x, y))
        h.SetText("intersect_obj", EditorReadout(name, x, y));
    else
        h.SetText("intersect_obj", L"Non intersect");
}

void CSceneEditor::OnSaveDialogOk() {
    const int remembered = mode;
    // Reset before the checks, so each early return leaves the editor idle and ready for a new
    // request.
    mode = ModeIdle;
    if (!active)
        return;
    std::string location, sub, game;
    ISceneEditorHost& h = Host();
    if (!h.GetDialogText("edit_template", location) || !h.GetDialogText("edit_template2", sub) ||
        !h.GetDialogText("edit_template3", game) || location.empty() || sub.empty() || game.empty())
        return;
    // The typed names become folder names: only plain names are taken.
    if (!IsEditorName(location) || !IsEditorName(sub))
        return;
    // Text that does not start with a number gives game 0, and "12a" gives 12.
    const int gameN = std::atoi(game.c_str());
    if (remembered == ModeNewLocation)
        h.SaveNewLocation(location, sub, gameN);
    else if (remembered == ModeLoadGame)
        h.LoadGameForEditing(location, sub, gameN);
}

void CSceneEditor::OnListChoice() {
    // A click that lands on a widget must not also place an object in the scene behind it.
    if (!active || Host().MouseOverWidget())
        return;
    std::string name;
    if (Host().ChosenDescription(name))
        Host().CreateObjectAtMouse(name);
}

void CSceneEditor::ReleaseResources() {
    resources.reset();
}
