// A stand-in for the level-end window in tests: a plain dialog that keeps the values its opener hands it
// through the level-end values interface (-1 until one is handed).
#pragma once

#include "gui/level_end_values.h"
#include "gui/xdialog.h"

class LevelEndWindow : public CXDialog, public ILevelEndValues {
public:
    void SetLevelEndScores(int bonusValue, int scoreValue) override {
        bonus = bonusValue;
        score = scoreValue;
    }
    void SetLevelEndTime(float seconds) override { time = seconds; }
    int bonus = -1;
    int score = -1;
    float time = -1.0f;
};
