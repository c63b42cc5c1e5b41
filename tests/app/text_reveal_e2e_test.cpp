// A text with the reveal effect, as a player meets it: on a copy of the demo data the profiles dialog's
// caption ("Players") is given the effect with a start delay of one second. Opened from the main menu, the
// dialog shows without its caption for that second and then with it, whole (a text set from wide text is
// revealed at once when its delay is over); the demo's own caption shows at once.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK); the main menu's Profiles.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kOpenProfiles = "480 click 512 378\n";
// The profiles dialog (400 x 240 at 312, 264): its caption's line, and its New button's name, which has no
// effect.
const TTextBox kCaption(312, 274, 400, 28);
const TTextBox kNewName(312 + 260, 264 + 48, 110, 28);

class TextRevealRun : public GameRunTest {
protected:
    // The profiles dialog opened from the main menu; shots half a second and two seconds after the press.
    void OpenTheProfiles() {
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kOpenProfiles) +
                      "QEL_SCREENSHOTS=510,600 QEL_MAX_FRAMES=610"),
                  0)
            << output;
        const int opened = TraceFrame("dialog profile_dialog");
        ASSERT_GE(opened, 480) << output;
        ASSERT_LE(opened, 490) << output;
    }
};

TEST_F(TextRevealRun, ACaptionWithTheEffectShowsAfterItsDelay) {
    const fs::path data = UseProgramCopy();
    // The demo's caption: there at once.
    OpenTheProfiles();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(ShowsText(Shot(510), kCaption, {"Players"}));
    EXPECT_TRUE(ShowsText(Shot(510), kNewName, {"New"}));

    // With the effect and a delay of one second: only after the delay.
    ASSERT_TRUE(ReplaceInFile(data / "Gui/Authorize/profile_dialog.xml", "<default_text>Players</default_text>",
                              "<default_text>Players</default_text><effect_on>1</effect_on>"
                              "<start_fx_time>1</start_fx_time>"));
    OpenTheProfiles();
    if (HasFatalFailure())
        return;
    const TScreenshot early = Shot(510), late = Shot(600);
    EXPECT_FALSE(ShowsText(early, kCaption, {"Players"}));
    EXPECT_TRUE(ShowsText(early, kNewName, {"New"}));
    EXPECT_TRUE(ShowsText(late, kCaption, {"Players"}));
    EXPECT_TRUE(ShowsText(late, kNewName, {"New"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

}  // namespace
