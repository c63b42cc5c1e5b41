// What the shell needs of the GUI manager and of the profiles. Each is reached through one small
// interface so that the shell runs (and is tested) without the subsystem behind it; the adapter of the
// real subsystem is installed at start-up when the subsystem is part of the build.
#pragma once

#include "gui/frame_input.h"
#include "gui/gui_layer.h"
#include "media/sound_manager.h"

#include <string>

// Given as the layer of the widget calls below: the current layer, whichever it is.
constexpr int kCurrentGuiLayer = -1;

// The flags of a widget found by name.
struct TWidgetState {
    bool visible = false;
    bool enabled = false;
};

class IShellGui {
public:
    virtual ~IShellGui() = default;
    // False for the stand-in that runs without a GUI manager.
    virtual bool IsAvailable() = 0;
    // The current GUI layer (an EGuiLayer), GUI_LAYER_NONE without one.
    virtual int CurrentLayer() = 0;
    virtual void LoadLayer(int layer) = 0;
    virtual void DestroyCurrentLayer() = 0;
    // A top-level widget of a layer (kCurrentGuiLayer: the current layer); false when it does not exist.
    virtual bool FindWidget(int layer, const char* name, TWidgetState* state) = 0;
    virtual void SetWidgetShown(int layer, const char* name, bool visible, bool enabled) = 0;
    virtual void SetWidgetText(int layer, const char* name, const std::wstring& text) = 0;
    virtual void DrawWidget(int layer, const char* name) = 0;
    virtual void OpenDialog(int layer, const char* name) = 0;
    virtual void CloseDialog(int layer, const char* name, bool result) = 0;
    virtual void SetDrawOrder(int layer, const char* name, int order) = 0;
    virtual void HideOpenDialogs() = 0;
    virtual bool HasOpenDialogs() = 0;
    // The top open dialog's name and enabled flag; false when no dialog is open.
    virtual bool TopDialog(std::string* name, bool* enabled) = 0;
    // A dialog asked for that has not opened yet (it opens after a fade): it owns the input meanwhile.
    virtual bool DialogOpening() = 0;
    // With no widget holding the input focus, the top open dialog takes it (nothing without one).
    virtual void FocusTopDialog() = 0;
    // One frame of the GUI, with the frame's input record: its widgets and its top dialog take their clicks
    // on it.
    virtual void Update(float dt, TFrameInput& input) = 0;
    virtual void Render() = 0;
    virtual void RenderDialogs(bool top, bool lower) = 0;
    virtual void OnChar(int chr) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void FireEvent(int channel, int event, const void* source) = 0;
    virtual void ClearEvents() = 0;
    // Picks the widget under a picture point for position editing (null name: none there).
    virtual bool WidgetAt(float x, float y, std::string* name, float* wx, float* wy) = 0;
    // Moves a widget (and its home position) by (dx, dy); its new position goes to x and y.
    virtual void MoveWidget(const std::string& name, float dx, float dy, float* x, float* y) = 0;
};

// The current profile as the shell reads it.
struct TShellProfile {
    bool fullScreen = false;
    bool customCursor = true;
    bool wideScreen = false;
    bool tutorialRunning = false;
    TSoundVolumes volumes;
};

class IShellProfiles {
public:
    virtual ~IShellProfiles() = default;
    virtual bool IsAvailable() = 0;
    virtual void LoadAll() = 0;
    // The current profile; false when there is none.
    virtual bool Current(TShellProfile* profile) = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void ApplySettings() = 0;
};

// The adapters in use; never null (stand-ins until the real subsystems are installed).
IShellGui& ShellGui();
IShellProfiles& ShellProfiles();
void SetShellGui(IShellGui* gui);
void SetShellProfiles(IShellProfiles* profiles);
