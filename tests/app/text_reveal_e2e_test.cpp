// A text with the reveal effect, as a player meets it on the demo's own data: the best players' dialog's
// title
// ("Best players") has the effect with a start delay of one second. Opened from the main menu, the dialog
// shows its table's column captions at once and its title only after that second, whole (a text set from
// wide text is revealed at once when its delay is over).
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first start's name dialog (field, a name, OK); the main menu's Best players (220 x 44 at 402, 524).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kOpenRecords = "480 click 512 546\n";
// The best players' dialog (600 x 480 at 212, 144): its title's line, and the caption of its first column,
// which has no effect.
const TTextBox kTitle(212, 144 + 10, 600, 32);
const TTextBox kPlace(212 + 26, 144 + 46, 60, 28);

class TextRevealRun : public GameRunTest {};

TEST_F(TextRevealRun, TheBestPlayersTitleShowsAfterItsDelay) {
    // Shots half a second, a second and a half and two seconds after the press.
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kOpenRecords) +
                  "QEL_SCREENSHOTS=505,525,560,580 QEL_MAX_FRAMES=590"),
              0)
        << output;
    const int opened = TraceFrame("dialog records");
    ASSERT_GE(opened, 480) << output;
    ASSERT_LE(opened, 490) << output;
    // Within the second after the dialog opened: the column's caption, no title.
    for (int frame : {505, 525}) {
        EXPECT_FALSE(ShowsText(Shot(frame), kTitle, {"Best players"})) << "frame " << frame;
        EXPECT_TRUE(ShowsText(Shot(frame), kPlace, {"Place"})) << "frame " << frame;
    }
    // After it: both.
    for (int frame : {560, 580}) {
        EXPECT_TRUE(ShowsText(Shot(frame), kTitle, {"Best players"})) << "frame " << frame;
        EXPECT_TRUE(ShowsText(Shot(frame), kPlace, {"Place"})) << "frame " << frame;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
