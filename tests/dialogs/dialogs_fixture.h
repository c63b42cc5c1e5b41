// Test support for the dialogs: the GUI fixture with the dialog classes registered and the queue and game
// parameters back at their starting state.
#pragma once

#include "dialogs/achievement_popup.h"
#include "dialogs/register_dialogs.h"
#include "games/base_game.h"
#include "gui/gui_fixture.h"
#include "gui/text.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

inline std::string Ctrl(const std::string& body) {
    return "<ctrl>" + body + "</ctrl>";
}
inline std::string Ctrls(const std::string& body) {
    return "<ctrls>" + body + "</ctrls>";
}

// Reads data files from the working folder (the test's own), as the program reads them from its data.
inline void* ReadFromWorkingFolder(const char* name, uint32_t* size) {
    std::ifstream in(name ? name : "", std::ios::binary);
    if (!in)
        return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    void* buffer = std::malloc(bytes.size() + 1);
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size)
        *size = static_cast<uint32_t>(bytes.size());
    return buffer;
}

inline void FreeWorkingFolderRead(void* buffer) {
    std::free(buffer);
}

class DialogsTest : public GuiTest {
protected:
    // The engine's resource reads go to the working folder (a test that uses it makes its folder current).
    void ReadDataFromWorkingFolder() {
        engine->System_SetLoadHook(QEL_LOADHOOK, &ReadFromWorkingFolder);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeWorkingFolderRead);
    }
    void SetUp() override {
        GuiTest::SetUp();
        g_GameParams = TGameParams();
        g_AchievementPopupQueue.Reset();
        RegisterDialogClasses();
    }
    void TearDown() override {
        g_AchievementPopupQueue.Reset();
        SetGamePresenter(nullptr);
        // A profile made or chosen loads the achievements, whose pictures hold a reference to the engine:
        // they go before the test's engine does, as the program lets them go before it shuts the engine.
        g_AchievementManager.Clear();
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

// The dialogs fixture with the profiles kept in a folder of the test's own: the game's names set, the
// profile manager empty at the start and again at the end.
class ProfileDialogsTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_ProfileManager.Reset();
    }
    void TearDown() override {
        g_ProfileManager.Reset();
        DialogsTest::TearDown();
    }
};
