// Draws the same frame through the engine's batcher (each quad written into its room in the open batch,
// Gfx_QuadSlot, as the engine's sprites hand theirs over), through raw OpenGL with one draw call per
// texture run of at most 1000 quads (the limit), and through SDL_RenderGeometry, frame by frame in rounds,
// and prints the medians of the per-round ratios of their frame times. Every way clears, draws the same
// quads with the same textures in the same order, presents and waits for the GPU, so the filled figures
// compare the whole frame. The raw way is the least that draws the frame correctly with the engine's own
// drawing: the device's shader pair (the same matrix work per vertex), each batch sent as a store of its
// own size filled at once (as the device sends it; a store of the largest size made for every batch would be
// cleared whole by the software renderer) and drawn with a static quad index buffer, state set once and the
// texture bound only when it changes. Before timing, the engine's picture and the raw way's are read and
// must agree in every pixel. On the software rasteriser the frame is nearly all pixel filling, which both
// sides pay alike; so the engine and the raw way also run rounds with rasterisation discarded on both sides
// (the engine's draw-kept-only mode with screenshots announced, GL_RASTERIZER_DISCARD on the raw context):
// every vertex upload, draw call, present and finish is still made, but no pixel is filled, and the ratio
// is the engine's CPU work over the least that makes the same calls, as on a GPU where filling is nearly
// free. Each way makes its own context current on this thread once a frame and lets it go at the frame's
// end, so that each pays for its own context's switches and neither for the other's (letting a context go
// flushes it: made current over the other's, a context would pay for that one's flush). The engine's frame
// keeps its context current through the frame, as the game's loop does; otherwise its device would make
// the context current and let it go around each of its locks (the scene, then the finish), a cost the
// game does not pay.
// Prints "batching <scene>: engine/raw=R discarded=D engine/sdl=S" per scene.
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "raw_gl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextures = 4;

struct Sprite {
    float x, y, size;
    int texture; // -1: the background
};

// A scene: sprites grouped texture by texture, after an optional full-screen background.
std::vector<Sprite> MakeScene(bool fill) {
    std::vector<Sprite> sprites;
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
    };
    if (fill)
        sprites.push_back({0, 0, 0, -1});
    int count = fill ? 300 : 5000;
    float size = fill ? 64.0f : 16.0f;
    for (int t = 0; t < kTextures; ++t)
        for (int i = 0; i < count / kTextures; ++i)
            sprites.push_back(
                {next(kWidth - static_cast<int>(size)), next(kHeight - static_cast<int>(size)), size, t});
    return sprites;
}

std::vector<uint32_t> SpritePixels(int size, int t) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int dx = x - size / 2, dy = y - size / 2;
            uint32_t alpha = dx * dx + dy * dy < size * size / 4 ? 0xFF : 0x00;
            pixels[static_cast<size_t>(y) * size + x] = alpha << 24 | (0x40u * (t + 1)) << 16 | 0x8080u;
        }
    return pixels;
}

std::vector<uint32_t> BackgroundPixels() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y) * kWidth + x] =
                0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 8 | (y & 0xFF);
    return pixels;
}

// ---- the engine ----

struct EngineWay {
    Qel_Impl* engine = nullptr;
    HTEXTURE background = nullptr;
    HTEXTURE textures[kTextures] = {};
    HTEXTURE small[kTextures] = {};

    bool Init() {
        engine = static_cast<Qel_Impl*>(CreateBenchEngine(kWidth, kHeight));
        // As the game runs it: no screenshot is announced, so no frame keeps a copy of its picture.
        engine->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
        if (!engine->System_Initiate()) {
            std::fprintf(stderr, "engine: %s\n", engine->System_GetErrorText());
            return false;
        }
        background = Make(kWidth, kHeight, BackgroundPixels());
        for (int t = 0; t < kTextures; ++t) {
            textures[t] = Make(64, 64, SpritePixels(64, t));
            small[t] = Make(16, 16, SpritePixels(16, t));
        }
        return true;
    }
    HTEXTURE Make(int w, int h, const std::vector<uint32_t>& pixels) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        std::copy(pixels.begin(), pixels.end(), p);
        engine->Texture_Unlock(tex);
        return tex;
    }
    // Frames nobody reads fill no pixels: every call is still made.
    void Discard(bool discarded) { engine->System_SetStateBool(QEL_DRAWKEPTONLY, discarded); }
    // With pixels, the frame's picture is read before its present (top-down ARGB rows).
    void Frame(const std::vector<Sprite>& scene, bool fill, std::vector<uint32_t>* pixels = nullptr) {
        // As the game's loop runs it, the context stays current on this thread through the frame instead
        // of being made current and let go around each device lock (the scene, then the finish). It is let
        // go at the frame's end, since the raw way makes its own context current on this thread between.
        platform::RenderDevice* device = engine->gfx->device.get();
        device->KeepContextOnThisThread(true);
        engine->Gfx_BeginScene(nullptr);
        engine->Gfx_Clear(0xFF000000);
        // Each quad is written into its room in the open batch, as the engine's sprites, text and
        // particles hand theirs over.
        for (const Sprite& s : scene) {
            float w = s.texture < 0 ? kWidth : s.size, h = s.texture < 0 ? kHeight : s.size;
            HTEXTURE tex = s.texture < 0 ? background : (fill ? textures[s.texture] : small[s.texture]);
            qelVertex* v = engine->Gfx_QuadSlot(tex, BLEND_DEFAULT);
            v[0] = {s.x, s.y, 0.5f, 0xFFFFFFFF, 0, 0};
            v[1] = {s.x + w, s.y, 0.5f, 0xFFFFFFFF, 1, 0};
            v[2] = {s.x + w, s.y + h, 0.5f, 0xFFFFFFFF, 1, 1};
            v[3] = {s.x, s.y + h, 0.5f, 0xFFFFFFFF, 0, 1};
        }
        if (pixels) {
            engine->Gfx_FlushBatch(false);
            pixels->resize(static_cast<size_t>(kWidth) * kHeight);
            device->ReadPixels(0, 0, kWidth, kHeight, pixels->data());
        }
        engine->Gfx_EndScene();
        device->Finish();
        device->KeepContextOnThisThread(false);
    }
};

// ---- raw OpenGL ----

struct RawWay {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLuint background = 0, textures[kTextures] = {}, small[kTextures] = {};
    std::vector<RawVertex> vertices;

    static GLuint Texture(int w, int h, const std::vector<uint32_t>& pixels) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }
    bool Init() {
        if (!OpenRawGl(kWidth, kHeight, window, context, program))
            return false;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        SetRawVertexLayout();
        ibo = MakeRawQuadIndexBuffer(1000);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, kWidth, kHeight);
        background = Texture(kWidth, kHeight, BackgroundPixels());
        for (int t = 0; t < kTextures; ++t) {
            textures[t] = Texture(64, 64, SpritePixels(64, t));
            small[t] = Texture(16, 16, SpritePixels(16, t));
        }
        vertices.reserve(4000);
        return true;
    }
    void Flush() {
        if (vertices.empty())
            return;
        // A store of the batch's own size, filled at once, as the engine's device uploads a batch.
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RawVertex), vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT,
                       nullptr);
        vertices.clear();
    }
    // Rasterisation discarded: uploads, draws, the present and the finish are made, no pixel is filled.
    void Discard(bool discarded) { SetRawDiscard(window, context, discarded); }
    // With pixels, the frame's picture is read before its present (top-down ARGB rows).
    void Frame(const std::vector<Sprite>& scene, bool fill, std::vector<uint32_t>* pixels = nullptr) {
        SDL_GL_MakeCurrent(window, context);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLuint bound = 0;
        for (const Sprite& s : scene) {
            GLuint tex = s.texture < 0 ? background : (fill ? textures[s.texture] : small[s.texture]);
            if (tex != bound || vertices.size() == 4000) {
                Flush();
                glBindTexture(GL_TEXTURE_2D, tex);
                bound = tex;
            }
            float w = s.texture < 0 ? kWidth : s.size, h = s.texture < 0 ? kHeight : s.size;
            vertices.push_back({s.x, s.y, 0.5f, 0xFFFFFFFF, 0, 0});
            vertices.push_back({s.x + w, s.y, 0.5f, 0xFFFFFFFF, 1, 0});
            vertices.push_back({s.x + w, s.y + h, 0.5f, 0xFFFFFFFF, 1, 1});
            vertices.push_back({s.x, s.y + h, 0.5f, 0xFFFFFFFF, 0, 1});
        }
        Flush();
        if (pixels) {
            ReadRawPixelsTopDown(kWidth, kHeight, *pixels);
        }
        SDL_GL_SwapWindow(window);
        glFinish();
        SDL_GL_MakeCurrent(window, nullptr);
    }
};

// ---- SDL's renderer ----

struct SdlWay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* background = nullptr;
    SDL_Texture* textures[kTextures] = {};
    SDL_Texture* small[kTextures] = {};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    SDL_Texture* Texture(int w, int h, const std::vector<uint32_t>& pixels) {
        SDL_Texture* tex =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    }
    bool Init() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer)
            return false;
        background = Texture(kWidth, kHeight, BackgroundPixels());
        for (int t = 0; t < kTextures; ++t) {
            textures[t] = Texture(64, 64, SpritePixels(64, t));
            small[t] = Texture(16, 16, SpritePixels(16, t));
        }
        return true;
    }
    void Flush(SDL_Texture* tex) {
        if (vertices.empty())
            return;
        SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        vertices.clear();
        indices.clear();
    }
    void Frame(const std::vector<Sprite>& scene, bool fill) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Texture* bound = nullptr;
        const SDL_Color white = {255, 255, 255, 255};
        for (const Sprite& s : scene) {
            SDL_Texture* tex = s.texture < 0 ? background : (fill ? textures[s.texture] : small[s.texture]);
            if (tex != bound) {
                Flush(bound);
                bound = tex;
            }
            float w = s.texture < 0 ? kWidth : s.size, h = s.texture < 0 ? kHeight : s.size;
            int n = static_cast<int>(vertices.size());
            vertices.push_back({{s.x, s.y}, white, {0, 0}});
            vertices.push_back({{s.x + w, s.y}, white, {1, 0}});
            vertices.push_back({{s.x + w, s.y + h}, white, {1, 1}});
            vertices.push_back({{s.x, s.y + h}, white, {0, 1}});
            for (int i : {n, n + 1, n + 2, n + 2, n + 3, n})
                indices.push_back(i);
        }
        Flush(bound);
        SDL_RenderPresent(renderer);
        SDL_RenderFlush(renderer);
        glFinish(); // the renderer's context is current after its calls
        SDL_GL_MakeCurrent(window, nullptr);
    }
};

EngineWay* g_engine = nullptr;
RawWay* g_raw = nullptr;
SdlWay* g_sdl = nullptr;
const std::vector<Sprite>* g_scenes[2] = {};

// Rounds per scene: enough that the medians of repeated runs agree within 3 % on a shared machine.
int g_rounds = 500;
// The median per-round ratios of each scene: engine/raw and engine/sdl filled, engine/raw discarded.
double g_medians[2][3] = {};

// One iteration is one round: a frame of each way, in an order that turns from round to round, each timed
// on its own, so that the ways share whatever the machine does at that moment. The ratios of a round are
// taken, and their medians over all rounds are kept. With pixels discarded only the engine and the raw way
// run (SDL's renderer has no such mode).
void BM_Rounds(benchmark::State& state) {
    int scene = static_cast<int>(state.range(0));
    bool discarded = state.range(1) != 0;
    bool fill = scene == 0;
    int ways = discarded ? 2 : 3;
    g_engine->Discard(discarded);
    g_raw->Discard(discarded);
    std::vector<double> toRaw, toSdl;
    int round = 0;
    for (auto _ : state) {
        double ms[3] = {};
        for (int k = 0; k < ways; ++k) {
            int way = (round + k) % ways;
            auto start = std::chrono::steady_clock::now();
            if (way == 0)
                g_engine->Frame(*g_scenes[scene], fill);
            else if (way == 1)
                g_raw->Frame(*g_scenes[scene], fill);
            else
                g_sdl->Frame(*g_scenes[scene], fill);
            ms[way] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime((ms[0] + ms[1] + ms[2]) / 1000.0);
        toRaw.push_back(ms[0] / ms[1]);
        if (!discarded)
            toSdl.push_back(ms[0] / ms[2]);
        ++round;
    }
    g_engine->Discard(false);
    g_raw->Discard(false);
    if (discarded) {
        g_medians[scene][2] = Median(toRaw);
        state.counters["engine/raw"] = g_medians[scene][2];
    } else {
        g_medians[scene][0] = Median(toRaw);
        g_medians[scene][1] = Median(toSdl);
        state.counters["engine/raw"] = g_medians[scene][0];
        state.counters["engine/sdl"] = g_medians[scene][1];
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    std::vector<Sprite> fill = MakeScene(true), small = MakeScene(false);
    g_scenes[0] = &fill;
    g_scenes[1] = &small;
    EngineWay engine;
    RawWay raw;
    SdlWay sdl;
    if (!engine.Init() || !raw.Init() || !sdl.Init()) {
        std::fprintf(stderr, "batching: no OpenGL context (%s)\n", SDL_GetError());
        return 1;
    }
    g_engine = &engine;
    g_raw = &raw;
    g_sdl = &sdl;

    int drawCalls[2];
    for (int scene = 0; scene < 2; ++scene) {
        for (int warm = 0; warm < 5; ++warm) {
            raw.Frame(*g_scenes[scene], scene == 0);
            sdl.Frame(*g_scenes[scene], scene == 0);
            engine.Frame(*g_scenes[scene], scene == 0);
        }
        // The engine and the raw way draw the same picture, pixel for pixel.
        std::vector<uint32_t> enginePixels, rawPixels;
        engine.Frame(*g_scenes[scene], scene == 0, &enginePixels);
        raw.Frame(*g_scenes[scene], scene == 0, &rawPixels);
        if (enginePixels != rawPixels) {
            size_t differ = 0;
            for (size_t i = 0; i < enginePixels.size() && i < rawPixels.size(); ++i)
                differ += enginePixels[i] != rawPixels[i];
            std::printf("batching %s: the raw way's picture is not the engine's (%zu pixels differ)\n",
                        scene == 0 ? "fill" : "small", differ);
            return 1;
        }
        uint64_t before = engine.engine->Gfx_GetDrawCalls();
        engine.Frame(*g_scenes[scene], scene == 0);
        drawCalls[scene] = static_cast<int>(engine.engine->Gfx_GetDrawCalls() - before);
    }

    const char* const names[2][2] = {{"rounds/fill", "rounds/fill/discarded"},
                                     {"rounds/small", "rounds/small/discarded"}};
    for (int scene = 0; scene < 2; ++scene)
        for (int discarded = 0; discarded < 2; ++discarded)
            benchmark::RegisterBenchmark(names[scene][discarded], &BM_Rounds)
                ->Args({scene, discarded})
                ->Iterations(g_rounds)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    for (int scene = 0; scene < 2; ++scene) {
        const char* name = scene == 0 ? "fill" : "small";
        double toRaw = g_medians[scene][0], toSdl = g_medians[scene][1], discarded = g_medians[scene][2];
        // A run of some of the rounds (--benchmark_filter) prints what it measured.
        if (toRaw <= 0 && toSdl <= 0 && discarded <= 0) {
            std::printf("batching %s: not measured\n", name);
            continue;
        }
        std::printf("batching %s: engine/raw=%.3f discarded=%.3f engine/sdl=%.3f drawcalls=%d\n", name, toRaw,
                    discarded, toSdl, drawCalls[scene]);
    }
    engine.engine->Release();
    return 0;
}
