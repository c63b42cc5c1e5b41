// What a newcomer sees on a few screens of the demo, through the real program driven by input and read from
// its screenshots: one card at a time in a room (the room's title card, then the card that tells how to
// play), the location map's card of a locked spot drawn over the map rather than through it, the players'
// list scrolled by arrows that read as arrows, the settings' last column of check boxes clear of the
// panel's frame, the end of a location read as such, and the mini-games mode's levels on a backdrop, left
// by Escape for the main menu.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new player named Anna, in the main menu from frame 470 on.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

// Whether the box's mean colour is the colour, each channel within the tolerance.
::testing::AssertionResult HasMeanColour(const TScreenshot& shot, const TTextBox& box, int r, int g, int b,
                                         double tolerance) {
    const std::array<double, 3> mean = MeanColour(shot, box);
    const int want[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(mean[static_cast<size_t>(i)] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "the box " << box.left << "," << box.top << " " << box.width << "x" << box.height
                   << " is (" << mean[0] << ", " << mean[1] << ", " << mean[2] << ") on average, not (" << r
                   << ", " << g << ", " << b << ")";
    return ::testing::AssertionSuccess();
}

class NewcomerScreensRun : public GameRunTest {
protected:
    void StartFrom(const char* start) {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / start, home / "data", fs::copy_options::recursive);
    }
};

// The room's title card (500 x 140 at 262, 250) and the tutorial card (300 x 160 at 330, 16).
const TTextBox kTitleCard(262, 250, 500, 140);
const TTextBox kTutorialCard(330, 16, 300, 160);

TEST_F(NewcomerScreensRun, ARoomsTitleCardComesAloneAndTheTutorialCardAfterIt) {
    // A new player's first room is the attic (its spot in the map's middle), whose title card shows first;
    // its close button at 800.
    const std::string script =
        std::string(kNewPlayer) + "470 click 512 322\n700 click 511 365\n800 click 512 364\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=790,850 QEL_MAX_FRAMES=860"), 0) << output;
    ASSERT_GT(TraceFrame("dialog title_game_dialog"), 700) << output;
    const TScreenshot title = Shot(790);
    EXPECT_TRUE(ShowsText(title, kTitleCard, {"The attic", "last room"})) << output;
    EXPECT_FALSE(ShowsText(title, kTutorialCard, {"Hidden things"})) << "one card at a time";
    // Once the title card has closed, the card that tells how to play.
    EXPECT_GT(TraceFrame("tutorial card Hidden things"), 800) << output;
    const TScreenshot tutorial = Shot(850);
    EXPECT_TRUE(ShowsText(tutorial, kTutorialCard, {"Hidden things", "Click each thing"}));
    EXPECT_FALSE(ShowsText(tutorial, kTitleCard, {"The attic"}));
}

TEST_F(NewcomerScreensRun, TheMapsCardOfALockedSpotHidesTheMapUnderIt) {
    // The cottage's map, and a click on Theo's room, locked until Mira's is won: its card (400 x 300 at 312,
    // 234) over the map.
    StartFrom("the_cottage");
    ASSERT_EQ(
        Run(Script("470 click 512 322\n700 click 690 332\n") + "QEL_SCREENSHOTS=900 QEL_MAX_FRAMES=910"), 0)
        << output;
    ASSERT_GT(TraceFrameFrom("dialog help_dialog", 700), 700) << output;
    const TScreenshot shot = Shot(900);
    EXPECT_TRUE(ShowsText(shot, TTextBox(312, 340, 400, 30), {"opens once Mira's room"})) << output;
    // Under the card's lower half lies the map's light ground: the card's dark panel alone is seen there.
    EXPECT_TRUE(HasMeanColour(shot, TTextBox(340, 430, 100, 30), 40, 30, 24, 6.0));
    // Beside the card the map itself.
    EXPECT_GT(MeanColour(shot, TTextBox(760, 420, 200, 100))[0], 150.0);
}

TEST_F(NewcomerScreensRun, ThePlayersListScrollsByArrows) {
    // The main menu's Profiles: the dialog (400 x 240 at 312, 264) and its list (at 352, 312), whose two
    // scroll buttons (24 x 24) stand at its right end, the first at its top and the second at its bottom.
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + "480 click 512 378\n") +
                  "QEL_SCREENSHOTS=540 QEL_MAX_FRAMES=550"),
              0)
        << output;
    ASSERT_GT(TraceFrame("dialog profile_dialog"), 480) << output;
    const TScreenshot shot = Shot(540);
    EXPECT_TRUE(ShowsText(shot, TTextBox(352, 312, 170, 24), {"Anna"}));
    for (const auto& [file, top] :
         {std::pair<const char*, int>{"Data/Gui/Authorize/Pictures/scroll_up.png", 312},
          {"Data/Gui/Authorize/Pictures/scroll_down.png", 408}}) {
        const qelimage::Image arrow = ReadDemoPicture(file);
        EXPECT_TRUE(ShowsImage(shot, arrow, file, 528.0f, static_cast<float>(top)));
    }
}

TEST_F(NewcomerScreensRun, TheSettingsCheckBoxesStandClearOfThePanelsFrame) {
    // The main menu's Settings: the panel (600 x 480 at 212, 144), its frame's inner edge at 804, and its
    // last column of check boxes, the rows of gems, at 394, 430 and 466.
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + "480 click 512 489\n") +
                  "QEL_SCREENSHOTS=540 QEL_MAX_FRAMES=550"),
              0)
        << output;
    ASSERT_GT(TraceFrame("dialog setting_dialog"), 480) << output;
    const TScreenshot shot = Shot(540);
    for (int row = 0; row < 3; ++row) {
        const int top = 392 + 36 * row;
        const std::string caption = "rows of " + std::to_string(3 + row);
        EXPECT_TRUE(ShowsText(shot, TTextBox(600, top, 204, 28), {"Gems", caption})) << caption;
        // No letter within 16 pixels of the frame.
        EXPECT_LT(BrightestIn(shot, TTextBox(788, top, 16, 28)), 150) << caption;
    }
}

TEST_F(NewcomerScreensRun, TheEndOfALocationSaysSo) {
    // The cottage: Mira's room and Theo's, each won, then the map button: the end of the location (400 x 300
    // at 312, 184) over the map.
    StartFrom("the_cottage");
    const std::string script =
        "470 click 512 322\n800 click 334 332\n1000 click 272 380\n1020 click 648 406\n"
        "1200 click 932 680\n1260 click 690 332\n1460 click 308 320\n1480 click 644 392\n"
        "1640 click 512 312\n1850 click 932 680\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=2150 QEL_MAX_FRAMES=2160"), 0) << output;
    ASSERT_GT(TraceFrameFrom("dialog end_location_dialog", 1850), 1850) << output;
    const TScreenshot shot = Shot(2150);
    const TTextBox title(312, 204, 400, 30), rows(340, 260, 344, 120);
    EXPECT_TRUE(ShowsText(shot, title, {"Location complete"})) << output;
    EXPECT_FALSE(ShowsText(shot, title, {"Level"})) << "a location is more than a level";
    // The time is the one played in the location, which the progress counts afresh in each.
    EXPECT_TRUE(ShowsText(shot, rows, {"Score", "Rank", "Time played"}));
    EXPECT_FALSE(ShowsText(shot, rows, {"Time bonus"})) << "a bonus belongs to a level";
}

TEST_F(NewcomerScreensRun, TheMiniGamesModesLevelsPlayOnTheirBackdrop) {
    // The main menu's Mini-games, All levels, the part map's Go on and the level's help closed: the level
    // "Garden path", which has no picture of its own, on the scene's grey backdrop.
    StartFrom("the_end");
    const std::string script = "470 click 870 489\n620 click 327 221\n800 click 954 717\n900 click 726 581\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=1000 QEL_MAX_FRAMES=1010"), 0) << output;
    ASSERT_GT(TraceFrameFrom("dialog none", 900), 900) << output;
    const TScreenshot shot = Shot(1000);
    EXPECT_TRUE(ShowsText(shot, TTextBox(16, 18, 300, 26), {"Garden path"})) << output;
    EXPECT_TRUE(ShowsText(shot, TTextBox(16, 108, 200, 120), {"Pieces", "Gate", "Bench", "Lamp"}));
    const qelimage::Image grey = ReadDemoPicture("Data/Scripts/Scenes/Pictures/gray_back.png");
    ASSERT_FALSE(grey.pixels.empty());
    // The picture's colour (its pixels are 0xAARRGGBB words).
    const uint32_t pixel = grey.pixels[0];
    EXPECT_TRUE(HasMeanColour(shot, TTextBox(300, 400, 500, 300), static_cast<int>((pixel >> 16) & 0xFF),
                              static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF), 6.0));
}

TEST_F(NewcomerScreensRun, EscapeInTheMiniGamesModeLeavesForTheMainMenu) {
    // A level of the mini-games mode as above, then Escape with no dialog open: the main menu, the program
    // still running.
    StartFrom("the_end");
    const std::string script =
        "470 click 870 489\n620 click 327 221\n800 click 954 717\n900 click 726 581\n960 key Escape\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=1200 QEL_MAX_FRAMES=1210"), 0) << output;
    ASSERT_GT(TraceFrameFrom("dialog none", 900), 900) << output;
    EXPECT_GT(TraceFrameFrom("scene 1", 960), 960) << output;
    EXPECT_TRUE(ShowsText(Shot(1200), TTextBox(760, 470, 220, 40), {"Mini-games"})) << output;
}

} // namespace
