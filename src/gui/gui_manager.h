// CGuiManager: the six GUI layers, the current layer, the widget numbers, the input focus, the open-dialog
// list, the per-frame entry points the shell calls, the hit searches and the layout-file loader.
#pragma once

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
    void Update(float dt);
    int Render();
    void RenderDialogs(bool topPass, bool lowerPass);
    void ClearLayerSounds();

    // Layout files.
    bool LoadLayerFile(int n, const char* path);
    bool LoadChildInterface(CBaseGui* w, const char* path, CInterface* parent);
    bool LoadStates(TiXmlElement* states, CInterface* iface, qelResourceManager* res);
    bool LoadControls(TiXmlElement* ctrls, CInterface* iface, std::vector<CBaseGui*>* list,
                      qelResourceManager* res, std::vector<CBaseGui*>* inherited);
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

private:
    void MakeEmptyLayers();
    void DeleteLayers();
};

extern CGuiManager g_GuiManager;

// The open-dialog list.
void AddOpenDialog(CXDialog* d);
void RemoveOpenDialog(CXDialog* d);
void HideOpenDialogs(CXDialog* keep);
CXDialog* GetTopDialog();
// The top dialog when it is the only open modal dialog and is named "subsublocation_dlg", else null.
CXDialog* GetOpenSubSubLocationDialog();
