// The garden door: pieces carried from the tray into the door's sockets.
#include "minigames/garden_door.h"

#include "engine/qel_sprite.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"

#include <map>

// Lets the player carry visible pieces onto sockets, where an element of the socket's kind is
// shown in place of the carried one. Kinds are the mutex values: those below 100 are pieces, and
// 100 + k is a socket for kind k. LoadDescription hides what is not of kind 0 and indexes a look
// for the kinds; Update moves from idle through dragging to either a finished drop or a glide
// home, and both ends recount with CountsRight. A record keeps the visible flags alone.
bool CDoorGarden::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    dragged = nullptr;
    draggedLook = -1;
    state = 0;
    dragging = false;
    looks.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        if (e.mutex != 0)
            e.visible = false;
        // The index grows in kind order: an element enters looks if its kind is the next one
        // wanted. Kinds 0, 1, 100, 2 in element order give looks {0, 1, 3}.
        if (e.mutex == static_cast<int>(looks.size()))
            looks.push_back(static_cast<int>(i));
    }
    glideSpeed = words.coeff_swap != 0.0f ? words.coeff_swap : 1.0f;
    return loaded;
}

int CDoorGarden::SocketAtPoint(const qelVector& point) {
    for (TTemplateElement& e : elements) {
        qelSprite* s = ShownSprite(e);
        if (e.mutex < 100 || !s)
            continue;
        // Takes the point from the screen to the sprite's own pixels. Hidden sockets answer as
        // well, since visible is not tested.
        const qelVector local = point - e.position + qelVector(s->hotX, s->hotY) - BoardOrigin();
        if (TestSpritePixel(s, qelVector(local.x + s->tx, local.y + s->ty), 0.0f, 0.0f, false))
            return e.mutex - 100;
    }
    return -1;
}

// Turns the first hidden element of the kind visible and takes the carried piece off the board,
// its position put back to its home.
void CDoorGarden::RevealKind(int kind) {
    if (kind < 0 || !dragged)
        return;
    for (TTemplateElement& e : elements)
        if (e.mutex == kind && !e.visible) {
            e.visible = true;
            dragged->position = dragged->homePosition;
            dragged->visible = false;
            return;
        }
}

// The wanted number for kind j is the y of point j. Wanted numbers 0, 2, 1 hold when no piece of
// kind 0 shows, two of kind 1 do and one of kind 2 does.
bool CDoorGarden::CountsRight() const {
    std::map<int, int> counts;
    for (const TTemplateElement& e : elements)
        if (e.visible && e.mutex < words.max_count)
            ++counts[e.mutex];
    // Only the kinds that have a look are counted: entries past them are ignored.
    for (size_t j = 0; j < words.points.size() && static_cast<int>(j) < words.max_count; ++j)
        if (counts[static_cast<int>(j)] != static_cast<int>(words.points[j].y))
            return false;
    return true;
}

void CDoorGarden::Update(float dt) {
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    const TMiniGameInput input = ReadMiniGameInput();
    mouse = input.mouse;
    TTemplateElement* under = ElementAtPoint(mouse, nullptr);
    if (under && under->visible)
        ApplyElementCursor(under);
    // Ends a drag or a glide. dragging is not cleared here, so a drop on a socket clears it
    // itself.
    const auto finish = [this] {
        dragged = nullptr;
        grabOffset = qelVector();
        state = 0;
        draggedLook = -1;
        solved = CountsRight();
    };
    if (state == 0) {
        // A piece whose kind has no look cannot be carried: nothing would show it under the mouse.
        if (input.held && under && !dragged && under->visible && under->mutex < 100 && under->mutex >= 0 &&
            under->mutex < static_cast<int>(looks.size())) {
            dragged = under;
            // The offset is taken from where the piece shows on the screen, so the look follows the mouse
            // from there and a piece let go lands where it was shown.
            grabOffset = mouse - (under->position + BoardOrigin());
            state = 1;
            draggedLook = under->mutex;
            // The kind's look becomes the very piece picked up; hiding that piece keeps Render
            // from drawing it twice.
            looks[static_cast<size_t>(under->mutex)] = IndexOf(under);
            under->visible = false;
            dragging = true;
        }
    } else if (state == 1 && dragged) {
        g_CursorSet.SelectCursor(-1);
        cursor = -1;
        int s = SocketAtPoint(mouse);
        // Over a socket of another kind the carried piece takes that kind's look, which is what a
        // drop there would show.
        if (s != -1 && draggedLook >= 0 && draggedLook < static_cast<int>(looks.size()) &&
            elements[static_cast<size_t>(looks[static_cast<size_t>(draggedLook)])].mutex != s)
            draggedLook = s;
        if (input.released) {
            PlayMiniGameSound(dragged->user_sound1);
            s = SocketAtPoint(mouse);
            if (s == -1 || s == dragged->mutex) {
                dragged->visible = true;
                // Undoes the pick-up sum: with the board at (100, 50), a piece at (20, 30) taken
                // at (125, 85) has offset (5, 5), and let go at (205, 185) it stands at (100,
                // 130).
                dragged->position = mouse - BoardOrigin() - grabOffset;
                dragging = false;
                state = 6;
            } else {
                if (s < 100)
                    RevealKind(s);
                finish();
                dragging = false;
            }
        }
    } else if (state == 6 && dragged) {
        PlayMiniGameSound(dragged->user_sound1);
        // True means still on the way: state 6 stays, and no other piece can be picked up until
        // this one is home.
        if (StepPointTowards(dragged->position, dragged->homePosition, glideSpeed * 333.0f, dt)) {
            ShowHintForSolved();
            return;
        }
        dragged->visible = true;
        finish();
    }
    ShowHintForSolved();
}

void CDoorGarden::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
    if (dragging && dragged && draggedLook >= 0 && draggedLook < words.max_count &&
        draggedLook < static_cast<int>(looks.size())) {
        qelSprite* sprite =
            ShownSprite(elements[static_cast<size_t>(looks[static_cast<size_t>(draggedLook)])]);
        if (sprite) {
            const qelVector at = mouse - grabOffset;
            const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
            DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
}

std::string CDoorGarden::SerializeState() {
    TSerializeIntArray record;
    for (const TTemplateElement& e : elements)
        record.int_array.push_back(e.visible ? 1 : 0);
    return SerializeRecord(record);
}

bool CDoorGarden::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a garden door"))
        return false;
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i)
        elements[i].visible = record.int_array[i] != 0;
    return true;
}
