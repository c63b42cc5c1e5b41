// CText: one wide text drawn with a bitmap font inside the widget's rectangle, aligned, shifted, in the
// widget's colour, alpha and scale, optionally revealed character by character with a particle effect.
#pragma once

#include "gui/base_gui.h"

#include <string>
#include <vector>

// Holds the settings and the reveal state that drawing and layout share. The settings come from
// the widget's properties, while the records in lines, the timer and the particle position are
// reset by each layout and advanced during Update and Render.
class qelFont;

struct TTextLine {
    bool active = false;
    // Number of characters already shown in full; the next one is drawn with alpha.
    int revealed = 0;
    float alpha = 0.0f;
    // Its length is the count at which RevealStep treats the line as finished.
    std::string narrow;
    std::wstring wide;
};

class CText : public CBaseGui {
public:
    CText() = default;
    CText(const CText&) = default;
    CText& operator=(const CText&) = default;
    ~CText() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Clone(const char* name, CBaseGui** out) override;
    void SetVisible(bool on) override;
    virtual void SetText(const std::wstring& value);
    virtual void SetText(const wchar_t* value);
    virtual void SetText(const char* value);
    virtual void LayoutNarrowLines(const std::vector<std::string>& list);
    virtual void LayoutWideLines(const std::vector<std::wstring>& list);
    virtual void SetLineSpacing(int spacing);

    qelFont* GetFont() const;
    void UsePrimaryFont(bool on) { usePrimary = on; }
    void SetFontByName(const char* fontName);
    void GetTextRect(TGuiRect* out) const;
    std::string GetDefaultText() const { return defaultText; }
    void DrawTextLine(const std::wstring& line, int lineIndex);

    qelFont* fontOverride = nullptr;
    qelFont* primaryFont = nullptr;
    qelFont* secondFont = nullptr;
    std::string defaultText;
    std::wstring text;
    // 1 anchors the text at the right edge, 2 at the centre, other values at the left.
    int alignment = 0;
    uint32_t colour = 0xFFFFFFFFu;
    bool usePrimary = true;
    qelVector textOffset;
    qelVector textShift;
    int insetLeft = 0;
    int insetTop = 0;
    int insetRight = 0;
    int insetBottom = 0;
    int lineSpacing = 0;
    bool revealEffect = false;
    bool revealRunning = false;
    qelVector particlePos{-1000.0f, -1000.0f};
    float revealSpeed = 0.0f;
    // A plain copy carries the same id, so Clone resets it; otherwise two destructors would
    // destroy one emitter.
    int emitter = -1;
    float fxCoeffParticle = 0.0f;
    qelVector particleOffset;
    bool firstMove = true;
    float startDelay = 0.0f;
    // Goes on falling below zero after the delay has passed.
    float startTimer = 0.0f;
    std::vector<TTextLine> lines;

private:
    void BeginLayout();
    void RevealStep(qelFont* font, const std::wstring& line, int lineIndex, float x, float y);
};
