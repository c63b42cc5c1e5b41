// Picking the top object under 10,000 random points in a scene of 300 sprite objects with pixel masks.
// The engine side asks CWorldObjectManager::GetObjectAtPoint for each point; the plain side walks the same
// masks in the same top-down order (highest layer first, the later object of a layer first) and tests each
// with the same mask test, without the manager. Both answer the same object for every point (checked before
// timing), so the ratio is what the manager's bookkeeping costs over the least a pick costs. The two run
// interleaved in rounds of all the points each, in an order that turns from round to round, so that both
// share whatever the machine does at that moment; prints the median of the rounds' ratios as
// "picking: engine/plain=R".
#include "bench_support.h"
#include "engine/image_codec.h"
#include "engine/qel_impl.h"
#include "engine/qel_resource_manager.h"
#include "support/pixel_mask.h"
#include "world/sprite_cache.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 300;
constexpr int kDescs = 60;
constexpr int kPoints = 10000;

uint32_t g_seed = 12345;
int Next(int bound) {
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<int>((g_seed >> 8) % static_cast<uint32_t>(bound));
}

// An ellipse (filled, with a hole for every third picture) of w x h.
std::string Picture(int w, int h, bool ring) {
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            float d = dx * dx + dy * dy;
            bool opaque = d <= 1.0f && (!ring || d >= 0.3f);
            argb[static_cast<size_t>(y) * w + x] = opaque ? 0xFF808080u : 0x00000000u;
        }
    std::vector<uint8_t> bytes;
    qelimage::EncodePng(w, h, argb.data(), &bytes);
    return std::string(bytes.begin(), bytes.end());
}

struct TPlainEntry {
    float x, y, hotX, hotY;
    const TPixelMask* mask;
};

std::vector<qelVector> g_points;
std::vector<TPlainEntry> g_plain;
CWorldObject* g_sink = nullptr;

const TPixelMask* PlainPick(float x, float y) {
    for (const TPlainEntry& e : g_plain)
        if (TestPixelMask(e.mask, qelVector(x - e.x + e.hotX, y - e.y + e.hotY)))
            return e.mask;
    return nullptr;
}

int g_rounds = 200;
double g_ratio = 0.0;

double EngineMs() {
    const auto start = std::chrono::steady_clock::now();
    for (const qelVector& p : g_points) {
        g_sink = g_worldObjectManager.GetObjectAtPoint(p.x, p.y, nullptr, false);
        benchmark::DoNotOptimize(g_sink);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double PlainMs() {
    const auto start = std::chrono::steady_clock::now();
    for (const qelVector& p : g_points) {
        const TPixelMask* hit = PlainPick(p.x, p.y);
        benchmark::DoNotOptimize(hit);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One iteration is one round: all the points picked both ways, the order turning from round to round.
void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double engine = 0.0, plain = 0.0;
        if (round % 2 == 0) {
            engine = EngineMs();
            plain = PlainMs();
        } else {
            plain = PlainMs();
            engine = EngineMs();
        }
        state.SetIterationTime((engine + plain) / 1e3);
        ratios.push_back(engine / plain);
        ++round;
    }
    g_ratio = Median(ratios);
    state.counters["engine/plain"] = g_ratio;
}

// The scene: 60 descriptions over 20 pictures on layers 1-5, 300 objects at random places.
bool BuildScene(Qel* engine) {
    engine->System_SetLoadHook(QEL_LOADHOOK, &BenchLoadFile);
    engine->System_SetFreeHook(QEL_FREEHOOK, &BenchFreeFile);
    std::string list = "<Objects>";
    for (int i = 0; i < 20; ++i)
        BenchFiles()["pic" + std::to_string(i) + ".png"] = Picture(32 + Next(65), 32 + Next(65), i % 3 == 0);
    for (int d = 0; d < kDescs; ++d) {
        std::string name = "obj" + std::to_string(d), pic = "pic" + std::to_string(d % 20) + ".png";
        BenchFiles()[name + ".xml"] = "<Object><name>" + name + "</name><name_desc>" + name +
                                      "</name_desc><states><s>"
                                      "<sprite>" +
                                      pic + "</sprite><mode>ToInventory</mode></s></states><sprite>" + pic +
                                      "</sprite><layer>" + std::to_string(1 + d % 5) + "</layer></Object>";
        list += "<Object>" + name + ".xml</Object>";
    }
    BenchFiles()["Objects.xml"] = list + "</Objects>";
    BenchFiles()["Objects.res"] = "";
    g_worldObjectManager.LoadLocation("Objects.xml", "Objects.res");
    TWorldField layout;
    layout.rect = {0, 0, 1024, 768};
    TActiveWorldField* field = g_worldObjectManager.AddField(layout, nullptr);
    for (int i = 0; i < kObjects; ++i) {
        CWorldObject* o =
            g_worldObjectManager.CreateObject("obj" + std::to_string(Next(kDescs)), 0, field, 0, false);
        if (!o)
            return false;
        o->SetPosition(static_cast<float>(Next(1024 - 32)), static_cast<float>(Next(768 - 32)));
        LoadObjectStateSprites(o->GetDesc());
    }
    // The plain loop gets the same masks in the order the manager tests them: highest layer first and,
    // within a layer, the later object of the field first.
    std::vector<CWorldObject*> order(field->objects.begin(), field->objects.end());
    std::stable_sort(order.begin(), order.end(),
                     [](CWorldObject* a, CWorldObject* b) { return a->draw_layer < b->draw_layer; });
    std::reverse(order.begin(), order.end());
    for (CWorldObject* o : order) {
        qelSprite* mask = o->GetMaskSprite();
        TStateRuntime* rt = o->GetCurrentRuntime();
        if (!mask || !rt || !rt->mask.maskBits)
            return false;
        g_plain.push_back({o->position.x, o->position.y, mask->hotX, mask->hotY, &rt->mask});
    }
    for (int i = 0; i < kPoints; ++i)
        g_points.emplace_back(static_cast<float>(Next(1024)), static_cast<float>(Next(768)));
    int hits = 0;
    for (const qelVector& p : g_points) {
        CWorldObject* picked = g_worldObjectManager.GetObjectAtPoint(p.x, p.y, nullptr, false);
        const TPixelMask* plain = PlainPick(p.x, p.y);
        if ((picked ? &picked->GetCurrentRuntime()->mask : nullptr) != plain) {
            std::printf("picking: the two loops disagree at %.0f,%.0f\n", p.x, p.y);
            return false;
        }
        hits += picked != nullptr;
    }
    std::printf("scene: %d objects, %d points, %d hits\n", kObjects, kPoints, hits);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    Qel* engine = CreateBenchEngine(64, 64);
    if (!engine->System_Initiate()) {
        std::printf("picking: engine/plain=n/a (%s)\n", engine->System_GetErrorText());
        return 1;
    }
    auto resources = std::make_unique<qelResourceManager>();
    g_worldSpriteResources = resources.get();
    int status = 0;
    if (!BuildScene(engine)) {
        std::printf("picking: engine/plain=n/a\n");
        status = 1;
    } else {
        benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
        benchmark::RunSpecifiedBenchmarks();
        if (g_ratio > 0.0)
            std::printf("picking: engine/plain=%.2f\n", g_ratio);
        else
            status = 1;
    }
    benchmark::Shutdown();
    g_worldObjectManager.Reset();
    g_worldSpriteResources = nullptr;
    resources.reset();
    engine->System_Finish();
    engine->Release();
    return status;
}
