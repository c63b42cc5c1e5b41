// The scene editor's host over the play screen (the adventure GUI layer), the world objects and the location
// loader: the save dialog's texts, the read-out of the object under the mouse, and the save of a new location
// or the load of one game for editing.
#pragma once

#include "editor/scene_editor.h"

class CGuiSceneEditorHost : public ISceneEditorHost {
public:
    bool CheatsOn() override;
    bool VfsActive() override;
    bool KeyPressed(int key) override;
    bool WidgetExists(const char* name) override;
    void SetWidget(const char* name, bool enabled, bool visible) override;
    void SetText(const char* name, const std::wstring& text) override;
    void OpenDialog(const char* name) override;
    bool GetDialogText(const char* child, std::string& text) override;
    bool ObjectUnderMouse(std::string& name, float& x, float& y) override;
    bool MouseOverWidget() override;
    void CreateObjectAtMouse(const std::string& name) override;
    // Mode 3 and mode 2 of the location loader, without an output record.
    bool LoadGameForEditing(const std::string& location, const std::string& sub, int gameN) override;
    bool SaveNewLocation(const std::string& location, const std::string& sub, int gameN) override;
};

extern CGuiSceneEditorHost g_GuiSceneEditorHost;
