// The shell and the particle effects: the settings output carries the current profile's difficulty and
// effect switches into the particle manager (choosing a player, changing the difficulty and leaving no
// player current decide which effects the game may create from then on), and the render callback starts,
// places and draws the cursor's own effects.
#include "fixtures/engine_fixture.h"

#include "app/shell.h"
#include "app/shell_services.h"
#include "app/subsystem_adapters.h"
#include "controller/play_settings.h"
#include "engine/qel_control_manager.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/pointer_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class EffectSettingsThroughTheShell : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        home = fs::temp_directory_path() / ("qel_effect_settings_" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        const char* old = std::getenv("XDG_DATA_HOME");
        hadHome = old != nullptr;
        savedHome = old ? old : "";
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ResetGamePath();
        // One effect of each switch group, and one of the difficulty rule shown on easy only; the list is
        // read from the program's folder.
        engine->programFolder = home.string() + "/";
        savedFolder = fs::current_path();
        fs::current_path(home);
        const fs::path list = home / "magic.xml";
        std::ofstream(list)
            << "<magic_particles><array>"
               "<particle><name>areas</name><dir>a.ptc</dir><type>1</type></particle>"
               "<particle><name>hidden</name><dir>h.ptc</dir><type>2</type></particle>"
               "<particle><name>special</name><dir>s.ptc</dir><type>3</type></particle>"
               "<particle><name>easy</name><dir>e.ptc</dir><need_level>0</need_level></particle>"
               "</array></magic_particles>";
        ASSERT_TRUE(g_particleManager.LoadEffectList("magic.xml"));
        InstallSubsystemAdapters();
    }
    void TearDown() override {
        SetProfileSettingsOutput(nullptr);
        g_ProfileManager.Reset();
        g_particleManager.Reset();
        if (hadHome)
            ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ResetGamePath();
        fs::current_path(savedFolder);
        fs::remove_all(home);
        EngineTest::TearDown();
    }

    // Which of the four effects may be created now: areas, hidden, special, easy.
    static std::string Available() {
        std::string out;
        for (const char* name : {"areas", "hidden", "special", "easy"})
            out += g_particleManager.IsEffectAvailable(name) ? '1' : '0';
        return out;
    }

    fs::path home;
    fs::path savedFolder;
    std::string savedHome;
    bool hadHome = false;
};

TEST_F(EffectSettingsThroughTheShell, TheCurrentProfileDecidesWhichEffectsAreCreated) {
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Calm", "R"));
    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Keen", "R"));
    TProfileSettings& calm = g_ProfileManager.GetProfile(L"Calm")->settings;
    calm.difficulty = 1;
    calm.sparkles_on_active_areas = false;
    calm.sparkles_on_hidden_objects = false;
    calm.special_effects = false;

    struct Step {
        const wchar_t* select;
        const char* available;
    };
    // Without a player the defaults hold (easy, every switch on).
    const Step steps[] = {{L"Calm", "0000"}, {L"Keen", "1111"}, {L"", "1111"}, {L"Calm", "0000"}};
    for (const Step& step : steps) {
        g_ProfileManager.SelectProfile(step.select);
        EXPECT_EQ(Available(), step.available) << static_cast<int>(step.select[0]);
    }

    // The difficulty chosen in play reaches the effects at once: hard turns the sparkles off and hides
    // the easy-only effect; the custom difficulty's switches are its own.
    g_ProfileManager.SelectProfile(L"Keen");
    TProfile* keen = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(keen, nullptr);
    bool pending = false;
    TCustomDifficulty custom;
    custom.sparklesOnActiveAreas = true;
    custom.sparklesOnHiddenObjects = false;
    ApplyDifficulty(2, keen, custom, pending);
    EXPECT_EQ(Available(), "0010");
    ApplyDifficulty(3, keen, custom, pending);
    EXPECT_EQ(Available(), "1011");
    ApplyDifficulty(0, keen, custom, pending);
    EXPECT_EQ(Available(), "1111");
    // Settings applied as a whole (the options dialog) are pushed as well.
    TProfileSettings quiet = keen->settings;
    quiet.special_effects = false;
    keen->SetSettings(quiet);
    EXPECT_EQ(Available(), "1101");
}

} // namespace

namespace {

// The cursor's own effects: the render callback starts the effect of the cursor kind whose animation it
// takes up, and places every cursor effect at the pointer plus its offset before drawing it.
class CursorEffects : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        home = fs::temp_directory_path() / ("qel_cursor_effects_" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "Data/Scripts/Particles");
        engine->programFolder = home.string() + "/";
        savedFolder = fs::current_path();
        fs::current_path(home);
        std::ofstream(home / "glow.ptc") << "particles 1\nemitter glow\ntexture spark.png 16 16\nrate 10\n"
                                            "duration 1\nlife 0.5 0.5\nspeed 0 0\nend\n";
        std::ofstream(home / "Data/Scripts/Particles/magic.xml")
            << "<magic_particles><array><particle><name>glow</name><dir>glow.ptc</dir></particle>"
               "</array></magic_particles>";
        g_particleManager.Load();
    }
    void TearDown() override {
        g_GameParams = TGameParams();
        g_CursorSet.controls.reset();
        g_CursorSet.currentIndex = 0;
        SetFramePointer(nullptr);
        g_shell = TShellState();
        SetShellGui(nullptr);
        g_particleManager.Reset();
        fs::current_path(savedFolder);
        fs::remove_all(home);
        EngineTest::TearDown();
    }
    fs::path home;
    fs::path savedFolder;
};

TEST_F(CursorEffects, TheCurrentKindsEffectStartsAndEveryEffectFollowsThePointer) {
    const int first = g_particleManager.CreateEmitter("glow");
    const int second = g_particleManager.CreateEmitter("glow");
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    g_GameParams.cursor_anim_ids = {41, 42};
    g_GameParams.cursor_particle_ids = {first, second};
    g_GameParams.Cursors_Particles_delta = {qelVector(5.0f, -3.0f)};
    g_CursorSet.controls = std::make_unique<qelControlManager>();
    g_CursorSet.currentIndex = 1;
    g_shell.interfaceReady = true;
    g_shell.frameStarted = true;
    engine->mouseOver = true;
    // The pointer as the frame's record holds it: the shell's frame read it, and installed the record.
    g_shell.input.engineX = 300.0f;
    g_shell.input.engineY = 200.0f;
    SetFramePointer(&g_shell.input);

    OnRender();
    EXPECT_FALSE(g_particleManager.IsEmitterActive(first));
    EXPECT_TRUE(g_particleManager.IsEmitterActive(second)) << "the effect of cursor kind 1";
    EXPECT_EQ(g_shell.currentCursorEmitter, second);
    qelVector at;
    g_particleManager.GetEmitterPosition(first, &at);
    EXPECT_FLOAT_EQ(at.x, 305.0f) << "the pointer plus the first offset";
    EXPECT_FLOAT_EQ(at.y, 197.0f);
    g_particleManager.GetEmitterPosition(second, &at);
    EXPECT_FLOAT_EQ(at.x, 300.0f) << "no offset of its own: the pointer";
    EXPECT_FLOAT_EQ(at.y, 200.0f);

    // Back to kind 0: its effect takes over, the other one dies out.
    g_CursorSet.currentIndex = 0;
    g_shell.input.engineX = 40.0f;
    OnRender();
    EXPECT_TRUE(g_particleManager.IsEmitterActive(first));
    EXPECT_EQ(g_shell.currentCursorEmitter, first);
    g_particleManager.GetEmitterPosition(second, &at);
    EXPECT_FLOAT_EQ(at.x, 40.0f);
}

} // namespace
