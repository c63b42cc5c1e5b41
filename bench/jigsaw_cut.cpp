// Cutting the demo jigsaw's picture into its pieces along the mask of its first cut pattern (with its
// second mask for the alpha). The three pictures are decoded once, before the rounds, and both sides start
// from the same decoded pixels. The engine side cuts through CutSpritesByColourMaskPixels: its flood fill,
// each piece's pixels copied and shaded into a texture of its own, a sprite per piece. The plain side is
// the least that makes the same pieces: a flood fill over the mask's pixels with flat arrays, each piece's
// pixels (the picture's colour with the alpha picture's red as alpha) copied into a buffer of its own.
// Both free what they made inside the round. Equal piece counts are checked before timing. So the ratio is
// what the engine's cut costs over finding the pieces and copying their pixels. Rounds run both ways in an
// order that turns from round to round; prints the median of the rounds' ratios as
// "jigsaw_cut: engine/plain=R".
#include "bench_support.h"
#include "engine/image_codec.h"
#include "engine/qel_sprite.h"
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
qelimage::Image g_mask, g_blur, g_picture;
int g_width = 0, g_height = 0;
int g_rounds = 200;
double g_ratio = 0.0;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DecodeFile(const std::filesystem::path& path, qelimage::Image& image) {
    const std::string bytes = ReadFile(path);
    return !bytes.empty() && qelimage::Decode(bytes.data(), bytes.size(), &image) &&
           image.pixels.size() == static_cast<size_t>(image.info.width) * image.info.height;
}

bool Coloured(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 0 && ((pixel >> 8) & 0xFF) > 0 && (pixel & 0xFF) > 0;
}

// The engine's cut; answers the number of pieces.
int EngineCut() {
    TRegionSprites regions;
    CutSpritesByColourMaskPixels(g_mask.pixels.data(), g_picture.pixels.data(), g_blur.pixels.data(), g_width,
                                 g_height, regions);
    const int count = static_cast<int>(regions.size());
    for (auto& [key, sprite] : regions) {
        g_engine->Texture_Release(sprite->quad.tex);
        delete sprite;
    }
    return count;
}

// One piece made by the plain way: its bounds and its pixels.
struct TPiece {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The same pieces by a plain flood fill over the mask's pixels: a region is its coloured pixels, 4-connected,
// with the ring of uncoloured pixels around them; regions of 5 pixels or less across are dropped.
int PlainCut() {
    const int w = g_width, h = g_height;
    const uint32_t* mask = g_mask.pixels.data();
    const uint32_t* blur = g_blur.pixels.data();
    const uint32_t* picture = g_picture.pixels.data();
    std::vector<uint8_t> taken(static_cast<size_t>(w) * h, 0);
    std::vector<int> queued(static_cast<size_t>(w) * h, 0), queue;
    std::vector<TPiece> pieces;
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
        TPiece piece;
        piece.left = left, piece.top = top, piece.width = right - left + 1, piece.height = bottom - top + 1;
        if (piece.width <= 5 || piece.height <= 5)
            continue;
        piece.pixels.assign(static_cast<size_t>(piece.width) * piece.height, 0u);
        for (const int i : queue)
            piece.pixels[static_cast<size_t>(i / w - top) * piece.width + (i % w - left)] =
                (picture[i] & 0x00FFFFFFu) | (((blur[i] >> 16) & 0xFFu) << 24);
        pieces.push_back(std::move(piece));
    }
    return static_cast<int>(pieces.size());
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
    const bool decoded = DecodeFile(data / "jigsaw_cut1.png", g_mask) &&
                         DecodeFile(data / "jigsaw_blur1.png", g_blur) &&
                         DecodeFile(data / "jigsaw_picture.png", g_picture);
    g_width = g_mask.info.width;
    g_height = g_mask.info.height;
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    g_engine = CreateBenchEngine(64, 64);
    if (!g_engine->System_Initiate() || !decoded || g_picture.info.width != g_width ||
        g_picture.info.height != g_height || g_blur.info.width != g_width || g_blur.info.height != g_height) {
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
