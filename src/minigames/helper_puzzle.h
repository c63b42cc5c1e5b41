// CHelperPuzzle (game type 64): a picture puzzle a hidden-object scene offers beside itself. The pieces
// not yet in place wait in a scrollable strip of two interleaved columns; the player picks one, carries
// it to the picture and drops it. Four lamps light one per placed piece, and the fourth makes the scene
// find one of its listed objects for the player; the other way round, every object the player found in
// the scene puts four pieces in place when the puzzle opens.
#pragma once

#include "minigames/strange_puzzle_game.h"

#include <memory>
#include <vector>

class CBaseGui;

// One entry of the strip: its slot, where its piece sits in it, and how the piece moves.
struct THelperPuzzleSlot {
    int index = 0;
    float slot_x = 0.0f;
    float slot_y = 0.0f;
    float scroll_target_y = 0.0f;
    float target_x = 0.0f;
    float target_y = 0.0f;
    float slot_width = 0.0f;
    float slot_height = 0.0f;
    TTemplateElement* piece = nullptr;
    // 0 still, 1 flying back to its slot, 2 shifting into a freed slot, 3 scrolling with the strip.
    int move_mode = 0;
};

// What the puzzle asks of the hidden-object scene beside it; the scene's own game unless replaced.
class IHelperScene {
public:
    virtual ~IHelperScene() = default;
    // The objects the player has found in the scene so far.
    virtual int FoundCount() = 0;
    // Finds one listed object for the player; false when none is left.
    virtual bool FindOneForPlayer() = 0;
};

class CHelperPuzzle : public CStrangePuzzleGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // The strip shows this many entries at once (three rows of two).
    static constexpr int kVisibleEntries = 6;
    static constexpr float kFlyBackSpeed = 10.0f;
    static constexpr float kShiftSpeed = 3.0f;
    static constexpr float kScrollSpeed = 600.0f;

    CHelperPuzzle();
    ~CHelperPuzzle() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    void RenderAttachedSprites() override;
    bool CheckSolved() override;
    TTemplateElement* ElementAtPoint(const qelVector& point, TTemplateElement* element) override;
    bool IsElementHoverable(TTemplateElement* element) override;
    bool IsElementVisible(int index) override;
    void UpdateElements(float dt) override;
    void OnElementActivated(int index) override;
    bool IsSingleSelection() override { return false; }

    // Places four pieces at random for every object found in the scene since the last placements.
    void SyncWithScene();
    // Deals the pieces not in place into the strip in a random order, alternating between the columns.
    void DealStrip();
    // Whether a screen point lies in the strip's clipping window (both ends included).
    bool IsInClipWindow(const qelVector& point) const;
    // The strip entry holding the piece, or -1.
    int FindSlotOfPiece(const TTemplateElement* piece) const;
    void MoveSlotPiece(THelperPuzzleSlot& slot, float dt);
    void ScrollStrip(float distance);
    void OnArrowUp();
    void OnArrowDown();
    void RenderFixedElements();
    void RenderStrip();
    void RenderSlotPiece(const THelperPuzzleSlot& slot);

    // The scene beside the puzzle: the scene given here, else the controller's current game.
    IHelperScene* Scene();
    IHelperScene* sceneOverride = nullptr;

    int clipX = 0, clipY = 0, clipWidth = 1000, clipHeight = 1000;
    qelVector columnA{10.0f, 10.0f}, slotSizeA{150.0f, 150.0f};
    qelVector columnB{125.0f, 125.0f}, slotSizeB{150.0f, 150.0f};
    std::vector<THelperPuzzleSlot> strip;
    int scrollIndex = -1;
    int placedCount = 0;
    int lampsLit = 0;
    int movingCount = 0;
    CBaseGui* arrowUp = nullptr;
    CBaseGui* arrowDown = nullptr;
    bool scrollReady = true;
    bool dragReleased = false;
    qelSprite* borderSprite = nullptr;
    TTemplateElement* fixedPicture = nullptr;
    TTemplateElement* lamps[4] = {nullptr, nullptr, nullptr, nullptr};
    float lampTimer = 0.0f;
    CBaseGui* helpButton = nullptr;

private:
    // Puts a piece in a strip slot: the slot's top-left plus half its size minus half the piece's size.
    static qelVector SlotTarget(const THelperPuzzleSlot& slot, const TTemplateElement& piece);
    void PickUp(const qelVector& mouse);
    void CarryStep(const struct TMiniGameInput& input);

    std::unique_ptr<IHelperScene> currentScene;
};

// Opens the helper puzzle's help dialog with its picture centred on the dialog's background.
void ShowHelperPuzzleHelp();
