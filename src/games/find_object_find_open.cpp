// CFindObject: the record's find-and-open pairs (an object to find that opens another): the particle over
// each pair's object still to find, and the text a click on either object of a pair earns.
#include "games/find_object.h"

#include "media/particle_manager.h"
#include "schemas/locations.h"
#include "world/world_object.h"
#include "world/world_view.h"

void CFindObject::AttachFindOpenEmitters() {
    if (!record)
        return;
    for (const TBlockFindOpen& block : record->find_open_objects) {
        if (foundCounts.count(block.find) || block.particle.empty())
            continue;
        CWorldObject* object = FindObjectByType(block.find);
        if (!object || foundObjectEmitters.count(object))
            continue;
        const int emitter = g_particleManager.CreateEmitter(block.particle.c_str());
        if (emitter == -1)
            continue;
        g_particleManager.SetEmitterPosition(emitter, WorldViewToScreen(object->GetPosition()), false);
        g_particleManager.StartEmitter(emitter);
        foundObjectEmitters[object] = emitter;
    }
}

std::string CFindObject::GetFindOpenText(CWorldObject* object, const TBlockFindOpen** block) {
    if (block)
        *block = nullptr;
    if (!record || !object)
        return std::string();
    const std::string type = object->GetType();
    for (const TBlockFindOpen& pair : record->find_open_objects) {
        if (pair.find != type && pair.open != type)
            continue;
        if (block)
            *block = &pair;
        if (pair.find == type)
            return pair.find_click_text;
        return foundCounts.count(pair.find) ? pair.open_click_text : pair.empty_click_text;
    }
    return std::string();
}
