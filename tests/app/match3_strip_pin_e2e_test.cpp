// The Pin (the toolbar's lock) on the second match-3 game's board, in the running program on the demo: the
// play-through's start before the boathouse (tests/app/playthrough/starts/to_the_boathouse) continues into
// that level, whose Panel button brings the toolbar's strip up and takes it down again. The Pin rides with
// the strip: 50 left of its left end and 60 above it while it is up, and back at its lower place (half below
// the screen's bottom, under the satchel) once the strip is down, not left there, under the satchel, while
// the strip is up.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Play and Continue bring back the level; its board rests by frame 700. The Panel button (56 x 56 at
// 904, 712) is pressed twice, the pointer put back onto the board after each press.
constexpr int kFirstPress = 800, kSecondPress = 1100;
const std::string kScript = "470 click 512 322\n490 click 387 471\n" + std::to_string(kFirstPress) +
                            " click 932 740\n" + std::to_string(kFirstPress + 10) + " move 500 300\n" +
                            std::to_string(kSecondPress) + " click 932 740\n" +
                            std::to_string(kSecondPress + 10) + " move 500 300\n";
// The pictures: the strip still down, up once it has slid, up a while later, and down again.
constexpr int kDown = kFirstPress - 10, kUp = kFirstPress + 60, kUpLater = kFirstPress + 250,
              kDownAgain = kSecondPress + 60;

// The Pin's face for a player who has not unpinned the toolbar (checked: pressed), 56 x 56. The strip's
// home is (140, 664), 130 above its lower place: the Pin stands at (90, 604) with the strip up and at
// (90, 734) with it down, where only its top 34 rows are on the screen and the satchel (40 x 40 at 92, 716)
// covers their first 22: what shows of it there is its rows 22 to 33, the top of its lock among them.
const char* const kPinPicture = "Data/Gui/Hiding/Pictures/Hud/pin_pressed.png";
constexpr int kUpPlace[2] = {90, 604}, kDownPlace[2] = {90, 734};
constexpr int kShownTop = 22, kShownRows = 12;

class Match3StripPinRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "to_the_boathouse", home / "data",
                 fs::copy_options::recursive);
    }
};

TEST_F(Match3StripPinRun, ThePinRidesWithTheStripThePanelButtonRaises) {
    ASSERT_EQ(Run(Script(kScript) + "QEL_SCREENSHOTS=" + std::to_string(kDown) + "," + std::to_string(kUp) +
                  "," + std::to_string(kUpLater) + "," + std::to_string(kDownAgain) +
                  " QEL_MAX_FRAMES=" + std::to_string(kDownAgain + 10)),
              0)
        << output;
    // The second match-3 game's level is played, and both presses are taken (the Panel button's sound, on
    // the frame the release counts).
    const int playing = TraceFrame("playing 62 0 player 0");
    ASSERT_GT(playing, 490) << output;
    ASSERT_LT(playing, kDown) << output;
    EXPECT_EQ(TraceFrame("sound press_inventory"), kFirstPress + 3) << output;
    EXPECT_EQ(TraceFrame("sound press_inventory", 1), kSecondPress + 3) << output;

    const qelimage::Image pin = ReadDemoPicture(kPinPicture);
    ASSERT_EQ(pin.info.width, 56);
    ASSERT_EQ(pin.info.height, 56);
    const qelimage::Image shownBelow = CutPicture(pin, 0, kShownTop, 56, kShownRows);
    const auto atUpPlace = [&](const TScreenshot& shot) {
        return ShowsImage(shot, pin, kPinPicture, kUpPlace[0], kUpPlace[1]);
    };
    const auto atDownPlace = [&](const TScreenshot& shot) {
        return ShowsImage(shot, shownBelow, "the Pin's rows on the screen", kDownPlace[0],
                          kDownPlace[1] + kShownTop);
    };
    struct TCase {
        int frame;
        bool up;
        const char* what;
    } const cases[] = {{kDown, false, "before the press"},
                       {kUp, true, "the strip up"},
                       {kUpLater, true, "the strip up a while"},
                       {kDownAgain, false, "the strip down again"}};
    for (const TCase& c : cases) {
        const TScreenshot shot = Shot(c.frame);
        if (c.up) {
            EXPECT_TRUE(atUpPlace(shot)) << c.what;
            EXPECT_FALSE(atDownPlace(shot)) << c.what;
        } else {
            EXPECT_TRUE(atDownPlace(shot)) << c.what;
            EXPECT_FALSE(atUpPlace(shot)) << c.what;
        }
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
