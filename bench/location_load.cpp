// Cost of loading the demo location the way the game does (the location description with its player
// map, the object descriptions, the starting game's layout, background and object pictures, every file
// read through the data module the game installs as the engine's reader) over the cost
// of reading and decoding the same files with no game logic. The raw side replays exactly the files the
// engine's load read, in the same order and as often (recorded through the data reader during one load of
// the game), from the same data tree: XML files parsed, pictures decoded when the load holds their pixels
// afterwards and only sized otherwise, other files read. So both sides read the same bytes and decode the
// same pictures; the ratio is what the game adds (path resolution, descriptions, sprites, masks). The
// object pictures are loaded in one data-path load scope, as the game's preloader loads them. Prints
// "location_load: engine/raw=R" and, for the first load of the process, the peak resident memory after
// it, its growth over the load and the decoded size of the pictures it holds: "location_load: rss_mib=…
// growth_mib=… decoded_mib=…". QEL_BENCH_LIST=1 lists the replayed reads.
#include "bench_support.h"
#include "controller/game_controller.h"
#include "controller/location_loader.h"
#include "controller/play_state.h"
#include "engine/image_codec.h"
#include "engine/qel.h"
#include "engine/qel_impl.h"
#include "engine/qel_resource_manager.h"
#include "engine/texture_area.h"
#include "fixtures/play_state_reset.h"
#include "platform/data_paths.h"
#include "schemas/scene_layout.h"
#include "support/plugin_modules.h"
#include "world/scene_description.h"
#include "world/sprite_cache.h"
#include "world/world_object_manager.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

Qel_Impl* g_engine = nullptr;

// How far the raw side takes a file the load read.
enum class TUse { Xml, Picture, PictureInfo, Bytes };
struct TRead {
    std::string path;
    TUse use = TUse::Bytes;
};
std::vector<TRead> g_reads;
std::vector<std::string> g_recorded;

void NoteRead(const std::string& real) {
    g_recorded.push_back(real);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsPicture(const std::string& lowerPath) {
    for (const char* extension : {".png", ".jpg", ".jpeg", ".dds", ".bmp", ".tga"})
        if (EndsWith(lowerPath, extension))
            return true;
    return false;
}

// The whole file in one read, as the game's reader takes it; empty when it cannot be read.
std::string ReadFile(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0)
        return bytes;
    if (fstat(fd, &info) == 0) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    close(fd);
    return bytes;
}

// The names (lower case) of the pictures whose pixels the engine holds, and the bytes they take.
std::set<std::string> DecodedPictures(double* bytes) {
    std::set<std::string> names;
    *bytes = 0.0;
    for (const qelTextureEntry* entry : g_engine->textures->list) {
        if (entry->pixels.empty() && entry->blocks.empty())
            continue;
        names.insert(Lower(entry->name));
        *bytes += static_cast<double>(entry->pixels.size() * sizeof(uint32_t) + entry->blocks.size());
    }
    return names;
}

// The game's load; `whileHeld` runs once everything is loaded, before it is let go.
bool LoadThroughGame(const std::function<void()>& whileHeld) {
    CGameController controller;
    if (!controller.LoadLocation("Demo") || g_PlayState.currentLocation.Location.empty())
        return false;
    // The game a new player starts in: the first player's starting game of the first sub-location (not
    // the sub-location's first listed game, which may be a puzzle opened from that room).
    const TPlayerBlockDesc* player = g_PlayState.currentLocation.FindPlayerBlock(0);
    TGame* start = g_PlayState.currentLocation.Location[0].FindGame(player ? player->start_game : 0);
    if (!start)
        return false;
    TGame& game = *start;
    std::vector<qelSprite*> backgrounds;
    LoadBackgroundSprites(game, g_PlayState.locationResources.get(), backgrounds);
    THOScene scene;
    const bool layout = LoadSceneDescription(game.path.c_str(), &scene, nullptr);
    {
        // The state pictures are loaded as the game's preloader loads them: in one data-path load scope.
        platform::DataPathLoadScope scope;
        for (TObjectDesc* desc : g_worldObjectManager.AllDescs())
            LoadObjectStateSprites(desc);
    }
    const bool ok = layout && backgrounds.size() == 1 && !scene.fields.empty();
    if (whileHeld)
        whileHeld();
    g_PlayState.locationResources.reset();
    g_worldObjectManager.UnloadObjectDescs();
    return ok;
}

bool LoadThroughGame() {
    return LoadThroughGame(nullptr);
}

// Records the files one load of the game reads and how far each is taken: a picture is decoded on its
// last read when the load holds its pixels afterwards, else only sized. Answers the pictures held.
bool RecordLoad(int* unheldPictures) {
    g_recorded.clear();
    std::set<std::string> decoded;
    double ignored = 0.0;
    platform::SetDataReadObserver(&NoteRead);
    const bool ok = LoadThroughGame([&] { decoded = DecodedPictures(&ignored); });
    platform::SetDataReadObserver(nullptr);
    g_reads.clear();
    std::map<std::string, size_t> lastRead;
    for (size_t i = 0; i < g_recorded.size(); ++i)
        lastRead[g_recorded[i]] = i;
    *unheldPictures = 0;
    for (size_t i = 0; i < g_recorded.size(); ++i) {
        const std::string lower = Lower(g_recorded[i]);
        TRead read{g_recorded[i], TUse::Bytes};
        if (EndsWith(lower, ".xml")) {
            read.use = TUse::Xml;
        } else if (IsPicture(lower)) {
            bool held = false;
            for (const std::string& name : decoded)
                held =
                    held || (!name.empty() && EndsWith(lower, name) &&
                             (lower.size() == name.size() || lower[lower.size() - name.size() - 1] == '/'));
            read.use = held && lastRead[g_recorded[i]] == i ? TUse::Picture : TUse::PictureInfo;
            if (!held && lastRead[g_recorded[i]] == i)
                ++*unheldPictures;
        }
        g_reads.push_back(read);
        if (std::getenv("QEL_BENCH_LIST"))
            std::printf("read %s %d\n", read.path.c_str(), static_cast<int>(read.use));
    }
    return ok && !g_reads.empty();
}

bool LoadRaw() {
    bool ok = true;
    for (const TRead& file : g_reads) {
        const std::string bytes = ReadFile(file.path);
        switch (file.use) {
        case TUse::Xml: {
            TiXmlDocument document;
            document.Parse(bytes.c_str());
            ok = ok && document.RootElement() != nullptr;
            break;
        }
        case TUse::Picture: {
            qelimage::Image image;
            ok = ok && qelimage::Decode(bytes.data(), bytes.size(), &image);
            break;
        }
        case TUse::PictureInfo: {
            qelimage::ImageInfo info;
            ok = ok && qelimage::ReadInfo(bytes.data(), bytes.size(), &info);
            break;
        }
        case TUse::Bytes:
            ok = ok && !bytes.empty();
            break;
        }
    }
    return ok;
}

// A figure of /proc/self/status in MiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusMib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0.0;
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
            engineUs = TimeUs([] { return LoadThroughGame(); });
            rawUs = TimeUs(LoadRaw);
        } else {
            rawUs = TimeUs(LoadRaw);
            engineUs = TimeUs([] { return LoadThroughGame(); });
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
    g_engine = static_cast<Qel_Impl*>(engine);
    if (!engine->System_Initiate()) {
        std::printf("location_load: engine/raw=n/a (%s)\n", engine->System_GetErrorText());
        return 1;
    }
    LoadPluginModules();
    // Files are read through the data module, as the game reads them.
    engine->System_SetLoadHook(QEL_LOADHOOK, &VfsReadFile);
    engine->System_SetFreeHook(QEL_FREEHOOK, &VfsFreeFile);
    auto resources = std::make_unique<qelResourceManager>();
    g_worldSpriteResources = resources.get();
    int status = 0;
    // The first load of the process: the resident memory it adds at its peak against the decoded size of
    // the pictures it holds once done (the peak mark is reset first where the kernel allows it).
    const double before = StatusMib("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    double decodedBytes = 0.0;
    const bool firstLoad = LoadThroughGame([&] { DecodedPictures(&decodedBytes); });
    const double peak = StatusMib("VmHWM");
    int unheld = 0;
    if (!firstLoad || !RecordLoad(&unheld) || !LoadRaw()) {
        std::printf("location_load: engine/raw=n/a (the demo location did not load)\n");
        status = 1;
    } else {
        size_t pictures = 0, decodes = 0;
        for (const TRead& read : g_reads) {
            pictures += read.use == TUse::Picture || read.use == TUse::PictureInfo;
            decodes += read.use == TUse::Picture;
        }
        std::printf("location_load files: %zu reads, %zu of pictures, %zu decoded, %d pictures not held\n",
                    g_reads.size(), pictures, decodes, unheld);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        if (g_ratio > 0.0) {
            std::printf("location_load: engine/raw=%.2f\n", g_ratio);
            const double decodedMib = decodedBytes / (1024.0 * 1024.0);
            std::printf("location_load: rss_mib=%.1f growth_mib=%.1f decoded_mib=%.1f growth/decoded=%.2f\n",
                        peak, peak - before, decodedMib,
                        decodedMib > 0.0 ? (peak - before) / decodedMib : 0.0);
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
