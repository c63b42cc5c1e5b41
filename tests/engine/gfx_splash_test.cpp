// The built-in splash: fade in, hold, fade out by timer 0, and the frame that ends it draws nothing.
#include "fixtures/virtual_clock.h"
#include "gfx_fixture.h"

namespace {

class SplashTest : public GfxTest {
protected:
    int ScreenWidth() const override { return 256; }
    int ScreenHeight() const override { return 200; }
};

TEST_F(SplashTest, FadesByTheFrameTimerAndEndsAtOneAndAQuarterSeconds) {
    engine->Splash_Init();
    struct Step {
        float step;
        bool ends;
    };
    // The clock after each step: 0.125, 0.25, 0.75, 1.125, 1.25.
    const Step steps[] = {{0.125f, false}, {0.125f, false}, {0.5f, false}, {0.375f, false}, {0.125f, true}};
    uint32_t drawn[5] = {};
    uint64_t calls[5] = {};
    for (int i = 0; i < 5; ++i) {
        engine->Timer_Advance(steps[i].step);
        uint64_t before = engine->Gfx_GetDrawCalls();
        EXPECT_EQ(Qel_Impl::Splash_Frame(), steps[i].ends) << i;
        calls[i] = engine->Gfx_GetDrawCalls() - before;
        // A point on the logo's ring, left of the centre.
        drawn[i] = Pixel(ReadScreen(), 128 - 40, 100);
    }
    EXPECT_EQ(calls[0], 1u);
    EXPECT_EQ(calls[4], 0u); // the last frame draws nothing
    // Fading in, full, fading out: the ring's red grows, holds, shrinks.
    uint32_t red0 = drawn[0] >> 16, red1 = drawn[1] >> 16, red2 = drawn[2] >> 16, red3 = drawn[3] >> 16;
    EXPECT_GT(red0, 0u);
    EXPECT_LT(red0, red1);
    EXPECT_EQ(red1, red2);
    EXPECT_LT(red3, red2);
    EXPECT_GT(red3, 0u);
    EXPECT_EQ(Pixel(ReadScreen(), 2, 2), 0u); // black around the logo
    engine->Splash_Done();
    EXPECT_TRUE(engine->textures->list.empty());
}

TEST_F(EngineTest, InitiationShowsTheSplashAndReturnsWhenItEnds) {
    ScopedVirtualClock clock;
    clock->SetAdvancePerRead(10); // every pass of the loop is 10 ms later
    engine->System_SetStateBool(QEL_WINDOWED, true);
    engine->System_SetStateBool(QEL_DONTSUSPEND, true);
    engine->System_SetStateBool(QEL_USESOUND, false);
    engine->System_SetStateInt(QEL_SCREENWIDTH, 160);
    engine->System_SetStateInt(QEL_SCREENHEIGHT, 160);
    ASSERT_TRUE(engine->System_GetStateBool(QEL_SHOWSPLASH));
    uint32_t start = engine->loopCounter;
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    EXPECT_GE(clock->Slept(), 200u);
    // About 1.25 s of 10 ms passes ran; the splash's texture is gone again.
    EXPECT_GE(engine->loopCounter - start, 100u);
    EXPECT_LE(engine->loopCounter - start, 130u);
    EXPECT_TRUE(engine->textures->list.empty());
    EXPECT_EQ(engine->System_GetStateFunc(QEL_FRAMEFUNC), nullptr);
}

} // namespace
