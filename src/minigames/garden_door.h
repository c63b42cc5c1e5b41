// CDoorGarden (game type 35): pieces dragged from a tray into the sockets of a door. A piece dropped on a
// socket is used up and the socket's picture of a placed piece shows instead; dropped elsewhere it
// glides back. Solved when the shown pictures of each kind number what the description asks.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CDoorGarden : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    // The kind (less 100) of the first socket whose picture has a set pixel under the point; -1 for none.
    int SocketAtPoint(const qelVector& point);
    void RevealKind(int kind);
    bool CountsRight() const;

    qelVector grabOffset; // mouse minus the piece's place on the screen at pick-up
    TTemplateElement* dragged = nullptr;
    std::vector<int> looks; // element index of each kind's look, by kind
    int draggedLook = -1;
    int state = 0; // 0 idle, 1 dragging, 6 gliding back
    float glideSpeed = 1.0f;
    bool dragging = false;
    qelVector mouse;
};
