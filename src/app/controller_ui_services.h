// The controller's requests to the dialogs and the shell (conversation dialogs, the custom difficulty, the
// scene debug switch) and its reader of scene layouts, installed into the controller at start-up and
// removed at shutdown.
#pragma once

#include "controller/controller_callbacks.h"

// The implementation the shell installs; public so that tests can call it without the shell.
class CControllerUiServices : public IControllerUiServices {
public:
    void StartDialogs(const char* name) override;
    // The play screen's notepad reads the book pages of the player now in play.
    void LoadNotepadPages(const char* file) override;
    // The play screen's comic pages take the names' sprites from the resources.
    bool SetComicsPages(const std::vector<std::string>& names, qelResourceManager* resources) override;
    // The play screen's list of games is built again for the current sub-location.
    void BuildGameList() override;
    void ShowPlayMode() override;
    bool GetCustomDifficulty(TCustomDifficulty& values) override;
    void SetCustomDifficulty(const TCustomDifficulty& values) override;
    void ToggleSceneDebug() override;
    void ShowGameTitleCard(const TGame& record) override;
    void ShowGameTypeTutorial(int type) override;
    bool LoadHintObjectDescription(const std::string& file) override;
    bool IsSubLocationEnabled(int n) override;
    std::wstring MapLevelCaption() override;
    bool GetLocationText(int n, int key, std::string& text) override;
    // The remaining requests keep the "nothing there" answers of the interface: see the source file.
};

void InstallControllerUiServices();
void RemoveControllerUiServices();
