// The sliding fifteen and the picture swap.
#include "minigames/tile_games.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "games/trace_sink.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/progress_text.h"
#include "support/draw_helpers.h"

#include <set>
#include <string>
#include <utility>

namespace {
// Seconds that must pass at the start before Update reads any input.
constexpr float kTileInputPause = 0.3f;
// Used when the description gives a step of 0, which would otherwise leave a slide without
// movement.
constexpr float kTileDefaultStep = 150.0f;

// The engine's random draw, both bounds included.
int RandomBetween(int low, int high) {
    EngineRef qel;
    const int value = qel->Random_NextInt(low, high);
    return value;
}
} // namespace

// An index out of range or a picture that was not found leaves the present look alone, so
// currentSprite does not become null merely because an optional picture is missing.
void TTileCell::ShowSprite(int n) {
    if (n < 0 || n >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(n)])
        return;
    spriteIndex = n;
    currentSprite = sprites[static_cast<size_t>(n)].get();
}

// Each cell owns its sprite copies, so clearing the list frees them.
CTileBoardGame::~CTileBoardGame() {
    tiles.clear();
    SetHintButtonState(0);
}

bool CTileBoardGame::Init() {
    return CFieldMiniGame::Init();
}

// Cuts the home picture into a grid, with one cell for each slot in reading order. A missing home
// picture counts as success with no tiles; only a grid that cannot be cut is refused. Cells are
// appended, so the list must be empty beforehand, which LoadDescription checks.
bool CTileBoardGame::BuildTiles() {
    qelSprite* home = FindMiniGameSprite(words.Puzzle.inactive_image);
    if (!home)
        return true;
    columns = words.Puzzle.field_data.width;
    rows = words.Puzzle.field_data.height;
    // The guards keep a zero count out of the division. Whole division drops the remainder: a
    // picture 402 wide in 4 columns gives cells of 100, and its last 2 units belong to no tile.
    cellWidth = columns > 0 ? static_cast<int>(home->width) / columns : 0;
    cellHeight = rows > 0 ? static_cast<int>(home->height) / rows : 0;
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        MiniGameLog("The tile board " + words.Puzzle.inactive_image + " of " + std::to_string(columns) +
                    " x " + std::to_string(rows) + " tiles makes no tiles; the description is refused");
        // With the sizes back at zero, TileSlotAtPoint finds no slot and no half-read grid stays
        // behind.
        columns = rows = cellWidth = cellHeight = 0;
        return false;
    }
    qelSprite* looks[3] = {home, FindMiniGameSprite(words.Puzzle.active_image),
                           FindMiniGameSprite(words.Puzzle.over_image)};
    const qelVector origin = TileOrigin();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            TTileCell cell;
            const float x = static_cast<float>(c * cellWidth);
            const float y = static_cast<float>(r * cellHeight);
            cell.position = origin + qelVector(x, y);
            // The number of cells so far is the slot number: with 4 columns, row 1 and column 2
            // give 6. Equal slotIndex and pieceId mean the tile is home, so a new board starts
            // solved until it is shuffled or loaded.
            cell.slotIndex = cell.pieceId = static_cast<int>(tiles.size());
            for (size_t k = 0; k < 3; ++k) {
                if (!looks[k])
                    continue;
                // Each tile gets its own copy, because the texture rectangle set next differs from
                // tile to tile. The offsets are added to the picture's own tx and ty, so a picture
                // that is itself part of a larger texture is cut correctly.
                cell.sprites[k] = std::make_unique<qelSprite>(*looks[k]);
                cell.sprites[k]->SetTextureRect(looks[k]->tx + x, looks[k]->ty + y,
                                                static_cast<float>(cellWidth),
                                                static_cast<float>(cellHeight));
                // With the hot spot at zero, the cell's position is its top left corner, which is
                // what TileSlotAtPoint assumes.
                cell.sprites[k]->hotX = cell.sprites[k]->hotY = 0.0f;
            }
            cell.currentSprite = cell.sprites[0].get();
            // Moving the cell hands over the owning pointers but not the sprites' addresses, so
            // currentSprite remains valid.
            tiles.push_back(std::move(cell));
        }
    }
    return true;
}

bool CTileBoardGame::LoadDescription(const std::string& file) {
    bool loaded = CBoardPuzzle::LoadDescription(file);
    // Tiles that already exist are kept, so reading a description again does not undo their
    // arrangement.
    if (loaded && tiles.empty())
        loaded = BuildTiles();
    return loaded;
}

bool CGameNewTag::LoadDescription(const std::string& file) {
    if (!CTileBoardGame::LoadDescription(file))
        return false;
    // No picture builds no tiles at all, which is not this fault.
    if (tiles.empty() || TileCount() > kBlank)
        return true;
    MiniGameLog("The sliding fifteen \"" + file + "\" has a board of " + std::to_string(columns) + " x " +
                std::to_string(rows) + " tiles, without tile " + std::to_string(kBlank) +
                " to leave blank; it is not loaded");
    // The finished grid is taken down again, so the refused board shows nothing and a later load
    // can build its tiles afresh.
    tiles.clear();
    columns = rows = cellWidth = cellHeight = 0;
    return false;
}

void CTileBoardGame::RefreshTileLook(int slot) {
    if (slot < 0 || slot >= TileCount())
        return;
    TTileCell& cell = tiles[static_cast<size_t>(slot)];
    // The look depends only on whether the tile is home, so this also removes the lit look left by
    // hovering or picking.
    cell.ShowSprite(cell.pieceId == cell.slotIndex ? kTileHome : kTileAway);
}

// Trades the contents of two slots: pictures, piece number, current look and slide target.
// Position and slotIndex stay with the slot. After swapping slots 0 and 5 of a solved board, slot
// 0 holds piece 5 at slot 0's place. Equal or invalid slots are ignored, which the shuffles make
// use of.
void CTileBoardGame::SwapTileSlots(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= TileCount() || b >= TileCount())
        return;
    TTileCell& x = tiles[static_cast<size_t>(a)];
    TTileCell& y = tiles[static_cast<size_t>(b)];
    std::swap(x.sprites, y.sprites);
    std::swap(x.pieceId, y.pieceId);
    std::swap(x.spriteIndex, y.spriteIndex);
    // This pointer refers to one of the cell's own sprites, so it has to travel with them.
    std::swap(x.currentSprite, y.currentSprite);
    std::swap(x.slideTarget, y.slideTarget);
    RefreshTileLook(a);
    RefreshTileLook(b);
}

int CTileBoardGame::TileSlotAtPoint(const qelVector& point) const {
    if (cellWidth <= 0 || cellHeight <= 0)
        return -1;
    const qelVector origin = TileOrigin();
    const float dx = point.x - origin.x;
    const float dy = point.y - origin.y;
    // Negative offsets are refused before the conversion, which rounds towards zero and would put
    // -0.5 into column 0.
    if (dx < 0.0f || dy < 0.0f)
        return -1;
    const int column = static_cast<int>(dx) / cellWidth;
    const int row = static_cast<int>(dy) / cellHeight;
    // Without the column test, a point to the right of the board would be counted into the next
    // row. With cells of 100 x 100 and 4 columns, an offset of (250,130) gives column 2, row 1 and
    // slot 6.
    if (column >= columns || row >= rows)
        return -1;
    return column + columns * row;
}

// A board without tiles also counts as home, since no tile contradicts it.
bool CTileBoardGame::AllTilesHome() const {
    for (const TTileCell& cell : tiles)
        if (cell.pieceId != cell.slotIndex)
            return false;
    return true;
}

// Needs firstSlot and secondSlot to be valid, as they are used unchecked. Each tile's target is
// the other's resting place, read before Update moves either one.
void CTileBoardGame::StartSlide() {
    TTileCell& first = tiles[static_cast<size_t>(firstSlot)];
    TTileCell& second = tiles[static_cast<size_t>(secondSlot)];
    first.slideTarget = second.position;
    second.slideTarget = first.position;
    slideMode = kSliding;
}

// At rest it follows the pointer and passes clicks to OnSlotClicked; during a slide it only moves
// the two chosen tiles. A click that starts a slide gets its first step in the same update. An
// open dialog pauses both, while the hint button is still refreshed.
void CTileBoardGame::Update(float dt) {
    if (!IsAnyDialogOpen()) {
        if (!PastStartGuard(dt, kTileInputPause))
            return;
        const TMiniGameInput input = ReadMiniGameInput();
        // The slot lit in the previous update gets its plain look back before the pointer is read
        // again; picked slots stay lit.
        if (hoveredSlot >= 0 && hoveredSlot != firstSlot && hoveredSlot != secondSlot)
            RefreshTileLook(hoveredSlot);
        if (slideMode == 0) {
            const int d = TileSlotAtPoint(input.mouse);
            if (d >= 0 && d < TileCount()) {
                tiles[static_cast<size_t>(d)].ShowSprite(kTileLit);
                // ApplyElementCursor takes an element and tiles are not elements, so a temporary
                // one carries the cursor name.
                TTemplateElement pointer;
                pointer.cursor = words.cursor;
                ApplyElementCursor(&pointer);
            }
            hoveredSlot = d;
            if (input.pressed && d >= 0 && d < TileCount())
                OnSlotClicked(d);
        }
        if (slideMode == kSliding && firstSlot >= 0 && secondSlot >= 0) {
            const float step = words.step != 0.0f ? words.step : kTileDefaultStep;
            const float speed = step * dt * 333.0f;
            // Both picks on one slot mean the choice was taken back: the tile loses its lit look
            // and no exchange follows.
            if (firstSlot == secondSlot) {
                RefreshTileLook(firstSlot);
                firstSlot = secondSlot = -1;
                slideMode = 0;
            } else {
                TTileCell& first = tiles[static_cast<size_t>(firstSlot)];
                TTileCell& second = tiles[static_cast<size_t>(secondSlot)];
                // Both results are stored before the test, so the second tile moves even while the
                // first is still under way.
                const bool a = StepPointTowards(first.position, first.slideTarget, speed, dt);
                const bool b = StepPointTowards(second.position, second.slideTarget, speed, dt);
                OnSlideFrame();
                if (!a && !b) {
                    // The slide left each cell on the other's place. Swapping the positions back
                    // returns every slot to its own place, and SwapTileSlots then moves the
                    // contents across, so the picture does not jump.
                    std::swap(first.position, second.position);
                    SwapTileSlots(firstSlot, secondSlot);
                    RefreshTileLook(firstSlot);
                    RefreshTileLook(secondSlot);
                    firstSlot = secondSlot = -1;
                    slideMode = 0;
                    // The result is settled before OnSwapDone, so a derived game already sees the
                    // new value there.
                    solved = AllTilesHome();
                    OnSwapDone();
                }
            }
        }
    }
    ShowHintForSolved();
}

void CTileBoardGame::Render() {
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    auto draw = [&](const TTileCell& cell) {
        if (cell.currentSprite && DrawsTile(cell))
            DrawSpriteEx(cell.currentSprite, cell.position.x, cell.position.y, 0.0f, 1.0f, 0.0f, &colour);
    };
    for (const TTileCell& cell : tiles)
        draw(cell);
    // The chosen tiles are drawn once more at the end, so a sliding tile passes over its
    // neighbours whatever its slot number.
    for (int slot : {firstSlot, secondSlot})
        if (slot >= 0 && slot < TileCount())
            draw(tiles[static_cast<size_t>(slot)]);
}

// Stores the piece number of each slot in slot order; a solved board of four gives 0 1 2 3.
// Contents trade only at the end of a slide, so a save made during one holds the arrangement from
// before it.
std::string CTileBoardGame::SerializeState() {
    TSerializeIntArray record;
    for (const TTileCell& cell : tiles)
        record.int_array.push_back(cell.pieceId);
    return SerializeRecord(record);
}

bool CTileBoardGame::DeserializeState(const std::string& text) {
    // With no saved text the board is shuffled for a new game. The result is still false, because
    // nothing was loaded.
    if (text.empty()) {
        ShuffleTiles();
        return false;
    }
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a tile board"))
        return false;
    if (record.int_array.empty())
        return true;
    // Each saved number must name a tile of this board, once: anything else would give two slots the
    // same pictures or leave a slot without a tile.
    std::set<int> seen;
    for (int id : record.int_array)
        if (id < 0 || id >= TileCount() || !seen.insert(id).second) {
            MiniGameLog("The saved tile board does not hold each of its " + std::to_string(TileCount()) +
                        " tiles once; it is not loaded");
            return false;
        }
    // The numbers are already known to be distinct and in range, so an equal count means each tile
    // appears exactly once. The rebuild below depends on that.
    if (static_cast<int>(record.int_array.size()) != TileCount()) {
        MiniGameLog("The saved tile board holds " + std::to_string(record.int_array.size()) + " tiles, not " +
                    std::to_string(TileCount()) + "; it is not loaded");
        return false;
    }
    // Slot i takes tile id[i], with its own pictures, from wherever it lies now.
    std::vector<TTileCell> old = std::move(tiles);
    tiles.clear();
    // Finds a tile by its piece number. The pointers lead into old, which must not change its size
    // while they are in use.
    std::vector<TTileCell*> byPiece(old.size(), nullptr);
    for (TTileCell& cell : old)
        byPiece[static_cast<size_t>(cell.pieceId)] = &cell;
    for (size_t i = 0; i < old.size(); ++i) {
        TTileCell cell;
        // The sprites are moved and not copied, which works because each piece is asked for once.
        // Position and slotIndex come from slot i, as in SwapTileSlots.
        cell.sprites = std::move(byPiece[static_cast<size_t>(record.int_array[i])]->sprites);
        cell.position = old[i].position;
        cell.slotIndex = static_cast<int>(i);
        cell.pieceId = record.int_array[i];
        tiles.push_back(std::move(cell));
    }
    for (int i = 0; i < TileCount(); ++i) {
        // The first picture is the starting look, since RefreshTileLook changes nothing when the
        // wanted picture is missing and the new cell has no current one yet.
        tiles[static_cast<size_t>(i)].currentSprite = tiles[static_cast<size_t>(i)].sprites[0].get();
        RefreshTileLook(i);
    }
    firstSlot = secondSlot = hoveredSlot = -1;
    slideMode = 0;
    solved = AllTilesHome();
    return true;
}

// ---- the sliding fifteen ----

int CGameNewTag::FindBlankSlot() const {
    for (const TTileCell& cell : tiles)
        if (cell.pieceId == kBlank)
            return cell.slotIndex;
    return -1;
}

bool CGameNewTag::IsNextToBlank(int d) const {
    const int b = FindBlankSlot();
    if (d < 0 || d >= TileCount() || b < 0 || d == b)
        return false;
    return d == b - 4 || d == b - 1 || d == b + 1 || d == b + 4;
}

void CGameNewTag::ShuffleTiles() {
    const int n = TileCount();
    if (n == 0)
        return;
    // Sixteen tiles give 5 * 15 = 75 draws. A draw of two equal slots is used up without a swap.
    for (int k = 0; k < 5 * (n - 1); ++k) {
        const int a = RandomBetween(0, n - 1);
        const int b = RandomBetween(0, n - 1);
        if (a != b)
            SwapTileSlots(a, b);
    }
}

// One click is enough, because the partner is always the blank: the clicked tile becomes the first
// slot, the blank the second, and the slide begins at once. Tiles that IsNextToBlank rejects do
// nothing.
void CGameNewTag::OnSlotClicked(int d) {
    if (!IsNextToBlank(d))
        return;
    if (firstSlot == -1) {
        tiles[static_cast<size_t>(d)].ShowSprite(kTileLit);
        firstSlot = d;
    }
    const int blank = FindBlankSlot();
    if (firstSlot >= 0 && blank >= 0) {
        secondSlot = blank;
        tiles[static_cast<size_t>(blank)].ShowSprite(kTileLit);
        StartSlide();
    }
}

// ---- the picture swap ----

void CGamePuzzle::ShuffleTiles() {
    const int n = TileCount();
    // Fewer than two tiles can never all be away from home, so the loop below would not end.
    if (n < 2)
        return;
    for (;;) {
        // A draw may be n, one past the last slot; SwapTileSlots ignores such a pair and the loop
        // draws again.
        const int a = RandomBetween(0, n);
        const int b = RandomBetween(0, n);
        if (a != b)
            SwapTileSlots(a, b);
        // The shuffle ends only when no tile is home. For three tiles, 1 2 0 is accepted, but 1 0
        // 2 is not, because piece 2 is still in slot 2.
        bool anyHome = false;
        for (const TTileCell& cell : tiles)
            anyHome = anyHome || cell.pieceId == cell.slotIndex;
        if (!anyHome)
            return;
    }
}

// The first click picks a tile, the second picks its partner, and any two tiles may trade. Update
// passes only valid slots, so d is used unchecked.
void CGamePuzzle::OnSlotClicked(int d) {
    if (firstSlot == -1) {
        tiles[static_cast<size_t>(d)].ShowSprite(kTileLit);
        firstSlot = d;
    } else if (secondSlot == -1) {
        tiles[static_cast<size_t>(d)].ShowSprite(kTileLit);
        secondSlot = d;
        // The same tile was clicked twice. Only the mode is set, without slide targets, and Update
        // then drops the choice.
        if (d == firstSlot)
            slideMode = kSliding;
        else
            StartSlide();
    }
}

// Update calls this once for each frame of a slide, including the frame in which the tiles arrive.
void CGamePuzzle::OnSlideFrame() {
    PlayMiniGameSound(words.Puzzle.user_sound1);
}

void CGamePuzzle::OnSwapDone() {
    PlayMiniGameSound(words.Puzzle.user_sound2);
}

// Gives the piece numbers in slot order, so a trace shows the arrangement itself; during a slide
// it is still the old one.
std::string CTileBoardGame::TilesProgressText() const {
    std::string text;
    for (const TTileCell& tile : tiles) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(tile.pieceId);
    }
    return text + progress_text::Hint();
}

void CTileBoardGame::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("swap", TilesProgressText());
}

void CGameNewTag::DescribeProgress(ITraceSink& sink) const {
    sink.Progress("fifteen", TilesProgressText());
}
