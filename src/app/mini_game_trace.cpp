// Trace lines of the mini-game windows, of the mini-game played as the scene, and of the scene objects'
// states.
#include "app/mini_game_trace.h"

#include "controller/game_controller_state.h"
#include "controller/mini_game_windows.h"
#include "engine/utf8.h"
#include "minigames/mini_game_adapter.h"
#include "minigames/puzzle_game.h"
#include "minigames/safe_door_games.h"
#include "minigames/strange_puzzle_game.h"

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
    if (auto* door = dynamic_cast<COpenDoorGame*>(&game)) {
        *kind = "door";
        for (const TTemplateElement& e : door->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.need_state);
    } else if (auto* safe = dynamic_cast<COpenSafeGame*>(&game)) {
        *kind = "safe";
        for (const TTemplateElement& e : safe->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.current_state);
    } else if (auto* board = dynamic_cast<CStrangePuzzleGame*>(&game)) {
        *kind = "drag";
        for (const TTemplateElement& e : board->elements)
            text += (text.empty() ? "" : " ") + std::to_string(e.index) + "@" +
                    std::to_string(static_cast<int>(e.position.x)) + "," +
                    std::to_string(static_cast<int>(e.position.y));
    } else if (dynamic_cast<CTemplateMiniGame*>(&game)) {
        return text;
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
    const std::string board = scene ? BoardText(*scene->Field(), &kind) : std::string();
    const std::string line = kind.empty() ? std::string() : kind + " " + std::to_string(currentGameN);
    if (!kind.empty() && line + " " + board != g_miniTrace.sceneBoard)
        print(frame, line + " " + board);
    g_miniTrace.sceneBoard = kind.empty() ? std::string() : line + " " + board;
    const bool sceneSolved = !kind.empty() && scene->Field()->solved;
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
