// The dialog classes by layout class name, and the games' presenter: prompts into "promt_dialog" of the
// play screen and achievements into the pop-up queue.
#include "dialogs/register_dialogs.h"

#include "dialogs/achievement_popup.h"
#include "dialogs/achievements_dialog.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/conversation_dialog.h"
#include "dialogs/custom_difficulty_dialog.h"
#include "dialogs/extra_dialog.h"
#include "dialogs/final_dialog.h"
#include "dialogs/global_map_dialog.h"
#include "dialogs/global_object_dialog.h"
#include "dialogs/global_object_find_dialog.h"
#include "dialogs/help_dialog.h"
#include "dialogs/hint_dialog.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/laboratory_dialog.h"
#include "dialogs/level_end_dialog.h"
#include "dialogs/map_levels_dialog.h"
#include "dialogs/mini_game_dialog.h"
#include "dialogs/notepad_dialog.h"
#include "dialogs/part_map_dialog.h"
#include "dialogs/play_game_confirm_dialog.h"
#include "dialogs/profile_dialogs.h"
#include "dialogs/promt_dialog.h"
#include "dialogs/records_dialog.h"
#include "dialogs/setting_dialog.h"
#include "dialogs/shop_dialog.h"
#include "dialogs/show_all_game_dialog.h"
#include "dialogs/strategy_guide.h"
#include "dialogs/subsublocation_dialog.h"
#include "dialogs/title_game_dialog.h"
#include "dialogs/tutorial_dialog.h"
#include "games/base_game.h"
#include "gui/gui_factory.h"
#include "gui/gui_manager.h"

namespace {

// Ties layout class names to functions that create the dialogs, and gives the games one object
// through which they reach those dialogs. RegisterDialogClasses enters a Make instance for each
// name and then installs g_presenter. The presenter keeps no state: prompts look their dialog up
// by name at each call, windows handed in are cast to the kind needed, and achievements go
// straight to the pop-up queue. A widget that is missing or of another kind makes the call do
// nothing or return false.
template <class T> CBaseGui* Make() {
    return new T;
}

class CDialogPresenter : public IGamePresenter {
public:
    bool ShowPrompt(const TPromt& prompt) override { return ShowIn("promt_dialog", prompt); }
    bool ShowClickPrompt(const TPromt& prompt) override { return ShowIn("promt_dialog1", prompt); }
    // Passes on the address of the caller's own record; no copy is made here.
    void EnqueueAchievement(const TAchievementDesc& achievement) override {
        g_AchievementPopupQueue.Enqueue(&achievement);
    }
    // The method returns nothing, so a null window or one of another kind is passed over without
    // the caller learning of it.
    void StartFoundWindowEffect(CBaseGui* window, const std::string& effect,
                                const qelVector& offset) override {
        if (auto* found = dynamic_cast<CGlobalObjectFindDialog*>(window))
            found->StartEffect(effect, offset);
    }
    // True tells only that the dialog was of the right kind; what SetDialogFile and Start made of
    // the file is not reported. The file is handed over before Start is called.
    bool StartConversation(CBaseGui* dialog, const std::string& file) override {
        auto* conversation = dynamic_cast<CDialogsDialog*>(dialog);
        if (!conversation)
            return false;
        conversation->SetDialogFile(file);
        conversation->Start(false);
        return true;
    }
    // False covers both a dialog of another kind and a description that could not be loaded; the
    // cast is tested first, so LoadDescription is never called through null.
    bool LoadObjectHint(CBaseGui* dialog, const std::string& file) override {
        auto* balloon = dynamic_cast<CHintObjectDialog*>(dialog);
        return balloon && balloon->LoadDescription(file);
    }

private:
    // Both prompt methods end here and differ only in the widget's name. The lookup is repeated at
    // each call, so no pointer to a dialog is kept between prompts.
    static bool ShowIn(const char* name, const TPromt& prompt) {
        auto* dialog = dynamic_cast<CPromtDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name));
        if (!dialog)
            return false;
        // Text and position are set before the dialog opens, so that it does not open with the
        // previous prompt.
        dialog->SetPromt(prompt);
        dialog->Open();
        return true;
    }
};

// SetGamePresenter is given this object's address; with static storage duration it stays valid
// while the games run.
CDialogPresenter g_presenter;

} // namespace

// The strings are the names looked up for layout classes, so they must keep matching the layouts
// even if a C++ class is renamed. Each Make instance is a plain function pointer that creates a
// new dialog when it is called.
void RegisterDialogClasses() {
    RegisterGuiClass("CAchievementDialog", &Make<CAchievementDialog>);
    RegisterGuiClass("CPromtDialog", &Make<CPromtDialog>);
    RegisterGuiClass("CSubSubLocationDialog", &Make<CSubSubLocationDialog>);
    RegisterGuiClass("CNewProfileDialog", &Make<CNewProfileDialog>);
    RegisterGuiClass("CProfileDialog", &Make<CProfileDialog>);
    RegisterGuiClass("CEditProfileDialog", &Make<CEditProfileDialog>);
    RegisterGuiClass("CTitleGame", &Make<CTitleGame>);
    RegisterGuiClass("CCustomDifficultyDialog", &Make<CCustomDifficultyDialog>);
    RegisterGuiClass("CPlayGameConfirmDialog", &Make<CPlayGameConfirmDialog>);
    RegisterGuiClass("CLevelEndDialog", &Make<CLevelEndDialog>);
    RegisterGuiClass("CGlobalMapHidingDialog", &Make<CGlobalMapHidingDialog>);
    RegisterGuiClass("CGlobalMapLocations", &Make<CGlobalMapLocations>);
    RegisterGuiClass("CAchievementsDialog", &Make<CAchievementsDialog>);
    RegisterGuiClass("CExtraDialog", &Make<CExtraDialog>);
    RegisterGuiClass("CGlobalObjectDialog", &Make<CGlobalObjectDialog>);
    RegisterGuiClass("CSettingDialog", &Make<CSettingDialog>);
    RegisterGuiClass("CRecordsDialog", &Make<CRecordsDialog>);
    RegisterGuiClass("CHelpDialog", &Make<CHelpDialog>);
    RegisterGuiClass("CMiniGameDialog", &Make<CMiniGameDialog>);
    RegisterGuiClass("CGlobalMapDialog", &Make<CGlobalMapDialog>);
    RegisterGuiClass("CShopDialog", &Make<CShopDialog>);
    RegisterGuiClass("CLaboratoryDialog", &Make<CLaboratoryDialog>);
    RegisterGuiClass("CDialogsDialog", &Make<CDialogsDialog>);
    RegisterGuiClass("CGlobalObjectFindDialog", &Make<CGlobalObjectFindDialog>);
    RegisterGuiClass("CHintObjectDialog", &Make<CHintObjectDialog>);
    RegisterGuiClass("CTutorialDialog", &Make<CTutorialDialog>);
    RegisterGuiClass("CFinalDialog", &Make<CFinalDialog>);
    RegisterGuiClass("CComicsDialog", &Make<CComicsDialog>);
    RegisterGuiClass("CGlobalHelpDialog", &Make<CGlobalHelpDialog>);
    RegisterGuiClass("CMapLevels", &Make<CMapLevels>);
    RegisterGuiClass("CShowAllGameDialog", &Make<CShowAllGameDialog>);
    RegisterGuiClass("CStrategyGuide", &Make<CStrategyGuide>);
    // The hint dialog is registered through a function of its own, not through Make.
    RegisterHintDialog();
    SetGamePresenter(&g_presenter);
}
