// A won room left through the menu in the moment of its win, before it plays on, in the real program: the
// two gardens (a spot-the-difference scene) from the play-through's player folder, their three differences
// found, then the in-game menu's way to the main menu at once. The room's end is carried out on the way out,
// so when the adventure is continued the location map marks the gardens finished, as it marks a room won
// and left the usual way.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Play and Continue from the main menu (the saved adventure is asked about), the gardens' spot on the map
// (at 800); the three differences (at 960, 980 and 1000, as the play-through clicks them); the play screen's
// menu button (at 1020) and the in-game menu's way to the main menu (at 1060); Play and Continue again (at
// 1200 and 1230).
const char* const kScript = "470 click 512 322\n490 click 387 471\n800 click 949 96\n"
                            "960 click 744 84\n968 move 620 108\n980 click 690 412\n1000 click 940 354\n"
                            "1020 click 992 680\n1060 click 592 404\n"
                            "1200 click 512 322\n1230 click 387 471\n";
// The gardens' spot on the map (64 x 64 at 917, 64) takes the finished mark (32 x 32) on its corner.
const char* const kFinishMark = "Data/Gui/GlobalMap/Pictures/finish.png";
const int kGardensCorner[2] = {917, 64};
// The in-game menu's title; the main menu's Play button.
const TTextBox kMenuTitle(312, 204, 400, 24);
const TTextBox kPlayCaption(412, 308, 200, 28);

class LeftAtTheWinRun : public GameRunTest {};

TEST_F(LeftAtTheWinRun, TheRoomsEndIsCarriedOutOnTheWayOutAndTheMapMarksItFinished) {
    fs::remove_all(home / "data");
    fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "two_gardens_and_word_room", home / "data",
             fs::copy_options::recursive);
    ASSERT_EQ(Run(Script(kScript) + "QEL_MAX_FRAMES=1400 QEL_SCREENSHOTS=780,1040,1190,1390"), 0) << output;

    // The map before the gardens: not marked.
    const int firstMap = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(firstMap, 490) << output;
    ASSERT_LT(firstMap, 780) << output;
    EXPECT_TRUE(ShowsText(Shot(780), TTextBox(878, 128, 142, 24), {"Two gardens"}));
    EXPECT_FALSE(ShowsDemoPicture(Shot(780), kFinishMark, kGardensCorner[0], kGardensCorner[1]));

    // The gardens played and won, and left through the menu before the room plays on.
    EXPECT_GT(TraceFrame("playing 25 0 player 0"), 800) << output;
    EXPECT_EQ(TraceFrame("found bird"), 960) << output;
    EXPECT_EQ(TraceFrame("found flower"), 980) << output;
    EXPECT_EQ(TraceFrame("found stone"), 1000) << output;
    const int menu = TraceFrameFrom("dialog menu_dialog", 1020);
    ASSERT_GT(menu, 1020) << output;
    ASSERT_LT(menu, 1040) << output;
    EXPECT_EQ(TraceFrameFrom("controller state 3", 800), -1) << "the room has not played on yet\n" << output;
    EXPECT_TRUE(ShowsText(Shot(1040), kMenuTitle, {"Menu"}));
    const int mainMenu = TraceFrameFrom("scene 1", 1060);
    ASSERT_GT(mainMenu, 1060) << output;
    ASSERT_LT(mainMenu, 1190) << output;
    EXPECT_TRUE(ShowsText(Shot(1190), kPlayCaption, {"Play"}));

    // Continued: the map marks the gardens finished.
    const int map = TraceFrameFrom("dialog global_map_dialog", 1230);
    ASSERT_GT(map, 1230) << output;
    ASSERT_LT(map, 1390) << output;
    const auto finished = Lines("map finished");
    ASSERT_FALSE(finished.empty()) << output;
    EXPECT_EQ(finished.back().second, " 25 48") << output;
    EXPECT_TRUE(ShowsDemoPicture(Shot(1390), kFinishMark, kGardensCorner[0], kGardensCorner[1]));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
