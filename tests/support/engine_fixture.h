// Test fixture that owns a fresh engine for each test and exposes its internals.
#pragma once

#include "engine/qel_impl.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_qelInstance, nullptr) << "an earlier test leaked the engine";
        engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override {
        while (g_qelInstance)
            g_qelInstance->Release();
    }
    Qel_Impl* engine = nullptr;
};
