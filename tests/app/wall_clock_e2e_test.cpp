// The real program started as a player starts it, without a fixed frame step: its frames follow the
// system's clock. With a sound device its sounds go to the device, which plays them in real time; on a
// machine without one the game plays on silently, the sound library moving its channels on by the engine's
// clock. The runs are followed by their trace, never by the time on the wall: the name dialog is waited for
// by its trace line, whenever the company's splash lets it come, the name is typed into it, and the main
// menu then greets the new player.
#include "fixtures/followed_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The name dialog's question (the dialog at 312, 264), the main menu's greeting and its Play and Quit
// buttons.
const TTextBox kNameQuestion(312, 284, 400, 40);
const TTextBox kWelcome(312, 192, 400, 52);
const TTextBox kPlay(406, 304, 212, 36);
const TTextBox kQuit(406, 416, 212, 36);

// The machine's sound: the audio driver the run names, the line the engine logs for the device, and whether
// the game's sounds are started (without a device the game leaves them out).
struct TSound {
    const char* name;
    const char* driver;
    const char* logged;
    bool sounds;
};

void PrintTo(const TSound& c, std::ostream* out) {
    *out << c.name;
}

class WallClockRun : public FollowedRunTest, public ::testing::WithParamInterface<TSound> {
protected:
    std::string Log() const { return ReadTextFile(home / "data/QelWorks/Qel/QelAdventure/qel.log"); }
};

TEST_P(WallClockRun, WithoutAFixedStepTheGamePlaysOnTheSystemClock) {
    const TSound& c = GetParam();
    // An empty step turns the fixed frame step of the test runs off.
    ASSERT_TRUE(Start("", std::string("QEL_FIXED_STEP_MS=0 SDL_AUDIODRIVER=") + c.driver)) << output;
    const long asked = WaitForLine("dialog new_profile_dialog", 0, 20000);
    ASSERT_NE(asked, -1) << "the name dialog after the splash\n" << output;
    // The dialog's fade-in: a few frames, at least as long on the wall.
    ASSERT_GE(WaitForFrame(asked + 60), asked + 60) << output;
    EXPECT_TRUE(ShowsText(ShotNow(), kNameQuestion, {"Who is playing?"}));

    // The field, the name, OK; the dialog closes and the menu greets the player once it has faded in.
    const long typed = Send("+1 click 512 366\n+10 text Anna\n+20 click 437 462\n");
    ASSERT_GE(typed, 0) << output;
    const long closed = WaitForLine("dialog none", typed, 2000);
    ASSERT_NE(closed, -1) << "OK closed the name dialog\n" << output;
    EXPECT_EQ(LineFrameSince("sound button_click", typed) != -1, c.sounds) << "OK's click sound\n" << output;
    ASSERT_GE(WaitForFrame(closed + 60), closed + 60) << output;
    const TScreenshot menu = ShotNow();
    EXPECT_TRUE(ShowsText(menu, kWelcome, {"Welcome", "Anna"}));
    EXPECT_TRUE(ShowsText(menu, kPlay, {"Play"}));
    EXPECT_TRUE(ShowsText(menu, kQuit, {"Quit"}));
    EXPECT_FALSE(ShowsText(menu, kNameQuestion, {"Who is playing?"}));
    EXPECT_EQ(Finish(), 0) << output;

    // Nothing made the sounds follow the frames: the device plays them, or there is none.
    const std::string log = Log();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find("sounds follow the frame clock"), std::string::npos) << log;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Sound, WallClockRun,
                         ::testing::Values(TSound{"Device", "dummy", "Sound Device: ", true},
                                           TSound{"NoDevice", "none_here", "using no sound", false}),
                         [](const ::testing::TestParamInfo<TSound>& info) { return info.param.name; });

} // namespace
