// One whole frame of the first match-3 game, per chip: the game's update at a 1/60 s step, the world
// objects' update, and the frame's drawing calls (the chips through the world-object manager, then the
// board) recorded by the media instead of being rasterised, on a 10 x 10 and a 20 x 20 board. Each round
// lays the same board (a pattern without runs with several runs laid over it) with the same random
// sequence, lets the game resolve the runs frame by frame until the board is quiet again (the frames
// "during a cascade"), then plays frames on the quiet board ("at rest"); the board sizes alternate their
// order from round to round. Every frame is timed on its own and divided by the board's chip count.
// There is no reference side: the figure is a cost per chip, and the 20 x 20 over 10 x 10 ratio says
// whether the frame grows faster than the board. The chips and the level are set up as the demo's match-3
// levels are: every look of a chip bound (on three animations), idle variants every 4 to 8 s and the move
// prompt after 30 to 40 s (a prompt after 0 s, as an earlier set-up had it, searched the board for a move
// again after every prompt's 3 s, which no level does). Prints one line per board and phase and, last, the
// worst of them: "match3: ns_per_chip_median=M ns_per_chip_p95=P scale_20_over_10=S".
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
const char* const kNames[kColours] = {"red", "green", "blue", "yellow"};
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRestFrames = 120;
constexpr int kMaxCascadeFrames = 3000;

// Animations of a fixed length that end a pass every 0.4 s of updates; drawing calls are recorded, the
// way a frame's draw list is built, and never rasterised.
class BenchMedia : public IWorldMedia {
public:
    struct TDraw {
        int id;
        float x, y, rotation, scale;
        int alpha;
    };
    int CreateAnimation(const std::string& name) override {
        if (name.empty())
            return -1;
        time.push_back(0.0f);
        return static_cast<int>(time.size()) - 1;
    }
    void PlayAnimation(int id, bool, bool rewind, bool) override {
        if (rewind && id >= 0 && id < static_cast<int>(time.size()))
            time[static_cast<size_t>(id)] = 0.0f;
    }
    bool UpdateAnimation(int id, float dt) override {
        if (id < 0 || id >= static_cast<int>(time.size()))
            return false;
        float& t = time[static_cast<size_t>(id)];
        t += dt;
        if (t < 0.4f)
            return false;
        t -= 0.4f;
        return true;
    }
    void RenderAnimation(int id, float x, float y, float rotation, float scale, int alpha) override {
        draws.push_back({id, x, y, rotation, scale, alpha});
    }
    void RenderEmitter(int emitter, int) override { emitters.push_back(emitter); }
    std::vector<float> time;
    std::vector<TDraw> draws;
    std::vector<int> emitters;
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
    // One whole frame: the game's update, the world objects' update, the drawing calls.
    void Frame() {
        g_media.draws.clear();
        g_media.emitters.clear();
        game->Update(kFrame);
        g_worldObjectManager.Update(kFrame);
        const int alpha = 255;
        g_worldObjectManager.RenderObjects(game.get(), &alpha);
        game->Render();
        game->RenderAfter();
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

double TimeNs(TGameBoard& board) {
    const auto start = std::chrono::steady_clock::now();
    board.Frame();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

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
        samples.cascade.push_back(TimeNs(board) / chips);
    }
    samples.cascadeFrames.push_back(frames);
    for (int frame = 0; frame < kRestFrames; ++frame)
        samples.rest.push_back(TimeNs(board) / chips);
    board.Clear();
    return true;
}

void BM_Rounds(benchmark::State& state) {
    Qel* engine = CreateEngine(QEL_VERSION);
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
    engine->Release();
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
        // Every look of a chip, on three animations, as the demo's chips bind them.
        const std::pair<const char*, const char*> looks[] = {{"base_default", "plain"},
                                                             {"base_block", "plain"},
                                                             {"base_block_no_image", "plain"},
                                                             {"idle", "plain"},
                                                             {"over", "lit"},
                                                             {"fall", "plain"},
                                                             {"over_artefact", "lit"},
                                                             {"selected", "lit"},
                                                             {"blocked", "plain"},
                                                             {"blocked_free", "gone"},
                                                             {"blocked_no_image", "plain"},
                                                             {"blocked_no_image_free", "gone"},
                                                             {"accepted", "gone"}};
        for (const auto& [look, animation] : looks) {
            TWorldAnimBind bind;
            bind.name = look;
            bind.states = {std::string(name) + "_" + animation};
            d.animation_descs.push_back(bind);
        }
        BenchFiles()[std::string(name) + ".xml"] = XmlOf("Object", d);
        list += std::string("<Object>") + name + ".xml</Object>";
    }
    BenchFiles()["Objects.xml"] = list + "</Objects>";
    BenchFiles()["Objects.res"] = "";
    g_worldObjectManager.LoadLocation("Objects.xml", "Objects.res");
    int status = 0;
    if (!home || !MakePlayer(home) || !g_board10.Start(10) || !g_board20.Start(20)) {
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
            double worstMedian = 0.0, worstP95 = 0.0;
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
            };
            report("10x10", g_samples10);
            report("20x20", g_samples20);
            std::vector<double> frames10(g_samples10.cascadeFrames.begin(), g_samples10.cascadeFrames.end());
            std::vector<double> frames20(g_samples20.cascadeFrames.begin(), g_samples20.cascadeFrames.end());
            std::printf("match3 cascade frames: 10x10 %.0f, 20x20 %.0f (medians of the rounds)\n",
                        Median(frames10), Median(frames20));
            const double scale = std::max(Median(g_samples20.cascade) / Median(g_samples10.cascade),
                                          Median(g_samples20.rest) / Median(g_samples10.rest));
            std::printf("match3: ns_per_chip_median=%.1f ns_per_chip_p95=%.1f scale_20_over_10=%.2f\n",
                        worstMedian, worstP95, scale);
        }
    }
    benchmark::Shutdown();
    g_board10.game.reset();
    g_board20.game.reset();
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
