// The notice board: queue, timing and drawing of the player's notices.
#include "gui/notice_board.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_font.h"
#include "support/text_format.h"

#include <algorithm>

CNoticeBoard g_NoticeBoard;

void CNoticeBoard::ShowNotice(const std::string& text) {
    if (text.empty() || text == current || (!waiting.empty() && waiting.back() == text))
        return;
    if (current.empty()) {
        current = text;
        shownFor = 0.0f;
        return;
    }
    if (waiting.size() < kMaxWaiting)
        waiting.push_back(text);
}

void CNoticeBoard::Update(float dt) {
    if (current.empty())
        return;
    shownFor += std::max(dt, 0.0f);
    if (shownFor < kShowSeconds)
        return;
    current.clear();
    shownFor = 0.0f;
    if (!waiting.empty()) {
        current = waiting.front();
        waiting.pop_front();
    }
}

float CNoticeBoard::Opacity() const {
    if (current.empty())
        return 0.0f;
    const float in = shownFor / kFadeSeconds;
    const float out = (kShowSeconds - shownFor) / kFadeSeconds;
    return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

namespace {

// A word wider than the width keeps as much of its end as fits behind "...", cut at a '/' where one stands
// in what is kept, so that the path reads from a folder's start.
std::wstring ShortenWord(const std::wstring& word, float maxWidth,
                         const std::function<float(const std::wstring&)>& widthOf) {
    const std::wstring dots = L"...";
    size_t keep = 0;
    while (keep < word.size() && widthOf(dots + word.substr(word.size() - keep - 1)) <= maxWidth)
        ++keep;
    std::wstring tail = word.substr(word.size() - keep);
    const size_t slash = tail.find(L'/');
    if (slash != std::wstring::npos && slash + 1 < tail.size())
        tail.erase(0, slash);
    return dots + tail;
}

} // namespace

std::vector<std::wstring> LayNoticeLines(const std::wstring& text, float maxWidth,
                                         const std::function<float(const std::wstring&)>& widthOf) {
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        std::wstring line;
        bool begun = false;
        for (size_t at = start; at < end;) {
            const size_t space = std::min(text.find(L' ', at), end);
            std::wstring word = text.substr(at, space - at);
            at = space + 1;
            if (word.empty())
                continue;
            if (widthOf(word) > maxWidth)
                word = ShortenWord(word, maxWidth, widthOf);
            if (begun && widthOf(line + L' ' + word) > maxWidth) {
                lines.push_back(line);
                line.clear();
                begun = false;
            }
            line += (begun ? L" " : L"") + word;
            begun = true;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void CNoticeBoard::Render(int pictureWidth, int pictureHeight) {
    const float opacity = Opacity();
    if (!font || opacity <= 0.0f)
        return;
    EngineRef qel;
    if (!qel)
        return;
    // The band keeps a margin from the picture's sides; its text, inside the band's own margins, is wrapped
    // to fit it.
    const float bandWidth = std::max(static_cast<float>(pictureWidth) - 2.0f * kSideMargin, kMinBandWidth);
    const auto widthOf = [this](const std::wstring& s) { return font->GetStringWidth(s.c_str()); };
    std::wstring text;
    const std::vector<std::wstring> laid =
        LayNoticeLines(WidenUtf8(current), bandWidth - kTextMargin, widthOf);
    for (size_t i = 0; i < laid.size(); ++i)
        text += (i > 0 ? L"\n" : L"") + laid[i];
    const float lineHeight = font->height > 0.0f ? font->height * font->scale : 16.0f;
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), L'\n'));
    const float width =
        std::min(std::max(font->GetStringWidth(text.c_str()) + kTextMargin, kMinBandWidth), bandWidth);
    const float height = lineHeight * static_cast<float>(lines) + 28.0f;
    const float x1 = (static_cast<float>(pictureWidth) - width) * 0.5f;
    // The band stands a third of the way down the picture: the play screen keeps its list, strip and buttons
    // along the foot and in the corners, and the main menu's greeting is above its buttons.
    const float y1 = static_cast<float>(pictureHeight) / 3.0f - height * 0.5f;
    const float y2 = y1 + height;
    const float xs[4] = {x1, x1 + width, x1 + width, x1};
    const float ys[4] = {y1, y1, y2, y2};
    qelQuad quad;
    quad.tex = nullptr;
    quad.blend = BLEND_ALPHABLEND;
    // Opaque once faded in: the band stands over the scene, whose pictures would show through the letters.
    const uint32_t bandAlpha = static_cast<uint32_t>(255.0f * opacity);
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].z = 0.5f;
        quad.v[i].col = (bandAlpha << 24) | 0x00201810u;
    }
    qel->Gfx_DrawQuad(&quad);
    const uint32_t previous = font->colour;
    font->SetColor((static_cast<uint32_t>(255.0f * opacity) << 24) | 0x00FFFFFFu);
    font->Render(static_cast<float>(pictureWidth) * 0.5f, y1 + 14.0f, QELTEXT_CENTER, text.c_str());
    font->SetColor(previous);
}

void CNoticeBoard::Reset() {
    current.clear();
    waiting.clear();
    shownFor = 0.0f;
}
