// The painted flower: rings of petals painted in their cyclic order with the palette's paint.
#include "minigames/painted_flower.h"

#include "gui/game_screen.h"
#include "gui/gui_manager.h"
#include "gui/hint_button.h"
#include "gui/multi_element.h"
#include "gui/palette.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"
#include "support/cursor_set.h"
#include "world/sprite_overlap.h"

#include <algorithm>

namespace {
constexpr float kFlowerOverlapAlpha = 0.2f;
// RingOrder looks for sequence numbers 0 to 5; a petal numbered outside them has no place in the
// order.
constexpr int kLastSequence = 5;

// Whether the point lies on the picture of an item of the play screen's inventory.
bool OverInventoryItem(const qelVector& point) {
    auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget());
    return inventory && inventory->visible && inventory->GetElementAtPoint(point) != -1;
}
} // namespace

CFlower::~CFlower() {
    SetHintButtonState(0);
}

// Looked up again on each call and null when the widget is missing or is no palette, so each
// caller tests the result.
CXPalette* CFlower::Palette() {
    return dynamic_cast<CXPalette*>(PlayWidget("main_palette"));
}

// The brush's own bigPaintMask comes first, whatever the paint; then the big picture of the
// brush's nested paint whose type matches the held one; last the held paint's own big picture. The
// result can be null, and PetalUnderPaint then finds nothing.
qelSprite* CFlower::PaintSprite(CXPalette& palette) {
    if (!palette.currentBrush || !palette.currentPaint)
        return nullptr;
    auto brush = palette.sprites.find(palette.currentBrush);
    if (brush != palette.sprites.end() && brush->second.bigPaintMask)
        return brush->second.bigPaintMask;
    // This must stay a reference: sprites is keyed by the element's address, and a copy would not
    // be found.
    for (const TPaletteElementXML& nested : palette.currentBrush->paints) {
        if (nested.type != palette.currentPaint->type)
            continue;
        auto it = palette.sprites.find(&nested);
        if (it != palette.sprites.end() && it->second.big)
            return it->second.big;
    }
    auto paint = palette.sprites.find(palette.currentPaint);
    return paint == palette.sprites.end() ? nullptr : paint->second.big;
}

bool CFlower::LoadDescription(const std::string& file) {
    stage = 0;
    painted.clear();
    errorTime = -1.0f;
    clock = 0.0f;
    paintSelected = false;
    // Every paint comes from the palette: without one the flower could be looked at but never painted.
    if (!Palette()) {
        MiniGameLog(
            "The flower \"" + file +
            "\" needs the palette \"main_palette\" on the play screen, which has none; it is not loaded");
        elements.clear();
        return false;
    }
    return CBoardPuzzle::LoadDescription(file);
}

// The look is read back from the pictures: entry 0 is compared with entries 1 and up. With
// pictures c, a, b, c the look is 3. When two looks share a picture, the lower number is returned.
int CFlower::ShownLook(const TTemplateElement& e) {
    if (e.sprites.empty())
        return kPlain;
    for (size_t j = 1; j < e.sprites.size(); ++j)
        if (e.sprites[j] == e.sprites[0])
            return static_cast<int>(j);
    return kPlain;
}

// Petals already painted are found as well, so Update checks the look of the result before it
// highlights it.
TTemplateElement* CFlower::PetalUnderPaint(qelSprite* paint, const qelVector& point, int ring) {
    if (!paint)
        return nullptr;
    const qelVector origin = BoardOrigin();
    for (TTemplateElement& e : elements) {
        qelSprite* shown = e.mutex == ring ? ShownSprite(e) : nullptr;
        if (shown && TestSpritesOverlapPixels(shown, origin.x + e.position.x, origin.y + e.position.y, paint,
                                              point.x, point.y, kFlowerOverlapAlpha))
            return &e;
    }
    return nullptr;
}

int CFlower::CountInRing(int ring) const {
    return static_cast<int>(std::count_if(elements.begin(), elements.end(),
                                          [ring](const TTemplateElement& e) { return e.mutex == ring; }));
}

// Petals with the same number follow each other in element order. Elements A, B, C numbered 2, 0,
// 1 give B, C, A.
std::vector<TTemplateElement*> CFlower::RingOrder(int ring) {
    std::vector<TTemplateElement*> order;
    for (int s = 0; s <= kLastSequence; ++s)
        for (TTemplateElement& e : elements)
            if (e.mutex == ring && e.sequence == s)
                order.push_back(&e);
    return order;
}

// The run may begin at any petal and must then follow the ring, wrapping at its end. With the
// order B, C, A the list A, B matches and A, C does not. Once the first petal is found the order
// cannot be empty, so the remainder below never divides by zero.
bool CFlower::RingOrderMatches(const std::vector<TTemplateElement*>& list, int ring) {
    if (list.empty())
        return false;
    const std::vector<TTemplateElement*> order = RingOrder(ring);
    const auto first = std::find(order.begin(), order.end(), list.front());
    if (first == order.end())
        return false;
    // The order taken twice in a row: the list may run past the ring's last petal to its first.
    const size_t start = static_cast<size_t>(first - order.begin());
    if (list.size() > order.size() * 2 - start)
        return false;
    for (size_t k = 0; k < list.size(); ++k)
        if (order[(start + k) % order.size()] != list[k])
            return false;
    return true;
}

void CFlower::ShowHintText(const std::string& text) {
    ShowBalloon(text);
}

// The palette's mode decides what a click does: painted, with a paint held, it colours a petal;
// empty or put down, it opens the petal's dialog; in other modes it does neither.
void CFlower::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    // The clock stands still while a dialog is open, so the time a wrong petal is shown does not
    // run out behind it.
    clock += dt;
    const TMiniGameInput input = ReadMiniGameInput();
    const qelVector mouse = input.mouse;

    CXPalette* palette = Palette();
    paintSelected = palette && palette->currentPaint;
    if (!palette) {
        ShowHintForSolved();
        return;
    }
    const int mode = palette->dragState;
    if (palette->cursorIndex != 0) {
        cursor = palette->cursorIndex;
        g_CursorSet.SelectCursor(cursor);
    }
    // Comes after the palette's own cursor, so that -1 wins in these modes.
    if (mode != PALETTE_EMPTY && mode != PALETTE_PUT_DOWN) {
        cursor = -1;
        g_CursorSet.SelectCursor(-1);
    }

    // Over an item of the inventory the held brush is not drawn and nothing is painted.
    if (OverInventoryItem(mouse)) {
        if (mode != PALETTE_PUT_DOWN)
            palette->drawHeldBrush = false;
        return;
    }
    palette->drawHeldBrush = true;

    if (mode == PALETTE_PAINTED && paintSelected) {
        // One petal with fewer than kLooks pictures stops painting for the whole flower, because
        // the looks below are picked by number among them.
        for (const TTemplateElement& e : elements)
            if (IsPetal(e) && static_cast<int>(e.sprites.size()) < kLooks)
                return;
        // Takes the highlight off the petal that was under the paint in the last update; painted
        // and wrong petals keep their look.
        for (TTemplateElement& e : elements) {
            const int look = ShownLook(e);
            if (e.mutex == stage && look != kPainted && look != kWrong)
                SetElementState(e, kPlain);
        }
        if (errorTime >= 0.0f && clock - errorTime >= kErrorShown) {
            for (TTemplateElement& e : elements)
                if (e.mutex == stage && ShownLook(e) == kWrong)
                    SetElementState(e, kPlain);
            errorTime = -1.0f;
        }
        TTemplateElement* w = PetalUnderPaint(PaintSprite(*palette), mouse - palette->grabOffset, stage);
        if (w && ShownLook(*w) != kPainted && ShownLook(*w) != kWrong)
            SetElementState(*w, kUnderPaint);
        if (input.pressed && w) {
            SetElementState(*w, kPainted);
            // A click on a petal already painted is added too. The run then holds it twice, no
            // longer matches the ring and counts as a mistake.
            painted.push_back(w);
            if (RingOrderMatches(painted, stage)) {
                if (static_cast<int>(painted.size()) == CountInRing(stage)) {
                    // The looks change before stage moves on, because the loop selects the ring by
                    // stage.
                    for (TTemplateElement& e : elements)
                        if (e.mutex == stage)
                            SetElementState(e, kRingDone);
                    ++stage;
                    painted.clear();
                    if (stage >= kRings)
                        solved = true;
                    else
                        ShowHintText(words.bonus_matrix);
                }
            } else {
                // A mistake throws the whole run away: with the order A, B, C, painting A and then
                // C makes A plain, C wrong and the list empty, so the next click may start at any
                // petal.
                for (TTemplateElement& e : elements)
                    if (e.mutex == stage && &e != w)
                        SetElementState(e, kPlain);
                SetElementState(*w, kWrong);
                ShowHintText(w->error_dialog);
                painted.clear();
                errorTime = clock;
            }
        }
    } else if (mode == PALETTE_EMPTY || mode == PALETTE_PUT_DOWN) {
        TTemplateElement* under = ElementAtPoint(mouse, nullptr);
        if (under && IsPetal(*under)) {
            ApplyElementCursor(under);
            if (input.pressed)
                ShowElementDialog(*under);
        }
    }
    ShowHintForSolved();
}

void CFlower::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        DrawElement(e, 0.0f, 1.0f);
}

// Each petal writes its own look and position, plus the current ring and the run's first place,
// which are the same in each entry. The length of the run is not written; DeserializeState counts
// the painted petals instead.
std::string CFlower::SerializeState() {
    // The first painted petal's place in its ring's order, so that the painted run can be rebuilt.
    int firstPlace = -1;
    if (!painted.empty()) {
        const std::vector<TTemplateElement*> order = RingOrder(stage);
        const auto at = std::find(order.begin(), order.end(), painted.front());
        if (at != order.end())
            firstPlace = static_cast<int>(at - order.begin());
    }
    std::vector<TSpriteFlower> record;
    for (const TTemplateElement& e : elements) {
        if (!IsPetal(e))
            continue;
        TSpriteFlower petal;
        petal.spt_number = ShownLook(e);
        petal.coord = e.position;
        petal.coormove = firstPlace;
        petal.activflower = stage;
        record.push_back(petal);
    }
    return SerializeRecord(record);
}

// Text that cannot be read leaves the flower as it was. A record that is too short leaves the
// remaining petals as loaded, and surplus entries are ignored.
bool CFlower::DeserializeState(const std::string& text) {
    std::vector<TSpriteFlower> record;
    if (!DeserializeRecord(text, record, "a painted flower"))
        return false;
    painted.clear();
    errorTime = -1.0f;
    // Saved entry k belongs to the k-th petal in element order, as it was written.
    size_t k = 0;
    int firstPlace = -1;
    for (TTemplateElement& e : elements) {
        if (!IsPetal(e))
            continue;
        if (k >= record.size())
            break;
        const TSpriteFlower& saved = record[k++];
        // kRings itself is allowed, since it stands for a finished flower; a number outside the
        // range keeps the stage held so far.
        if (saved.activflower >= 0 && saved.activflower <= kRings)
            stage = saved.activflower;
        e.position = saved.coord;
        // A look past the petal's pictures leaves the petal as the description shows it.
        SetElementState(e, saved.spt_number);
        firstPlace = saved.coormove;
    }
    solved = stage >= kRings;
    if (CXPalette* palette = Palette()) {
        // The brush and paint held before are gone: the player takes them up again from the panel.
        palette->ClearBrushAndPaint();
        palette->dragState = PALETTE_EMPTY;
        paintSelected = false;
    }
    const std::vector<TTemplateElement*> order = RingOrder(stage);
    if (firstPlace >= 0 && firstPlace < static_cast<int>(order.size())) {
        const int count = static_cast<int>(std::count_if(
            order.begin(), order.end(), [](const TTemplateElement* e) { return ShownLook(*e) == kPainted; }));
        // The run is consecutive in the ring, so its start and length are enough to rebuild it:
        // with five petals, first place 3 and three painted, it takes places 3, 4 and 0.
        for (int n = 0; n < count && n < static_cast<int>(order.size()); ++n)
            painted.push_back(
                order[(static_cast<size_t>(firstPlace) + static_cast<size_t>(n)) % order.size()]);
    }
    return true;
}
