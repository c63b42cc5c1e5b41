// The flight of a found scene object into its row of the list of objects to find.
#include "games/list_flight.h"

#include "engine/qel_sprite.h"
#include "games/base_game.h"
#include "gui/game_screen.h"
#include "gui/list_box.h"
#include "media/sprite_effect.h"
#include "world/object_desc.h"
#include "world/world_object.h"

#include <memory>

bool ListFlightTarget(CBaseListBox* list, const std::string& type, const qelSprite* sprite,
                      qelVector* target) {
    if (!list || !sprite)
        return false;
    qelVector topLeft, size;
    if (!list->GetRowsExtentByTag(type, &topLeft, &size)) {
        topLeft = list->GetScreenPos(true);
        size = qelVector(static_cast<float>(list->rect.width), static_cast<float>(list->rect.height));
    }
    if (target)
        *target = topLeft + qelVector(size.x * 0.5f + sprite->hotX - sprite->width * 0.5f,
                                      size.y * 0.5f + sprite->hotY - sprite->height * 0.5f);
    return true;
}

bool FlyFoundObjectToList(CBaseGame* game, CWorldObject* object, qelSprite* sprite,
                          const std::string& particle) {
    const TObjectDesc* desc = object ? object->GetDesc() : nullptr;
    qelVector target;
    if (!game || !desc ||
        !ListFlightTarget(dynamic_cast<CBaseListBox*>(GetToolbarObjectList()), desc->type, sprite, &target))
        return false;
    // The arc's radius is 100, as for the flights into the inventory; the flight keeps its own speed.
    auto effect =
        std::make_unique<CSpriteEffectCurveFly>(sprite, object->position, target, 100.0f, particle.c_str());
    auto flight = std::make_unique<TFlyingObject>();
    flight->start = object->position;
    flight->type = desc->type;
    flight->effect = std::move(effect);
    game->flyingObjects.push_back(std::move(flight));
    return true;
}
