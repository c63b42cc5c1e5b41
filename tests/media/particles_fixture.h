// Fixture of the effects tests: a fresh engine whose program folder is a temporary data root written by
// the test, a log file to read back, and every effects global brought back to its starting state.
#pragma once

#include "fixtures/engine_fixture.h"
#include "fixtures/working_folder.h"
#include "media/lights.h"
#include "media/particle_manager.h"
#include "media/particle_view.h"
#include "media/wind.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Every effects global back to its starting state.
inline void ResetEffectGlobals() {
    g_particleManager.Reset();
    g_lightsManager.Reset();
    g_windManager.Reset();
    SetEffectView(nullptr);
}

class EffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-effects-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root = name.data();
        engine->programFolder = root + "/";
        // Data names are read from the working folder first.
        workingFolder = std::make_unique<CWorkingFolder>(root);
        engine->logFile = root + "/log.txt";
        engine->timers[0].delta = 0.01f;
        engine->Random_SetSeed(12345);
        ResetEffects();
    }
    void TearDown() override {
        ResetEffects();
        workingFolder.reset();
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    static void ResetEffects() { ResetEffectGlobals(); }

    // Writes a file under the data root (folders made as needed).
    void Write(const std::string& relative, const std::string& data) const {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << data;
    }
    std::string Log() const {
        std::ifstream in(root + "/log.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root;
    std::unique_ptr<CWorkingFolder> workingFolder;
};

// A view that records the sprite draws and converts with a chosen scale and offset.
class RecordingEffectView : public CPlainEffectView {
public:
    struct Draw {
        qelSprite* sprite;
        float x, y, rotation, hscale;
        uint32_t color;
        bool glow;
        int passes;
        float glowAlpha;
        bool inView;
    };
    void DrawSpriteEx(qelSprite* sprite, float x, float y, float rotation, float hscale, float,
                      const uint32_t* color, const TEffectGlow* glow) override {
        draws.push_back({sprite, x, y, rotation, hscale, color ? *color : 0u, glow != nullptr,
                         glow ? glow->passes : 0, glow ? glow->alpha : 0.0f, false});
    }
    void DrawSpriteInView(qelSprite* sprite, float x, float y, float rotation, float hscale, float,
                          const uint32_t* color) override {
        draws.push_back({sprite, x, y, rotation, hscale, color ? *color : 0u, false, 0, 0.0f, true});
    }
    std::vector<Draw> draws;
};
