// CHintDialog: the tutorial's balloon "hint_splash": a background, a picture, a text, up to four buttons
// and a bobbing arrow set from a tutorial step. It never takes the mouse itself (its buttons take theirs
// where they are drawn), draws only from its third frame
// after opening and not while a conversation is shown, and switches the tutorial off when it closes with
// "ch_kill_tutorial" ticked.
#pragma once

#include "gui/xdialog.h"

#include <string>

class CText;
class qelSprite;

class CHintDialog : public CXDialog {
public:
    CHintDialog();
    CHintDialog(const CHintDialog&) = default;
    CHintDialog& operator=(const CHintDialog&) = default;

    bool HitTest(float x, float y) override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;
    bool IsModeless() override;
    void GetBackgroundRect(TGuiRect* out) override;
    // True when the point lies on the background sprite (placed at the home position) where its pixel is
    // set.
    bool ContainsPoint(const qelVector& point) override;

    // The tutorial's setters.
    void MoveChildTo(const char* child, float x, float y);
    void ShowChild(const char* child, bool shown);
    void SetTextPosition(float x, float y);
    void SetTextWidth(float w);
    void SetTextHeight(float h);
    void SetText(const std::wstring& text);
    void SetTextFont(const std::string& font);
    // Back to the arrow's starting values.
    void ResetArrow();

    bool followScroll = false;
    CText* textWidget = nullptr;
    qelSprite* backSprite = nullptr;
    qelSprite* pictureSprite = nullptr;
    qelVector homePos;
    qelVector pictureOffset;
    qelSprite* arrowSprite = nullptr;
    qelVector arrowBase;
    float arrowAngle = 0.0f;
    bool arrowOutward = true;
    qelVector arrowPos;
    float arrowAmplitude = 3.0f;
    float arrowSpeed = 0.05f;
    int frameCount = 0;
    // Drawn in the upper pass; only the balloon's buttons end the step.
    bool upperGui = false;
    bool waitsForButtons = false;

private:
    // The view's scroll when the balloon follows it, else none.
    qelVector ScrollOffset() const;
};

// Registers "CHintDialog" in the GUI's class table and installs the balloon through which the tutorial
// drives "hint_splash" of the play screen.
void RegisterHintDialog();
