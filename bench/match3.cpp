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
// sizes alternate their order from round to round. Every frame is timed whole, from the scene's start to
// the device's finish (the scene's end sends what is left to the device and presents; both grow with the
// board's vertices), and divided by the board's chip count; the draw calls of the whole scene are counted.
// The engine's frame keeps its context current through the frame, as the game's loop does, and lets it go
// at its end, as the lean frame lets its own go: each pays for its own context's switches and neither for
// the other's.
// Beside every frame of the engine runs a lean frame of the same board, in an order that turns from frame
// to frame: the quads the board's picture at rest is made of (one textured quad a chip, from the same
// texture page with the same blending, taken from the engine's own drawing of the board at rest) written
// into one vertex array and drawn in one call with the device's shaders on a context of its own that shares
// the engine's textures, cleared, presented and finished alike with pixels discarded, timed whole the
// same way. Before the rounds, the lean frame's picture and the engine's are drawn at rest with pixels
// filled and must agree in every pixel. The frame's ratio to the lean one is the engine's whole frame
// (rules, animations, objects, batching and device) over the least a frame of that picture costs. The level
// is set up as the demo's match-3 levels are: idle variants every 4 to 8 s and the move prompt after 30 to
// 40 s. Prints one line per board and phase and, last, the worst of them: "match3: engine/lean=R
// ns_per_chip_median=M ns_per_chip_p95=P scale_20_over_10=S draws_per_frame=D". With QEL_BENCH_STEPS set,
// each frame also reads the clock at the end of each of its steps (a few reads a frame, which the lean
// frame does not make: for finding where the time goes, not for the ratio), and each board and phase
// prints the steps' medians over all its frames and over its slowest twentieth.
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "match3/match3_chip.h"
#include "match3/match3_game.h"
#include "media/animation_manager.h"
#include "platform/data_paths.h"
#include "profiles/profile_manager.h"
#include "raw_gl.h"
#include "schemas/game_params.h"
#include "schemas/scene_objects.h"
#include "world/world_object_manager.h"
#include "world/world_services.h"
#include "xmlbind/xmlbind.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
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

// ---- the lean frame ----

// The board's picture at rest drawn raw: its quads copied into one vertex array, one upload, one draw.
struct TLeanFrame {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, sampler = 0;
    std::vector<platform::DeviceVertex> quads; // four corners a quad, as the engine drew them at rest
    std::vector<platform::DeviceVertex> vertices;
    GLuint deviceSampler = 0; // the sampler the engine's device draws with

    // Made while the engine's context is current, so that the two share textures and samplers.
    bool Open() {
        GLint bound = 0;
        glGetIntegerv(GL_SAMPLER_BINDING, &bound);
        deviceSampler = static_cast<GLuint>(bound);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        if (!OpenRawGl(kWidth, kHeight, window, context, program))
            return false;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        SetRawVertexLayout();
        ibo = MakeRawQuadIndexBuffer(platform::RenderDevice::kMaxQuads);
        // The device's sampling: linear, edges clamped.
        sampler = MakeRawLinearClampSampler();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        return true;
    }
    // Takes the board's quads from the engine's one draw call of it; false unless it is one call of quads
    // from one texture with the alpha blend.
    bool Take(const std::vector<platform::DeviceCall>& calls) {
        const platform::DeviceCall* draw = nullptr;
        for (const platform::DeviceCall& call : calls) {
            if (call.kind == 0)
                continue;
            if (draw || call.kind != 4 || call.additive || call.colorAdd)
                return false;
            draw = &call;
        }
        if (!draw || draw->primitives > platform::RenderDevice::kMaxQuads)
            return false;
        quads = draw->vertices;
        vertices.reserve(quads.size());
        SDL_GL_MakeCurrent(window, context);
        glBindTexture(GL_TEXTURE_2D, draw->texture);
        // Sampled with the filters the device's sampler had for the board's texture (shared objects).
        GLint filter = GL_LINEAR;
        glGetSamplerParameteriv(deviceSampler, GL_TEXTURE_MIN_FILTER, &filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glGetSamplerParameteriv(deviceSampler, GL_TEXTURE_MAG_FILTER, &filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glUniformMatrix4fv(glGetUniformLocation(program, "m"), 1, GL_FALSE, draw->matrix);
        SDL_GL_MakeCurrent(window, nullptr);
        return true;
    }
    void Discard(bool discarded) { SetRawDiscard(window, context, discarded); }
    // With pixels, the picture is read before the present (top-down ARGB rows).
    void Frame(std::vector<uint32_t>* pixels = nullptr) {
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vertices.clear();
        for (size_t q = 0; q < quads.size(); q += 4)
            vertices.insert(vertices.end(), quads.begin() + static_cast<ptrdiff_t>(q),
                            quads.begin() + static_cast<ptrdiff_t>(q + 4));
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(platform::DeviceVertex), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        if (pixels) {
            ReadRawPixelsTopDown(kWidth, kHeight, *pixels);
        }
        SDL_GL_SwapWindow(window);
        glFinish();
        SDL_GL_MakeCurrent(window, nullptr);
    }
    void Close() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }
};

// ---- the game ----

// Where a frame's time went, with QEL_BENCH_STEPS set: the nanoseconds from the frame's start to the end of
// each step (scene begun and cleared, the game's rules, the world objects' update, the objects' drawing,
// the board's drawing, the scene's end); the finish takes the rest.
constexpr size_t kSteps = 6;
using TFrameSteps = std::array<double, kSteps>;
const char* const kStepNames[kSteps + 1] = {"begin", "rules", "objects", "draw", "board", "end", "finish"};
bool g_steps = false;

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
    // One whole frame: the scene begun and cleared, the game's update, the world objects' update, the
    // drawing calls into the batcher, the scene's end and the device's finish. Answers its nanoseconds; the
    // scene's draw calls are added to drawCalls. Without update, the board is drawn as it stands; with
    // pixels, its picture is read before the present.
    double Frame(uint64_t* drawCalls, bool update = true, std::vector<uint32_t>* pixels = nullptr,
                 TFrameSteps* steps = nullptr) {
        const uint64_t before = g_engine->Gfx_GetDrawCalls();
        platform::RenderDevice* device = g_engine->gfx->device.get();
        const auto start = std::chrono::steady_clock::now();
        // With steps asked for, each step's end is read as it ends (a clock read each, in the timed frame).
        int step = 0;
        auto stepEnds = [&] {
            if (steps)
                (*steps)[static_cast<size_t>(step++)] =
                    std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                        .count();
        };
        device->KeepContextOnThisThread(true);
        g_engine->Gfx_BeginScene(nullptr);
        g_engine->Gfx_Clear(0xFF000000);
        stepEnds();
        if (update) {
            game->Update(kFrame);
            stepEnds();
            g_worldObjectManager.Update(kFrame);
        } else {
            stepEnds();
        }
        stepEnds();
        const int alpha = 255;
        g_worldObjectManager.RenderObjects(game.get(), &alpha);
        stepEnds();
        game->Render();
        game->RenderAfter();
        stepEnds();
        if (pixels) {
            g_engine->Gfx_FlushBatch(false);
            pixels->resize(static_cast<size_t>(kWidth) * kHeight);
            device->ReadPixels(0, 0, kWidth, kHeight, pixels->data());
        }
        g_engine->Gfx_EndScene();
        stepEnds();
        device->Finish();
        device->KeepContextOnThisThread(false);
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        if (drawCalls)
            *drawCalls += g_engine->Gfx_GetDrawCalls() - before;
        return ns;
    }
    TLeanFrame lean;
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

// Per-chip frame times of one board, by phase, gathered over the rounds, and each frame's ratio to the
// lean frame run beside it.
struct TSamples {
    std::vector<double> cascade, rest;
    std::vector<double> cascadeToLean, restToLean;
    std::vector<int> cascadeFrames;
    // Each frame's steps and its whole time, by phase, with QEL_BENCH_STEPS set.
    std::vector<std::pair<TFrameSteps, double>> cascadeSteps, restSteps;
    uint64_t drawCalls = 0;
    uint64_t frames = 0;
};

TGameBoard g_board10, g_board20;
TSamples g_samples10, g_samples20;
int g_rounds = 40;
const char* g_failure = nullptr;

// A frame of the engine and one of the lean frame, in an order that turns from frame to frame; the
// engine's frame over the lean one is added to ratios. Answers the engine's frame in nanoseconds.
double TimedFrame(TGameBoard& board, TSamples& samples, std::vector<double>* ratios,
                  std::vector<std::pair<TFrameSteps, double>>* stepLog) {
    static unsigned turn = 0;
    double leanNs = 0.0;
    auto lean = [&] {
        const auto start = std::chrono::steady_clock::now();
        board.lean.Frame();
        leanNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    };
    if (++turn % 2)
        lean();
    TFrameSteps steps{};
    const double ns = board.Frame(&samples.drawCalls, true, nullptr, g_steps ? &steps : nullptr);
    if (g_steps)
        stepLog->emplace_back(steps, ns);
    if (turn % 2 == 0)
        lean();
    if (leanNs > 0.0)
        ratios->push_back(ns / leanNs);
    return ns;
}

// Lays the board, plays it until it is quiet and a second beyond, and has its lean frame take the quads of
// the engine's drawing of it; then both draw it with pixels filled, which must agree in every pixel.
const char* PrepareLean(TGameBoard& board) {
    platform::RenderDevice* device = g_engine->gfx->device.get();
    {
        platform::RenderDeviceLock lock(device);
        if (!board.lean.Open())
            return "no OpenGL context for the lean frame";
    }
    board.lean.Discard(true);
    g_engine->Random_SetSeed(1);
    if (!board.Lay())
        return "the board could not be laid with its runs";
    for (int frame = 0; frame < kMaxCascadeFrames && (!board.game->IsSettled() || frame < 60); ++frame)
        board.Frame(nullptr);
    if (!board.game->IsSettled())
        return "a cascade did not settle";
    g_engine->System_SetStateBool(QEL_DRAWKEPTONLY, false);
    std::vector<platform::DeviceCall> calls;
    std::vector<uint32_t> enginePixels, leanPixels;
    device->RecordCalls(&calls);
    board.Frame(nullptr, false, &enginePixels);
    device->RecordCalls(nullptr);
    g_engine->System_SetStateBool(QEL_DRAWKEPTONLY, true);
    const bool taken = board.lean.Take(calls);
    if (taken) {
        board.lean.Discard(false);
        board.lean.Frame(&leanPixels);
        board.lean.Discard(true);
    }
    board.Clear();
    if (!taken)
        return "the board at rest is not one draw call of quads";
    if (enginePixels != leanPixels) {
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < enginePixels.size() && i < leanPixels.size(); ++i)
            if (enginePixels[i] != leanPixels[i] && differ++ == 0)
                first = i;
        std::fprintf(stderr, "match3 %dx%d: %zu pixels differ, the first at (%zu, %zu): %08x, lean %08x\n",
                     board.n, board.n, differ, first % kWidth, first / kWidth, enginePixels[first],
                     leanPixels[first]);
        return "the lean frame's picture is not the engine's";
    }
    return nullptr;
}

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
        samples.cascade.push_back(TimedFrame(board, samples, &samples.cascadeToLean, &samples.cascadeSteps) /
                                  chips);
    }
    samples.cascadeFrames.push_back(frames);
    samples.frames += static_cast<uint64_t>(frames + kRestFrames);
    for (int frame = 0; frame < kRestFrames; ++frame)
        samples.rest.push_back(TimedFrame(board, samples, &samples.restToLean, &samples.restSteps) / chips);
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

// Each step's median over a phase's frames, and over its slowest twentieth (the frames at or above its
// 95th percentile), in microseconds: what the slow frames spend their time on.
void ReportSteps(const char* board, const char* phase,
                 const std::vector<std::pair<TFrameSteps, double>>& log) {
    if (log.empty())
        return;
    std::vector<double> whole;
    for (const auto& [steps, ns] : log)
        whole.push_back(ns);
    const double p95 = Percentile(whole, 0.95);
    for (bool slow : {false, true}) {
        std::printf("match3 %s %s steps%s (us, medians):", board, phase, slow ? " of the slowest 5%" : "");
        for (size_t step = 0; step <= kSteps; ++step) {
            std::vector<double> values;
            for (const auto& [steps, ns] : log) {
                if (slow && ns < p95)
                    continue;
                const double end = step < kSteps ? steps[step] : ns;
                values.push_back((end - (step ? steps[step - 1] : 0.0)) / 1000.0);
            }
            std::printf(" %s=%.1f", kStepNames[step], Median(values));
        }
        std::printf("\n");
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
    g_steps = std::getenv("QEL_BENCH_STEPS") != nullptr;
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
        std::printf("match3: ns_per_chip_median=n/a (no OpenGL context: %s)\n",
                    g_engine->System_GetErrorText());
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
        g_failure = PrepareLean(g_board10);
        if (!g_failure)
            g_failure = PrepareLean(g_board20);
        if (!g_failure)
            benchmark::RunSpecifiedBenchmarks();
        if (g_failure || g_samples10.rest.empty() || g_samples20.rest.empty()) {
            std::printf("match3: ns_per_chip_median=n/a (%s)\n", g_failure ? g_failure : "not measured");
            status = 1;
        } else {
            double worstMedian = 0.0, worstP95 = 0.0, worstDraws = 0.0, worstToLean = 0.0;
            auto report = [&](const char* name, const TSamples& samples) {
                struct Phase {
                    const char* name;
                    const std::vector<double>* values;
                    const std::vector<double>* toLean;
                };
                for (const Phase& phase : {Phase{"cascade", &samples.cascade, &samples.cascadeToLean},
                                           Phase{"rest", &samples.rest, &samples.restToLean}}) {
                    const double median = Median(*phase.values), p95 = Percentile(*phase.values, 0.95);
                    const double toLean = Median(*phase.toLean);
                    worstMedian = std::max(worstMedian, median);
                    worstP95 = std::max(worstP95, p95);
                    worstToLean = std::max(worstToLean, toLean);
                    std::printf("match3 %s %s: engine/lean=%.3f ns_per_chip_median=%.1f ns_per_chip_p95=%.1f "
                                "frames=%zu\n",
                                name, phase.name, toLean, median, p95, phase.values->size());
                }
                ReportSteps(name, "cascade", samples.cascadeSteps);
                ReportSteps(name, "rest", samples.restSteps);
                const double draws =
                    static_cast<double>(samples.drawCalls) / static_cast<double>(samples.frames);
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
            std::printf("match3: engine/lean=%.3f ns_per_chip_median=%.1f ns_per_chip_p95=%.1f "
                        "scale_20_over_10=%.2f draws_per_frame=%.1f\n",
                        worstToLean, worstMedian, worstP95, scale, worstDraws);
        }
    }
    benchmark::Shutdown();
    g_board10.lean.Close();
    g_board20.lean.Close();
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
