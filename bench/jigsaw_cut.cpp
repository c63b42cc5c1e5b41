// Cutting the demo jigsaw's picture into its pieces along the mask of its first cut pattern (with its
// second mask for the alpha) through CutSpritesByColourMask, against a plain loop over the same mask
// pixels: the same three pictures made into textures, each coloured region found by a walk over flat
// arrays, its pixels copied into a texture of its own and shaded the same way. Rounds run both ways in an
// order that turns from round to round; prints the median of the rounds' ratios as
// "jigsaw_cut: engine/plain=R".
#include "bench_support.h"
#include "engine/qel_sprite.h"
#include "support/texture_pixels.h"
#include "world/sprite_overlap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

Qel* g_engine = nullptr;
std::string g_mask, g_blur, g_picture;
int g_rounds = 200;
double g_ratio = 0.0;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HTEXTURE Texture(const std::string& bytes) {
    return g_engine->Texture_CreateFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr,
                                              nullptr);
}

bool Coloured(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 0 && ((pixel >> 8) & 0xFF) > 0 && (pixel & 0xFF) > 0;
}

void FreePieces(std::vector<qelSprite*>& pieces) {
    for (qelSprite* sprite : pieces) {
        g_engine->Texture_Release(sprite->quad.tex);
        delete sprite;
    }
    pieces.clear();
}

// The engine's cut; answers the number of pieces.
int EngineCut() {
    TRegionSprites regions;
    CutSpritesByColourMask(g_mask.data(), static_cast<uint32_t>(g_mask.size()), g_picture.data(),
                           static_cast<uint32_t>(g_picture.size()), g_blur.data(),
                           static_cast<uint32_t>(g_blur.size()), regions);
    std::vector<qelSprite*> pieces;
    for (auto& [key, sprite] : regions)
        pieces.push_back(sprite);
    const int count = static_cast<int>(pieces.size());
    FreePieces(pieces);
    return count;
}

// The same pieces by a plain walk over the mask's pixels.
int PlainCut() {
    HTEXTURE maskTex = Texture(g_mask), pictureTex = Texture(g_picture), blurTex = Texture(g_blur);
    const int w = g_engine->Texture_GetWidth(&maskTex, false),
              h = g_engine->Texture_GetHeight(&maskTex, false);
    const uint32_t* mask = g_engine->Texture_Lock(maskTex, true, 0, 0, 0, 0);
    const uint32_t* blur = g_engine->Texture_Lock(blurTex, true, 0, 0, 0, 0);
    const uint32_t* picture = g_engine->Texture_Lock(pictureTex, true, 0, 0, 0, 0);
    std::vector<uint8_t> taken(static_cast<size_t>(w) * h, 0);
    std::vector<int> queued(static_cast<size_t>(w) * h, 0), queue;
    std::vector<qelSprite*> pieces;
    int region = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!Coloured(mask[start]) || taken[static_cast<size_t>(start)])
            continue;
        ++region;
        queue.assign(1, start);
        queued[static_cast<size_t>(start)] = region;
        int left = w, top = h, right = 0, bottom = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head], x = i % w, y = i / w;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
            bottom = std::max(bottom, y);
            taken[static_cast<size_t>(i)] = 1;
            if (!Coloured(mask[i]))
                continue;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h &&
                    queued[static_cast<size_t>(n[1] * w + n[0])] != region) {
                    queued[static_cast<size_t>(n[1] * w + n[0])] = region;
                    queue.push_back(n[1] * w + n[0]);
                }
        }
        HTEXTURE texture = g_engine->Texture_Create(right - left + 1, bottom - top + 1, 0);
        const int tw = g_engine->Texture_GetWidth(&texture, false),
                  th = g_engine->Texture_GetHeight(&texture, false);
        uint32_t* pixels = g_engine->Texture_Lock(texture, false, 0, 0, 0, 0);
        for (const int i : queue) {
            const int tx = i % w - left, ty = i / w - top;
            pixels[static_cast<size_t>(ty) * tw + tx] =
                (picture[i] & 0x00FFFFFFu) | (((blur[i] >> 16) & 0xFFu) << 24);
        }
        ShadeRegionPixels(pixels, tw, th, blur, left, top, w, h);
        g_engine->Texture_Unlock(texture);
        pieces.push_back(
            new qelSprite(texture, 1.0f, 1.0f, static_cast<float>(tw - 2), static_cast<float>(th - 2)));
    }
    g_engine->Texture_Unlock(maskTex);
    g_engine->Texture_Unlock(blurTex);
    g_engine->Texture_Unlock(pictureTex);
    for (HTEXTURE t : {maskTex, pictureTex, blurTex})
        g_engine->Texture_Release(t);
    const int count = static_cast<int>(pieces.size());
    FreePieces(pieces);
    return count;
}

template <class Work> double TimeUs(Work work) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double engine = 0.0, plain = 0.0;
        if (round % 2 == 0) {
            engine = TimeUs(EngineCut);
            plain = TimeUs(PlainCut);
        } else {
            plain = TimeUs(PlainCut);
            engine = TimeUs(EngineCut);
        }
        state.SetIterationTime((engine + plain) / 1e6);
        ratios.push_back(engine / plain);
        ++round;
    }
    g_ratio = Median(ratios);
    state.counters["engine/plain"] = g_ratio;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The demo data lies beside the program.
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Data/Maps/Demo/Puzzles/Pictures";
    g_mask = ReadFile(data / "jigsaw_cut1.png");
    g_blur = ReadFile(data / "jigsaw_blur1.png");
    g_picture = ReadFile(data / "jigsaw_picture.png");
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    g_engine = CreateBenchEngine(64, 64);
    if (!g_engine->System_Initiate() || g_mask.empty() || g_picture.empty()) {
        std::printf("jigsaw_cut: engine/plain=n/a (no engine or no demo jigsaw)\n");
        return 1;
    }
    int status = 0;
    const int engineCount = EngineCut(), plainCount = PlainCut();
    std::printf("jigsaw: %d pieces\n", engineCount);
    if (engineCount != plainCount || engineCount == 0) {
        std::printf("jigsaw_cut: engine/plain=n/a (the two cuts disagree: %d and %d pieces)\n", engineCount,
                    plainCount);
        status = 1;
    } else {
        benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
        benchmark::RunSpecifiedBenchmarks();
        if (g_ratio > 0.0)
            std::printf("jigsaw_cut: engine/plain=%.2f\n", g_ratio);
        else
            status = 1;
    }
    benchmark::Shutdown();
    g_engine->System_Finish();
    g_engine->Release();
    return status;
}
