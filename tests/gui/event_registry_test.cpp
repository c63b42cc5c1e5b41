// The event registry: call order, the duplicate rule, removals queued while firing, immediate removal of a
// listener, any-source keys and clearing.
#include "gui/gui_event_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Registers plain functions with CGuiEventRegistry, fires events and compares the order in which
// the functions ran. A registration is keyed by two numbers and a source pointer, and carries a
// callback with its user data. The callbacks cannot reach the fixture, so they write to a global
// log and change the registry through a global pointer, both set up before each test. A log entry
// such as one@A joins listener, callback mark and source.
std::vector<std::string> g_calls;
// Must point at the registry being fired, since the callbacks that change the registry go through
// it. A test firing a registry of its own has to redirect this first.
CGuiEventRegistry* g_registry = nullptr;

struct Listener {
    std::string name;
};

// Only the addresses matter: they serve as two distinct sources, and the values are never read.
int g_sourceA = 0;
int g_sourceB = 0;

std::string SourceName(void* source) {
    return source == &g_sourceA ? "A" : source == &g_sourceB ? "B" : "?";
}

// The user pointer is cast without a check, so whatever is registered with this function must be a
// Listener.
void Record(void* source, void* user) {
    g_calls.push_back(static_cast<Listener*>(user)->name + "@" + SourceName(source));
}
// A second function with a different address, so that the registry sees another callback for the
// same user data. The # mark separates its entries from those of Record.
void RecordOther(void* source, void* user) {
    g_calls.push_back(static_cast<Listener*>(user)->name + "#" + SourceName(source));
}

Listener g_one{"one"}, g_two{"two"}, g_three{"three"};

// Callbacks that change the registry while it fires.
void UnregisterSelf(void* source, void* user) {
    Record(source, user);
    // A removal has to repeat the key, user data and callback of the registration, so the function
    // names itself here.
    g_registry->Unregister(0, 1, source, user, &UnregisterSelf);
}
void RegisterAnother(void* source, void* user) {
    Record(source, user);
    // Adds to the very key being walked. The new entry uses Record, which registers nothing, so
    // the fire comes to an end.
    g_registry->Register(0, 1, source, &g_three, &Record);
}
void UnregisterTwoNow(void* source, void* user) {
    Record(source, user);
    // Removes by user data across keys and at once, unlike Unregister, which only queues.
    g_registry->UnregisterUserData(&g_two);
}
void ClearEverything(void* source, void* user) {
    Record(source, user);
    g_registry->ClearAll();
}
void UnregisterLaterEntry(void* source, void* user) {
    Record(source, user);
    g_registry->Unregister(0, 1, source, &g_two, &Record);
}

class EventRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_registry = &registry;
    }
    CGuiEventRegistry registry;
};

} // namespace

TEST_F(EventRegistry, SpecificCallbacksRunBeforeAnySourceInRegistrationOrder) {
    // The any-source entry is registered first on purpose: it must still run last.
    registry.RegisterAnySource(0, 1, &g_three, &Record);
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    registry.Register(0, 1, &g_sourceA, &g_one, &Record);
    registry.Register(0, 1, &g_sourceB, &g_one, &Record);
    // This entry and the next differ from the fired key in one number each, so neither may run.
    registry.Register(0, 2, &g_sourceA, &g_one, &Record);
    registry.Register(1, 1, &g_sourceA, &g_one, &Record);

    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"two@A", "one@A", "three@A"}));
    g_calls.clear();
    registry.Fire(0, 1, &g_sourceB);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one@B", "three@B"}));
}

TEST_F(EventRegistry, DuplicateRuleKeepsOneEntryPerCallbackAndUserData) {
    struct Case {
        const char* what;
        void* secondSource;
        Listener* secondUser;
        TGuiCallbackFn secondCallback;
        std::vector<std::string> expected;
    };
    // Only source A is fired. In the last row the second registration belongs to source B, so it
    // is a separate entry that stays silent rather than a dropped duplicate.
    const std::vector<Case> cases = {
        {"same callback and user data", &g_sourceA, &g_one, &Record, {"one@A"}},
        {"other user data", &g_sourceA, &g_two, &Record, {"one@A", "two@A"}},
        {"other callback", &g_sourceA, &g_one, &RecordOther, {"one@A", "one#A"}},
        {"other source", &g_sourceB, &g_one, &Record, {"one@A"}},
    };
    for (const Case& c : cases) {
        // A registry for each row keeps the entries of earlier rows out of the fire.
        CGuiEventRegistry local;
        g_calls.clear();
        local.Register(0, 4, &g_sourceA, &g_one, &Record);
        local.Register(0, 4, c.secondSource, c.secondUser, c.secondCallback);
        local.Fire(0, 4, &g_sourceA);
        EXPECT_EQ(g_calls, c.expected) << c.what;
    }
}

TEST_F(EventRegistry, NullSourceRegistersNothing) {
    // Null is refused, not taken as any source; otherwise the fire on A below would reach this
    // entry.
    registry.Register(0, 1, nullptr, &g_one, &Record);
    EXPECT_FALSE(registry.HasHandler(0, 1, nullptr));
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventRegistry, CallbackRegisteredDuringFireRunsInTheSameFire) {
    registry.Register(0, 1, &g_sourceA, &g_one, &RegisterAnother);
    // The list grows during the walk, and the walk must reach the entry added at its end.
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one@A", "three@A"}));
}

TEST_F(EventRegistry, RemovalQueuedDuringFireTakesEffectAtTheNextFire) {
    // The first callback asks for the removal of the second before its turn, and the third asks
    // for its own. Both are queued, so all three still run once.
    registry.Register(0, 1, &g_sourceA, &g_one, &UnregisterLaterEntry);
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    registry.Register(0, 1, &g_sourceA, &g_three, &UnregisterSelf);
    registry.Fire(0, 1, &g_sourceA);
    // The removed entries still ran in this fire.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one@A", "two@A", "three@A"}));
    g_calls.clear();
    // The queue is applied before this walk. The first callback queues the same removal again,
    // although nothing is left to match it.
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one@A"}));
}

TEST_F(EventRegistry, UnregisterEventRemovesEverySourceOfThatEventOnly) {
    registry.Register(0, 1, &g_sourceA, &g_one, &Record);
    registry.Register(0, 1, &g_sourceB, &g_one, &RecordOther);
    registry.RegisterAnySource(0, 1, &g_one, &Record);
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    registry.Register(0, 2, &g_sourceA, &g_one, &Record);
    // One call drops the listener under A, B and any source, whatever the callback. Firing B then
    // logs nothing, while the other listener and event 2 are untouched.
    registry.UnregisterEvent(0, 1, &g_one);
    registry.Fire(0, 1, &g_sourceA);
    registry.Fire(0, 1, &g_sourceB);
    registry.Fire(0, 2, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"two@A", "one@A"}));
}

TEST_F(EventRegistry, RemovalNamingACallbackKeepsOtherCallbacksOfTheSameUserData) {
    registry.Register(0, 1, &g_sourceA, &g_one, &Record);
    registry.Register(0, 1, &g_sourceA, &g_one, &RecordOther);
    registry.Unregister(0, 1, &g_sourceA, &g_one, &Record);
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one#A"}));
}

TEST_F(EventRegistry, HasHandlerCountsOnlyTheExactKeyWithEntries) {
    registry.RegisterAnySource(0, 1, &g_one, &Record);
    // The any-source entry would run for A, but the query looks only at entries registered for
    // that source.
    EXPECT_FALSE(registry.HasHandler(0, 1, &g_sourceA));
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    EXPECT_TRUE(registry.HasHandler(0, 1, &g_sourceA));
    EXPECT_FALSE(registry.HasHandler(1, 1, &g_sourceA));
    registry.UnregisterUserData(&g_two);
    // The key has lost its last entry at once, and an emptied key counts as having no handler.
    EXPECT_FALSE(registry.HasHandler(0, 1, &g_sourceA));
    // Queued removals are not applied by the query.
    registry.Register(0, 1, &g_sourceA, &g_three, &Record);
    registry.Unregister(0, 1, &g_sourceA, &g_three, &Record);
    EXPECT_TRUE(registry.HasHandler(0, 1, &g_sourceA));
}

TEST_F(EventRegistry, ImmediateRemovalAndClearingInsideAFireKeepTheWalkValid) {
    registry.Register(0, 1, &g_sourceA, &g_one, &UnregisterTwoNow);
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    registry.Register(0, 1, &g_sourceA, &g_three, &Record);
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls.front(), "one@A");
    // Removal by user data takes effect before the entry's turn, so it never runs, in contrast to
    // the queued removal tested above.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "two@A"), 0);
    g_calls.clear();

    CGuiEventRegistry other;
    // Without this, ClearEverything would clear the fixture's registry instead of the one being
    // fired.
    g_registry = &other;
    other.Register(0, 1, &g_sourceA, &g_one, &ClearEverything);
    other.Register(0, 1, &g_sourceA, &g_two, &Record);
    other.RegisterAnySource(0, 1, &g_three, &Record);
    other.Fire(0, 1, &g_sourceA);
    // Clearing ends the whole fire: neither the next entry nor the any-source one runs afterwards.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one@A"}));
}

TEST_F(EventRegistry, ClearAllDropsEntriesAndQueuedRemovals) {
    registry.Register(0, 1, &g_sourceA, &g_one, &Record);
    // The removal names a listener that is not registered yet, so it can only sit in the queue
    // when ClearAll comes.
    registry.Unregister(0, 1, &g_sourceA, &g_two, &Record);
    registry.ClearAll();
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_TRUE(g_calls.empty());
    // A removal queued before the clear does not remove a later registration.
    registry.Register(0, 1, &g_sourceA, &g_two, &Record);
    registry.Fire(0, 1, &g_sourceA);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"two@A"}));
}
