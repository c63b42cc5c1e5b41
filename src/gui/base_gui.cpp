// CBaseGui: common properties, child interface, sounds, particles, movies, overlay animation, slide, fade.
#include "gui/base_gui.h"

#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "media/animation_manager.h"
#include "media/movie_manager.h"
#include "media/particle_manager.h"
#include "support/motion.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Carries a widget through its life: Init reads the layout properties, Update and UpdateEffects
// advance it, Render draws it with its child interface, and Release or DestroyChildren takes it
// down. The child interface is reached through childId, cached in childCache, and shifted by the
// widget's position only for the length of a nested call. The widget map, focus and layers in
// g_GuiManager are shared by all widgets, so code that removes or exchanges widgets must keep them
// in step. Changes of ownership are announced through NoteGuiOwnersChanged, because widgets
// remember their owner.
CBaseGui::CBaseGui() : CAnimObject(nullptr) {}

CBaseGui::~CBaseGui() {
    // These effects are given back by handle, which is why Clone must not leave a copy holding the
    // source's handles.
    g_AnimationManager.DeleteAnimation(&overlayAnim, true);
    g_particleManager.DestroySceneParticles(particles);
    for (TSoundDesc& sound : soundSet.sounds)
        sound.StopLoop(false);
    auto it = g_GuiManager.widgets.find(number);
    // A copied widget carries its source's number, so the entry goes only when it really points to
    // this object.
    if (it != g_GuiManager.widgets.end() && it->second == this)
        g_GuiManager.widgets.erase(it);
    // A destroyed widget never stays the focus.
    if (g_GuiManager.focus == this)
        g_GuiManager.focus = nullptr;
    // Nor the remembered owner of another widget.
    NoteGuiOwnersChanged();
}

void CBaseGui::Release() {
    for (CVarlinMovie* movie : movies)
        g_VarlinMovieManager.CloseMovie(movie);
    // Emptied after closing, so a second Release cannot close the same movies again.
    movies.clear();
    StopSounds();
    // Must run before childId is reset, since the lookup answers null for -1.
    if (CInterface* child = GetChildInterface())
        child->ClearControls(true);
    childId = -1;
    childCache = nullptr;
    NoteGuiOwnersChanged();
    auto it = g_GuiManager.widgets.find(number);
    if (it != g_GuiManager.widgets.end() && it->second == this)
        g_GuiManager.UnregisterWidget(number);
    CAnimObject::Release();
}

void CBaseGui::Render() {
    // Switches off the movies, the child interface and the overlay as well as the sprite.
    if (!drawSwitch)
        return;
    CAnimObject::Render();
    RenderMovies();
    if (CInterface* child = GetChildInterface()) {
        // The child's position is relative to the widget: a child at (10, 0) in a widget at (200,
        // 50) is drawn at (210, 50). Restoring the saved value, not subtracting, avoids rounding
        // drift over many frames.
        const qelVector saved = child->position;
        child->position = child->position + position;
        child->Render();
        child->position = saved;
    }
    const float animAlpha = static_cast<float>(static_cast<int>(overlayAlpha));
    g_AnimationManager.RenderAnimation(overlayAnim, position.x + overlayOffset.x,
                                       position.y + overlayOffset.y, 0.0f, nullptr, &animAlpha);
}

void CBaseGui::SetAlpha(int a) {
    alpha = a;
    // The child gets the same number, not a product of its own alpha and the widget's.
    if (CInterface* child = GetChildInterface())
        child->SetAlpha(a);
}

void CBaseGui::SetScale(float s) {
    scale = s;
    if (CInterface* child = GetChildInterface())
        child->SetScale(s);
}

bool CBaseGui::Swap(CAnimObject* otherObject) {
    // Null or an object that is not a widget gives null here; nothing is exchanged, yet the answer
    // is still true.
    auto* other = dynamic_cast<CBaseGui*>(otherObject);
    if (!other || other == this)
        return true;
    CAnimObject::Swap(other);
    // The overlay animation, draw order, draw passes and any running slide or fade are not
    // exchanged and stay with their objects.
    std::swap(home, other->home);
    std::swap(soundSet, other->soundSet);
    std::swap(name, other->name);
    std::swap(uniqueName, other->uniqueName);
    std::swap(gameType, other->gameType);
    std::swap(properties, other->properties);
    std::swap(typeIndex, other->typeIndex);
    std::swap(id, other->id);
    std::swap(enabled, other->enabled);
    std::swap(visible, other->visible);
    std::swap(manualRender, other->manualRender);
    std::swap(childId, other->childId);
    std::swap(childCache, other->childCache);
    std::swap(number, other->number);
    std::swap(manualUpdate, other->manualUpdate);
    std::swap(fadeValue, other->fadeValue);
    std::swap(cursor, other->cursor);
    std::swap(secondOffset, other->secondOffset);
    std::swap(slideSpeed, other->slideSpeed);
    std::swap(drawSwitch, other->drawSwitch);
    std::swap(movies, other->movies);
    std::swap(particles, other->particles);
    // The widget map follows the numbers to the objects that now carry them.
    for (CBaseGui* w : {this, other}) {
        // With 5 mapped to A and 8 to B, A carries 8 after the exchange, so entry 8 must now point
        // to A. An entry held by a third widget is left alone.
        auto it = g_GuiManager.widgets.find(w->number);
        if (it != g_GuiManager.widgets.end() && (it->second == this || it->second == other))
            it->second = w;
    }
    // The numbers and child interfaces changed hands, and with them the owners of the children.
    NoteGuiOwnersChanged();
    return true;
}

void CBaseGui::Update(float dt) {
    // Only the movies pause while the application lacks focus; sounds, children and the overlay go
    // on.
    if (g_GuiFrame.appFocus)
        for (CVarlinMovie* movie : movies)
            movie->Update(dt);
    UpdateSounds();
    for (TSoundDesc& sound : soundSet.sounds)
        sound.Update(dt);
    if (CInterface* child = GetChildInterface()) {
        const qelVector saved = child->position;
        child->position = child->position + position;
        child->Update(dt);
        child->position = saved;
    }
    g_AnimationManager.UpdateAnimation(overlayAnim, dt);
    // The overlay fades in while the widget rests and out otherwise; overlayAlpha starts at 0, so
    // a new overlay appears gradually.
    const float target = IsInRestState() ? 255.0f : 0.0f;
    MoveValueTowards(overlayAlpha, target, 1000.0f, nullptr);
    CAnimObject::Update(dt);
}

bool CBaseGui::Init() {
    CInterface* child = GetChildInterface();
    if (child)
        child->InitControls();
    // Slides measure from home, which is taken once here, so the position has to be set before
    // Init; moving the widget later does not move home.
    home = position;
    if (child)
        home = home + child->GetScreenPos();
    const std::string speed = GetProperty("coeff_visible_speed");
    // Without the property the present fadeSpeed stays, whereas the values read below are
    // overwritten in any case.
    if (!speed.empty())
        fadeSpeed = gui::ToFloat(speed);
    overlayAnim = g_AnimationManager.CreateAnimation(GetProperty("gui_anim").c_str());
    if (overlayAnim != -1)
        g_AnimationManager.PlayAnimation(overlayAnim);
    overlayOffset = {gui::ToFloat(GetProperty("anim_delta_x")), gui::ToFloat(GetProperty("anim_delta_y"))};
    lightEmission = gui::ToInt(GetProperty("light_emission"));
    return true;
}

CBaseGui* CBaseGui::CreateCopy() {
    // A class that can be cloned must override this or hand Clone a finished copy.
    return nullptr;
}

// Works on the copy already in *out, or asks CreateCopy for one; if neither exists, *out stays
// null. It then detaches the copied handles and builds a separate child interface by cloning each
// control in turn.
void CBaseGui::Clone(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    if (!*out)
        *out = CreateCopy();
    CBaseGui* copy = *out;
    if (!copy)
        return;
    // The copy owns its own effects: the source's overlay animation, emitters, sound channels and movie
    // uses stay with the source, so that each is given back exactly once.
    if (copy->overlayAnim == overlayAnim)
        copy->overlayAnim = -1;
    for (TMagicParticleDescStruct& entry : copy->particles) {
        entry.emitter = -1;
        entry.movie = nullptr;
        entry.waiting = false;
        entry.countdown = 0.0f;
    }
    if (!copy->particles.empty())
        g_particleManager.StartSceneParticles(copy->particles);
    // The records are kept but their channels are forgotten, so the copy does not act on the
    // source's sounds; a cleared started flag makes each record eligible again in UpdateSounds.
    for (TSoundDesc& sound : copy->soundSet.sounds) {
        sound.loopChannel = -1;
        sound.shotChannel = 0;
        sound.countdown = 0.0f;
        sound.started = false;
        sound.active = true;
    }
    // Equal lists hold the very same movie pointers; a copy that already has different movies
    // keeps them.
    if (copy->movies == movies)
        copy->movies.clear();

    CInterface* source = GetChildInterface();
    // The copied id still names the source's interface. It is reset before the early returns
    // below, or destroying the copy's children would delete the source's controls.
    copy->childId = -1;
    copy->childCache = nullptr;
    NoteGuiOwnersChanged();
    if (!source)
        return;
    // Without a current layer the copy is still usable, but has no child interface.
    CInterface* layer = g_GuiManager.CurrentInterface();
    if (!layer)
        return;
    auto* iface = new CInterface;
    iface->type = source->type;
    iface->name = source->name;
    iface->position = source->position;
    iface->parent = source->parent;
    iface->resources = source->resources;
    // The resource pointer is taken over from the source rather than loaded anew, hence the mark.
    iface->sharesResources = true;
    for (CBaseGui* control : source->controls) {
        CBaseGui* c = nullptr;
        if (control)
            control->Clone(control->name.c_str(), &c);
        // A control that cannot be copied leaves a null, so positions match the source list; loops
        // over controls therefore have to test for null.
        iface->controls.push_back(c);
    }
    const int newId = g_GuiManager.NextInterfaceId();
    // DestroyChildren looks for this entry by id when it unlinks the interface.
    layer->children[newId] = iface;
    copy->AttachChildInterface(newId, iface);
    (void)cloneName;
}

int CBaseGui::GetMutexGroup() {
    return 0;
}
int CBaseGui::GetDrawOrder() {
    return drawOrder;
}
bool CBaseGui::IsLowerDrawPass() {
    return lowerPass;
}
bool CBaseGui::IsTopDrawPass() {
    return topPass;
}
void CBaseGui::ResetContent() {}

// Deletes the controls and the interface itself, deepest level first, where Release only clears
// the controls through the interface.
void CBaseGui::DestroyChildren() {
    StopSounds();
    if (CInterface* child = GetChildInterface()) {
        for (CBaseGui* control : child->controls) {
            if (!control)
                continue;
            control->DestroyChildren();
            // State lists hold pointers to the same controls; nulling them before the delete
            // leaves no dangling pointer and keeps the list positions.
            for (auto& [stateId, list] : child->states)
                std::replace(list.begin(), list.end(), control, static_cast<CBaseGui*>(nullptr));
            delete control;
        }
        child->controls.clear();
        // The interface is unlinked from whichever layer holds it before it is deleted. For a null
        // layer the iterator is only a placeholder, and the layer test keeps it from being read.
        for (int i = 0; i < kGuiLayerCount; ++i) {
            CInterface* layer = g_GuiManager.layers[i];
            auto it = layer ? layer->children.find(childId) : std::map<int, CInterface*>::iterator();
            if (layer && it != layer->children.end() && it->second == child)
                layer->children.erase(it);
        }
        delete child;
    }
    childId = -1;
    childCache = nullptr;
    NoteGuiOwnersChanged();
    CAnimObject::Release();
}

void CBaseGui::OnChar(int ch) {
    // The base widget handles no input itself and only passes it down.
    if (CInterface* child = GetChildInterface())
        child->OnChar(ch);
}

void CBaseGui::OnKeyDown(int key) {
    if (CInterface* child = GetChildInterface())
        child->OnKeyDown(key);
}

void CBaseGui::SetDrawOrder(int order) {
    drawOrder = order;
}
void CBaseGui::SetLowerDrawPass(bool on) {
    lowerPass = on;
}
void CBaseGui::SetTopDrawPass(bool on) {
    topPass = on;
}
void CBaseGui::SetVisible(bool on) {
    visible = on;
}
void CBaseGui::SetEnabled(bool on) {
    enabled = on;
}

// Advances particles, slide and fade, then applies the game type, which has the last word on
// enabled and visible.
void CBaseGui::UpdateEffects(float dt) {
    g_particleManager.UpdateSceneParticles(particles, dt);
    if (CInterface* child = GetChildInterface()) {
        const qelVector saved = child->position;
        child->position = child->position + position;
        child->UpdateEffects(dt);
        child->position = saved;
    }
    // State 1 heads for home plus secondOffset, 2 for home, and 0 is idle. With home (100, 0) and
    // offset (0, -50), state 1 ends at (100, -50).
    if (slideState == 1 || slideState == 2) {
        const qelVector target = slideState == 1 ? home + secondOffset : home;
        if (!MovePointTowards(&position, &target, slideSpeed))
            slideState = 0;
    }
    // State 1 raises alpha to 255 and 2 lowers it to 0. fadeValue keeps the fraction that the
    // whole-number alpha drops, so slow fades still progress.
    if (fadeState == 1 || fadeState == 2) {
        const float target = fadeState == 1 ? 255.0f : 0.0f;
        const bool moving = MoveFloatTowards(&fadeValue, target, fadeSpeed);
        SetAlpha(static_cast<int>(fadeValue));
        if (!moving) {
            // Hidden only when the fade-out ends, so the widget remains visible on the way.
            if (fadeState == 2)
                SetVisible(false);
            fadeState = 0;
        }
    } else {
        // Follows alpha while idle, so the next fade-out starts from the alpha then shown.
        fadeValue = static_cast<float>(alpha);
    }
    // Zero ties the widget to no game, and a current type of -1 leaves the flags alone. Otherwise
    // a widget of type 3 is hidden and disabled while type 5 is current, overriding earlier
    // SetVisible and SetEnabled calls.
    if (gameType != 0) {
        const int current = gui::CurrentGameType();
        if (current != -1) {
            const bool on = current == gameType;
            SetEnabled(on);
            SetVisible(on);
        }
    }
}

bool CBaseGui::IsInRestState() {
    return true;
}

void CBaseGui::FireEvent(int event) {
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, event, this);
}

CInterface* CBaseGui::GetChildInterface() {
    if (childId == -1)
        return nullptr;
    // A failed lookup is not remembered and is tried again on the next call. Whoever changes
    // childId must reset or replace the cache too.
    if (!childCache)
        childCache = g_GuiManager.FindInterfaceById(childId);
    return childCache;
}

void CBaseGui::AttachChildInterface(int newId, CInterface* iface) {
    childId = newId;
    childCache = iface;
    NoteGuiOwnersChanged();
}

CBaseGui* CBaseGui::FindChild(const char* childName) {
    CInterface* child = childName ? GetChildInterface() : nullptr;
    if (!child)
        return nullptr;
    // Searches direct children only; the first of several equal names wins.
    for (CBaseGui* control : child->controls)
        if (control && control->name == childName)
            return control;
    return nullptr;
}

CBaseGui* CBaseGui::FindChildById(int childWidgetId) {
    CInterface* child = GetChildInterface();
    return child ? child->FindWidgetById(childWidgetId) : nullptr;
}

int CBaseGui::GetChildIdByName(const char* childName) {
    CInterface* child = childName ? GetChildInterface() : nullptr;
    return child ? child->GetIdByName(childName) : -1;
}

void CBaseGui::SetChildState(int n) {
    if (CInterface* child = GetChildInterface())
        child->SetState(n);
}

// A missing property and one stored as empty text look the same to the caller.
std::string CBaseGui::GetProperty(const std::string& propertyName) const {
    auto it = properties.find(propertyName);
    return it == properties.end() ? std::string() : it->second;
}

void CBaseGui::SetProperty(const char* propertyName, const char* text) {
    if (!propertyName || !text)
        return;
    properties[propertyName] = text;
}

void CBaseGui::SetFocus() {
    g_GuiManager.focus = this;
}

void CBaseGui::ClearFocus() {
    // Drops the focus whichever widget holds it.
    g_GuiManager.focus = nullptr;
}

bool CBaseGui::HasFocus() const {
    return g_GuiManager.focus == this;
}

// Only sets the direction; UpdateEffects does the moving at slideSpeed. With stepNow one very fast
// step is taken at once, and the slide ends here if that step arrives.
void CBaseGui::SlideTo(bool toSecond, bool stepNow) {
    slideState = toSecond ? 1 : 2;
    if (!stepNow)
        return;
    const qelVector target = toSecond ? home + secondOffset : home;
    if (!MovePointTowards(&position, &target, 100000.0f))
        slideState = 0;
}

bool CBaseGui::IsAtSecondPos() const {
    const qelVector target = home + secondOffset;
    const float dx = position.x - target.x;
    const float dy = position.y - target.y;
    // A small tolerance, because stepped float positions need not match the target exactly.
    return std::sqrt(dx * dx + dy * dy) <= 0.001f;
}

// Hiding only sets the state: it runs from the present alpha and UpdateEffects hides the widget at
// the end. Showing starts from 0 unless keepAlpha is set.
void CBaseGui::StartFade(bool show, bool keepAlpha) {
    fadeState = show ? 1 : 2;
    if (!show)
        return;
    if (!keepAlpha) {
        SetAlpha(0);
        fadeValue = 0.0f;
    }
    SetVisible(true);
}

qelVector CBaseGui::GetScreenPos(bool withOwner) {
    qelVector result = position;
    if (!withOwner)
        return result;
    if (CBaseGui* owner = g_GuiManager.FindOwnerOf(this)) {
        // Climbs the owner chain, adding each owner's position and its child interface's. A widget
        // at (10, 5), an interface at (20, 0) and an owner at (100, 100) give (130, 105).
        result = result + owner->GetScreenPos(true);
        if (CInterface* child = owner->GetChildInterface())
            result = result + child->GetScreenPos();
    }
    return result;
}

qelVector CBaseGui::GetCenter() const {
    // Whole-number halving: a width of 51 adds 25.
    return {position.x + static_cast<float>(rect.width / 2),
            position.y + static_cast<float>(rect.height / 2)};
}

void CBaseGui::StopSounds() {
    for (TSoundDesc& sound : soundSet.sounds) {
        sound.StopLoop(false);
        sound.name.clear();
    }
}

// Starts at most one sound per call, in random order, and each record once per round before any
// repeats.
void CBaseGui::UpdateSounds() {
    std::vector<TSoundDesc>& sounds = soundSet.sounds;
    if (sounds.empty())
        return;
    for (int cycle = 0; cycle < 2; ++cycle) {
        // One record still counting down holds back all the others.
        for (const TSoundDesc& sound : sounds)
            if (sound.countdown > 0.0f)
                return;
        std::vector<size_t> waiting;
        for (size_t i = 0; i < sounds.size(); ++i)
            if (!sounds[i].started)
                waiting.push_back(i);
        if (!waiting.empty()) {
            const int pick = gui::RandomInt(0, static_cast<int>(waiting.size()) - 1);
            // The clamp keeps the index valid whatever number the random source returns.
            const size_t index =
                waiting[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(waiting.size()) - 1))];
            // The record's own start sets its started flag.
            sounds[index].Start();
            return;
        }
        // All have played, so a new round opens and the second pass picks its first sound at once;
        // that pass always finds a waiting record.
        for (TSoundDesc& sound : sounds)
            sound.started = false;
    }
}

void CBaseGui::RenderMovies() {
    for (CVarlinMovie* movie : movies)
        movie->Render();
}

// Render does not draw the particles, so the caller decides where they fall in the drawing order.
void CBaseGui::RenderParticles() {
    g_particleManager.RenderSceneParticles(particles);
}
