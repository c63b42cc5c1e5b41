// Pieces the engine-against-reference benchmarks share: a windowed engine without splash or sound and a
// reporter that keeps each benchmark's time by name so that main can print their ratio.
#pragma once

#include "engine/qel.h"

#include <benchmark/benchmark.h>

#include <algorithm>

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
