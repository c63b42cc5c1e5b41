// The barn gate: bars pressed down in threes and tested against the wanted choice.
#include "minigames/barn_gate.h"

#include "minigame_core/mini_game_env.h"

// Slides bars down one at a time and tests the choice when three are down. A bar refers to its
// element by index and adds a movement state, while the element's position holds where it really
// is. Update starts a fall, moves the falling bars, tests the choice and then moves the rising
// ones, in that order. A load lists the bars before a saved state moves them.
bool CBarnGate::LoadDescription(const std::string& file) {
    const bool loaded = CBoardPuzzle::LoadDescription(file);
    // The elements are made again by every load, so the bars are listed again (never twice).
    bars.clear();
    lastPressed = -1;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].mutex == 0)
            bars.push_back({static_cast<int>(i), kBarUp});
    return loaded;
}

// The exact comparison works because a bar that has risen is set to its home position itself.
bool CBarnGate::IsBarAway(const TBar& bar) const {
    const TTemplateElement& e = elements[static_cast<size_t>(bar.element)];
    return e.position.x != e.homePosition.x || e.position.y != e.homePosition.y;
}

bool CBarnGate::LoadSavedState(TSavedGameState* state, bool fromOpening) {
    const bool read = CTemplateMiniGame::LoadSavedState(state, fromOpening);
    // Only positions are saved, so the states are derived from them. A bar saved in the middle of
    // a slide comes back as down.
    for (TBar& bar : bars)
        bar.state = IsBarAway(bar) ? kBarDown : kBarUp;
    return read;
}

int CBarnGate::CountBarsInState(int state) const {
    int n = 0;
    for (const TBar& bar : bars)
        n += bar.state == state ? 1 : 0;
    return n;
}

bool CBarnGate::AnyBarMoving() const {
    for (const TBar& bar : bars)
        if (bar.state == kBarFalling || bar.state == kBarRising)
            return true;
    return false;
}

bool CBarnGate::IsChoiceRight() const {
    // The points match the bars by order, and a nonzero x means that bar must be down.
    if (bars.size() != words.points.size())
        return false;
    for (size_t i = 0; i < bars.size(); ++i)
        if (IsBarAway(bars[i]) != (static_cast<int>(words.points[i].x) != 0))
            return false;
    return true;
}

void CBarnGate::Update(float dt) {
    if (IsAnyDialogOpen()) {
        ShowHintForSolved();
        return;
    }
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    ApplyElementCursor(under);
    // One bar moves at a time, so holding the button does not drop several at once.
    if (input.held && !AnyBarMoving() && under && under->mutex == 0 && CountBarsInState(kBarUp) > 2) {
        const int index = IndexOf(under);
        for (TBar& bar : bars)
            if (bar.element == index)
                bar.state = kBarFalling;
        lastPressed = index;
    }
    for (TBar& bar : bars) {
        if (bar.state != kBarFalling)
            continue;
        TTemplateElement& e = elements[static_cast<size_t>(bar.element)];
        // With home y 100, a step of 2 and a distance of 50, the bar stops at 148, because 150 >
        // 148 + 2 fails.
        if (e.homePosition.y + slideDistance > e.position.y + slideStep)
            e.position.y += slideStep;
        else
            bar.state = kBarDown;
    }
    if (CountBarsInState(kBarDown) == 3 && !AnyBarMoving()) {
        if (IsChoiceRight())
            solved = true;
        // The last pressed bar stays down, so the next try needs two more. After a right choice
        // the bars are marked as rising too, but the check of solved below keeps them in place.
        for (TBar& bar : bars)
            if (bar.state == kBarDown && bar.element != lastPressed)
                bar.state = kBarRising;
    }
    if (!solved) {
        for (TBar& bar : bars) {
            if (bar.state != kBarRising)
                continue;
            TTemplateElement& e = elements[static_cast<size_t>(bar.element)];
            if (e.homePosition.y < e.position.y - slideStep) {
                e.position.y -= slideStep;
            } else {
                bar.state = kBarUp;
                // Removes any remainder of the slide, which IsBarAway would otherwise take for a
                // bar that is down.
                e.position = e.homePosition;
            }
        }
    }
    ShowHintForSolved();
}
