// CInterface: one loaded layout file, either a GUI layer or a widget's child interface: ordered controls,
// position offset, resource list, states and scale.
#pragma once

#include "engine/qel_vector.h"

#include <map>
#include <string>
#include <vector>

class CBaseGui;
class qelResourceManager;

enum : int { GUI_INTERFACE_EMPTY = -1, GUI_INTERFACE_CHILD = 7 };

class CInterface {
public:
    CInterface() = default;
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;
    // Frees what the interface owns (ClearControls with destroy).
    virtual ~CInterface();

    void InitControls();
    void SetState(int n);
    void ClearControls(bool destroy);
    void Update(float dt);
    void Render();
    void RenderDialogs(bool topPass, bool lowerPass);
    void UpdateEffects(float dt);
    void OnChar(int ch);
    void OnKeyDown(int key);
    void SetAlpha(int a);
    void SetScale(float s);
    qelVector GetScreenPos() const;
    CBaseGui* FindWidgetById(int id) const;
    int GetIdByName(const char* name) const;
    CBaseGui* FindWidgetByName(const std::string& name) const;
    // Copies every field; the control and state lists copy the pointers, so the copy does not own them.
    void CopyFrom(const CInterface& other);

    int type = GUI_INTERFACE_EMPTY;
    std::string name;
    std::map<int, CInterface*> children;
    std::vector<CBaseGui*> controls;
    qelVector position;
    CInterface* parent = nullptr;
    bool initialised = false;
    bool sharesResources = false;
    qelResourceManager* resources = nullptr;
    std::map<int, std::vector<CBaseGui*>> states;
    int currentState = -1;
    float scale = 1.0f;
    // Set on copies made by CopyFrom: the widgets and child interfaces belong to the source.
    bool sharesControls = false;

private:
    // The three buttons that only a "cheats_on" run updates and draws.
    static bool IsCheatButton(CBaseGui* control);
};
