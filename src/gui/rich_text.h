// CRichText: a multi-line text box that word-wraps its text to its box, breaks lines at "@", shows the
// lines that fit from a scroll offset moved by the wheel, and can show a picture instead of text.
#pragma once

#include "gui/edit_field.h"

#include <string>
#include <vector>

class CRichText : public CEditField {
public:
    CRichText() = default;
    CRichText(const CRichText&) = default;
    CRichText& operator=(const CRichText&) = default;
    ~CRichText() override = default;

    using CText::SetText;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Clone(const char* name, CBaseGui** out) override;
    void SetVisible(bool on) override;
    void SetText(const std::wstring& value) override;
    void SetText(const wchar_t* value) override;

    int Scroll(int delta);
    float GetTextHeight() const;
    void GetTextExtent(float* width, float* height);
    bool SetSprite(qelSprite* sprite);
    bool SetSpriteByName(const char* name);
    void Wrap();

    float fontHeight = 10.0f;
    float estimatedHeight = 0.0f;
    std::vector<std::wstring> wrapped;
    int scrollOffset = 0;
    qelSprite* picture = nullptr;

private:
    int VisibleLines() const;
};
