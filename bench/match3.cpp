// One whole frame of the first match-3 game, per chip, with the game's own media: the game's update at a
// 1/60 s step, the world objects' update (the chips' animations advanced by the animation manager), and the
// frame's drawing (the chips' animation frames through the world-object manager as sprites, then the board)
// into the engine's batcher, on a 10 x 10 and a 20 x 20 board. The chips are the demo's own objects, with
// the demo's chip animations read from the data tree beside the program, and the engine draws into a window
// with rasterisation discarded (the draw-kept-only mode with screenshots announced, as the game announces
// them): every vertex upload, draw call and present is made, but no pixel is filled, as on a GPU where
// filling is nearly free. Each round lays the same board (a pattern without runs with several runs laid
// over it) with the same random sequence, lets the game resolve the runs frame by frame until the board is
// quiet again (the frames "during a cascade"), then plays frames on the quiet board ("at rest"); the board
// sizes alternate their order from round to round. Every frame is timed on its own from the update to the
// last drawing call into the batcher (the scene's end, which sends what is left to the device and presents,
// and the wait for the device are not timed: they cost a frame the same whatever the board) and divided by
// the board's chip count; the draw calls of the whole scene are counted. There is no reference side: the
// figure is a cost per chip, and the 20 x 20 over 10 x 10 ratio says whether the frame grows faster than
// the board. The level is set up as the demo's match-3 levels are: idle variants every 4 to 8 s and the
// move prompt after 30 to 40 s. Prints one line per board and phase and, last, the worst of them:
// "match3: ns_per_chip_median=M ns_per_chip_p95=P scale_20_over_10=S draws_per_frame=D".
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "match3/match3_chip.h"
#include "media/animation_manager.h"
#include "platform/data_paths.h"
#include "match3/match3_game.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "xmlbind/xmlbind.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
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
// The demo's chips: each binds every look of a chip to its plain, lit and gone animations.
const char* const kNames[kColours] = {"m3_red", "m3_green", "m3_blue", "m3_yellow"};
const char* const kObjectFolder = "Data/Maps/Demo/Match3/Objects/";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRestFrames = 120;
constexpr int kMaxCascadeFrames = 3000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

Qel_Impl* g_engine = nullptr;

// The benchmark's own files from memory, every other one from the data tree as the engine reads it.
void* LoadFile(const char* name, uint32_t* size) {
    if (void* buffer = BenchLoadFile(name, size))
        return buffer;
    void* buffer = nullptr;
    uint32_t length = 0;
    if (!name || !platform::ReadDataFile(g_engine->Resource_GetFullPath(name), &buffer, &length))
        return nullptr;
    if (size)
        *size = length;
    return buffer;
}

class BenchGame : public IWorldGame {
public:
    CBaseGame* CurrentGame() override { return current; }
    CBaseGame* current = nullptr;
};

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

// ---- the game ----

struct TGameBoard {
    std::unique_ptr<CMatch3> game;
    TGame record;
    int n = 0;
    std::vector<int> pattern;

    bool Start(int size) {
        n = size;
        pattern = Pattern(n);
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
        // The idle variants and the move prompt come when the demo's levels have them come.
        d.min_time_limit = 4.0f;
        d.max_time_limit = 8.0f;
        d.prompt_time_min_limit = 30.0f;
        d.prompt_time_max_limit = 40.0f;
        d.prompt_life_time = 3.0f;
        record.path = "board" + std::to_string(n) + ".xml";
        BenchFiles()[record.path] = XmlOf("TWordsDesc", d);
        game = std::make_unique<CMatch3>();
        g_game.current = game.get();
        game->SetSceneRecord(&record);
        return game->LoadInitialState(&record);
    }
    // The board of the pattern, in play (no appear animation, no fly-in), with its runs found.
    bool Lay() {
        g_game.current = game.get();
        g_worldObjectManager.DestroyGameFields(game.get());
        g_worldObjectManager.Update(0.0f);
        game->board_field = nullptr;
        game->chips.assign(static_cast<size_t>(n * n), nullptr);
        game->cascade_state = game->swap_state = 0;
        game->resolved_keys.clear();
        for (int cell = 0; cell < n * n; ++cell)
            if (!game->CreateChip(cell, kNames[pattern[static_cast<size_t>(cell)]]))
                return false;
        game->board_phase = 0;
        game->appearing = false;
        game->board_alpha = 255.0f;
        game->board_scale = 1.0f;
        game->board_ready = true;
        g_worldObjectManager.Update(0.0f);
        return game->FindMatches();
    }
    // One whole frame: the game's update, the world objects' update, the drawing calls into the batcher.
    // Answers the nanoseconds from the update to the last drawing call; the scene's end and the wait for
    // the device follow untimed. The scene's draw calls are added to drawCalls.
    double Frame(uint64_t* drawCalls) {
        const uint64_t before = g_engine->Gfx_GetDrawCalls();
        g_engine->Gfx_BeginScene(nullptr);
        g_engine->Gfx_Clear(0xFF000000);
        const auto start = std::chrono::steady_clock::now();
        game->Update(kFrame);
        g_worldObjectManager.Update(kFrame);
        const int alpha = 255;
        g_worldObjectManager.RenderObjects(game.get(), &alpha);
        game->Render();
        game->RenderAfter();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        g_engine->Gfx_EndScene();
        g_engine->gfx->device->Finish();
        if (drawCalls)
            *drawCalls += g_engine->Gfx_GetDrawCalls() - before;
        return ns;
    }
    // Takes the board's objects out of the scene, so that the other board's frames do not update them.
    void Clear() {
        g_worldObjectManager.DestroyGameFields(game.get());
        g_worldObjectManager.Update(0.0f);
        game->board_field = nullptr;
        game->chips.assign(static_cast<size_t>(n * n), nullptr);
    }
    int Chips() const { return n * n; }
};


double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

// Per-chip frame times of one board, by phase, gathered over the rounds.
struct TSamples {
    std::vector<double> cascade, rest;
    std::vector<int> cascadeFrames;
    uint64_t drawCalls = 0;
    uint64_t frames = 0;
};

TGameBoard g_board10, g_board20;
TSamples g_samples10, g_samples20;
int g_rounds = 40;
const char* g_failure = nullptr;

// One round of a board: the cascade from the laid board until the board is quiet, then frames at rest.
bool PlayRound(TGameBoard& board, TSamples& samples, int round, Qel* engine) {
    engine->Random_SetSeed(static_cast<uint32_t>(round % 8 + 1));
    if (!board.Lay()) {
        g_failure = "the board could not be laid with its runs";
        board.Clear();
        return false;
    }
    const double chips = board.Chips();
    int frames = 0;
    while (!board.game->IsSettled() || frames == 0) {
        if (++frames > kMaxCascadeFrames) {
            g_failure = "a cascade did not settle";
            board.Clear();
            return false;
        }
        samples.cascade.push_back(board.Frame(&samples.drawCalls) / chips);
    }
    samples.cascadeFrames.push_back(frames);
    samples.frames += static_cast<uint64_t>(frames + kRestFrames);
    for (int frame = 0; frame < kRestFrames; ++frame)
        samples.rest.push_back(board.Frame(&samples.drawCalls) / chips);
    board.Clear();
    return true;
}

void BM_Rounds(benchmark::State& state) {
    Qel* engine = g_engine;
    int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = round % 2 == 0 ? PlayRound(g_board10, g_samples10, round, engine) &&
                                             PlayRound(g_board20, g_samples20, round, engine)
                                       : PlayRound(g_board20, g_samples20, round, engine) &&
                                             PlayRound(g_board10, g_samples10, round, engine);
        if (!ok) {
            state.SkipWithError(g_failure);
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++round;
    }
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
    // The data tree lies beside the program.
    std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path());
    g_engine = static_cast<Qel_Impl*>(CreateBenchEngine(kWidth, kHeight));
    g_engine->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
    g_engine->System_SetStateBool(QEL_DRAWKEPTONLY, true);
    g_engine->System_SetLoadHook(QEL_LOADHOOK, &LoadFile);
    g_engine->System_SetFreeHook(QEL_FREEHOOK, &BenchFreeFile);
    if (!g_engine->System_Initiate()) {
        std::printf("match3: ns_per_chip_median=n/a (no OpenGL context: %s)\n", g_engine->System_GetErrorText());
        g_engine->Release();
        return 1;
    }
    char pattern[] = "/tmp/qel_match3_bench_XXXXXX";
    const char* home = mkdtemp(pattern);
    SetWorldGame(&g_game);
    RegisterMatch3ChipFactory();
    g_AnimationManager.LoadDefinitions();
    std::string list = "<Objects>";
    for (const char* name : kNames)
        list += std::string("<Object>") + kObjectFolder + name + ".xml</Object>";
    BenchFiles()["Objects.xml"] = list + "</Objects>";
    BenchFiles()["Objects.res"] = "";
    g_worldObjectManager.LoadLocation("Objects.xml", "Objects.res");
    int status = 0;
    if (g_AnimationManager.definitions.empty()) {
        std::printf("match3: ns_per_chip_median=n/a (the demo's animations did not load)\n");
        status = 1;
    } else if (!home || !MakePlayer(home) || !g_board10.Start(10) || !g_board20.Start(20)) {
        std::printf("match3: ns_per_chip_median=n/a (the boards could not be set up)\n");
        status = 1;
    } else {
        g_board10.Clear();
        g_board20.Clear();
        benchmark::RunSpecifiedBenchmarks();
        if (g_failure || g_samples10.rest.empty() || g_samples20.rest.empty()) {
            std::printf("match3: ns_per_chip_median=n/a (%s)\n", g_failure ? g_failure : "not measured");
            status = 1;
        } else {
            double worstMedian = 0.0, worstP95 = 0.0, worstDraws = 0.0;
            auto report = [&](const char* name, const TSamples& samples) {
                for (const auto& [phase, values] :
                     {std::pair<const char*, const std::vector<double>*>{"cascade", &samples.cascade},
                      std::pair<const char*, const std::vector<double>*>{"rest", &samples.rest}}) {
                    const double median = Median(*values), p95 = Percentile(*values, 0.95);
                    worstMedian = std::max(worstMedian, median);
                    worstP95 = std::max(worstP95, p95);
                    std::printf("match3 %s %s: ns_per_chip_median=%.1f ns_per_chip_p95=%.1f frames=%zu\n",
                                name, phase, median, p95, values->size());
                }
                const double draws = static_cast<double>(samples.drawCalls) / static_cast<double>(samples.frames);
                worstDraws = std::max(worstDraws, draws);
                std::printf("match3 %s: draws_per_frame=%.1f\n", name, draws);
            };
            report("10x10", g_samples10);
            report("20x20", g_samples20);
            std::vector<double> frames10(g_samples10.cascadeFrames.begin(), g_samples10.cascadeFrames.end());
            std::vector<double> frames20(g_samples20.cascadeFrames.begin(), g_samples20.cascadeFrames.end());
            std::printf("match3 cascade frames: 10x10 %.0f, 20x20 %.0f (medians of the rounds)\n",
                        Median(frames10), Median(frames20));
            const double scale = std::max(Median(g_samples20.cascade) / Median(g_samples10.cascade),
                                          Median(g_samples20.rest) / Median(g_samples10.rest));
            std::printf("match3: ns_per_chip_median=%.1f ns_per_chip_p95=%.1f scale_20_over_10=%.2f "
                        "draws_per_frame=%.1f\n",
                        worstMedian, worstP95, scale, worstDraws);
        }
    }
    benchmark::Shutdown();
    g_board10.game.reset();
    g_board20.game.reset();
    g_game.current = nullptr;
    g_worldObjectManager.Reset();
    g_AnimationManager.Reset();
    SetMatch3ObjectFactory(nullptr);
    SetWorldGame(nullptr);
    g_ProfileManager.Reset();
    if (home)
        std::filesystem::remove_all(home);
    g_engine->System_Finish();
    g_engine->Release();
    return status;
}
