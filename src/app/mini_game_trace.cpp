// Trace lines of the mini-game windows and of the scene objects' states.
#include "app/mini_game_trace.h"

#include "controller/game_controller_state.h"
#include "controller/mini_game_windows.h"
#include "minigames/mini_game_adapter.h"
#include "minigames/puzzle_game.h"
#include "minigames/safe_door_games.h"

#include <map>
#include <set>

namespace {

struct TMiniGameTrace {
    std::set<int> openWindows;
    std::map<int, std::string> boards;
    std::map<int, bool> solved;
};
TMiniGameTrace g_miniTrace;

// The board of a window game as one text: the pieces by cell index, or the dials' positions.
std::string BoardText(CFieldMiniGame& game, std::string* kind) {
    std::string text;
    if (auto* safe = dynamic_cast<COpenSafeGame*>(&game)) {
        *kind = "safe";
        for (const TTemplateElement& e : safe->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.current_state);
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
    for (int n : g_miniTrace.openWindows)
        if (!open.count(n)) {
            print(frame, "window " + std::to_string(n) + " closed");
            g_miniTrace.boards.erase(n);
            g_miniTrace.solved.erase(n);
        }
    g_miniTrace.openWindows = open;
}
