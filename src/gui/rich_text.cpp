// CRichText: word wrap with "@" line breaks, scrolling by the wheel, pictures instead of text.
#include "gui/rich_text.h"

#include "engine/qel_font.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"

#include <algorithm>

// Breaks a text into lines that fit the control's text box and draws those the scroll offset
// exposes, or a picture in their place when one is set. Wrap rebuilds the line list from the
// current text, font and box; setting the text, changing visibility, measuring the extent and
// drawing all call it first. Line counts, heights and scrolling read the list as the last wrap
// left it, and Update turns wheel movement into steps of whole lines.
bool CRichText::Init() {
    if (!CEditField::Init())
        return false;
    if (const std::string v = GetProperty("font_height"); !v.empty())
        fontHeight = gui::ToFloat(v);
    SetText(text);
    SetAnimation(0);
    return true;
}

void CRichText::SetText(const std::wstring& value) {
    SetText(value.c_str());
}

// The order matters: the base stores the text, Wrap reads it from there, and the layout takes the
// lines Wrap has made.
void CRichText::SetText(const wchar_t* value) {
    CText::SetText(value);
    Wrap();
    LayoutWideLines(wrapped);
}

void CRichText::SetVisible(bool on) {
    CText::SetVisible(on);
    Wrap();
    LayoutWideLines(wrapped);
}

int CRichText::VisibleLines() const {
    qelFont* font = GetFont();
    if (!font)
        return 0;
    TGuiRect box;
    GetTextRect(&box);
    const int count = static_cast<int>(wrapped.size());
    // A font without a line height shows every line rather than dividing by zero.
    if (font->height <= 0.0f)
        return count;
    // Only whole lines count: a box 100 high with lines of 30 fits 3. A list of 2 lines still
    // gives 2, and a negative box height gives 0.
    const int fit = static_cast<int>(static_cast<float>(box.height) / font->height);
    return std::min(count, std::max(fit, 0));
}

int CRichText::Scroll(int delta) {
    if (!GetFont())
        return 0;
    const int visible = VisibleLines();
    const int count = static_cast<int>(wrapped.size());
    // A step is taken whole or not at all. With 10 lines, 4 visible and the offset at 5, a delta
    // of 1 is accepted (6 + 4 = 10) and a delta of 2 leaves the offset alone.
    if (scrollOffset + delta >= 0 && scrollOffset + delta + visible <= count)
        scrollOffset += delta;
    return visible;
}

// Covers all wrapped lines, scrolled out or not, whereas GetTextExtent measures only the visible
// ones.
float CRichText::GetTextHeight() const {
    qelFont* font = GetFont();
    return font ? font->height * static_cast<float>(wrapped.size()) : 0.0f;
}

void CRichText::GetTextExtent(float* width, float* height) {
    Wrap();
    qelFont* font = GetFont();
    const int visible = VisibleLines();
    float widest = 0.0f;
    for (int i = scrollOffset; font && i < scrollOffset + visible && i < static_cast<int>(wrapped.size());
         ++i)
        if (i >= 0)
            widest = std::max(widest, font->GetStringWidth(wrapped[static_cast<size_t>(i)].c_str(), true));
    if (width)
        *width = widest;
    if (height)
        *height = font ? static_cast<float>(visible) * font->height : 0.0f;
}

// Null takes the picture away, and the text is drawn again.
bool CRichText::SetSprite(qelSprite* sprite) {
    picture = sprite;
    return sprite != nullptr;
}

bool CRichText::SetSpriteByName(const char* spriteName) {
    picture = gui::GetLocationSprite(spriteName);
    return picture != nullptr;
}

void CRichText::Wrap() {
    wrapped.clear();
    qelFont* font = GetFont();
    if (!font)
        return;
    const float savedScale = font->scale;
    // Widths and line height are taken at scale 1. The caller's scale is put back at the end, so a
    // return added in between must restore it too.
    font->scale = 1.0f;
    const float lineHeight = font->height;
    TGuiRect box;
    GetTextRect(&box);
    const float boxWidth = static_cast<float>(box.width);
    const float textWidth = font->GetStringWidth(text.c_str(), true);
    const float ratio = boxWidth > 0.0f ? textWidth / boxWidth : 0.0f;
    // A rough height from the unwrapped width: text 250 wide in a box of 100 gives 2.5, cut to 2,
    // plus 1, so three lines. The cap keeps the cast to int in range.
    estimatedHeight = (static_cast<float>(static_cast<int>(std::min(ratio, 1.0e6f))) + 1.0f) * lineHeight;

    std::vector<std::wstring> tokens;
    std::wstring word;
    // Runs of spaces collapse, and "@" becomes a token of its own even inside a word: "a b@c"
    // gives "a", "b", "@" and "c".
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L' ') {
            if (!word.empty())
                tokens.push_back(word);
            word.clear();
        } else if (c == L'@') {
            if (!word.empty())
                tokens.push_back(word);
            tokens.push_back(L"@");
            word.clear();
        } else {
            word.push_back(c);
            // The last word has no separator after it to push it, so the end of the text does.
            if (i + 1 == text.size())
                tokens.push_back(word);
        }
    }

    std::wstring line;
    for (size_t t = 0; t < tokens.size();) {
        const std::wstring& token = tokens[t];
        const float tokenWidth = font->GetStringWidth(token.c_str(), true);
        const float lineWidth = font->GetStringWidth(line.c_str(), true);
        const bool breakLine = token == L"@";
        // With a box of 100, a line of 70 and a word of 40, the sum of 110 starts a new line. A
        // word as wide as the box or wider is not moved or split but stays on the current line;
        // moving it could never make it fit.
        if (breakLine || (lineWidth + tokenWidth > boxWidth && tokenWidth < boxWidth)) {
            wrapped.push_back(line);
            line.clear();
            // The same token starts the new line, unless it was the break itself or the only token.
            if (!breakLine && tokens.size() != 1)
                continue;
            ++t;
            continue;
        }
        line += token;
        line.push_back(L' ');
        ++t;
    }
    // Drops the space added after the final word. A line is pushed even for an empty text, so with
    // a font the list holds at least one.
    if (!line.empty())
        line.pop_back();
    wrapped.push_back(line);
    font->scale = savedScale;
}

void CRichText::Render() {
    Wrap();
    CAnimObject::Render();
    if (picture) {
        const uint32_t shown = (static_cast<uint32_t>(alpha & 0xFF) << 24) | (colour & 0xFFFFFFu);
        // Centres the picture across the control: at position 100, with a control 200 wide and a
        // picture 50 wide, x is 100 + 100 - 25 = 175 before the shift.
        const float x = position.x + static_cast<float>(rect.width - rect.left) * 0.5f -
                        picture->width * 0.5f + textShift.x;
        const float y = position.y + textShift.y;
        gui::DrawSpriteEx(picture, x, y, 0.0f, 1.0f, 1.0f, &shown);
        return;
    }
    if (!GetFont())
        return;
    const int visible = VisibleLines();
    for (int i = scrollOffset; i < scrollOffset + visible; ++i)
        if (i >= 0 && i < static_cast<int>(wrapped.size()))
            DrawTextLine(wrapped[static_cast<size_t>(i)], i - scrollOffset);
}

void CRichText::Update(float dt) {
    CEditField::Update(dt);
    // The sign is turned round: a positive wheel value moves back towards the first line.
    Scroll(-g_GuiManager.Mouse().wheel);
}

void CRichText::Clone(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    // A copy is made only if the caller has not supplied one; either way the base then carries on
    // with the object in out.
    if (!*out) {
        auto* copy = new CRichText(*this);
        copy->emitter = -1;
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CEditField::Clone(cloneName, out);
}
