// CGlobalObjectFindDialog: the small window that celebrates a global object just earned: its picture
// "Data_Spt" and a particle effect over it that plays for two seconds and then dies out.
#pragma once

#include "gui/xdialog.h"

#include <string>

class CGlobalObjectFindDialog : public CXDialog {
public:
    // How long the effect keeps emitting, in seconds.
    static constexpr float kEffectTime = 2.0f;

    CGlobalObjectFindDialog() = default;
    CGlobalObjectFindDialog(const CGlobalObjectFindDialog&) = default;
    CGlobalObjectFindDialog& operator=(const CGlobalObjectFindDialog&) = default;
    ~CGlobalObjectFindDialog() override;

    void Render() override;
    void Update(float dt) override;
    // Opens the window; an effect left from a previous showing goes first.
    void Open() override;

    // Creates and starts the named effect at the window's position plus the offset; an effect the
    // particles refuse leaves the window without one.
    void StartEffect(const std::string& effect, const qelVector& offset);

    int emitter = -1;
    float effectTimer = 0.0f;
    bool stopped = false;
};
