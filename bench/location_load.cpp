// Cost of loading the demo location the way the game does (the location description with its player
// map, the object descriptions, the first game's layout, background and object pictures) over the cost
// of reading the same files and decoding them as far as the load does, with no game logic. Both run in
// the same process, from the data tree beside the program. Prints "location_load: engine/raw=R".
#include "bench_support.h"
#include "controller/game_controller.h"
#include "controller/game_controller_state.h"
#include "controller/location_loader.h"
#include "engine/image_codec.h"
#include "engine/qel.h"
#include "engine/qel_resource_manager.h"
#include "schemas/scene_layout.h"
#include "support/plugin_modules.h"
#include "world/scene_description.h"
#include "world/sprite_cache.h"
#include "world/world_object_manager.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The files the game's load touches, as they lie in the data tree (kept in step with the demo location).
const char* const kXmlFiles[] = {
    "Data/Maps/Demo/main.xml",          "Data/Scripts/Game/Maps.xml",
    "Data/Maps/Demo/Objects.xml",       "Data/Maps/Demo/Localization.xml",
    "Data/Maps/Demo/Objects/lamp.xml",  "Data/Maps/Demo/Objects/key.xml",
    "Data/Maps/Demo/Objects/chest.xml", "Data/Maps/Demo/Objects/apple.xml",
    "Data/Maps/Demo/Objects/book.xml",  "Data/Maps/Demo/Objects/bottle.xml",
    "Data/Maps/Demo/Objects/cup.xml",   "Data/Maps/Demo/Objects/star.xml",
    "Data/Maps/Demo/scene.xml",
};
const char* const kTextFiles[] = {"Data/Maps/Demo/Objects.res", "Data/Maps/Demo/location.res"};
// Object pictures are decoded by the load (their click masks need the pixels); the background is only
// opened and sized, its pixels are decoded when it is first drawn.
const char* const kPictures[] = {
    "Data/Maps/Demo/Pictures/chest.png",    "Data/Maps/Demo/Pictures/key.png",
    "Data/Maps/Demo/Pictures/key-mask.png", "Data/Maps/Demo/Pictures/lamp_off.png",
    "Data/Maps/Demo/Pictures/lamp_on.png",  "Data/Maps/Demo/Pictures/apple.png",
    "Data/Maps/Demo/Pictures/book.png",     "Data/Maps/Demo/Pictures/bottle.png",
    "Data/Maps/Demo/Pictures/cup.png",      "Data/Maps/Demo/Pictures/star.png",
};
const char* const kBackgrounds[] = {"Data/Maps/Demo/Pictures/room.png"};

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool LoadThroughGame() {
    CGameController controller;
    if (!controller.LoadLocation("Demo") || currentLocation.Location.empty() ||
        currentLocation.Location[0].Games.empty())
        return false;
    TGame& game = currentLocation.Location[0].Games[0];
    std::vector<qelSprite*> backgrounds;
    LoadBackgroundSprites(game, locationResources.get(), backgrounds);
    THOScene scene;
    const bool layout = LoadSceneDescription(game.path.c_str(), &scene, nullptr);
    for (TObjectDesc* desc : g_worldObjectManager.AllDescs())
        LoadObjectStateSprites(desc);
    const bool ok = layout && backgrounds.size() == 1 && !scene.fields.empty();
    locationResources.reset();
    g_worldObjectManager.UnloadObjectDescs();
    return ok;
}

bool LoadRaw() {
    bool ok = true;
    for (const char* path : kXmlFiles) {
        const std::string text = ReadFile(path);
        TiXmlDocument document;
        document.Parse(text.c_str());
        ok = ok && document.RootElement() != nullptr;
    }
    for (const char* path : kTextFiles)
        ok = ok && !ReadFile(path).empty();
    for (const char* path : kPictures) {
        const std::string bytes = ReadFile(path);
        qelimage::Image image;
        ok = ok && qelimage::Decode(bytes.data(), bytes.size(), &image);
    }
    for (const char* path : kBackgrounds) {
        const std::string bytes = ReadFile(path);
        qelimage::ImageInfo info;
        ok = ok && qelimage::ReadInfo(bytes.data(), bytes.size(), &info);
    }
    return ok;
}

void BM_EngineLocationLoad(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadThroughGame())
            state.SkipWithError("the game's load failed");
}
BENCHMARK(BM_EngineLocationLoad)->Unit(benchmark::kMillisecond);

void BM_RawLocationFiles(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadRaw())
            state.SkipWithError("a file could not be read or decoded");
}
BENCHMARK(BM_RawLocationFiles)->Unit(benchmark::kMillisecond);

// Rounds in which the game's load and the raw reads run one after the other, in an order that turns
// from round to round; the ratio printed is the median of the rounds' ratios, which holds steady on a
// shared machine where the two benchmarks above, run apart, drift by tens of percent.
int g_rounds = 200;
double g_ratio = 0.0;

template <class Work> double TimeUs(Work work) {
    auto start = std::chrono::steady_clock::now();
    bool ok = work();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return ok ? us : -1.0;
}

void BM_Rounds(benchmark::State& state) {
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        double engineUs = 0.0, rawUs = 0.0;
        if (round % 2 == 0) {
            engineUs = TimeUs(LoadThroughGame);
            rawUs = TimeUs(LoadRaw);
        } else {
            rawUs = TimeUs(LoadRaw);
            engineUs = TimeUs(LoadThroughGame);
        }
        if (engineUs < 0.0 || rawUs <= 0.0) {
            state.SkipWithError("a load failed");
            break;
        }
        state.SetIterationTime((engineUs + rawUs) / 1e6);
        ratios.push_back(engineUs / rawUs);
        ++round;
    }
    g_ratio = Median(ratios);
    state.counters["engine/raw"] = g_ratio;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The data tree and the modules lie beside the program.
    std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_rounds = std::max(1, std::atoi(rounds));
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("rounds", &BM_Rounds)->Iterations(g_rounds)->UseManualTime();
    Qel* engine = CreateBenchEngine(64, 64);
    if (!engine->System_Initiate()) {
        std::printf("location_load: engine/raw=n/a (%s)\n", engine->System_GetErrorText());
        return 1;
    }
    LoadPluginModules();
    auto resources = std::make_unique<qelResourceManager>();
    g_worldSpriteResources = resources.get();
    int status = 0;
    if (!LoadThroughGame() || !LoadRaw()) {
        std::printf("location_load: engine/raw=n/a (the demo location did not load)\n");
        status = 1;
    } else {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (g_ratio > 0.0) {
            std::printf("location_load: engine/raw=%.2f\n", g_ratio);
        } else {
            // Only some benchmarks were asked for (--benchmark_filter): their times, if both ran.
            const double engineTime = reporter.times["BM_EngineLocationLoad"];
            const double raw = reporter.times["BM_RawLocationFiles"];
            if (engineTime > 0.0 && raw > 0.0)
                std::printf("location_load: engine/raw=%.2f (separate runs)\n", engineTime / raw);
            else
                status = 1;
        }
    }
    benchmark::Shutdown();
    g_worldObjectManager.Reset();
    g_worldSpriteResources = nullptr;
    resources.reset();
    ResetPlayState();
    ReleaseVfsInterface();
    engine->System_Finish();
    engine->Release();
    return status;
}
