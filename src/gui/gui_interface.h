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

// Counts the changes that may move which widget holds a control (CGuiManager::FindOwnerOf): a control list
// changed, a widget registered, unregistered, deleted, or given or left a child interface, two widgets
// swapped. A widget's remembered owner is good while the count is the one it was found at.
void NoteGuiOwnersChanged();
unsigned long long GuiOwnersEpoch();

// An interface's ordered control list. Reading is as a vector's; every change goes through the members
// below, which note it, so that no widget keeps an owner the lists no longer give.
class CControlList {
public:
    using const_iterator = std::vector<CBaseGui*>::const_iterator;

    CControlList() = default;
    CControlList(const CControlList&) = delete;
    CControlList& operator=(const CControlList& other) { return *this = other.list_; }
    CControlList& operator=(const std::vector<CBaseGui*>& list);
    CControlList& operator=(std::vector<CBaseGui*>&& list);

    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    CBaseGui* operator[](size_t i) const { return list_[i]; }
    CBaseGui* front() const { return list_.front(); }
    CBaseGui* back() const { return list_.back(); }
    const std::vector<CBaseGui*>& list() const { return list_; }
    bool operator==(const std::vector<CBaseGui*>& other) const { return list_ == other; }

    void push_back(CBaseGui* w);
    void erase(const_iterator at);
    // Takes every entry of the widget out of the list.
    void Remove(CBaseGui* w);
    void clear();
    // Hands the entries over and leaves the list empty.
    std::vector<CBaseGui*> Take();

private:
    std::vector<CBaseGui*> list_;
};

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
    CControlList controls;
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
