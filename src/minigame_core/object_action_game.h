// CObjectActionGame: a game played on the world objects of its own scene inside a mini-game window; it is
// done once every object that belongs to it stands in its last state. The base of the field games.
#pragma once

#include "games/find_object.h"

class CObjectActionGame : public CFindObject {
public:
    CObjectActionGame() = default;
    ~CObjectActionGame() override = default;

    bool Init() override;
    bool InitCompleted() override { return true; }
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override;
    bool CanClose() override { return true; }
    bool IsCompleted() override { return done; }
    bool RendersWorldObjectsAfter() override { return false; }

    // Every object with a description, in every field the world-object manager keeps for this game,
    // stands at its description's last state (objects without a description are passed over).
    bool AllGameObjectsInLastState();

    bool done = true;
    bool allLast = false;
};
