// The animation manager's id table against an ordered map doing the same adds and removals: ids that
// share a home slot, runs that wrap past the table's end, removals inside a run, growth, negative ids.
#include "media/animation_id_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

struct TEntry {
    int value = 0;
};

struct TStep {
    bool add;
    int id;
};

// Checks every id the steps touched (and a few never added) against the map, and the walk over all.
void ExpectSame(const TAnimationIdTable<TEntry>& table, const std::map<int, int>& expected,
                const std::vector<int>& probes) {
    ASSERT_EQ(table.size(), expected.size());
    EXPECT_EQ(table.empty(), expected.empty());
    for (int id : probes) {
        const TEntry* found = table.Find(id);
        const auto want = expected.find(id);
        ASSERT_EQ(found != nullptr, want != expected.end()) << "id " << id;
        EXPECT_EQ(table.count(id), want != expected.end() ? 1u : 0u) << "id " << id;
        if (found) {
            EXPECT_EQ(found->value, want->second) << "id " << id;
        }
    }
    std::map<int, int> walked;
    table.ForEach([&](int id, const TEntry& entry) { EXPECT_TRUE(walked.emplace(id, entry.value).second); });
    EXPECT_EQ(walked, expected);
}

void Play(const std::vector<TStep>& steps) {
    TAnimationIdTable<TEntry> table;
    std::map<int, int> expected;
    std::vector<int> probes = {0, 1, 63, 64, 127, -1, 1 << 20};
    int value = 0;
    for (const TStep& step : steps) {
        probes.push_back(step.id);
        if (step.add) {
            ++value;
            table[step.id].value = value;
            expected[step.id] = value;
        } else {
            EXPECT_EQ(table.Erase(step.id), expected.erase(step.id) == 1) << "removing " << step.id;
        }
        ExpectSame(table, expected, probes);
    }
}

TEST(AnimationIdTableTest, FindsWhatWasAddedAndNotWhatWasRemoved) {
    // The first table has 64 slots: ids 64 apart share a home slot, 63 is the last slot.
    const std::vector<std::vector<TStep>> cases = {
        // one id, replaced, removed, removed again
        {{true, 3}, {true, 3}, {false, 3}, {false, 3}},
        // three ids on one home slot, the middle one removed, then the first
        {{true, 5}, {true, 69}, {true, 133}, {false, 69}, {false, 5}, {true, 69}},
        // a run across the end of the table, removed from its start
        {{true, 63}, {true, 127}, {true, 0}, {true, 191}, {false, 63}, {false, 0}, {false, 127}},
        // an id whose home is taken by another's overflow, then the overflowing one removed
        {{true, 10}, {true, 74}, {true, 11}, {false, 74}, {true, 138}, {false, 10}},
        // negative ids beside positive ones
        {{true, -5}, {true, 59}, {true, -1}, {false, -5}, {true, 123}},
        // removing ids the table never had
        {{false, 7}, {true, 8}, {false, 72}, {false, 9}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Play(cases[i]);
    }
}

TEST(AnimationIdTableTest, KeepsEveryEntryThroughGrowthAndMixedRemovals) {
    // Rising ids as the manager hands them out, with removals among the live ones and a stride that
    // piles ids onto the same home slots as the table grows.
    std::mt19937 random(17);
    std::vector<TStep> steps;
    std::vector<int> live;
    int next = 0;
    for (int i = 0; i < 3000; ++i) {
        if (live.empty() || random() % 3 != 0) {
            const int id = random() % 4 == 0 ? next * 256 : next;
            ++next;
            steps.push_back({true, id});
            live.push_back(id);
        } else {
            const size_t at = random() % live.size();
            steps.push_back({false, live[at]});
            live.erase(live.begin() + static_cast<long>(at));
        }
    }
    TAnimationIdTable<TEntry> table;
    std::map<int, int> expected;
    int value = 0;
    for (const TStep& step : steps) {
        if (step.add) {
            table[step.id].value = ++value;
            expected[step.id] = value;
        } else {
            ASSERT_TRUE(table.Erase(step.id));
            expected.erase(step.id);
        }
    }
    std::vector<int> probes;
    for (const TStep& step : steps)
        probes.push_back(step.id);
    ExpectSame(table, expected, probes);
    table.clear();
    ExpectSame(table, {}, probes);
}

} // namespace
