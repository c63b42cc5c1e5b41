// Test support for the dialogs: the GUI fixture with the dialog classes registered and the queue and game
// parameters back at their starting state.
#pragma once

#include "dialogs/achievement_popup.h"
#include "dialogs/register_dialogs.h"
#include "games/base_game.h"
#include "gui/gui_fixture.h"
#include "gui/text.h"
#include "schemas/game_params.h"

inline std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}
inline std::string Ctrls(const std::string& body) {
    return "<ctrls>" + body + "</ctrls>";
}

class DialogsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        g_GameParams = TGameParams();
        g_AchievementPopupQueue.Reset();
        RegisterDialogClasses();
    }
    void TearDown() override {
        g_AchievementPopupQueue.Reset();
        SetGamePresenter(nullptr);
        GuiTest::TearDown();
    }

    // A dialog of a class with a child layout holding the given controls.
    std::string DialogCtrl(const char* className, const char* name, const std::string& children, int w = 100,
                           int h = 40) {
        const std::string child = WriteFile(std::string(name) + ".xml", Layout(Ctrls(children)));
        return Ctrl(std::string("<class_name>") + className + "</class_name><type>Dialog</type><name>" +
                    name + "</name><width>" + std::to_string(w) + "</width><height>" + std::to_string(h) +
                    "</height><visible>0</visible><ext_path>" + child + "</ext_path>");
    }
};
