// CMemoryGame: dealing the pairs into the grid, turning objects over, taking matched pairs off the board
// and the board's saved state.
#include "minigames/memory_game.h"

#include "engine/engine_ref.h"
#include "games/trace_sink.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/progress_text.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "schemas/minigame_saves.h"
#include "schemas/scene_layout.h"
#include "support/geometry.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cstdio>

// Runs a pairs board held in one vector, cells: a slot's index is its place on the grid, and a
// null slot is a place with no object. LoadInitialState deals a fresh board and LoadSavedState
// puts back a stored one; both read the description first, because BuildBoard sizes cells from
// words.Memory_Desc. Update then turns presses into flips, removals and score, and derives solved
// from the objects left. selectedCell carries the earlier object from one press to the next, so it
// has to be cleared when that object leaves the board.
CMemoryGame::~CMemoryGame() = default;

// A null object or one without a description matches nothing. An object does match itself, so
// Update rules that case out before asking.
bool CMemoryGame::Matches(const CWorldObject* a, const CWorldObject* b) {
    const TObjectDesc* da = a ? a->GetDesc() : nullptr;
    const TObjectDesc* db = b ? b->GetDesc() : nullptr;
    return da && db && da->type == db->type;
}

// Null counts as not turned, which lets DescribeProgress ask about empty cells without a check.
bool CMemoryGame::IsTurned(const CWorldObject* object) {
    return object && !object->first_sprite_set;
}

// Asking for the look already shown does nothing; without that test the swap below would turn the
// object the wrong way.
void CMemoryGame::SetTurned(CWorldObject* object, bool turned) {
    if (!object || IsTurned(object) == turned)
        return;
    // Turned over with the object's cross-fade when it can show one; a turn while the last one still fades
    // (or of an object without a second look) changes the look at once.
    object->SwapSpriteState();
    if (IsTurned(object) != turned) {
        object->CancelBusy();
        object->first_sprite_set = !turned;
    }
}

int CMemoryGame::ObjectsLeft() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](CWorldObject* o) { return o; }));
}

void CMemoryGame::BuildBoard(const std::vector<TMemoryCellSave>* saved) {
    // A board built again replaces the objects of the one before.
    for (CWorldObject* o : cells)
        if (o)
            g_worldObjectManager.QueueDelete(o);
    selectedCell = nullptr;
    int pairs = 0;
    // A negative cnt adds no pairs here and deals no objects below. Counts of 3 and 2 give 5 pairs
    // and so 10 cells.
    for (const TMemoryDesc& entry : words.Memory_Desc)
        pairs += std::max(0, entry.cnt);
    cells.assign(static_cast<size_t>(2 * pairs), nullptr);
    TWorldField layout;
    layout.rect = {0, 0, 1024, 768};
    TActiveWorldField* field = g_worldObjectManager.AddField(layout, this);
    std::vector<int> free;
    for (int i = 0; i < 2 * pairs; ++i)
        free.push_back(i);
    if (saved) {
        // Records with an index off the board or an unknown type are skipped; their cells stay
        // null and count as already cleared.
        for (const TMemoryCellSave& record : *saved) {
            if (record.index < 0 || static_cast<size_t>(record.index) >= cells.size())
                continue;
            // The save names the object's type: the object is made from the description of that type.
            const TObjectDesc* desc = g_worldObjectManager.GetDescByType(record.type_obj.c_str());
            if (!desc)
                continue;
            // When two records name the same cell the later one wins, and the object made for the
            // earlier one is given up.
            if (CWorldObject* old = cells[static_cast<size_t>(record.index)])
                g_worldObjectManager.QueueDelete(old);
            cells[static_cast<size_t>(record.index)] =
                g_worldObjectManager.CreateObject(desc->name, 0, field, 0, false);
        }
    } else {
        EngineRef qel;
        for (const TMemoryDesc& entry : words.Memory_Desc)
            for (int k = 0; k < 2 * entry.cnt && !free.empty(); ++k) {
                const int last = static_cast<int>(free.size()) - 1;
                // Draws a position in free, not a cell number, so no cell is dealt twice. With
                // free = {0, 1, 2, 3} a pick of 2 takes cell 2 and leaves {0, 1, 3}. Without the
                // engine the pick is 0 and the cells fill in rising order.
                const int pick = qel ? qel->Random_NextInt(0, last) : 0;
                const int cell = free[static_cast<size_t>(std::clamp(pick, 0, last))];
                free.erase(free.begin() + std::clamp(pick, 0, last));
                cells[static_cast<size_t>(cell)] =
                    g_worldObjectManager.CreateObject(entry.name, 0, field, 0, false);
            }
    }
    const qelVector origin = words.Puzzle.field_data.position;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i])
            continue;
        // With segments of 100 by 120 and an origin of (50, 40), column 2 of row 1 lands at (250,
        // 160).
        const TGridCell at = GridIndexToCell(static_cast<int>(i), words.width, words.height);
        cells[i]->SetPosition(static_cast<float>(words.width_segment * at.column) + origin.x,
                              static_cast<float>(words.height_segment * at.row) + origin.y);
    }
}

void CMemoryGame::TurnAllBack() {
    for (CWorldObject* o : cells)
        if (o) {
            o->CancelBusy();
            o->first_sprite_set = true;
        }
}

void CMemoryGame::RemoveCellObject(CWorldObject* object) {
    if (!object)
        return;
    // The cell is emptied before the object is handed to the manager, so ObjectsLeft and
    // SerializeState no longer see it. selectedCell is left to the caller.
    for (CWorldObject*& cell : cells)
        if (cell == object)
            cell = nullptr;
    g_worldObjectManager.RemoveObject(object, false);
}

bool CMemoryGame::LoadInitialState(TGame* value) {
    if (!value)
        return false;
    const bool loaded = LoadDescription(value->path);
    BuildBoard(nullptr);
    TurnAllBack();
    return loaded;
}

bool CMemoryGame::LoadSavedState(TSavedGameState* state, bool) {
    if (!state)
        return false;
    // A state without a path of its own falls back to the path in the game's record, if there is
    // one.
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    if (!LoadDescription(path))
        return false;
    const bool read = DeserializeState(state->scene_text);
    TurnAllBack();
    return read;
}

// Stores type and cell index only: looks, selection and score are not part of this text.
std::string CMemoryGame::SerializeState() {
    std::vector<TMemoryCellSave> saved;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] && cells[i]->GetDesc())
            saved.push_back({cells[i]->GetDesc()->type, static_cast<int>(i)});
    return SerializeRecord(saved);
}

bool CMemoryGame::DeserializeState(const std::string& text) {
    std::vector<TMemoryCellSave> saved;
    // The text is read into a local list first, so a failed read leaves the present board as it
    // was.
    if (!DeserializeRecord(text, saved, "the memory game"))
        return false;
    BuildBoard(&saved);
    return true;
}

void CMemoryGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    // The play times and queued commands of every game; the word search's own rules (which would call a
    // game without words solved at once and fire its end triggers every frame) are left out.
    CBaseGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    CWorldObject* o = ObjectAtPoint(input.mouse.x, input.mouse.y, this);
    if (o && std::find(cells.begin(), cells.end(), o) == cells.end())
        o = nullptr;
    // Acts on the frame the button goes down; holding it does not flip the object again.
    if (o && down && !mouseWasDown) {
        if (o == selectedCell) {
            SetTurned(o, !IsTurned(o));
        } else {
            // Press A, then B of another type: A turns back and B becomes the selected one. Press
            // C of B's type: both leave, 100 points are added and nothing is selected.
            SetTurned(o, true);
            if (selectedCell && Matches(o, selectedCell)) {
                RemoveCellObject(o);
                RemoveCellObject(selectedCell);
                score += 100;
                g_ScoreCounter.AddPoints(100, true);
                selectedCell = nullptr;
            } else {
                if (selectedCell)
                    SetTurned(selectedCell, false);
                selectedCell = o;
            }
        }
    }
    const int left = ObjectsLeft();
    const bool wasSolved = solved;
    solved = left == 0;
    if (solved && !wasSolved) {
        FireBehaviorTrigger(0);
        FireBehaviorTrigger(5);
        // If a trigger opened a dialog, solved drops back to false, so IsFinished and IsCompleted
        // hold off while it is open.
        solved = !IsAnyDialogOpen();
    }
    if (auto* counter = dynamic_cast<CText*>(remainingWidget)) {
        char number[32];
        // Shows pairs, not objects: 10 objects left read as 5.
        std::snprintf(number, sizeof number, "%d", left / 2);
        counter->SetText(number);
    }
    mouseWasDown = down;
    SetHintButtonState(solved ? 0 : 4);
}

// The run trace's line: each cell's card ("-" for an empty cell), a turned card marked with "*".
void CMemoryGame::DescribeProgress(ITraceSink& sink) const {
    // A turned "cup", an empty cell and an unturned "key" give "cup* - key".
    std::string text;
    for (CWorldObject* o : cells) {
        std::string cell = o && o->GetDesc() ? o->GetDesc()->type : "-";
        if (IsTurned(o))
            cell += "*";
        text += (text.empty() ? "" : " ") + cell;
    }
    sink.Progress("memory", text + progress_text::Hint());
}
