// CLinkPointGame (game type 56): points joined in a fixed order, one chain after another. An element's
// kind is its chain; the first number of its "neighbors" names the element that must come before it, a
// second number -1 marks the chain's end. Each right click extends the drawn line; a wrong one leaves a
// spark (the kind-100 element's picture) for its lifetime.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

class CLinkPointGame : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    static constexpr int kSparkKind = 100;
    struct TSpark {
        qelVector at;
        float time = 0.0f;
    };

    ~CLinkPointGame() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // Every line as the marker (-100, -100) followed by its points on the board.
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    // Joins e when it comes next in the current chain; false when it does not.
    bool Join(TTemplateElement& e);

    int start = -1;
    int current = -1;
    int spark = -1;
    int hovered = -1;
    int finish = 0;
    float clock = 0.0f;
    std::vector<TSpark> sparks;
    int lineIndex = -1;
    std::vector<std::vector<qelVector>> lines;
};
