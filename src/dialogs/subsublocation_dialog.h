// The window of a nested view inside a scene: a plain dialog that holds the number of the view it shows
// and forgets it when it closes.
#pragma once

#include "gui/xdialog.h"

class CSubSubLocationDialog : public CXDialog {
public:
    CSubSubLocationDialog() = default;
    CSubSubLocationDialog(const CSubSubLocationDialog&) = default;
    CSubSubLocationDialog& operator=(const CSubSubLocationDialog&) = default;
    void Close(bool ok) override;

    // Set by the game code while the window shows a view; -1 when it shows none.
    int viewNumber = -1;
};
