// Two games on the press-buttons game. CNotePadGame (game type 29) is a viewer: pages (kind 0) turned by a
// previous-page (kind 1) and a next-page (kind 2) button; it never ends and keeps nothing. CPaletteFlower
// (game type 44) is a picture painted in stages: its elements are grouped by kind (0, 1, 2, ...), and in
// the current stage every element must be painted in element order, each with the brush and paint it
// names, taken from the play screen's palette ("main_palette"). The game is won when the stage after the
// last completed one has no elements.
#pragma once

#include "minigames/press_buttons.h"

#include <vector>

class CNotePadGame : public CPressButtonsGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override { return false; }
    bool IsCompleted() override { return false; }
    bool LoadSavedState(TSavedGameState*, bool) override { return false; }
    bool LoadDescription(const std::string& file) override;
    void OnElementActivated(int index) override;
    bool IsInputEnabled() override { return true; }
    bool IsElementVisible(int index) override;

    void CollectPages();
    // A button at the end it turns towards shows finished (and takes no press), else at rest.
    void UpdatePageButtons();
    // The first button (nonzero kind), in element order, under the point.
    TTemplateElement* ButtonAtPoint(const qelVector& point);
    int PageCount() const { return static_cast<int>(pages.size()); }

    int pageIndex = 0;
    std::vector<TTemplateElement*> pages;
    TTemplateElement* prevButton = nullptr;
    TTemplateElement* nextButton = nullptr;
};

class CPaletteFlower : public CPressButtonsGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    bool Init() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool CheckSolved() override;
    void OnElementActivated(int index) override;
    bool CanPressElement(TTemplateElement* element) override;

    // The current stage's elements at rest and listed as the order, earlier stages painted, later ones
    // pressed down (a lasting look that takes no presses); the skipped element (-1 for none) keeps its
    // state and is not listed.
    void RebuildStage(int skip);

    int stage = 0;
    bool restoredFromSave = false;
};
