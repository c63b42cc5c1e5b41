// CToolTip: a small modeless dialog shown beside the pointer: a frame of three stacked parts whose middle
// stretches to its text, with a title, a description and an extra text; it never catches the mouse.
#pragma once

#include "gui/xdialog.h"

#include <string>

class CRichText;
class CText;

class CToolTip : public CXDialog {
public:
    CToolTip() = default;

    bool HitTest(float x, float y) override;
    void Render() override;
    void SetPosition(float x, float y) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;
    bool IsModeless() override;
    virtual void SetDescriptionLineSpacing(int spacing);

    void SetTitle(const std::wstring& value);
    void SetDescription(const std::wstring& value);
    void SetExtraText(const std::wstring& value);

    CBaseGui* topPart = nullptr;
    CBaseGui* middlePart = nullptr;
    CBaseGui* bottomPart = nullptr;
    float middleHeight = 100.0f;
    CBaseGui* descPicture = nullptr;
    CText* titleText = nullptr;
    CRichText* descText = nullptr;
    CRichText* extraText = nullptr;
};
