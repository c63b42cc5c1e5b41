// The wanted games, their preloading and the release of pictures no longer wanted.
#include "controller/game_preloader.h"

#include "controller/play_state.h"
#include "platform/data_paths.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "schemas/scene_objects.h"

// Decides which games the player may enter next, loads their object pictures and releases those of
// games no longer wanted. UpdateWantedGames rebuilds the wanted set and does the releasing;
// PreloadWantedGames, called after it, loads what is missing. Both work from scene layouts cached
// by game number, and reach pictures and world objects only through the host.
CGamePreloader g_GamePreloader;

IPreloadHost& CGamePreloader::Host() {
    // Stands in while no host is set: its base methods load no layout and do nothing, so callers
    // need no null check.
    static IPreloadHost none;
    return host ? *host : none;
}

// The host is dropped too, so SetHost must be called again before anything can be preloaded. No
// picture is released here.
void CGamePreloader::Reset() {
    layoutCache.clear();
    preloadedGames.clear();
    wantedGames.clear();
    host = nullptr;
}

// A failed read is not cached, so the next call tries again. The pointer stays good while other
// layouts are added, because map nodes do not move, but Reset ends it.
TPreloadLayout* CGamePreloader::LayoutOf(TGame& record) {
    auto cached = layoutCache.find(record.n);
    if (cached != layoutCache.end())
        return &cached->second;
    TPreloadLayout layout;
    if (!Host().LoadSceneLayout(record, layout))
        return nullptr;
    return &(layoutCache[record.n] = std::move(layout));
}

void CGamePreloader::UpdateWantedGames(TGame* record) {
    wantedGames.clear();
    if (record) {
        wantedGames.insert(record);
    } else {
        // Leaving here keeps the wanted set empty and also skips the release loop below, so
        // pictures already loaded stay.
        if (!g_PlayState.currentGame || !g_PlayState.currentSubLocation || !g_PlayState.currentGameDesc ||
            g_PlayState.currentGameDesc->sub_game ||
            !g_PlayState.currentLocation.FindSubLocation(g_PlayState.currentSubLocationN))
            return;
        for (const std::string& type : Host().CurrentGameObjectTypes()) {
            for (const TSubGameDesc& entry : g_PlayState.currentGameDesc->subgames) {
                if (type != entry.clk_object || entry.game == g_PlayState.currentGameDesc->n)
                    continue;
                // Games shown in a mini window are wanted ahead of time only when threaded loading
                // is configured.
                if (entry.mini_window && !g_GameParams.minigames_threaded_load)
                    continue;
                if (TGame* wanted = g_PlayState.currentSubLocation->FindGame(entry.game))
                    wantedGames.insert(wanted);
            }
        }
    }
    // The loop works on a copy because it erases from preloadedGames, which would invalidate the
    // iterator in use.
    const std::set<int> preloaded = preloadedGames;
    for (const int n : preloaded) {
        // The running game keeps its pictures even when it is not in the wanted set.
        if (g_PlayState.currentGameDesc && n == g_PlayState.currentGameDesc->n)
            continue;
        bool wanted = false;
        for (const TGame* game : wantedGames)
            wanted = wanted || game->n == n;
        if (wanted)
            continue;
        UnloadGamePictures(g_PlayState.currentSubLocation ? g_PlayState.currentSubLocation->FindGame(n)
                                                          : nullptr);
        preloadedGames.erase(n);
    }
}

void CGamePreloader::PreloadWantedGames() {
    // One load for all the descriptions: each folder of optional files is looked at once, not once per
    // description.
    platform::DataPathLoadScope scope;
    for (TGame* record : wantedGames) {
        TPreloadLayout* layout = LayoutOf(*record);
        // A game without a layout is not marked as preloaded, so a later call tries it again; a
        // marked game is not loaded twice.
        if (!layout || preloadedGames.count(record->n))
            continue;
        for (const auto& field : *layout)
            for (const TLayoutObjectEntry& entry : field)
                if (const THidingObjectDesc* desc = Host().GetDesc(entry.type))
                    Host().LoadObjectStateSprites(*desc);
        preloadedGames.insert(record->n);
    }
}

void CGamePreloader::UnloadGamePictures(TGame* record) {
    if (!record)
        return;
    TPreloadLayout* layout = LayoutOf(*record);
    if (!layout)
        return;
    IPreloadHost& h = Host();
    for (auto& field : *layout) {
        for (TLayoutObjectEntry& entry : field) {
            // The description found is stored in the cached layout, so later unloads reuse it; one
            // that was not found is looked up again next time.
            if (!entry.desc)
                entry.desc = h.GetDesc(entry.type);
            if (!entry.desc)
                continue;
            h.CancelBusyObjectOfType(entry.type);
            h.ReleaseCachedSprite(entry.desc->sprite);
            // Counted by index because CloseStateMovie needs the state's number.
            for (std::size_t i = 0; i < entry.desc->states.size(); ++i) {
                const TStateHidingObjDesc& state = entry.desc->states[i];
                h.ReleaseCachedSprite(state.sprite);
                h.ReleaseCachedSprite(state.over_sprite);
                if (!state.translate_movie.empty())
                    h.CloseStateMovie(*entry.desc, static_cast<int>(i));
            }
        }
    }
}
