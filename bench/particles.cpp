// One frame of 20,000 live particles of one effect. The engine side updates the emitter through the
// particle manager and draws it through the atlas adapter and the engine's batcher; the raw side draws the
// same quads (captured once from the emitter: same positions, sizes, colours, texture and additive blend)
// from one buffer in one call of raw OpenGL, with no update. Both clear, draw into a 1024 x 768 window and
// wait for the GPU, so the ratio is what the engine's update and drawing path costs over the least a frame
// of those quads can cost. Rounds of frames run both ways in an order that turns from round to round;
// prints the median of the rounds' ratios as "particles: engine/raw=R".
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/image_codec.h"
#include "engine/qel_impl.h"
#include "media/particle_manager.h"
#include "modules/particles/mp_manager.h"
#include "raw_gl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kParticles = 20000;
constexpr float kFrame = 1.0f / 60.0f;

// A soft round dot.
std::vector<uint32_t> DotPixels(int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - size / 2.0f) / (size / 2.0f),
                        dy = (y + 0.5f - size / 2.0f) / (size / 2.0f);
            const float d = 1.0f - (dx * dx + dy * dy);
            const uint32_t a = d > 0.0f ? static_cast<uint32_t>(d * 255.0f) : 0u;
            pixels[static_cast<size_t>(y) * size + x] = a << 24 | 0xFFFFFFu;
        }
    return pixels;
}

void WriteFile(const std::filesystem::path& path, const std::string& data) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

struct EngineWay {
    Qel_Impl* engine = nullptr;
    int emitter = -1;
    std::string root;
    std::filesystem::path previousFolder;
    const char* failure = "";

    bool Init() {
        engine = static_cast<Qel_Impl*>(CreateBenchEngine(kWidth, kHeight));
        if (!engine->System_Initiate()) {
            failure = "no OpenGL context for the engine";
            std::fprintf(stderr, "engine: %s\n", engine->System_GetErrorText());
            return false;
        }
        // The effect lives in a data root of its own.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qel-particles-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            failure = "no temporary folder";
            return false;
        }
        root = name.data();
        engine->programFolder = root + "/";
        // Data names are read relative to the working folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(root);
        std::vector<uint8_t> png;
        const std::vector<uint32_t> dot = DotPixels(32);
        qelimage::EncodePng(32, 32, dot.data(), &png);
        WriteFile(std::filesystem::path(root) / "Data/Sprites/fx_textures/dot.png",
                  std::string(png.begin(), png.end()));
        WriteFile(std::filesystem::path(root) / "fx/swarm.ptc",
                  "particles 1\nemitter swarm\ntexture dot.png 32 32\nblend add\nrate 20000\nduration 1\n"
                  "max_particles 20000\nlife 1 1\nspeed 40 400\nspread 360\nradius 300\nsize 24 16\n"
                  "color 0 FFC040\ncolor 1 4080FF\nalpha 0 200\nalpha 1 40\nseed 3\nend\n");
        WriteFile(
            std::filesystem::path(root) / "magic.xml",
            "<magic_particles><array><particle><name>swarm</name><dir>fx/swarm.ptc</dir></particle></array>"
            "</magic_particles>");
        g_particleManager.SetScreenSize(kWidth, kHeight);
        g_particleManager.Load();
        if (!g_particleManager.LoadEffectList("magic.xml")) {
            failure = "the effect list did not load";
            return false;
        }
        emitter = g_particleManager.CreateEmitter("swarm");
        if (emitter == -1) {
            failure = "the effect did not load";
            return false;
        }
        g_particleManager.SetEmitterPosition(emitter, qelVector(kWidth / 2.0f, kHeight / 2.0f), true);
        g_particleManager.StartEmitter(emitter);
        // Live particles reach the cap within one life.
        for (int i = 0; i < 90; ++i)
            g_particleManager.UpdateEmitter(kFrame, emitter);
        if (Live() < kParticles * 9 / 10) {
            failure = "the effect did not reach its particle count";
            return false;
        }
        return true;
    }
    size_t Live() const { return MP_Manager::GetInstance().GetEmitter(emitter)->Particles().size(); }
    void Frame() {
        g_particleManager.UpdateEmitter(kFrame, emitter);
        engine->Gfx_BeginScene(nullptr);
        engine->Gfx_Clear(0xFF000000);
        const int limit = 255;
        g_particleManager.RenderEmitter(emitter, &limit, false);
        engine->Gfx_EndScene();
        engine->gfx->device->Finish();
    }
    void Release() {
        g_particleManager.Reset();
        engine->Release();
        std::error_code ignored;
        if (!previousFolder.empty())
            std::filesystem::current_path(previousFolder, ignored);
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};

// The same quads, captured once from the emitter, drawn from one buffer in one call.
struct RawWay {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
    std::vector<RawVertex> vertices;

    bool Init(const MP_Emitter& emitter) {
        if (!OpenRawGl(kWidth, kHeight, window, context, program))
            return false;
        for (const MP_Particle& p : emitter.Particles()) {
            const float h = emitter.ParticleSize(p) * 0.5f;
            const uint32_t c = emitter.ParticleColor(p);
            vertices.push_back({p.x - h, p.y - h, 0.5f, c, 0, 0});
            vertices.push_back({p.x + h, p.y - h, 0.5f, c, 1, 0});
            vertices.push_back({p.x + h, p.y + h, 0.5f, c, 1, 1});
            vertices.push_back({p.x - h, p.y + h, 0.5f, c, 0, 1});
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        SetRawVertexLayout();
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < vertices.size() / 4; ++q)
            for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u})
                indices.push_back(q * 4 + i);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 4, indices.data(), GL_STATIC_DRAW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glViewport(0, 0, kWidth, kHeight);
        const std::vector<uint32_t> dot = DotPixels(32);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, dot.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return true;
    }
    void Frame() {
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RawVertex), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
};

EngineWay* g_engine = nullptr;
RawWay* g_raw = nullptr;
constexpr int kFramesPerRound = 3;
int g_rounds = 31;
double g_ratio = 0.0;
double g_engineFrameMs = 0.0;

template <class Way> double FramesMs(Way& way) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame)
        way.Frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           kFramesPerRound;
}

// Rounds of frames both ways, the order turning from round to round so that neither always runs on the
// state (caches, clocks) the other left; the median of the rounds' ratios holds steady on a shared machine.
void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios, engineMs;
    int round = 0;
    for (auto _ : state) {
        double e = 0.0, r = 0.0;
        if (round % 2 == 0) {
            e = FramesMs(*g_engine);
            r = FramesMs(*g_raw);
        } else {
            r = FramesMs(*g_raw);
            e = FramesMs(*g_engine);
        }
        state.SetIterationTime((e + r) / 1e3 * kFramesPerRound);
        ratios.push_back(e / r);
        engineMs.push_back(e);
        ++round;
    }
    g_ratio = Median(ratios);
    g_engineFrameMs = Median(engineMs);
    state.counters["engine/raw"] = g_ratio;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    EngineWay engine;
    RawWay raw;
    if (!engine.Init()) {
        std::printf("particles: engine/raw=n/a (%s; %s)\n", engine.failure, SDL_GetError());
        engine.Release();
        return 1;
    }
    if (!raw.Init(*MP_Manager::GetInstance().GetEmitter(engine.emitter))) {
        std::printf("particles: engine/raw=n/a (no OpenGL context for the raw side; %s)\n", SDL_GetError());
        engine.Release();
        return 1;
    }
    g_engine = &engine;
    g_raw = &raw;
    for (int warm = 0; warm < 5; ++warm) {
        raw.Frame();
        engine.Frame();
    }
    benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    const size_t live = engine.Live();
    engine.Release();
    if (g_ratio <= 0.0) {
        std::printf("particles: engine/raw=n/a (not measured)\n");
        return 1;
    }
    std::printf("live particles: %zu\n", live);
    std::printf("particles: engine/raw=%.3f updates_per_s=%.0f\n", g_ratio,
                1000.0 / g_engineFrameMs * static_cast<double>(live));
    return 0;
}
