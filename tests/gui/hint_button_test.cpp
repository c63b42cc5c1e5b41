// The hint button: binding to the toolbar's "ButtonHint", the modes, the profile's hint-button setting,
// the effect played on the button and the draw at the toolbar's place. The toolbar is built by the test.
#include "gui/hint_button.h"

#include "fixtures/engine_fixture.h"
#include "fixtures/game_screen.h"
#include "gui/button.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/toolbar_panel.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Records the emitter calls as text lines.
class EffectLog final : public IGuiMedia {
public:
    std::vector<std::string> log;
    int nextHandle = 7;
    bool active = true;
    qelVector position;
    bool carried = false;

    int CreateEmitter(const char* effect) override {
        log.push_back(std::string("create ") + effect);
        return nextHandle++;
    }
    void StartEmitter(int handle) override { log.push_back("start " + std::to_string(handle)); }
    void StopEmitter(int handle, bool atOnce) override {
        log.push_back("stop " + std::to_string(handle) + (atOnce ? " at once" : " dying out"));
    }
    void UpdateEmitter(float, int handle) override { log.push_back("update " + std::to_string(handle)); }
    void SetEmitterPosition(int handle, const qelVector& point, bool carry) override {
        log.push_back("place " + std::to_string(handle));
        position = point;
        carried = carry;
    }
    void SetEmitterLoopMode(int handle, bool loop) override {
        log.push_back("loop " + std::to_string(handle) + (loop ? " on" : " off"));
    }
    void RenderEmitter(int handle, const float*) override { log.push_back("draw " + std::to_string(handle)); }
    void DestroyEmitter(int& handle) override {
        log.push_back("destroy " + std::to_string(handle));
        handle = -1;
    }
    bool IsEmitterActive(int) override { return active; }
    void StartSceneParticles(std::vector<TMagicParticleDescStruct>&) override {}
    void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>&, float) override {}
    void RenderSceneParticles(std::vector<TMagicParticleDescStruct>&) override {}
    void DestroySceneParticles(std::vector<TMagicParticleDescStruct>&) override {}
    int CreateAnimation(const char*) override { return -1; }
    void PlayAnimation(int) override {}
    void UpdateAnimation(int, float) override {}
    void RenderAnimation(int, float, float, int) override {}
    void DeleteAnimation(int& id) override { id = -1; }
    void JumpAnimationToEnd(int) override {}
};

// A button that notes where it was drawn.
class CPlacedButton final : public CButton {
public:
    void Render() override { drawnAt.push_back(position); }
    std::vector<qelVector> drawnAt;
};

class HintButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("qel_hint_button_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "share");
        setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_GameParams.fx_hint_loading_end = "fx_hint_ready";
        g_GameParams.pos_fx_hint_loading_end = qelVector(5.0f, 6.0f);
        g_ProfileManager.Reset();
        g_GuiManager.Reset();
        g_GuiMedia = &media;
        ResetHintButton();

        toolbar = new CToolbarPanel();
        toolbar->name = "toolbar_panel";
        toolbar->position = qelVector(100.0f, 600.0f);
        button = new CPlacedButton();
        button->name = "ButtonHint";
        button->position = qelVector(20.0f, 30.0f);
        children.controls.push_back(button);
        toolbar->AttachChildInterface(99, &children);
        g_GuiManager.layers[2]->controls.push_back(toolbar);
    }
    void TearDown() override {
        ResetHintButton();
        g_GuiManager.Reset();
        g_GuiMedia = nullptr;
        g_ProfileManager.Reset();
        g_GameParams = TGameParams();
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    // A current profile with the hint-button setting given.
    void SelectProfile(bool hintButton) {
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "R"));
        g_ProfileManager.SelectProfile(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
        g_ProfileManager.GetCurrentProfile()->settings.hint_button = hintButton;
    }

    std::filesystem::path folder;
    EffectLog media;
    CInterface children;
    CToolbarPanel* toolbar = nullptr; // owned by the GUI layer
    CPlacedButton* button = nullptr;  // owned by the toolbar's child interface
};

TEST_F(HintButtonTest, WithoutABoundButtonQueriesAnswerUnavailable) {
    EXPECT_EQ(GetHintButtonState(), BUTTON_DISABLED);
    EXPECT_FALSE(IsHintButtonShown());
    SetHintButtonState(BUTTON_NORMAL);
    ShowHintButton(true, true);
    SetHintButtonMode(HINT_BUTTON_HIDDEN);
    EXPECT_EQ(GetHintButtonMode(), HINT_BUTTON_HIDDEN);
    RenderHintButton();
    EXPECT_TRUE(button->drawnAt.empty());

    BindHintButton();
    EXPECT_EQ(GetHintButton(), button);
    button->SetState(BUTTON_NORMAL);
    EXPECT_EQ(GetHintButtonState(), BUTTON_NORMAL);
    EXPECT_TRUE(IsHintButtonShown());
}

TEST_F(HintButtonTest, ModesSetTheFlagsAndStateAndBlockTheNormalCalls) {
    BindHintButton();
    struct Case {
        int mode;
        bool visible, enabled;
        int state;
    } cases[] = {
        {HINT_BUTTON_HIDDEN, false, true, BUTTON_DISABLED},
        {HINT_BUTTON_HIDDEN_DISABLED, false, false, BUTTON_DISABLED},
        {HINT_BUTTON_NORMAL, true, true, BUTTON_NORMAL},
    };
    for (const Case& c : cases) {
        button->SetVisible(!c.visible);
        button->SetEnabled(!c.enabled);
        button->SetState(BUTTON_PRESSED);
        SetHintButtonMode(c.mode);
        EXPECT_EQ(button->visible, c.visible) << "mode " << c.mode;
        EXPECT_EQ(button->enabled, c.enabled) << "mode " << c.mode;
        EXPECT_EQ(button->state, c.state) << "mode " << c.mode;
    }
    // An unknown mode is only stored.
    SetHintButtonMode(5);
    EXPECT_EQ(GetHintButtonMode(), 5);
    EXPECT_TRUE(button->visible);

    for (int mode : {HINT_BUTTON_HIDDEN, HINT_BUTTON_HIDDEN_DISABLED}) {
        SetHintButtonMode(mode);
        const bool enabled = button->enabled;
        SetHintButtonVisible(true);
        SetHintButtonEnabled(!enabled);
        EXPECT_FALSE(button->visible) << "mode " << mode;
        EXPECT_EQ(button->enabled, enabled) << "mode " << mode;
        // Showing works whatever the mode.
        ShowHintButton(true, !enabled);
        EXPECT_TRUE(button->visible) << "mode " << mode;
        EXPECT_EQ(button->enabled, !enabled) << "mode " << mode;
    }

    SetHintButtonMode(HINT_BUTTON_NORMAL);
    SetHintButtonVisible(false);
    SetHintButtonEnabled(false);
    EXPECT_FALSE(button->visible);
    EXPECT_FALSE(button->enabled);
}

TEST_F(HintButtonTest, TheProfileSettingKeepsTheButtonHiddenAndUnavailable) {
    SelectProfile(false);
    BindHintButton();
    SetHintButtonMode(HINT_BUTTON_NORMAL);
    EXPECT_FALSE(button->visible);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(button->state, BUTTON_DISABLED);
    SetHintButtonState(BUTTON_NORMAL);
    EXPECT_EQ(GetHintButtonState(), BUTTON_DISABLED);
    SetHintButtonState(BUTTON_HOVER);
    EXPECT_EQ(GetHintButtonState(), BUTTON_HOVER);
    SetHintButtonVisible(true);
    EXPECT_FALSE(IsHintButtonShown());
    ShowHintButton(true, true);
    EXPECT_FALSE(IsHintButtonShown());

    g_ProfileManager.GetCurrentProfile()->settings.hint_button = true;
    SetHintButtonState(BUTTON_NORMAL);
    EXPECT_EQ(GetHintButtonState(), BUTTON_NORMAL);
    SetHintButtonVisible(true);
    EXPECT_TRUE(IsHintButtonShown());
}

TEST_F(HintButtonTest, TheEffectIsMadeOncePlacedOnTheButtonAndPlayedOnce) {
    StartHintEffect(); // no button bound: the parameters' position alone
    EXPECT_FLOAT_EQ(media.position.x, 5.0f);
    EXPECT_FLOAT_EQ(media.position.y, 6.0f);
    BindHintButton();
    StartHintEffect();
    EXPECT_FLOAT_EQ(media.position.x, 5.0f + 100.0f + 20.0f);
    EXPECT_FLOAT_EQ(media.position.y, 6.0f + 600.0f + 30.0f);
    EXPECT_TRUE(media.carried);
    EXPECT_EQ(media.log, (std::vector<std::string>{"create fx_hint_ready", "place 7", "loop 7 off", "start 7",
                                                   "place 7", "loop 7 off", "start 7"}));

    media.log.clear();
    UpdateHintEffect(0.1f);
    media.active = false;
    UpdateHintEffect(0.1f);
    DestroyHintEffect();
    EXPECT_EQ(media.log, (std::vector<std::string>{"update 7", "update 7", "stop 7 dying out", "destroy 7"}));
    media.log.clear();
    StartHintEffect(); // made again after its destruction
    EXPECT_EQ(media.log.front(), "create fx_hint_ready");
}

// The toolbar's layout puts its child interface at an origin of its own (the demo's toolbar sits at the
// bottom of the screen inside a panel at the top left): the button, its effect and its place for the
// charge bar follow that origin, and nothing is drawn at the panel's corner.
TEST_F(HintButtonTest, TheButtonIsDrawnWhereTheToolbarsInterfacePutsIt) {
    children.position = qelVector(40.0f, 64.0f);
    BindHintButton();
    const qelVector screen = GetHintButtonScreenPos();
    EXPECT_FLOAT_EQ(screen.x, 100.0f + 40.0f + 20.0f);
    EXPECT_FLOAT_EQ(screen.y, 600.0f + 64.0f + 30.0f);
    StartHintEffect();
    EXPECT_FLOAT_EQ(media.position.x, 5.0f + 160.0f);
    EXPECT_FLOAT_EQ(media.position.y, 6.0f + 694.0f);
    RenderHintButton();
    ASSERT_EQ(button->drawnAt.size(), 1u);
    EXPECT_FLOAT_EQ(button->drawnAt[0].x, 160.0f);
    EXPECT_FLOAT_EQ(button->drawnAt[0].y, 694.0f);
    EXPECT_FLOAT_EQ(button->position.x, 20.0f);
    EXPECT_FLOAT_EQ(button->position.y, 30.0f);
}

TEST_F(HintButtonTest, RenderDrawsAnEnabledButtonAtTheToolbarsPlaceThenTheEffect) {
    BindHintButton();
    StartHintEffect();
    media.log.clear();
    RenderHintButton();
    ASSERT_EQ(button->drawnAt.size(), 1u);
    EXPECT_FLOAT_EQ(button->drawnAt[0].x, 120.0f);
    EXPECT_FLOAT_EQ(button->drawnAt[0].y, 630.0f);
    EXPECT_FLOAT_EQ(button->position.x, 20.0f);
    EXPECT_FLOAT_EQ(button->position.y, 30.0f);
    EXPECT_EQ(media.log, (std::vector<std::string>{"draw 7"}));

    // A disabled button draws nothing, the effect included.
    media.log.clear();
    button->SetEnabled(false);
    RenderHintButton();
    EXPECT_EQ(button->drawnAt.size(), 1u);
    EXPECT_TRUE(media.log.empty());
}

} // namespace
