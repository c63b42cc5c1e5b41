// Test support for world objects: in-memory data files through the engine's load hook, the media
// managers with effects, movies, lights and sounds of the test's own (the sounds on a fake mixer), a
// recording fake of the game service, and a clean object manager for every test.
#pragma once

#include "engine/memory_files.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/frame_mouse.h"
#include "media/animation_manager.h"
#include "media/lights.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/shell_media_fixture.h"
#include "media/sound_manager.h"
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

class FakeGame : public IWorldGame {
public:
    CBaseGame* current = nullptr;
    std::vector<std::string> log;
    std::set<const CWorldObject*> subGameObjects;
    bool windowOpen = false;
    bool freeSearch = false;
    // The controller drawing a window game's objects, and the window's fade.
    bool renderingInWindow = false;
    float windowAlpha = 255.0f;
    TSubLocationWindow window;
    // Runs when an object asks for the top dialog (there is none).
    std::function<void()> onTopDialogName;

    CBaseGame* CurrentGame() override { return current; }
    std::string TopDialogName() override {
        if (onTopDialogName)
            onTopDialogName();
        return {};
    }
    bool FreeSearchMode() override { return freeSearch; }
    bool RenderingInWindow() override { return renderingInWindow; }
    float WindowAlpha() override { return windowAlpha; }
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

// The media managers back to their starting state.
inline void ResetWorldMediaManagers() {
    g_AnimationManager.Reset();
    g_particleManager.Reset();
    g_lightsManager.Reset();
    g_VarlinMovieManager.Reset();
    g_SoundManager.Reset();
}

// Declares particle effects of the names, each a small emitter that runs for a second.
inline void DeclareWorldEffects(const std::vector<std::string>& names) {
    MemoryFiles::Files()["Data/Particles/spark.ptc"] =
        "particles 1\nemitter spark\ntexture spark.png 16 16\nrate 10\nduration 1\nlife 0.5 0.5\n"
        "speed 0 0\nend\n";
    std::string list = "<magic_particles><array>";
    for (const std::string& name : names)
        list += "<particle><name>" + name + "</name><dir>Data/Particles/spark.ptc</dir></particle>";
    MemoryFiles::Files()["Data/Scripts/Particles/world.xml"] = list + "</array></magic_particles>";
    EXPECT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/world.xml"));
}

// Declares scripted movies of the names, each one layer that lives for 100 seconds.
inline void DeclareWorldMovies(const std::vector<std::string>& names) {
    MemoryFiles::Files()["Movies/long.xml"] =
        "<Scene><life_time>100</life_time><Layers><Layer><hot_spot>1</hot_spot><enable_time>0"
        "</enable_time><life_time>100</life_time><alpha_enable_coeff>100</alpha_enable_coeff>"
        "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha></Layer></Layers></Scene>";
    std::string list = "<Movies><Movies_array>";
    for (const std::string& name : names)
        list += "<Movie><Name>" + name + "</Name><Dir>Movies/long.xml</Dir></Movie>";
    MemoryFiles::Files()["movies.xml"] = list + "</Movies_array></Movies>";
    EXPECT_TRUE(g_VarlinMovieManager.LoadDeclarations("movies.xml"));
}

// Declares light templates of the names.
inline void DeclareWorldLights(const std::vector<std::string>& names) {
    std::string list = "<LightsManager><Resources>Data/Lights/lights.res</Resources><Lights>";
    for (const std::string& name : names)
        list += "<Light><name>" + name + "</name><path>Data/Lights/glow.xml</path></Light>";
    MemoryFiles::Files()["Data/Lights/glow.xml"] =
        "<Light><Sprite>spt_lamp</Sprite><Ability>1</Ability><Receiver>0</Receiver><MaxLightDensity>200"
        "</MaxLightDensity><Emission>2</Emission><Param1>2</Param1><Param2>4</Param2></Light>";
    MemoryFiles::Files()["Data/Lights/lights.res"] = "";
    MemoryFiles::Files()["data/Scripts/Lighting/Descritpion.xml"] = list + "</Lights></LightsManager>";
    g_lightsManager.Load();
    EXPECT_EQ(g_lightsManager.Declarations().size(), names.size());
}

// Gives the sound manager a table of the sounds, played on the fake mixer.
inline void DeclareWorldSounds(Qel_Impl* engine, const std::vector<std::string>& names) {
    mediatest::InstallFakeMixer(engine);
    std::string table = "<Settings>";
    for (const std::string& name : names) {
        table += "<Item><Name>" + name + "</Name><Value>s/" + name + ".wav</Value></Item>";
        MemoryFiles::Files()["s/" + name + ".wav"] = name;
    }
    MemoryFiles::Files()["Data/Scripts/Sounds/SettingsSounds.xml"] = table + "</Settings>";
    g_SoundManager.Load();
}

// How often the sound was started.
inline unsigned WorldSoundPlays(const std::string& name) {
    auto found = g_SoundManager.playsBySound.find(name);
    return found == g_SoundManager.playsBySound.end() ? 0u : found->second;
}

// A fresh engine with in-memory files, the media managers empty, the fake game installed and an empty
// manager.
class WorldTest : public EngineTest, protected MemoryFiles {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallMemoryFiles(engine);
        ResetWorldMediaManagers();
        mediatest::ClearFakeMixer();
        SetWorldGame(&game);
        // What the test updates by itself, with no frame begun, reads the engine's mouse as the test fed it.
        SetFramePointerSource([this] { return ReadTestMouse(engine); });
    }
    void TearDown() override {
        SetFramePointerSource(nullptr);
        g_worldObjectManager.Reset();
        ResetWorldMediaManagers();
        mediatest::RemoveFakeMixer(engine);
        SetWorldGame(nullptr);
        EngineTest::TearDown();
        Files().clear();
    }

    void DeclareEffects(const std::vector<std::string>& names) { DeclareWorldEffects(names); }
    void DeclareMovies(const std::vector<std::string>& names) { DeclareWorldMovies(names); }
    void DeclareLights(const std::vector<std::string>& names) { DeclareWorldLights(names); }
    void DeclareSounds(const std::vector<std::string>& names) { DeclareWorldSounds(engine, names); }
    static unsigned Plays(const std::string& name) { return WorldSoundPlays(name); }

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

    FakeGame game;
};
