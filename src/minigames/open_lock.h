// COpenLockGame (game type 27): loose parts lie around a lock with empty sockets. A click picks a part up,
// it follows the mouse, and the next click drops it: into the free socket under it, or, anywhere else or
// on a filled socket, it flies back spinning to where it started. A click on a filled socket sends its
// part back. Every socket filled with parts of one nonzero kind opens the lock (after its opening
// animation, when there is one). The placed parts are not saved: a restored lock starts empty.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <string>
#include <utility>
#include <vector>

class COpenLockGame : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kSocket = 10;
    static constexpr int kScenery = -1;
    enum TLockState : int { LockIdle = 0, LockCarrying = 1, LockReturning = 2, LockOpening = 3 };

    ~COpenLockGame() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool LoadDescription(const std::string& file) override;
    bool IsElementVisible(int index) override;

    // In element order, the first element of the kind whose picture is solid at the point.
    TTemplateElement* ElementOfKindAtPoint(const qelVector& point, int kind);
    // In element order, the first socket whose picture overlaps the part's in solid pixels (filled or not).
    TTemplateElement* FindFreeSocketUnder(TTemplateElement& part);
    bool IsLockOpen() const;

    int draggedPart = -1;
    qelVector grabOffset;
    std::vector<int> returningParts;
    std::vector<std::pair<int, int>> placedParts; // (socket, part), in the order they were filled
    int socketCount = 0;
    int openAnimation = -1;
    int lockState = LockIdle;
    // Where this game's carried part was last let go off a free socket; the returning parts spin by it.
    qelVector lastDropPoint;

private:
    void SendBack(int part);
};
