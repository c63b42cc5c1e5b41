// The thing a won room gives, in the running program on the demo's cottage: Theo's room, won, shows the
// after-level pick-up with the coin's big picture, its title and its line; a click on the picture puts the
// pick-up away and the coin flies from the picture towards the toolbar's strip, its icon seen on screen
// where the trace puts it; the player holds the coin once, in the game and in the saved game. Starts on the
// play-through's player folder of the cottage (tests/app/playthrough/starts/the_cottage) and plays the
// rooms with the play-through's clicks.
#include "app/playthrough/player_folder_state.h"
#include "fixtures/game_run.h"
#include "fixtures/item_flight.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Play opens the cottage's map; Mira's room, its ribbon and pencil, the map button once it is won; Theo's
// room, his kite and ball, which win it; the pick-up's picture, clicked once the pick-up is up; the map
// button again once the room is done.
const char* const kScript = "470 click 512 322\n800 click 334 332\n1000 click 272 380\n1020 click 648 406\n"
                            "1200 click 932 680\n1260 click 690 332\n1460 click 308 320\n1480 click 644 392\n"
                            "1640 click 512 312\n1850 click 932 680\n";
constexpr int kPictureClick = 1640;
// The pick-up (400 x 300 at 312, 184): its title line and, at (136, 64) in it, the coin's big picture.
const TTextBox kTitle(312, 194, 400, 34);
const char* const kBigCoin = "Data/Maps/Demo/Pictures/coin_big.png";
constexpr int kBigCoinAt[2] = {312 + 136, 184 + 64};
// The coin's icon (40 x 40), which flies, and the strip's first place (64 x 64 at 220, 684).
const char* const kCoinIcon = "Data/Maps/Demo/Pictures/coin_icon.png";
constexpr float kIconSize = 40.0f;
constexpr int kFirstPlace[2] = {220, 684};
// Frames read while the coin flies down the room's left side, once the pick-up has faded out and the coin
// has passed the room's title card, before it reaches the toolbar.
const std::vector<int> kFlightShots = {1675, 1680, 1685, 1690};

class LevelRewardRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
    }
};

TEST_F(LevelRewardRun, TheWonRoomsCoinIsShownThenFliesIntoTheInventoryAndIsHeldOnce) {
    std::string shots = "QEL_SCREENSHOTS=1550,1600";
    for (int frame : kFlightShots)
        shots += "," + std::to_string(frame);
    ASSERT_EQ(Run(Script(kScript) + shots + " QEL_MAX_FRAMES=1900"), 0) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // Theo's room is won by its second find, and the pick-up comes up with it; the coin is counted then,
    // once.
    const int ball = TraceFrameFrom("found twins_ball", 1480);
    ASSERT_GE(ball, 1480) << output;
    const int shown = TraceFrameFrom("dialog Get_Object_After_Level", ball);
    ASSERT_GT(shown, ball) << output;
    ASSERT_LT(shown, 1600) << output;
    EXPECT_EQ(TraceFrame("inventory coin 1"), shown) << output;
    EXPECT_EQ(TraceFrame("inventory coin 2"), -1) << "the coin is counted once\n" << output;

    // The pick-up as the player sees it: its title and the coin's big picture, neither there before.
    const TScreenshot before = Shot(1550), up = Shot(1600);
    EXPECT_TRUE(ShowsText(up, kTitle, {"Theo's lucky coin"}));
    EXPECT_TRUE(ShowsDemoPicture(up, kBigCoin, kBigCoinAt[0], kBigCoinAt[1]));
    EXPECT_FALSE(ShowsText(before, kTitle, {"Theo's lucky coin"}));
    EXPECT_FALSE(ShowsDemoPicture(before, kBigCoin, kBigCoinAt[0], kBigCoinAt[1]));

    // The click on the picture puts the pick-up away, and the coin leaves from the picture's place.
    const int closed = TraceFrameFrom("dialog none", kPictureClick);
    ASSERT_GE(closed, kPictureClick) << output;
    EXPECT_LE(closed, kPictureClick + 5) << output;
    const std::vector<TFlightStep> flight = FlightSteps(Lines("flight coin at "));
    ASSERT_GE(flight.size(), 30u) << output;
    EXPECT_GE(flight.front().frame, kPictureClick) << output;
    EXPECT_LE(flight.front().frame, closed) << output;
    EXPECT_LE(std::abs(flight.front().x - kBigCoinAt[0]), 2.0f) << output;
    EXPECT_LE(std::abs(flight.front().y - kBigCoinAt[1]), 2.0f) << output;
    // It ends at the strip's first place, the coin's place in the inventory, grown to the place's size.
    const TFlightStep& last = flight.back();
    const float placeX = kFirstPlace[0] + 32.0f - kIconSize * 0.5f,
                placeY = kFirstPlace[1] + 32.0f - kIconSize * 0.5f;
    EXPECT_LE(std::hypot(last.x - placeX, last.y - placeY), 40.0f) << last.x << "," << last.y << "\n"
                                                                   << output;
    EXPECT_GT(last.scale, 1.3f) << output;

    // On screen the coin's icon is where the trace puts it, scaled about its middle, at each read frame of
    // its flight: a frame's picture shows the step of the frame before.
    const qelimage::Image icon = ReadDemoPicture(kCoinIcon);
    int seen = 0;
    for (int frame : kFlightShots) {
        const TFlightStep* step = StepShownAt(flight, frame);
        if (!step)
            continue;
        const auto [left, top] = ScaledCorner(*step, kIconSize);
        // The trail's sparks are drawn over the picture's middle.
        EXPECT_TRUE(ShowsImage(Shot(frame), icon, kCoinIcon, left, top, step->scale, 40, 20, 20, 8))
            << "frame " << frame;
        ++seen;
    }
    EXPECT_EQ(seen, static_cast<int>(kFlightShots.size())) << output;

    // The room then moves on: the map button brings the end of the location.
    EXPECT_GT(TraceFrameFrom("dialog end_location_dialog", 1850), 1850) << output;

    // The saved game holds the coin once.
    const std::vector<std::string> saved = PlayerFolderState(home / "data");
    int inventories = 0;
    for (const std::string& line : saved)
        if (line.find("inventory 0:") != std::string::npos) {
            ++inventories;
            EXPECT_NE(line.find("coin x1"), std::string::npos) << line;
            EXPECT_EQ(line.find("coin x2"), std::string::npos) << line;
        }
    EXPECT_EQ(inventories, 1) << PlayerFolderStateDifference({}, saved);
}

} // namespace
