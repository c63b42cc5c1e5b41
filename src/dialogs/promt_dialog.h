// Small dialogs of the play screen: the prompt (a caption and a text placed where the prompt says) and
// the nested-view window, which forgets its view number when it closes.
#pragma once

#include "gui/xdialog.h"

struct TPromt;

class CPromtDialog : public CXDialog {
public:
    CPromtDialog() = default;
    CPromtDialog(const CPromtDialog&) = default;
    CPromtDialog& operator=(const CPromtDialog&) = default;
    void SetPromt(const TPromt& prompt);
};

class CSubSubLocationDialog : public CXDialog {
public:
    CSubSubLocationDialog() = default;
    CSubSubLocationDialog(const CSubSubLocationDialog&) = default;
    CSubSubLocationDialog& operator=(const CSubSubLocationDialog&) = default;
    void Close(bool ok) override;

    int viewNumber = -1;
};
