// A list row named in the list itself and ended by a press outside its field, through the real program on the
// demo's own data, whose profiles dialog names new players in its list: a new row's name is typed and then
// the player presses on the dialog beside the list instead of pressing Enter. The
// press ends the edit as Enter would: the player is made under the typed name, on disk and in the list.
// Escape in the field instead takes the row back as the dialog closes: no player is made.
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
const int kProfiles[2] = {512, 378};
// The profiles dialog (400 x 240 at 312, 264): its list of names (200 x 120 at 352, 312), New, and a place
// on its panel left of the list where nothing else is.
const TTextBox kProfileList(352, 310, 200, 64);
// The menu below the dialog, right of its lower buttons.
const TTextBox kOffTheList(640, 610, 240, 48);
const int kNew[2] = {312 + 260 + 55, 264 + 44 + 18};
const int kBesideTheList[2] = {312 + 12, 264 + 90};

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class ListRowEditRun : public GameRunTest {
protected:
    fs::path Profiles() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles"; }
};

TEST_F(ListRowEditRun, APressOutsideTheFieldEndsTheNewRowsNameAsEnterWould) {
    const std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + Click(510, kNew) +
                               "530 text Bruno\n" + Click(560, kBesideTheList);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=550,600"), 0) << output;
    EXPECT_NE(TraceFrame("dialog profile_dialog"), -1) << output;
    EXPECT_EQ(TraceFrame("dialog edit_profile_dialog"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // On disk: Bruno beside Anna.
    EXPECT_TRUE(fs::exists(Profiles() / "Bruno" / "Bruno.prf")) << output;
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.prf"));

    // On screen: the name being typed in the new row, then the player in the list beside Anna. The name shows
    // in its row alone: not a second time off the list, at twice the list's place (704, 624).
    EXPECT_TRUE(ShowsText(Shot(550), kProfileList, {"Bruno", "Anna"}));
    EXPECT_FALSE(ShowsText(Shot(550), kOffTheList, {"Bruno"}));
    EXPECT_FALSE(ShowsText(Shot(600), kOffTheList, {"Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(600), kProfileList, {"Bruno", "Anna"}));
}

} // namespace

namespace {

// Escape in the new row's field takes the edit back and closes the dialog: no player is made, and the
// dialog, opened again, lists Anna alone.
TEST_F(ListRowEditRun, EscapeInTheFieldTakesTheNewRowBack) {
    const std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + Click(510, kNew) +
                               "530 text Bruno\n" + "560 key Escape\n" + Click(600, kProfiles);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=660 QEL_SCREENSHOTS=550,640"), 0) << output;
    const int first = TraceFrame("dialog profile_dialog");
    ASSERT_NE(first, -1) << output;
    EXPECT_EQ(TraceFrameFrom("dialog none", first), 560) << output;
    EXPECT_GT(TraceFrameFrom("dialog profile_dialog", first + 1), 600) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    EXPECT_FALSE(fs::exists(Profiles() / "Bruno")) << output;
    EXPECT_TRUE(fs::exists(Profiles() / "Anna" / "Anna.prf"));

    EXPECT_TRUE(ShowsText(Shot(550), kProfileList, {"Bruno", "Anna"}));
    EXPECT_TRUE(ShowsText(Shot(640), kProfileList, {"Anna"}));
    EXPECT_FALSE(ShowsText(Shot(640), kProfileList, {"Bruno"}));
}

} // namespace
