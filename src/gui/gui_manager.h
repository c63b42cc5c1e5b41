// CGuiManager: the six GUI layers, the current layer, the widget numbers, the input focus, the open-dialog
// list, the per-frame entry points the shell calls, the hit searches and the layout-file loader.
#pragma once

#include "gui/frame_input.h"
#include "gui/gui_layer.h"

#include <map>
#include <string>
#include <vector>

class CBaseGui;
class CInterface;
class CXDialog;
class TiXmlElement;
class qelResourceManager;

// Layout file of each layer, indexed by EGuiLayer; GUI_LAYER_EMPTY has none.
extern const char* const kGuiLayerFiles[kGuiLayerCount];

class CGuiManager {
public:
    CGuiManager();
    CGuiManager(const CGuiManager&) = delete;
    CGuiManager& operator=(const CGuiManager&) = delete;
    virtual ~CGuiManager();

    // Back to the starting state: six empty layers, no current layer, no widgets, no focus, no open
    // dialog, counters at their first values.
    void Reset();

    void LoadLayer(int n);
    void DestroyCurrentLayer();
    CBaseGui* FindWidget(int layer, const char* name);
    bool FindWidgetAtPoint(float x, float y, int layer, int excludedType, CBaseGui** out);
    bool FindWidgetAtPointTop(float x, float y, int layer, CBaseGui** out);
    bool FindWidgetAtPointIn(float x, float y, int layer, CBaseGui** out, CInterface* iface,
                             bool includeDialogs);
    CInterface* FindInterfaceById(int id);
    CBaseGui* FindOwnerOf(CBaseGui* w);
    void UnregisterWidget(int number);
    void OnChar(int ch);
    void OnKeyDown(int key);
    // One frame of the current layer: with a dialog open only the top dialog updates, and it takes every
    // press made while it is open; with one asked for and not yet open no control updates, and the press is
    // that dialog's; else every control of the layer. The widgets reach the record through
    // Input() while this runs.
    void Update(float dt, TFrameInput& input);
    int Render();
    void RenderDialogs(bool topPass, bool lowerPass);
    void ClearLayerSounds();

    // Layout files.
    bool LoadLayerFile(int n, const char* path);
    bool LoadChildInterface(CBaseGui* w, const char* path, CInterface* parent);
    bool LoadStates(TiXmlElement* states, CInterface* iface, qelResourceManager* res);
    bool LoadControls(TiXmlElement* ctrls, CInterface* iface, std::vector<CBaseGui*>* list,
                      qelResourceManager* res, std::vector<CBaseGui*>* inherited);
    // Loads the controls of a layout without states as the interface's control list.
    void LoadControlsInto(TiXmlElement* ctrls, CInterface* iface);
    CBaseGui* CreateWidgetFromXml(TiXmlElement* ctrl, CInterface* iface, qelResourceManager* res,
                                  std::vector<CBaseGui*>* inherited, CBaseGui** replaced);
    bool ReadCommonProperty(TiXmlElement* property, CBaseGui* w, CInterface* iface);

    // The current layer's interface, null without a current layer.
    CInterface* CurrentInterface();
    // The interface that holds a control: the child interface of its owner, else the current layer.
    CInterface* InterfaceHolding(CBaseGui* w);
    int NextWidgetNumber() { return widgetCounter++; }
    int NextInterfaceId() { return interfaceCounter++; }
    // Enters a widget under a new number in the widget map.
    void RegisterWidget(CBaseGui* w);

    // An EGuiLayer.
    int currentLayer = GUI_LAYER_NONE;
    CInterface* layers[kGuiLayerCount] = {};
    std::map<int, CBaseGui*> widgets;
    CBaseGui* focus = nullptr;
    // The dialogs open on the current layer, oldest first; the back is the top dialog. Not owned.
    std::vector<CXDialog*> openDialogs;
    int widgetCounter = 0;
    int interfaceCounter = 7;
    // The dialogs opened so far (CXDialog::Open), which stamps each opening with the count.
    unsigned dialogOpenCount = 0;
    // A dialog asked for that opens later (after its scene's fade to black), empty when none: from the
    // request on it owns the input as an open one does, so a click, a key or Escape made meanwhile never
    // reaches the controls under it. The next dialog that opens ends the wait, as does
    // EndDialogOpening(); it holds only on the layer that asked.
    std::string openingDialog;
    int openingLayer = GUI_LAYER_NONE;
    void BeginDialogOpening(const std::string& name) {
        openingDialog = name;
        openingLayer = currentLayer;
    }
    void EndDialogOpening() { openingDialog.clear(); }
    bool DialogOpening() const { return !openingDialog.empty() && openingLayer == currentLayer; }

    // The input record of the update under way, for the widgets it updates: a widget's update is the
    // animation object's (shared with every widget and dialog class), which takes no record of its own. Set
    // by Update, or by a CGuiInputScope around a widget that a scene updates itself; outside both, a fresh
    // record on every call, which nobody reads, so a widget updated outside a frame takes no frame's click.
    TFrameInput& Input();
    TFrameInput* updateInput = nullptr;
    // The frame's mouse for the widgets: the record of the update under way, else the one the shell
    // installed for the run (a widget's drawing reads the pointer there).
    const TPointerInput& Mouse() const { return updateInput ? *updateInput : FramePointer(); }

private:
    void MakeEmptyLayers();
    void DeleteLayers();

    TFrameInput idleInput_;
};

// Hands the frame's input record to the widgets that update while it lives (a scene that updates buttons
// of its own, outside the GUI manager's update).
class CGuiInputScope {
public:
    explicit CGuiInputScope(TFrameInput& input);
    ~CGuiInputScope();
    CGuiInputScope(const CGuiInputScope&) = delete;
    CGuiInputScope& operator=(const CGuiInputScope&) = delete;

private:
    TFrameInput* saved_;
};

extern CGuiManager g_GuiManager;

// The open-dialog list.
void AddOpenDialog(CXDialog* d);
void RemoveOpenDialog(CXDialog* d);
void HideOpenDialogs(CXDialog* keep);
CXDialog* GetTopDialog();
// The top dialog when it is the only open modal dialog and is named "subsublocation_dlg", else null.
CXDialog* GetOpenSubSubLocationDialog();
