// The level of CMatch3: reading its description and text matrices, and filling the board with chips so
// that it starts without ready-made runs where it can; new chips for the refill.
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "match3/match3_random.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "minigame_core/description_limits.h"
#include "minigame_core/mini_game_env.h"
#include "profiles/profile_manager.h"
#include "schemas/match3_board_text.h"
#include "world/object_desc.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// The position of the last character that starts a cell of the "words" text (-1 for none).
long LastCellPosition(const std::string& words) {
    // The index is signed so that the loop can end below zero: an empty or all-blank text falls
    // through to -1 instead of wrapping round.
    for (long p = static_cast<long>(words.size()) - 1; p >= 0; --p)
        if (words[static_cast<size_t>(p)] != ' ')
            return p;
    return -1;
}

// Walls and blocked cells share one look. FillBoard passes the kind from its own lowered copy, so
// a blocked cell with no layers left arrives here as plain and gets the plain look.
int BlockLookOfKind(int kind) {
    if (kind == kCellBlocked || kind == kCellWall)
        return kChipBlock;
    if (kind == kCellHardBlocked)
        return kChipBlockNoImage;
    return kChipPlain;
}

} // namespace

// Clearing restored first makes ParseBoardMatrices start the progress arrays at zero and makes
// FillBoard ignore any saved colours.
bool CMatch3::LoadInitialState(TGame* record) {
    restored = false;
    return record && LoadDescription(record->path);
}

// The description is read into a local structure and checked there, so a file turned down for its
// root, limits, size or cell count leaves the current level untouched. Only then do the members
// change, and the matrices are parsed from the new level.
bool CMatch3::LoadDescription(const std::string& file) {
    if (file.empty())
        return false;
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(file, "TWordsDesc", document);
    if (!root)
        return false;
    TWordsDesc read;
    ReadXmlStruct(*root, read);
    if (!WordsDescWithinLimits(read, file))
        return false;
    if (read.width <= 0 || read.height <= 0) {
        MiniGameLog("The match-3 level \"" + file + "\" has no board size; it is not loaded");
        return false;
    }
    // Every character of "words" but a blank is a cell, and the cells fill the board's rows exactly.
    const long long given =
        std::count_if(read.words.begin(), read.words.end(), [](char c) { return c != ' '; });
    // The product is taken in long long so that a large width and height cannot overflow an int
    // before the comparison. A board of 8 x 9 needs exactly 72 non-blank characters.
    if (given != static_cast<long long>(read.width) * read.height) {
        MiniGameLog("The match-3 level \"" + file + "\" gives " + std::to_string(given) +
                    " cells for a board of " + std::to_string(read.width) + " x " +
                    std::to_string(read.height) + "; it is not loaded");
        return false;
    }
    // The size has to be set before ParseBoardMatrices runs, since that passes columns on as the
    // width of the text.
    level = std::move(read);
    columns = level.width;
    rows = level.height;
    // Types with a counter at a fixed place are collected here so that PlainCandidates leaves them
    // out of the random draw.
    counted_names.clear();
    for (const TSpecialCounter& counter : level.special_counters_pos)
        if (!counter.random)
            counted_names.insert(counter.type_name);
    desc = level.Puzzle;
    if (!ParseBoardMatrices(level.words, level.iterations_matrix, level.bonus_matrix, level.alpha_matrix,
                            level.spec_obj_matrix, level.matrix_fill)) {
        MiniGameLog("The match-3 level \"" + file +
                    "\" has matrices shorter than its cells; it is not loaded");
        return false;
    }
    CreateBoardEffects();
    prompt_delay = Match3RandomFloat(level.prompt_time_min_limit, level.prompt_time_max_limit);
    // The previous level's animations are deleted before the list is cleared, because the ids
    // needed to delete them are held in it.
    for (TBonusCellAnim& entry : bonus_cell_anims)
        if (entry.animation != -1)
            g_AnimationManager.DeleteAnimation(&entry.animation, true);
    bonus_cell_anims.clear();
    // Each cell gets an entry, with or without a bonus, so that bonus_cell_anims can be indexed by
    // cell. The first bonus description with the cell's index is used; a value that matches none
    // leaves the entry as it was constructed.
    for (int value : bonus_cells) {
        TBonusCellAnim entry;
        if (value != 0) {
            for (const TBonusDesc& bonus : level.bonuses_desc_array)
                if (bonus.index == value) {
                    entry.animation = g_AnimationManager.CreateAnimation(bonus.animation.c_str());
                    if (entry.animation != -1)
                        g_AnimationManager.PlayAnimation(entry.animation, true, false, false);
                    break;
                }
        }
        bonus_cell_anims.push_back(entry);
    }
    cell_width_f = static_cast<float>(level.width_segment);
    spawn_period = level.time_spawn_period;
    return true;
}

// Fills parallel arrays, one element per cell in reading order, so one cell index serves them all.
// When restored is set, cell_progress and bonus_progress are neither cleared nor refilled, which
// keeps the progress already in them. On failure the other arrays are left empty.
bool CMatch3::ParseBoardMatrices(const std::string& words, const std::string& iterations,
                                 const std::string& bonus, const std::string& alpha,
                                 const std::string& special, const std::string& fill) {
    cells.clear();
    cell_iterations.clear();
    bonus_cells.clear();
    alpha_cells.clear();
    spec_obj_cells.clear();
    fill_cells.clear();
    if (!restored) {
        cell_progress.clear();
        bonus_progress.clear();
    }
    // Every matrix but the fill must reach the last cell of "words": a shorter one is a broken level.
    const long last = LastCellPosition(words);
    // Positions count the blanks too. For the words "11 11" the last cell stands at position 4, so
    // a matrix of 4 characters fails and one of 5 passes. With no cells at all last is -1 and no
    // matrix can be too short.
    for (const std::string* matrix : {&iterations, &bonus, &alpha, &special})
        if (static_cast<long>(matrix->size()) <= last) {
            if (!restored) {
                cell_progress.clear();
                bonus_progress.clear();
            }
            return false;
        }
    TMatch3BoardText text;
    text.words = words;
    text.iterations_matrix = iterations;
    text.bonus_matrix = bonus;
    text.alpha_matrix = alpha;
    text.spec_obj_matrix = special;
    text.matrix_fill = fill;
    text.width = columns;
    bool fillComplete = true;
    for (const TMatch3BoardCell& cell : ParseMatch3Board(text)) {
        cells.push_back(cell.kind);
        cell_iterations.push_back(cell.iterations);
        alpha_cells.push_back(cell.alpha);
        spec_obj_cells.push_back(cell.spec_obj);
        bonus_cells.push_back(cell.bonus);
        fill_cells.push_back(cell.fill);
        fillComplete = fillComplete && cell.has_fill;
        if (!restored) {
            cell_progress.push_back(0);
            bonus_progress.push_back(0);
        }
    }
    // A fill matrix shorter than the board gives no fill at all.
    if (!fillComplete)
        fill_cells.clear();
    return true;
}

bool CMatch3::IsCountedObject(const THidingObjectDesc* d) const {
    return d && counted_names.count(d->type) > 0;
}

// The result holds indices into level.random_objects, the same numbers used as chip colours. The
// difficulty is the number of entries skipped at the front of the list: at 2 the draw starts with
// the third one. A missing profile or a negative setting skips nothing, and a setting at or past
// the list's end gives an empty result, which callers must handle.
std::vector<int> CMatch3::PlainCandidates() const {
    std::vector<int> out;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // The second game draws from the whole list whatever the player's settings.
    const int first = profile && !second_rules ? std::max(profile->settings.difficulty, 0) : 0;
    for (int j = first; j < static_cast<int>(level.random_objects.size()); ++j) {
        const TObjectDesc* d = g_worldObjectManager.GetDesc(level.random_objects[j].c_str());
        if (!d || d->artefact || d->fallen_down || d->wall || d->hard_blocked || IsCountedObject(d))
            continue;
        out.push_back(j);
    }
    return out;
}

// Collects object types, not names, and keeps repeats, so a type listed twice is twice as likely
// to be drawn. The list is not cleared first, and the result only tells whether it is non-empty,
// so callers pass an empty one.
bool CMatch3::ObjectsForCellKind(std::vector<std::string>& names, int kind) const {
    for (const std::string& name : level.random_objects) {
        const TObjectDesc* d = g_worldObjectManager.GetDesc(name.c_str());
        if (!d || d->type.empty())
            continue;
        const bool wanted = (kind == kCellBlocked && d->blocked) ||
                            (kind == kCellHardBlocked && d->hard_blocked) || (kind == kCellWall && d->wall) ||
                            (kind == kCellFalling && d->fallen_down && !d->artefact) ||
                            (kind == kCellArtefact && d->artefact);
        if (wanted)
            names.push_back(d->type);
    }
    return !names.empty();
}

// Looks at the two cells on each side, along the column and along the row. Cells not yet decided
// hold -1 and do not count against a real colour.
bool CMatch3::CanPlaceWithoutMatch(const std::vector<int>& colours, int cell, int colour) const {
    if (cell < 0 || cell >= static_cast<int>(colours.size()) || !IsInside(cell) || columns <= 0)
        return false;
    const int column = cell % columns, row = cell / columns;
    int inColumn = 0, inRow = 0;
    for (int d : {-2, -1, 1, 2}) {
        const int a = CellIndex(column, row + d);
        if (a >= 0 && a < static_cast<int>(colours.size()) && colours[a] == colour)
            ++inColumn;
        const int b = CellIndex(column + d, row);
        if (b >= 0 && b < static_cast<int>(colours.size()) && colours[b] == colour)
            ++inRow;
    }
    // A run of three through this cell needs two equal neighbours in one line, so allowing one
    // rules it out. The test is stricter than that: equal colours at -2 and +1 are refused
    // although the cell at -1 would break the run.
    return inColumn <= 1 && inRow <= 1;
}

bool CMatch3::SpecialCounterAtCell(int cell, std::string& name) const {
    for (const TSpecialCounter& counter : level.special_counters_pos) {
        // Without the range check a wrong x would land in another row: with 8 columns, x = 9 and y
        // = 0 would give cell 9, which is really x = 1, y = 1.
        if (counter.x < 0 || counter.y < 0 || counter.x >= columns || counter.y >= rows)
            continue;
        if (counter.y * columns + counter.x == cell) {
            name = counter.type_name;
            return true;
        }
    }
    return false;
}

// Unlike SpecialCounterAtCell, this empties name even when it finds nothing.
bool CMatch3::SpecialObjectAtCell(int cell, std::string& name) const {
    name.clear();
    if (!IsInside(cell))
        return false;
    for (const TSpecialObjectUp& object : level.special_objects_up)
        if (object.index == spec_obj_cells[cell]) {
            name = object.name;
            return true;
        }
    return false;
}

// Settles the cells whose chip is not left to chance, before FillBoard draws the rest. A colour
// still at -1 afterwards means "draw one". kinds is the caller's working copy; the board's own
// cells are not changed.
void CMatch3::AssignSpecialChips(std::vector<int>& colours, std::vector<int>& kinds) {
    for (int cell = 0; cell < CellCount(); ++cell) {
        const int kind = cells[cell];
        if (kind <= 0 || kind == kCellGap)
            continue;
        if (HasPendingBonus(cell)) {
            // Any value but -1 takes the cell out of FillBoard's random draw.
            colours[cell] = 0;
            continue;
        }
        if (HasSpecialChipKind(cell)) {
            std::vector<std::string> names;
            if (ObjectsForCellKind(names, kind)) {
                const std::string& drawn = names[Match3RandomInt(0, static_cast<int>(names.size()) - 1)];
                const int index = KindIndexOfName(drawn);
                // A drawn type that names no listed object has no kind: the cell fills like a plain one.
                if (index < 0)
                    MiniGameLog("The match-3 object type \"" + drawn +
                                "\" is not in the level's object list; its cell gets a plain chip");
                colours[cell] = index;
            } else {
                colours[cell] = -1;
            }
        }
        // A blocking cell whose layers are used up counts as plain from here on, so FillBoard
        // gives its chip the plain look and does not add it to hard_cells.
        if ((kind == kCellBlocked || kind == kCellHardBlocked || kind == kCellWall) && LayersLeft(cell) == 0)
            kinds[cell] = kCellPlain;
        std::string counter;
        if (SpecialCounterAtCell(cell, counter)) {
            // This comes last so that a counter set for the cell overrides the object drawn above.
            // A counter name without a kind leaves the earlier choice in place.
            const int index = KindIndexOfName(counter);
            if (index >= 0)
                colours[cell] = index;
        }
    }
}

namespace {

// An object of another class is deleted at once, or it would stay in the field with nobody holding
// it. Callers see null both for that and for a failed creation.
CMatch3WorldObject* MakeChipObject(const std::string& name, TActiveWorldField* field) {
    CWorldObject* object = g_worldObjectManager.CreateObject(name, 2, field, 0, false);
    if (!object)
        return nullptr;
    auto* chip = dynamic_cast<CMatch3WorldObject*>(object);
    if (!chip)
        g_worldObjectManager.DeleteObject(object);
    return chip;
}

} // namespace

void CMatch3::AttachBonusCellEffect(CMatch3WorldObject* chip) {
    if (!chip || !chip->GetDesc())
        return;
    const std::string& type = chip->Type();
    for (const TBonusesSpecArray& rule : level.bonus_special_array) {
        if (rule.type_init != type)
            continue;
        // This ends the search, so in the first game later rules for the same type are not tried.
        if (rule.no_active_collect && !second_rules)
            return;
        // The old emitter goes first, because its id is about to be overwritten and could not be
        // destroyed afterwards.
        if (chip->bonus_emitter != -1)
            g_particleManager.DestroyEmitter(chip->bonus_emitter);
        chip->bonus_emitter = g_particleManager.CreateEmitter(rule.special_bonus_cell_fx.c_str());
        chip->bonus_emitter_offset = rule.special_bonus_cell_fx_delta;
        return;
    }
}

void CMatch3::RandomizeChipStartDelay(CMatch3WorldObject* chip) {
    if (!chip || !chip->GetDesc())
        return;
    const std::string& type = chip->Type();
    // There is no stop at the first match: each rule for the type makes its own roll, and a later
    // hit sets the time again. A percent of 25 passes for rolls up to 25, about one in four.
    for (const TBonusesSpecArray& rule : level.bonus_special_array) {
        if (rule.type_init != type)
            continue;
        const float r = Match3RandomFloat(0.0f, 100.0f);
        if (rule.percent >= r)
            chip->SetActionTime(Match3RandomFloat(rule.min_limit_start, rule.max_limit_start));
    }
}

// Rules are matched by type_bonus here, not by type_init as for the effects. The score is written
// only when the result is true.
bool CMatch3::GetObjectScore(const THidingObjectDesc* d, int* score) {
    if (!d || !score)
        return false;
    for (const TBonusesSpecArray& rule : level.bonus_special_array) {
        // The second game's rule names the object by its name and gives its "max" as it stands.
        if (second_rules) {
            if (rule.type_bonus != d->name)
                continue;
            *score = rule.max;
            return true;
        }
        if (rule.type_bonus != d->type)
            continue;
        int value = rule.max;
        if (rule.no_active_collect)
            value = 0;
        // This check comes second so that it wins: a rule with max 50 and no_active_collect gives
        // 0, but 10000 if no_active_cell_spt is also set.
        if (!rule.no_active_cell_spt.empty())
            value = 10000;
        *score = value;
        return true;
    }
    return false;
}

// Works in three passes: the fixed cells, the random colours, then the objects. All colours are
// settled before any object is made, so the run test can see fixed chips further down the board as
// well as the cells already drawn.
void CMatch3::FillBoard() {
    if (!board_field) {
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        board_field = g_worldObjectManager.AddField(layout, this);
    }
    const int n = CellCount();
    chips.assign(static_cast<size_t>(n), nullptr);
    hidden_objects.assign(static_cast<size_t>(n), nullptr);
    hard_cells.clear();
    if (loaded_from_save)
        level.gun_default_strings = 0;
    std::vector<int> colours(static_cast<size_t>(n), -1);
    std::vector<int> kinds = cells;
    AssignSpecialChips(colours, kinds);
    const std::vector<int> candidates = PlainCandidates();
    for (int cell = 0; cell < n; ++cell) {
        if (colours[cell] != -1 || kinds[cell] <= 0 || kinds[cell] == kCellGap)
            continue;
        std::vector<int> fit;
        for (int c : candidates)
            if (CanPlaceWithoutMatch(colours, cell, c))
                fit.push_back(c);
        // If no candidate fits, the colour stays -1 and the next loop passes the cell over, so it
        // starts without a chip.
        if (!fit.empty())
            colours[cell] = fit[Match3RandomInt(0, static_cast<int>(fit.size()) - 1)];
    }
    const std::vector<int>& savedColours = saved.objects_matrix;
    const bool useSaved = restored && !savedColours.empty();
    for (int cell = 0; cell < n; ++cell) {
        int colour = colours[cell];
        if (colour == -1 || kinds[cell] <= 0 || kinds[cell] == kCellGap)
            continue;
        // Saved colours count only when there is one for each cell. With any other size the
        // colours drawn above stand.
        const bool savedHere = useSaved && static_cast<int>(savedColours.size()) == n;
        if (useSaved) {
            // A cell saved empty stays empty; the second game gives it a chip all the same.
            if (savedHere && savedColours[cell] == -1 && !second_rules)
                continue;
            if (savedHere && savedColours[cell] != -1)
                colour = savedColours[cell];
        }
        // A gun board takes only saved chips here; without them it starts empty.
        if (game_type == kMatch3Gun && !(savedHere && savedColours[cell] != -1))
            continue;
        // The cell is noted before the fill test below, so a hard cell that the fill leaves empty
        // is still in hard_cells.
        if (kinds[cell] == kCellHardBlocked)
            hard_cells.insert(cell);
        if (!fill_cells.empty() && fill_cells[cell] == 0)
            continue;
        // A saved colour was not drawn from this list, so it is checked against the list before it
        // is used as an index.
        if (colour < 0 || colour >= static_cast<int>(level.random_objects.size()))
            continue;
        CMatch3WorldObject* chip = MakeChipObject(level.random_objects[colour], board_field);
        if (!chip)
            continue;
        const int effective = EffectiveCellKind(cell);
        const int look = BlockLookOfKind(kinds[cell]);
        // The count passed on is one less than the layers left: 3 left gives 2, and both 1 and 0
        // give 0. The range test relies on the blocking kinds having neighbouring values.
        const int layerCount =
            cells[cell] >= kCellBlocked && cells[cell] <= kCellWall ? std::max(LayersLeft(cell) - 1, 0) : 0;
        // Shared by the visible chip and the object hidden under it, so both get the same
        // position, look and layer count.
        auto place = [&](CMatch3WorldObject* object) {
            AttachBonusCellEffect(object);
            object->colour = colour;
            object->idle_min = level.min_time_limit;
            object->idle_max = level.max_time_limit;
            object->alpha = 0.0f;
            if ((effective != kCellBlocked && effective != kCellHardBlocked) || second_rules)
                RandomizeChipStartDelay(object);
            const qelVector at = CellCentre(cell);
            object->SetPosition(at.x, at.y);
            object->RandomizeIdleDelay();
            object->AttachParticle(level.accept_particle);
            object->SetMatchState(look, layerCount);
        };
        place(chip);
        chips[cell] = chip;
        std::string hiddenName;
        if (LayersLeft(cell) > 0 && SpecialObjectAtCell(cell, hiddenName)) {
            if (CMatch3WorldObject* hidden = MakeChipObject(hiddenName, board_field)) {
                place(hidden);
                // This must follow place, which has just given the hidden object the colour of the
                // chip above it.
                hidden->colour = KindIndexOfName(hiddenName);
                hidden->under_layer = true;
                hidden_objects[cell] = hidden;
            }
        }
    }
}

// With an empty name a plain kind is drawn without any run test, so a refill may create runs. A
// given name is used as it is, even if it has no kind in the level's list. The slot is overwritten
// without a look at its old chip; SpawnAtEdgeCell calls this only for an empty one.
CMatch3WorldObject* CMatch3::CreateChip(int cell, const std::string& name) {
    if (!IsInside(cell) || columns <= 0)
        return nullptr;
    int kind = -1;
    std::string objectName = name;
    if (!name.empty()) {
        kind = KindIndexOfName(name);
    } else {
        // No kind can be drawn from an empty list: nothing is created.
        const std::vector<int> candidates = PlainCandidates();
        if (candidates.empty())
            return nullptr;
        kind = candidates[Match3RandomInt(0, static_cast<int>(candidates.size()) - 1)];
        objectName = level.random_objects[kind];
    }
    if (!board_field) {
        TWorldField layout;
        layout.rect = {0, 0, 1024, 768};
        board_field = g_worldObjectManager.AddField(layout, this);
    }
    CMatch3WorldObject* chip = MakeChipObject(objectName, board_field);
    if (!chip)
        return nullptr;
    AttachBonusCellEffect(chip);
    RandomizeChipStartDelay(chip);
    chip->colour = kind;
    chip->idle_min = level.min_time_limit;
    chip->idle_max = level.max_time_limit;
    const qelVector at = CellCentre(cell);
    chip->SetPosition(at.x, at.y);
    chip->AttachParticle(level.accept_particle);
    chip->RandomizeIdleDelay();
    // The slots may not match the board yet if FillBoard has not run for it, and the write below
    // needs the cell to exist.
    if (static_cast<int>(chips.size()) != CellCount())
        chips.resize(static_cast<size_t>(CellCount()), nullptr);
    chips[cell] = chip;
    chip->SetMatchState(BaseStateOfKind(EffectiveCellKind(cell)), LayerIndex(cell));
    return chip;
}
