// CInterface: initialisation, states, destruction, and the update and drawing passes of its controls.
#include "gui/gui_interface.h"

#include "engine/qel_resource_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/xdialog.h"

#include <algorithm>
#include <map>
#include <set>

namespace {
// Starts at 1, so that a widget that never looked its owner up (epoch 0) has nothing remembered.
unsigned long long g_ownersEpoch = 1;
} // namespace

void NoteGuiOwnersChanged() {
    ++g_ownersEpoch;
}

unsigned long long GuiOwnersEpoch() {
    return g_ownersEpoch;
}

CControlList& CControlList::operator=(const std::vector<CBaseGui*>& list) {
    list_ = list;
    NoteGuiOwnersChanged();
    return *this;
}

CControlList& CControlList::operator=(std::vector<CBaseGui*>&& list) {
    list_ = std::move(list);
    NoteGuiOwnersChanged();
    return *this;
}

void CControlList::push_back(CBaseGui* w) {
    list_.push_back(w);
    NoteGuiOwnersChanged();
}

void CControlList::erase(const_iterator at) {
    list_.erase(at);
    NoteGuiOwnersChanged();
}

void CControlList::Remove(CBaseGui* w) {
    list_.erase(std::remove(list_.begin(), list_.end(), w), list_.end());
    NoteGuiOwnersChanged();
}

void CControlList::clear() {
    list_.clear();
    NoteGuiOwnersChanged();
}

std::vector<CBaseGui*> CControlList::Take() {
    std::vector<CBaseGui*> taken = std::move(list_);
    list_.clear();
    NoteGuiOwnersChanged();
    return taken;
}

CInterface::~CInterface() {
    ClearControls(true);
}

bool CInterface::IsCheatButton(CBaseGui* control) {
    if (g_GuiFrame.cheatsOn || control->typeIndex != 1)
        return false;
    return control->name == "button_scenes" || control->name == "button_active" ||
           control->name == "button_next_location";
}

void CInterface::InitControls() {
    if (initialised)
        return;
    std::set<CBaseGui*> done;
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui* control = controls[i];
        if (!control)
            return;
        control->Init();
        control->Update(0.0f);
        done.insert(control);
    }
    auto state1 = states.find(1);
    if (state1 != states.end()) {
        for (size_t i = 0; i < state1->second.size(); ++i) {
            CBaseGui* control = state1->second[i];
            if (!control)
                return;
            // Entries that state 1 shares with the control list were initialised above; initialising
            // them again would make their effects and registrations twice.
            if (done.count(control))
                continue;
            control->Init();
            control->Update(0.0f);
        }
    }
    initialised = true;
}

void CInterface::SetState(int n) {
    if (n == currentState)
        return;
    if (currentState == -1) {
        auto state0 = states.find(0);
        if (state0 != states.end()) {
            controls = state0->second;
            currentState = 0;
        }
        return;
    }
    auto state1 = states.find(1);
    if (state1 != states.end()) {
        // A state 1 shorter than the control list pairs only the entries both lists have.
        const size_t count = std::min(controls.size(), state1->second.size());
        for (size_t i = 0; i < count; ++i)
            if (controls[i] && state1->second[i])
                controls[i]->Swap(state1->second[i]);
    }
    currentState = n;
}

void CInterface::ClearControls(bool destroy) {
    if (!destroy) {
        for (CBaseGui* control : controls)
            if (control)
                control->ResetContent();
        for (auto& [stateId, list] : states)
            for (CBaseGui* control : list)
                if (control)
                    control->ResetContent();
        return;
    }
    if (sharesControls) {
        controls.clear();
        states.clear();
        children.clear();
        resources = nullptr;
        return;
    }
    std::set<CBaseGui*> deleted;
    std::vector<CBaseGui*> list = controls.Take();
    for (CBaseGui* control : list) {
        if (!control || deleted.count(control))
            continue;
        for (auto& [stateId, stateList] : states)
            stateList.erase(std::remove(stateList.begin(), stateList.end(), control), stateList.end());
        deleted.insert(control);
        control->Release();
        delete control;
    }
    std::map<int, std::vector<CBaseGui*>> left = std::move(states);
    states.clear();
    for (auto& [stateId, stateList] : left)
        for (CBaseGui* control : stateList) {
            if (!control || deleted.count(control))
                continue;
            deleted.insert(control);
            control->Release();
            delete control;
        }
    std::map<int, CInterface*> table = std::move(children);
    children.clear();
    for (auto& [childId, child] : table) {
        if (!child)
            continue;
        child->ClearControls(true);
        delete child;
    }
    if (!sharesResources)
        delete resources;
    resources = nullptr;
}

void CInterface::Update(float dt) {
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui* control = controls[i];
        if (!control || !control->enabled || !control->visible || control->manualUpdate ||
            IsCheatButton(control))
            continue;
        const qelVector saved = control->position;
        control->position = control->position + position;
        control->Update(dt);
        control->position = saved;
    }
}

namespace {

// A button's caption is a text of its own, named after the button ("<button>_caption"): while the button
// is disabled, or hidden (a book's Back on its first page), its caption is drawn dimmed, so that the button
// reads as one the player cannot use now and not as a label.
constexpr int kDisabledCaptionAlpha = 180;

bool IsCaptionOfUnusableButton(const std::vector<CBaseGui*>& controls, const CBaseGui* text) {
    static const std::string kSuffix = "_caption";
    const std::string& name = text->name;
    if (text->typeIndex != GUI_TYPE_TEXT || name.size() <= kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return false;
    const std::string button = name.substr(0, name.size() - kSuffix.size());
    for (const CBaseGui* control : controls)
        if (control && control->name == button)
            return (control->typeIndex == GUI_TYPE_BUTTON || control->typeIndex == GUI_TYPE_CHECKBOX) &&
                   (!control->visible || !control->enabled);
    return false;
}

} // namespace

void CInterface::Render() {
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui* control = controls[i];
        if (!control || !control->visible || control->manualRender || control->typeIndex == 2 ||
            IsCheatButton(control))
            continue;
        const bool dimmed = IsCaptionOfUnusableButton(controls.list(), control);
        const qelVector saved = control->position;
        control->position = {saved.x * control->scale + position.x, saved.y * control->scale + position.y};
        const int alpha = control->GetAlpha();
        if (dimmed)
            control->SetAlpha(std::min(alpha, kDisabledCaptionAlpha));
        control->Render();
        if (dimmed)
            control->SetAlpha(alpha);
        control->RenderParticles();
        control->position = saved;
    }
}

namespace {

// The shown dialogs of one drawing pass in the layout's order, those with a draw order of their own after
// the others by that order (when two or more have one).
std::vector<CBaseGui*> DialogsOfPass(const std::vector<CBaseGui*>& controls, bool topPass, bool lowerPass) {
    std::vector<CBaseGui*> plain;
    std::vector<CBaseGui*> collected;
    std::multimap<int, CBaseGui*> ordered;
    for (CBaseGui* control : controls) {
        if (!control || !control->visible || control->manualRender || control->typeIndex != 2)
            continue;
        if (control->IsTopDrawPass() != topPass || control->IsLowerDrawPass() != lowerPass)
            continue;
        collected.push_back(control);
        if (control->GetDrawOrder() == -1)
            plain.push_back(control);
        else
            ordered.emplace(control->GetDrawOrder(), control);
    }
    if (ordered.size() < 2)
        return collected;
    for (auto& [order, dialog] : ordered)
        plain.push_back(dialog);
    return plain;
}

} // namespace

void CInterface::RenderDialogs(bool topPass, bool lowerPass) {
    // The passes in the order a frame draws them: under the scene's front layer, the normal one, the top.
    const bool passes[3][2] = {{false, true}, {false, false}, {true, false}};
    std::vector<CBaseGui*> order[3];
    int drawn = -1;
    for (int i = 0; i < 3; ++i) {
        order[i] = DialogsOfPass(controls.list(), passes[i][0], passes[i][1]);
        if (passes[i][0] == topPass && passes[i][1] == lowerPass)
            drawn = i;
    }
    if (drawn == -1) {
        order[0] = DialogsOfPass(controls.list(), topPass, lowerPass);
        drawn = 0;
    } else if (this == g_GuiManager.CurrentInterface()) {
        // A dialog opened later is drawn over the ones opened before it, whatever their places in the
        // layout and their passes: the opened dialogs take the places the passes give them, in the order
        // they opened. The top dialog, which takes the input, is so the one the player sees on top. Dialogs
        // a layout shows from the start keep their places.
        std::vector<CXDialog*> opened;
        for (auto& pass : order)
            for (CBaseGui* place : pass)
                if (auto* dialog = dynamic_cast<CXDialog*>(place);
                    dialog && dialog->openStamp != 0 &&
                    std::find(g_GuiManager.openDialogs.begin(), g_GuiManager.openDialogs.end(), dialog) !=
                        g_GuiManager.openDialogs.end())
                    opened.push_back(dialog);
        std::vector<CXDialog*> byStamp = opened;
        std::stable_sort(byStamp.begin(), byStamp.end(),
                         [](const CXDialog* a, const CXDialog* b) { return a->openStamp < b->openStamp; });
        size_t next = 0;
        for (auto& pass : order)
            for (CBaseGui*& place : pass)
                if (std::find(opened.begin(), opened.end(), place) != opened.end())
                    place = byStamp[next++];
    }
    for (CBaseGui* dialog : order[drawn]) {
        const qelVector saved = dialog->position;
        dialog->position = dialog->position + position;
        dialog->Render();
        dialog->position = saved;
    }
}

void CInterface::UpdateEffects(float dt) {
    for (size_t i = 0; i < controls.size(); ++i) {
        CBaseGui* control = controls[i];
        if (!control)
            continue;
        const qelVector saved = control->position;
        control->position = control->position + position;
        control->UpdateEffects(dt);
        // The effects step may move the widget (slides); only the interface offset is taken off again.
        control->position = {control->position.x - position.x, control->position.y - position.y};
        (void)saved;
    }
}

void CInterface::OnChar(int ch) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] && controls[i]->enabled)
            controls[i]->OnChar(ch);
}

void CInterface::OnKeyDown(int key) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] && controls[i]->enabled)
            controls[i]->OnKeyDown(key);
}

void CInterface::SetAlpha(int a) {
    for (CBaseGui* control : controls)
        if (control)
            control->SetAlpha(a);
}

void CInterface::SetScale(float s) {
    scale = s;
    for (CBaseGui* control : controls)
        if (control)
            control->SetScale(s);
}

qelVector CInterface::GetScreenPos() const {
    return parent ? position + parent->GetScreenPos() : position;
}

CBaseGui* CInterface::FindWidgetById(int widgetId) const {
    for (CBaseGui* control : controls)
        if (control && control->id == widgetId)
            return control;
    return nullptr;
}

int CInterface::GetIdByName(const char* widgetName) const {
    if (!widgetName)
        return -1;
    for (CBaseGui* control : controls)
        if (control && control->name == widgetName)
            return control->id;
    return -1;
}

CBaseGui* CInterface::FindWidgetByName(const std::string& widgetName) const {
    for (CBaseGui* control : controls)
        if (control && control->name == widgetName)
            return control;
    return nullptr;
}

void CInterface::CopyFrom(const CInterface& other) {
    type = other.type;
    name = other.name;
    children = other.children;
    controls = other.controls;
    position = other.position;
    parent = other.parent;
    initialised = other.initialised;
    sharesResources = true;
    resources = other.resources;
    states = other.states;
    currentState = other.currentState;
    scale = other.scale;
    sharesControls = true;
}
