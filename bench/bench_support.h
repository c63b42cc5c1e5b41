// Pieces the engine-against-reference benchmarks share: a windowed engine without splash or sound and a
// reporter that keeps each benchmark's time by name so that main can print their ratio.
#pragma once

#include "engine/qel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The median of the values (0 for none): the figure interleaved benchmark rounds report, steady on a
// shared machine where single runs drift.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A windowed engine of the given screen size without splash or sound, not yet initiated.
inline Qel* CreateBenchEngine(int width, int height) {
    Qel* engine = CreateEngine(QEL_VERSION);
    engine->System_SetStateBool(QEL_WINDOWED, true);
    engine->System_SetStateBool(QEL_SHOWSPLASH, false);
    engine->System_SetStateBool(QEL_USESOUND, false);
    engine->System_SetStateInt(QEL_SCREENWIDTH, width);
    engine->System_SetStateInt(QEL_SCREENHEIGHT, height);
    return engine;
}

// The console output, and the real time per iteration of every run that did not fail, by benchmark name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Files the benchmark writes in memory, by name, and the engine's load and free hooks that read them: a
// benchmark measures the game's work, not the disk.
inline std::map<std::string, std::string>& BenchFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

inline void* BenchLoadFile(const char* name, uint32_t* size) {
    auto it = BenchFiles().find(name ? name : "");
    if (it == BenchFiles().end())
        return nullptr;
    void* buffer = std::malloc(it->second.size() + 1);
    std::memcpy(buffer, it->second.data(), it->second.size());
    *size = static_cast<uint32_t>(it->second.size());
    return buffer;
}

inline void BenchFreeFile(void* buffer) {
    std::free(buffer);
}
