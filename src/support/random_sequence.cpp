// The run's seed and the per-name sequences of the engine's generator.
#include "support/random_sequence.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"

namespace {

uint32_t g_runSeed = 0;
// The seed of the sequence started last (0: none since the run's seed was set) and the count of starts.
uint32_t g_sequenceSeed = 0;
unsigned g_sequenceCount = 0;

// The last steps of a 32-bit hash: every bit of the input reaches every bit of the result.
uint32_t Mix(uint32_t value) {
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

} // namespace

void SetRunRandomSeed(uint32_t seed) {
    g_runSeed = seed;
    g_sequenceSeed = 0;
    ++g_sequenceCount;
}

uint32_t RandomSequenceSeed(uint32_t runSeed, std::string_view name) {
    // FNV-1a over the name's bytes, started from the run's seed mixed in.
    uint32_t hash = 2166136261u ^ Mix(runSeed);
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const uint32_t seed = Mix(hash ^ runSeed);
    return seed != 0 ? seed : 1u;
}

void StartRandomSequence(std::string_view name) {
    g_sequenceSeed = RandomSequenceSeed(g_runSeed, name);
    ++g_sequenceCount;
    EngineRef engine = EngineRef::RunningOnly();
    if (!engine)
        return;
    engine->Random_SetSeed(g_runSeed != 0 ? static_cast<int>(g_sequenceSeed) : 0);
}

uint32_t CurrentRandomSequenceSeed() {
    return g_sequenceSeed != 0 ? g_sequenceSeed : RandomSequenceSeed(g_runSeed, "");
}

unsigned RandomSequenceCount() {
    return g_sequenceCount;
}
