// The profiles list's scroll buttons through the real program: on a copy of the demo that keeps six players,
// the six rows stand taller than the list (which draws the first five), so holding the list's lower button
// moves the names up by what the rows overrun it and no further, and holding the upper one brings them back
// to the first name.
#include "fixtures/game_run.h"
#include "fixtures/profiles_dialog.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The first start's name dialog (field, a name, OK); the main menu's Profiles.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const int kProfiles[2] = {512, 378};
// The profiles dialog (400 x 240 at 312, 264): its Back. The list (200 x 120 at 352, 312) keeps its up button
// at its top right corner and its down button at its foot.
const int kBack[2] = {312 + 220 + 55, 264 + 190 + 18};
const int kScrollUp[2] = {352 + 176 + 12, 312 + 12};
const int kScrollDown[2] = {352 + 176 + 12, 312 + 96 + 12};
// The band of the list's first row, left of the buttons.
const TTextBox kFirstRow(352, 312, 170, 28);
// The fifth row's band, and the same band 20 pixels higher.
const TTextBox kFifthRow(352, 406, 170, 26);
const TTextBox kFifthRowScrolled(352, 386, 170, 26);

std::string At(int frame, const char* what, const int at[2]) {
    return std::to_string(frame) + " " + what + " " + std::to_string(at[0]) + " " + std::to_string(at[1]) +
           "\n";
}

class ListScrollRun : public GameRunTest {
protected:
    // A copy of the demo that keeps six players, one more than its list shows.
    void KeepSixPlayers() {
        const std::filesystem::path data = UseProgramCopy();
        ASSERT_TRUE(ReplaceInFile(data / "Game_Param.xml", "<max_list_profiles>5</max_list_profiles>",
                                  "<max_list_profiles>6</max_list_profiles>"));
    }
};

TEST_F(ListScrollRun, HoldingTheScrollButtonsMovesTheNamesAndBringsThemBack) {
    KeepSixPlayers();
    // Each new player is named in a new row at the list's top; the dialog, left and opened again, lists them
    // in the order of their names.
    std::string script = std::string(kNewPlayer) + At(480, "click", kProfiles);
    const char* const others[] = {"Bruno", "Carl", "Dora", "Emil", "Fritz"};
    int frame = 510;
    for (const char* name : others) {
        script += NewPlayerInTheList(frame, name);
        frame += 70;
    }
    script += At(840, "click", kBack) + At(870, "click", kProfiles);
    // Frame 900: the down button held for 40 frames, then the up button for 40.
    script += At(910, "down", kScrollDown) + At(950, "up", kScrollDown) + At(970, "down", kScrollUp) +
              At(1010, "up", kScrollUp);
    ASSERT_EQ(Run(Script(script) + "QEL_TRACE=1 QEL_MAX_FRAMES=1030 QEL_SCREENSHOTS=900,960,1020"), 0)
        << output;
    ASSERT_NE(TraceFrame("dialog profile_dialog"), -1) << output;
    ASSERT_TRUE(
        std::filesystem::exists(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles" / "Fritz"))
        << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Before: Anna heads the list. Held down, the lower button moves the names up by the 20 pixels they
    // overrun the list and no further: Bruno heads it, Emil stays in sight. The upper one brings Anna back.
    const TScreenshot before = Shot(900), scrolled = Shot(960), back = Shot(1020);
    EXPECT_TRUE(ShowsText(before, kFirstRow, {"Anna"}));
    EXPECT_FALSE(ShowsText(before, kFirstRow, {"Bruno"}));
    EXPECT_TRUE(ShowsText(before, kFifthRow, {"Emil"}));
    EXPECT_TRUE(ShowsText(scrolled, kFirstRow, {"Bruno"}));
    EXPECT_FALSE(ShowsText(scrolled, kFirstRow, {"Anna"}));
    EXPECT_TRUE(ShowsText(scrolled, kFifthRowScrolled, {"Emil"}));
    EXPECT_TRUE(ShowsText(back, kFirstRow, {"Anna"}));
    EXPECT_FALSE(ShowsText(back, kFirstRow, {"Bruno"}));
}

} // namespace
