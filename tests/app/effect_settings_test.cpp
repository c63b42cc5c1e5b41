// The shell's settings output carries the current profile's difficulty and effect switches into the
// particle manager: choosing a player, changing the difficulty and leaving no player current decide which
// effects the game may create from then on.
#include "fixtures/engine_fixture.h"

#include "app/subsystem_adapters.h"
#include "controller/play_settings.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "profiles/profile_paths.h"
#include "profiles/profile_services.h"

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
