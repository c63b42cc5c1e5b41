// Small things a new player meets, through the real program and read from its screenshots: the laboratory's
// Buy word is the button the player clicks (a click on the word buys the chosen element), Pause answers while
// the porch's tutorial balloon waits, the location map's title reads on the map, the won pantry's item
// caption goes away with its inventory, the Pin stands whole beside the search list shown, and a quick Alt+F
// (struck between two frames) shows the frame rate.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

qelimage::Image ReadPicture(const std::string& file) {
    const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
    qelimage::Image picture;
    EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
    return picture;
}

bool Near(const uint32_t argb, int r, int g, int b) {
    constexpr int kTolerance = 40;
    return std::abs(r - static_cast<int>((argb >> 16) & 0xFF)) <= kTolerance &&
           std::abs(g - static_cast<int>((argb >> 8) & 0xFF)) <= kTolerance &&
           std::abs(b - static_cast<int>(argb & 0xFF)) <= kTolerance;
}

// Whether the screenshot shows `shown` (not `other`, a picture of the same size) with its top left corner at
// (left, top): 80 of every 100 of its opaque pixels are found, and as many of those where the two pictures
// differ, so that neither the other picture, a blank nor a solid block passes.
::testing::AssertionResult ShowsRatherThan(const TScreenshot& shot, const qelimage::Image& shown,
                                           const qelimage::Image& other, int left, int top) {
    const int w = shown.info.width, h = shown.info.height;
    if (w <= 0 || w != other.info.width || h != other.info.height)
        return ::testing::AssertionFailure() << "the two pictures cannot be compared";
    int all = 0, allSeen = 0, differing = 0, differingSeen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = shown.pixels[static_cast<size_t>(y) * w + x];
            const uint32_t b = other.pixels[static_cast<size_t>(y) * w + x];
            if ((a >> 24) != 0xFF)
                continue;
            int r = 0, g = 0, bl = 0;
            if (!shot.Pixel(left + x, top + y, &r, &g, &bl))
                return ::testing::AssertionFailure() << "the picture would lie outside the screenshot";
            const bool seen = Near(a, r, g, bl);
            ++all;
            allSeen += seen;
            if ((b >> 24) == 0xFF && !Near(b, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF)) {
                ++differing;
                differingSeen += seen && !Near(b, r, g, bl);
            }
        }
    if (all < 20 || differing < 20)
        return ::testing::AssertionFailure() << "too few pixels to tell the pictures apart";
    if (allSeen * 100 < all * 80 || differingSeen * 100 < differing * 80)
        return ::testing::AssertionFailure() << allSeen << " of " << all << " pixels seen, " << differingSeen
                                             << " of the " << differing << " that tell the pictures apart";
    return ::testing::AssertionSuccess();
}

// A new player, Play: the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The attic from the map, its title card closed and four of its five finds (50 money each).
const char* const kAtticFinds =
    "560 click 512 364\n606 click 512 364\n"
    "750 click 164 324\n770 click 732 442\n810 click 444 542\n870 click 846 356\n";

// The pantry from the map (its spot at 365, 96) at frame `at`: its pear and jar found, then its key, which
// goes into the inventory and wins the room; the map button (932, 680) back to the map, and the won pantry
// entered again from its spot.
std::string WinThePantryAndComeBack(int at) {
    std::string lines;
    for (const auto& [offset, point] : {std::pair<int, const char*>{0, "365 96"},
                                        {160, "248 300"},
                                        {180, "542 450"},
                                        {350, "732 312"},
                                        {550, "932 680"},
                                        {690, "365 96"}})
        lines += std::to_string(at + offset) + " click " + point + "\n";
    return lines;
}

// A button face of the play screen (56 x 56) from the demo's data.
const char* const kHud = "Data/Gui/Hiding/Pictures/Hud/";

class NewcomerFixesRun : public GameRunTest {};

// The laboratory (the play screen's button at 872, 620) with 200 to spend: the lamp chosen in its strip, then
// a click on the word "Buy" as the player reads it buys the lamp.
TEST_F(NewcomerFixesRun, AClickOnTheLaboratorysBuyWordBuysTheChosenElement) {
    const int kBuy[2] = {760, 660};
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kAtticFinds + "920 click 872 620\n935 click 300 660\n" +
                         "955 click " + std::to_string(kBuy[0]) + " " + std::to_string(kBuy[1]) + "\n") +
                  "QEL_MAX_FRAMES=980 QEL_SCREENSHOTS=950"),
              0)
        << output;
    ASSERT_GE(TraceFrame("money 200"), 870) << output;
    ASSERT_GE(TraceFrame("dialog laboratory_dialog"), 920) << output;
    const TScreenshot shot = Shot(950);
    // The laboratory is shown, and the word "Buy" is where the click goes (not under it).
    EXPECT_TRUE(ShowsText(shot, {0, 20, 1024, 36}, {"Laboratory"}));
    EXPECT_TRUE(ShowsText(shot, {kBuy[0] - 60, kBuy[1] - 16, 120, 32}, {"Buy"}));
    EXPECT_FALSE(ShowsText(shot, {kBuy[0] - 60, kBuy[1] + 20, 120, 32}, {"Buy"}))
        << "no second word Buy under the button";
    // The click bought the lamp.
    EXPECT_GE(TraceFrame("laboratory animates lamp"), 955) << output;
}

// The location map's title names the house, read from the screen over the map's picture where it stands.
TEST_F(NewcomerFixesRun, TheMapsTitleReadsOnTheMap) {
    ASSERT_EQ(Run(Script(kOntoTheMap) + "QEL_MAX_FRAMES=620 QEL_SCREENSHOTS=610"), 0) << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GE(map, 470) << output;
    ASSERT_LT(map, 600) << output;
    EXPECT_TRUE(ShowsText(Shot(610), {312, 18, 400, 40}, {"The old house"}));
}

// The porch entered from the map (its spot at 949, 606), its card closed: the tutorial balloon waits for a
// find. Pause (56 x 56 at 964, 8) holds the room then as anywhere: its face turns to the resume picture, and
// a second press turns it back.
TEST_F(NewcomerFixesRun, PauseAnswersWhileThePorchsTutorialBalloonWaits) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + "560 click 949 606\n640 click 600 146\n" +
                         "700 click 992 36\n705 move 600 500\n760 click 992 36\n765 move 600 500\n") +
                  "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=695,750,790"),
              0)
        << output;
    const qelimage::Image pause = ReadPicture("Data/Gui/Hiding/Pictures/Hud/pause_normal.png");
    const qelimage::Image resume = ReadPicture("Data/Gui/Hiding/Pictures/Hud/resume_normal.png");
    EXPECT_TRUE(ShowsRatherThan(Shot(695), pause, resume, 964, 8)) << "before the press";
    EXPECT_TRUE(ShowsRatherThan(Shot(750), resume, pause, 964, 8)) << "held" << output;
    EXPECT_TRUE(ShowsRatherThan(Shot(790), pause, resume, 964, 8)) << "let go";
}

// The pantry won: while its inventory is open the key's caption names it over the strip. Entered again, the
// room has nothing left to list and its inventory goes to its closed place below the screen, caption and all:
// the bottom edge holds no "Pantry key" while the play screen's buttons show.
TEST_F(NewcomerFixesRun, TheWonPantrysItemCaptionLeavesWithItsInventory) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + WinThePantryAndComeBack(560)) +
                  "QEL_MAX_FRAMES=1410 QEL_SCREENSHOTS=1020,1400"),
              0)
        << output;
    ASSERT_GE(TraceFrame("inventory pantry_key 1"), 910) << output;
    ASSERT_GE(TraceFrame("controller state 4"), 910) << output;
    ASSERT_GE(TraceFrame("dialog global_map_dialog", 1), 1110) << output;
    ASSERT_GE(TraceFrameFrom("controller state 3", 1250), 1250) << output;
    // The key joins the strip once its icon has faded in at its place, half a second after its flight.
    EXPECT_TRUE(ShowsText(Shot(1020), {150, 632, 300, 32}, {"Pantry key"})) << "the open inventory's caption";
    const TScreenshot again = Shot(1400);
    const qelimage::Image menu = ReadPicture(std::string(kHud) + "menu_normal.png");
    const qelimage::Image map = ReadPicture(std::string(kHud) + "map_normal.png");
    EXPECT_TRUE(ShowsRatherThan(again, menu, map, 964, 652)) << "the play screen shows";
    const std::string bottom = ReadScreenText(again, {0, 728, 780, 40});
    EXPECT_EQ(bottom.find("Pantry"), std::string::npos) << bottom;
    EXPECT_EQ(bottom.find("key"), std::string::npos) << bottom;
}

// The Pin (the toolbar's lock, checked for a new player: its pressed face) stands beside the panel's view the
// player sees: over the left end of the search list (at 140, 664, the Pin 50 left of it and 60 above) in the
// pantry and in the study, not with the description panel that waits, put away, below the screen (where the
// Pin lay half off the picture under the satchel).
TEST_F(NewcomerFixesRun, ThePinStandsBesideTheListShown) {
    const qelimage::Image pin = ReadPicture(std::string(kHud) + "pin_pressed.png");
    const qelimage::Image items = ReadPicture(std::string(kHud) + "items_pressed.png");
    for (const auto& [room, spot] :
         {std::pair<const char*, const char*>{"the pantry", "365 96"}, {"the study", "73 80"}}) {
        // Each room from a new player's first start.
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + "560 click " + spot + "\n") +
                      "QEL_MAX_FRAMES=710 QEL_SCREENSHOTS=700"),
                  0)
            << output;
        ASSERT_GT(TraceFrame("controller state 2"), 560) << room << "\n" << output;
        ASSERT_FALSE(Lines("list ").empty()) << room << "\n" << output;
        EXPECT_TRUE(ShowsRatherThan(Shot(700), pin, items, 90, 604)) << room;
    }
}

// With the debug keys on (cheats_on), Alt+F struck faster than the frames (Alt, F down and up, Alt up, all
// taken before the next frame can poll them) still shows the frame rate at the play screen's top left, and a
// second such Alt+F hides it again.
TEST_F(NewcomerFixesRun, AQuickAltFShowsTheFrameRate) {
    const std::string attic = "560 click 512 364\n606 click 512 364\n";
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + attic + "700 keytap Alt+F\n740 keytap Alt+F\n") +
                      "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=690,720,755",
                  "cheats_on"),
              0)
        << output;
    ASSERT_GE(TraceFrame("controller state 2"), 560) << output;
    const TTextBox corner{0, 0, 200, 30};
    const std::string before = ReadScreenText(Shot(690), corner);
    EXPECT_EQ(before.find("FPS"), std::string::npos) << before;
    const std::string shown = ReadScreenText(Shot(720), corner);
    const size_t at = shown.find("FPS:");
    ASSERT_NE(at, std::string::npos) << "read: " << shown;
    EXPECT_GT(std::atoi(shown.c_str() + at + 4), 0) << "read: " << shown;
    const std::string after = ReadScreenText(Shot(755), corner);
    EXPECT_EQ(after.find("FPS"), std::string::npos) << after;
}

} // namespace
