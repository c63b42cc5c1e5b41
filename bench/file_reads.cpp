// Data-file reads against a plain fopen/fread of the same bytes: disk through the resolver (exact and
// mixed-case names), a zip pack through the engine (directory walked on every read) and through the
// file-system module (directory indexed once).
#include "bench_support.h"
#include "engine/qel_impl.h"
#include "engine/resource_fixtures.h"
#include "modules/vfs/vfs_module.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 300;
constexpr size_t kFileBytes = 4096;

struct Data {
    TempFolder root;
    Data() {
        std::vector<ZipEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            std::string name = "Data/Level" + std::to_string(i) + ".xml";
            std::string text(kFileBytes, static_cast<char>('a' + i % 26));
            WriteTextFile(root / name, text);
            entries.emplace_back(name, text);
        }
        WriteZip(root / "Packs/pack.dat", entries);
    }
};

Data& Fixture() {
    static Data data;
    return data;
}

const std::string kLast = "Data/Level" + std::to_string(kEntries - 1) + ".xml";

void RawRead(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    char* data = static_cast<char*>(std::malloc(kFileBytes));
    benchmark::DoNotOptimize(std::fread(data, 1, kFileBytes, f));
    std::fclose(f);
    std::free(data);
}

template <typename Work> double TimeReads(int reads, Work work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reads; ++i)
        work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Rounds of plain reads and of the measured reads, one batch each in an order that turns from round to
// round, so both share what the machine does at that moment; enough that repeated runs agree within 3 %.
// Batches are sized so that both take about as long: a slow way reads fewer times per round.
constexpr int kRounds = 1000;
constexpr int kRawReadsPerBatch = 50;

// The time column is the measured reads alone; the counter x_fread is the median of the per-round
// ratios of their time per read to that of plain fopen/fread reads of the same bytes.
template <typename Body> void Measure(benchmark::State& state, Body body) {
    for (auto _ : state)
        body();
    std::string path = Fixture().root / kLast;
    auto raw = [&] { RawRead(path); };
    double rawOnce = TimeReads(kRawReadsPerBatch, raw) / kRawReadsPerBatch;
    double wayOnce = TimeReads(3, body) / 3;
    int wayReads = std::clamp(static_cast<int>(kRawReadsPerBatch * rawOnce / wayOnce), 1, kRawReadsPerBatch);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        double rawNs = 0.0, wayNs = 0.0;
        if (round % 2) {
            rawNs = TimeReads(kRawReadsPerBatch, raw);
            wayNs = TimeReads(wayReads, body);
        } else {
            wayNs = TimeReads(wayReads, body);
            rawNs = TimeReads(kRawReadsPerBatch, raw);
        }
        ratios.push_back((wayNs / wayReads) / (rawNs / kRawReadsPerBatch));
    }
    state.counters["x_fread"] = Median(ratios);
}

void BM_RawFread(benchmark::State& state) {
    std::string path = Fixture().root / kLast;
    Measure(state, [&] { RawRead(path); });
}

void ReadThroughEngine(benchmark::State& state, const std::string& name, bool attachPack) {
    auto* engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
    engine->programFolder = Fixture().root.Slash();
    if (attachPack)
        engine->Resource_OpenPack("Packs/pack.dat", nullptr);
    Measure(state, [&] {
        uint32_t size = 0;
        void* data = engine->Resource_ReadFile(name.c_str(), &size);
        if (!data || size != kFileBytes)
            state.SkipWithError("read failed");
        engine->Resource_FreeFile(data);
    });
    engine->Release();
}

void BM_EngineDiskExactName(benchmark::State& state) {
    ReadThroughEngine(state, kLast, false);
}
void BM_EngineDiskMixedCase(benchmark::State& state) {
    ReadThroughEngine(state, "DATA\\level299.XML", false);
}
void BM_EnginePackLastEntry(benchmark::State& state) {
    ReadThroughEngine(state, kLast, true);
}

void BM_VfsModulePack(benchmark::State& state) {
    CVfsModule vfs(Fixture().root.Path());
    vfs.Initialise();
    Measure(state, [&] {
        uint32_t size = 0;
        void* data = vfs.ReadFile("data\\level299.XML", &size);
        if (!data || size != kFileBytes)
            state.SkipWithError("read failed");
        vfs.FreeFile(&data);
    });
}

BENCHMARK(BM_RawFread);
BENCHMARK(BM_EngineDiskExactName);
BENCHMARK(BM_EngineDiskMixedCase);
BENCHMARK(BM_EnginePackLastEntry);
BENCHMARK(BM_VfsModulePack);

} // namespace

BENCHMARK_MAIN();
