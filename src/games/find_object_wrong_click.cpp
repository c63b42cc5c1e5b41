// CFindObject: the wrong-click marks, a short flash drawn where a click in the scene found nothing.
#include "games/find_object.h"

#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "schemas/game_params.h"

#include <algorithm>
#include <cstdint>

void CFindObject::AddWrongClickMark(const qelVector& point, bool touchOffset) {
    if (!g_GameParams.ios_test)
        return;
    TWrongClickMark mark;
    mark.sprite = g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_wrong_click") : nullptr;
    mark.x = point.x;
    mark.y = point.y;
    if (touchOffset)
        mark.y -= static_cast<float>(g_GameParams.DragObjectTouchYOffset);
    wrongClickMarks.push_back(mark);
}

void CFindObject::UpdateWrongClickMarks(float dt) {
    for (TWrongClickMark& mark : wrongClickMarks) {
        if (mark.alpha <= 0.0f && !mark.growing)
            continue;
        mark.age += dt;
        if (mark.age >= mark.holdTime)
            mark.growing = false;
        if (mark.growing)
            mark.alpha = std::min(255.0f, mark.alpha + mark.speed * dt);
        else
            mark.alpha -= mark.speed * dt;
    }
    // A fading mark goes once its alpha is used up (also when a step lands exactly on 0, which would
    // otherwise leave it in the list for good).
    wrongClickMarks.erase(
        std::remove_if(wrongClickMarks.begin(), wrongClickMarks.end(),
                       [](const TWrongClickMark& m) { return !m.growing && m.alpha <= 0.0f; }),
        wrongClickMarks.end());
}

void CFindObject::RenderWrongClickMarks() {
    for (const TWrongClickMark& mark : wrongClickMarks) {
        if (mark.alpha <= 0.0f || !mark.sprite)
            continue;
        const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(mark.alpha)) << 24) | 0x00FFFFFFu;
        gui::DrawSpriteEx(mark.sprite, mark.x, mark.y, 0.0f, 1.0f, 0.0f, &colour);
    }
}
