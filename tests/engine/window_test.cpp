// A real window on the headless video driver: initiation, the frame loop, closing, shutdown.
#include "fixtures/engine_fixture.h"
#include "fixtures/virtual_clock.h"

#include <SDL.h>

#include <vector>

namespace {

VirtualClock* g_clock = nullptr;
Qel_Impl* g_engine = nullptr;
std::vector<float> g_steps;
int g_frameLimit = 0;
bool g_pushClose = false;

bool RecordFrame() {
    g_steps.push_back(g_engine->Timer_GetDelta(0));
    if (g_pushClose && g_steps.size() == 3) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // The next frame comes 16 ms later, except one 5 s stall that the loop must clamp.
    g_clock->Advance(g_steps.size() == 4 ? 5000 : 16);
    return static_cast<int>(g_steps.size()) >= g_frameLimit;
}

class RealWindow : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_clock = &*clock;
        g_engine = engine;
        g_steps.clear();
        g_pushClose = false;
        clock->SetAdvancePerRead(0);
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateFunc(QEL_FRAMEFUNC, &RecordFrame);
    }
    ScopedVirtualClock clock;
};

} // namespace

TEST_F(RealWindow, RunsFramesWithMeasuredClampedStepsAndShutsDown) {
    g_frameLimit = 6;
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    ASSERT_NE(engine->System_GetStateHwnd(QEL_HWND), nullptr);
    clock->Advance(16);
    EXPECT_TRUE(engine->System_Start());
    ASSERT_EQ(g_steps.size(), 6u);
    EXPECT_FLOAT_EQ(g_steps[0], 0.016f);
    EXPECT_FLOAT_EQ(g_steps[3], 0.016f);
    EXPECT_FLOAT_EQ(g_steps[4], 0.01f); // the 5 s stall
    EXPECT_FLOAT_EQ(g_steps[5], 0.016f);
    EXPECT_FALSE(engine->active);
    EXPECT_NE(engine->System_GetStateHwnd(QEL_HWND), nullptr); // the window outlives the loop

    engine->System_Finish();
    EXPECT_EQ(engine->System_GetStateHwnd(QEL_HWND), nullptr);
    EXPECT_EQ(engine->System_GetStateInt(QEL_SCREENWIDTH), 800); // states survive shutdown
}

TEST_F(RealWindow, ClosingTheWindowEndsTheLoop) {
    g_frameLimit = 1000;
    g_pushClose = true;
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    clock->Advance(16);
    EXPECT_TRUE(engine->System_Start());
    EXPECT_GE(g_steps.size(), 3u);
    EXPECT_LT(g_steps.size(), 10u);
    EXPECT_TRUE(engine->quit);
    // Released with the window still open: the last release finishes the engine.
}

TEST_F(RealWindow, StartWithoutFrameFunctionFails) {
    engine->System_SetStateFunc(QEL_FRAMEFUNC, nullptr);
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ(engine->System_GetErrorText(), "System_Start: No frame function defined");
}
