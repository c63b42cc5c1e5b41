// The link points: chains joined in order, drawn as lines, with sparks on wrong clicks.
#include "minigames/link_points.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "schemas/sprite_groups.h"
#include "support/draw_helpers.h"

namespace {
// Separates the lines in the flat saved array. DeserializeState compares each point with it first,
// so no element may have this home position.
const qelVector kLineMarker(-100.0f, -100.0f);
}

CLinkPointGame::~CLinkPointGame() {
    SetHintButtonState(0);
}

bool CLinkPointGame::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    spark = -1;
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        // Join reads this list: the first number is the index of the element before this one, and
        // a second number of -1 ends the chain.
        e.firstList = ParseElementNumbers(e.neighbors);
        if (e.mutex == kSparkKind) {
            spark = static_cast<int>(i);
            // The element itself is hidden because Render draws its picture once for each spark
            // instead.
            e.visible = false;
        }
    }
    start = current = hovered = -1;
    finish = 0;
    sparks.clear();
    lines.clear();
    lineIndex = -1;
    if (!elements.empty()) {
        // Element 0 counts as joined from the start, and its kind is the first chain's kind. State
        // 3 is set only when it has a fourth picture to show.
        start = current = 0;
        if (elements[0].sprites.size() >= 4)
            SetElementState(elements[0], 3);
        lines.push_back({elements[0].homePosition + BoardOrigin()});
        lineIndex = 0;
    }
    return true;
}

// Accepts e only when it is of the chain's kind and its first number is the index of the last
// joined point. With current at 2, an element with numbers 4 does not join, while one with 2 and
// -1 joins and ends the chain.
bool CLinkPointGame::Join(TTemplateElement& e) {
    TTemplateElement* first = ElementAt(start);
    if (!first || e.mutex != first->mutex || !ElementAt(current) || e.firstList.empty() ||
        !ElementAt(e.firstList[0]) || e.firstList[0] != current)
        return false;
    SetElementState(e, 3);
    current = IndexOf(&e);
    if (lineIndex >= 0 && lineIndex < static_cast<int>(lines.size()))
        lines[static_cast<size_t>(lineIndex)].push_back(e.homePosition + BoardOrigin());
    if (e.firstList.size() < 2 || e.firstList[1] != -1)
        return true;
    // The chain's end: the next chain starts at the first element of the next kind.
    const int nextKind = first->mutex + 1;
    // Chains follow each other by consecutive kinds, and the first element found of the next kind
    // is joined without a click.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].mutex != nextKind)
            continue;
        ++lineIndex;
        // Cutting the list to lineIndex entries makes the line pushed next land exactly at that
        // index: after the first chain, index 1 behind one finished line.
        lines.resize(static_cast<size_t>(lineIndex));
        lines.push_back({elements[i].homePosition + BoardOrigin()});
        start = current = static_cast<int>(i);
        SetElementState(elements[i], 3);
        return true;
    }
    // No element of the next kind is left. A value other than 0 stops further clicks, and Update
    // reports the board solved in the same frame.
    finish = 9;
    return true;
}

void CLinkPointGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    // The clock stands still while a dialog is open, so sparks do not age then.
    clock += dt;
    if (!PastStartGuard(dt, 0.3f))
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    const int at = IndexOf(under);
    // Only states below 2 are raised here, and only states below 3 are lowered when the mouse
    // leaves, so a joined point keeps its picture 3.
    if (under && under->shownState < 2)
        ShowElementState(under, 2);
    if (hovered != -1 && hovered != at && elements[static_cast<size_t>(hovered)].shownState < 3)
        ShowElementState(&elements[static_cast<size_t>(hovered)], 1);
    hovered = at;
    // The order of the tests matters, because Join changes the board and must run only for a real
    // click. A click on a point already joined fails to join, but its state 3 keeps it from
    // leaving a spark.
    if (finish == 0 && input.pressed && under && !Join(*under) && under->shownState < 3)
        sparks.push_back({under->homePosition, clock});
    if (finish == 9)
        solved = true;
    ShowHintForSolved();
}

void CLinkPointGame::Render() {
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    for (TTemplateElement& e : elements)
        if (e.visible && !e.sprites.empty())
            DrawElement(e, e.current_angle, 1.0f);
    for (const std::vector<qelVector>& line : lines)
        for (size_t k = 1; k < line.size(); ++k)
            DrawThickLine(line[k - 1].x, line[k - 1].y, line[k].x, line[k].y, colour, 1.0f, 1.0f);
    TTemplateElement* sparkElement = ElementAt(spark);
    if (!sparkElement || !ShownSprite(*sparkElement))
        return;
    // The fraction is dropped, so a max_height of 2.7 gives a lifetime of 2.
    const float lifetime = static_cast<float>(static_cast<int>(sparkElement->max_height));
    for (const TSpark& s : sparks) {
        const qelVector at = s.at + BoardOrigin();
        DrawSpriteEx(ShownSprite(*sparkElement), at.x, at.y, sparkElement->current_angle, 1.0f, 1.0f,
                     &colour);
    }
    // The oldest spark past its lifetime goes, one a frame.
    if (!sparks.empty() && clock - sparks.front().time > lifetime)
        sparks.erase(sparks.begin());
}

std::string CLinkPointGame::SerializeState() {
    TSerializeQelVectorArray record;
    for (const std::vector<qelVector>& line : lines) {
        record.qel_vec_array.push_back(kLineMarker);
        // The lines hold points with the board's origin added. It is taken off here so that
        // loading can match the points with home positions wherever the board stands.
        for (const qelVector& p : line)
            record.qel_vec_array.push_back(p - BoardOrigin());
    }
    return SerializeRecord(record);
}

bool CLinkPointGame::DeserializeState(const std::string& text) {
    TSerializeQelVectorArray record;
    if (!DeserializeRecord(text, record, "a link-point game"))
        return false;
    // The line that LoadDescription began is dropped, since the saved lines bring their own first
    // points.
    lines.clear();
    lineIndex = -1;
    bool armed = false;
    for (const qelVector& p : record.qel_vec_array) {
        if (p == kLineMarker) {
            ++lineIndex;
            armed = true;
            continue;
        }
        // A point that is no element's home is dropped.
        int found = -1;
        for (size_t i = 0; i < elements.size() && found == -1; ++i)
            if (elements[i].homePosition == p)
                found = static_cast<int>(i);
        if (found == -1)
            continue;
        TTemplateElement& e = elements[static_cast<size_t>(found)];
        SetElementState(e, 3);
        current = found;
        // The first known point after a marker opens a line and becomes its chain's start; later
        // ones extend it. Marker, A, B, marker, C gives the lines A-B and C, with start and
        // current both at C.
        if (armed) {
            start = found;
            lines.push_back({e.homePosition + BoardOrigin()});
            lineIndex = static_cast<int>(lines.size()) - 1;
            armed = false;
        } else if (lineIndex >= 0 && lineIndex < static_cast<int>(lines.size())) {
            lines[static_cast<size_t>(lineIndex)].push_back(e.homePosition + BoardOrigin());
        }
    }
    return true;
}
