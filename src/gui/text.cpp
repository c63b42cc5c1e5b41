// CText: the layout properties of a text, its drawing and the character-by-character reveal.
#include "gui/text.h"

#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/gui_services.h"
#include "media/particle_manager.h"
#include "support/motion.h"
#include "support/text_format.h"

// Lays out text as line records and draws it either whole or through a reveal that advances a
// little on each draw. SetText and SetVisible rebuild the records and reload the start delay,
// Update counts that delay down, and DrawTextLine passes a line to RevealStep while the reveal
// runs. The records, the particle position and the single emitter are shared by all the lines, so
// the lines are revealed one after another. The emitter belongs to the widget and is destroyed
// with it.
CText::~CText() {
    g_particleManager.DestroyEmitter(emitter);
}

bool CText::Init() {
    CBaseGui::Init();
    const std::string fontName = GetProperty("font_name");
    primaryFont =
        g_GuiGlobalResources && !fontName.empty() ? g_GuiGlobalResources->GetFont(fontName.c_str()) : nullptr;
    // The primary font is required: without it Init stops here and the remaining properties keep
    // their earlier values. The second font is optional.
    if (!primaryFont)
        return false;
    const std::string second = GetProperty("second_font_name");
    secondFont =
        g_GuiGlobalResources && !second.empty() ? g_GuiGlobalResources->GetFont(second.c_str()) : nullptr;
    const std::string utf8 = GetProperty("default_text");
    Utf8ToWide(utf8, text);
    Utf8ToAnsi(utf8, defaultText);
    if (const std::string v = GetProperty("align"); !v.empty())
        alignment = gui::ToInt(v);
    textShift = {gui::ToFloat(GetProperty("text_dx")), gui::ToFloat(GetProperty("text_dy"))};
    revealEffect = gui::ToInt(GetProperty("effect_on")) == 1;
    insetLeft = gui::ToInt(GetProperty("shift_left"));
    insetTop = gui::ToInt(GetProperty("shift_top"));
    insetRight = gui::ToInt(GetProperty("shift_right"));
    insetBottom = gui::ToInt(GetProperty("shift_bottom"));
    lineSpacing = gui::ToInt(GetProperty("delta_h"));
    revealSpeed = gui::ToFloat(GetProperty("coeff_fx"));
    if (const std::string fx = GetProperty("fx_particle"); !fx.empty())
        emitter = g_particleManager.CreateEmitter(fx.c_str());
    fxCoeffParticle = gui::ToFloat(GetProperty("fx_coeff_particle"));
    particleOffset = {gui::ToFloat(GetProperty("particle_dx")), gui::ToFloat(GetProperty("particle_dy"))};
    startDelay = gui::ToFloat(GetProperty("start_fx_time"));
    // The angle is stored on the font object itself, so it affects whatever else draws with that
    // object.
    primaryFont->rotation = gui::ToFloat(GetProperty("angle_rotation"));
    return true;
}

// An override wins, then the second font if it exists and the primary is switched off, then the
// primary. The result can be null, which DrawTextLine checks.
qelFont* CText::GetFont() const {
    if (fontOverride)
        return fontOverride;
    if (!usePrimary && secondFont)
        return secondFont;
    return primaryFont;
}

void CText::SetFontByName(const char* fontName) {
    if (!g_GuiGlobalResources || !fontName)
        return;
    // A font that cannot be found leaves the current one in use.
    if (qelFont* font = g_GuiGlobalResources->GetFont(fontName))
        primaryFont = font;
}

// The right and bottom insets are added, so negative values shrink the box: width 100 with
// insetLeft 5 and insetRight -5 gives 90.
void CText::GetTextRect(TGuiRect* out) const {
    if (!out)
        return;
    *out = {rect.left + insetLeft, rect.top + insetTop, rect.width + insetRight - insetLeft,
            rect.height + insetBottom - insetTop};
}

void CText::Render() {
    CBaseGui::Render();
    DrawTextLine(text, 0);
}

void CText::Update(float dt) {
    CBaseGui::Update(dt);
    g_particleManager.UpdateEmitter(dt, emitter);
    startTimer -= dt;
}

void CText::SetText(const std::wstring& value) {
    SetText(value.c_str());
}

void CText::SetText(const wchar_t* value) {
    text = value ? value : L"";
    // Only a widget of the plain text type is laid out as one line here; for other types the text
    // is just stored.
    if (typeIndex == GUI_TYPE_TEXT)
        LayoutWideLines({text});
}

void CText::SetText(const char* value) {
    defaultText = value ? value : "";
    if (typeIndex == GUI_TYPE_TEXT)
        LayoutNarrowLines({defaultText});
}

void CText::BeginLayout() {
    // A position of -1000 means that no pen has been followed yet; RevealStep then jumps to the
    // pen instead of gliding to it.
    particlePos = {-1000.0f, -1000.0f};
    lines.clear();
    startTimer = startDelay;
    firstMove = true;
    if (revealEffect) {
        revealRunning = true;
        g_particleManager.StartEmitter(emitter);
    }
}

void CText::LayoutNarrowLines(const std::vector<std::string>& list) {
    BeginLayout();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty())
            continue;
        TTextLine line;
        // Only the first record starts active; RevealStep activates the next one when a line is
        // finished.
        line.active = i == 0;
        line.narrow = list[i];
        lines.push_back(line);
    }
}

void CText::LayoutWideLines(const std::vector<std::wstring>& list) {
    BeginLayout();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty())
            continue;
        TTextLine line;
        line.active = i == 0;
        line.wide = list[i];
        lines.push_back(line);
    }
}

void CText::SetLineSpacing(int spacing) {
    lineSpacing = spacing;
}

void CText::SetVisible(bool on) {
    if (!visible && on && revealEffect)
        revealRunning = true;
    visible = on;
    if (!on)
        revealRunning = false;
    // Laying out again makes fresh records, so the reveal starts from the first character.
    LayoutWideLines({text});
}

void CText::DrawTextLine(const std::wstring& line, int lineIndex) {
    const int savedWidth = rect.width;
    // Right and centred text is anchored on the scaled width: 200 at scale 0.5 becomes 100, so a
    // centred line without insets starts from 50. The change is temporary, and each way out must
    // restore rect.width or it would shrink again on the next draw.
    if (alignment == 1 || alignment == 2)
        rect.width = static_cast<int>(scale * static_cast<float>(rect.width));
    float x = position.x + static_cast<float>(rect.left + insetLeft);
    float y = position.y + static_cast<float>(rect.top + insetTop);
    const float w = static_cast<float>(rect.width + insetRight - insetLeft);
    if (alignment == 1)
        x += w;
    else if (alignment == 2)
        x += w * 0.5f;
    qelFont* font = GetFont();
    if (!font) {
        rect.width = savedWidth;
        return;
    }
    // The widget's alpha replaces the top byte and the lower 24 bits stay: alpha 128 turns
    // 0xFFFF0000 into 0x80FF0000.
    colour = (static_cast<uint32_t>(alpha & 0xFF) << 24) | (colour & 0xFFFFFFu);
    // Colour and scale are set before each draw because the font object may be shared with other
    // texts.
    font->SetColor(colour);
    font->scale = scale;
    y += (static_cast<float>(lineSpacing) + font->height) * static_cast<float>(lineIndex) * scale;
    // During a reveal nothing is drawn until the start delay has run out.
    if (!revealRunning)
        gui::DrawText(font, x + textOffset.x + textShift.x, y + textOffset.y + textShift.y, alignment,
                      line.c_str());
    else if (startTimer <= 0.0f)
        RevealStep(font, line, lineIndex, x + textOffset.x + textShift.x, y + textOffset.y + textShift.y);
    if (startTimer < 0.0f)
        g_particleManager.RenderEmitter(emitter, nullptr, false);
    rect.width = savedWidth;
}

void CText::RevealStep(qelFont* font, const std::wstring& line, int lineIndex, float x, float y) {
    if (lineIndex < 0 || lineIndex >= static_cast<int>(lines.size()))
        return;
    TTextLine& record = lines[static_cast<size_t>(lineIndex)];
    if (!record.active)
        return;
    float penX = x, penY = y;
    gui::DrawText(font, x, y, alignment, line.c_str(), record.revealed, static_cast<int>(record.alpha), &penX,
                  &penY);
    if (record.revealed < static_cast<int>(record.narrow.size())) {
        // The newest character fades in first; when the step reports false, the count grows by one
        // and the next character starts from alpha 0.
        if (!MoveFloatTowards(&record.alpha, 255.0f, revealSpeed * 10.0f)) {
            record.revealed += 1;
            record.alpha = 0.0f;
        }
        const qelVector pen(penX, penY);
        if (particlePos.x <= -900.0f)
            particlePos = pen;
        else
            MovePointTowards(&particlePos, &pen, revealSpeed / 586.2f);
        g_particleManager.SetEmitterPosition(emitter, particlePos + particleOffset, firstMove);
        firstMove = false;
    }
    // Tested apart from the block above, because the step just taken may have completed the line.
    if (record.revealed >= static_cast<int>(record.narrow.size())) {
        if (lineIndex + 1 < static_cast<int>(lines.size())) {
            TTextLine& next = lines[static_cast<size_t>(lineIndex) + 1];
            // A finished line comes here on each draw, so the position is reset only when the next
            // line is first activated; otherwise the particles would keep jumping.
            if (!next.active)
                particlePos = {-1000.0f, -1000.0f};
            next.active = true;
        } else {
            g_particleManager.StopEmitter(emitter, false);
            g_particleManager.SetEmitterPosition(emitter, qelVector(-1000.0f, -1000.0f), true);
            // After the last line, DrawTextLine goes back to drawing whole lines.
            revealRunning = false;
        }
    }
}

void CText::Clone(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    // A copy is made only if the caller passed none, so a derived class can supply its own object
    // and still use this code.
    if (!*out) {
        auto* copy = new CText(*this);
        // The copy makes its own emitter when it is initialised; the source keeps this one.
        copy->emitter = -1;
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CBaseGui::Clone(cloneName, out);
}
