// The key code lock: presses recorded against the code, display slots advanced, an error that resets.
#include "minigames/key_code_lock.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

namespace {
constexpr int kErrorKind = 1000;
constexpr int kFirstSlotKind = 100;
} // namespace

CKeys::~CKeys() {
    SetHintButtonState(0);
}

bool CKeys::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    slotCount = 0;
    errorElement = nullptr;
    firstPictures.clear();
    for (TTemplateElement& e : elements) {
        firstPictures.push_back(ShownSprite(e));
        if (e.mutex > kFirstSlotKind)
            ++slotCount;
        if (e.mutex == kErrorKind) {
            errorElement = &e;
            e.visible = false;
        }
    }
    nextSlot = 1;
    entered.clear();
    errorShown = false;
    errorTime = 0.0f;
    return true;
}

std::vector<int> CKeys::Code() const {
    std::vector<int> code;
    for (const qelVector& p : words.points)
        code.push_back(static_cast<int>(p.x));
    return code;
}

bool CKeys::CodeMatches() const {
    const std::vector<int> code = Code();
    if (entered.size() < code.size())
        return false;
    for (size_t i = 0; i < code.size(); ++i)
        if (code[i] != entered[i])
            return false;
    return true;
}

void CKeys::Reset() {
    // The shown slot holds the picture the presses moved the slot to, so the first picture comes from the
    // load.
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        if (e.mutex <= kFirstSlotKind || e.sprites.empty())
            continue;
        if (i < firstPictures.size())
            e.sprites[0] = firstPictures[i];
        e.shownState = 0;
    }
    nextSlot = 1;
    entered.clear();
}

void CKeys::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    // Keys (kinds up to 100) with a hover picture show their plain look unless under the mouse; a display
    // slot keeps the picture its presses moved it to.
    for (TTemplateElement& e : elements)
        if (e.mutex <= kFirstSlotKind && e.sprites.size() >= 3)
            SetElementState(e, 1);
    if (errorShown) {
        errorTime += dt;
        if (errorTime > 1.0f) {
            Reset();
            errorShown = false;
            errorTime = 0.0f;
            if (errorElement)
                errorElement->visible = false;
            return;
        }
    }
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    if (under && under->mutex <= kFirstSlotKind && under->sprites.size() >= 3)
        SetElementState(*under, 2);
    if (!input.pressed || !under || solved)
        return;
    entered.push_back(under->mutex);
    for (TTemplateElement& e : elements)
        if (e.mutex == nextSlot + kFirstSlotKind)
            SetElementState(e, e.shownState + 1);
    ++nextSlot;
    PlayMiniGameSound(under->user_sound1);
    if (CodeMatches()) {
        solved = true;
    } else if (nextSlot >= slotCount) {
        errorShown = true;
        errorTime = 0.0f;
        if (errorElement)
            errorElement->visible = true;
    }
}

void CKeys::Render() {
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
}
