// CToolTip: the three-part frame stretched to its text, placed at non-negative coordinates, opened and
// closed without events or sounds.
#include "gui/tool_tip.h"

#include "gui/gui_manager.h"
#include "gui/rich_text.h"
#include "gui/text.h"

#include <algorithm>

// Sizes a stacked frame from its text: the setters measure the text into middleHeight, and Render
// stretches the middle part and places the bottom one from that value. The parts are looked up
// once in Init and may be null, so the methods that use them check first. Refusing each hit keeps
// the pointer's events for the widgets below.
bool CToolTip::HitTest(float, float) {
    return false;
}

void CToolTip::SetPosition(float x, float y) {
    // A request for (-12, 40) ends at (0, 40).
    position = {std::max(0.0f, x), std::max(0.0f, y)};
}

bool CToolTip::Init() {
    CXDialog::Init();
    topPart = FindChild("up");
    middlePart = FindChild("middle");
    bottomPart = FindChild("down");
    descPicture = FindChild("spt_desc");
    titleText = dynamic_cast<CText*>(FindChild("title_text"));
    descText = dynamic_cast<CRichText*>(FindChild("desc_text"));
    extraText = dynamic_cast<CRichText*>(FindChild("extra_text"));
    return true;
}

void CToolTip::Close(bool) {
    SetVisible(false);
    RemoveOpenDialog(this);
}

void CToolTip::Open() {
    SetVisible(true);
    AddOpenDialog(this);
}

bool CToolTip::IsModeless() {
    return true;
}

void CToolTip::SetDescriptionLineSpacing(int spacing) {
    if (descText)
        descText->SetLineSpacing(spacing);
}

void CToolTip::SetTitle(const std::wstring& value) {
    if (titleText)
        titleText->SetText(value);
}

void CToolTip::SetDescription(const std::wstring& value) {
    if (!descText || !topPart || !middlePart || !bottomPart)
        return;
    descText->SetText(value);
    // Measured after SetText so that the height belongs to the new text: a description at y 8 that
    // is 60 high gives 68.
    middleHeight = descText->position.y + descText->GetTextHeight();
}

void CToolTip::SetExtraText(const std::wstring& value) {
    if (!extraText)
        return;
    extraText->SetText(value);
    // Replaces the height set by the description, so SetExtraText has to be called after
    // SetDescription for the frame to reach down to the extra text.
    middleHeight = extraText->position.y + extraText->GetTextHeight();
}

void CToolTip::Render() {
    CXDialog::Render();
    if (!topPart || !middlePart || !bottomPart)
        return;
    topPart->SetPosition(0.0f, 0.0f);
    const int height = static_cast<int>(middleHeight);
    middlePart->rect.height = height;
    middlePart->SetFramesRect(static_cast<float>(middlePart->rect.left),
                              static_cast<float>(middlePart->rect.top),
                              static_cast<float>(middlePart->rect.width), static_cast<float>(height));
    const float top = static_cast<float>(topPart->rect.height);
    middlePart->SetPosition(0.0f, top);
    // With a top part 20 high and middleHeight 68, the bottom part sits at y 88.
    bottomPart->SetPosition(0.0f, top + middleHeight);
}
