// The tool on a table: the drag in small steps over the table area, the items it touches and the goal.
#include "minigames/tool_table.h"

#include "minigame_core/mini_game_env.h"
#include "support/cursor_set.h"

#include <cmath>

// Runs a one-tool drag game from the roles that the elements' mutex values give them.
// LoadDescription notes which elements are the tool and the table area; Update then follows the
// mouse each frame and moves the tool by the mouse's change since lastMouse. A step that is taken
// tests the items first and the goal after, so the goal is judged on where the tool stands once an
// item has been cleared or has sent it back.
bool CTable::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // Forgotten before the scan, so a board without a tool or an area keeps -1 and no index of an
    // earlier board. If several elements share a role, the last one wins.
    tool = tableArea = -1;
    dragMode = 0;
    for (size_t k = 0; k < elements.size(); ++k) {
        if (elements[k].mutex == 0) {
            elements[k].visible = false;
            tableArea = static_cast<int>(k);
        } else if (elements[k].mutex == 1) {
            tool = static_cast<int>(k);
        }
    }
    return loaded;
}

void CTable::ResetTool() {
    if (TTemplateElement* t = ElementAt(tool))
        t->position = t->startPosition;
}

bool CTable::AllItemsCleared() const {
    for (const TTemplateElement& e : elements)
        if (e.mutex == 2 && e.visible)
            return false;
    return true;
}

bool CTable::TouchItems(const qelVector& point) {
    for (TTemplateElement& e : elements) {
        if (e.mutex != 2 || !ElementAtPoint(point, &e))
            continue;
        if (words.type_no_demo)
            e.visible = false;
        else
            ResetTool();
        return true;
    }
    return false;
}

bool CTable::GoalReached() const {
    if (words.points.size() < 2 || tool < 0)
        return false;
    const qelVector at = elements[static_cast<size_t>(tool)].position;
    const qelVector a = words.points[0], b = words.points[1];
    // The left and top edges belong to the goal, the right and bottom do not: with points (100,
    // 50) and (200, 90) an x of 100 is inside and 200 is outside. The first point must be the
    // upper left one, or nothing is inside.
    const bool inside = a.x <= at.x && at.x < b.x && a.y <= at.y && at.y < b.y;
    // Items stay on the board when a touch only sends the tool back, so their absence is asked for
    // in the clearing game alone.
    return inside && (!words.type_no_demo || AllItemsCleared());
}

void CTable::Update(float dt) {
    (void)dt;
    if (IsAnyDialogOpen())
        return;
    const TMiniGameInput input = ReadMiniGameInput();
    qelVector mouse = input.mouse;
    const qelVector delta = mouse - lastMouse;
    TTemplateElement* under = ElementAtPoint(mouse, nullptr);
    TTemplateElement* t = ElementAt(tool);
    if (under && under == t)
        ApplyElementCursor(under);
    if (dragMode == 1) {
        cursor = -1;
        g_CursorSet.SelectCursor(-1);
        const float length = std::hypot(delta.x, delta.y);
        // A longer jump is dropped whole, not shortened, so the tool cannot leap over an item or a
        // gap. With a step of 10, a move of (6, 6) is about 8.5 long and counts; (8, 8) is about
        // 11.3 and does not.
        if (t && length > 0.0f && length < Step()) {
            const qelVector candidate = t->position + delta;
            // A point off the table area leaves the tool where it was, but the rest of the step
            // still runs and pulls the mouse back to it.
            if (ElementAtPoint(BoardOrigin() + candidate, ElementAt(tableArea)))
                t->position = candidate;
            t->position = qelVector(std::trunc(t->position.x), std::trunc(t->position.y));
            const qelVector point = BoardOrigin() + t->position;
            // The mouse goes back onto the tool where it was taken; the next step counts from there.
            mouse = point + grabOffset;
            MoveMiniGameMouse(mouse);
            TouchItems(point);
            solved = GoalReached();
            PlayMiniGameSound(t->user_sound1);
        }
        if (input.released) {
            cursor = 0;
            g_CursorSet.SelectCursor(0);
            ShowElementState(t, 1);
            dragMode = 0;
        }
    } else if (input.held && under) {
        // under is not null here, so a match also proves that t is set before its position is
        // read.
        if (under == t) {
            dragMode = 1;
            grabOffset = mouse - (BoardOrigin() + t->position);
            if (t->sprites.size() >= 3)
                ShowElementState(t, 2);
        } else if (under->mutex == 3) {
            ResetTool();
        }
    }
    lastMouse = mouse;
}

void CTable::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
}
