// Test support for the mini-games: an engine with an offscreen device (element hit tests read texture
// pixels), a scripted mouse, sprites made by the test and named for the games' lookups, a temporary data
// folder for description files, a current profile and the play globals reset.
#pragma once

#include "controller/play_state.h"
#include "engine/gfx_area.h"
#include "engine/qel_sprite.h"
#include "engine/texture_area.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/working_folder.h"
#include "gui/gui_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

class MiniGamesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 64);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 64);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        char pattern[] = "/tmp/qel_minigames_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        folder = std::make_unique<CWorkingFolder>(root);
        g_ScoreCounter.Reset();
        g_PlayState.windowAlpha = 255.0f;
        g_MiniGameInWindow = true;
        g_MiniGameInputSource = [this] { return input; };
        g_MiniGameSpriteSource = [this](const std::string& name) -> qelSprite* {
            auto it = sprites.find(name);
            return it == sprites.end() ? nullptr : it->second.get();
        };
        record.n = 3;
        record.game_type = 5;
    }
    void TearDown() override {
        g_MiniGameInputSource = nullptr;
        g_MiniGameSpriteSource = nullptr;
        sprites.clear();
        folder.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        EngineTest::TearDown();
    }

    // A w x h sprite under the name: opaque where opaque(x, y) says so (everywhere by default).
    qelSprite* MakeSprite(
        const std::string& name, int w, int h, bool (*opaque)(int, int) = [](int, int) { return true; }) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p[y * w + x] = opaque(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu;
        engine->Texture_Unlock(tex);
        sprites[name] =
            std::make_unique<qelSprite>(tex, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
        return sprites[name].get();
    }

    // Writes a data file (relative to the working folder, as data names are).
    void WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // From now on the engine's log goes to a file of the working folder; CapturedLog reads it back.
    void CaptureLog() {
        capturedLogPath = (root / "captured.log").string();
        engine->System_SetStateString(QEL_LOGFILE, capturedLogPath.c_str());
    }
    std::string CapturedLog() const {
        std::ifstream in(capturedLogPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void Mouse(float x, float y) { input.mouse = qelVector(x, y); }
    // One frame of the game with the button as given; pressed and released follow from the last frame.
    template <class Game> void Frame(Game& game, bool held, float dt = 1.0f / 60.0f) {
        input.pressed = held && !wasHeld;
        input.released = !held && wasHeld;
        input.held = held;
        wasHeld = held;
        game.Update(dt);
    }
    // A click as the games see it: a frame with the button down, then one with it up.
    template <class Game> void Click(Game& game, float x, float y) {
        Mouse(x, y);
        Frame(game, true);
        Frame(game, false);
    }

    std::filesystem::path root;
    std::string capturedLogPath;
    std::unique_ptr<CWorkingFolder> folder;
    TMiniGameInput input;
    bool wasHeld = false;
    std::map<std::string, std::unique_ptr<qelSprite>> sprites;
    TGame record;
};

#include "schemas/template_minigame.h"
#include "xmlbind/xmlbind.h"

#include <tinyxml.h>

// Writes a board description as the games read it (root "TWordsDesc").
inline void WriteWordsDesc(const std::filesystem::path& path, const TWordsDesc& desc) {
    TiXmlDocument document;
    auto* root = new TiXmlElement("TWordsDesc");
    WriteXmlStruct(*root, desc);
    document.LinkEndChild(root);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(document.SaveFile(path.c_str()));
}

// An element of a board: its pictures, place, wanted place and distance, first and wanted state.
inline TSpriteStates Element(std::vector<std::string> states, qelVector position, int firstState = 0,
                             int needState = 0) {
    TSpriteStates e;
    e.States = std::move(states);
    e.position = position;
    e.need_position = position;
    e.first_state = firstState;
    e.need_state = needState;
    return e;
}
