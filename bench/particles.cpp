// One frame of 20,000 live particles of one effect. The engine side updates the emitter through the
// particle manager and draws it through the atlas adapter and the engine's batcher. The raw side advances
// the same particles in a plain loop (ages, deaths, positions, births with the emitter's settings and a
// generator of the same seed, so both hold the same particles frame by frame, checked before timing), writes
// their quads (same positions, sizes, colours, texture and additive blend) into one buffer and draws it in
// one call of raw OpenGL. Both update, clear, draw into a 1024 x 768 window, present and wait for the GPU,
// with screenshots announced on the engine as the game announces them (no frame keeps a copy of its
// picture), so the ratio is what the engine's update and drawing path costs over the least a frame of those
// particles can cost. On the software rasteriser the frame is mostly pixel filling, which both pay alike,
// so the rounds also run with rasterisation discarded on both sides (the engine's draw-kept-only mode,
// GL_RASTERIZER_DISCARD on the raw context): every upload, draw call, present and finish is still made, and
// that ratio is the engine's CPU work over the raw loop's. Each side makes its own context current once a
// frame and lets it go at the frame's end (the engine's frame keeps its context through the frame, as the
// game's loop does), so that each pays for its own context's switches and neither for the other's. The raw
// side draws with the engine device's own shader pair. Rounds of frames run both ways in an order that
// turns from round to round; prints the medians of the rounds' ratios as
// "particles: engine/raw=R discarded=D".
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
#include <cmath>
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

    // The raw way is set up from the emitter once it is made and placed, before its first update.
    template <class RawInit, class RawUpdate> bool Init(RawInit rawInit, RawUpdate rawUpdate) {
        engine = static_cast<Qel_Impl*>(CreateBenchEngine(kWidth, kHeight));
        // As the game runs it: screenshots are announced, so no frame keeps a copy of its picture.
        engine->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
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
        if (!rawInit(*MP_Manager::GetInstance().GetEmitter(emitter))) {
            failure = "no OpenGL context for the raw side";
            return false;
        }
        // Live particles reach the cap within one life.
        for (int i = 0; i < 90; ++i) {
            g_particleManager.UpdateEmitter(kFrame, emitter);
            rawUpdate(kFrame);
        }
        if (Live() < kParticles * 9 / 10) {
            failure = "the effect did not reach its particle count";
            return false;
        }
        return true;
    }
    size_t Live() const { return MP_Manager::GetInstance().GetEmitter(emitter)->Particles().size(); }
    // Frames nobody reads fill no pixels: every call is still made.
    void Discard(bool discarded) { engine->System_SetStateBool(QEL_DRAWKEPTONLY, discarded); }
    void Frame() {
        g_particleManager.UpdateEmitter(kFrame, emitter);
        // As the game's loop runs it, the context stays current through the frame; it is let go at the
        // frame's end, as the raw way lets its own go.
        platform::RenderDevice* device = engine->gfx->device.get();
        device->KeepContextOnThisThread(true);
        engine->Gfx_BeginScene(nullptr);
        engine->Gfx_Clear(0xFF000000);
        const int limit = 255;
        g_particleManager.RenderEmitter(emitter, &limit, false);
        engine->Gfx_EndScene();
        device->Finish();
        device->KeepContextOnThisThread(false);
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

// The same particles advanced in a plain loop, their quads drawn from one buffer in one call.
struct RawWay {
    struct Particle {
        float x, y, vx, vy, age, life;
    };
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
    MP_EmitterDesc d;
    float x = 0.0f, y = 0.0f, direction = 90.0f, scale = 1.0f, time = 0.0f, residue = 0.0f;
    uint32_t random = 1;
    std::vector<Particle> particles;
    std::vector<RawVertex> vertices;

    float Random() {
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        return static_cast<float>(random >> 8) * (1.0f / 16777216.0f);
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * Random(); }

    // Takes the emitter's settings, place and seed before its first update.
    bool Init(const MP_Emitter& emitter, uint32_t seed) {
        d = emitter.GetDesc();
        MAGIC_POSITION at;
        emitter.GetPosition(&at);
        x = at.x;
        y = at.y;
        direction = emitter.GetDirection();
        scale = emitter.GetScale();
        random = seed ? seed : 1u;
        particles.reserve(static_cast<size_t>(d.maxParticles));
        vertices.reserve(static_cast<size_t>(d.maxParticles) * 4);
        if (!OpenRawGl(kWidth, kHeight, window, context, program))
            return false;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        SetRawVertexLayout();
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < static_cast<uint32_t>(d.maxParticles); ++q)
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
    // The effect the benchmark writes: a still, looping emitter of unturned particles without gravity, two
    // colour keys and two alpha keys at the start and end of life.
    bool Plain() const {
        return d.gravityX == 0.0f && d.gravityY == 0.0f && d.spinMin == 0.0f && d.spinMax == 0.0f &&
               d.colors.size() == 2 && d.alphas.size() == 2 && d.colors[0].at == 0.0f &&
               d.colors[1].at == 1.0f && d.alphas[0].at == 0.0f && d.alphas[1].at == 1.0f;
    }
    // Ages and moves the particles, lets the dead ones go and gives birth to the emission's share.
    void Update(float step) {
        // The step in seconds as the emitter takes it: through milliseconds.
        const float dt = static_cast<float>(static_cast<double>(step) * 1000.0 / 1000.0);
        size_t kept = 0;
        for (const Particle& q : particles) {
            Particle p = q;
            p.age += dt;
            if (p.age >= p.life)
                continue;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            particles[kept++] = p;
        }
        particles.resize(kept);
        time += dt;
        if (time >= d.duration)
            time = std::fmod(time, d.duration);
        residue += d.rate * dt;
        const float whole = std::floor(residue);
        residue -= whole;
        const int count =
            std::min(static_cast<int>(whole), d.maxParticles - static_cast<int>(particles.size()));
        constexpr float kDegrees = 3.14159265358979f / 180.0f;
        for (int i = 0; i < count; ++i) {
            Particle p;
            p.x = x;
            p.y = y;
            if (d.radius > 0.0f) {
                const float a = Between(0.0f, 360.0f) * kDegrees;
                const float r = d.radius * scale * std::sqrt(Random());
                p.x += r * std::cos(a);
                p.y -= r * std::sin(a);
            }
            const float angle = (direction + Between(-d.spread * 0.5f, d.spread * 0.5f)) * kDegrees;
            const float speed = Between(d.speedMin, d.speedMax) * scale;
            p.vx = speed * std::cos(angle);
            p.vy = -speed * std::sin(angle);
            p.life = Between(d.lifeMin, d.lifeMax);
            Between(d.spinMin, d.spinMax); // the spin's number, drawn as the emitter draws it
            p.age = 0.0f;
            particles.push_back(p);
        }
    }
    // The quads of the live particles: size, colour and alpha along their life.
    void Build() {
        vertices.clear();
        const uint32_t c0 = d.colors[0].rgb, c1 = d.colors[1].rgb;
        const float a0 = d.alphas[0].alpha, a1 = d.alphas[1].alpha;
        for (const Particle& p : particles) {
            const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            const float h = (d.sizeStart + (d.sizeEnd - d.sizeStart) * t) * scale * 0.5f;
            uint32_t c =
                static_cast<uint32_t>(std::clamp(static_cast<int>(a0 + (a1 - a0) * t + 0.5f), 0, 255)) << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const float ca = static_cast<float>((c0 >> shift) & 0xFF),
                            cb = static_cast<float>((c1 >> shift) & 0xFF);
                c |= static_cast<uint32_t>(std::clamp(static_cast<int>(ca + (cb - ca) * t + 0.5f), 0, 255))
                     << shift;
            }
            vertices.push_back({p.x - h, p.y - h, 0.5f, c, 0, 0});
            vertices.push_back({p.x + h, p.y - h, 0.5f, c, 1, 0});
            vertices.push_back({p.x + h, p.y + h, 0.5f, c, 1, 1});
            vertices.push_back({p.x - h, p.y + h, 0.5f, c, 0, 1});
        }
    }
    // Whether these particles are the emitter's, to the bit.
    bool Same(const MP_Emitter& emitter) const {
        const std::vector<MP_Particle>& theirs = emitter.Particles();
        if (theirs.size() != particles.size())
            return false;
        for (size_t i = 0; i < particles.size(); ++i)
            if (theirs[i].x != particles[i].x || theirs[i].y != particles[i].y ||
                theirs[i].age != particles[i].age || theirs[i].life != particles[i].life)
                return false;
        return true;
    }
    void Discard(bool discarded) { SetRawDiscard(window, context, discarded); }
    void Frame() {
        Update(kFrame);
        Build();
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RawVertex), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
        SDL_GL_SwapWindow(window);
        glFinish();
        SDL_GL_MakeCurrent(window, nullptr);
    }
};

EngineWay* g_engine = nullptr;
RawWay* g_raw = nullptr;
constexpr int kFramesPerRound = 3;
int g_rounds = 31;
// The medians of the rounds' ratios, filled and discarded.
double g_ratio[2] = {};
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
    const bool discarded = state.range(0) != 0;
    g_engine->Discard(discarded);
    g_raw->Discard(discarded);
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
    g_engine->Discard(false);
    g_raw->Discard(false);
    g_ratio[discarded ? 1 : 0] = Median(ratios);
    if (!discarded)
        g_engineFrameMs = Median(engineMs);
    state.counters["engine/raw"] = g_ratio[discarded ? 1 : 0];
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
    // The raw way takes the emitter's settings and seed before the emitter's first update: an emitter the
    // manager makes is a copy of the loaded one, whose generator is seeded from the file's seed and its
    // handle.
    if (!engine.Init(
            [&raw](const MP_Emitter& emitter) {
                const uint32_t seed = emitter.GetDesc().seed * 2654435761u +
                                      static_cast<uint32_t>(emitter.GetEmitter()) * 40503u + 1u;
                return raw.Init(emitter, seed);
            },
            [&raw](float dt) { raw.Update(dt); })) {
        std::printf("particles: engine/raw=n/a (%s; %s)\n", engine.failure, SDL_GetError());
        engine.Release();
        return 1;
    }
    const MP_Emitter& emitter = *MP_Manager::GetInstance().GetEmitter(engine.emitter);
    if (!raw.Plain() || !raw.Same(emitter)) {
        std::printf("particles: engine/raw=n/a (the raw loop's particles are not the emitter's)\n");
        engine.Release();
        return 1;
    }
    g_engine = &engine;
    g_raw = &raw;
    for (int warm = 0; warm < 5; ++warm) {
        raw.Frame();
        engine.Frame();
    }
    if (!raw.Same(emitter)) {
        std::printf("particles: engine/raw=n/a (the raw loop's particles went apart from the emitter's)\n");
        engine.Release();
        return 1;
    }
    for (int discarded = 0; discarded < 2; ++discarded)
        benchmark::RegisterBenchmark(discarded ? "rounds/discarded" : "rounds/filled", &BM_Rounds)
            ->Arg(discarded)
            ->Iterations(g_rounds)
            ->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    const size_t live = engine.Live();
    const bool same = raw.Same(emitter);
    engine.Release();
    if (g_ratio[0] <= 0.0 || g_ratio[1] <= 0.0 || !same) {
        std::printf("particles: engine/raw=n/a (%s)\n", same ? "not measured" : "the two ways went apart");
        return 1;
    }
    std::printf("live particles: %zu\n", live);
    std::printf("particles: engine/raw=%.3f discarded=%.3f updates_per_s=%.0f\n", g_ratio[0], g_ratio[1],
                1000.0 / g_engineFrameMs * static_cast<double>(live));
    return 0;
}
