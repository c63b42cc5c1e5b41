// The results window at the end of a level: level score, time bonus, their sum, rank and time, with a
// row of progress circles through the current part of the level list.
#pragma once

#include "gui/level_end_values.h"
#include "gui/xdialog.h"

class qelSprite;
// The progress circles for the level at index b (unflagged levels only) of a list with `unflagged`
// unflagged levels, in parts of a fifth of the list each. A list of fewer than five levels has no parts,
// and a level outside the list (b below 0) no place in one: no circles.
int LevelEndCircleCount(int b, int unflagged);

class CLevelEndDialog : public CXDialog, public ILevelEndValues {
public:
    CLevelEndDialog() = default;
    CLevelEndDialog(const CLevelEndDialog&) = default;
    CLevelEndDialog& operator=(const CLevelEndDialog&) = default;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Open() override;
    // The opener's values, shown by the next Open.
    void SetLevelEndScores(int bonusValue, int levelScoreValue) override;
    void SetLevelEndTime(float seconds) override;

    int bonus = 0;
    int levelScore = 0;
    qelSprite* circleSprite = nullptr;
    int circleCount = 0;
    float time = 0.0f;
};
