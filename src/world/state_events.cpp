// CWorldObjectManager, state events: objects waiting in a state for a movie to begin or end or for an
// object to reach a state; a firing activates each waiting object once.
#include "world/world_object_manager.h"

#include "world/world_actions.h"
#include "world/world_object.h"
#include "world/world_services.h"

#include <algorithm>
#include <string>
#include <vector>

void CWorldObjectManager::RegisterStateEvent(const std::string& eventName, const std::string& parameters,
                                             CWorldObject* object) {
    if (eventName.empty() || parameters.empty() || !object)
        return;
    for (int index = 0; index < kStateEventCount; ++index) {
        if (eventName != g_stateEventNames[index])
            continue;
        size_t bar = parameters.find('|');
        TEventPair pair = bar == std::string::npos
                              ? TEventPair(parameters, std::string())
                              : TEventPair(parameters.substr(0, bar), parameters.substr(bar + 1));
        stateEvents[index][pair].insert(object);
        return;
    }
}

void CWorldObjectManager::FireStateEvent(int index, const std::string& first, const std::string& second) {
    auto byIndex = stateEvents.find(index);
    if (byIndex == stateEvents.end())
        return;
    TEventPair pair(first, second);
    auto waiting = byIndex->second.find(pair);
    if (waiting == byIndex->second.end())
        return;
    // The waiting objects are taken out of the table before any of them runs: an activation may register,
    // fire further events or release objects, and every entry fires once.
    std::set<CWorldObject*> objects;
    objects.swap(waiting->second);
    byIndex->second.erase(waiting);
    if (byIndex->second.empty())
        stateEvents.erase(byIndex);
    // Objects released by an earlier activation of this firing left the set through UnregisterStateEvents.
    pendingFire.push_back(&objects);
    // They are activated in the order they were made, not by address (which differs from run to run): an
    // activation may draw from the game's random generator, and the same play must draw the same values.
    std::vector<CWorldObject*> inOrder(objects.begin(), objects.end());
    std::sort(inOrder.begin(), inOrder.end(), [](const CWorldObject* a, const CWorldObject* b) {
        return a->creation_number < b->creation_number;
    });
    for (CWorldObject* o : inOrder) {
        if (!objects.count(o))
            continue;
        if (WorldGame().CurrentGame())
            WorldGame().OpenObjectCloseUp(o);
        if (!objects.count(o))
            continue;
        o->ActivateState();
    }
    pendingFire.pop_back();
}

void CWorldObjectManager::FireStateEventInt(int index, const std::string& first, int number) {
    FireStateEvent(index, first, std::to_string(number));
}

void CWorldObjectManager::UnregisterStateEvents(CWorldObject* object) {
    for (std::set<CWorldObject*>* firing : pendingFire)
        firing->erase(object);
    for (auto byIndex = stateEvents.begin(); byIndex != stateEvents.end();) {
        auto& pairs = byIndex->second;
        for (auto it = pairs.begin(); it != pairs.end();) {
            it->second.erase(object);
            it = it->second.empty() ? pairs.erase(it) : std::next(it);
        }
        byIndex = pairs.empty() ? stateEvents.erase(byIndex) : std::next(byIndex);
    }
}

size_t CWorldObjectManager::StateEventWaiters(int index, const std::string& first,
                                              const std::string& second) const {
    auto byIndex = stateEvents.find(index);
    if (byIndex == stateEvents.end())
        return 0;
    auto it = byIndex->second.find(TEventPair(first, second));
    return it == byIndex->second.end() ? 0 : it->second.size();
}
