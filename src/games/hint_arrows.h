// The hint arrows of a hidden-object game (pointers to where the hint leads when no flight can show it)
// and small owners of an animation instance and a particle emitter that give them back with the game.
#pragma once

#include "engine/qel_vector.h"

#include <vector>

// One hint arrow: where it points from, its turn, its fade and how long it stays.
struct THintArrow {
    qelVector position;
    float angle = 0.0f;
    float alpha = 0.0f;
    bool active = true;
    float life = 0.0f;
};

// Advances the arrows by dt: life runs down; alpha moves toward 255 while active, else toward 0, at
// `fadeSpeed` per second; a settled arrow whose life has run out stops being active; an inactive arrow at
// alpha 0 is removed.
void UpdateHintArrowList(std::vector<THintArrow>& arrows, float dt, float fadeSpeed);

// An animation instance of the animation manager owned by a game; deleted with its owner.
struct TOwnedAnimation {
    TOwnedAnimation() = default;
    TOwnedAnimation(const TOwnedAnimation&) = delete;
    TOwnedAnimation& operator=(const TOwnedAnimation&) = delete;
    ~TOwnedAnimation();
    int id = -1;
};

// A particle emitter owned by a game; destroyed with its owner.
struct TOwnedEmitter {
    TOwnedEmitter() = default;
    TOwnedEmitter(const TOwnedEmitter&) = delete;
    TOwnedEmitter& operator=(const TOwnedEmitter&) = delete;
    ~TOwnedEmitter();
    int id = -1;
};
