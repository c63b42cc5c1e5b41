// CPuzzleGame: the description file, the scrambled field, the click-to-swap update with its scoring, the
// drawing of the pieces and the saved field.
#include "minigame_core/puzzle_game.h"

#include "engine/qel_sprite.h"
#include "games/trace_sink.h"
#include "gui/base_gui.h"
#include "gui/hint_button.h"
#include "gui/text.h"
#include "minigame_core/description_limits.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "platform/data_paths.h"
#include "profiles/achievements.h"
#include "profiles/player_progress.h"
#include "schemas/minigame_saves.h"
#include "support/data_xml.h"
#include "support/draw_helpers.h"
#include "support/geometry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tinyxml.h>

// Runs a puzzle in which the player swaps pieces on a square grid until each cell holds the piece
// whose number equals the cell's index. A description is loaded and checked first, then the pieces
// are laid out, either shuffled or from a saved text, and after that Update and Render work on the
// shared cells map each frame. Update handles the clicks, the score and the selection; Render only
// reads what Update left in hovered and selected. The grid is worked out from the description each
// time, so the description must be in place before the cells are built or judged.
const TiXmlElement* LoadDescriptionRoot(const std::string& path, const char* rootName,
                                        TiXmlDocument& document) {
    if (path.empty())
        return nullptr;
    if (!platform::IsDataPath(path)) {
        MiniGameLog("The mini-game description \"" + path +
                    "\" lies outside the data folder; it is not read");
        return nullptr;
    }
    if (!LoadXmlData(path, document)) {
        MiniGameLog("The mini-game description \"" + path + "\" cannot be read");
        return nullptr;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (!root || std::strcmp(root->Value(), rootName) != 0) {
        MiniGameLog("The mini-game description \"" + path + "\" has no \"" + rootName + "\" root");
        return nullptr;
    }
    // The root lives inside document, so it is valid only as long as the caller's document is.
    return root;
}

CPuzzleGame::CPuzzleGame() {
    gameState = 5;
}

CPuzzleGame::~CPuzzleGame() {
    // Update leaves the state at 4 while the puzzle is unsolved; putting it back to 0 keeps that
    // from outliving the game.
    SetHintButtonState(0);
}

bool CPuzzleGame::Init() {
    CFieldMiniGame::Init();
    rightMenu = PlayWidget("right_menu");
    timePerClick = GetParamInt("time_per_click");
    clickScore = GetParamInt("click_score");
    bestTime = GetParamInt("best_time");
    bestBonus = GetParamInt("best_bonus");
    secondBestTime = GetParamInt("second_best_time");
    secondBestBonus = GetParamInt("second_best_bonus");
    noBonus = GetParamInt("no_bonus");
    doubleSwapBonus = GetParamInt("double_swap_bonus");
    // Stays null when the menu or its child is missing, which is why Update tests it before each
    // use.
    placeDesc = rightMenu ? rightMenu->FindChild("place_desc") : nullptr;
    return true;
}

// Replaces desc only after every check has passed. On a failure desc is reset to an empty
// description, so no mix of an old and a new puzzle is left, while descFile and overBack keep
// their earlier values.
bool CPuzzleGame::LoadDescription(const std::string& file) {
    TiXmlDocument document;
    const TiXmlElement* root = LoadDescriptionRoot(file, "Puzzle", document);
    if (!root) {
        desc = TPuzzleDesc();
        return false;
    }
    TPuzzleDesc read;
    ReadXmlStruct(*root, read);
    if (!FieldWithinLimits(read.field_data, file)) {
        desc = TPuzzleDesc();
        return false;
    }
    // The pieces fill a square grid: with any other count some piece would have no cell to go home to.
    const int side = PiecesPerSide(read.field_data.segments);
    // For example, 16 pieces pass as 4 x 4, while 12 are refused because no whole side squared
    // gives 12.
    if (side * side != read.field_data.segments) {
        MiniGameLog("The puzzle \"" + file + "\" has " + std::to_string(read.field_data.segments) +
                    " pieces, which do not fill a square grid; it is not loaded");
        desc = TPuzzleDesc();
        return false;
    }
    desc = read;
    descFile = file;
    overBack = FindMiniGameSprite(desc.over_back_image);
    return true;
}

bool CPuzzleGame::LoadInitialState(TGame* value) {
    CFieldMiniGame::LoadInitialState(value);
    if (!value)
        return false;
    const bool loaded = LoadDescription(value->path);
    // Runs also when the description failed to load: the cells are then rebuilt from the reset
    // description, so none of an earlier puzzle stay behind. The result still reports the failure.
    BuildField();
    OnFieldBuilt();
    return loaded;
}

// Gives the cells their three looks and then their pieces from arrangement. The arrangement must
// therefore hold the wanted layout before this call, after a shuffle as after a load.
void CPuzzleGame::PlaceAllPieceSprites() {
    PlacePieceSprites(desc.field_data, kPieceInactive, FindMiniGameSprite(desc.inactive_image));
    PlacePieceSprites(desc.field_data, kPieceActive, FindMiniGameSprite(desc.active_image));
    PlacePieceSprites(desc.field_data, kPieceOver, FindMiniGameSprite(desc.over_image));
    // Cells without any piece image still hold their piece.
    for (const auto& [key, piece] : arrangement)
        cells[key].piece = piece;
}

void CPuzzleGame::BuildField() {
    cells.clear();
    ShuffleField(desc.field_data);
    PlaceAllPieceSprites();
}

// Without a back image it returns false and leaves both outputs unwritten.
bool CPuzzleGame::GetTargetSprite(qelSprite** sprite, qelVector* position) {
    qelSprite* back = FindMiniGameSprite(desc.back_image);
    if (!back)
        return false;
    *sprite = back;
    *position = desc.field_data.position + desc.back_position;
    return true;
}

// Counts the pieces resting in their own cells. A piece still moving is left out, so the progress
// text and the remaining count change only once it has landed.
int CPuzzleGame::PiecesHome() const {
    const TFieldGrid grid = FieldGridOf(desc.field_data);
    int home = 0;
    for (const auto& [key, cell] : cells)
        if (!IsPieceMoving(cell.piece) && grid.CellIndex(key.first, key.second) == cell.piece)
            ++home;
    return home;
}

// Looks only at which piece each cell holds, not at whether it is moving, so it can be true while
// PiecesHome is still below the full count.
bool CPuzzleGame::IsFinished() {
    const TFieldGrid grid = FieldGridOf(desc.field_data);
    for (const auto& [key, cell] : cells)
        if (grid.CellIndex(key.first, key.second) != cell.piece)
            return false;
    return true;
}

std::string CPuzzleGame::GetProgressText() {
    char text[64];
    std::snprintf(text, sizeof text, "(%d/%d)", PiecesHome(), desc.field_data.segments);
    return text;
}

void CPuzzleGame::Update(float dt) {
    CFieldMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    const bool down = input.held;
    if (placeDesc)
        placeDesc->SetVisible(true);
    const TFieldGrid grid = FieldGridOf(desc.field_data);
    // Judged before this frame's click is handled, so the swap that finishes the puzzle shows up
    // in solved on the next frame.
    solved = true;
    for (const auto& [key, cell] : cells)
        if (grid.CellIndex(key.first, key.second) != cell.piece)
            solved = false;
    if (solved) {
        ClearMoveEffects();
        moves.clear();
        FireBehaviorTrigger(0);
        FireBehaviorTrigger(5);
        // While a dialog is open a finished field counts as unsolved here, which also keeps the
        // hint state below at 4.
        solved = !IsAnyDialogOpen();
    }
    const TCellKey at = CellAtPoint(desc.field_data, input.mouse.x, input.mouse.y);
    hovered = -1;
    auto cell = cells.find(at);
    // A first coordinate of -1 means the mouse is off the field; the lookup also covers a grid
    // position that has no cell.
    if (at.first != -1 && cell != cells.end()) {
        const int p = cell->second.piece;
        // A piece that is already home is never hovered, selected or swapped, so correct pieces
        // stay where they are.
        if (IsPieceMisplaced(grid.CellIndex(at.first, at.second), p)) {
            hovered = p;
            // A click counts on release: the button was down last frame and is up now. The piece
            // under the mouse at the release is the one that matters, wherever the press began.
            if (buttonWasDown && !down) {
                if (CanSwapWithSelected(p)) {
                    PlayMiniGameSound(desc.user_sound1);
                    const int home = SwapPieces(selected, p, desc.field_data);
                    if (home > 0) {
                        // With combo 1, clickScore 100 and doubleSwapBonus 50, a result of 1
                        // scores 1 * 100 = 100 and leaves combo at 2. A result of 2 raises combo
                        // to 2 first, scores 2 * 100 + 50 = 250 and leaves it at 3. The combo
                        // grows even when ScoresSwaps forbids the points.
                        if (home > 1)
                            ++combo;
                        if (ScoresSwaps())
                            g_ScoreCounter.AddPoints(combo * clickScore + (home == 2 ? doubleSwapBonus : 0),
                                                     true);
                        ++combo;
                        comboTimer = static_cast<float>(timePerClick);
                    }
                    if (IsFinished()) {
                        const int t = GetPlayTimeSeconds();
                        // Both limits are exclusive. With bestTime 60 and secondBestTime 120, 59
                        // seconds earn bestBonus, 60 earn secondBestBonus and 120 earn noBonus.
                        // This bonus does not depend on ScoresSwaps.
                        g_ScoreCounter.AddPoints(t < bestTime         ? bestBonus
                                                 : t < secondBestTime ? secondBestBonus
                                                                      : noBonus,
                                                 true);
                        FireBehaviorTrigger(0);
                        FireBehaviorTrigger(5);
                    }
                    selected = -1;
                } else {
                    // Clicking the selected piece again drops the selection; clicking another one
                    // that cannot be swapped with it moves the selection there.
                    selected = selected == p ? -1 : p;
                }
            }
        }
    }
    if (placeDesc)
        placeDesc->SetVisible(true);
    // A scoring swap restarts the timer, so the combo survives only if the next one comes before
    // timePerClick has run out.
    comboTimer -= dt;
    if (comboTimer <= 0.0f)
        combo = 1;
    // Must come after the click test, which needs the button's state from the frame before.
    buttonWasDown = down;
    if (remainingWidget && listWidget) {
        if (auto* text = dynamic_cast<CText*>(remainingWidget)) {
            char number[32];
            std::snprintf(number, sizeof number, "%d", desc.field_data.segments - PiecesHome());
            text->SetText(number);
        }
    }
    SetHintButtonState(solved ? 0 : 4);
}

void CPuzzleGame::Render() {
    CFieldMiniGame::Render();
    // White with the window's alpha, so the pieces fade with the window: alpha 128 gives
    // 0x80FFFFFF.
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    const TFieldGrid grid = FieldGridOf(desc.field_data);
    for (const auto& [key, cell] : cells) {
        if (IsPieceMoving(cell.piece))
            continue;
        const bool home = grid.CellIndex(key.first, key.second) == cell.piece;
        // Being hovered or selected wins over being home or not. A cell lacking the chosen image
        // is not drawn; no other look takes its place.
        qelSprite* sprite = cell.piece == hovered || cell.piece == selected ? cell.Sprite(kPieceOver)
                            : home                                          ? cell.Sprite(kPieceInactive)
                                                                            : cell.Sprite(kPieceActive);
        if (sprite) {
            const qelVector at = grid.CellCorner(key.first, key.second);
            DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
        }
    }
    // Comes after the resting pieces, so move effects lie over them; the cover image then goes
    // over both.
    RenderMoveEffects();
    if (overBack) {
        const qelVector at = desc.field_data.position + desc.over_back_position;
        DrawSpriteEx(overBack, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour);
    }
}

// Returns an empty string for a usable record, else a whole log sentence about the first fault
// found. Passing every check means that each cell of the grid is named once and each piece is used
// once.
std::string CPuzzleGame::SavedFieldFault(const std::vector<TMiniGameFieldSerialize>& record) const {
    const TFieldGrid grid = FieldGridOf(desc.field_data);
    const int count = grid.columns * grid.rows;
    std::string fault;
    std::set<TCellKey> read;
    std::set<int> pieces;
    for (const TMiniGameFieldSerialize& cell : record) {
        std::string at = "(";
        at += std::to_string(cell.x);
        at += ", ";
        at += std::to_string(cell.y);
        at += ')';
        if (grid.CellIndex(cell.x, cell.y) < 0)
            fault = "names the cell " + at + ", which lies off its grid of " + std::to_string(grid.columns) +
                    " x " + std::to_string(grid.rows);
        else if (!read.insert({cell.x, cell.y}).second)
            fault = "names the cell " + at + " twice";
        else if (cell.i < 0 || cell.i >= count)
            fault = "puts the piece " + std::to_string(cell.i) + " in " + at + ", which is not one of its " +
                    std::to_string(count) + " pieces";
        else if (!pieces.insert(cell.i).second)
            fault = "puts the piece " + std::to_string(cell.i) + " in two cells";
        if (!fault.empty())
            break;
    }
    // Repeats and stray cells are already ruled out, so only missing cells can make the sizes
    // differ: eight entries for a 3 x 3 grid give "holds 8 of its 9 cells".
    if (fault.empty() && static_cast<int>(read.size()) != count)
        fault = "holds " + std::to_string(read.size()) + " of its " + std::to_string(count) + " cells";
    return fault.empty()
               ? fault
               : "The saved field of the puzzle \"" + descFile + "\" " + fault + "; it is not loaded";
}

bool CPuzzleGame::SaveState(TSavedGameState& state) {
    return SaveSerializedState(state);
}

bool CPuzzleGame::LoadSavedState(TSavedGameState* state, bool fromOpening) {
    if (!state)
        return false;
    CFindObject::LoadSavedState(state, fromOpening);
    // A state saved without a path falls back to the path of the game's own record.
    const std::string path = state->game_path.empty() && record ? record->path : state->game_path;
    // Comes before the saved text is read, because the layout of the sprites is worked out from
    // the description.
    if (!LoadDescription(path))
        return false;
    const bool read = DeserializeState(state->scene_text);
    // The cells are replaced only after a good read; otherwise they stay as they were and the
    // result is false, though OnFieldBuilt still runs.
    if (read) {
        cells.clear();
        PlaceAllPieceSprites();
    }
    OnFieldBuilt();
    return read;
}

// The run trace's line: the piece in each cell by cell index, -1 for an empty cell.
void CPuzzleGame::DescribeProgress(ITraceSink& sink) const {
    std::string text;
    const int n = PiecesPerSide(desc.field_data.segments);
    for (int i = 0; i < n * n; ++i) {
        // Turns the index into column and row: with n = 3, index 7 is column 1, row 2. Going by
        // index rather than through the map keeps the order row by row and lets missing cells
        // show.
        auto cell = cells.find({i % n, i / n});
        if (!text.empty())
            text += ' ';
        text += std::to_string(cell == cells.end() ? -1 : cell->second.piece);
    }
    sink.Progress("puzzle", text);
}
