// The controller's requests the shell answers: conversation dialogs of the play screen, the custom
// difficulty dialog's values, the scene debug switch, and the installation into the controller.
#include "fixtures/engine_fixture.h"

#include "app/controller_ui_services.h"
#include "app/shell.h"
#include "dialogs/custom_difficulty_dialog.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/xdialog.h"

#include <gtest/gtest.h>

namespace {

// Runs the services against real widgets in the GUI manager's layer 2. Three tests call the
// fixture's own instance directly, while the last goes through ControllerUi() to check installing
// and removing. The GUI manager, g_debug and the installation are global, so setup and teardown
// reset them between tests.
class ControllerUiServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_GuiManager.Reset();
    }
    void TearDown() override {
        // Also runs after tests that installed nothing or already removed the services, so removal
        // must tolerate having nothing to remove.
        RemoveControllerUiServices();
        g_GuiManager.Reset();
        g_debug = TDebugFlags{};
        EngineTest::TearDown();
    }
    // Puts a widget of the play screen's layer under a name; the layer owns it.
    template <typename T> T* Place(const char* name) {
        T* widget = new T;
        widget->name = name;
        g_GuiManager.layers[2]->controls.push_back(widget);
        return widget;
    }
    CControllerUiServices services;
};

TEST_F(ControllerUiServicesTest, WithoutTheWidgetsEveryRequestAnswersNothingThere) {
    TCustomDifficulty values;
    values.hintSeconds = 12.0f;
    EXPECT_FALSE(services.GetCustomDifficulty(values));
    // A failed read leaves the caller's values untouched: the 12 seconds set above survive.
    EXPECT_FLOAT_EQ(values.hintSeconds, 12.0f);
    services.SetCustomDifficulty(values);
    services.StartDialogs("shop_dialog");
    services.StartDialogs(nullptr);
    EXPECT_TRUE(g_GuiManager.openDialogs.empty());
}

TEST_F(ControllerUiServicesTest, CustomDifficultyValuesGoInAndOutOfItsDialog) {
    // The lookup goes by this exact spelling, so it must not change on one side alone.
    auto* dialog = Place<CCustomDifficultyDialog>("CustomDifficlutyDialog");
    // The values are positional, so reordering the struct's fields changes their meaning; 33 lands
    // in hintSeconds.
    TCustomDifficulty in{false, true, false, true, false, 33.0f, true, 44.0f};
    services.SetCustomDifficulty(in);
    EXPECT_FLOAT_EQ(dialog->options.hintSeconds, 33.0f);
    EXPECT_FALSE(dialog->options.tutorial);
    // Written straight into the dialog, so reading 55 back proves the getter takes the dialog's
    // current options, not the values sent earlier.
    dialog->options.skipSeconds = 55.0f;
    TCustomDifficulty out;
    ASSERT_TRUE(services.GetCustomDifficulty(out));
    EXPECT_FLOAT_EQ(out.skipSeconds, 55.0f);
    EXPECT_FALSE(out.sparklesOnActiveAreas);
}

TEST_F(ControllerUiServicesTest, ConversationDialogOpensAndSceneDebugToggles) {
    auto* shop = Place<CXDialog>("shop_dialog");
    services.StartDialogs("shop_dialog");
    EXPECT_TRUE(shop->visible);
    EXPECT_TRUE(shop->enabled);

    const bool before = g_debug.toggleTab;
    services.ToggleSceneDebug();
    EXPECT_NE(g_debug.toggleTab, before);
    services.ToggleSceneDebug();
    EXPECT_EQ(g_debug.toggleTab, before);
}

TEST_F(ControllerUiServicesTest, InstallationReachesTheControllersRequests) {
    Place<CXDialog>("glob_obj_dlg");
    ControllerUi().ToggleSceneDebug();
    EXPECT_FALSE(g_debug.toggleTab) << "nothing is installed yet";
    InstallControllerUiServices();
    ControllerUi().ToggleSceneDebug();
    EXPECT_TRUE(g_debug.toggleTab);
    RemoveControllerUiServices();
    // A call that still arrived would flip the flag back to false; staying true shows that removal
    // took effect.
    ControllerUi().ToggleSceneDebug();
    EXPECT_TRUE(g_debug.toggleTab);
}

} // namespace
