// Frame loop passes, the fixed step and clamp, frame counting, timers and random numbers (the seeding
// thread's sequence untouched by draws on other threads).
#include "fixtures/engine_fixture.h"
#include "fixtures/virtual_clock.h"

#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

int g_frames = 0;
int g_renders = 0;
bool CountFrame() {
    ++g_frames;
    return false;
}
bool CountRender() {
    ++g_renders;
    return false;
}

class FrameLoop : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_frames = 0;
        g_renders = 0;
        engine->System_SetStateFunc(QEL_FRAMEFUNC, &CountFrame);
        engine->System_SetStateFunc(QEL_RENDERFUNC, &CountRender);
        engine->active = true;
        engine->lastFrameTime = engine->lastCountTime = clock->NowMs();
    }
    // Moves the clock by ms and runs one pass; returns whether that pass ran a frame.
    bool PassAfter(uint32_t ms) {
        clock->Advance(ms);
        int before = g_frames;
        engine->RunPass();
        return g_frames > before;
    }
    ScopedVirtualClock clock;
};

} // namespace

TEST_F(FrameLoop, FixedStepAtFiftyFramesPerSecond) {
    engine->System_SetStateInt(QEL_FPS, 50);
    struct Case {
        uint32_t elapsed;
        bool frame;
        bool sleeps;
    };
    for (Case c : {Case{5, false, true},
                   {16, false, true},
                   {17, false, false},
                   {19, false, false},
                   {20, true, false},
                   {35, true, false}}) {
        engine->lastFrameTime = clock->NowMs();
        uint32_t sleptBefore = clock->Slept();
        EXPECT_EQ(PassAfter(c.elapsed), c.frame) << "elapsed " << c.elapsed;
        EXPECT_EQ(clock->Slept() > sleptBefore, c.sleeps) << "elapsed " << c.elapsed;
        if (c.frame) {
            EXPECT_FLOAT_EQ(engine->frameStep, c.elapsed / 1000.0f);
        }
    }
}

TEST_F(FrameLoop, StepsAboveTheClampBecomeTheFixedStepOrTenMilliseconds) {
    struct Case {
        int fps;
        uint32_t elapsed;
        float step;
    };
    for (Case c : {Case{3, 333, 0.333f},
                   {3, 400, 0.333f},
                   {0, 5000, 0.01f},
                   {0, 200, 0.2f},
                   {0, 201, 0.01f},
                   {0, 16, 0.016f}}) {
        engine->System_SetStateInt(QEL_FPS, c.fps);
        engine->lastFrameTime = clock->NowMs();
        ASSERT_TRUE(PassAfter(c.elapsed)) << "fps " << c.fps << " elapsed " << c.elapsed;
        EXPECT_FLOAT_EQ(engine->frameStep, c.step) << "fps " << c.fps << " elapsed " << c.elapsed;
        EXPECT_NEAR(engine->Timer_GetDelta(0), c.step, 1e-6f); // new time minus old time
    }
    EXPECT_EQ(g_renders, g_frames);
}

TEST_F(FrameLoop, InactiveEngineSleepsUnlessToldNotToSuspend) {
    engine->active = false;
    EXPECT_FALSE(PassAfter(10));
    EXPECT_EQ(clock->Slept(), 1u);
    engine->System_SetStateBool(QEL_DONTSUSPEND, true);
    EXPECT_TRUE(PassAfter(10));
}

TEST_F(FrameLoop, CountsFramesPerSecondAndClearsInputAfterEachFrame) {
    for (int i = 0; i < 10; ++i)
        PassAfter(100); // 1000 ms: the count is not closed yet
    EXPECT_EQ(engine->Timer_GetFps(), 0);
    PassAfter(100); // now - last count > 1000
    EXPECT_EQ(engine->Timer_GetFps(), 10);

    engine->keyTable[0x41] = 1;
    engine->eventQueue.push_back(qelInputEvent{});
    engine->wheel = 3;
    PassAfter(10);
    EXPECT_EQ(engine->keyTable[0x41], 0);
    EXPECT_TRUE(engine->eventQueue.empty());
    EXPECT_EQ(engine->wheel, 0);
}

TEST_F(FrameLoop, PausedTimerKeepsItsTime) {
    PassAfter(50);
    engine->Timer_Pause(2);
    float held = engine->Timer_GetTime(2);
    PassAfter(50);
    EXPECT_TRUE(engine->Timer_IsPaused(2));
    EXPECT_EQ(engine->Timer_GetDelta(2), 0.0f);
    EXPECT_EQ(engine->Timer_GetTime(2), held);
    EXPECT_FLOAT_EQ(engine->Timer_GetTime(0), 0.1f);
    engine->Timer_Resume(2);
    PassAfter(50);
    EXPECT_FALSE(engine->Timer_IsPaused(2));
    EXPECT_FLOAT_EQ(engine->Timer_GetTime(2), held + 0.05f);
    EXPECT_FLOAT_EQ(engine->Timer_GetDelta(2), 0.05f);
}

TEST_F(EngineTest, TimerIndexOutOfRange) {
    for (int bad : {-1, 10, 100}) {
        EXPECT_EQ(engine->Timer_GetTime(bad), -1.0f);
        EXPECT_EQ(engine->Timer_GetDelta(bad), 0.0f);
        EXPECT_TRUE(engine->Timer_IsPaused(bad));
        engine->Timer_Pause(bad); // ignored
        engine->Timer_Resume(bad);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(engine->Timer_GetTime(i), 0.0f);
        EXPECT_FALSE(engine->Timer_IsPaused(i));
    }
}

TEST_F(EngineTest, RandomSequence) {
    engine->Random_SetSeed(1);
    EXPECT_EQ(engine->Random_NextInt(0, 99), 79);
    EXPECT_EQ(g_qelRandomSeed, 2745024u);

    // A single-value range returns that value and still advances the seed.
    engine->Random_SetSeed(1);
    EXPECT_EQ(engine->Random_NextInt(5, 5), 5);
    EXPECT_EQ(g_qelRandomSeed, 2745024u);

    // An empty range must not divide by zero; it answers its lower bound.
    engine->Random_SetSeed(1);
    EXPECT_EQ(engine->Random_NextInt(6, 5), 6);

    // Seed 1: the second step gives 2745024 * 214013 + 2531011 (mod 2^32); its top 16 bits are 51235.
    engine->Random_SetSeed(1);
    engine->Random_NextInt(0, 1);
    EXPECT_FLOAT_EQ(engine->Random_NextFloat(0.0f, 1.0f), 51235.0f * (1.0f / 65535.0f));

    engine->Random_SetSeed(1234);
    for (int i = 0; i < 1000; ++i) {
        int v = engine->Random_NextInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        float f = engine->Random_NextFloat(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
}

TEST_F(EngineTest, DrawsOnAnotherThreadLeaveTheSeedingThreadsSequenceAlone) {
    // Four whole numbers and four fractions, alternately.
    auto draw = [&](std::vector<float>* values) {
        for (int i = 0; i < 4; ++i) {
            values->push_back(static_cast<float>(engine->Random_NextInt(0, 1000)));
            values->push_back(engine->Random_NextFloat(0.0f, 1.0f));
        }
    };
    engine->Random_SetSeed(5);
    std::vector<float> alone;
    draw(&alone);
    draw(&alone);

    // The same seed, with a helper thread drawing in the middle (as a loading screen's animations do while
    // the frame loop waits): the seeding thread goes on where it was.
    engine->Random_SetSeed(5);
    std::vector<float> interrupted;
    draw(&interrupted);
    std::set<int> drawn;
    bool inRange = true;
    std::thread helper([&] {
        for (int i = 0; i < 200; ++i) {
            const int v = engine->Random_NextInt(0, 1000);
            const float f = engine->Random_NextFloat(2.0f, 4.0f);
            inRange = inRange && v >= 0 && v <= 1000 && f >= 2.0f && f <= 4.0f;
            drawn.insert(v);
        }
    });
    helper.join();
    draw(&interrupted);
    EXPECT_EQ(interrupted, alone);
    // The helper's numbers come from a generator of its own: in range, and not one value over and over.
    EXPECT_TRUE(inRange);
    EXPECT_GT(drawn.size(), 100u);
}

TEST_F(EngineTest, RandomSeedZeroTakesTheClock) {
    ScopedVirtualClock clock;
    clock->Set(777);
    engine->Random_SetSeed(0);
    EXPECT_EQ(g_qelRandomSeed, 777u);
}
