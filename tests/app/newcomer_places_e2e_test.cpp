// Where things stand on a few screens a newcomer meets, through the real program driven by input on the
// demo's data and read from its screenshots: the attic's keeper whole above the dock of buttons, the
// achievement pop-up with its medal's icon and clear of the Pause button, the tutorial card's own panel
// over the room (not the room through it) and the two desks' sign clear of it, the card gone with the room
// when the map opens, and the mini-games mode's time line still read once the level's help card has closed,
// with no fault of the demo's own data in the log.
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

// A new player named Anna, on the location map from frame 560 on.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

// Whether every pixel of the box is within the tolerance of the colour: a plain ground, with nothing
// showing through it.
::testing::AssertionResult IsPlain(const TScreenshot& shot, const TTextBox& box, int r, int g, int b,
                                   int tolerance) {
    int off = 0, n = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            int pr = 0, pg = 0, pb = 0;
            if (!shot.Pixel(x, y, &pr, &pg, &pb))
                return ::testing::AssertionFailure() << "the box lies outside the screenshot";
            ++n;
            off +=
                std::abs(pr - r) > tolerance || std::abs(pg - g) > tolerance || std::abs(pb - b) > tolerance;
        }
    if (off * 100 > n)
        return ::testing::AssertionFailure()
               << off << " of " << n << " pixels of the box " << box.left << "," << box.top << " "
               << box.width << "x" << box.height << " are not (" << r << ", " << g << ", " << b
               << "); its mean is (" << MeanColour(shot, box)[0] << ", " << MeanColour(shot, box)[1] << ", "
               << MeanColour(shot, box)[2] << ")";
    return ::testing::AssertionSuccess();
}

class NewcomerPlacesRun : public GameRunTest {
protected:
    void StartFrom(const char* start) {
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / start, home / "data", fs::copy_options::recursive);
    }
    std::string Log() const {
        return ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log");
    }
};

// The dock's Guide button (56 x 56 at 964, 532) and its caption under its picture.
const TTextBox kGuideCaption(964, 564, 56, 22);

TEST_F(NewcomerPlacesRun, TheAtticsKeeperStandsWholeAboveTheDock) {
    // The attic from the map, its title card put away: the keeper (64 x 96) in the room's right corner.
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + "560 click 512 364\n606 click 512 364\n") +
                  "QEL_SCREENSHOTS=700 QEL_MAX_FRAMES=710"),
              0)
        << output;
    ASSERT_GT(TraceFrame("controller state 2"), 560) << output;
    const TScreenshot shot = Shot(700);
    EXPECT_TRUE(ShowsDemoPicture(shot, "Data/Maps/Demo/Pictures/keeper.png", 956, 372)) << "the keeper whole";
    EXPECT_TRUE(ShowsText(shot, kGuideCaption, {"Guide"}));
}

// The boathouse won with no hint (as achievements_e2e_test.cpp plays it, with three misses on the crate):
// its find of the crate at 1081 earns the first medal, whose pop-up (320 x 80) opens at once.
const char* const kWinTheBoathouse =
    "560 click 511 200\n620 click 780 502\n626 click 780 502\n632 click 780 502\n640 click 234 344\n"
    "680 click 720 205\n860 click 812 740\n900 click 254 708\n920 move 304 709\n940 click 304 709\n"
    "1040 click 234 704\n1060 move 780 502\n1080 click 780 502\n";

TEST_F(NewcomerPlacesRun, TheAchievementPopUpShowsItsMedalBelowThePauseButton) {
    ASSERT_EQ(
        Run(Script(std::string(kOntoTheMap) + kWinTheBoathouse) + "QEL_SCREENSHOTS=1120 QEL_MAX_FRAMES=1130"),
        0)
        << output;
    const int found = TraceFrame("achievement medal_sharp_eye");
    ASSERT_GT(found, 1060) << output;
    ASSERT_LT(found, 1120) << output;
    const TScreenshot shot = Shot(1120);
    // The pop-up below the Pause button (56 x 56 at 964, 8), whose caption still reads.
    EXPECT_TRUE(ShowsText(shot, TTextBox(764, 72, 244, 78), {"Sharp eye"})) << output;
    EXPECT_TRUE(ShowsText(shot, TTextBox(960, 40, 64, 24), {"Pause"})) << "the Pause button is not covered";
    // The medal's own icon in the pop-up's icon place (at 12, 12).
    EXPECT_TRUE(
        ShowsDemoPicture(shot, "Data/Scripts/Game/Achievements/Pictures/sharp_eye_icon.png", 702, 84));
}

// The tutorial card (300 x 160 at 330, 16) and the colour of its panel's ground.
const TTextBox kTutorialCard(330, 16, 300, 160);
constexpr int kCardGround[3] = {30, 50, 70};

TEST_F(NewcomerPlacesRun, TheTutorialCardIsOpaqueAndTheDesksSignStandsClearOfIt) {
    // The cottage's map, Mira's room: its tutorial card opens over the room's top.
    StartFrom("the_cottage");
    ASSERT_EQ(
        Run(Script("470 click 512 322\n800 click 334 332\n") + "QEL_SCREENSHOTS=1000 QEL_MAX_FRAMES=1010"), 0)
        << output;
    ASSERT_GT(TraceFrameFrom("tutorial card Hidden things", 800), 800) << output;
    const TScreenshot shot = Shot(1000);
    EXPECT_TRUE(ShowsText(shot, kTutorialCard, {"Hidden things", "Click each thing"})) << output;
    // The card's ground under its words and left of its button, where the sign stood before it moved down:
    // its panel alone, nothing of the wall shows through it.
    EXPECT_TRUE(
        IsPlain(shot, TTextBox(352, 122, 220, 44), kCardGround[0], kCardGround[1], kCardGround[2], 12));
    // The sign over the desk (248 x 68 at 352, 296), read whole below the card.
    EXPECT_TRUE(ShowsText(shot, TTextBox(356, 300, 240, 60), {"Mira's desk"}));
}

TEST_F(NewcomerPlacesRun, TheTutorialCardGoesWithTheRoomWhenTheMapOpens) {
    // Mira's room won with its card left open (the ribbon and the pencil), then the Map button: the map with
    // its title, which lies under the card's place (the title's plate 400 x 28 at 312, 20).
    StartFrom("the_cottage");
    const std::string script =
        "470 click 512 322\n800 click 334 332\n1000 click 272 380\n1020 click 648 406\n"
        "1200 click 932 680\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=1100,1400 QEL_MAX_FRAMES=1410"), 0) << output;
    EXPECT_TRUE(ShowsText(Shot(1100), kTutorialCard, {"Hidden things"})) << "the card open in the room";
    ASSERT_GT(TraceFrameFrom("dialog global_map_dialog", 1200), 1200) << output;
    const TScreenshot map = Shot(1400);
    EXPECT_FALSE(ShowsText(map, kTutorialCard, {"Hidden things"}));
    EXPECT_TRUE(ShowsText(map, TTextBox(312, 18, 400, 32), {"The cottage"}));
}

// The mini-games mode's level texts at the top left: its name, its score and its time line (each 400 wide
// at 20, 20 + 24 n).
const TTextBox kLevelName(16, 16, 300, 26);
const TTextBox kTimeLine(16, 64, 300, 26);

struct TTimeLineCase {
    const char* name;
    const char* start; // a play-through start, or none for a new player
    const char* toTheLevel;
    const char* line; // the words of the time line
};

class MiniGamesTimeLineRun : public NewcomerPlacesRun, public ::testing::WithParamInterface<TTimeLineCase> {};

TEST_P(MiniGamesTimeLineRun, TheTimeLineStaysOnceTheHelpCardHasClosed) {
    const TTimeLineCase& c = GetParam();
    if (c.start)
        StartFrom(c.start);
    ASSERT_EQ(Run(Script(c.toTheLevel) + "QEL_SCREENSHOTS=1000 QEL_MAX_FRAMES=1010"), 0) << output;
    ASSERT_GT(TraceFrameFrom("dialog none", 900), 900) << output;
    const TScreenshot shot = Shot(1000);
    EXPECT_TRUE(ShowsText(shot, kLevelName, {"Garden path"})) << output;
    EXPECT_TRUE(ShowsText(shot, kTimeLine, {c.line}));
    // A level that names no resource script of its own plays on the scene's backdrop: that is no fault of
    // the data to be logged.
    EXPECT_EQ(Log().find("Script without a name"), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Players, MiniGamesTimeLineRun,
    ::testing::Values(
        // The main menu's Mini-games, All levels, the part map's Go on and the level's help closed.
        TTimeLineCase{"RelaxedPlay", "the_end",
                      "470 click 870 489\n620 click 327 221\n800 click 954 717\n900 click 726 581\n",
                      "Relaxed play"},
        TTimeLineCase{"NewPlayer", nullptr,
                      "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 870 489\n"
                      "620 click 327 221\n800 click 954 717\n900 click 726 581\n",
                      "Time 00:02:00"}),
    [](const ::testing::TestParamInfo<TTimeLineCase>& info) { return std::string(info.param.name); });

} // namespace
