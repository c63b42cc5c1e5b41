// CPressButtonsGame (game type 21): the board's elements must be pressed in a given order. The game first
// shows the order, each element pressed in turn with its sound; a complete wrong sequence flashes the
// mask and shows the order again. Without the demonstration the latest presses are compared with the
// order after every press, as a sliding window.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <string>
#include <vector>

// The element indices of a sequence text: the pieces between single spaces read as decimal numbers
// (leading blanks, an optional sign, digits; anything else reads 0), so an empty text is the one step 0.
std::vector<int> ParsePressSequence(const std::string& text);

class CPressButtonsGame : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum TMode : int { ModeWaitDemo = 0, ModeInput = 1, ModeDemo = 2, ModeError = 3 };

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    // Nothing of the presses is kept: no text to save, and a saved text is never applied.
    std::string SerializeState() override { return std::string(); }
    bool DeserializeState(const std::string&) override { return false; }
    bool LoadDescription(const std::string& file) override;
    bool CheckSolved() override;
    void OnElementActivated(int index) override;
    bool IsInputEnabled() override { return mode == ModeInput; }

    void ParseSequence(const std::string& text);
    // Shows step n of the order pressed; nothing for an index outside the element list.
    void ShowDemoStep(int n);

    std::vector<int> requiredSequence;
    std::vector<int> pressedSequence;
    int demoStep = 0;
    float demoStepTimer = 0.0f;
    float demoStartTimer = 0.0f;
    float effectTimer = 0.0f;
    int mode = ModeInput;
    int errorPhase = 0;
};
