#include "games/difference_game.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "support/draw_helpers.h"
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

void CFindDistinction::Update(float dt) {
    CFindObject::Update(dt);
    if (GetTopDialog() != nullptr)
        return;
    for (TSign& sign : signs)
        if (sign.alpha < 255.0f)
            sign.alpha = std::min(255.0f, sign.alpha + dt * kSignFadeSpeed);
}

void CFindDistinction::RenderOverScene() {
    if (!signSprite)
        return;
    for (const TSign& sign : signs) {
        const uint32_t colour = (static_cast<uint32_t>(static_cast<int>(sign.alpha)) << 24) | 0xFFFFFFu;
        DrawSpriteEx(signSprite, sign.x, sign.y, 0.0f, 1.0f, 1.0f, &colour);
    }
}

bool CFindDistinction::SaveState(TSavedGameState* state) {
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
    if (const qelSprite* sprite = object->GetSprite()) {
        sign.x += sprite->width * 0.5f;
        sign.y += sprite->height * 0.5f;
    }
    signs.push_back(sign);
}
