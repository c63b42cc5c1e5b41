// CGameCombinationLock (game type 70): buttons pressed in the order of a secret code. A pressed button
// slides in; a press that breaks the code sends every pressed button back out and the entry starts
// again; the whole code in order opens the lock. A description without a code is refused.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

// The code of a lock: the leading decimal number of each piece of the text between "|" separators.
std::vector<int> ParseLockCode(const std::string& text);

class CGameCombinationLock : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CGameCombinationLock() override;

    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    // Whether every entered value agrees with the code at its place.
    bool CodeMatches() const;

    int state = 0; // 0 waiting for a press, 5 buttons moving
    std::vector<int> code;
    std::vector<int> entered;
    std::vector<int> moving;        // element indices of the buttons on their way
    std::vector<qelVector> targets; // each element's movement target
};
