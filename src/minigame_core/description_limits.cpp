// Checking the counts and sizes of a mini-game description against their bounds.
#include "minigame_core/description_limits.h"

#include "minigame_core/mini_game_env.h"
#include "schemas/template_minigame.h"

namespace {

// Refuses a mini-game description whose counts or sizes lie outside fixed bounds, before a game is
// built from it. Within and AtMost test one number and log the one that fails; the two public
// checks chain them, so the first failure ends the check and is the only one logged.
bool Within(const std::string& file, const char* what, long long value, long long limit) {
    if (value >= 0 && value <= limit)
        return true;
    MiniGameLog("The mini-game description \"" + file + "\" gives " + what + " " + std::to_string(value) +
                ", outside 0 to " + std::to_string(limit) + "; it is not loaded");
    return false;
}

// A count whose values below 0 each game judges itself (they make nothing): only its upper bound is checked.
bool AtMost(const std::string& file, const char* what, long long value, long long limit) {
    if (value <= limit)
        return true;
    MiniGameLog("The mini-game description \"" + file + "\" gives " + what + " " + std::to_string(value) +
                ", more than " + std::to_string(limit) + "; it is not loaded");
    return false;
}

} // namespace

bool FieldWithinLimits(const TMiniGameField& field, const std::string& file) {
    return Within(file, "field_data/width", field.width, kMaxFieldExtent) &&
           Within(file, "field_data/height", field.height, kMaxFieldExtent) &&
           Within(file, "field_data/segments", field.segments, kMaxFieldPieces);
}

bool WordsDescWithinLimits(const TWordsDesc& desc, const std::string& file) {
    if (!FieldWithinLimits(desc.Puzzle.field_data, file) ||
        !Within(file, "width", desc.width, kMaxBoardSide) ||
        !Within(file, "height", desc.height, kMaxBoardSide) ||
        !Within(file, "width_segment", desc.width_segment, kMaxBoardCellSize) ||
        !Within(file, "height_segment", desc.height_segment, kMaxBoardCellSize) ||
        !AtMost(file, "max_count", desc.max_count, kMaxKindCount))
        return false;
    // The sum is kept in 64 bits, and each entry is bounded before it is added, so a long list
    // cannot overflow it.
    long long pairs = 0;
    for (const TMemoryDesc& entry : desc.Memory_Desc) {
        // Checking each entry first also stops a negative count from hiding a large one: 600 and
        // -100 would add up to an acceptable 500.
        if (!Within(file, "object_pair/cnt", entry.cnt, kMaxMemoryPairs))
            return false;
        pairs += entry.cnt;
    }
    // Entries that pass alone can still be too many together: 300 and 300 make 600, above 512.
    return Within(file, "pairs in all", pairs, kMaxMemoryPairs);
}
