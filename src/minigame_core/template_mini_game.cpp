// CTemplateMiniGame: the board's elements and their sprites, the press-state machine, the two drawing
// passes with the cross-fade, element effects, cursors and dialogs, and the check button.
#include "minigame_core/template_mini_game.h"

#include "dialogs/hint_object_dialog.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/player_progress.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"

#include <algorithm>
#include <cmath>

// Runs a board of described elements. Loading turns the description entries into elements,
// updating steps their press states from the mouse, and drawing cross-fades from the sprite of the
// previous state to that of the current one. The distance measured here, compared with min_length,
// splits the elements into placed and displaced ones, and both picking and drawing order rest on
// that split. Effect emitters are created at their first start and kept by id in the element,
// while runningEffects lists the ones now playing. A saved state must load the description first,
// because that rebuilds the elements the saved text is applied to.
float DistanceFromPlace(const TTemplateElement& element) {
    return std::hypot(element.position.x - element.need_position.x,
                      element.position.y - element.need_position.y);
}

CTemplateMiniGame::CTemplateMiniGame() = default;

// An id of -1 means the emitter was not created. The ids in runningEffects are copies of the
// element ids, so that list is not walked here: it would destroy the same emitter twice.
CTemplateMiniGame::~CTemplateMiniGame() {
    for (int& emitter : userEmitters)
        if (emitter != -1)
            g_particleManager.DestroyEmitter(emitter);
    for (TTemplateElement& element : elements) {
        if (element.particle_fx_id != -1)
            g_particleManager.DestroyEmitter(element.particle_fx_id);
        if (element.particle_fx_highlight_id != -1)
            g_particleManager.DestroyEmitter(element.particle_fx_highlight_id);
    }
}

// The pointer leads into the elements vector, so it is good only until the next LoadDescription
// rebuilds the list. An index out of range gives null.
TTemplateElement* CTemplateMiniGame::ElementAt(int index) {
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return nullptr;
    return &elements[static_cast<size_t>(index)];
}

const TTemplateElement* CTemplateMiniGame::ElementAt(int index) const {
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return nullptr;
    return &elements[static_cast<size_t>(index)];
}

bool CTemplateMiniGame::LoadDescription(const std::string& file) {
    const bool loaded = CFindWords::LoadDescription(file);
    // Cleared after a failed load too, which leaves an empty board. The two pointers below are
    // reset with it because they may point at elements that no longer exist.
    elements.clear();
    draggedElement = nullptr;
    forcedElement = nullptr;
    if (loaded) {
        for (const TSpriteStates& entry : words.Sprites_Desc_States) {
            TTemplateElement element;
            // Assigns only the description part of the element; the run-time values keep the
            // defaults from the struct.
            static_cast<TSpriteStates&>(element) = entry;
            ResolveSpriteStates(element, [](const std::string& name) { return FindMiniGameSprite(name); });
            // Start and home are taken from the description before any saved position is applied,
            // so later code can tell a moved element by comparing its position with its home.
            element.startPosition = element.position;
            element.homePosition = element.position;
            elements.push_back(std::move(element));
        }
        maskBoilerSprite = FindMiniGameSprite(words.mask_boiler);
        // The test for -1 keeps one emitter per slot when the description is loaded again.
        if (userEmitters[0] == -1 && !words.user_particle1.empty())
            userEmitters[0] = g_particleManager.CreateEmitter(words.user_particle1.c_str());
        if (userEmitters[1] == -1 && !words.user_particle2.empty())
            userEmitters[1] = g_particleManager.CreateEmitter(words.user_particle2.c_str());
    }
    checkButton = PlayWidget("template_btn");
    if (loaded && checkButton) {
        checkButton->position = BoardOrigin() + words.Puzzle.check_button_pos;
        checkButton->SetVisible(true);
        checkButton->SetEnabled(true);
    }
    // A board without a check button has it moved far off to the left. Clearing its visible flag
    // would not be enough, since Render sets that flag again while the game is in progress.
    if (checkButton && !words.CheckButtonNeed)
        checkButton->position = qelVector(-10000.0f, 0.0f);
    overBackSprite = FindMiniGameSprite(words.Puzzle.over_back_image);
    return loaded;
}

bool CTemplateMiniGame::LoadSavedState(TSavedGameState* state, bool) {
    if (!state)
        return false;
    // A state without a path of its own falls back to the path of the game record, if there is
    // one.
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    if (!LoadDescription(path))
        return false;
    const bool read = DeserializeState(state->scene_text);
    // Solved is worked out from the board as it now stands, even when the saved text was refused;
    // only the return value tells of the refusal.
    solved = CheckSolved();
    return read;
}

// The normal state is asked for whatever the current press state is, so the area that reacts to
// the mouse does not change while an element is hovered or pressed.
qelSprite* CTemplateMiniGame::HitSprite(TTemplateElement& element) {
    if (element.mask_sprite)
        return element.mask_sprite;
    return SpriteStatesDisplaySprite(element, kPressNormal);
}

bool CTemplateMiniGame::HitTest(TTemplateElement& element, const qelVector& point, qelSprite* sprite) {
    qelSprite* s = sprite ? sprite : HitSprite(element);
    if (!s)
        return false;
    // With origin.x 300, hotX 20 and tx 64, a point at x 290 falls on texture x 290 - 280 + 64 =
    // 74. The element's angle plays no part here, so a caller with turned elements has to turn the
    // point back first, as CDoorPolice::BarAtPoint does.
    const qelVector origin = BoardOrigin() + element.position;
    // The point in the sprite's texture: relative to its top-left corner, plus where its picture starts.
    const qelVector at(point.x - (origin.x - s->hotX) + s->tx, point.y - (origin.y - s->hotY) + s->ty);
    return TestSpritePixel(s, at, 0.0f, 0.0f, false);
}

// With an element given, only that one is tested and the result is either it or null. Without one,
// the whole board is searched.
TTemplateElement* CTemplateMiniGame::ElementAtPoint(const qelVector& point, TTemplateElement* element) {
    if (element)
        return HitTest(*element, point) ? element : nullptr;
    // The first pass takes displaced elements and the second those in place, each from the end of
    // the list. This is the reverse of the drawing order in Render, so of two overlapping elements
    // the one drawn on top is found.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            TTemplateElement& e = *it;
            const bool displaced = DistanceFromPlace(e) >= e.min_length;
            if (displaced != (pass == 0) || e.sprites.empty())
                continue;
            qelSprite* sprite = nullptr;
            // A finished element is tested by its first finished sprite, which also takes the
            // place of its mask.
            if (e.press_state == kPressFinished && !e.sprites_finished.empty())
                sprite = e.sprites_finished.front();
            if (HitTest(e, point, sprite))
                return &e;
        }
    }
    return nullptr;
}

// An n outside the sprite list leaves both the sprites and shownState as they were.
void CTemplateMiniGame::SetElementState(TTemplateElement& element, int n) {
    if (n < 0 || n >= static_cast<int>(element.sprites.size()))
        return;
    element.sprites[0] = element.sprites[static_cast<size_t>(n)];
    element.shownState = n;
}

// The emitter is created at the first start and reused later. Returns false when the element names
// no effect or the emitter could not be created.
bool CTemplateMiniGame::StartElementEffect(const qelVector& point, TTemplateElement& element) {
    if (element.particle_fx_id == -1 && !element.particle_fx.empty())
        element.particle_fx_id = g_particleManager.CreateEmitter(element.particle_fx.c_str());
    if (element.particle_fx_id == -1)
        return false;
    g_particleManager.StartEmitter(element.particle_fx_id);
    g_particleManager.SetEmitterPosition(element.particle_fx_id, point + element.particle_fx_delta, true);
    // The entry carries its own countdown, which StepRunningEffects uses to stop the emitter.
    runningEffects.push_back({element.particle_fx_id, words.particle_effect_time});
    return true;
}

// Works like StartElementEffect but with an emitter id and offset of its own, so both effects of
// an element can play together.
bool CTemplateMiniGame::StartElementHighlightEffect(const qelVector& point, TTemplateElement& element) {
    if (element.particle_fx_highlight_id == -1 && !element.particle_fx_highlight.empty())
        element.particle_fx_highlight_id =
            g_particleManager.CreateEmitter(element.particle_fx_highlight.c_str());
    if (element.particle_fx_highlight_id == -1)
        return false;
    g_particleManager.StartEmitter(element.particle_fx_highlight_id);
    g_particleManager.SetEmitterPosition(element.particle_fx_highlight_id,
                                         point + element.particle_fx_highlight_delta, true);
    runningEffects.push_back({element.particle_fx_highlight_id, words.particle_effect_time});
    return true;
}

void CTemplateMiniGame::ShowElementDialog(TTemplateElement& element) {
    ShowBalloon(element.dialog);
}

void CTemplateMiniGame::ShowBalloon(const std::string& file) {
    if (file.empty())
        return;
    // The balloon file goes to the play screen's object balloon, which reads it (only inside the data
    // folder), picks its text and flies in; a file it cannot read opens nothing.
    auto* balloon = dynamic_cast<CHintObjectDialog*>(PlayWidget("hint_obj_dialog"));
    // The cast also gives null when the play screen has no such widget or it is of another type.
    if (!balloon || !balloon->LoadDescription(file))
        return;
    balloon->Open();
}

// A null element or one without a cursor name leaves the present cursor as it is.
void CTemplateMiniGame::ApplyElementCursor(TTemplateElement* element) {
    if (!element || element->cursor.empty())
        return;
    // A name the cursor table lacks gives -1, which hides the cursor: the data asked for a look that does
    // not exist, and keeping the previous element's cursor would show a wrong one.
    const int id = CCursorSet::FindCursor(element->cursor.c_str());
    cursor = id;
    g_CursorSet.SelectCursor(id);
}

// Setting alpha to 0 starts the cross-fade, and UpdateElements raises it to 255 again. Several
// transitions there wait for 255, so calling this repeatedly for the same state would hold them
// back.
void CTemplateMiniGame::ChangePressState(TTemplateElement& element, int state) {
    element.prev_press_state = element.press_state;
    element.press_state = state;
    element.alpha = 0.0f;
}

void CTemplateMiniGame::UpdateElements(float dt) {
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    // True only in the first frame of a press. It relies on heldLastFrame being written at the
    // very end of this method, after the elements have been stepped.
    const bool click = down && !heldLastFrame;
    AdvanceRunningEffects(dt);
    // Goes from the last element to the first, so where elements overlap within a drawing pass the
    // upper one gets its turn first. With single selection it then blocks those below it in the
    // same frame.
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        TTemplateElement& e = elements[static_cast<size_t>(i)];
        StepValueTowards(e.alpha, 255.0f, 1000.0f, dt);
        if (e.sprites.empty() || !HitSprite(e))
            continue;
        const bool hit = IsElementHoverable(&e) && HitTest(e, input.mouse);
        const bool faded = e.alpha >= 255.0f;
        switch (e.press_state) {
        case kPressNormal: {
            bool allowed = true;
            // Any other element outside the normal state blocks this one, and that includes
            // finished and hidden ones.
            if (IsSingleSelection())
                for (const TTemplateElement& other : elements)
                    if (&other != &e && other.press_state != kPressNormal)
                        allowed = false;
            if (IsInputEnabled() && hit && allowed && faded) {
                if (CanPressElement(&e)) {
                    ChangePressState(e, kPressHover);
                } else {
                    // An element that may not be pressed stays in the normal state; it only shows
                    // its cursor and, on a click, its dialog.
                    ApplyElementCursor(&e);
                    if (click)
                        ShowElementDialog(e);
                }
            }
            break;
        }
        case kPressHover:
            if (!hit) {
                // Leaving the hover state waits for the fade to end, while a click is taken at
                // once.
                if (faded)
                    ChangePressState(e, kPressNormal);
            } else if (click) {
                ChangePressState(e, kPressPressed);
            }
            break;
        case kPressPressed: {
            e.press_timer -= dt;
            // The release is handled only after the press timer has run out and the pressed
            // picture has faded in fully.
            if (e.press_timer > 0.0f || !faded)
                break;
            // A button still held delays the release, but not while input is disabled; otherwise
            // the element would stay pressed until the player let go.
            if (down && IsInputEnabled())
                break;
            if (OnElementReleased(i)) {
                // The hook may already have finished the element itself. Changing the state again
                // would restart its fade, so the change and the effect are skipped then.
                if (e.press_state != kPressFinished) {
                    ChangePressState(e, kPressFinished);
                    StartElementEffect(BoardOrigin() + e.position, e);
                }
            } else {
                ChangePressState(e, kPressNormal);
            }
            // Called after both outcomes, so the hook sees the press state already changed.
            if (IsInputEnabled())
                OnElementActivated(i);
            break;
        }
        case kPressHeld:
            // A click anywhere ends the held state, since the hit result is not looked at.
            if (click)
                ChangePressState(e, kPressNormal);
            break;
        default:
            break;
        }
    }
    // Comes after the loop, so an effect started in this frame already loses dt from its time,
    // although its emitter is first updated in the next frame.
    StepRunningEffects(dt);
    heldLastFrame = down;
}

// An emitter that was told to stop stays listed, updated and drawn until it reports itself
// inactive, so it is not cut off in the middle.
void CTemplateMiniGame::AdvanceRunningEffects(float dt) {
    for (TRunningEffect& effect : runningEffects)
        g_particleManager.UpdateEmitter(dt, effect.emitter);
    runningEffects.erase(
        std::remove_if(runningEffects.begin(), runningEffects.end(),
                       [](const TRunningEffect& e) { return !g_particleManager.IsEmitterActive(e.emitter); }),
        runningEffects.end());
}

void CTemplateMiniGame::StepRunningEffects(float dt) {
    for (TRunningEffect& effect : runningEffects) {
        effect.remaining -= dt;
        // Compared with dt and not with zero, so the stop comes in the last frame before the time
        // runs out. With 0.05 left and a dt of 0.02 the value goes to 0.03, then to 0.01, and the
        // emitter is stopped there.
        if (effect.remaining <= dt)
            g_particleManager.StopEmitter(effect.emitter, false);
    }
}

void CTemplateMiniGame::Update(float dt) {
    for (int emitter : userEmitters)
        if (emitter != -1)
            g_particleManager.UpdateEmitter(dt, emitter);
    // Calls the field game's update directly, passing over CFindWords, so a step of the word
    // search is not run for a board.
    CFieldMiniGame::Update(dt);
    UpdateElements(dt);
    // Without a check button the board is tested in every frame. This overwrites solved, so a
    // value set elsewhere lasts only if CheckSolved agrees with it.
    if (!words.CheckButtonNeed)
        solved = CheckSolved();
    if (checkButton)
        checkButton->SetAlpha(MiniWindowAlpha());
}

// A board that needs no check button ignores the press, because Update already tests it.
void CTemplateMiniGame::OnTemplateButton() {
    if (words.CheckButtonNeed)
        solved = CheckSolved();
}

// Both outputs are written only when true is returned, and both pointers must be valid.
bool CTemplateMiniGame::GetTargetSprite(qelSprite** sprite, qelVector* position) {
    qelSprite* back = FindMiniGameSprite(words.Puzzle.back_image);
    if (!back)
        return false;
    *sprite = back;
    *position = BoardOrigin() + words.Puzzle.back_position;
    return true;
}

namespace {

// Null stands for nothing to draw: the hidden state and values outside the known states have no
// picture.
qelSprite* PressStateSprite(TTemplateElement& element, int pressState) {
    if (pressState == kPressHidden || pressState < 0 || pressState > kPressError)
        return nullptr;
    return SpriteStatesDisplaySprite(element, pressState);
}

} // namespace

void CTemplateMiniGame::RenderElement(TTemplateElement& element, bool secondPass, int alpha) {
    qelSprite* current = PressStateSprite(element, element.press_state);
    if (!current || !DrawsElementState(&element))
        return;
    qelSprite* previous = PressStateSprite(element, element.prev_press_state);
    const qelVector moved = element.position - element.homePosition;
    // A game that draws states at home keeps the picture at the home place while the element's own
    // position moves on. The small threshold ignores rounding differences.
    const qelVector place =
        BoardOrigin() + (std::hypot(moved.x, moved.y) > 0.001f && DrawsStateAtHome() ? element.homePosition
                                                                                     : element.position);
    // A displaced element with the same picture in both states is drawn at the full window alpha,
    // so a state change does not make it flicker.
    if (secondPass && current == previous) {
        const uint32_t colour = MiniWindowColour(alpha);
        DrawSpriteEx(current, place.x, place.y, element.current_angle, 1.0f, 0.0f, &colour);
        return;
    }
    // The window alpha caps both pictures, so they fade together with the window. With element
    // alpha 100 and window alpha 255 the new picture gets 100 and the old one 155; with window
    // alpha 120 they get 100 and 120.
    const uint32_t colour = MiniWindowColour(std::min(static_cast<int>(element.alpha), alpha));
    DrawSpriteEx(current, place.x, place.y, element.current_angle, 1.0f, 0.0f, &colour);
    if (previous && previous != current) {
        const uint32_t fading = MiniWindowColour(std::min(255 - static_cast<int>(element.alpha), alpha));
        DrawSpriteEx(previous, place.x, place.y, element.current_angle, 1.0f, 0.0f, &fading);
    }
}

void CTemplateMiniGame::Render() {
    if (checkButton) {
        // The button is hidden while the progress counter is 0. Once the game is completed its
        // flags are left as they are.
        if (ProgressCounter() == 0) {
            checkButton->SetVisible(false);
            checkButton->SetEnabled(false);
        } else if (!IsCompleted()) {
            checkButton->SetVisible(true);
            checkButton->SetEnabled(true);
        }
    }
    const int alpha = MiniWindowAlpha();
    // Placed elements are drawn first so that displaced ones lie over them. The visible flag is
    // looked at only in the second loop.
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        if (IsElementVisible(static_cast<int>(i)) && !e.sprites.empty() &&
            DistanceFromPlace(e) < e.min_length)
            RenderElement(e, false, alpha);
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        if (IsElementVisible(static_cast<int>(i)) && !e.sprites.empty() &&
            DistanceFromPlace(e) >= e.min_length && e.visible)
            RenderElement(e, true, alpha);
    }
    if (wordsMaskSprite) {
        const qelVector at = BoardOrigin() + words.mask_position;
        const uint32_t colour = MiniWindowColour(std::min(static_cast<int>(maskAlpha), alpha));
        DrawSpriteEx(wordsMaskSprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
    // Effects are drawn over the elements and the mask, but under the over-back picture and the
    // check button.
    for (const TRunningEffect& effect : runningEffects)
        g_particleManager.RenderEmitter(effect.emitter, &alpha, false);
    if (overBackSprite) {
        const qelVector at = BoardOrigin() + words.Puzzle.over_back_position;
        const uint32_t colour = MiniWindowColour(alpha);
        DrawSpriteEx(overBackSprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
    if (checkButton && checkButton->visible)
        checkButton->Render();
}

// A board without a line of its own describes nothing (the word search it is built on has one).
void CTemplateMiniGame::DescribeProgress(ITraceSink&) const {}
