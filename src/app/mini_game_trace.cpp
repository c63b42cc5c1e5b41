// Trace lines of the mini-game windows, of the mini-game played as the scene, and of the scene objects'
// states.
#include "app/mini_game_trace.h"

#include "app/board_puzzle_trace.h"
#include "app/match3_trace.h"
#include "app/place_games_trace.h"
#include "app/swap_games_trace.h"
#include "app/turning_games_trace.h"
#include "controller/game_controller_state.h"
#include "controller/mini_game_windows.h"
#include "engine/utf8.h"
#include "gui/hint_button.h"
#include "minigames/brush_paint.h"
#include "minigames/helper_match.h"
#include "minigames/helper_puzzle.h"
#include "minigames/inventory_return_game.h"
#include "minigames/memory_game.h"
#include "minigames/mini_game_adapter.h"
#include "minigames/open_lock.h"
#include "minigames/press_buttons.h"
#include "minigames/puzzle_game.h"
#include "minigames/read_words.h"
#include "minigames/safe_door_games.h"
#include "minigames/scene_pairs_game.h"
#include "minigames/strange_puzzle_game.h"
#include "minigames/tile_games.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <map>
#include <set>

namespace {

struct TMiniGameTrace {
    std::set<int> openWindows;
    std::map<int, std::string> boards;
    std::map<int, bool> solved;
    // The mini-game played as the scene: its line of the last frame and its solved flag.
    std::string sceneBoard;
    bool sceneSolved = false;
};
TMiniGameTrace g_miniTrace;

// The board of a mini-game as one text: the pieces by cell index, the dials' positions, the place each of
// the door's panels wants (by place), the carried pieces' numbers and positions, or the words still to
// find. Other boards give no text.
std::string BoardText(CFieldMiniGame& game, std::string* kind) {
    std::string text;
    text = BoardPuzzleText(game, kind);
    if (!kind->empty())
        return text;
    text = TurningGamesText(game, kind);
    if (!kind->empty())
        return text;
    text = SwapGamesText(game, kind);
    if (!kind->empty())
        return text;
    text = Match3TraceText(game, kind);
    if (!kind->empty())
        return text;
    text = PlaceGameText(game, kind);
    if (!kind->empty())
        return text;
    if (auto* door = dynamic_cast<COpenDoorGame*>(&game)) {
        *kind = "door";
        for (const TTemplateElement& e : door->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.need_state);
    } else if (auto* safe = dynamic_cast<COpenSafeGame*>(&game)) {
        *kind = "safe";
        for (const TTemplateElement& e : safe->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.current_state);
    } else if (auto* match = dynamic_cast<CGameMatch3FromHidden*>(&game)) {
        // The board's update state, its locked cells, the lamps lit, and each cell's gem by kind ('.' for
        // none), rows from the top separated by '/'.
        *kind = "helpermatch";
        std::string cells;
        for (size_t i = 0; i < match->cells.size(); ++i) {
            if (i > 0 && match->columns > 0 && i % static_cast<size_t>(match->columns) == 0)
                cells += '/';
            const int k = match->cells[i].chip.kindIndex;
            cells += k >= 0 && k < 10 ? static_cast<char>('0' + k) : '.';
        }
        int locks = 0;
        for (const THelperMatchCell& cell : match->cells)
            locks += cell.lockLevel > 0 ? 1 : 0;
        text = "state " + std::to_string(match->state) + " locks " + std::to_string(locks) + " lamps " +
               std::to_string(match->lamps.LitCount()) + " board " + cells;
    } else if (auto* helper = dynamic_cast<CHelperPuzzle*>(&game)) {
        // The pieces in place, the lamps lit and the pieces waiting in the strip.
        *kind = "helper";
        text = "placed " + std::to_string(helper->placedCount) + " lamps " +
               std::to_string(helper->lampsLit) + " strip " + std::to_string(helper->strip.size());
    } else if (auto* board = dynamic_cast<CStrangePuzzleGame*>(&game)) {
        *kind = "drag";
        for (const TTemplateElement& e : board->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.index) + "@" +
                    std::to_string(static_cast<int>(e.position.x)) + "," +
                    std::to_string(static_cast<int>(e.position.y));
    } else if (auto* press = dynamic_cast<CPressButtonsGame*>(&game)) {
        // The mode (0 waiting, 1 input, 2 showing the order, 3 error) and the presses kept.
        *kind = "press";
        text = "mode " + std::to_string(press->mode) + " pressed";
        for (int k : press->pressedSequence)
            text += " " + std::to_string(k);
        text += " hint " + std::to_string(GetHintButtonState());
    } else if (auto* tiles = dynamic_cast<CTileBoardGame*>(&game)) {
        // The tile in each slot.
        *kind = dynamic_cast<CGameNewTag*>(&game) ? "fifteen" : "swap";
        for (const TTileCell& tile : tiles->tiles)
            text += (text.empty() ? "" : " ") + std::to_string(tile.pieceId);
        text += " hint " + std::to_string(GetHintButtonState());
    } else if (auto* lock = dynamic_cast<COpenLockGame*>(&game)) {
        // The lock's state (0 idle, 1 carrying, 2 parts returning, 3 opening) and its filled sockets.
        *kind = "pegs";
        text = "state " + std::to_string(lock->lockState) + " placed";
        for (const auto& [socket, part] : lock->placedParts)
            text += " " + std::to_string(socket) + ":" + std::to_string(part);
        text += " hint " + std::to_string(GetHintButtonState());
    } else if (auto* paint = dynamic_cast<CGamePaint*>(&game)) {
        // Each element's colour, and whether a brush is in hand.
        *kind = "paint";
        for (const TTemplateElement& e : paint->elements)
            text += (text.empty() ? "" : " ") + std::to_string(CGamePaint::ColourOf(e));
        text += std::string(paint->carriedBrush ? " carried" : "") + " hint " +
                std::to_string(GetHintButtonState());
    } else if (dynamic_cast<CTemplateMiniGame*>(&game)) {
        return text;
    } else if (auto* read = dynamic_cast<CReadWords*>(&game)) {
        // The letters of each row on the board, and the row fading out after it was read.
        *kind = "letters";
        for (size_t r = 0; r < read->rows.size(); ++r)
            text += (text.empty() ? "" : " ") + EncodeWord(read->GetRowText(static_cast<int>(r)));
        text += std::string(text.empty() ? "" : " ") + "fading " + std::to_string(read->fadingRow) +
                " hint " + std::to_string(GetHintButtonState());
    } else if (auto* memory = dynamic_cast<CMemoryGame*>(&game)) {
        // Each cell's card ("-" for an empty cell), a turned card marked with "*".
        *kind = "memory";
        for (CWorldObject* o : memory->cells) {
            std::string cell = o && o->GetDesc() ? o->GetDesc()->type : "-";
            if (CMemoryGame::IsTurned(o))
                cell += "*";
            text += (text.empty() ? "" : " ") + cell;
        }
        text += " hint " + std::to_string(GetHintButtonState());
    } else if (auto* words = dynamic_cast<CFindWords*>(&game)) {
        *kind = "words";
        text = "left";
        for (const std::wstring& word : words->listedWords)
            text += " " + EncodeUtf8(word);
    } else if (auto* puzzle = dynamic_cast<CPuzzleGame*>(&game)) {
        *kind = "puzzle";
        const int n = PiecesPerSide(puzzle->desc.field_data.segments);
        for (int i = 0; i < n * n; ++i) {
            auto cell = puzzle->cells.find({i % n, i / n});
            text += (text.empty() ? "" : " ") +
                    std::to_string(cell == puzzle->cells.end() ? -1 : cell->second.piece);
        }
    }
    return text;
}

// A game played on a hidden-object scene's own objects: the pairs game's objects left and its choice, the
// inventory return game's end state and the player's items.
std::string SceneGameText(CBaseGame* game, std::string* kind) {
    std::string text;
    if (auto* pairs = dynamic_cast<CFindPairMiniGame*>(game)) {
        *kind = "pairs";
        int left = 0;
        for (CWorldObject* o : g_worldObjectManager.ObjectsOf(game))
            left += o->GetDesc() && !o->GetDesc()->decor ? 1 : 0;
        text =
            "left " + std::to_string(left) + " chosen " +
            (pairs->firstObject && pairs->firstObject->GetDesc() ? pairs->firstObject->GetDesc()->type : "-");
        text += pairs->IsCompleted() ? " done" : "";
    } else if (auto* back = dynamic_cast<CRevertXO*>(game)) {
        *kind = "return";
        text = "end " + std::to_string(back->endState) + " items";
        if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
            for (const TInventoryItem& item : profile->progress.GetInventoryState(currentPlayer).items)
                text += " " + item.name + ":" + std::to_string(item.count);
        text += back->IsCompleted() ? " done" : "";
    }
    return text;
}

} // namespace

void TraceMiniGames(long frame, void (*print)(long frame, const std::string& text)) {
    std::set<int> open;
    if (currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(currentGameDesc)) {
            auto* adapter = dynamic_cast<CMiniGameAdapter*>(g_MiniGameWindows.LiveGame(n));
            if (!adapter)
                continue;
            open.insert(n);
            if (!g_miniTrace.openWindows.count(n))
                print(frame, "window " + std::to_string(n) + " open");
            std::string kind;
            const std::string board = BoardText(*adapter->Field(), &kind);
            if (!kind.empty() && board != g_miniTrace.boards[n])
                print(frame, kind + " " + std::to_string(n) + " " + board);
            g_miniTrace.boards[n] = board;
            const bool solved = adapter->Field()->solved;
            if (solved && !g_miniTrace.solved[n])
                print(frame, "mini-game " + std::to_string(n) + " solved");
            g_miniTrace.solved[n] = solved;
        }
    // A mini-game played as the scene itself: "<kind> <game> <board>" and "<kind> <game> solved".
    auto* scene = dynamic_cast<CMiniGameAdapter*>(currentGame);
    std::string kind;
    std::string board = scene ? BoardText(*scene->Field(), &kind) : std::string();
    auto* sceneGame = scene ? nullptr : dynamic_cast<CGameAdapter*>(currentGame);
    if (sceneGame)
        board = SceneGameText(sceneGame->Game(), &kind);
    const std::string line = kind.empty() ? std::string() : kind + " " + std::to_string(currentGameN);
    if (!kind.empty() && line + " " + board != g_miniTrace.sceneBoard)
        print(frame, line + " " + board);
    g_miniTrace.sceneBoard = kind.empty() ? std::string() : line + " " + board;
    const bool sceneSolved =
        !kind.empty() && (scene ? scene->Field()->solved : sceneGame->Game()->IsCompleted());
    if (sceneSolved && !g_miniTrace.sceneSolved)
        print(frame, line + " solved");
    g_miniTrace.sceneSolved = sceneSolved;
    for (int n : g_miniTrace.openWindows)
        if (!open.count(n)) {
            print(frame, "window " + std::to_string(n) + " closed");
            g_miniTrace.boards.erase(n);
            g_miniTrace.solved.erase(n);
        }
    g_miniTrace.openWindows = open;
}
