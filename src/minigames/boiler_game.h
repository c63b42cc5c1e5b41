// CAddsCorrect (game type 22): ingredients carried into a boiler. The game shows the icon of the
// ingredient it asks for; a click picks an ingredient up (its drop picture follows the mouse, the cursor
// is hidden), a second click over the boiler's mask drops it. The right one releases the "right" steam
// and counts, a wrong one the "wrong" steam and starts the count again; solved after "max_count" right
// drops in a row. Nothing is saved.
#pragma once

#include "minigame_core/board_puzzle.h"

class CAddsCorrect : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    ~CAddsCorrect() override;

    bool Init() override;
    bool InitCompleted() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // A description without a count to reach (refused when loading) is never solved.
    bool CheckSolved() override { return words.max_count > 0 && rightCount >= words.max_count; }
    // A "max_count" below 1 is refused with a log line.
    std::string SerializeState() override { return std::string(); }
    bool DeserializeState(const std::string&) override { return false; }

    bool IsRequired(int element) const { return element != -1 && element == required; }
    // The count starts again and a new ingredient is asked for (none, -1, without ingredients).
    void RestartCount();
    void CountRight();
    // Marks the carried ingredient as dropped into the boiler when the point is on the mask's pixels.
    void TestBoiler(const qelVector& point);

    int fireEffect = -1;
    int steamEffect = -1;
    int rightSteamEffect = -1;
    int wrongSteamEffect = -1;
    float steamTimer = 0.0f;
    int required = -1;
    int rightCount = 0;
    bool prevHeld = false;
    int steamMode = 0; // 0 default steam, 1 start the right steam, 2 start the wrong one, 3 running
    int carryMode = 0; // 0 idle, 1 carrying, 2 dropped into the boiler
    int carried = -1;

private:
    int DrawIngredient() const;
    void DestroyEffects();
};
