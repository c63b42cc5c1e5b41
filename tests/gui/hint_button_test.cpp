// The hint button: binding to the toolbar's "ButtonHint", the modes, the profile's hint-button setting,
// the effect played on the button and the draw at the toolbar's place. The toolbar is built by the test.
#include "gui/hint_button.h"

#include "fixtures/engine_fixture.h"
#include "fixtures/game_screen.h"
#include "fixtures/working_folder.h"
#include "gui/button.h"
#include "gui/gui_effects.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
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
        here = std::make_unique<CWorkingFolder>(folder);
        effects.Start();
        effects.DeclareEffects(folder, {"fx_hint_ready"});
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
        effects.Stop();
        here.reset();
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
    std::unique_ptr<CWorkingFolder> here;
    guitest::GuiEffects effects;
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
    using guitest::GuiEffects;
    StartHintEffect(); // no button bound: the parameters' position alone
    const int effect = g_HintButton.effect;
    ASSERT_TRUE(GuiEffects::Alive(effect));
    EXPECT_EQ(GuiEffects::Position(effect), qelVector(5.0f, 6.0f));
    EXPECT_EQ(GuiEffects::State(effect), MAGIC_STATE_UPDATE);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(effect)->GetLoopMode(), 0) << "played once";
    UpdateHintEffect(0.3f);
    ASSERT_FALSE(MP_Manager::GetInstance().GetEmitter(effect)->Particles().empty());

    // Started again on the bound button: the same emitter, moved there with its particles.
    BindHintButton();
    StartHintEffect();
    EXPECT_EQ(g_HintButton.effect, effect);
    EXPECT_EQ(effects.LiveEmitters(), 1);
    const qelVector onButton(5.0f + 100.0f + 20.0f, 6.0f + 600.0f + 30.0f);
    EXPECT_EQ(GuiEffects::Position(effect), onButton);
    EXPECT_FLOAT_EQ(MP_Manager::GetInstance().GetEmitter(effect)->Particles()[0].x, onButton.x) << "carried";
    EXPECT_EQ(GuiEffects::State(effect), MAGIC_STATE_UPDATE);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(effect)->GetLoopMode(), 0);

    // Updated while it plays; once its one pass is over it is no longer active, and it goes when destroyed.
    UpdateHintEffect(0.1f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(effect));
    for (int i = 0; i < 30; ++i)
        UpdateHintEffect(0.1f);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(effect));
    EXPECT_EQ(g_HintButton.effect, effect) << "kept until destroyed";
    DestroyHintEffect();
    EXPECT_FALSE(GuiEffects::Alive(effect));
    EXPECT_EQ(g_HintButton.effect, -1);
    EXPECT_EQ(effects.LiveEmitters(), 0);
    StartHintEffect(); // made again after its destruction
    EXPECT_TRUE(GuiEffects::Alive(g_HintButton.effect));
    EXPECT_EQ(effects.LiveEmitters(), 1);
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
    EXPECT_EQ(guitest::GuiEffects::Position(g_HintButton.effect), qelVector(5.0f + 160.0f, 6.0f + 694.0f));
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
    UpdateHintEffect(0.3f); // particles for a draw to show
    const qelVector at = guitest::GuiEffects::Position(g_HintButton.effect);
    RenderHintButton();
    ASSERT_EQ(button->drawnAt.size(), 1u);
    EXPECT_FLOAT_EQ(button->drawnAt[0].x, 120.0f);
    EXPECT_FLOAT_EQ(button->drawnAt[0].y, 630.0f);
    EXPECT_FLOAT_EQ(button->position.x, 20.0f);
    EXPECT_FLOAT_EQ(button->position.y, 30.0f);
    const int drawn = effects.ParticlesDrawnAt(at);
    EXPECT_GT(drawn, 0) << "the effect is drawn on the button";
    EXPECT_EQ(effects.ParticlesDrawn(), drawn);

    // A disabled button draws nothing, the effect included.
    button->SetEnabled(false);
    RenderHintButton();
    EXPECT_EQ(button->drawnAt.size(), 1u);
    EXPECT_EQ(effects.ParticlesDrawn(), drawn);
}

} // namespace
