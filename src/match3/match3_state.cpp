// The saved state of CMatch3: the layers removed, the bonuses uncovered, the chip colours, the found
// counts and the counters, as a "Serialize" document printed in memory; and its checked restore.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"

#include <tinyxml.h>

namespace {

// What is wrong with a saved state for the loaded board, or empty when it fits.
std::string SavedStateFault(const TMatch3Serialize& saved, int cellCount, int objectCount) {
    if (static_cast<int>(saved.iteration_matrix.size()) != cellCount)
        return "its layer list does not have one entry per cell";
    if (static_cast<int>(saved.bonus_iteration_matrix.size()) != cellCount)
        return "its bonus list does not have one entry per cell";
    if (!saved.objects_matrix.empty() && static_cast<int>(saved.objects_matrix.size()) != cellCount)
        return "its colour list does not have one entry per cell";
    for (int colour : saved.objects_matrix)
        if (colour < -1 || colour >= objectCount)
            return "it names a colour the level's object list does not have";
    if (saved.counters_finding.size() != saved.counters_finding_int.size())
        return "its found counts do not match its objects to find";
    return {};
}

} // namespace

void CMatch3::CollectChipColours(std::vector<int>& out) const {
    out.clear();
    // A chip a run or a tool has taken stays on its cell while it plays its end; it is saved as gone, or a
    // restore would put it back and its run would be taken and counted again.
    for (int i = 0; i < static_cast<int>(cell_iterations.size()); ++i) {
        const CMatch3WorldObject* chip = ChipAtCell(i);
        out.push_back(chip && !chip->accepted ? chip->colour : -1);
    }
}

std::string CMatch3::SerializeState() {
    saved.iteration_matrix = cell_progress;
    saved.bonus_iteration_matrix = bonus_progress;
    CollectChipColours(saved.objects_matrix);
    saved.counters_finding.clear();
    saved.counters_finding_int.clear();
    for (const auto& [name, counter] : finds) {
        saved.counters_finding.push_back(name);
        saved.counters_finding_int.push_back(counter.found);
    }
    return SerializeRecord(saved);
}

bool CMatch3::DeserializeState(const std::string& text) {
    if (text.empty() || !HasProfile())
        return false;
    TiXmlDocument document;
    const TiXmlElement* root = SerializeRoot(text, document, "a match-3 board");
    if (!root)
        return false;
    TMatch3Serialize record;
    if (!ReadXmlStruct(*root, record)) {
        MiniGameLog("The saved state of a match-3 board cannot be read whole; it is not loaded");
        return false;
    }
    saved = std::move(record);
    return true;
}

bool CMatch3::LoadSavedState(TSavedGameState* state, bool) {
    if (!state)
        return false;
    loaded_from_save = true;
    if (!DeserializeState(state->scene_text))
        return false;
    cell_progress = saved.iteration_matrix;
    restored = true;
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    if (!LoadDescription(path))
        return false;
    const std::string fault =
        SavedStateFault(saved, CellCount(), static_cast<int>(level.random_objects.size()));
    if (!fault.empty()) {
        // The level starts afresh: no layer, bonus, colour or count of the refused save is used.
        MiniGameLog("The saved state of the match-3 board \"" + path + "\" is refused: " + fault);
        saved = TMatch3Serialize();
        restored = false;
        loaded_from_save = false;
        cell_progress.assign(cells.size(), 0);
        bonus_progress.assign(cells.size(), 0);
        return false;
    }
    bonus_progress = saved.bonus_iteration_matrix;
    if (bonus_progress.size() != bonus_cell_anims.size()) {
        restored = false;
        return false;
    }
    return true;
}
