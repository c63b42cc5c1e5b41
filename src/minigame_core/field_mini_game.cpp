// CFieldMiniGame: grid geometry, scrambling, piece sprites, swaps with their animated moves, the phases of
// the window game and the field's saved state.
#include "minigame_core/field_mini_game.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "gui/base_gui.h"
#include "gui/game_screen.h"
#include "gui/hint_button.h"
#include "gui/inventory.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "profiles/player_progress.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "schemas/minigame_saves.h"
#include "support/draw_helpers.h"
#include "support/geometry.h"
#include "support/localization.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Runs a puzzle whose field is cut into a square grid, where each cell holds a numbered piece that
// is home in the cell of the same index. ShuffleField fills the arrangement, PlacePieceSprites
// turns it into cells with sprites, and SwapPieces exchanges two pieces and starts two moves that
// Update carries on through AdvanceMoves. The profile's counter for the game selects the phase:
// top view, puzzle or inside view. Saving writes the cells but loading fills the arrangement, so
// PlacePieceSprites has to run before the cells show a loaded field.
qelVector TFieldGrid::CellCorner(int column, int row) const {
    return qelVector(position.x + static_cast<float>(column * cellWidth),
                     position.y + static_cast<float>(row * cellHeight));
}

int TFieldGrid::CellIndex(int column, int row) const {
    return GridCellToIndex(column, row, columns, rows);
}

TFieldGrid FieldGridOf(const TMiniGameField& field) {
    TFieldGrid grid;
    grid.position = field.position;
    const int n = PiecesPerSide(field.segments);
    // The piece count is tested first, which keeps the divisions from dividing by 0. A field too
    // small for its pieces gets a grid with only its position set; users of the grid test columns
    // for that.
    if (n <= 0 || field.width / n <= 0 || field.height / n <= 0)
        return grid;
    grid.columns = grid.rows = n;
    // Whole pixels only: a width of 100 with 3 pieces a side gives cells of 33, and the last pixel
    // column belongs to no cell.
    grid.cellWidth = field.width / n;
    grid.cellHeight = field.height / n;
    return grid;
}

// The largest n whose square fits into segments: 9 and 10 both give 3, 8 gives 2. The
// floating-point root is only a first estimate that the two loops correct, and 64 bits keep (n +
// 1) squared from overflowing near the largest int.
int PiecesPerSide(int segments) {
    if (segments <= 0)
        return 0;
    long long n = static_cast<long long>(std::sqrt(static_cast<double>(segments)));
    while ((n + 1) * (n + 1) <= segments)
        ++n;
    while (n * n > segments)
        --n;
    return static_cast<int>(n);
}

qelSprite* TFieldCell::Sprite(int kind) const {
    // Looked up with find, so asking for a kind the cell lacks does not add an empty entry. The
    // sprite stays owned by the cell.
    auto it = sprites.find(kind);
    return it == sprites.end() ? nullptr : it->second.get();
}

CFieldMiniGame::~CFieldMiniGame() {
    // The emitters live in the particle manager and a move holds only their number, so they have
    // to be destroyed by hand.
    ClearMoveEffects();
}

bool CFieldMiniGame::Init() {
    CObjectActionGame::Init();
    particle = GetParam("particle");
    const std::string coeff = GetParam("effect_coeff");
    // The parameter is a speed of the point step (333 units per second for each unit); without it the
    // moves keep their default speed rather than standing still.
    if (!coeff.empty())
        effectCoeff = static_cast<float>(std::atof(coeff.c_str())) * 333.0f;
    effectDx = static_cast<float>(std::atof(GetParam("effect_dx").c_str()));
    effectDy = static_cast<float>(std::atof(GetParam("effect_dy").c_str()));
    // The skip button takes the place of the hint button during the puzzle; Update swaps them back
    // once the puzzle is completed. Without a profile it is enabled.
    if (CBaseGui* skip = PlayWidget("SkipMiniWindowBtn")) {
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        skip->SetEnabled(profile ? profile->settings.skip_puzzle_button : true);
        skip->SetVisible(true);
        SetHintButtonVisible(false);
    }
    if (auto* place = RightMenuChild("place_desc")) {
        const std::wstring text = record && !record->game_desc_local.empty()
                                      ? g_Localization.GetText(record->game_desc_local.c_str())
                                      : std::wstring();
        if (auto* label = dynamic_cast<CText*>(place)) {
            // Set even when empty, so that a description from an earlier game does not stay on the
            // label.
            label->SetText(text);
            if (!text.empty())
                label->SetVisible(true);
        }
    }
    return true;
}

bool CFieldMiniGame::InitCompleted() {
    // The class name in the call makes this class's own set-up run, and not that of a derived
    // game.
    CFieldMiniGame::Init();
    return true;
}

int CFieldMiniGame::ProgressCounter() {
    return record ? GameScreen().GetGameStateInProfile(record->n) : 0;
}

void CFieldMiniGame::Start(float dt) {
    if (g_MiniGameDebugFinish) {
        g_worldObjectManager.SetGameObjectsToLastState(this);
        g_MiniGameDebugFinish = false;
    }
    CBaseGame::Update(dt);
    int state = ProgressCounter();
    if (!record)
        return;
    // A top view is played at counter 0 and an inside view at 2, each only if the record names a
    // path for it. Otherwise just the base update above has run.
    const bool topView = !record->path_top.empty() && state == 0;
    const bool insideView = state == 2 && !record->path_inside.empty();
    if (!topView && !insideView)
        return;
    CObjectActionGame::Update(dt);
    // The end of the top view moves the counter on and sets the window up for the puzzle. The
    // inside view at 2 does not advance the counter here.
    if (done && state != 2) {
        g_MiniGameWindows.Host().IncrementGameCounter(record->n);
        CObjectActionGame::Update(dt);
        Init();
        // Read again after the increment, since the test for the skip button below needs the new
        // phase.
        state = ProgressCounter();
    }
    ShowWidget(PlayWidget("CloseMiniWindowBtn"), true, true);
    if (state != 1)
        ShowWidget(PlayWidget("SkipMiniWindowBtn"), false, false);
}

void CFieldMiniGame::ApplyPreObjectLists() {
    if (!record)
        return;
    for (const TActivateObj& entry : record->pre_activated_objects)
        AddActivatedObject(record->n, entry.type);
    for (const TActivateObj& entry : record->pre_iterated_objects)
        AddIteratedObject(record->n, entry.type, entry.special_iter);
    for (const TActivateObj& entry : record->pre_accepted_objects)
        AddAcceptedObject(record->n, entry.type);
}

void CFieldMiniGame::Update(float dt) {
    if (!record)
        return;
    // Once the puzzle is completed, the inside scene runs here in place of the field. fieldHidden
    // goes false on its first frame, which keeps later frames in this branch until the scene is
    // done.
    if (!g_MiniGameWindows.windowClosing && (IsCompleted() || !fieldHidden)) {
        if (!done) {
            ShowWidget(PlayWidget("CloseMiniWindowBtn"), true, true);
            if (CBaseGui* skip = PlayWidget("SkipMiniWindowBtn")) {
                ShowWidget(skip, false, false);
                SetHintButtonVisible(true);
            }
            // Still true only on the first frame of the scene, so the lists are applied once and
            // before the scene's first update.
            if (fieldHidden)
                ApplyPreObjectLists();
            CObjectActionGame::Update(dt);
            fieldHidden = false;
            if (!done)
                return;
        }
        // Reached when the scene is done, also in the same frame in which its update finishes it.
        // Completing the field alone does not set solved here.
        solved = true;
        fieldHidden = true;
        return;
    }
    const int state = ProgressCounter();
    if (state < 3 && !(state == 2 && !record->path_inside.empty())) {
        if (CBaseGui* skip = PlayWidget("SkipMiniWindowBtn")) {
            // The enabled state is renewed only at full charge; below 100 the button is shown but
            // keeps the state it had.
            if (g_PlayState.skipChargePercent >= 100.0f) {
                TProfile* profile = g_ProfileManager.GetCurrentProfile();
                skip->SetEnabled(profile ? profile->settings.skip_puzzle_button : true);
            }
            skip->SetVisible(true);
        }
    }
    AdvanceMoves(dt);
    // An item changed while the strip could not show it: the toolbar's inventory is rebuilt.
    CBaseGui* toolbar = PlayWidget("toolbar_panel");
    if (auto* inventory = dynamic_cast<CInventory*>(toolbar ? toolbar->FindChild("inventory") : nullptr))
        if (!inventory->pendingRefreshName.empty()) {
            inventory->RebuildItems();
            // Emptied so that one change causes one rebuild and not one in every frame.
            inventory->pendingRefreshName.clear();
        }
}

// Carries the running moves on and ends them in two steps. When all pieces have arrived
// movesFinished goes true, so the moving sprites are no longer drawn, but the entries stay for
// their particles. Only when no emitter is active any more are the emitters destroyed and the list
// emptied.
void CFieldMiniGame::AdvanceMoves(float dt) {
    bool allArrived = true;
    bool allQuiet = true;
    for (size_t i = 0; i < moves.size(); ++i) {
        TPieceMove& move = moves[i];
        if (move.emitter != -1)
            g_particleManager.UpdateEmitter(dt, move.emitter);
        // A true result means the piece is still on its way, so neither step of the ending can
        // happen in this frame.
        if (StepPointTowards(move.current, move.target, effectCoeff, dt)) {
            allArrived = false;
            allQuiet = false;
        } else if (move.emitter != -1 && g_particleManager.IsEmitterActive(move.emitter)) {
            allQuiet = false;
            g_particleManager.StopEmitter(move.emitter, false);
        }
        if (i == 0) {
            // The first move stands for both: the two pieces of a swap cover the same distance at
            // the same speed. With 30 of 120 pixels done the progress is 25; a move of no length
            // counts as 100 and avoids a division by 0.
            const float whole = std::hypot(move.target.x - move.start.x, move.target.y - move.start.y);
            const float done = std::hypot(move.current.x - move.start.x, move.current.y - move.start.y);
            moveProgress = whole > 0.0f ? done / whole * 100.0f : 100.0f;
        }
    }
    movesFinished = false;
    if (allArrived && !moves.empty()) {
        // Called in each frame from the arrival until the list is emptied, so its code must bear
        // being run several times for one swap.
        OnMoveEffectsFinished();
        movesFinished = true;
    }
    if (allQuiet && !moves.empty()) {
        ClearMoveEffects();
        moves.clear();
        movesFinished = false;
    }
}

// By default there is no target picture and the outputs stay untouched; Render draws one only for
// a true answer with a sprite.
bool CFieldMiniGame::GetTargetSprite(qelSprite**, qelVector*) {
    return false;
}

void CFieldMiniGame::Render() {
    CObjectActionGame::Render();
    qelSprite* sprite = nullptr;
    qelVector at;
    if (GetTargetSprite(&sprite, &at) && sprite) {
        const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
        DrawSpriteInView(sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
}

void CFieldMiniGame::RenderMoveEffects() {
    const int alpha = MiniWindowAlpha();
    const uint32_t colour = MiniWindowColour(alpha);
    for (TPieceMove& move : moves) {
        if (!movesFinished && move.sprite)
            DrawSpriteEx(move.sprite, move.current.x, move.current.y, 0.0f, 1.0f, 0.0f, &colour);
        if (move.emitter != -1) {
            g_particleManager.SetEmitterPosition(
                move.emitter, qelVector(move.current.x + effectDx, move.current.y + effectDy), true);
            // The particles grow stronger along the way and never exceed the window's alpha:
            // progress 50 gives 127, or less while the window itself is fainter.
            const int limit = std::min(alpha, static_cast<int>(moveProgress * 2.55f));
            g_particleManager.RenderEmitter(move.emitter, &limit, false);
        }
    }
}

// True just while RenderMoveEffects may draw the piece in motion. After the arrival it is false
// even though the entry is still in the list for its particles.
bool CFieldMiniGame::IsPieceMoving(int piece) const {
    if (movesFinished)
        return false;
    for (const TPieceMove& move : moves)
        if (move.piece == piece)
            return true;
    return false;
}

// Leaves the entries with their old emitter numbers, so a caller that goes on using the list must
// empty it right after, as SwapPieces and AdvanceMoves do.
void CFieldMiniGame::ClearMoveEffects() {
    for (TPieceMove& move : moves)
        if (move.emitter != -1)
            g_particleManager.DestroyEmitter(move.emitter);
}

// Answers how many of the two pieces lie home after the swap, 0 to 2. A swap already in motion is
// cut short. If either number is in no cell the answer is 0 and the cells stay as they are, but
// the sound has been started and the old moves are gone.
int CFieldMiniGame::SwapPieces(int pieceA, int pieceB, const TMiniGameField& field) {
    ClearMoveEffects();
    g_SoundManager.PlaySound("mini_games_operations", false);
    moves.clear();
    const TFieldGrid grid = FieldGridOf(field);
    auto cellA = cells.end(), cellB = cells.end();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (cellA == cells.end() && it->second.piece == pieceA)
            cellA = it;
        if (cellB == cells.end() && it->second.piece == pieceB)
            cellB = it;
    }
    if (cellA == cells.end() || cellB == cells.end())
        return 0;
    // The cells hold the final state at once and only the picture lags behind. Cell keys stay in
    // place; pieces and their sprites change cells.
    std::swap(cellA->second.piece, cellB->second.piece);
    std::swap(cellA->second.sprites, cellB->second.sprites);
    auto isHome = [&](const std::map<TCellKey, TFieldCell>::iterator& cell) {
        return grid.CellIndex(cell->first.first, cell->first.second) == cell->second.piece;
    };
    const int home = (isHome(cellA) ? 1 : 0) + (isHome(cellB) ? 1 : 0);
    auto addMove = [&](int piece, const TCellKey& from, const std::map<TCellKey, TFieldCell>::iterator& to) {
        TPieceMove move;
        move.piece = piece;
        // Only borrowed from the cell, so this sprite must not be replaced while the move is
        // running.
        move.sprite = to->second.Sprite(kPieceInactive);
        move.start = grid.CellCorner(from.first, from.second);
        move.current = move.start;
        move.target = grid.CellCorner(to->first.first, to->first.second);
        move.emitter = particle.empty() ? -1 : g_particleManager.CreateEmitter(particle.c_str());
        if (move.emitter != -1)
            g_particleManager.StartEmitter(move.emitter);
        moves.push_back(move);
    };
    // Piece B now lies in A's old cell, piece A in B's.
    addMove(pieceB, cellB->first, cellA);
    addMove(pieceA, cellA->first, cellB);
    return home;
}

// Gives each cell its own piece, or, when shuffled, another cell's piece if the field has more
// than one. Nothing is arranged for a field without pieces.
void CFieldMiniGame::ShuffleField(const TMiniGameField& field) {
    arrangement.clear();
    const int n = PiecesPerSide(field.segments);
    if (n <= 0)
        return;
    const bool shuffled = IsShuffled();
    std::vector<int> pool;
    for (int i = 0; i < field.segments; ++i)
        pool.push_back(i);
    // The engine is needed only for random numbers, so an unshuffled field does without it.
    EngineRef qel = shuffled ? EngineRef() : EngineRef::Empty();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int own = GridCellToIndex(c, r, n, n);
            bool tookOwn = false;
            // The cell's own piece is taken out of the pool before the draw so that it cannot be
            // picked, and put back afterwards for the later cells.
            if (shuffled) {
                auto it = std::find(pool.begin(), pool.end(), own);
                if (it != pool.end()) {
                    pool.erase(it);
                    tookOwn = true;
                }
            }
            if (pool.empty()) {
                // The last cell would get its own piece: it takes the first cell's instead.
                arrangement[{c, r}] = arrangement[{0, 0}];
                // On a 2 by 2 field, let cells 0, 1 and 2 take 1, 2 and 0. Only 3 is left for cell
                // 3, so it takes the 1 from cell 0, which gets the 3: the result 3, 2, 0, 1 has no
                // piece at home. A field of one piece keeps it at home.
                arrangement[{0, 0}] = own;
                return;
            }
            const int k = shuffled ? qel->Random_NextInt(0, static_cast<int>(pool.size()) - 1)
                                   : std::min(own, static_cast<int>(pool.size()) - 1);
            if (shuffled) {
                arrangement[{c, r}] = pool[static_cast<size_t>(k)];
                pool.erase(pool.begin() + k);
            } else {
                arrangement[{c, r}] = own;
            }
            if (tookOwn)
                pool.push_back(own);
        }
    }
}

// Copies the arrangement into the cells and gives each piece its sprite of this kind. Calls with
// different kinds add further looks to the same cells, while a repeated kind replaces its sprites.
void CFieldMiniGame::PlacePieceSprites(const TMiniGameField& field, int kind, qelSprite* source) {
    if (!source)
        return;
    const TFieldGrid grid = FieldGridOf(field);
    if (grid.columns <= 0)
        return;
    const float w = static_cast<float>(grid.cellWidth);
    const float h = static_cast<float>(grid.cellHeight);
    for (const auto& [key, piece] : arrangement) {
        TFieldCell& cell = cells[key];
        cell.piece = piece;
        const TGridCell at = GridIndexToCell(piece, grid.columns, grid.rows);
        // A piece number without a place in the grid is still recorded in the cell but gets no new
        // sprite.
        if (at.column < 0)
            continue;
        // The part is cut at the piece's home, not at the cell where it now lies: home column 2,
        // row 1 with cells of 64 starts 128 right and 64 down in the source. The texture is shared
        // with the source and must stay loaded as long as the pieces are drawn.
        cell.sprites[kind] = std::make_unique<qelSprite>(source->quad.tex, source->tx + at.column * w,
                                                         source->ty + at.row * h, w, h);
    }
}

TCellKey CFieldMiniGame::CellAtPoint(const TMiniGameField& field, float x, float y) const {
    const TFieldGrid grid = FieldGridOf(field);
    const float dx = x - grid.position.x;
    const float dy = y - grid.position.y;
    // Tested before the conversion to int, which rounds towards 0: half a pixel left of the field
    // would otherwise count as column 0.
    if (dx < 0.0f || dy < 0.0f || grid.columns <= 0)
        return {-1, -1};
    const int column = static_cast<int>(dx / static_cast<float>(grid.cellWidth));
    const int row = static_cast<int>(dy / static_cast<float>(grid.cellHeight));
    // The right and lower edges lie outside: with 3 columns of 50, an offset of 149 is column 2
    // and 150 is no cell.
    if (column < 0 || column >= grid.columns || row < 0 || row >= grid.rows)
        return {-1, -1};
    return {column, row};
}

bool CFieldMiniGame::LoadTopViewOf(TGame* value) {
    if (!value || value->path_top.empty())
        return false;
    // Working on a copy lets the common loader read the other path while the caller's own path
    // stays unchanged.
    TGame copy = *value;
    copy.path = value->path_top;
    return CFindObject::LoadInitialState(&copy);
}

bool CFieldMiniGame::LoadInsideViewOf(TGame* value) {
    if (!value || value->path_inside.empty())
        return false;
    TGame copy = *value;
    copy.path = value->path_inside;
    return CFindObject::LoadInitialState(&copy);
}

bool CFieldMiniGame::LoadInitialState(TGame* value) {
    if (!value)
        return false;
    // During the puzzle, at 1, the inside view is already loaded so that it can follow the
    // completed field. The loaders' answers are ignored because a game may have neither view, so
    // only a null game gives false.
    const int state = GameScreen().GetGameStateInProfile(value->n);
    if (state == 0)
        LoadTopViewOf(value);
    else if (state == 1)
        LoadInsideViewOf(value);
    return true;
}

bool CFieldMiniGame::IsSolved() {
    return UsesMiniWindowBackground() ? IsFinished() : CanClose();
}

bool CFieldMiniGame::SaveProgress(int) {
    // The puzzle phase itself is not saved here: with the counter above 0 the game must be
    // completed. The top view at 0 can be saved.
    if (!IsCompleted() && ProgressCounter() > 0)
        return false;
    TSavedGameState state;
    return CFindObject::SaveState(state);
}

bool CFieldMiniGame::SaveSerializedState(TSavedGameState& state) {
    const std::string text = SerializeState();
    // An empty text means there is nothing to save, and the state is left untouched.
    if (text.empty())
        return false;
    state.scene_text = text;
    state.state_text = text;
    state.resume_text = text;
    return true;
}

bool CFieldMiniGame::LoadSavedState2(TSavedGameState* state, bool flag) {
    if (!state)
        return false;
    const bool r = CFindObject::LoadSavedState(state, flag);
    // Since SaveProgress refuses an uncompleted puzzle past 0, a state loaded with the counter
    // past 0 is taken as a completed one.
    if (r && ProgressCounter() != 0)
        SetCompleted(true);
    // Makes Update go straight on with the unfinished scene, without applying the record's lists a
    // second time.
    if (IsCompleted() && !done)
        fieldHidden = false;
    return r;
}

// Stores column, row and piece number for each cell, in key order. Sprites are not saved; they can
// be cut again from the piece numbers.
std::string CFieldMiniGame::SerializeState() {
    std::vector<TMiniGameFieldSerialize> record;
    for (const auto& [key, cell] : cells)
        record.push_back({key.first, key.second, cell.piece});
    return SerializeRecord(record);
}

bool CFieldMiniGame::DeserializeState(const std::string& text) {
    std::vector<TMiniGameFieldSerialize> record;
    if (!DeserializeRecord(text, record, "a field mini-game"))
        return false;
    // The whole record is checked before the first write, so a refused text leaves the arrangement
    // as it was.
    const std::string fault = SavedFieldFault(record);
    if (!fault.empty()) {
        MiniGameLog(fault);
        return false;
    }
    // The old arrangement is not emptied: cells that the record does not name keep their piece.
    for (const TMiniGameFieldSerialize& cell : record)
        arrangement[{cell.x, cell.y}] = cell.i;
    return true;
}
