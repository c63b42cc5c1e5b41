// The difficulty offer: its check boxes or instant buttons, the custom-difficulty dialog and the choice
// applied to the current profile.
#include "controller/controller_callbacks.h"
#include "controller/controller_callbacks_gui.h"
#include "gui/check_box.h"
#include "gui/hint_button.h"
#include "gui/xdialog.h"
#include "profiles/profile_manager.h"

namespace {

constexpr const char* kLevelButtons[] = {"button_easy", "button_norm", "button_hard",
                                         "button_custom_difficulty"};

CXDialog* OfferDialog() {
    return ctlgui::Dialog("offer_dialog");
}

void CloseOffer(bool ok) {
    if (CXDialog* offer = OfferDialog())
        offer->Close(ok);
}

} // namespace

void ApplyDifficulty(int d) {
    ApplyDifficulty(d, g_ProfileManager.GetCurrentProfile(), g_controllerCallbacks.custom,
                    g_controllerCallbacks.hintAnimPending);
    // The room being played takes the new hint setting at once, as a room started on it does: its hint
    // button is offered or withheld (hidden, in its disabled look) in the mode it is in.
    SetHintButtonMode(GetHintButtonMode());
}

void OpenDifficultyOffer() {
    ctlgui::CloseDialog("menu_dialog", true);
    CXDialog* offer = OfferDialog();
    if (!offer || !g_ProfileManager.GetCurrentProfile())
        return;
    for (int level = 0; level < 4; ++level)
        if (auto* box = dynamic_cast<CCheckBox*>(offer->FindChild(kLevelButtons[level])))
            box->SetChecked(g_controllerCallbacks.difficulty == level);
    offer->Open();
}

void OnDifficultyButton(int d, CBaseGui* pressed) {
    if (auto* box = dynamic_cast<CCheckBox*>(pressed)) {
        box->SetChecked(true);
        g_controllerCallbacks.difficulty = d;
        return;
    }
    ApplyDifficulty(d);
    CloseOffer(true);
}

void OnCustomDifficultyButton(CBaseGui* pressed) {
    auto* box = dynamic_cast<CCheckBox*>(pressed);
    if (!box) {
        ApplyDifficulty(3);
        CloseOffer(false);
        return;
    }
    box->SetChecked(true);
    g_controllerCallbacks.difficulty = 3;
    CloseOffer(true);
    if (CXDialog* custom = ctlgui::Dialog("CustomDifficlutyDialog")) {
        custom->SetTopDrawPass(true);
        ControllerUi().SetCustomDifficulty(g_controllerCallbacks.custom);
        custom->Open();
    }
}

void OnDifficultyOk() {
    ApplyDifficulty(g_controllerCallbacks.difficulty);
    CloseOffer(false);
    ControllerUi().ShowPlayMode();
}

void OnCustomDifficultyDialogOk() {
    TCustomDifficulty values = g_controllerCallbacks.custom;
    if (ControllerUi().GetCustomDifficulty(values))
        g_controllerCallbacks.custom = values;
    g_controllerCallbacks.difficulty = 3;
    OpenDifficultyOffer();
}
