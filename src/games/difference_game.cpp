/*
 * Treats the fields of the scene as pictures of equal layout: a point in one is carried to another
 * by keeping its offset from the field's top-left corner. Hit tests use that mapping, so the base
 * class's find logic works unchanged, and each find comes back through OnObjectMarked as a sign
 * that Update fades in and RenderOverScene draws. RenderOverScene has to choose the cursor before
 * it asks MirroredCursorAt, which reads that choice.
 */
#include "games/difference_game.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/view_transform.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdint>

CFindDistinction::~CFindDistinction() = default;

bool CFindDistinction::Init() {
    CFindObject::Init();
    if (!signSprite && g_GuiGlobalResources)
        signSprite = g_GuiGlobalResources->GetSprite("spt_sign_found");
    return true;
}

void CFindDistinction::KeepPointerInRightPicture() {
    TActiveWorldField* right = g_worldObjectManager.FindFieldAt(kRightProbeX, kRightProbeY, this);
    if (!right)
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const float left = static_cast<float>(right->rect.left);
    // Half the cursor's width, or 0 without a cursor. With the field's edge at 512 and a cursor 32
    // wide, a pointer at 528 or less is put at 529, which no longer meets the test.
    const float h = g_CursorSet.current ? g_CursorSet.current->width * 0.5f : 0.0f;
    if (mx <= left + h) {
        // One pixel inside the edge, at the same height (the pointer does not creep while it is held there).
        float x = left + h + 1.0f, y = my;
        SetVirtualMousePos(&x, &y);
    }
}

void CFindDistinction::Update(float dt) {
    CFindObject::Update(dt);
    if (GetTopDialog() != nullptr)
        return;
    KeepPointerInRightPicture();
    // A sign needs 2.55 seconds to become opaque. The cap at 255 matters because RenderOverScene
    // shifts the value into a single byte.
    for (TSign& sign : signs)
        if (sign.alpha < 255.0f)
            sign.alpha = std::min(255.0f, sign.alpha + dt * kSignFadeSpeed);
}

bool CFindDistinction::MirroredCursorAt(float mx, float my, qelVector* at) {
    TActiveWorldField* over = g_worldObjectManager.FindFieldAt(mx, my, this);
    if (!over || cursor == 0 || GetTopDialog() != nullptr)
        return false;
    const TActiveWorldField* first = nullptr;
    // The first entry with an owner, in the container's order, stands for the left picture. A
    // pointer already inside it gets no mirrored cursor.
    for (auto& [index, field] : g_worldObjectManager.fields)
        if (field.owner) {
            first = &field;
            break;
        }
    if (!first || first == over)
        return false;
    // With the hovered field at 512 and the first at 0, a mouse x of 600 gives 88.
    if (at)
        *at = qelVector(static_cast<float>(first->rect.left) + mx - static_cast<float>(over->rect.left),
                        static_cast<float>(first->rect.top) + my - static_cast<float>(over->rect.top));
    return true;
}

void CFindDistinction::RenderOverScene() {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    // Under a dialog the cursor member keeps its last value, and no cursor is selected here.
    if (GetTopDialog() == nullptr) {
        cursor = g_worldObjectManager.FindFieldAt(mx, my, this) && !ObjectAtPoint(mx, my, this)
                     ? kSearchCursor
                     : 0;
        g_CursorSet.SelectCursor(cursor);
    }
    qelVector mirrored;
    if (g_CursorSet.current && MirroredCursorAt(mx, my, &mirrored))
        DrawSpriteEx(g_CursorSet.current, mirrored.x, mirrored.y, 0.0f, 1.0f, 1.0f);
    if (!signSprite)
        return;
    for (const TSign& sign : signs) {
        // The alpha fills the top byte over white: 127.5 is cut to 127 and gives 0x7FFFFFFF.
        const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(sign.alpha)) << 24) | 0xFFFFFFu;
        DrawSpriteEx(signSprite, sign.x, sign.y, 0.0f, 1.0f, 1.0f, &colour);
    }
}

bool CFindDistinction::SaveState(TSavedGameState& state) {
    // The scene text is all this game keeps; writing it is the success the controller waits for.
    return CFindObject::SaveState(state);
}

bool CFindDistinction::LoadSavedState(TSavedGameState* state, bool fromOpening) {
    return CFindObject::LoadSavedState(state, fromOpening);
}

std::vector<qelVector> CFindDistinction::MirroredPoints(float x, float y) {
    std::vector<qelVector> points;
    TActiveWorldField* own = g_worldObjectManager.FindFieldAt(x, y, this);
    if (!own)
        return points;
    const float dx = x - static_cast<float>(own->rect.left);
    const float dy = y - static_cast<float>(own->rect.top);
    for (auto& [index, field] : g_worldObjectManager.fields)
        if (&field != own)
            points.emplace_back(static_cast<float>(field.rect.left) + dx,
                                static_cast<float>(field.rect.top) + dy);
    return points;
}

CWorldObject* CFindDistinction::ObjectAtPoint(float x, float y, CBaseGame* game, bool flag) {
    if (CWorldObject* hit = CBaseGame::ObjectAtPoint(x, y, game, flag))
        return hit;
    // The base class's test is named explicitly: calling this override for a mirrored point would
    // mirror it back and recurse.
    for (const qelVector& p : MirroredPoints(x, y))
        if (CWorldObject* hit = CBaseGame::ObjectAtPoint(p.x, p.y, game, flag))
            return hit;
    return nullptr;
}

void CFindDistinction::OnObjectMarked(CWorldObject* object) {
    if (!object)
        return;
    TSign sign;
    const qelVector at = object->GetPosition();
    sign.x = at.x;
    sign.y = at.y;
    // The position is taken as the sprite's top-left corner, so half its size leads to the middle.
    // Without a sprite the sign stays at the position itself.
    if (const qelSprite* sprite = object->GetSprite()) {
        sign.x += sprite->width * 0.5f;
        sign.y += sprite->height * 0.5f;
    }
    signs.push_back(sign);
}
