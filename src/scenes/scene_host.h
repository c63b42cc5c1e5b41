// What the scenes ask of the GUI and of the shell's loading screen. The shell installs an implementation
// of each at start-up; while one is missing the steps that need it do nothing, so the scenes run (and
// their tests run) without them. The media managers are a lower layer: scenes call them directly.
#pragma once

class ISceneGui {
public:
    virtual ~ISceneGui() = default;
    // Empties the GUI event registry: every callback of every channel is dropped.
    virtual void ClearEvents() = 0;
    // Forgets the widget picked for position editing.
    virtual void ForgetEditedWidget() = 0;
    // Loads the layout file of a GUI layer (an EGuiLayer) and makes it current.
    virtual void LoadLayer(int layer) = 0;
    // Destroys the widgets of the current GUI layer.
    virtual void DestroyCurrentLayer() = 0;
    // Sets the visible and enabled flags of a top-level widget of a layer, when it exists.
    virtual void SetWidgetShown(int layer, const char* name, bool visible, bool enabled) = 0;
};

// What the shell draws over the loading screen from the loading thread: its letterbox bars and the
// cursor at the pointer.
class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    // On the main thread, before the loading thread starts: takes what the drawing needs.
    virtual void Prepare() = 0;
    // On the loading thread, inside its scene.
    virtual void Draw() = 0;
};

struct TSceneServices {
    ISceneGui* gui = nullptr;
    ILoadingOverlay* loadingOverlay = nullptr;
};

// The services every scene uses; all null until the shell installs them.
extern TSceneServices g_sceneServices;
