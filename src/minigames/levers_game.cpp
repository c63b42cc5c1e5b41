// The levers: a lever's animation, then its targets step on.
#include "minigames/levers_game.h"

#include "engine/qel_animation.h"
#include "gui/hint_button.h"
#include "media/animation_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/draw_helpers.h"

#include <algorithm>

// The animations live in the global manager and would outlast the game, so the ids made by
// LoadDescription are given back here; -1 marks a name that got no animation.
CGameLevers::~CGameLevers() {
    for (auto& [name, id] : animations)
        if (id != -1)
            g_AnimationManager.DeleteAnimation(&id, false);
    SetHintButtonState(0);
}

bool CGameLevers::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // Slot 0 of an element's pictures holds the one on show, so the originals are noted before any
    // state is set below. Elements without pictures get a null entry to keep both lists on the
    // same index.
    firstPictures.clear();
    for (TTemplateElement& e : elements)
        firstPictures.push_back(e.sprites.empty() ? nullptr : e.sprites.front());
    for (TTemplateElement& e : elements) {
        // Animations are kept by name: levers naming the same one share it, and a repeated load
        // does not create it twice.
        if (!e.dialog.empty() && !animations.count(e.dialog))
            animations[e.dialog] = g_AnimationManager.CreateAnimation(e.dialog.c_str());
        // An element already at its last picture stays there instead of going to its first state.
        // The cast keeps the sum signed, since an unsigned 0 - 1 would wrap for an element without
        // pictures.
        if (e.shownState != static_cast<int>(e.sprites.size()) - 1)
            SetElementState(e, e.first_state);
    }
    phase = kIdle;
    clicked = running = hovered = -1;
    return true;
}

// Picture 0 needs its own path: once another picture is on show, sprites[0] no longer holds the
// first one, so it is put back from firstPictures. Code that may return a target to 0 should come
// through here.
void CGameLevers::ShowPicture(size_t i, int n) {
    if (i >= elements.size())
        return;
    TTemplateElement& e = elements[i];
    if (n == 0 && i < firstPictures.size() && !e.sprites.empty()) {
        e.sprites[0] = firstPictures[i];
        e.shownState = 0;
        return;
    }
    SetElementState(e, n);
}

// Pictures count from 0, so a target with three is right at state 2. Without any targets the
// answer is true.
bool CGameLevers::AllTargetsAtLast() const {
    for (const TTemplateElement& e : elements)
        if (IsTarget(e) && e.shownState != static_cast<int>(e.sprites.size()) - 1)
            return false;
    return true;
}

// Steps every target whose sequence equals the lever's mutex, wrapping after the last picture:
// with four pictures, state 3 goes to 0. A lever can therefore push a finished target back to its
// start, which is why solved is worked out afresh after the whole move.
void CGameLevers::ApplyMove() {
    if (clicked >= 0 && clicked < static_cast<int>(elements.size())) {
        const int lever = elements[static_cast<size_t>(clicked)].mutex;
        for (size_t i = 0; i < elements.size(); ++i) {
            const TTemplateElement& e = elements[i];
            if (!IsTarget(e) || e.sequence != lever || e.sprites.empty())
                continue;
            ShowPicture(i, e.shownState + 1 >= static_cast<int>(e.sprites.size()) ? 0 : e.shownState + 1);
        }
    }
    clicked = -1;
    phase = kIdle;
    solved = AllTargetsAtLast();
}

// A press takes the phase from idle through animating to apply and back to idle. While a dialog is
// open the animation gets no time, so a move under way waits and then goes on.
void CGameLevers::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, 0.7f))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        TTemplateElement* lever = under && under->mutex != 0 ? under : nullptr;
        const int at = IndexOf(lever);
        // States 1 and 2 are a lever's plain and hovered looks: entering raises 1 to 2, leaving
        // puts 2 back to 1. A lever at state 3 or higher is left alone by both tests.
        if (lever && lever->shownState < 2)
            ShowElementState(lever, 2);
        if (hovered != -1 && hovered != at && elements[static_cast<size_t>(hovered)].shownState < 3)
            ShowElementState(&elements[static_cast<size_t>(hovered)], 1);
        hovered = at;
        // Presses count only when idle, because clicked must keep naming the same lever until
        // ApplyMove has stepped its targets.
        if (phase == kIdle && input.pressed && lever) {
            clicked = at;
            auto it = animations.find(lever->dialog);
            if (it != animations.end() && it->second != -1) {
                PlayMiniGameSound(lever->user_sound1);
                running = it->second;
                phase = kAnimating;
                g_AnimationManager.SetAnimationLoop(running, false);
                g_AnimationManager.PlayAnimation(running, true, true);
            } else {
                phase = kApply;
            }
        }
        if (phase == kAnimating) {
            if (running == -1) {
                phase = kApply;
            } else {
                g_AnimationManager.UpdateAnimation(running, dt);
                TTemplateElement& moving = elements[static_cast<size_t>(clicked)];
                if (g_AnimationManager.IsAnimationPlaying(running)) {
                    // The lever's own picture is hidden while the animation is drawn in its place,
                    // and must be shown again once it ends.
                    moving.visible = false;
                } else {
                    moving.visible = true;
                    g_AnimationManager.StopAnimation(running);
                    // Clearing the id ends both the cross-fade and the animation drawing in
                    // Render, so the targets appear in their new pictures at once.
                    running = -1;
                    phase = kApply;
                }
            }
        }
        // Tested apart from the branches above, so a lever without an animation, or one whose
        // animation has just ended, moves its targets in the same frame.
        if (phase == kApply)
            ApplyMove();
    }
    ShowHintForSolved();
}

void CGameLevers::Render() {
    const int alpha = MiniWindowAlpha();
    int frame = 0, half = 0;
    if (running != -1)
        if (const qelAnimation* a = g_AnimationManager.GetCurrentAnimation(running)) {
            frame = a->current;
            half = a->frames / 2;
        }
    const int lever = clicked >= 0 && clicked < static_cast<int>(elements.size())
                          ? elements[static_cast<size_t>(clicked)].mutex
                          : -1;
    for (TTemplateElement& e : elements) {
        if (!e.visible || e.sprites.empty())
            continue;
        const qelVector at = BoardOrigin() + e.position;
        // The test for half also guards the division below: an animation of fewer than two frames
        // has a half of 0 and shows no fade.
        const bool fading = IsTarget(e) && running != -1 && e.sequence == lever && half > 0 && frame > half;
        if (!fading) {
            DrawElement(e, e.current_angle, e.scale);
            continue;
        }
        // The second half of the lever's animation cross-fades the target into its next picture.
        const int count = static_cast<int>(e.sprites.size());
        // Wraps exactly as ApplyMove does, so the fade ends on the picture the target is then
        // given.
        const int next = e.shownState + 1 >= count ? 0 : e.shownState + 1;
        // With 20 frames the half is 10; at frame 15 and full window alpha the next picture gets
        // 255 * 5 / 10 = 127 and the old one the remaining 128. The cap holds if the frame runs
        // past twice the half.
        const int nextAlpha = std::min(255, 255 * (frame - half) / half) * alpha / 255;
        const uint32_t nextColour = MiniWindowColour(nextAlpha);
        const uint32_t restColour = MiniWindowColour(alpha - nextAlpha);
        const size_t index = static_cast<size_t>(&e - elements.data());
        qelSprite* nextPicture = next == 0 && index < firstPictures.size()
                                     ? firstPictures[index]
                                     : e.sprites[static_cast<size_t>(next)];
        DrawSpriteEx(e.sprites.front(), at.x, at.y, e.current_angle, e.scale, e.scale, &restColour);
        if (nextPicture)
            DrawSpriteEx(nextPicture, at.x, at.y, e.current_angle, e.scale, e.scale, &nextColour);
    }
    // Drawn after the elements, so the moving lever lies over them. Its position comes from
    // clicked, which ApplyMove clears only after the animation has ended.
    if (running != -1 && clicked >= 0) {
        const qelVector at = BoardOrigin() + elements[static_cast<size_t>(clicked)].position;
        const float a = static_cast<float>(alpha);
        g_AnimationManager.RenderAnimation(running, at.x, at.y, 0.0f, nullptr, &a);
    }
}

// Only the picture indexes are saved, for all elements in their order. A move still animating is
// not recorded: its targets are saved as they were before the step.
std::string CGameLevers::SerializeState() {
    TSerializeIntArray record;
    for (const TTemplateElement& e : elements)
        record.int_array.push_back(e.shownState);
    return SerializeRecord(record);
}

bool CGameLevers::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "the levers"))
        return false;
    // A saved picture index past an element's pictures leaves the element as the board shows it.
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i)
        ShowPicture(i, record.int_array[i]);
    return true;
}
