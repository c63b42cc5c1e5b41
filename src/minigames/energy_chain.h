// CEnergyChain (game type 31): chain pieces turned by clicks, as the safe's dials are, so that energy
// flows from the source through touching pieces to a target. A connector (kind 3) that touches two
// touching elements carries the energy between them and lights while it does; solved as soon as a target
// (kind 2) receives energy. Only the chain pieces (kind 0) turn. The pieces' states are saved.
#pragma once

#include "minigames/safe_door_games.h"

#include <vector>

class CEnergyChain : public COpenSafeGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kPiece = 0, kSource = 1, kTarget = 2, kConnector = 3 };

    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    bool CheckSolved() override { return solved; }
    bool CanCycleElement(TTemplateElement* element) override { return element && element->mutex == kPiece; }
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // Whether the two elements' current pictures, each placed at its element, share opaque pixels.
    bool Touch(TTemplateElement* a, TTemplateElement* b);
    TTemplateElement* FindConnector(TTemplateElement* a, TTemplateElement* b);
    void Spread(TTemplateElement* a);
    void RecomputeEnergy();

    std::vector<bool> visited;
    std::vector<bool> energized;
};
