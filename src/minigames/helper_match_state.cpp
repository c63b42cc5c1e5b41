// The helper match board's saved cells (a move settled first, the locks the scene's finds owe taken off on
// restore, runs dealt away) and its line in the run trace.
#include "minigames/helper_match.h"

#include "controller/play_state.h"
#include "games/find_object.h"
#include "games/trace_sink.h"
#include "gui/game_screen.h"
#include "gui/multi_element.h"
#include "minigame_core/mini_game_state.h"
#include "profiles/profile_manager.h"
#include "schemas/game_types.h"
#include "schemas/shared_values.h"
#include "support/text_format.h"

#include <string>
#include <vector>

namespace {

// The locks a board starts with less the ones it owes the scene: a scene that found nothing leaves a
// board of twelve helps' worth.
constexpr int kLocksOfAFreshScene = 48;

} // namespace

void CGameMatch3FromHidden::SettleMove() {
    const bool sound = soundOn;
    soundOn = false;
    for (int step = 0; step < kHelperMatchSettleSteps; ++step) {
        // Every chip on its way stands at its target and every vanishing chip has vanished, so the next
        // pass of the move's own update takes its next step.
        for (THelperMatchCell& cell : cells) {
            if (cell.chip.moving)
                cell.chip.drawPosition = cell.chip.target;
            cell.DeleteAnimation(kChipVanish);
        }
        if (state == kSwapping)
            UpdateSwap(0.0f);
        else if (state == kClearing)
            UpdateClearing(0.0f);
        else if (state == kFalling)
            UpdateFalling(0.0f);
        else
            break;
    }
    if (state == kSettled && !solved)
        state = kIdle;
    soundOn = sound;
}

std::string CGameMatch3FromHidden::SerializeState() {
    SettleMove();
    TSerializeQelVectorArray record;
    for (const THelperMatchCell& cell : cells)
        record.qel_vec_array.emplace_back(static_cast<float>(cell.lockLevel),
                                          static_cast<float>(cell.chip.kindIndex));
    return SerializeRecord(record);
}

void CGameMatch3FromHidden::RemoveLocks(int n) {
    if (n <= 0 || columns <= 0 || rows <= 0)
        return;
    // Random cells are tried as long as locks are owed and left; a run of misses long enough to be
    // hopeless takes the rest in cell order, so the removal always ends.
    const int patience = 64 * static_cast<int>(cells.size());
    int misses = 0;
    while (n > 0 && CountLockedCells() > 0) {
        if (misses < patience) {
            const int r = RandomInt(0, rows - 1);
            const int c = RandomInt(0, columns - 1);
            THelperMatchCell& cell = cells[static_cast<size_t>(r * columns + c)];
            if (cell.lockLevel > 0) {
                cell.lockLevel = 0;
                --n;
            } else {
                ++misses;
            }
            continue;
        }
        for (THelperMatchCell& cell : cells)
            if (n > 0 && cell.lockLevel > 0) {
                cell.lockLevel = 0;
                --n;
            }
    }
}

void CGameMatch3FromHidden::DealAwayRuns() {
    // The runs dealt away here are none of the player's: no cell counts them towards its lock.
    std::vector<int> counts;
    for (const THelperMatchCell& cell : cells)
        counts.push_back(cell.matchCount);
    for (int pass = 0; pass < kHelperMatchRedealPasses && FindMatches(); ++pass)
        for (int i : matched) {
            THelperMatchCell& cell = cells[static_cast<size_t>(i)];
            cell.ClearChip();
            AssignRandomChip(cell);
            cell.chip.drawPosition = cell.position;
        }
    matched.clear();
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].matchCount = counts[i];
}

bool CGameMatch3FromHidden::DeserializeState(const std::string& text) {
    bool read = false;
    TSerializeQelVectorArray record;
    if (!text.empty() && DeserializeRecord(text, record, "a helper match board")) {
        read = true;
        for (size_t i = 0; i < cells.size() && i < record.qel_vec_array.size(); ++i) {
            THelperMatchCell& cell = cells[i];
            cell.lockLevel = static_cast<int>(record.qel_vec_array[i].x);
            const int k = static_cast<int>(record.qel_vec_array[i].y);
            if (k >= 0 && k < static_cast<int>(kinds.size()))
                cell.chip.kindIndex = k;
        }
    }
    if (g_PlayState.currentGame) {
        CountLockedCells();
        if (g_ProfileManager.GetCurrentProfile()) {
            int n = 0;
            if (CFindObject* scene = SceneGame()) {
                if (scene->record && scene->record->game_type == game_type::kRevertXO) {
                    if (auto* strip = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
                        n = lockedCount - kHelperMatchLocksPerHelp * strip->GetElementCount();
                } else {
                    int found = 0;
                    for (const auto& [type, count] : scene->foundCounts)
                        found += count;
                    n = lockedCount + kHelperMatchLocksPerHelp * found - kLocksOfAFreshScene;
                }
            }
            RemoveLocks(n);
            CountLockedCells();
            const int owed = (kHelperMatchLocksPerHelp - lockedCount % kHelperMatchLocksPerHelp) %
                             kHelperMatchLocksPerHelp;
            for (int k = 0; k < owed; ++k)
                lamps.LightNext();
        }
    }
    DealAwayRuns();
    solved = HasNoLockedCells();
    soundOn = true;
    return read;
}

// The run trace's line: the board's update state, its locked cells, the lamps lit, and each cell's gem by
// kind ('.' for none), rows from the top separated by '/'.
void CGameMatch3FromHidden::DescribeProgress(ITraceSink& sink) const {
    std::string board;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && columns > 0 && i % static_cast<size_t>(columns) == 0)
            board += '/';
        const int k = cells[i].chip.kindIndex;
        board += k >= 0 && k < 10 ? static_cast<char>('0' + k) : '.';
    }
    int locks = 0;
    for (const THelperMatchCell& cell : cells)
        locks += cell.lockLevel > 0 ? 1 : 0;
    sink.Progress("helpermatch", "state " + std::to_string(state) + " locks " + std::to_string(locks) +
                                     " lamps " + std::to_string(lamps.LitCount()) + " board " + board);
}
