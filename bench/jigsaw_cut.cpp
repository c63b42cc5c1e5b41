// Cutting the demo jigsaw's picture into its pieces along the mask of its first cut pattern (with its
// second mask for the alpha). The three pictures are decoded once, before the rounds, and both sides start
// from the same decoded pixels. The engine side cuts through CutSpritesByColourMaskPixels: its flood fill,
// each piece's pixels copied and shaded into a texture of its own, a sprite per piece. The lean side is the
// least that makes the same pieces: a flood fill with one mark array (the region that queued each pixel)
// and a queue of x/y pairs, each piece's pixels (the picture's colour with the alpha picture's red as
// alpha) copied into a buffer of the piece's size, and the same shading the engine gives each piece
// (ShadeRegionPixels). Both free what they made inside the round. Before timing, every lean piece is checked
// to hold exactly the bytes of the engine's texture at the same place. So the ratio is what the engine's
// cut costs beyond making the same pieces: its textures, sprites and bookkeeping. Rounds run both ways in an
// order that turns from round to round; prints the median of the rounds' ratios as
// "jigsaw_cut: engine/lean=R".
#include "bench_support.h"
#include "engine/image_codec.h"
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
#include <utility>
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

// One piece made by the lean way: its bounds and its pixels, (width + 1) x (height + 1) as the engine's.
struct TPiece {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The same pieces by a lean flood fill: a region is its coloured pixels, 4-connected, with the ring of
// uncoloured pixels around them (a ring pixel between two regions belongs to both); regions 5 pixels
// across or less are dropped. The pieces are kept in the given list, shaded as the engine shades them.
void LeanCut(std::vector<TPiece>& pieces) {
    const int w = g_width, h = g_height;
    const uint32_t* mask = g_mask.pixels.data();
    const uint32_t* blur = g_blur.pixels.data();
    const uint32_t* picture = g_picture.pixels.data();
    std::vector<int> marks(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> queue;
    int region = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            const size_t start = static_cast<size_t>(y0) * w + x0;
            if (marks[start] != 0 || !Coloured(mask[start]))
                continue;
            const int mark = ++region;
            queue.clear();
            queue.emplace_back(x0, y0);
            marks[start] = mark;
            int left = x0, top = y0, right = x0, bottom = y0;
            for (size_t head = 0; head < queue.size(); ++head) {
                const auto [x, y] = queue[head];
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
                const size_t at = static_cast<size_t>(y) * w + x;
                if (!Coloured(mask[at]))
                    continue;
                if (x + 1 < w && marks[at + 1] != mark)
                    marks[at + 1] = mark, queue.emplace_back(x + 1, y);
                if (x > 0 && marks[at - 1] != mark)
                    marks[at - 1] = mark, queue.emplace_back(x - 1, y);
                if (y + 1 < h && marks[at + w] != mark)
                    marks[at + w] = mark, queue.emplace_back(x, y + 1);
                if (y > 0 && marks[at - w] != mark)
                    marks[at - w] = mark, queue.emplace_back(x, y - 1);
            }
            const int width = right - left + 1, height = bottom - top + 1;
            if (width <= 5 || height <= 5)
                continue;
            TPiece piece;
            piece.left = left, piece.top = top, piece.width = width, piece.height = height;
            piece.pixels.assign(static_cast<size_t>(width) * height, 0u);
            for (const auto& [x, y] : queue) {
                const size_t at = static_cast<size_t>(y) * w + x;
                piece.pixels[static_cast<size_t>(y - top) * width + (x - left)] =
                    (picture[at] & 0x00FFFFFFu) | (((blur[at] >> 16) & 0xFFu) << 24);
            }
            ShadeRegionPixels(piece.pixels.data(), width, height, blur, left, top, w, h);
            pieces.push_back(std::move(piece));
        }
}

// The lean cut freeing its pieces, as the engine's side frees its sprites; answers the number of pieces.
int LeanCutFreed() {
    std::vector<TPiece> pieces;
    LeanCut(pieces);
    return static_cast<int>(pieces.size());
}

// Whether every lean piece holds exactly the bytes of the engine's piece at the same place, and the two
// cuts made the same number of pieces.
bool SamePieces() {
    TRegionSprites regions;
    CutSpritesByColourMaskPixels(g_mask.pixels.data(), g_picture.pixels.data(), g_blur.pixels.data(), g_width,
                                 g_height, regions);
    std::vector<TPiece> pieces;
    LeanCut(pieces);
    bool same = pieces.size() == regions.size() && !pieces.empty();
    for (const TPiece& piece : pieces) {
        auto found = regions.find({piece.left, piece.top});
        if (!same || found == regions.end()) {
            same = false;
            break;
        }
        HTEXTURE texture = found->second->quad.tex;
        const int tw = g_engine->Texture_GetWidth(&texture, false),
                  th = g_engine->Texture_GetHeight(&texture, false);
        const uint32_t* pixels = g_engine->Texture_Lock(texture, true, 0, 0, 0, 0);
        same = pixels && tw == piece.width && th == piece.height &&
               std::equal(piece.pixels.begin(), piece.pixels.end(), pixels);
        if (pixels)
            g_engine->Texture_Unlock(texture);
    }
    for (auto& [key, sprite] : regions) {
        g_engine->Texture_Release(sprite->quad.tex);
        delete sprite;
    }
    return same;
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
        double engine = 0.0, lean = 0.0;
        if (round % 2 == 0) {
            engine = TimeUs(EngineCut);
            lean = TimeUs(LeanCutFreed);
        } else {
            lean = TimeUs(LeanCutFreed);
            engine = TimeUs(EngineCut);
        }
        state.SetIterationTime((engine + lean) / 1e6);
        ratios.push_back(engine / lean);
        ++round;
    }
    g_ratio = Median(ratios);
    state.counters["engine/lean"] = g_ratio;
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
        std::printf("jigsaw_cut: engine/lean=n/a (no engine or no demo jigsaw)\n");
        return 1;
    }
    int status = 0;
    const int engineCount = EngineCut(), leanCount = LeanCutFreed();
    std::printf("jigsaw: %d pieces\n", engineCount);
    if (engineCount != leanCount || engineCount == 0 || !SamePieces()) {
        std::printf(
            "jigsaw_cut: engine/lean=n/a (the two cuts disagree: %d and %d pieces, or their pixels)\n",
            engineCount, leanCount);
        status = 1;
    } else {
        benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
        benchmark::RunSpecifiedBenchmarks();
        if (g_ratio > 0.0)
            std::printf("jigsaw_cut: engine/lean=%.2f\n", g_ratio);
        else
            status = 1;
    }
    benchmark::Shutdown();
    g_engine->System_Finish();
    g_engine->Release();
    return status;
}
