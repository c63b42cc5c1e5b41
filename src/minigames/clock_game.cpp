// The clock: hands dragged round the face in twelfths.
#include "minigames/clock_game.h"

#include "minigame_core/mini_game_env.h"
#include "schemas/minigame_saves.h"

#include <cmath>

// Turns the mouse position into one of twelve face positions and keeps the hour and minute hands
// on it. Loading a description picks the starting elements, Update drags one hand at a time, and
// both go through the same count of elements per kind. The wanted time is compared only when a
// hand is let go, so passing over it does not solve the clock. The face is cut into 30 degree
// sectors centred on the positions: at 300 degrees, (300 + 15) / 30 gives 10, and 3 + 10 - 12 is
// position 1.
int ClockPositionOf(const qelVector& point, const qelVector& centre) {
    float a = std::atan2(point.y - centre.y, point.x - centre.x);
    if (a < 0.0f)
        a += 6.2831855f;
    if ((a > 6.021386f && a <= 6.2831855f) || (a >= 0.0f && a < 0.2617994f))
        return 3;
    int n = 3 + static_cast<int>((a + 0.2617994f) / 0.5235988f);
    if (n > 12)
        n -= 12;
    return n;
}

bool CClock::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    dragged = nullptr;
    dragState = 0;
    draggedKind = -1;
    // The first point holds the starting time, x the hour and y the minute position. Without one
    // both stay 0, and as the counts below begin at 1 no hand is shown.
    const qelVector start = words.points.empty() ? qelVector() : words.points.front();
    hour = static_cast<int>(start.x);
    minute = static_cast<int>(start.y);
    int hours = 0, minutes = 0;
    for (TTemplateElement& e : elements) {
        // Mutex 0 marks the hour elements and 1 the minute elements. Their order in the list is
        // their position on the face, so the third hour element stands for 3.
        if (e.mutex == 0) {
            centre = e.position;
            e.visible = ++hours == hour;
        } else if (e.mutex == 1) {
            e.visible = ++minutes == minute;
        }
    }
    return loaded;
}

TTemplateElement* CClock::VisibleElementAtPoint(const qelVector& point) {
    for (TTemplateElement& e : elements)
        if (e.visible && ElementAtPoint(point, &e))
            return &e;
    return nullptr;
}

int CClock::PointToHour(const qelVector& point) const {
    return ClockPositionOf(point, BoardOrigin() + centre);
}

TTemplateElement* CClock::ShowHand(int kind, int n) {
    TTemplateElement* shown = nullptr;
    int count = 0;
    for (TTemplateElement& e : elements) {
        if (e.mutex != kind)
            continue;
        e.visible = ++count == n;
        if (e.visible)
            shown = &e;
    }
    return shown;
}

// The second point is the wanted time. The minute is a face position too, so 9 there means the
// hand pointing at 9, not nine minutes.
bool CClock::IsTimeRight() const {
    if (words.points.size() < 2)
        return false;
    return hour == static_cast<int>(words.points[1].x) && minute == static_cast<int>(words.points[1].y);
}

void CClock::Update(float dt) {
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    ApplyElementCursor(VisibleElementAtPoint(input.mouse));
    if (dragState == 0) {
        if (input.held) {
            dragged = VisibleElementAtPoint(input.mouse);
            if (dragged) {
                current = PointToHour(input.mouse);
                dragState = 1;
                draggedKind = dragged->mutex;
            }
        }
    } else {
        const int n = PointToHour(input.mouse);
        if (draggedKind != 0)
            minute = n;
        else
            hour = n;
        if (n != current) {
            // A position without its element hides the hand until it reaches one that has one.
            if (dragged)
                dragged->visible = false;
            // May come back null. The drag still goes on, because draggedKind and not the pointer
            // says which hand is moving.
            dragged = ShowHand(draggedKind, n);
            current = n;
        }
        if (input.released) {
            dragState = 0;
            dragged = nullptr;
            draggedKind = -1;
            current = 0;
            solved = IsTimeRight();
        }
    }
    ShowHintForSolved();
}

std::string CClock::SerializeState() {
    // Hour first, minute second: DeserializeState reads them back by index.
    return SerializeElementPositions({}, {hour, minute});
}

// The hands' values come back with the positions when the text has them; a text without them keeps the
// starting time of the description.
bool CClock::DeserializeState(const std::string& text) {
    TBoardPositionsSave record;
    if (!DeserializeElementPositions(text, true, "a clock", &record))
        return false;
    // A hand value off the face would hide that hand for good: such values are not taken.
    const auto onFace = [](int n) { return n >= 1 && n <= 12; };
    if (record.int_array.size() >= 2 && onFace(record.int_array[0]) && onFace(record.int_array[1])) {
        hour = record.int_array[0];
        minute = record.int_array[1];
        // Loading made the starting hands visible, so the restored values need their elements
        // shown anew.
        ShowHand(0, hour);
        ShowHand(1, minute);
    }
    return true;
}
