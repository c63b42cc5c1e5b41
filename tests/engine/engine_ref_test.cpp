// The scoped engine reference: which forms build the engine, and that every reference is given back once.
#include "engine/engine_ref.h"
#include "engine/qel_impl.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class EngineRefTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(g_qelInstance, nullptr) << "an earlier test leaked the engine"; }
    void TearDown() override {
        while (g_qelInstance)
            g_qelInstance->Release();
    }
};

} // namespace

TEST_F(EngineRefTest, PlainFormBuildsTheEngineAndTheLastReferenceEndsIt) {
    {
        EngineRef ref;
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.Get(), g_qelInstance);
        EXPECT_EQ(g_qelRefCount, 1);
    }
    EXPECT_EQ(g_qelInstance, nullptr);
    EXPECT_EQ(g_qelRefCount, 0);
}

TEST_F(EngineRefTest, RunningOnlyFormBuildsNoEngine) {
    {
        EngineRef ref = EngineRef::RunningOnly();
        EXPECT_FALSE(ref);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_EQ(g_qelInstance, nullptr);
        EXPECT_EQ(g_qelRefCount, 0);
    }
    EXPECT_EQ(g_qelInstance, nullptr);
    EXPECT_EQ(g_qelRefCount, 0);
}

TEST_F(EngineRefTest, RunningOnlyFormRefersToTheRunningEngineAndGivesItBack) {
    Qel* shell = CreateEngine(QEL_VERSION);
    ASSERT_NE(shell, nullptr);
    {
        EngineRef ref = EngineRef::RunningOnly();
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref.Get(), shell);
        EXPECT_EQ(g_qelRefCount, 2);
    }
    EXPECT_EQ(g_qelInstance, shell);
    EXPECT_EQ(g_qelRefCount, 1);
    // A reference taken while the engine runs keeps it alive past the shell's own release.
    EngineRef late = EngineRef::RunningOnly();
    shell->Release();
    EXPECT_EQ(g_qelInstance, shell);
    late.Reset();
    EXPECT_FALSE(late);
    EXPECT_EQ(g_qelInstance, nullptr);
    EXPECT_EQ(g_qelRefCount, 0);
}

TEST_F(EngineRefTest, MovedReferenceIsHeldOnceAndAReplacedOneIsGivenBack) {
    EngineRef held = EngineRef::Empty();
    EXPECT_FALSE(held);
    EXPECT_EQ(g_qelInstance, nullptr); // an empty holder builds nothing
    held = EngineRef();
    ASSERT_TRUE(held);
    EXPECT_EQ(g_qelRefCount, 1);

    EngineRef moved(std::move(held));
    EXPECT_FALSE(held);
    ASSERT_TRUE(moved);
    EXPECT_EQ(g_qelRefCount, 1);

    EngineRef second;
    EXPECT_EQ(g_qelRefCount, 2);
    moved = std::move(second); // the reference moved over is given back
    EXPECT_FALSE(second);
    EXPECT_EQ(g_qelRefCount, 1);

    moved.Reset();
    moved.Reset(); // a second reset gives back nothing more
    EXPECT_EQ(g_qelInstance, nullptr);
    EXPECT_EQ(g_qelRefCount, 0);
}

TEST_F(EngineRefTest, WrongVersionWordGivesNoRunningEngine) {
    Qel* shell = CreateEngine(QEL_VERSION);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(ReferRunningEngine(QEL_VERSION + 1), nullptr);
    EXPECT_EQ(g_qelRefCount, 1);
    shell->Release();
}
