// CGameLevers (game type 62): levers and the targets linked to them. A clicked lever plays its animation
// (when it has one); then every target linked to it (its "sequence" equal to the lever's kind) steps to
// its next picture, cyclically. Solved when every target shows its last picture.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <map>
#include <string>
#include <vector>

class qelSprite;

class CGameLevers : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kApply = 2, kAnimating = 8 };

    ~CGameLevers() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // Every element's shown picture index.
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    static bool IsTarget(const TTemplateElement& e) { return e.mutex == 0 && e.sequence > 0; }
    bool AllTargetsAtLast() const;
    // Steps the targets of the clicked lever and ends the move.
    void ApplyMove();
    // Shows picture n of element i. Setting an element's state writes its picture into the first slot,
    // so picture 0 is put back from the pictures kept at loading.
    void ShowPicture(size_t i, int n);

    int phase = kIdle;
    std::map<std::string, int> animations;
    // Every element's first picture as the description gives it.
    std::vector<qelSprite*> firstPictures;
    int clicked = -1;
    int running = -1;
    int hovered = -1;
};
