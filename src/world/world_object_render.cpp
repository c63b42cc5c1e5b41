// CWorldObjectManager, drawing and picking: the objects of a game by layer, the close-up window's group
// above the scene layers, and the top object under a point.
#include "world/world_object_manager.h"

#include "world/world_object.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <algorithm>

namespace {

constexpr int kWindowLayerKey = 51;

TSubLocationWindow g_windowStorage;

} // namespace

const TSubLocationWindow* g_openSubLocationWindow = nullptr;

void CWorldObjectManager::RenderObjects(CBaseGame* game, const int* alphaCap) {
    IWorldGame& services = WorldGame();
    float gameZoom = game ? services.GameZoom(game) : 1.0f;
    // The objects to draw with their layer keys, in the fields' order; drawn by key, in that order within a
    // key. Most frames every object shares one key and the list is in order as gathered.
    // The list keeps its room from frame to frame; a drawing call that draws objects again (a game drawn
    // inside an object) gets a list of its own.
    static std::vector<std::pair<int, CWorldObject*>> spare;
    std::vector<std::pair<int, CWorldObject*>> drawn;
    drawn.swap(spare);
    drawn.clear();
    std::set<CWorldObject*> after;
    for (auto& [index, field] : fields) {
        if (game && field.owner != game)
            continue;
        drawn.reserve(drawn.size() + field.objects.size());
        for (CWorldObject* o : field.objects) {
            // Written only when they change, so that an object drawn as before is only read.
            if (o->zoom != gameZoom)
                o->zoom = gameZoom;
            if (o->owner_game != game)
                o->owner_game = game;
            if (o->effect_state == 1) {
                after.insert(o);
                continue;
            }
            if ((o->hide_type == 1 && !drawHiddenObjects) || o->receiver_mutex > 0 ||
                o->hide_object_mutex > 0)
                continue;
            if (o->hide_object_mutex == -1 && o->time_secret_last < 3.0f)
                o->alpha = ((o->time_secret_last - 0.2f) / 3.0f) * 100.0f * 2.55f;
            // Objects of a close-up group lie above the scene layers below 51.
            drawn.emplace_back(o->sub_object != 0 ? kWindowLayerKey : static_cast<int>(o->draw_layer), o);
        }
    }
    auto byKey = [](const std::pair<int, CWorldObject*>& a, const std::pair<int, CWorldObject*>& b) {
        return a.first < b.first;
    };
    if (!std::is_sorted(drawn.begin(), drawn.end(), byKey))
        std::stable_sort(drawn.begin(), drawn.end(), byKey);
    g_openSubLocationWindow = services.GetOpenSubLocationWindow(g_windowStorage) ? &g_windowStorage : nullptr;
    for (const auto& [key, o] : drawn) {
        if (o->sub_object != 0 &&
            (!g_openSubLocationWindow || o->sub_object != g_openSubLocationWindow->group))
            continue;
        if (alphaCap && o->alpha >= static_cast<float>(*alphaCap)) {
            float saved = o->alpha;
            o->alpha = static_cast<float>(*alphaCap);
            o->Render();
            o->alpha = saved;
        } else {
            o->Render();
        }
    }
    for (CWorldObject* o : after)
        if (o->owner_game == game)
            o->Render();
    for (CWorldObject* o : std::vector<CWorldObject*>(freeObjects.begin(), freeObjects.end()))
        if (o->owner_game == game)
            o->Render();
    for (CWorldObject* o : std::vector<CWorldObject*>(drawOnTop.begin(), drawOnTop.end()))
        if (o->owner_game == game)
            o->Render();
    drawOnTop.clear();
    drawn.swap(spare);
}

CWorldObject* CWorldObjectManager::GetObjectAtPoint(float x, float y, CBaseGame* game, bool preferSubGames) {
    qelVector view = WorldScreenToView({x, y});
    TActiveWorldField* field = FindFieldAt(view.x, view.y, game);
    if (!field)
        return nullptr;
    IWorldGame& services = WorldGame();
    TSubLocationWindow window;
    bool windowOpen = services.GetOpenSubLocationWindow(window);

    // The layer lists are the field's picking order: gathered with the layer keys and ordered by key,
    // made again only when the field's set, an object's picking values or the open group changed.
    field->objects.erase(nullptr);
    TPickOrder& order = field->pickOrder;
    int group = windowOpen ? window.group : -1;
    if (order.setVersion != field->objects.version() || order.stamp != g_worldPickStamp ||
        order.group != group) {
        order.entries.clear();
        for (CWorldObject* o : field->objects) {
            if (o->sub_object != 0 && (!windowOpen || o->sub_object != window.group))
                continue;
            if (o->kind == 1)
                continue;
            int key = (windowOpen && o->sub_object != 0) ? kWindowLayerKey : static_cast<int>(o->draw_layer);
            order.entries.push_back({key, windowOpen && o->sub_object != 0, o});
        }
        std::stable_sort(order.entries.begin(), order.entries.end(),
                         [](const TPickEntry& a, const TPickEntry& b) { return a.key < b.key; });
        order.setVersion = field->objects.version();
        order.stamp = g_worldPickStamp;
        order.group = group;
    }
    CWorldObject* remembered = nullptr;
    for (auto it = order.entries.rbegin(); it != order.entries.rend(); ++it) {
        CWorldObject* o = it->object;
        float px = it->inWindow ? x - window.x : view.x;
        float py = it->inWindow ? y - window.y : view.y;
        if (!o->PickHit(px, py))
            continue;
        if (!preferSubGames)
            return o;
        if (services.IsSubGameObject(o))
            return o;
        if (!remembered)
            remembered = o;
    }
    return remembered;
}
