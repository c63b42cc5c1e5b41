// The boathouse in the running program, from the location map, with the places the demo's files give
// (tools/boathousegen/boathousegen.py): the crate drifting out of reach takes no click; the rope and the
// hook go into the inventory, the rope carried out of the toolbar's strip marks the hook as its partner and,
// let go on it, makes the grapple in the hook's place; the grapple let go on the crate fetches it, which
// wins the room. With the rope and the hook held, the hint marks them in the inventory; with the grapple
// made, the hint brings the toolbar's inventory up in place of the search list, at the grapple. The loose
// board on the wall, clicked, opens its secret: the silver coin beside it shows until its time is up, or is
// found for its bonus.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kSpot[2] = {479 + 32, 168 + 32};
// The crate (80 x 64 at 740, 470), the rope's coil (48 x 48 at 200, 320, clicked on its ring) and the hook
// (40 x 56 at 700, 180, clicked on its shank).
const int kCrate[2] = {780, 502};
const int kRope[2] = {234, 344};
const int kHook[2] = {720, 205};
// The toolbar's inventory button, and the strip's places: 64 apart from (220, 684). The rope's icon is
// taken on its ring, the hook's icon is hit on its shank, the grapple's on its hook's shank.
const int kInventoryButton[2] = {812, 740};
// The toolbar's search-list button beside it, and the hint button above them (56 x 56 at 784, 652).
const int kListButton[2] = {872, 740};
const int kHintButton[2] = {812, 680};
const int kPlace0 = 220;
const int kPlace1 = 284;
const int kStripTop = 684;
const int kRopeIcon[2] = {kPlace0 + 34, kStripTop + 24};
const int kHookIcon[2] = {kPlace1 + 20, kStripTop + 25};
const int kGrappleIcon[2] = {kPlace0 + 14, kStripTop + 20};
// The grapple's picture in the strip's first place: its top left corner.
const int kGrappleAt[2] = {kPlace0, kStripTop};
// The loose board (40 x 96 at 440, 220) and the silver coin its secret shows (36 x 36 at 520, 260) for six
// seconds.
const int kBoard[2] = {460, 268};
const int kCoinCorner[2] = {520, 260};
const int kCoin[2] = {538, 278};
const char* const kCoinPicture = "Data/Maps/Demo/Boathouse/Pictures/coin.png";

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}
std::string Move(int frame, const int at[2]) {
    return std::to_string(frame) + " move " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class BoathouseRun : public GameRunTest {
protected:
    // Pixels of the box (x0, y0, w, h) in the shot that pass the test.
    template <class Test> static int Count(const TScreenshot& shot, int x0, int y0, int w, int h, Test test) {
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && test(r, g, b) ? 1 : 0;
        return n;
    }
};

// The tan of the rope, the wood of the crate.
bool Ropeish(int r, int g, int b) {
    return r > 120 && r - b > 50 && g > 90;
}
bool Wooden(int r, int g, int b) {
    return r > 140 && r - b > 80 && g > 90 && g < 150;
}

TEST_F(BoathouseRun, TheRopeLetGoOnTheHookMakesTheGrappleThatFetchesTheCrate) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(620, kCrate) +
                               Click(640, kRope) + Click(680, kHook) + Click(860, kInventoryButton) +
                               Click(900, kRopeIcon) + Move(920, kHookIcon) + Click(940, kHookIcon) +
                               Click(1040, kGrappleIcon) + Move(1060, kCrate) + Click(1080, kCrate);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=895,930,955,1030,1150 QEL_MAX_FRAMES=1200"), 0) << output;

    ASSERT_NE(TraceFrame("list bh_crate"), -1) << output;
    // Out of reach, the crate takes no click: a miss.
    EXPECT_EQ(TraceFrame("mark 780 502"), 620) << output;
    const int rope = TraceFrame("inventory bh_rope 1");
    EXPECT_GE(rope, 640) << output;
    EXPECT_LE(rope, 642) << output;
    EXPECT_GE(TraceFrame("inventory bh_hook 1"), 680) << output;

    // The rope let go on the hook: the combination's sound, no wrong use, no mark where it was let go.
    const int combined = TraceFrame("sound combine_inv_objs");
    EXPECT_GE(combined, 940) << output;
    EXPECT_LE(combined, 943) << output;
    EXPECT_EQ(TraceFrame("sound wrong_use_inv_obj"), -1) << output;
    EXPECT_EQ(TraceFrame("mark 304 709"), -1) << output;
    // Once both have faded (full alpha at 300 a second: 0.85 s, some 43 frames of 20 ms), the inventory holds
    // the grapple in their place.
    const int made = TraceFrame("inventory bh_grapple 1");
    EXPECT_GE(made - combined, 40) << output;
    EXPECT_LE(made - combined, 46) << output;
    EXPECT_EQ(TraceFrame("inventory bh_rope gone"), made) << output;
    EXPECT_EQ(TraceFrame("inventory bh_hook gone"), made) << output;

    // The grapple let go on the crate fetches it: the crate is found, the grapple used up, the room won.
    const int found = TraceFrame("found bh_crate");
    EXPECT_GE(found, 1080) << output;
    EXPECT_LE(found, 1083) << output;
    EXPECT_EQ(TraceFrame("inventory bh_grapple gone"), found) << output;
    EXPECT_EQ(TraceFrame("sound use_inv_obj"), found) << output;
    EXPECT_GT(TraceFrame("controller state 4"), found) << output;

    // The strip: the rope's ring at the first place and nothing at the second before; while they fade, the
    // grapple's coil (the right half of its picture, clear of the hook's icon) shows at the second place;
    // afterwards the grapple alone holds the first place.
    const auto coilAt = [](int place) { return place + 44; };
    const TScreenshot before = Shot(895), carried = Shot(930), fading = Shot(955), after = Shot(1030);
    EXPECT_GT(Count(before, kPlace0 + 10, kStripTop + 10, 28, 28, Ropeish), 150) << "the rope in the strip";
    EXPECT_EQ(Count(before, coilAt(kPlace1), kStripTop + 18, 12, 12, Ropeish), 0) << "the hook has no coil";
    // Carried, the rope is drawn at the pointer over the hook's place, and the hook's place, its partner,
    // shows a golden rim (60 x 60, its right side clear of the carried rope).
    EXPECT_GT(Count(carried, kHookIcon[0] - 14, kHookIcon[1] - 14, 28, 28, Ropeish), 100)
        << "the carried rope";
    const auto golden = [](int r, int g, int b) { return r > 200 && g > 160 && b < 100; };
    EXPECT_EQ(Count(before, kPlace1 + 57, kStripTop + 6, 3, 40, golden), 0) << "no rim before";
    EXPECT_GT(Count(carried, kPlace1 + 57, kStripTop + 6, 3, 40, golden), 60) << "the partner's rim";
    EXPECT_EQ(Count(carried, kPlace0 + 57, kStripTop + 6, 3, 40, golden), 0) << "none on the rope's place";
    EXPECT_GT(Count(fading, coilAt(kPlace1), kStripTop + 18, 12, 12, Ropeish), 60) << "the grapple coming";
    EXPECT_GT(Count(after, coilAt(kPlace0), kStripTop + 18, 12, 12, Ropeish), 60) << "the grapple";
    EXPECT_EQ(Count(after, coilAt(kPlace1), kStripTop + 18, 12, 12, Ropeish), 0) << "the second place empty";
    const auto iron = [](int r, int, int b) { return b > 70 && b - r > 5 && r > 60; };
    EXPECT_GT(Count(before, kPlace1 + 17, kStripTop + 14, 6, 24, iron), 60) << "the hook's shank";
    EXPECT_EQ(Count(after, kPlace1 + 17, kStripTop + 14, 6, 24, iron), 0) << "the hook's shank is gone";

    // The crate in the water before, gone once fetched.
    EXPECT_GT(Count(after, 750, 480, 60, 30, Wooden), 800) << "the crate";
    EXPECT_EQ(Count(Shot(1150), 750, 480, 60, 30, Wooden), 0) << "the crate has gone";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(BoathouseRun, WithTheRopeAndTheHookHeldTheHintMarksThemInTheInventory) {
    // The hint button once both are in the inventory.
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(640, kRope) +
                               Click(680, kHook) + Click(800, kHintButton);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=860"), 0) << output;
    ASSERT_GE(TraceFrame("inventory bh_hook 1"), 680) << output;
    // The crate out of reach is no hint; the inventory's own hint marks the rope and the hook it combines
    // with.
    const int hinted = TraceFrame("combination hint bh_rope bh_hook");
    EXPECT_GE(hinted, 800) << output;
    EXPECT_LE(hinted, 803) << output;
    EXPECT_EQ(TraceFrame("sound get_hint"), hinted) << output;
    EXPECT_EQ(output.find("hint bh_crate"), std::string::npos) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The grapple made in the inventory and the search list brought back up: the hint points at no object of
// the room (the crate's state links the grapple, which only the inventory holds); it presses the toolbar's
// inventory button for the player, so the strip comes up with the grapple in its first place where the
// search list stood.
TEST_F(BoathouseRun, WithTheGrappleMadeTheHintBringsTheInventoryUpAtTheGrapple) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(640, kRope) +
                               Click(680, kHook) + Click(860, kInventoryButton) + Click(900, kRopeIcon) +
                               Move(920, kHookIcon) + Click(940, kHookIcon) + Click(1040, kListButton) +
                               Click(1100, kHintButton);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=1090,1140 QEL_MAX_FRAMES=1160"), 0) << output;
    const int made = TraceFrame("inventory bh_grapple 1");
    ASSERT_GT(made, 940) << output;
    ASSERT_LT(made, 1040) << output;
    const int hinted = TraceFrame("sound get_hint");
    EXPECT_GE(hinted, 1100) << output;
    EXPECT_LE(hinted, 1103) << output;
    // No object of the room is the hint's target, nor is the inventory's hint on two combining items shown.
    EXPECT_EQ(output.find("\nhint "), std::string::npos) << output;
    EXPECT_EQ(output.find("\ncombination hint "), std::string::npos) << output;

    const auto face = [](const char* look) {
        return std::string("Data/Gui/Hiding/Pictures/Hud/") + look + ".png";
    };
    const TTextBox list{164, 668, 606, 88};
    // Before the hint: the search list is up with the crate's row, its button pressed, the strip away.
    const TScreenshot before = Shot(1090);
    EXPECT_TRUE(ShowsText(before, list, {"Drifting crate"}));
    EXPECT_TRUE(ShowsDemoPicture(before, face("list_pressed"), 844, 712));
    EXPECT_TRUE(ShowsDemoPicture(before, face("items_normal"), 784, 712));
    EXPECT_FALSE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/grapple.png", kGrappleAt[0],
                                  kGrappleAt[1]));
    // After it: the inventory's button pressed, the strip up with the grapple in its first place, the list
    // away.
    const TScreenshot after = Shot(1140);
    EXPECT_TRUE(ShowsDemoPicture(after, face("items_pressed"), 784, 712));
    EXPECT_TRUE(ShowsDemoPicture(after, face("list_normal"), 844, 712));
    EXPECT_TRUE(ShowsDemoPicture(after, "Data/Maps/Demo/Boathouse/Pictures/grapple.png", kGrappleAt[0],
                                 kGrappleAt[1]));
    EXPECT_FALSE(ShowsText(after, list, {"Drifting crate"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The silver of the coin's face.
bool Silvery(int r, int g, int b) {
    return r > 180 && g > 180 && b > 190;
}

TEST_F(BoathouseRun, TheLooseBoardOpensItsSecretTheCoinShowsUntilItsTimeIsUp) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(640, kBoard);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=630,641,642,700,900,1000 QEL_MAX_FRAMES=1010"), 0)
        << output;
    // Before: the board on the wall, no coin.
    const TScreenshot before = Shot(630);
    EXPECT_TRUE(ShowsDemoPicture(before, "Data/Maps/Demo/Boathouse/Pictures/board.png", 440, 220));
    EXPECT_EQ(Count(before, kCoinCorner[0], kCoinCorner[1], 36, 36, Silvery), 0) << "no coin before";
    // The click takes the board and opens the secret. The coin comes in with its scale effect, which draws
    // it at its starting scale of nothing and ends at once: the frame after the click shows no coin yet, the
    // next one the whole coin.
    EXPECT_EQ(TraceFrame("found bh_board"), 640) << output;
    EXPECT_EQ(Count(Shot(641), kCoinCorner[0], kCoinCorner[1], 36, 36, Silvery), 0) << "scaled to nothing";
    EXPECT_TRUE(ShowsDemoPicture(Shot(642), kCoinPicture, kCoinCorner[0], kCoinCorner[1])) << "full size";
    // The coin stays in full beside the board's place, and dims as its last three seconds run out.
    const TScreenshot shown = Shot(700);
    EXPECT_TRUE(ShowsDemoPicture(shown, kCoinPicture, kCoinCorner[0], kCoinCorner[1]));
    const int full = Count(shown, kCoinCorner[0], kCoinCorner[1], 36, 36, Silvery);
    EXPECT_GT(full, 300) << "the coin's face";
    EXPECT_LT(Count(Shot(900), kCoinCorner[0], kCoinCorner[1], 36, 36, Silvery), full / 2) << "fading";
    // Its time up, it has gone.
    EXPECT_EQ(Count(Shot(1000), kCoinCorner[0], kCoinCorner[1], 36, 36, Silvery), 0) << "the coin has gone";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(BoathouseRun, TheCoinOfTheSecretClickedInTimeIsFoundForItsBonus) {
    const std::string script =
        std::string(kOntoTheMap) + Click(560, kSpot) + Click(640, kBoard) + Click(720, kCoin);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=715 QEL_MAX_FRAMES=760"), 0) << output;
    // The board scores a click's 100, the coin shown its bonus of 500 on top.
    const int board = TraceFrame("score 100");
    EXPECT_GE(board, 640) << output;
    const int coin = TraceFrame("score 600");
    EXPECT_GE(coin, 720) << output;
    EXPECT_LE(coin, 723) << output;
    EXPECT_TRUE(ShowsDemoPicture(Shot(715), kCoinPicture, kCoinCorner[0], kCoinCorner[1]));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
