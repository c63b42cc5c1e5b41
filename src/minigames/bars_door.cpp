// The crossed bars door: bars dragged over contacts until every contact is touched and the bars cross.
#include "minigames/bars_door.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"
#include "support/cursor_set.h"

#include <algorithm>
#include <cmath>

namespace {
// Lets the player drag and turn bars (mutex 1) until the contacts (mutex 2) are touched and each
// bar crosses another. Moving or turning a bar collects the touched contacts again, and a release
// tests the result. Success takes state from 0 to 9, where the mouse is ignored until the waiting
// time has passed and the game is solved. The touched list and the grabbed and hovered pointers
// lead into elements, so they must be dropped whenever the elements are rebuilt.
constexpr float kFullTurn = 6.2831855f;

// Turns a vector about the zero point; a negative angle undoes the turn. A quarter turn takes (10,
// 0) to (0, 10).
qelVector Turned(const qelVector& v, float a) {
    return qelVector(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
}

bool InBox(const qelVector& p, const qelVector& a, const qelVector& b) {
    // The box of a level or upright segment has no thickness, so without some slack a rounding
    // error in the crossing point would miss it.
    const float slack = 0.1f;
    return p.x >= std::min(a.x, b.x) - slack && p.x <= std::max(a.x, b.x) + slack &&
           p.y >= std::min(a.y, b.y) - slack && p.y <= std::max(a.y, b.y) + slack;
}

float SpriteWidth(const qelSprite* s) {
    return s ? s->width : 0.0f;
}
} // namespace

// The cross product divided by the length gives the distance to the endless line through a and b.
// For a (0, 0), b (10, 0) and p (4, 3) it is 30 / 10 = 3. When a and b coincide, the distance to
// that point is returned.
float DistanceFromLine(const qelVector& p, const qelVector& a, const qelVector& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f)
        return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

bool BarsCross(const qelVector& a1, const qelVector& a2, const qelVector& b1, const qelVector& b2) {
    // Each line as A x + B y = C.
    const float A1 = a2.y - a1.y, B1 = a1.x - a2.x, C1 = A1 * a1.x + B1 * a1.y;
    const float A2 = b2.y - b1.y, B2 = b1.x - b2.x, C2 = A2 * b1.x + B2 * b1.y;
    const float det = A1 * B2 - A2 * B1;
    // Parallel lines have no single crossing point, so bars lying along one another do not count
    // as crossing.
    if (det == 0.0f)
        return false;
    // For (0, 0)-(4, 4) and (0, 4)-(4, 0), C1 is 0, C2 is -16 and det is -32, which gives the
    // point (2, 2).
    const qelVector p((B2 * C1 - B1 * C2) / det, (A1 * C2 - A2 * C1) / det);
    // Nearly parallel lines divide by a tiny det, so the point is put back into both equations and
    // dropped if it does not fit.
    if (std::fabs(A1 * p.x + B1 * p.y - C1) > 0.1f || std::fabs(A2 * p.x + B2 * p.y - C2) > 0.1f)
        return false;
    return InBox(p, a1, a2) && InBox(p, b1, b2);
}

CDoorPolice::~CDoorPolice() {
    touched.clear();
    if (effect != -1)
        g_particleManager.DestroyEmitter(effect);
    SetHintButtonState(0);
}

bool CDoorPolice::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // The base load has rebuilt the elements, so pointers kept from before would be stale.
    grabbed = hovered = nullptr;
    touched.clear();
    state = 0;
    waiting = 0.0f;
    contactCount = static_cast<int>(std::count_if(elements.begin(), elements.end(),
                                                  [](const TTemplateElement& e) { return e.mutex == 2; }));
    if (effect == -1 && !words.accept_particle.empty())
        effect = g_particleManager.CreateEmitter(words.accept_particle.c_str());
    return loaded;
}

TTemplateElement* CDoorPolice::BarAtPoint(const qelVector& point) {
    const qelVector origin = BoardOrigin();
    for (TTemplateElement& e : elements) {
        if (e.mutex != 1)
            continue;
        // The hit test knows nothing of angles, so the point is turned back about the bar's
        // position and tested against the unturned sprite.
        const qelVector local = Turned(point - origin - e.position, -e.current_angle) + e.position + origin;
        if (ElementAtPoint(local, &e))
            return &e;
    }
    return nullptr;
}

// The ends lie half the sprite width to either side of the position, along the bar's angle. They
// are relative to the board origin, like the contact centres they are compared with.
void CDoorPolice::BarSegment(const TTemplateElement& bar, qelVector& a, qelVector& b) const {
    const qelVector half = Turned(qelVector(SpriteWidth(ShownSprite(bar)) / 2.0f, 0.0f), bar.current_angle);
    a = bar.position + half;
    b = bar.position - half;
}

void CDoorPolice::CollectTouchedContacts() {
    touched.clear();
    for (const TTemplateElement& bar : elements) {
        if (bar.mutex != 1 || !ShownSprite(bar))
            continue;
        qelVector a, b;
        BarSegment(bar, a, b);
        for (TTemplateElement& contact : elements) {
            const qelSprite* s = ShownSprite(contact);
            if (contact.mutex != 2 || !s)
                continue;
            // Goes from the hot spot to the middle of the picture, since the position marks the
            // hot spot.
            const qelVector centre(contact.position.x - s->hotX + s->width / 2.0f,
                                   contact.position.y - s->hotY + s->height / 2.0f);
            const float radius = std::min(s->width, s->height) / 2.0f;
            // A contact under two bars is listed once, because AllConnected compares the size of
            // the list with the number of contacts.
            if (DistanceFromLine(centre, a, b) <= radius &&
                std::find(touched.begin(), touched.end(), &contact) == touched.end())
                touched.push_back(&contact);
        }
    }
}

// Relies on touched being up to date, so CollectTouchedContacts must run after a bar has changed.
bool CDoorPolice::AllConnected() const {
    if (static_cast<int>(touched.size()) != contactCount)
        return false;
    for (const TTemplateElement& bar : elements) {
        if (bar.mutex != 1 || !ShownSprite(bar))
            continue;
        qelVector a1, a2;
        BarSegment(bar, a1, a2);
        bool crosses = false;
        for (const TTemplateElement& other : elements) {
            if (&other == &bar || other.mutex != 1 || !ShownSprite(other))
                continue;
            qelVector b1, b2;
            BarSegment(other, b1, b2);
            if (BarsCross(a1, a2, b1, b2)) {
                crosses = true;
                break;
            }
        }
        if (!crosses)
            return false;
    }
    return true;
}

void CDoorPolice::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (effect != -1)
            g_particleManager.UpdateEmitter(dt, effect);
        if (state == 0) {
            const TMiniGameInput input = ReadMiniGameInput();
            TTemplateElement* under = BarAtPoint(input.mouse);
            // The limits keep the grabbed look, state 3, from being replaced by the hover look or
            // the plain one during a drag.
            if (under && under->shownState < 2)
                ShowElementState(under, 2);
            if (hovered && hovered != under && hovered->shownState < 3)
                ShowElementState(hovered, 1);
            hovered = under;
            const qelVector movement = input.mouse - previousMouse;
            if (input.pressed && under) {
                grabbed = under;
                grabPosition = under->position;
                PlayMiniGameSound(under->press_sound);
                ShowElementState(under, 3);
            }
            if (input.released && grabbed) {
                // A bar let go exactly where it was taken counts as clicked and turns by an eighth
                // of a full turn, if the description allows it; eight clicks bring it round again.
                if (grabbed->position == grabPosition && words.type_no_demo) {
                    grabbed->current_angle += 0.7853982f;
                    if (grabbed->current_angle >= kFullTurn)
                        grabbed->current_angle -= kFullTurn;
                    PlayMiniGameSound(grabbed->user_sound_rotate);
                    CollectTouchedContacts();
                } else {
                    PlayMiniGameSound(grabbed->user_sound_place);
                }
                // Tested only on release, so dragging a bar through a right arrangement does not
                // open the door.
                if (AllConnected()) {
                    state = 9;
                    if (effect != -1) {
                        g_particleManager.SetEmitterPosition(effect, words.arroy_pos, true);
                        g_particleManager.StartEmitter(effect);
                    }
                }
                ShowElementState(grabbed, 1);
                grabbed = nullptr;
                g_CursorSet.SelectCursor(0);
                cursor = 0;
            }
            if (grabbed) {
                g_CursorSet.SelectCursor(-1);
                cursor = -1;
                if (movement.x != 0.0f || movement.y != 0.0f) {
                    // Adds the mouse movement instead of jumping to the mouse, so the bar keeps
                    // the point by which it was grabbed.
                    grabbed->position = grabbed->position + movement;
                    CollectTouchedContacts();
                }
            } else {
                ApplyElementCursor(under);
            }
            previousMouse = input.mouse;
        } else if (state == 9) {
            // The time counts only while no dialog is open, which leaves the accept effect time to
            // play.
            waiting += dt;
            if (words.steam_time < waiting)
                solved = true;
        }
    }
    ShowHintForSolved();
}

void CDoorPolice::Render() {
    CBoardPuzzle::Render();
    // The touched contacts are drawn once more over the finished board, so they show above the
    // bars.
    for (TTemplateElement* contact : touched)
        DrawElement(*contact, 0.0f, 1.0f);
    if (effect != -1) {
        int alpha = MiniWindowAlpha();
        g_particleManager.RenderEmitter(effect, &alpha, false);
    }
}

std::string CDoorPolice::SerializeState() {
    std::vector<TSpriteFlower> record;
    for (const TTemplateElement& e : elements) {
        TSpriteFlower flower;
        flower.spt_name = e.States.empty() ? std::string() : e.States.front();
        flower.coord = e.position;
        flower.angle = e.current_angle;
        record.push_back(flower);
    }
    return SerializeRecord(record);
}

bool CDoorPolice::DeserializeState(const std::string& text) {
    std::vector<TSpriteFlower> record;
    if (!DeserializeRecord(text, record, "a crossed bars door"))
        return false;
    // Entries are matched by their order and the saved names are not compared. A shorter record
    // leaves the remaining elements where the description put them.
    for (size_t i = 0; i < record.size() && i < elements.size(); ++i) {
        elements[i].position = record[i].coord;
        elements[i].current_angle = record[i].angle;
    }
    // The touched contacts are not saved, so they are worked out again from the restored bars.
    CollectTouchedContacts();
    return true;
}
