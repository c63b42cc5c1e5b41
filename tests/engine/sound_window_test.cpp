// Sound through the engine's window life cycle: initiation needs the sound library, and the use-sound
// state stops and restarts it while the window exists.
#include "fixtures/engine_fixture.h"
#include "fixtures/virtual_clock.h"

#include "engine/sound_area.h"

#include <cstdlib>

namespace {

class SoundWindow : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
    }
    ScopedVirtualClock clock;
};

TEST_F(SoundWindow, InitiationFailsWithoutTheSoundLibrary) {
    engine->sound->libraryPath = "/nonexistent/libqel_sound.so";
    EXPECT_FALSE(engine->System_Initiate());
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't load BASS.DLL");
    EXPECT_EQ(engine->System_GetStateHwnd(QEL_HWND), nullptr) << "finished again";

    // With use sound off the library is never needed.
    engine->System_SetStateBool(QEL_USESOUND, false);
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    EXPECT_FALSE(engine->Sound_IsLoaded());
    engine->System_Finish();
}

TEST_F(SoundWindow, UseSoundStateStopsAndRestartsTheLibrary) {
    ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
    ASSERT_TRUE(engine->Sound_IsLoaded());
    engine->System_SetStateBool(QEL_USESOUND, false);
    EXPECT_FALSE(engine->Sound_IsLoaded());
    engine->System_SetStateInt(QEL_SAMPLERATE, 22050);
    EXPECT_EQ(engine->System_GetStateInt(QEL_SAMPLERATE), 22050) << "free to change while not loaded";
    engine->System_SetStateBool(QEL_USESOUND, true);
    EXPECT_TRUE(engine->Sound_IsLoaded());
    engine->System_Finish();
    EXPECT_FALSE(engine->Sound_IsLoaded());
}

} // namespace
