// The custom difficulty dialog: five on/off options and the recharge times of the hint and skip buttons,
// edited in the dialog's own record, which the menu copies in before opening and out on OK.
#pragma once

#include "gui/xdialog.h"
#include "scenes/authorize_dialogs.h"

class CCheckBox;
class CStatusCheck;
class CText;

// Seconds of a recharge bar at a percentage: 0 % is 15 s, 100 % is 90 s, rounded to the nearest second.
int RechargeSecondsOf(float percent);
// The bar percentage that shows a recharge time.
float RechargePercentOf(int seconds);

class CCustomDifficultyDialog : public CXDialog, public ICustomDifficultyValues {
public:
    CCustomDifficultyDialog() = default;
    CCustomDifficultyDialog(const CCustomDifficultyDialog&) = default;
    CCustomDifficultyDialog& operator=(const CCustomDifficultyDialog&) = default;
    ~CCustomDifficultyDialog() override;

    bool Init() override;
    void Open() override;

    void SetDifficultyValues(const TCustomDifficulty& values) override { options = values; }
    TCustomDifficulty GetDifficultyValues() const override { return options; }

    // Reads a bar into the option and its text (nothing without the text).
    void RechargeFromBar(CStatusCheck* bar, CText* text, float& seconds);

    // Both recharge times start at 90 seconds.
    TCustomDifficulty options{true, true, true, true, true, 90.0f, true, 90.0f};
    CCheckBox* tutorialBox = nullptr;
    CCheckBox* taskIndicationBox = nullptr;
    CCheckBox* activeSparklesBox = nullptr;
    CCheckBox* hiddenSparklesBox = nullptr;
    CCheckBox* hintBox = nullptr;
    CStatusCheck* hintBar = nullptr;
    CText* hintText = nullptr;
    CCheckBox* skipBox = nullptr;
    CStatusCheck* skipBar = nullptr;
    CText* skipText = nullptr;
};
