// CGuiManager: layers, widget map, focus, per-frame entry points, hit searches and the open-dialog list.
#include "gui/gui_manager.h"

#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_services.h"
#include "gui/xdialog.h"
#include "media/sound_manager.h"

#include <algorithm>

// Drives a GUI split into layers, of which the current one gets the frame's update, keys and
// drawing. Loading a layer makes it current and fills it from the layout table below, while
// widgets are entered in a numbered map that the owner search walks. Modal dialogs form a separate
// list whose back is the top one: while it has entries, input goes there instead of to the layer's
// controls. Layers own their interfaces, but the dialog list and the focus are plain pointers, so
// whatever destroys controls must clear them too.
const char* const kGuiLayerFiles[kGuiLayerCount] = {
    "Data/Gui/Base/MainIntarface.xml", "Data/Gui/Authorize/AuthorizeInterface.xml",
    "Data/Gui/Hiding/main.xml",        "Data/Gui/Splash/main.xml",
    "Data/Gui/IntroScene/main.xml",    "",
};

CGuiManager g_GuiManager;

CGuiManager::CGuiManager() {
    MakeEmptyLayers();
}

CGuiManager::~CGuiManager() {
    DeleteLayers();
    widgets.clear();
}

void CGuiManager::MakeEmptyLayers() {
    // Overwrites each slot without deleting what it held, so the old layers must already be gone,
    // as they are in the constructor and in Reset().
    for (CInterface*& layer : layers)
        layer = new CInterface;
}

void CGuiManager::DeleteLayers() {
    for (CInterface*& layer : layers) {
        // The slot is emptied before the delete, so a search that runs during the destruction
        // finds null, which the lookups skip, and not a half-destroyed interface.
        CInterface* old = layer;
        layer = nullptr;
        delete old;
    }
}

void CGuiManager::Reset() {
    // The dialog list and the focus point into the layers without owning anything, so they are
    // dropped before the layers are deleted.
    openDialogs.clear();
    focus = nullptr;
    DeleteLayers();
    MakeEmptyLayers();
    currentLayer = GUI_LAYER_NONE;
    widgets.clear();
    // Makes every owner remembered by FindOwnerOf() stale, since the map it was found in has just
    // been emptied.
    NoteGuiOwnersChanged();
    widgetCounter = 0;
    interfaceCounter = 7;
    dialogOpenCount = 0;
    openingDialog.clear();
}

CInterface* CGuiManager::CurrentInterface() {
    // Right after Reset() there is no current layer, so the index must be checked before it is
    // used. Callers here take null as "nothing to do".
    if (currentLayer < 0 || currentLayer >= kGuiLayerCount)
        return nullptr;
    return layers[currentLayer];
}

CInterface* CGuiManager::InterfaceHolding(CBaseGui* w) {
    // A null control, or one that no registered widget holds, also ends at the current layer, so
    // the result does not prove that the control is there.
    if (CBaseGui* owner = FindOwnerOf(w))
        return owner->GetChildInterface();
    return CurrentInterface();
}

void CGuiManager::RegisterWidget(CBaseGui* w) {
    // The number is the key that UnregisterWidget() needs later. Numbers rise, so walks over the
    // map meet widgets in the order they were registered.
    w->number = NextWidgetNumber();
    widgets[w->number] = w;
    NoteGuiOwnersChanged();
}

void CGuiManager::LoadLayer(int n) {
    if (n < 0 || n >= kGuiLayerCount)
        return;
    // Set before the load, so CurrentInterface() already answers with the new layer while its
    // controls are being created.
    currentLayer = n;
    LoadLayerFile(n, kGuiLayerFiles[n]);
}

void CGuiManager::DestroyCurrentLayer() {
    CInterface* layer = CurrentInterface();
    if (!layer)
        return;
    // Only the contents go: the interface object stays in its slot and the layer stays current.
    // The dialog lists must be emptied along with it, as they may name controls that no longer
    // exist.
    layer->ClearControls(true);
    openDialogs.clear();
    openingDialog.clear();
    // The focus may have been one of the destroyed widgets.
    focus = nullptr;
}

// Looks only at the layer's direct controls, not inside child interfaces; with duplicate names the
// first in the list wins.
CBaseGui* CGuiManager::FindWidget(int layer, const char* name) {
    if (!name || layer < 0 || layer >= kGuiLayerCount || !layers[layer])
        return nullptr;
    for (CBaseGui* control : layers[layer]->controls)
        if (control && control->name == name)
            return control;
    return nullptr;
}

bool CGuiManager::FindWidgetAtPoint(float x, float y, int layer, int excludedType, CBaseGui** out) {
    if (out)
        *out = nullptr;
    if (layer < 0 || layer >= kGuiLayerCount || !layers[layer])
        return false;
    // Walks forwards and tests current positions, so of two overlapping controls the earlier in
    // the list is found. FindWidgetAtPointTop() walks backwards, tests the last drawn positions
    // and also enters child interfaces.
    for (CBaseGui* control : layers[layer]->controls) {
        if (!control || !control->visible || control->typeIndex == excludedType)
            continue;
        if (control->HitTest(x, y)) {
            if (out)
                *out = control;
            return true;
        }
    }
    return false;
}

namespace {

// Hit test of a control at the position where it was last drawn.
bool HitAtLastDrawn(CBaseGui* control, float x, float y) {
    // The position is swapped only for the length of the test and must be restored on every path.
    // A child at (10, 5) in its parent that was last drawn at (110, 55) is thus tested at (110,
    // 55), where the player sees it.
    const qelVector saved = control->position;
    control->position = control->lastDrawn;
    const bool hit = control->HitTest(x, y);
    control->position = saved;
    return hit;
}

// A modeless dialog (shown beside the play, as the tutorial's balloon) takes no click itself, but a button
// it shows does, where it was last drawn.
bool FindButtonOfModelessDialog(CBaseGui* control, float x, float y, CBaseGui** out) {
    auto* dialog = dynamic_cast<CXDialog*>(control);
    CInterface* child = dialog && dialog->IsModeless() ? dialog->GetChildInterface() : nullptr;
    if (!child)
        return false;
    // The decrement sits in the condition because the index is unsigned: three controls are
    // visited as 2, 1, 0, and an empty list ends at once without wrapping into the body.
    for (size_t i = child->controls.size(); i-- > 0;) {
        CBaseGui* button = child->controls[i];
        // The cast also filters out null entries, so the fields after it can be read without a
        // check of their own.
        if (dynamic_cast<CButton*>(button) && button->visible && button->enabled &&
            HitAtLastDrawn(button, x, y)) {
            if (out)
                *out = button;
            return true;
        }
    }
    return false;
}

} // namespace

// Searches in two stages: first the controls inside the open modal dialogs, then the layer's own
// controls from last to first. A point on a dialog's bare background is no hit in the first stage,
// so the search goes on to the layer.
bool CGuiManager::FindWidgetAtPointTop(float x, float y, int layer, CBaseGui** out) {
    if (out)
        *out = nullptr;
    if (!CurrentInterface() || layer < 0 || layer >= kGuiLayerCount || !layers[layer])
        return false;
    // A copy, so the loop stays valid even if the open-dialog list changes during the search.
    const std::vector<CXDialog*> dialogs = openDialogs;
    for (CXDialog* dialog : dialogs) {
        CInterface* child = dialog ? dialog->GetChildInterface() : nullptr;
        if (child && FindWidgetAtPointIn(x, y, layer, out, child, true))
            return true;
    }
    if (out)
        *out = nullptr;
    const CControlList& controls = layers[layer]->controls;
    for (size_t i = controls.size(); i-- > 0;) {
        CBaseGui* control = controls[i];
        if (!control || !control->visible)
            continue;
        // Modal dialogs had their turn through the open list, so here a dialog is passed over as a
        // whole and only a modeless one can still offer a button.
        if (control->typeIndex == GUI_TYPE_DIALOG) {
            if (FindButtonOfModelessDialog(control, x, y, out))
                return true;
            continue;
        }
        // Children are tried before the control that holds them, so a button on a panel is found
        // rather than the panel.
        if (CInterface* child = control->GetChildInterface())
            if (FindWidgetAtPointIn(x, y, layer, out, child, false))
                return true;
        if (HitAtLastDrawn(control, x, y)) {
            if (out)
                *out = control;
            return true;
        }
    }
    return false;
}

bool CGuiManager::FindWidgetAtPointIn(float x, float y, int layer, CBaseGui** out, CInterface* iface,
                                      bool includeDialogs) {
    if (out)
        *out = nullptr;
    // The layer number matters only when no interface is given. The recursive calls below pass a
    // child that is not null, so they just hand the number on.
    if (!iface) {
        if (layer < 0 || layer >= kGuiLayerCount)
            return false;
        iface = layers[layer];
    }
    if (!iface)
        return false;
    const CControlList& controls = iface->controls;
    for (size_t i = controls.size(); i-- > 0;) {
        CBaseGui* control = controls[i];
        if (!control || !control->visible || (control->typeIndex == GUI_TYPE_DIALOG && !includeDialogs))
            continue;
        // Dialogs nested deeper are left out whatever the caller asked, as includeDialogs applies
        // to this level alone. A failed inner search leaves the output null, so the loop can
        // simply go on.
        if (CInterface* child = control->GetChildInterface())
            if (FindWidgetAtPointIn(x, y, layer, out, child, false))
                return true;
        if (HitAtLastDrawn(control, x, y)) {
            if (out)
                *out = control;
            return true;
        }
    }
    return false;
}

CInterface* CGuiManager::FindInterfaceById(int id) {
    // Covers all layers, not just the current one, but only their maps of child interfaces: a
    // layer's own interface is never the answer.
    for (CInterface* layer : layers) {
        if (!layer)
            continue;
        auto it = layer->children.find(id);
        if (it != layer->children.end())
            return it->second;
    }
    return nullptr;
}

CBaseGui* CGuiManager::FindOwnerOf(CBaseGui* w) {
    if (!w)
        return nullptr;
    // The walk below is the answer; a widget remembers it until a list, a registration or a child
    // interface changes (drawing asks for it many times a frame, with nothing changed in between).
    const unsigned long long epoch = GuiOwnersEpoch();
    // Null is a valid remembered answer (no owner), so ownerFound cannot show whether a search was
    // made. Comparing ownerFoundFor with the widget itself also rejects an answer that was copied
    // over from another widget.
    if (w->ownerFoundFor == w && w->ownerEpoch == epoch)
        return w->ownerFound;
    CBaseGui* found = nullptr;
    for (auto& [number, widget] : widgets) {
        CInterface* child = widget ? widget->GetChildInterface() : nullptr;
        if (child && std::find(child->controls.begin(), child->controls.end(), w) != child->controls.end()) {
            found = widget;
            break;
        }
    }
    w->ownerFound = found;
    w->ownerFoundFor = w;
    w->ownerEpoch = epoch;
    return found;
}

void CGuiManager::UnregisterWidget(int number) {
    // Only the map entry goes; the widget is not deleted, and an unknown number changes nothing in
    // the map. The epoch must still move, as other widgets may remember this one as their owner.
    widgets.erase(number);
    NoteGuiOwnersChanged();
}

void CGuiManager::OnChar(int ch) {
    CInterface* layer = CurrentInterface();
    if (!layer)
        return;
    // The open list is checked before the awaited dialog, so a dialog already open keeps its keys
    // while another is on its way. With none open and one awaited, the character is dropped.
    if (!openDialogs.empty())
        openDialogs.back()->OnChar(ch);
    else if (!DialogOpening())
        layer->OnChar(ch);
}

void CGuiManager::OnKeyDown(int key) {
    CInterface* layer = CurrentInterface();
    if (!layer)
        return;
    // Same routing as OnChar(): top dialog, else nothing while one is awaited, else the layer.
    if (!openDialogs.empty())
        openDialogs.back()->OnKeyDown(key);
    else if (!DialogOpening())
        layer->OnKeyDown(key);
}

TFrameInput& CGuiManager::Input() {
    if (updateInput)
        return *updateInput;
    // Wiped on every call, so a click taken outside an update leaves no trace. All callers share
    // this one member: a second call also clears what was written through an earlier reference.
    idleInput_ = TFrameInput();
    return idleInput_;
}

// The previous record is saved before it is replaced, so scopes can nest, and each must end before
// the one around it. The record has to outlive the scope, which keeps only its address.
CGuiInputScope::CGuiInputScope(TFrameInput& input) : saved_(g_GuiManager.updateInput) {
    g_GuiManager.updateInput = &input;
}

CGuiInputScope::~CGuiInputScope() {
    g_GuiManager.updateInput = saved_;
}

void CGuiManager::Update(float dt, TFrameInput& input) {
    CInterface* layer = CurrentInterface();
    if (!layer)
        return;
    CGuiInputScope scope(input);
    // Runs before the dialog checks, so the layer's effects go on while a dialog holds back its
    // controls.
    layer->UpdateEffects(dt);
    if (!openDialogs.empty()) {
        CXDialog* top = openDialogs.back();
        // Only the top dialog takes input, so a click made while it is open is its own, whether one of its
        // buttons took it or not and also when the click closes it; the room under a sub-location's own
        // view still takes its clicks.
        const bool holdsClicks = top != GetOpenSubSubLocationDialog();
        // Copied before the update, because the dialog may close itself there and its name is
        // still needed for the click afterwards.
        const std::string dialogName = top->name;
        // Repeated each frame, so hiding the top dialog without taking it off the list does not
        // last.
        top->SetVisible(true);
        top->SetEnabled(true);
        top->Update(gui::TimerDelta(top->timerId));
        // Comes after the dialog's update, so its own buttons get to see the click first.
        if (holdsClicks && input.pressed)
            input.click.Take(EClickOwner::Dialog, dialogName);
        return;
    }
    if (DialogOpening()) {
        // The dialog asked for owns the input before it shows: the controls under it take nothing.
        if (input.pressed)
            input.click.Take(EClickOwner::Dialog, openingDialog);
        return;
    }
    layer->Update(dt);
}

int CGuiManager::Render() {
    CInterface* layer = CurrentInterface();
    if (!layer)
        return -1;
    layer->Render();
    return 0;
}

void CGuiManager::RenderDialogs(bool topPass, bool lowerPass) {
    if (CInterface* layer = CurrentInterface())
        layer->RenderDialogs(topPass, lowerPass);
}

void CGuiManager::ClearLayerSounds() {
    if (CInterface* layer = CurrentInterface())
        for (CBaseGui* control : layer->controls)
            if (control)
                control->StopSounds();
}

void AddOpenDialog(CXDialog* d) {
    if (!d)
        return;
    if (!d->IsModeless()) {
        // The dialog must not be listed already: RemoveOpenDialog() erases a single entry, and a
        // second one would stay behind as an open dialog.
        g_GuiManager.openDialogs.push_back(d);
        g_GuiManager.EndDialogOpening();
    }
    d->SetFocus();
    d->SetVisible(true);
    d->SetEnabled(true);
}

void RemoveOpenDialog(CXDialog* d) {
    if (!d)
        return;
    d->SetVisible(false);
    d->SetEnabled(false);
    std::vector<CXDialog*>& list = g_GuiManager.openDialogs;
    if (d->IsModeless()) {
        // A modeless dialog (a tool tip) took the focus when it opened; hidden, it must not keep the keys
        // from the dialog under it.
        if (d->HasFocus()) {
            if (list.empty())
                d->ClearFocus();
            else
                list.back()->SetFocus();
        }
        return;
    }
    // The dialog closed need not be the top one. With A, B, C open, closing B leaves A, C and
    // gives C the focus; closing C then gives it to A.
    auto it = std::find(list.begin(), list.end(), d);
    if (it != list.end()) {
        list.erase(it);
        // The second music stream resumes when the last open dialog has closed; only a paused channel is
        // resumed, as resuming a stopped one would start its track again.
        if (list.empty()) {
            const int channel = g_SoundManager.GetNextMusicChannel();
            if (g_SoundManager.IsChannelPaused(channel))
                g_SoundManager.ResumeChannel(channel);
        }
    }
    if (!list.empty())
        list.back()->SetFocus();
}

void HideOpenDialogs(CXDialog* keep) {
    std::vector<CXDialog*>& list = g_GuiManager.openDialogs;
    // A copy, so hiding a dialog may change the list without upsetting the loop.
    const std::vector<CXDialog*> open = list;
    for (CXDialog* d : open) {
        if (keep && d == keep)
            continue;
        d->SetEnabled(false);
        d->SetVisible(false);
    }
    // The kept dialog stays only if it was listed; it is not added. This function itself hands on
    // no focus and resumes no music, unlike RemoveOpenDialog().
    if (keep)
        list.erase(std::remove_if(list.begin(), list.end(), [keep](CXDialog* d) { return d != keep; }),
                   list.end());
    else
        list.clear();
}

CXDialog* GetTopDialog() {
    return g_GuiManager.openDialogs.empty() ? nullptr : g_GuiManager.openDialogs.back();
}

CXDialog* GetOpenSubSubLocationDialog() {
    const std::vector<CXDialog*>& list = g_GuiManager.openDialogs;
    // Once a second modal dialog opens above it the answer is null, so Update() lets that dialog
    // hold the clicks as usual.
    if (list.size() == 1 && list.back()->name == "subsublocation_dlg")
        return list.back();
    return nullptr;
}
