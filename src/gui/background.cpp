// CBackGround: picture click reports and the selected-background highlight.
#include "gui/background.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "support/view_transform.h"

// Shows a picture widget and turns a mouse release over it into events, tested first against the
// sprite's bounds and then against its pixels. A selectable background that passes both tests
// stores itself in the pointer below, which all backgrounds share, so at most one is selected at a
// time. Render reads that pointer back to decide where the selection sprite goes.
CBackGround* g_SelectedBackground = nullptr;

CBackGround::~CBackGround() {
    // Selection is compared by address, so a pointer left behind could match a new background
    // created at the same place.
    if (g_SelectedBackground == this)
        g_SelectedBackground = nullptr;
}

bool CBackGround::Init() {
    CBaseGui::Init();
    const std::string selected = GetProperty("selected");
    if (!selected.empty())
        selectable = gui::ToInt(selected) != 0;
    const std::string mutex = GetProperty("mutex");
    if (!mutex.empty())
        mutexGroup = gui::ToInt(mutex);
    const std::string select = GetProperty("select_spt");
    selectSprite =
        !select.empty() && g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite(select.c_str()) : nullptr;
    return true;
}

bool CBackGround::HitTestPixel(float x, float y, bool boundsOnly, int, bool withOwner) {
    qelSprite* sprite = GetCurrentSprite();
    if (!sprite)
        return false;
    const qelVector p = GetScreenPos(withOwner);
    // Moves the point into sprite coordinates: pointer 130, position 100 and hot spot 10 give 40.
    return gui::TestSpritePixelAt(sprite, x - p.x + sprite->hotX, y - p.y + sprite->hotY, boundsOnly);
}

bool CBackGround::IsMouseOverSprite(float, float) {
    qelSprite* sprite = GetCurrentSprite();
    if (!sprite)
        return false;
    // The parameters are ignored; the pointer is read afresh and only the sprite's bounds are
    // tested.
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    return gui::TestSpritePixelAt(sprite, mx - position.x + sprite->hotX, my - position.y + sprite->hotY,
                                  true);
}

void CBackGround::Update(float dt) {
    CBaseGui::Update(dt);
    if (!g_GuiManager.Mouse().released)
        return;
    // With no handler for either release event the method ends here, so no selection or click
    // follows either.
    if (!g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_RELEASED_IN_RECT, this) &&
        !g_GuiEventRegistry.HasHandler(GUI_CHANNEL_WIDGETS, GUI_EVENT_RELEASED_ON_PIXEL, this))
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (!IsMouseOverSprite(mx, my))
        return;
    FireEvent(GUI_EVENT_RELEASED_IN_RECT);
    // A release inside the bounds that misses the picture's pixels has fired only the rectangle
    // event.
    if (!HitTestPixel(mx, my, false, 0, false))
        return;
    FireEvent(GUI_EVENT_RELEASED_ON_PIXEL);
    if (selectable) {
        // Set before the click fires, so its handlers already see this background as selected.
        g_SelectedBackground = this;
        FireEvent(GUI_EVENT_CLICK);
    }
}

void CBackGround::Render() {
    CBaseGui::Render();
    if (!selectable)
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    if (selectSprite && enabled && HitTestPixel(mx, my, false, 0, true))
        gui::DrawSpriteEx(selectSprite, position.x, position.y, 0.0f, scale, scale, nullptr);
    // Unlike the hover highlight, this one does not depend on enabled or the pointer.
    if (selectSprite && g_SelectedBackground == this)
        gui::DrawSpriteEx(selectSprite, position.x, position.y, 0.0f, scale, scale, nullptr);
}

bool CBackGround::Swap(CAnimObject* other) {
    return CBaseGui::Swap(other);
}

void CBackGround::Clone(const char* name, CBaseGui** out) {
    if (!out)
        return;
    if (!*out) {
        // The copy is made here because the base CreateCopy returns null; the base Clone then
        // separates its effects and child interface from the source's.
        auto* copy = new CBackGround(*this);
        copy->name = name ? name : "";
        *out = copy;
    }
    CBaseGui::Clone(name, out);
}
