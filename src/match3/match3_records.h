// The match-3 game's plain values and pure helpers: its game types, board phases and cell kinds, the
// win-condition names, the records of a run line, a bonus, a find counter and an effect, the level parameters
// of the game record, and the sums its board and gauges are drawn and played with.
#pragma once

#include "engine/qel_vector.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class TInventoryItemList;

// Game types.
enum EMatch3GameType : int {
    kMatch3Classic = 0,
    kMatch3Group = 1,
    kMatch3Spend = 2,
    kMatch3Stretch = 3,
    kMatch3Gun = 4
};

// The tutorial card of a game type, and the player's note that it was shown, are filed under this number
// plus the type: the cards of the games themselves are filed under the game's number (the hidden-object
// game's is 0), and the board's types must not take their cards.
constexpr int kMatch3TutorialCards = 1000;

// The board's phase in the frame: played, or one of the steps that replace the board (after a type switch
// or a restart the old board drains, the two boards cross-fade, the new chips settle) or bring the first
// board in (its chips fly in from the start circle).
enum EMatch3BoardPhase : int {
    kBoardPlay = 0,
    kBoardDraining = 1,
    kBoardCrossFading = 2,
    kBoardSettling = 3,
    kBoardFlyIn = 4
};

// Cell kinds as the level writes them.
enum EMatch3CellKind : int {
    kCellPlain = 1,
    kCellBlocked = 2,
    kCellHardBlocked = 3,
    kCellLayered = 4,
    kCellWall = 5,
    kCellGap = 6,
    kCellFalling = 7,
    kCellTrap = 8,
    kCellArtefact = 9
};

// The win-condition names in index order, and the index of a name (-1 when it is not one of them; the
// comparison is exact).
extern const char* const kMatch3WinConditionNames[9];
int Match3WinConditionIndex(const std::string& name);

// One entry of a run line: a chip kind (-1 breaks runs) and its cell.
struct TMatchEntry {
    int key = -1;
    int cell = -1;
};
using TMatchLine = std::vector<TMatchEntry>;

// The animation of a cell's bonus and whether the bonus was uncovered and is waiting to be collected.
struct TBonusCellAnim {
    int animation = -1;
    bool pending = false;
};

// An object to find: how many were cleared and how many are needed.
struct TFindCounter {
    int found = 0;
    int needed = 0;
};

// A running one-shot effect animation at a scene point (a bonus tool's "accepted" animation).
struct TEffectAnim {
    float x = 0.0f;
    float y = 0.0f;
    int animation = -1;
};

// The level parameters the game record's parameter strings give, with the defaults of a key that is
// missing or whose number is 0.
struct TMatch3Params {
    int win_condition = -1;
    int win_param = 0;
    int game_type = kMatch3Classic;
    int no_spawn = 0;
    int click_limit = 0;
    std::string bonus_artefact;
    int bonus_score_coeff = 5;
    int one_counter_score = 50;
    int retry_score_coeff = 15;
    bool disable_rotate = false;
};
// Reads the parameters through the lookup (key -> text after its ':', empty when missing).
TMatch3Params ReadMatch3Params(const std::function<std::string(const char*)>& param);
// The types a "skip_types" text leaves to the player (0 classic, 1 group, 2 spend, 3 stretch), of those
// whose button exists; the gun is never offered.
std::vector<int> OfferedMatch3Types(const std::string& skipTypes, const std::array<bool, 4>& buttonExists);
// The board's scale while it turns: 1 when no turn runs, else shrinking to half size in the middle of
// the quarter turn and growing back (left: the angle still to turn, total: the turn's whole angle).
float Match3TurnScale(float left, float total);

// The share (0..100) of a find gauge; 0 when nothing is needed.
float Match3GaugePercent(int found, int needed);
// The part of a find gauge's fill sprite shown at a share (0..100): its texture rectangle and where it is
// drawn from the slot's position. The gauge fills from the bottom up, or from its left edge across.
struct TMatch3GaugeCrop {
    float tx = 0.0f, ty = 0.0f, tw = 0.0f, th = 0.0f;
    float dx = 0.0f, dy = 0.0f;
};
TMatch3GaugeCrop Match3GaugeCrop(float tx, float ty, float tw, float th, float percent, bool across);
// The background of a cell of the effective kind: -1 none, 0 the counter sprite, 1..5 the check sprite of
// that many layers left (a layered cell with more than 5 layers shows none).
int Match3BackgroundChoice(int kind, int layersLeft);
// The point of the list that the index names; null for an index outside the list.
const qelVector* Match3SpecialBonusPoint(const std::vector<qelVector>& points, int index);
// The answer of the game's key handling: the left button held over a scroll arrow, or the right button
// held (which also shows the level's cursor).
bool Match3KeysBusy(bool leftHeld, bool onScrollEdge, bool rightHeld);
// The alpha the whole board (cell backgrounds, bursts) is drawn with: in a game window the lower of the
// board's own alpha and the window's fade, else the window's fade while the board appears or collapses,
// else opaque.
int Match3BoardAlpha(bool inWindow, bool appearingOrCollapsing, float boardAlpha, int windowAlpha);
// Takes exactly one item of the name (its reserve first) out of the list; false when none is held.
bool TakeOneInventoryItem(TInventoryItemList& items, const std::string& name);
