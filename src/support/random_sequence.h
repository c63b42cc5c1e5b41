// The sequences of the engine's generator that rooms and games start from: one per name, drawn from the
// run's seed, so that what one room draws never moves what another deals.
#pragma once

#include <cstdint>
#include <string_view>

// The seed the run was started with (an unattended run names one); 0, the default, for a run seeded from
// the clock.
void SetRunRandomSeed(uint32_t seed);

// The seed of the sequence named `name` in a run of seed `runSeed`: the same for the same two, different
// names and runs giving unrelated seeds; never 0 (which would seed from the clock).
uint32_t RandomSequenceSeed(uint32_t runSeed, std::string_view name);

// Seeds the engine's generator for the room or game `name` starting now: with the run's seed, from that
// seed and the name, so the room draws the same values whatever was played before it; in a run seeded from
// the clock, from the clock. Nothing without an engine.
void StartRandomSequence(std::string_view name);
// The seed of the sequence started last (before any, the run's own: the empty name's) and how many were
// started so far. Generators of their own (the particle effects') seed from it, so what a room draws from
// them does not depend on what was drawn before the room started either. In a run seeded from the clock it
// is the run seed 0's: a room's effects then look alike from run to run, while its deals come from the clock.
uint32_t CurrentRandomSequenceSeed();
unsigned RandomSequenceCount();
