// The developer's scene editor in the adventure scene: a side menu of the location's object descriptions
// to place objects with the mouse, a read-out of the object under the mouse, and a save dialog that saves
// the scene as a new location's game or loads one game of a location for editing. It comes alive only
// with cheats on and a "right_menu" in the adventure's layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

class qelResourceManager;

// What the editor asks of the play screen and the world. The adventure scene installs an implementation
// over the GUI and the world-object manager; tests install fakes.
class ISceneEditorHost {
public:
    virtual ~ISceneEditorHost() = default;
    virtual bool CheatsOn() { return false; }
    virtual bool VfsActive() { return false; }
    // Whether the key (a virtual-key number) went down this frame.
    virtual bool KeyPressed(int /*key*/) { return false; }
    virtual bool WidgetExists(const char* /*name*/) { return false; }
    virtual void SetWidget(const char* /*name*/, bool /*enabled*/, bool /*visible*/) {}
    // "list_comp" filled with "Editing Mode" and one row per description that has a sprite.
    virtual void FillObjectList() {}
    virtual void SetText(const char* /*name*/, const std::wstring& /*text*/) {}
    virtual void OpenDialog(const char* /*name*/) {}
    // The save dialog's child texts; false when the child is missing.
    virtual bool GetDialogText(const char* /*child*/, std::string& /*text*/) { return false; }
    // The object under the mouse in the current scene: its description name and position.
    virtual bool ObjectUnderMouse(std::string& /*name*/, float& /*x*/, float& /*y*/) { return false; }
    // A row choice: whether the mouse is over a widget, the chosen description, the new object.
    virtual bool MouseOverWidget() { return false; }
    virtual bool ChosenDescription(std::string& /*name*/) { return false; }
    virtual void CreateObjectAtMouse(const std::string& /*name*/) {}
    // Mode 3: one game of a location loaded into the current scene.
    virtual bool LoadGameForEditing(const std::string& /*location*/, const std::string& /*sub*/,
                                    int /*gameN*/) {
        return false;
    }
    // Mode 2: the current scene saved as the new location's game.
    virtual bool SaveNewLocation(const std::string& /*location*/, const std::string& /*sub*/, int /*gameN*/) {
        return false;
    }
};

class CSceneEditor {
public:
    enum : int { ModeIdle = 0, ModeNewLocation = 2, ModeLoadGame = 3 };
    enum : int { KeyNewLocation = 0x75, KeyLoadGame = 0x76 };

    explicit CSceneEditor(ISceneEditorHost* host = nullptr);
    ~CSceneEditor();

    // Active only with cheats on and a "right_menu"; shows the side menu.
    void Init();
    void SetupMenu(bool v);
    void Update(float dt);
    void OnSaveDialogOk();
    void OnSaveDialogCancel() { mode = ModeIdle; }
    void OnListChoice();
    void ReleaseResources();

    // The developer's requests, taken by the next update; the F6 key asks for a new location, F7 for
    // loading a game.
    void RequestNewLocation() { newLocationRequested = true; }
    void RequestLoadGame() { loadRequested = true; }

    bool IsActive() const { return active; }
    int mode = ModeIdle;
    bool leftHeld = false;
    bool rightHeld = false;
    std::unique_ptr<qelResourceManager> resources;

private:
    ISceneEditorHost& Host();
    ISceneEditorHost* host;
    bool active = false;
    bool hasReadout = false;
    bool newLocationRequested = false;
    bool loadRequested = false;
};

// The read-out of an object: its name and its position truncated towards zero.
std::wstring EditorReadout(const std::string& name, float x, float y);
