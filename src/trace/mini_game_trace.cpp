// Trace lines of the mini-game windows and of the game played as the scene; each game describes its own
// state (DescribeProgress).
#include "trace/mini_game_trace.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "games/game_adapter.h"
#include "games/trace_sink.h"
#include "minigame_core/field_mini_game.h"
#include "minigame_core/mini_game_adapter.h"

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

// What a game tells the trace: its kind and the text of its state, both empty when it describes nothing.
struct TDescribed final : ITraceSink {
    std::string kind;
    std::string text;
    void Progress(const std::string& k, const std::string& t) override {
        kind = k;
        text = t;
    }
};

TDescribed Describe(const CBaseGame& game) {
    TDescribed described;
    game.DescribeProgress(described);
    return described;
}

} // namespace

void TraceMiniGames(long frame, void (*print)(long frame, const std::string& text)) {
    std::set<int> open;
    if (g_PlayState.currentGameDesc)
        for (auto& [n, record] : g_MiniGameWindows.OpenSubGames(g_PlayState.currentGameDesc)) {
            // Every window game tells when its window opens and closes; the field games also their boards.
            IAdventureGame* live = g_MiniGameWindows.LiveGame(n);
            if (!live)
                continue;
            open.insert(n);
            if (!g_miniTrace.openWindows.count(n))
                print(frame, "window " + std::to_string(n) + " open");
            auto* adapter = dynamic_cast<CMiniGameAdapter*>(live);
            if (!adapter)
                continue;
            const TDescribed described = Describe(*adapter->Field());
            const std::string& board = described.text;
            if (!described.kind.empty() && board != g_miniTrace.boards[n])
                print(frame, described.kind + " " + std::to_string(n) + " " + board);
            g_miniTrace.boards[n] = board;
            const bool solved = adapter->Field()->solved;
            if (solved && !g_miniTrace.solved[n])
                print(frame, "mini-game " + std::to_string(n) + " solved");
            g_miniTrace.solved[n] = solved;
        }
    // A mini-game played as the scene itself: "<kind> <game> <board>" and "<kind> <game> solved".
    auto* scene = dynamic_cast<CMiniGameAdapter*>(g_PlayState.currentGame);
    auto* sceneGame = scene ? nullptr : dynamic_cast<CGameAdapter*>(g_PlayState.currentGame);
    TDescribed described;
    if (scene)
        described = Describe(*scene->Field());
    else if (sceneGame && sceneGame->Game())
        described = Describe(*sceneGame->Game());
    const std::string& kind = described.kind;
    const std::string& board = described.text;
    const std::string line =
        kind.empty() ? std::string() : kind + " " + std::to_string(g_PlayState.currentGameN);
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
