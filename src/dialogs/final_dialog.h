// The adventure's closing message: once opened it stays until the player clicks or presses Enter, however
// long that takes, so that it can be read.
#pragma once

#include "gui/xdialog.h"

class CFinalDialog : public CXDialog {
public:
    void Update(float dt) override;
    void Close(bool ok) override;
    // Opens and starts the timer; a second open while shown changes nothing.
    void Open() override;

    bool shown = false;
    // Seconds since it was opened.
    float timer = 0.0f;
};
