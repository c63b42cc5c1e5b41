// The bounds of the counts and sizes that mini-game descriptions and match-3 levels give (docs/limits.md
// lists them): a description past one is refused as a whole before anything is built from it.
#pragma once

#include <string>

struct TMiniGameField;
struct TWordsDesc;

// A field's width and height (pixels, or cells where a game counts them so).
constexpr int kMaxFieldExtent = 16384;
// A field's pieces ("segments").
constexpr int kMaxFieldPieces = 1024;
// The columns and the rows of a board ("width", "height" of a match-3 level or a helper match board).
constexpr int kMaxBoardSide = 64;
// A board cell's size in pixels ("width_segment", "height_segment").
constexpr int kMaxBoardCellSize = 4096;
// The kinds of a template game ("max_count").
constexpr int kMaxKindCount = 1024;
// The pairs of all cards of the memory game together.
constexpr int kMaxMemoryPairs = 512;

// Whether the field's sizes and pieces lie in their bounds (0 up to the limit); when not, a log line names
// the file, the value and the limit.
bool FieldWithinLimits(const TMiniGameField& field, const std::string& file);
// The same for a description of root "TWordsDesc": its field, board size, cell size, kinds and pairs (a
// number of kinds below 0 is left to the game, which makes no kind of it).
bool WordsDescWithinLimits(const TWordsDesc& desc, const std::string& file);
