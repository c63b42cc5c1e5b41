// The lock opened by placing parts.
#include "minigames/open_lock.h"

#include "games/trace_sink.h"
#include "media/animation_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/progress_text.h"
#include "support/cursor_set.h"
#include "world/sprite_overlap.h"

#include <algorithm>
#include <cmath>

namespace {
// Each update adds this divided by half the flight's length. Dropped 400 units from its start, a
// part has r = 200 and turns by about 0.126 an update; dropped 200 units away, by about 0.251. The
// longer flight takes twice as many updates, so at a steady frame rate both turn by the same
// total.
constexpr float kSpin = 25.132742f;    // 8 pi: a returning part turns by this over its half-way distance
constexpr float kReturnSpeed = 666.0f; // units a second
constexpr float kLockOverlapAlpha = 0.2f;
} // namespace

COpenLockGame::~COpenLockGame() {
    if (openAnimation >= 0)
        g_AnimationManager.DeleteAnimation(&openAnimation, false);
}

// A second call keeps the animation already created. Without a fire_anim name openAnimation stays
// at -1, and Update then solves the game as soon as the lock opens.
bool COpenLockGame::Init() {
    CFindWords::Init();
    if (openAnimation < 0 && !words.fire_anim.empty())
        openAnimation = g_AnimationManager.CreateAnimation(words.fire_anim.c_str());
    return true;
}

// The lists are reset even when the base load fails, since they hold indices into elements. From
// here on a socket's visible flag means filled, so all sockets start hidden.
bool COpenLockGame::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    socketCount = 0;
    draggedPart = -1;
    returningParts.clear();
    placedParts.clear();
    lockState = LockIdle;
    for (TTemplateElement& e : elements)
        if (e.mutex == kSocket) {
            e.visible = false;
            ++socketCount;
        }
    return loaded;
}

bool COpenLockGame::IsElementVisible(int index) {
    const TTemplateElement* e = ElementAt(index);
    return e && e->visible;
}

// The visible flag is not tested here, so an empty, hidden socket is found too; Update tests the
// flag on the result.
TTemplateElement* COpenLockGame::ElementOfKindAtPoint(const qelVector& point, int kind) {
    for (TTemplateElement& e : elements) {
        if (e.mutex != kind)
            continue;
        qelSprite* sprite = ShownSprite(e);
        if (sprite && HitTest(e, point, sprite))
            return &e;
    }
    return nullptr;
}

// The search ends at the first overlapping socket: a part lying over two is judged by the earlier
// one, and if that one is filled, Update sends the part back.
TTemplateElement* COpenLockGame::FindFreeSocketUnder(TTemplateElement& part) {
    qelSprite* partSprite = ShownSprite(part);
    if (!partSprite)
        return nullptr;
    const qelVector origin = BoardOrigin();
    for (TTemplateElement& socket : elements) {
        qelSprite* sprite = socket.mutex == kSocket ? ShownSprite(socket) : nullptr;
        if (sprite && TestSpritesOverlapPixels(
                          sprite, origin.x + socket.position.x, origin.y + socket.position.y, partSprite,
                          origin.x + part.position.x, origin.y + part.position.y, kLockOverlapAlpha))
            return &socket;
    }
    return nullptr;
}

// The first placed part sets the kind that the others must share. With three sockets, kinds 2, 2,
// 2 open the lock; 2, 2, 1 do not, nor do 0, 0, 0. The empty test also protects front().
bool COpenLockGame::IsLockOpen() const {
    if (placedParts.empty() || static_cast<int>(placedParts.size()) != socketCount)
        return false;
    const int kind = elements[static_cast<size_t>(placedParts.front().second)].mutex;
    if (kind == 0)
        return false;
    for (const auto& [socket, part] : placedParts)
        if (elements[static_cast<size_t>(part)].mutex != kind)
            return false;
    return true;
}

void COpenLockGame::SendBack(int part) {
    returningParts.push_back(part);
    lockState = LockReturning;
}

// Idle becomes carrying on a pick-up, carrying ends in idle, returning or opening, and returning
// falls back to idle. The returning and opening states read no clicks, so nothing can be picked up
// meanwhile.
void COpenLockGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const qelVector m = input.mouse;
    TTemplateElement* e = ElementAtPoint(m, nullptr);
    if (e && e->visible)
        ApplyElementCursor(e);
    ApplyElementCursor(ElementOfKindAtPoint(m, kSocket));
    if (lockState == LockCarrying) {
        cursor = -1;
        g_CursorSet.SelectCursor(-1);
    }
    switch (lockState) {
    case LockIdle: {
        if (!input.pressed)
            break;
        TTemplateElement* socket = ElementOfKindAtPoint(m, kSocket);
        if (socket && socket->visible) {
            const int s = IndexOf(socket);
            auto pair = std::find_if(placedParts.begin(), placedParts.end(),
                                     [s](const std::pair<int, int>& p) { return p.first == s; });
            socket->visible = false;
            if (pair != placedParts.end()) {
                TTemplateElement& part = elements[static_cast<size_t>(pair->second)];
                // Placing a part only hid it, so its position is still where it was dropped.
                part.visible = true;
                // The part flies back from the socket it leaves.
                lastDropPoint = part.position;
                SendBack(pair->second);
                // Erased last, because SendBack still reads the pair through this iterator.
                placedParts.erase(pair);
            }
        } else if (e && e->visible && e->mutex != kSocket && e->mutex != kScenery) {
            draggedPart = IndexOf(e);
            // Keeps the grabbed spot under the mouse: grabbed at (210, 130) with the part at (200,
            // 100), the offset is (10, 30), and a mouse at (300, 200) puts the part at (290, 170).
            grabOffset = m - e->position;
            lockState = LockCarrying;
        } else {
            draggedPart = -1;
        }
        break;
    }
    case LockCarrying: {
        TTemplateElement& part = elements[static_cast<size_t>(draggedPart)];
        part.position = m - grabOffset;
        if (!input.pressed)
            break;
        TTemplateElement* socket = FindFreeSocketUnder(part);
        if (!socket || socket->visible) {
            lastDropPoint = part.position;
            draggedPart = -1;
            // draggedPart is already -1 here, so the index is taken from the part itself.
            SendBack(IndexOf(&part));
            break;
        }
        PlayMiniGameSound(part.user_sound1);
        socket->visible = true;
        part.visible = false;
        placedParts.emplace_back(IndexOf(socket), draggedPart);
        draggedPart = -1;
        lockState = LockIdle;
        if (IsLockOpen()) {
            if (openAnimation >= 0) {
                lockState = LockOpening;
                g_AnimationManager.PlayAnimation(openAnimation, true, true);
            } else {
                solved = true;
            }
        }
        break;
    }
    case LockReturning: {
        for (auto it = returningParts.begin(); it != returningParts.end(); ++it) {
            TTemplateElement& part = elements[static_cast<size_t>(*it)];
            const qelVector away = lastDropPoint - part.startPosition;
            const float r = std::hypot(away.x, away.y) / 2.0f;
            // A part let go on its own start has no way to spin over.
            if (r > 0.0f)
                part.current_angle += kSpin / r;
            if (StepPointTowards(part.position, part.startPosition, kReturnSpeed, dt))
                continue;
            PlayMiniGameSound(part.user_sound2);
            part.position = part.startPosition;
            part.current_angle = 0.0f;
            returningParts.erase(it);
            // The erase has invalidated the iterator, so the loop must stop; parts still in the
            // list move on in the next update.
            break;
        }
        if (returningParts.empty())
            lockState = LockIdle;
        break;
    }
    // The state stays at opening after the end, so Render goes on drawing the animation.
    case LockOpening:
        g_AnimationManager.UpdateAnimation(openAnimation, dt);
        if (g_AnimationManager.IsAnimationFinished(openAnimation))
            solved = true;
        break;
    default:
        break;
    }
    ShowHintForSolved();
}

void COpenLockGame::Render() {
    CTemplateMiniGame::Render();
    if (draggedPart >= 0) {
        TTemplateElement& part = elements[static_cast<size_t>(draggedPart)];
        DrawElement(part, part.current_angle, part.scale);
    }
    if (lockState == LockOpening) {
        const qelVector at = BoardOrigin() + words.fire_position;
        g_AnimationManager.RenderAnimation(openAnimation, at.x, at.y, 0.0f);
    }
}

// The run trace's line: the lock's state (0 idle, 1 carrying, 2 parts returning, 3 opening) and its filled
// sockets.
void COpenLockGame::DescribeProgress(ITraceSink& sink) const {
    // Each pair is socket index, colon, part index: an idle lock with part 1 in socket 4 and part
    // 2 in socket 5 gives "state 0 placed 4:1 5:2", followed by the hint text.
    std::string text = "state " + std::to_string(lockState) + " placed";
    for (const auto& [socket, part] : placedParts) {
        text += ' ';
        text += std::to_string(socket);
        text += ':';
        text += std::to_string(part);
    }
    sink.Progress("pegs", text + progress_text::Hint());
}
