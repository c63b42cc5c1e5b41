// CTiegel: loading, picking up, dragging, dropping on a scene object and the flight back.
#include "gui/crucible.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/motion.h"
#include "support/view_transform.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Keeps one crucible for the program and moves it between rest, dragging and the flight back.
// Create loads it, PickUp starts a drag from rest, and TryDropOn ends the drag in rest or in
// flight. Update runs the timer, the fade and the flight, while Render draws the resting place and
// RenderDrag the carried picture. RenderDrag also stores the drag position that TryDropOn and the
// flight start from, so it has to run during a drag before the drop is tested.
std::unique_ptr<CTiegel>& Instance() {
    static std::unique_ptr<CTiegel> instance;
    return instance;
}

// The sprite named by the element's text and its "x", "y" attributes (absent reads as 0).
qelSprite* ReadSprite(TiXmlElement* root, const char* element, float* x, float* y) {
    // A missing element leaves x and y untouched, so the caller's own defaults stand.
    TiXmlElement* e = root->FirstChildElement(element);
    if (!e)
        return nullptr;
    if (x)
        *x = e->Attribute("x") ? static_cast<float>(std::atof(e->Attribute("x"))) : 0.0f;
    if (y)
        *y = e->Attribute("y") ? static_cast<float>(std::atof(e->Attribute("y"))) : 0.0f;
    const char* text = e->GetText();
    return text ? g_GuiGlobalResources->GetSprite(text) : nullptr;
}

void Draw(qelSprite* sprite, float x, float y, const uint32_t* colour) {
    gui::DrawSpriteEx(sprite, x, y, 0.0f, 1.0f, 1.0f, colour);
}

} // namespace

// Once an instance exists, the path is ignored and the call succeeds. A failed load is discarded
// whole, so a later call can try again.
bool CTiegel::Create(const char* path) {
    if (!Instance()) {
        auto made = std::make_unique<CTiegel>();
        if (!made->Load(path))
            return false;
        Instance() = std::move(made);
    }
    return true;
}

CTiegel* CTiegel::GetInstance() {
    return Instance().get();
}

// Pointers obtained from GetInstance are invalid after this; the next Create loads the file anew.
void CTiegel::DestroyInstance() {
    Instance().reset();
}

bool CTiegel::Load(const char* path) {
    CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    button = menu ? menu->FindChild("TiegelButton") : nullptr;
    if (!button)
        return false;
    // The button's position is relative to its menu, so the sum gives the screen origin for the
    // plate sprites. It is taken once, at load.
    baseX = menu->position.x + button->position.x;
    baseY = menu->position.y + button->position.y;
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    TiXmlElement* root = document.RootElement();
    // The resources are checked before ReadSprite, which uses them without a test of its own. The
    // sprites themselves may be missing: loading still succeeds and the drawing code skips them.
    if (!root || std::strcmp(root->Value(), "Tiegel") != 0 || !g_GuiGlobalResources)
        return false;
    backSprite = ReadSprite(root, "sprite_back", &backX, &backY);
    frontSprite = ReadSprite(root, "sprite_before", &frontX, &frontY);
    dragSprite = ReadSprite(root, "sprite_drag", nullptr, nullptr);
    return true;
}

// Switching the button off also stops the fade-in and the map rule in Update, which both test its
// enabled flag.
void CTiegel::SetActive(bool on) {
    if (!button)
        return;
    button->SetVisible(on);
    button->SetEnabled(on);
}

// Jumps straight to full or zero alpha without the fade; at zero, PickUp refuses the crucible.
void CTiegel::SetHighlight(bool on) {
    shown = on;
    alpha = on ? 255.0f : 0.0f;
}

void CTiegel::UpdateReadyState(void*, void*) {
    if (CTiegel* crucible = GetInstance())
        crucible->PickUp();
}

void CTiegel::PickUp() {
    // The rest timer needs no test here: a successful drop sets alpha to 0, and Update does not
    // raise it until the timer has run out.
    if (state == CRUCIBLE_REST && alpha == 255.0f)
        state = CRUCIBLE_DRAGGING;
}

qelVector CTiegel::GetPosition() const {
    return button ? button->GetCenter() : qelVector(0.0f, 0.0f);
}

void CTiegel::Update(float dt) {
    // A crucible not in play (its button switched off) stays hidden whatever the map does.
    if (g_GameScreenServices && !g_GameScreen.toolbarLocked && button && button->enabled)
        if (CBaseGui* map = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "map_levels_dialog"))
            button->SetVisible(!map->visible);
    // Runs in every state and must fall below zero, not just reach it. After a drop with a rest of
    // 2, steps of 0.5 bring it to 0 on the fourth update, and the fade starts on the fifth.
    restTimer -= dt;
    switch (state) {
    case CRUCIBLE_REST:
        // Only a crucible in play fades in on its plate.
        if (restTimer < 0.0f && button && button->enabled)
            MoveFloatTowards(&alpha, 255.0f, 300.0f);
        break;
    case CRUCIBLE_DRAGGING:
        alpha = 0.0f;
        g_GameScreen.cursorRequest = -1;
        break;
    case CRUCIBLE_RETURNING: {
        // The timer can still be running here if SetHighlight gave full alpha during a rest; the
        // flight then waits, hidden, until it ends.
        shown = restTimer < 0.0f;
        alpha = shown ? 255.0f : 0.0f;
        if (restTimer < 0.0f) {
            // The flight ends at the origin where Render draws the back sprite, or the front one
            // when there is no back.
            qelVector target;
            if (backSprite)
                target = {baseX + backX, baseY + backY};
            else if (frontSprite)
                target = {baseX + frontX, baseY + frontY};
            // A configured speed of 0 is replaced by 1, so the flight is not left without motion.
            const float speed = g_GameParams.object_to_inventory_speed == 0.0f
                                    ? 1.0f
                                    : g_GameParams.object_to_inventory_speed;
            qelVector p(dragX, dragY);
            const bool moving = MovePointTowards(&p, &target, speed);
            dragX = p.x;
            dragY = p.y;
            // Alpha is already 255 at this point, so the crucible can be picked up again as soon
            // as it lands.
            if (!moving)
                state = CRUCIBLE_REST;
        }
        break;
    }
    default:
        break;
    }
}

void CTiegel::Render() {
    if (g_GameScreen.toolbarLocked)
        return;
    // Alpha goes into the top byte over white, losing its fraction: 127.5 becomes 127 and gives
    // 0x7FFFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(alpha)) << 24) | 0x00FFFFFFu;
    if (state == CRUCIBLE_REST && backSprite)
        Draw(backSprite, baseX + backX, baseY + backY, &colour);
    CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    if (button && button->visible && menu) {
        // The button is shifted to screen coordinates for the drawing and then put back. Without
        // the restore the menu's offset would add up each frame: with a menu at 700, a button at
        // 20 would be drawn at 720, then at 1420. The drawing sits between the back and front
        // sprites, so the button appears inside the plate.
        const qelVector saved = button->position;
        button->MoveTo(menu->position.x + saved.x, menu->position.y + saved.y);
        button->CAnimObject::Render();
        button->MoveTo(saved.x, saved.y);
    }
    if (state == CRUCIBLE_REST && frontSprite)
        Draw(frontSprite, baseX + frontX, baseY + frontY, &colour);
}

void CTiegel::RenderDrag() {
    if (g_GameScreen.toolbarLocked || !dragSprite || state == CRUCIBLE_REST || !shown)
        return;
    if (state == CRUCIBLE_DRAGGING) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        dragX = mx - dragSprite->width / 2.0f - dragSprite->hotX;
        dragY = my - dragSprite->height / 2.0f - dragSprite->hotY;
    }
    Draw(dragSprite, dragX, dragY, nullptr);
}

bool CTiegel::TryDropOn(void** outObject, void* game) {
    if (state != CRUCIBLE_DRAGGING)
        return false;
    // A missing argument or drag sprite counts as a miss and sends the crucible back. The out
    // pointer is written on a hit alone.
    if (outObject && game && dragSprite) {
        const qelVector screen(dragX, dragY);
        qelVector scene;
        // The drag position is in screen coordinates, while the search for a target works in the
        // scene's.
        g_viewTransform.ScreenToView(&scene, &screen);
        float sleep = 0.0f;
        if (void* object = GameScreen().FindCrucibleTarget(game, dragSprite, scene, &sleep)) {
            *outObject = object;
            restTimer = sleep;
            state = CRUCIBLE_REST;
            alpha = 0.0f;
            return true;
        }
    }
    state = CRUCIBLE_RETURNING;
    return false;
}
