// The main menu's extras gallery: tabs over the extras catalogue. Pictures are paged with left and right
// and can be saved into the player's documents; music tracks are listed in panels with play, stop and
// save buttons. Locked elements are skipped; a locked group shows its "disabled" picture.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"
#include "scenes/authorize_dialogs.h"

#include <string>
#include <vector>

class qelResourceManager;
struct TExtraElement;
struct TExtraGroup;

// The gallery's tabs, as the catalogue's group types.
enum : int {
    EXTRA_TAB_NONE = 0,
    EXTRA_TAB_WALLPAPERS = 1,
    EXTRA_TAB_CONCEPT_ART = 2,
    EXTRA_TAB_MUSIC = 3,
    EXTRA_TAB_FREE_SEARCH = 4,
    EXTRA_TAB_PUZZLES = 5,
};

class CExtraDialog : public CXDialog, public IExtraTabs {
public:
    CExtraDialog() = default;
    CExtraDialog(const CExtraDialog&) = default;
    CExtraDialog& operator=(const CExtraDialog&) = default;
    ~CExtraDialog() override;

    // Released with its layer (the program's end, or the menu left while the music tab shows): the music
    // panels are let go before the dialog's own controls, which hold them and go with CXDialog::Release.
    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Hides every tab (a playing track stops) and closes with OK.
    void Close(bool ok) override;
    // Opens on the wallpapers.
    void Open() override;
    int GetDrawOrder() override;

    void SelectTab(int tab) override;
    void ShowPicture(const std::string& spriteName);
    void ShowElement(int index);
    void PreviousElement();
    void NextElement();
    // On the main menu, replays the shown free-search scene or puzzle: its location, sub-location and game
    // (and the puzzle's game) become the replay choice and play starts in free-search mode. False, changing
    // nothing, elsewhere or for an element without them.
    bool StartGame();
    // Saves the current picture of the concept-art tab.
    bool SavePicture();
    // Saves the track of the music element whose buttons carry that id.
    bool SaveMusic(int elementId);
    void PlayMusic(CBaseGui* button);
    void StopMusic(CBaseGui* button);
    // The folder pictures and tracks are saved into (the documents folder and the game's name).
    static std::string SaveFolder();

    CBlackBlender fade;
    qelResourceManager* pictureResources = nullptr;
    int currentTab = EXTRA_TAB_NONE;
    int currentElement = -1;
    CBaseGui* buttonLeft = nullptr;
    CBaseGui* buttonRight = nullptr;
    CBaseGui* buttonSet = nullptr;
    CBaseGui* buttonSave = nullptr;
    CBaseGui* buttonPlay = nullptr;
    CBaseGui* textCount = nullptr;
    // The clones of "music_element_panel", one per music element (owned).
    std::vector<CBaseGui*> musicPanels;
    int musicChannel = -1;
    // The sprite name of the picture shown; empty when none.
    std::string pictureName;
    // The path of the last file saved; empty when none.
    std::string lastSavedPath;

private:
    void ShowPictureTab(int tab, bool show);
    void ShowMusicTab(bool show);
    void DestroyMusicPanels();
    void UpdateMusicProgress();
    CBaseGui* PanelOf(int elementId);
    bool SaveBytes(const std::string& requestedName, const std::string& bytes);
    static void OnFadeBlack(void* source, void* dialog);
};

// The element a music panel's button stands for: its "extra_element_id_param" as an index into the group;
// null when the button has none or the group has no such element.
TExtraElement* ExtraElementOfButton(TExtraGroup* group, CBaseGui* button);
