// The boiler: carrying ingredients, the drop into the boiler's mask, the steams and the count.
#include "minigames/boiler_game.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"

#include <string>

// Runs the boiler as two small state machines inside Update. carryMode goes from picking an
// ingredient up, through a second click that TestBoiler checks against the mask, to judging the
// drop. The verdict sets steamMode, which the next update turns into a burst of right or wrong
// steam before the default steam returns. LoadDescription creates the effects and draws the first
// ingredient, Update advances them, and Render places and draws them. Effects and ingredients are
// held as numbers, with -1 for none.
CAddsCorrect::~CAddsCorrect() {
    DestroyEffects();
    SetHintButtonState(0);
}

void CAddsCorrect::DestroyEffects() {
    for (int* effect : {&fireEffect, &steamEffect, &rightSteamEffect, &wrongSteamEffect})
        if (*effect != -1)
            g_particleManager.DestroyEmitter(*effect);
}

bool CAddsCorrect::Init() {
    CFieldMiniGame::Init();
    return true;
}

bool CAddsCorrect::InitCompleted() {
    CFieldMiniGame::Init();
    return true;
}

// Draws an element index at random, or -1 with no elements. The previous ingredient is not
// excluded, so the same one may be asked for again.
int CAddsCorrect::DrawIngredient() const {
    if (elements.empty())
        return -1;
    EngineRef qel;
    const int value = qel->Random_NextInt(0, static_cast<int>(elements.size()) - 1);
    return value;
}

void CAddsCorrect::RestartCount() {
    rightCount = 0;
    required = DrawIngredient();
}

void CAddsCorrect::CountRight() {
    ++rightCount;
    required = DrawIngredient();
}

bool CAddsCorrect::LoadDescription(const std::string& file) {
    bool loaded = CBoardPuzzle::LoadDescription(file);
    // The count of right ingredients that wins: without one the boiler would be won before anything
    // went into it.
    if (loaded && words.max_count < 1) {
        MiniGameLog("The boiler \"" + file + "\" asks for " + std::to_string(words.max_count) +
                    " right ingredients (\"max_count\"); it is not loaded");
        // With the elements gone, DrawIngredient below yields -1 and nothing can be picked up.
        elements.clear();
        loaded = false;
    }
    // Must come before the new emitters are made, since their numbers overwrite the old ones and
    // those could then no longer be destroyed.
    DestroyEffects();
    auto make = [](const std::string& name, bool start) {
        const int effect = name.empty() ? -1 : g_particleManager.CreateEmitter(name.c_str());
        if (effect != -1 && start)
            g_particleManager.StartEmitter(effect);
        return effect;
    };
    // The fire and the default steam run from the start; the other two wait for a drop.
    fireEffect = make(words.fire_anim, true);
    steamEffect = make(words.steam_def_anim, true);
    rightSteamEffect = make(words.steam_right_anim, false);
    wrongSteamEffect = make(words.steam_wrong_anim, false);
    steamTimer = words.steam_time;
    required = DrawIngredient();
    carryMode = 0;
    carried = -1;
    return loaded;
}

void CAddsCorrect::TestBoiler(const qelVector& point) {
    qelSprite* mask = maskBoilerSprite;
    if (!mask)
        return;
    const qelVector origin = BoardOrigin();
    // Turns the board point into a place in the mask's texture: subtract the sprite's top left
    // corner, then add its offset in the texture. With origin.x 100, hotX 20 and tx 5, a mouse at
    // 90 gives 90 - 80 + 5 = 15.
    const qelVector at(point.x - (origin.x - mask->hotX) + mask->tx,
                       point.y - (origin.y - mask->hotY) + mask->ty);
    if (TestSpritePixel(mask, at, 0.0f, 0.0f, false))
        carryMode = 2;
}

void CAddsCorrect::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        const TMiniGameInput input = ReadMiniGameInput();
        ApplyElementCursor(ElementAtPoint(input.mouse, nullptr));
        for (int effect : {fireEffect, steamEffect, rightSteamEffect, wrongSteamEffect})
            if (effect != -1)
                g_particleManager.UpdateEmitter(dt, effect);
        auto run = [](int effect, bool on) {
            if (effect == -1)
                return;
            if (on)
                g_particleManager.StartEmitter(effect);
            else
                g_particleManager.StopEmitter(effect, false);
        };
        // Modes 1 and 2 last a single update: they switch the emitters, load the timer and pass to
        // 3, which only counts down. At zero the mode returns to 0, and the following update
        // restores the default steam.
        switch (steamMode) {
        case 0:
            run(steamEffect, true);
            run(rightSteamEffect, false);
            run(wrongSteamEffect, false);
            break;
        case 1:
        case 2:
            run(steamEffect, false);
            run(rightSteamEffect, steamMode == 1);
            run(wrongSteamEffect, steamMode == 2);
            steamTimer = words.steam_time;
            steamMode = 3;
            break;
        default:
            steamTimer -= dt;
            if (steamTimer <= 0.0f)
                steamMode = 0;
            break;
        }
        // Only the change from released to held counts. Without this, holding the button after a
        // pick-up would drop the ingredient on the next update.
        const bool click = input.held && !prevHeld;
        if (carryMode == 0) {
            if (click) {
                carried = IndexOf(ElementAtPoint(input.mouse, nullptr));
                if (carried != -1)
                    carryMode = 1;
            }
        } else if (carryMode == 1) {
            // Has to follow ApplyElementCursor above, which would otherwise choose a cursor again.
            cursor = -1;
            g_CursorSet.SelectCursor(-1);
            if (click) {
                // Cleared first so that the value afterwards tells the outcome: TestBoiler sets 2
                // on a hit, and a miss leaves 0 and lets go of the ingredient.
                carryMode = 0;
                TestBoiler(input.mouse);
                if (carryMode != 2)
                    carried = -1;
            }
        } else if (carryMode == 2) {
            // Reached one update after the dropping click, because the branches are exclusive.
            carryMode = 0;
            if (TTemplateElement* e = ElementAt(carried)) {
                if (IsRequired(carried)) {
                    steamMode = 1;
                    PlayMiniGameSound(e->user_sound1);
                    CountRight();
                } else {
                    steamMode = 2;
                    PlayMiniGameSound(e->user_sound2);
                    // With max_count 3, two right drops and then a wrong one leave the count at 0,
                    // so three more are needed.
                    RestartCount();
                }
            }
            carried = -1;
        }
        solved = CheckSolved();
        prevHeld = input.held;
        CTemplateMiniGame::Update(dt);
    }
    SetHintButtonState(solved ? 0 : 4);
}

void CAddsCorrect::Render() {
    CFieldMiniGame::Render();
    const int alpha = MiniWindowAlpha();
    const uint32_t colour = MiniWindowColour(alpha);
    const qelVector origin = BoardOrigin();
    if (const TTemplateElement* asked = ElementAt(required); asked && asked->icon_sprite) {
        const qelVector at = origin + asked->icon_position;
        DrawSpriteEx(asked->icon_sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
    // Positions are set at each draw from the current origin, so the effects stay with the board
    // if it moves.
    if (fireEffect != -1)
        g_particleManager.SetEmitterPosition(fireEffect, origin + words.fire_position, true);
    for (int effect : {steamEffect, rightSteamEffect, wrongSteamEffect})
        if (effect != -1)
            g_particleManager.SetEmitterPosition(effect, origin + words.steam_position, true);
    for (int effect : {fireEffect, steamEffect, rightSteamEffect, wrongSteamEffect})
        if (effect != -1)
            g_particleManager.RenderEmitter(effect, &alpha, false);
    CTemplateMiniGame::Render();
    // carried keeps its value for one more update after a hit, so the mode is tested as well to
    // make the picture vanish at once.
    if (const TTemplateElement* e = ElementAt(carried); e && carryMode == 1 && e->drop_sprite) {
        const qelVector mouse = ReadMiniGameInput().mouse;
        DrawSpriteEx(e->drop_sprite, mouse.x, mouse.y, 0.0f, 1.0f, 0.0f, &colour);
    }
}
