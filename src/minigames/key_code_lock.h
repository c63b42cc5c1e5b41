// CKeys (game type 45): a lock opened by pressing keys in the right order. Each press records the pressed
// element's kind number and advances the next display slot (kinds 101, 102, ...) by one picture; the lock
// opens once the recorded numbers start with the code (the x values of the description's points). When
// the slots are used up without a match, the error element (kind 1000) shows for a second and the lock
// starts over.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CKeys : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CKeys() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override { return SerializeElementPositions(); }
    bool DeserializeState(const std::string& text) override {
        return DeserializeElementPositions(text, false, "a key code lock");
    }

    std::vector<int> Code() const;
    bool CodeMatches() const;
    void Reset();

    int slotCount = 0;
    int nextSlot = 1;
    std::vector<int> entered;
    TTemplateElement* errorElement = nullptr;
    // Each element's first picture as loaded: a reset shows it on the display slots again.
    std::vector<qelSprite*> firstPictures;
    bool errorShown = false;
    float errorTime = 0.0f;
};
