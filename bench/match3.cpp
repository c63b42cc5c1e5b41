// The match-3 board's run finder plus one full cascade settle (runs resolved, chips gone, falls, new
// chips at the top, again until no run is left) on a 10 x 10 board laid with several runs, through the
// game's rules on the real world-object manager, against the same rules on a plain flat array of colours,
// in interleaved rounds. Prints "match3: engine/flat=R" (the median of the rounds' ratios) and, for the
// record, the game's finder, hint and settle times on 10 x 10 and 20 x 20 boards.
#include "bench_support.h"
#include "engine/qel_impl.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "xmlbind/xmlbind.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColours = 4;
const char* const kNames[kColours] = {"red", "green", "blue", "yellow"};

// Animations that end a pass on every update, so a chip's look plays out within one frame.
class BenchMedia : public IWorldMedia {
public:
    int CreateAnimation(const std::string& name) override { return name.empty() ? -1 : next++; }
    bool UpdateAnimation(int, float) override { return true; }
    int next = 1;
};

class BenchGame : public IWorldGame {
public:
    CBaseGame* CurrentGame() override { return current; }
    CBaseGame* current = nullptr;
};

BenchMedia g_media;
BenchGame g_game;

template <class T> std::string XmlOf(const char* root, const T& record) {
    TiXmlElement element(root);
    WriteXmlStruct(element, record);
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

// A board of n x n colours: a pattern without runs with several runs laid over it.
std::vector<int> Pattern(int n) {
    std::vector<int> colours(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            colours[static_cast<size_t>(r * n + c)] = (c + 2 * r) % kColours;
    auto set = [&](int c, int r, int colour) { colours[static_cast<size_t>(r * n + c)] = colour; };
    for (int k = 0; k + 4 <= n; k += 4) {
        set(k + 1, k, 3), set(k + 2, k, 3), set(k + 3, k, 3);
        set(k, k + 2, 1), set(k, k + 3, 1);
        set(n - 1 - k, k + 1, 2), set(n - 1 - k, k + 2, 2), set(n - 1 - k, k + 3, 2);
    }
    return colours;
}

// ---- the same rules on a flat array ----

struct TFlatBoard {
    int n = 0;
    std::vector<int> colours;
    uint32_t seed = 1;

    int At(int c, int r) const { return colours[static_cast<size_t>(r * n + c)]; }
    // Columns, then rows: the first longest run of three or more of each line; true when any.
    bool Find(std::vector<int>& cleared) {
        cleared.clear();
        auto line = [&](auto cellAt) {
            int run = 1, best = 1, bestEnd = -1;
            for (int i = 0; i < n; ++i) {
                const int colour = colours[static_cast<size_t>(cellAt(i))];
                run = colour >= 0 && i > 0 && colours[static_cast<size_t>(cellAt(i - 1))] == colour ? run + 1
                                                                                                    : 1;
                if (colour >= 0 && run >= 3 && run > best) {
                    best = run;
                    bestEnd = i;
                }
            }
            for (int i = bestEnd - best + 1; bestEnd >= 0 && i <= bestEnd; ++i)
                cleared.push_back(cellAt(i));
        };
        for (int c = 0; c < n; ++c)
            line([&](int r) { return r * n + c; });
        for (int r = 0; r < n; ++r)
            line([&](int c) { return r * n + c; });
        return !cleared.empty();
    }
    void Settle() {
        std::vector<int> cleared;
        while (Find(cleared)) {
            for (int cell : cleared)
                colours[static_cast<size_t>(cell)] = -1;
            // Gravity a step at a time, then a new colour at the top of each column with a hole.
            for (bool moved = true; moved;) {
                moved = false;
                for (int r = n - 2; r >= 0; --r)
                    for (int c = 0; c < n; ++c)
                        if (At(c, r) >= 0 && At(c, r + 1) < 0) {
                            colours[static_cast<size_t>((r + 1) * n + c)] = At(c, r);
                            colours[static_cast<size_t>(r * n + c)] = -1;
                            moved = true;
                        }
                for (int c = 0; c < n; ++c)
                    if (At(c, 0) < 0) {
                        seed = seed * 1103515245u + 12345u;
                        colours[static_cast<size_t>(c)] = static_cast<int>((seed >> 8) % kColours);
                        moved = true;
                    }
            }
        }
    }
};

// ---- the game ----

struct TGameBoard {
    std::unique_ptr<CMatch3> game;
    TGame record;
    int n = 0;

    bool Start(int size) {
        n = size;
        TWordsDesc d;
        d.width = d.height = n;
        d.width_segment = d.height_segment = 700 / n;
        d.Puzzle.field_data.position = qelVector(160.0f, 30.0f);
        std::string words, zeros;
        for (int i = 0; i < n * n; ++i) {
            words += i ? " 1" : "1";
            zeros += i ? " 0" : "0";
        }
        d.words = words;
        d.iterations_matrix = d.alpha_matrix = d.bonus_matrix = d.spec_obj_matrix = zeros;
        for (const char* name : kNames)
            d.random_objects.push_back(name);
        d.min_time_limit = d.max_time_limit = 100.0f;
        record.path = "board" + std::to_string(n) + ".xml";
        BenchFiles()[record.path] = XmlOf("TWordsDesc", d);
        game = std::make_unique<CMatch3>();
        g_game.current = game.get();
        game->SetSceneRecord(&record);
        return game->LoadInitialState(&record);
    }
    bool Lay(const std::vector<int>& colours) {
        g_worldObjectManager.DestroyGameFields(game.get());
        game->board_field = nullptr;
        game->chips.assign(static_cast<size_t>(n * n), nullptr);
        game->cascade_state = game->swap_state = 0;
        game->resolved_keys.clear();
        for (int cell = 0; cell < n * n; ++cell)
            if (!game->CreateChip(cell, kNames[colours[static_cast<size_t>(cell)]]))
                return false;
        return true;
    }
    // The finder, then frames of the board's rules until the board is quiet; false when it never is.
    bool FindAndSettle() {
        game->FindMatches();
        for (int frame = 0; frame < 1000; ++frame) {
            game->CancelPairsOrRiseChips();
            game->DropFallenObjects(0.25f);
            game->ResolveAutomaticRuns(false);
            game->StepBoard(0.25f);
            g_worldObjectManager.Update(0.25f);
            if (game->IsSettled())
                return true;
        }
        return false;
    }
};

TGameBoard g_board10;
TFlatBoard g_flat10;
std::vector<int> g_pattern10;

template <class Work> double TimeUs(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

int g_rounds = 200;
double g_ratio = 0.0;
bool g_failed = false;

void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios;
    int round = 0;
    Qel* engine = CreateEngine(QEL_VERSION);
    for (auto _ : state) {
        engine->Random_SetSeed(round + 1);
        if (!g_board10.Lay(g_pattern10)) {
            state.SkipWithError("the chips could not be made");
            g_failed = true;
            break;
        }
        g_flat10.colours = g_pattern10;
        g_flat10.seed = static_cast<uint32_t>(round + 1);
        bool settled = true;
        auto engineRun = [&] { settled = g_board10.FindAndSettle(); };
        auto flatRun = [&] { g_flat10.Settle(); };
        double engineUs = 0.0, flatUs = 0.0;
        if (round % 2 == 0) {
            engineUs = TimeUs(engineRun);
            flatUs = TimeUs(flatRun);
        } else {
            flatUs = TimeUs(flatRun);
            engineUs = TimeUs(engineRun);
        }
        if (!settled || flatUs <= 0.0) {
            state.SkipWithError("a board did not settle");
            g_failed = true;
            break;
        }
        state.SetIterationTime((engineUs + flatUs) / 1e6);
        ratios.push_back(engineUs / flatUs);
        ++round;
    }
    engine->Release();
    g_ratio = Median(ratios);
    state.counters["engine/flat"] = g_ratio;
}

// The game's finder, hint and settle on one board size, as medians of 50 runs, for the record.
void RecordTimes(int n) {
    TGameBoard board;
    if (!board.Start(n))
        return;
    const std::vector<int> pattern = Pattern(n);
    std::vector<double> finder, flatFinder, hint, settle;
    TFlatBoard flat;
    flat.n = n;
    std::vector<int> cleared;
    Qel* engine = CreateEngine(QEL_VERSION);
    for (int i = 0; i < 50; ++i) {
        engine->Random_SetSeed(i + 1);
        if (!board.Lay(pattern))
            break;
        flat.colours = pattern;
        flatFinder.push_back(TimeUs([&] { flat.Find(cleared); }));
        finder.push_back(TimeUs([&] { board.game->FindMatches(); }));
        board.game->match_lines.clear();
        settle.push_back(TimeUs([&] { board.FindAndSettle(); }));
        hint.push_back(TimeUs([&] { board.game->FindMoveHint(); }));
    }
    engine->Release();
    board.game.reset();
    g_game.current = g_board10.game.get();
    std::printf("match3 %dx%d: finder=%.1f us (flat %.1f us), hint=%.1f us, settle=%.1f us\n", n, n,
                Median(finder), Median(flatFinder), Median(hint), Median(settle));
}

// One logic frame of a level in play (the frame update of the game, then the world objects'), as the
// median over frames of boards that resolve their runs, fall and refill: the demo's busiest level is an
// 8 x 8 board.
double FrameTimeUs() {
    TGameBoard board;
    if (!board.Start(8))
        return -1.0;
    const std::vector<int> pattern = Pattern(8);
    std::vector<double> frames;
    Qel* engine = CreateEngine(QEL_VERSION);
    for (int round = 0; round < 20; ++round) {
        engine->Random_SetSeed(round + 1);
        if (!board.Lay(pattern))
            break;
        CMatch3& game = *board.game;
        game.board_phase = 0;
        game.appearing = false;
        game.board_alpha = 255.0f;
        for (int frame = 0; frame < 60; ++frame)
            frames.push_back(TimeUs([&] {
                game.Update(1.0f / 60.0f);
                g_worldObjectManager.Update(1.0f / 60.0f);
            }));
    }
    engine->Release();
    board.game.reset();
    g_game.current = g_board10.game.get();
    return frames.empty() ? -1.0 : Median(frames);
}

// A player to play as: the rules read the difficulty from the current profile.
bool MakePlayer(const std::filesystem::path& home) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    g_GameParams.publisher = "Bench";
    g_GameParams.company = "Bench";
    g_GameParams.game_tech_name = "Match3Bench";
    g_ProfileManager.Reset();
    if (!g_ProfileManager.CreateProfile(L"Bench", "rank"))
        return false;
    g_ProfileManager.SetCurrentName(L"Bench");
    return g_ProfileManager.GetCurrentProfile() != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
    Qel* engine = CreateBenchEngine(64, 64);
    engine->System_SetLoadHook(QEL_LOADHOOK, &BenchLoadFile);
    engine->System_SetFreeHook(QEL_FREEHOOK, &BenchFreeFile);
    char pattern[] = "/tmp/qel_match3_bench_XXXXXX";
    const char* home = mkdtemp(pattern);
    SetWorldMedia(&g_media);
    SetWorldGame(&g_game);
    RegisterMatch3ChipFactory();
    std::string list = "<Objects>";
    for (const char* name : kNames) {
        THidingObjectDesc d;
        d.name = d.name_desc = d.type = name;
        d.sprite = "pic.png";
        for (const char* look : {"base_default", "accepted"}) {
            TWorldAnimBind bind;
            bind.name = look;
            bind.states = {std::string(name) + "_" + look};
            d.animation_descs.push_back(bind);
        }
        BenchFiles()[std::string(name) + ".xml"] = XmlOf("Object", d);
        list += std::string("<Object>") + name + ".xml</Object>";
    }
    BenchFiles()["Objects.xml"] = list + "</Objects>";
    BenchFiles()["Objects.res"] = "";
    g_worldObjectManager.LoadLocation("Objects.xml", "Objects.res");
    int status = 0;
    g_pattern10 = Pattern(10);
    g_flat10.n = 10;
    if (!home || !MakePlayer(home) || !g_board10.Start(10) || !g_board10.Lay(g_pattern10)) {
        std::printf("match3: engine/flat=n/a (the board could not be set up)\n");
        status = 1;
    } else {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (g_ratio > 0.0 && !g_failed) {
            std::printf("match3: engine/flat=%.2f\n", g_ratio);
            std::printf("match3 frame: us=%.1f\n", FrameTimeUs());
            RecordTimes(10);
            RecordTimes(20);
        } else {
            status = 1;
        }
    }
    benchmark::Shutdown();
    g_board10.game.reset();
    g_game.current = nullptr;
    g_worldObjectManager.Reset();
    SetMatch3ObjectFactory(nullptr);
    SetWorldMedia(nullptr);
    SetWorldGame(nullptr);
    g_ProfileManager.Reset();
    if (home)
        std::filesystem::remove_all(home);
    engine->Release();
    return status;
}
