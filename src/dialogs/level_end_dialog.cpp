// The level end dialog.
#include "dialogs/level_end_dialog.h"

#include "controller/location_sequence.h"
#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/text.h"
#include "profiles/profile_manager.h"
#include "scenes/mini_game_session.h"
#include "schemas/game_params.h"
#include "support/draw_helpers.h"
#include "support/text_format.h"

#include <algorithm>

int LevelEndCircleCount(int b, int unflagged) {
    int c = unflagged / 5;
    // No parts, or a level that is not among the unflagged ones: no progress to show.
    if (c <= 0 || b < 0)
        return 0;
    int n = 0;
    bool stopped = false;
    for (int step = 0, sum = 0; step < 5; ++step, sum += c) {
        if (b == sum) {
            n = step;
            stopped = true;
            break;
        }
        if (b < sum) {
            n = step - 1;
            stopped = true;
            break;
        }
    }
    // A level past the fifth part's start belongs to the last part (and a list whose length is not a
    // multiple of five makes that part longer): never more circles than a whole part has.
    if (!stopped)
        n = 4;
    double share = static_cast<double>(b - c * n + 1) / c * 100.0;
    return std::clamp(static_cast<int>(share * 0.14), 0, 14);
}

bool CLevelEndDialog::Init() {
    CXDialog::Init();
    circleSprite = g_GuiGlobalResources ? g_GuiGlobalResources->GetSprite("spt_circle") : nullptr;
    return true;
}

namespace {

void SetLevelEndChildText(CBaseGui* dialog, const char* name, const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild(name)))
        w->SetText(text);
}

} // namespace

void CLevelEndDialog::SetLevelEndScores(int bonusValue, int levelScoreValue) {
    bonus = bonusValue;
    levelScore = levelScoreValue;
}

void CLevelEndDialog::SetLevelEndTime(float seconds) {
    time = seconds;
}

void CLevelEndDialog::Open() {
    CXDialog::Open();
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        SetLevelEndChildText(this, "game_score", FormatThousands(bonus + levelScore));
        SetLevelEndChildText(this, "bonus", FormatThousands(bonus));
        SetLevelEndChildText(this, "scores", FormatThousands(levelScore));
        std::wstring rank;
        Utf8ToWide(profile->rank_name, rank);
        SetLevelEndChildText(this, "rank", rank);
        SetLevelEndChildText(this, "time_btn_int", FormatTimeMs(WholeSeconds(time)));
    }
    // The circles show where the mini-games mode's current level stands; the adventure plays none.
    if (const TMiniGameLevel* currentLevel = g_currentMiniGameLevel) {
        int unflagged = 0;
        for (const TMiniGameLevel& level : g_MiniGameLevelList.levels)
            unflagged += level.flag == 0;
        circleCount = LevelEndCircleCount(g_MiniGameLevelList.IndexOf(currentLevel, true), unflagged);
    }
}

void CLevelEndDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (CBaseGui* ok = FindChild("button_ok")) {
        CBaseGui* bonusButton = FindChild("button_bonus");
        const qelVector& at = bonusButton && bonusButton->visible ? g_GameParams.default_continue_pos
                                                                  : g_GameParams.bonus_continue_pos;
        ok->MoveTo(at.x, at.y);
    }
}

void CLevelEndDialog::Render() {
    CXDialog::Render();
    if (!circleSprite)
        return;
    for (int i = 0; i < circleCount; ++i)
        DrawSpriteEx(circleSprite, position.x + 148.0f + 30.0f * static_cast<float>(i), position.y + 125.0f,
                     0.0f, 1.0f, 0.0f);
}
