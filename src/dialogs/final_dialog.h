// The adventure's closing message: once opened it stays until the player clicks or presses Enter, and at
// most three seconds.
#pragma once

#include "gui/xdialog.h"

class CFinalDialog : public CXDialog {
public:
    void Update(float dt) override;
    void Close(bool ok) override;
    // Opens and starts the timer; a second open while shown changes nothing.
    void Open() override;

    static constexpr float kTimeLimit = 3.0f;

    bool shown = false;
    float timer = 0.0f;
    float timeLimit = kTimeLimit;
};
