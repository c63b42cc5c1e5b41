// Test support for world objects: in-memory data files through the engine's load hook, recording fakes
// of the media and game services, and a clean object manager for every test.
#pragma once

#include "engine/memory_files.h"
#include "fixtures/engine_fixture.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Records every media call as a line of text; handles are small numbers, movies and videos are tokens.
class FakeMedia : public IWorldMedia {
public:
    std::vector<std::string> log;
    std::set<int> emitters;
    std::set<int> activeEmitters;
    int nextHandle = 10;
    std::set<std::string> effects;
    std::map<std::string, int> openMovies; // name -> uses
    std::map<CVarlinMovie*, std::string> movies;
    std::set<CVarlinMovie*> endedMovies;
    std::function<void(int)> onUpdateEmitter;
    int lightsMade = 0;
    int lightsDeleted = 0;

    bool Saw(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log)
            n += l == line;
        return n;
    }

    int PlaySound(const std::string& name, bool loop) override {
        log.push_back("sound " + name + (loop ? " loop" : ""));
        return name.empty() ? -1 : nextHandle++;
    }
    void StopChannel(int channel) override { log.push_back("stop channel " + std::to_string(channel)); }
    int CreateAnimation(const std::string& name) override {
        if (name.empty())
            return -1;
        log.push_back("animation " + name);
        return nextHandle++;
    }
    void DeleteAnimation(int& id) override {
        if (id != -1)
            log.push_back("delete animation " + std::to_string(id));
        id = -1;
    }
    bool FindEffectDesc(const std::string& e) override { return effects.count(e) > 0; }
    bool IsEffectAvailable(const std::string& e) override { return effects.count(e) > 0; }
    int GetEffectNeedLevel(const std::string&) override { return 1; }
    int CreateEmitter(const std::string& effect) override {
        if (!effects.count(effect))
            return -1;
        log.push_back("emitter " + effect);
        emitters.insert(nextHandle);
        return nextHandle++;
    }
    void StartEmitter(int e) override {
        log.push_back("start emitter " + std::to_string(e));
        activeEmitters.insert(e);
    }
    void StopEmitter(int e, bool) override { activeEmitters.erase(e); }
    void DestroyEmitter(int& e) override {
        if (e != -1) {
            EXPECT_TRUE(emitters.erase(e)) << "emitter destroyed twice: " << e;
            activeEmitters.erase(e);
        }
        e = -1;
    }
    bool IsEmitterActive(int e) override { return activeEmitters.count(e) > 0; }
    void UpdateEmitter(int e, float) override {
        if (onUpdateEmitter)
            onUpdateEmitter(e);
    }
    CVarlinMovie* OpenMovie(const std::string& name) override {
        if (name.empty() || name.rfind("movie_", 0) != 0)
            return nullptr;
        log.push_back("open movie " + name);
        openMovies[name] += 1;
        auto* token = reinterpret_cast<CVarlinMovie*>(new char[1]);
        movies[token] = name;
        return token;
    }
    void CloseMovie(CVarlinMovie*& movie) override {
        if (movie) {
            auto it = movies.find(movie);
            EXPECT_NE(it, movies.end()) << "closing a movie the manager does not list";
            if (it != movies.end()) {
                log.push_back("close movie " + it->second);
                openMovies[it->second] -= 1;
                delete[] reinterpret_cast<char*>(movie);
                movies.erase(it);
            }
        }
        movie = nullptr;
    }
    void CloseMovieByName(const std::string& name) override { log.push_back("close movie by name " + name); }
    bool IsMovieEnded(CVarlinMovie* movie) override { return endedMovies.count(movie) > 0; }
    void UpdateMovie(CVarlinMovie* movie, float) override {
        auto it = movies.find(movie);
        if (it != movies.end())
            log.push_back("update movie " + it->second);
    }
    TLightInstance* CreateLight(const std::string& name) override {
        if (name.empty())
            return nullptr;
        ++lightsMade;
        return reinterpret_cast<TLightInstance*>(new char[1]);
    }
    void DeleteLight(TLightInstance*& light) override {
        if (light) {
            ++lightsDeleted;
            delete[] reinterpret_cast<char*>(light);
        }
        light = nullptr;
    }
    ~FakeMedia() override {
        for (auto& [token, name] : movies)
            delete[] reinterpret_cast<char*>(token);
    }
};

class FakeGame : public IWorldGame {
public:
    CBaseGame* current = nullptr;
    std::vector<std::string> log;
    std::set<const CWorldObject*> subGameObjects;
    bool windowOpen = false;
    TSubLocationWindow window;

    CBaseGame* CurrentGame() override { return current; }
    bool IsSubGameObject(const CWorldObject* o) override { return subGameObjects.count(o) > 0; }
    bool HasSubGameFor(const CWorldObject* o) override { return subGameObjects.count(o) > 0; }
    void OpenObjectCloseUp(CWorldObject*) override { log.push_back("close-up"); }
    void ShowSkipButtons(bool a, bool b) override {
        log.push_back(std::string("skip ") + (a ? "1" : "0") + (b ? "1" : "0"));
    }
    void SetWorldActionRunning(bool running) override { log.push_back(running ? "action on" : "action off"); }
    void StartViewShift(float amplitude) override { log.push_back("shake " + std::to_string(amplitude)); }
    bool GetOpenSubLocationWindow(TSubLocationWindow& w) override {
        if (windowOpen)
            w = window;
        return windowOpen;
    }
};

// A fresh engine with in-memory files, the fakes installed and an empty manager.
class WorldTest : public EngineTest, protected MemoryFiles {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallMemoryFiles(engine);
        SetWorldMedia(&media);
        SetWorldGame(&game);
    }
    void TearDown() override {
        g_worldObjectManager.Reset();
        SetWorldMedia(nullptr);
        SetWorldGame(nullptr);
        EngineTest::TearDown();
        Files().clear();
    }

    int ReadCount(const std::string& name) const {
        int n = 0;
        for (const std::string& r : Reads())
            n += r == name;
        return n;
    }

    // An object file: name, name_desc, optional type, states (raw XML items), sprite, layer.
    static std::string ObjectXml(const std::string& name, const std::string& type, const std::string& states,
                                 int layer = 1, const std::string& sprite = "pic.png") {
        return "<Object><name>" + name + "</name><name_desc>" + name + "</name_desc><type>" + type +
               "</type><states>" + states + "</states><sprite>" + sprite + "</sprite><layer>" +
               std::to_string(layer) + "</layer><hide_alpha>255</hide_alpha></Object>";
    }
    static std::string State(const std::string& members) { return "<state>" + members + "</state>"; }

    // Files the object files into an object list and loads it as the location.
    void LoadObjects(const std::map<std::string, std::string>& objects) {
        std::string list = "<Objects>";
        for (const auto& [path, text] : objects) {
            Files()[path] = text;
            list += "<Object>" + path + "</Object>";
        }
        list += "</Objects>";
        Files()["loc/Objects.xml"] = list;
        Files()["loc/Objects.res"] = "";
        g_worldObjectManager.LoadLocation("loc/Objects.xml", "loc/Objects.res");
    }

    TActiveWorldField* Field(int left, int top, int right, int bottom, CBaseGame* owner = nullptr) {
        TWorldField layout;
        layout.rect = {left, top, right, bottom};
        return g_worldObjectManager.AddField(layout, owner);
    }

    FakeMedia media;
    FakeGame game;
};
