// The custom difficulty dialog.
#include "dialogs/custom_difficulty_dialog.h"

#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_event_registry.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "support/text_format.h"

#include <cmath>

namespace {

// A tick box and the option it sets.
template <bool TCustomDifficulty::*Option> void OnBox(void* source, void* dialog) {
    // Registration passes the box as a CBaseGui*, so the void pointer goes back to that type
    // first; casting it straight to CCheckBox would go wrong if the base part sat at an offset.
    auto* box = static_cast<CCheckBox*>(static_cast<CBaseGui*>(source));
    static_cast<CCustomDifficultyDialog*>(dialog)->options.*Option = box->state == BUTTON_PRESSED;
}

} // namespace

// Adding 0.5 before the floor does the rounding: 50 % gives 37.5 + 15 = 52.5, then 53. The result
// is not clamped, so a percentage outside 0 to 100 gives seconds outside 15 to 90.
int RechargeSecondsOf(float percent) {
    return static_cast<int>(std::floor(percent * 75.0f / 100.0f + 15.0f + 0.5f));
}

// Inverse of RechargeSecondsOf for whole seconds: 53 s gives 38 * 100 / 75 = 50.67 %, which
// converts back to 53. The rounding there absorbs the small float error made here.
float RechargePercentOf(int seconds) {
    return static_cast<float>(seconds - 15) * 100.0f / 75.0f;
}

// The handlers bound in Init hold this dialog as their user data, so they are withdrawn before the
// object goes.
CCustomDifficultyDialog::~CCustomDifficultyDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CCustomDifficultyDialog::Init() {
    if (!CXDialog::Init())
        return false;
    // A child that is missing or of another class gives null, which bind, RechargeFromBar and Open
    // each test for, so a layout may leave controls out.
    auto box = [this](const char* name) { return dynamic_cast<CCheckBox*>(FindChild(name)); };
    tutorialBox = box("button_tutorial");
    taskIndicationBox = box("button_active_task_indication");
    activeSparklesBox = box("button_sparkles_on_active_areas");
    hiddenSparklesBox = box("button_sparkles_on_hidden_objects");
    hintBox = box("button_hint");
    hintBar = dynamic_cast<CStatusCheck*>(FindChild("hint_recharge_status_check"));
    hintText = dynamic_cast<CText*>(FindChild("hint_recharge_value_text"));
    skipBox = box("button_skip_puzzle");
    skipBar = dynamic_cast<CStatusCheck*>(FindChild("skip_recharge_status_check"));
    skipText = dynamic_cast<CText*>(FindChild("skip_puzzle_recharge_value_text"));

    auto bind = [this](CBaseGui* source, int event, TGuiCallbackFn fn) {
        if (source)
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, source, this, fn);
    };
    bind(tutorialBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::tutorial>);
    bind(taskIndicationBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::activeTaskIndication>);
    bind(activeSparklesBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::sparklesOnActiveAreas>);
    bind(hiddenSparklesBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::sparklesOnHiddenObjects>);
    bind(hintBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::hintButton>);
    bind(skipBox, GUI_EVENT_CLICK, &OnBox<&TCustomDifficulty::skipButton>);
    // The option goes in by reference, so moving the slider writes the dialog's record at once,
    // without waiting for OK.
    bind(hintBar, GUI_EVENT_SLIDER_MOVED, [](void*, void* self) {
        auto* d = static_cast<CCustomDifficultyDialog*>(self);
        d->RechargeFromBar(d->hintBar, d->hintText, d->options.hintSeconds);
    });
    bind(skipBar, GUI_EVENT_SLIDER_MOVED, [](void*, void* self) {
        auto* d = static_cast<CCustomDifficultyDialog*>(self);
        d->RechargeFromBar(d->skipBar, d->skipText, d->options.skipSeconds);
    });
    return true;
}

// The option takes the same whole second that the text shows, never a fraction between two.
void CCustomDifficultyDialog::RechargeFromBar(CStatusCheck* bar, CText* text, float& seconds) {
    if (!bar || !text)
        return;
    const int whole = RechargeSecondsOf(bar->percent);
    seconds = static_cast<float>(whole);
    text->SetText(FormatWString(L"%d", whole));
}

void CCustomDifficultyDialog::Open() {
    CXDialog::Open();
    // A box whose option is off keeps the state it has.
    const std::pair<CCheckBox*, bool> boxes[] = {
        {tutorialBox, options.tutorial},
        {taskIndicationBox, options.activeTaskIndication},
        {activeSparklesBox, options.sparklesOnActiveAreas},
        {hiddenSparklesBox, options.sparklesOnHiddenObjects},
        {hintBox, options.hintButton},
        {skipBox, options.skipButton},
    };
    for (const auto& [box, on] : boxes)
        if (box && on)
            box->SetChecked(true);
    if (hintBar) {
        // The bar is placed first and then read back, which fills in the text and rounds the
        // option to what the bar shows: 90 s becomes 100 % and comes back as 90.
        hintBar->SetPercent(RechargePercentOf(static_cast<int>(options.hintSeconds)));
        RechargeFromBar(hintBar, hintText, options.hintSeconds);
    }
    if (skipBar) {
        skipBar->SetPercent(RechargePercentOf(static_cast<int>(options.skipSeconds)));
        RechargeFromBar(skipBar, skipText, options.skipSeconds);
    }
}
