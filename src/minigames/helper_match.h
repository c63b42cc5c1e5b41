// CGameMatch3FromHidden: the small swap-and-match board a hidden-object scene offers beside itself
// (game type 65). Two neighbouring chips swap; runs of three or more of one picture vanish, the chips
// above fall and new ones appear in the top row. Matches on locked cells lower their lock levels; the
// board is solved when no lock is left. Every fourth lock gone finds one listed object of the scene (or,
// beside an inventory-return scene, uses its first item), and on opening the board drops four locks for
// every object the scene already found. The board keeps its own cells, not the template's elements.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <array>
#include <set>
#include <string>
#include <vector>

class CBaseGui;
class CFindObject;
class qelSprite;

// The chip in a cell; a swap exchanges whole chips.
struct THelperMatchChip {
    int kindIndex = -1; // index into the board's chip kinds, -1 for an empty cell
    bool moving = false;
    qelVector drawPosition;
    qelVector target;
    // Animations by number: 0 idle, 1 vanish, 2 landing, 3 selected; -1 for none.
    std::array<int, 4> anims = {-1, -1, -1, -1};
    float idlePeriod = 30.0f;
    float idleTimer = 0.0f;

    bool Empty() const { return kindIndex < 0; }
};

// Animation numbers of a chip kind.
enum : int { kChipIdle = 0, kChipVanish = 1, kChipLanding = 2, kChipSelected = 3 };

struct THelperMatchCell {
    qelVector position; // the cell's top-left corner on the screen
    int lockLevel = 0;
    THelperMatchChip chip;
    int matchCount = 0;
    int matchesPerLevel = 0;
    int lockBreakAnim = -1;

    // Frees the chip's animations and leaves an empty chip with a fresh idle period.
    void ClearChip();
    void SetAnimation(int n, int id);
    void RestartAnimation(int n);
    void StopAnimation(int n);
    void DeleteAnimation(int n);
    // Counts the idle time and restarts the idle animation once a period has passed.
    void UpdateIdle(float dt);
};

struct THelperMatchHint {
    int a = -1;
    int b = -1;
    bool shown = false;
    int plays = 0;
    int playsAllowed = 5;
    int anim = -1;

    void Reset();
};

// The lamps: one lights per lock gone, and once all are lit they go out together half a second later.
struct THelperMatchLamps {
    std::vector<int> elements; // element indices
    std::vector<bool> lit;
    bool allLit = false;
    float countdown = 0.0f;

    void TurnAllOff();
    void LightNext();
    void Update(float dt);
    int LitCount() const;
};

class CGameMatch3FromHidden : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    enum : int { kIdle = 0, kClearing = 4, kFalling = 5, kSwapping = 7, kSettled = 9 };

    CGameMatch3FromHidden();
    ~CGameMatch3FromHidden() override;

    bool Init() override;
    bool LoadDescription(const std::string& file) override;
    void Update(float dt) override;
    void Render() override;
    // Each cell's lock level (x) and chip kind (y, -1 for none), in cell order, of the board at rest: a
    // move under way is settled first (SettleMove), so a save made mid-move keeps the move's outcome.
    std::string SerializeState() override;
    // Reads the saved cells (false, the board kept as built, when the text does not hold them), then
    // follows the scene's progress, deals again every run left on the board and takes up its sounds.
    bool DeserializeState(const std::string& text) override;
    bool CheckSolved() override { return solved; }

    // Builds the cells from the description; false when the board already has cells.
    bool BuildBoard();
    int CellAtPoint(const qelVector& point) const;
    void AssignRandomChip(THelperMatchCell& cell);
    // A new instance of animation n of chip kind k; -1 when the kind has none.
    int CreateKindAnimation(int k, int n) const;
    // Puts every cell of a run of three or more into the matched set; true when there is one.
    bool FindMatches();
    // A swap that makes a run; false when there is none.
    bool FindPossibleMove(THelperMatchHint& hint);
    // One step of the fall; true while chips still move or a new run was found.
    bool DropChips();
    // One listed object of the scene is found for the player (or its first item used); true when an item
    // was used.
    bool HelpHiddenScene();
    int CountLockedCells();
    bool HasNoLockedCells() const;
    // The hidden-object scene the board helps: the current game, when it is one.
    CFindObject* SceneGame() const;
    // The picture chip kind k is drawn with (and matched by); null for none.
    qelSprite* KindPicture(int k) const;
    qelSprite* CellPicture(int cell) const;
    // Chips match by their pictures: the kind a cell matches by is the first chip kind drawn with its
    // picture; -1 for a cell without one.
    int PictureKind(int cell) const;
    const TTemplateElement* KindElement(int k) const;
    qelVector MatchOrigin() const;
    void ShowHelp();
    // Plays the move under way (a swap, its clears, the fall and every cascade) to its end at once, with no
    // sound: the chips stand in their cells, the locks the runs lowered are lowered and the scene got the
    // help they earned. A board at rest is left as it is.
    void SettleMove();

    int state = kIdle;
    std::vector<THelperMatchCell> cells;
    std::vector<int> kinds; // element indices of the chip kinds
    int lockElement = -1;
    int selected = -1;
    int second = -1;
    std::set<int> matched;
    float speed = 100.0f;
    qelSprite* backgroundSprite = nullptr;
    THelperMatchHint hint;
    float hintDelay = 5.0f;
    float idleTime = 0.0f;
    THelperMatchLamps lamps;
    std::set<int> fallen;
    int lockedCount = 0;
    qelVector pressPosition;
    CBaseGui* helpButton = nullptr;
    bool soundOn = false;
    // The cell the mouse entered last (its sound plays once per cell) and whether a swap that made no run
    // is on its way back: this board's own.
    int lastHovered = -1;
    int hoveredCell = -1; // the cell under the mouse this frame, drawn a little larger
    bool swappingBack = false;
    int columns = 0;
    int rows = 0;

private:
    void UpdateCellAnimations(float dt);
    void UpdateIdleState(float dt, const qelVector& mouse, bool pressed, bool held, int hovered);
    void UpdateSwap(float dt);
    void UpdateClearing(float dt);
    void UpdateFalling(float dt);
    void OnCandidate(int candidate);
    void PlayKindSound(int cell, const std::string TSpriteStates::*sound) const;
    // The restore's lock removal: n locks taken at random; it ends when n are gone or no lock is left.
    void RemoveLocks(int n);
    // Deals new chips into every run on the board until none is left or the passes run out.
    void DealAwayRuns();
};

// The locks opened for each object the board finds in the scene.
constexpr int kHelperMatchLocksPerHelp = 4;
// The passes a restore deals new chips into the board's runs before it gives up (a board with one chip
// kind three or more cells wide or high keeps its runs whatever is dealt).
constexpr int kHelperMatchRedealPasses = 100;
// The steps a settled move may take (each a swap leg, a clearing or one fall): cascades of new chips end
// long before; the bound keeps a board that kept dealing itself runs from holding the save up.
constexpr int kHelperMatchSettleSteps = 10000;
