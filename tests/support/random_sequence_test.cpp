// The sequences of the engine's generator that rooms start: their seeds from the run's seed and a name,
// and the generator seeded from them (or from the clock in a run without a seed).
#include "engine/qel_impl.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/virtual_clock.h"
#include "support/random_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class RandomSequences : public EngineTest {
protected:
    void TearDown() override {
        SetRunRandomSeed(0);
        EngineTest::TearDown();
    }
    // The next values a room would draw.
    std::vector<int> Draws() {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(engine->Random_NextInt(0, 1 << 20));
        return values;
    }
};

TEST(RandomSequenceSeeds, EachRunAndNameItsOwnSeed) {
    // Names close to each other, the empty name, and runs one apart all give seeds of their own.
    const std::vector<std::string> names = {"",   "a",          "b",         "ab",
                                            "ba", "demo_chest", "demo_room", "demo_room2"};
    std::set<uint32_t> seeds;
    for (const uint32_t run : {1u, 2u, 1020u, 0xFFFFFFFFu})
        for (const std::string& name : names) {
            const uint32_t seed = RandomSequenceSeed(run, name);
            EXPECT_NE(seed, 0u) << run << " " << name << ": 0 would seed from the clock";
            EXPECT_EQ(seed, RandomSequenceSeed(run, name)) << run << " " << name;
            seeds.insert(seed);
        }
    EXPECT_EQ(seeds.size(), 4u * names.size());
}

TEST_F(RandomSequences, ARoomDrawsTheSameWhateverWasDrawnBeforeIt) {
    SetRunRandomSeed(1020);
    StartRandomSequence("demo_chest");
    EXPECT_EQ(g_qelRandomSeed, RandomSequenceSeed(1020, "demo_chest"));
    const std::vector<int> first = Draws();
    // Another room draws more, or less, before the chest starts again: the chest's draws do not move.
    for (const int drawnBefore : {0, 1, 57}) {
        StartRandomSequence("demo_room");
        for (int i = 0; i < drawnBefore; ++i)
            engine->Random_NextFloat(0.0f, 1.0f);
        StartRandomSequence("demo_chest");
        EXPECT_EQ(Draws(), first) << drawnBefore << " draws before";
    }
    StartRandomSequence("demo_room");
    EXPECT_NE(Draws(), first) << "another room draws other values";
    SetRunRandomSeed(1021);
    StartRandomSequence("demo_chest");
    EXPECT_NE(Draws(), first) << "another run draws other values";
}

TEST_F(RandomSequences, WithoutARunSeedARoomSeedsFromTheClock) {
    ScopedVirtualClock clock;
    clock->Set(86400123);
    StartRandomSequence("demo_chest");
    EXPECT_EQ(g_qelRandomSeed, 86400123u);
}

TEST(RandomSequenceStart, WithoutAnEngineNothingIsSeeded) {
    ASSERT_EQ(g_qelInstance, nullptr);
    SetRunRandomSeed(1020);
    g_qelRandomSeed = 77;
    StartRandomSequence("demo_chest");
    EXPECT_EQ(g_qelRandomSeed, 77u);
    EXPECT_EQ(g_qelInstance, nullptr) << "no engine is built for it";
    SetRunRandomSeed(0);
}

} // namespace
