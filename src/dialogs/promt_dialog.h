// The prompt of the play screen: a caption and a text, placed where the prompt says.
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
