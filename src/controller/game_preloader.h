// Preloading the object pictures of the games the running game can lead to: the scene layouts read once
// per game number, the games whose pictures are loaded, and the set of games wanted now. Every game start
// recomputes the wanted set and releases the pictures of the games that fell out of it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

struct TGame;
struct THidingObjectDesc;

// One object entry of a scene layout: its type name and the description found for it (cached).
struct TLayoutObjectEntry {
    std::string type;
    const THidingObjectDesc* desc = nullptr;
};

// The world fields of a layout, each with its object entries.
using TPreloadLayout = std::vector<std::vector<TLayoutObjectEntry>>;

// What preloading asks of the world and the running game. The controller installs an implementation over
// the world-object manager and the scripted movies; tests install fakes.
class IPreloadHost {
public:
    virtual ~IPreloadHost() = default;
    // The scene layout of a game record; false when it cannot be read.
    virtual bool LoadSceneLayout(const TGame& /*record*/, TPreloadLayout& /*layout*/) { return false; }
    // The description of a type name, or null.
    virtual const THidingObjectDesc* GetDesc(const std::string& /*type*/) { return nullptr; }
    virtual void LoadObjectStateSprites(const THidingObjectDesc& /*desc*/) {}
    // The description types of the world objects in the running game's fields, field by field.
    virtual std::vector<std::string> CurrentGameObjectTypes() { return {}; }
    // Unloading: the running game's object of that type drops its cross-fade; a cached picture is
    // released; the live scripted movie of that name is closed and the state's movie pointer cleared.
    virtual void CancelBusyObjectOfType(const std::string& /*type*/) {}
    virtual void ReleaseCachedSprite(const std::string& /*name*/) {}
    virtual void CloseStateMovie(const THidingObjectDesc& /*desc*/, int /*state*/) {}
};

class CGamePreloader {
public:
    void UpdateWantedGames(TGame* record);
    void PreloadWantedGames();
    void UnloadGamePictures(TGame* record);

    // Everything forgotten (tests and a new adventure).
    void Reset();
    void SetHost(IPreloadHost* newHost) { host = newHost; }

    std::map<int, TPreloadLayout> layoutCache;
    std::set<int> preloadedGames;
    std::set<TGame*> wantedGames;

private:
    TPreloadLayout* LayoutOf(TGame& record);
    IPreloadHost& Host();
    IPreloadHost* host = nullptr;
};

extern CGamePreloader g_GamePreloader;
