// Achievements earned by playing, through the real program: the boathouse won with no hint awards the
// demo's first medal at the find that wins it, and with no more than two misses the second too. Their
// pop-ups open together, the second below the first, each reading its medal's title and what earned it on
// an opaque panel, and close after their time; back in the main menu the achievements gallery draws the
// medals earned, and its tool tip names the one under the pointer.
#include "fixtures/demo_pictures.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>

namespace {

// A new player, Play, the boathouse's spot on the location map.
const char* const kToTheBoathouse = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                    "560 click 511 200\n";
// The boathouse won as its own run plays it (tests/scenes/boathouse_e2e_test.cpp) after the misses: the rope
// and the hook into the inventory, the rope let go on the hook in the toolbar's strip, the grapple that
// makes let go on the crate.
const char* const kWinTheBoathouse = "640 click 234 344\n680 click 720 205\n860 click 812 740\n"
                                     "900 click 254 708\n920 move 304 709\n940 click 304 709\n"
                                     "1040 click 234 704\n1060 move 780 502\n1080 click 780 502\n";
// The level end's Continue, the location map's menu button, the main menu's achievements button; then the
// pointer over each medal of the gallery (96 x 96 at 380, 330 and 548, 330), on their middles.
const char* const kToTheGallery = "1300 click 932 680\n1420 click 73 721\n1560 click 870 378\n"
                                  "1700 move 428 378\n1740 move 596 378\n";

// How often the player clicks the crate while it is out of reach (each a miss, from frame 620 on, fewer
// than the misses that start the penalty), and whether the second medal is earned with that many.
struct TMisses {
    int misses;
    bool steadyHand;
};

void PrintTo(const TMisses& c, std::ostream* out) {
    *out << c.misses << " misses";
}

class AchievementsRun : public DemoPictureRunTest, public ::testing::WithParamInterface<TMisses> {};

TEST_P(AchievementsRun, TheBoathouseWonWithoutAHintEarnsTheMedalsShownInPopUpsAndTheGallery) {
    const TMisses& c = GetParam();
    std::string misses;
    for (int i = 0; i < c.misses; ++i)
        misses += std::to_string(620 + 6 * i) + " click 780 502\n";
    ASSERT_EQ(Run(Script(std::string(kToTheBoathouse) + misses + kWinTheBoathouse + kToTheGallery) +
                  "QEL_SCREENSHOTS=1120,1300,1690,1730,1770 QEL_MAX_FRAMES=1780"),
              0)
        << output;

    // The find that wins the room, with no hint and the misses asked for, awards the first medal and,
    // with no more than two misses, the second (after the first in the order of their names), each with
    // the award's sound.
    const int found = TraceFrame("found bh_crate");
    ASSERT_GE(found, 1080) << output;
    ASSERT_LT(found, 1100) << output;
    EXPECT_EQ(CountLines("misclick "), static_cast<size_t>(c.misses)) << output;
    EXPECT_EQ(CountLines("hint "), 0u) << output;
    EXPECT_EQ(TraceFrame("achievement medal_sharp_eye"), found) << output;
    EXPECT_EQ(TraceFrame("achievement steady_hand"), c.steadyHand ? found : -1) << output;
    EXPECT_EQ(CountLines("sound get_achi"), 1u) << output;
    EXPECT_EQ(TraceFrame("sound get_achi"), found) << output;
    // The pop-ups open at once; a second stands below the first by its height (80) and the offset (10).
    EXPECT_EQ(TraceFrame("popup achiev_dialog_0 Sharp eye at 690 72"), found) << output;
    EXPECT_EQ(TraceFrame("popup achiev_dialog_1 Steady hand at 690 162"), c.steadyHand ? found : -1)
        << output;
    EXPECT_EQ(CountLines("popup "), c.steadyHand ? 4u : 2u) << output;
    // Each stays its life time (4 s, 200 frames) and closes by itself.
    const int closed = TraceFrame("popup achiev_dialog_0 closed");
    EXPECT_GE(closed, found + 199) << output;
    EXPECT_LE(closed, found + 202) << output;
    EXPECT_EQ(TraceFrame("popup achiev_dialog_1 closed"), c.steadyHand ? closed : -1) << output;

    // What the player reads in the pop-ups: each medal's title and what earned it, on the pop-up's own
    // picture.
    const TScreenshot popups = Shot(1120);
    const TTextBox first{764, 72, 244, 78}, second{764, 162, 244, 78};
    EXPECT_TRUE(
        ShowsText(popups, first, {"Sharp eye", "Every listed object of a scene found without a hint"}));
    const char* const popupBack = "Data/Gui/Hiding/Pictures/popup_back.png";
    const int black[3] = {0, 0, 0};
    for (const auto& [x, y] : {std::pair{6, 6}, std::pair{40, 70}, std::pair{300, 8}})
        ExpectPictureOver(popups, popupBack, 690, 72, 690 + x, 72 + y, black, 24, "the first pop-up");
    if (c.steadyHand) {
        EXPECT_TRUE(
            ShowsText(popups, second, {"Steady hand", "A scene finished with no more than two misses"}));
        for (const auto& [x, y] : {std::pair{6, 6}, std::pair{40, 70}, std::pair{300, 8}})
            ExpectPictureOver(popups, popupBack, 690, 162, 690 + x, 162 + y, black, 24, "the second pop-up");
    } else {
        EXPECT_FALSE(ShowsText(popups, second, {"Steady hand"}));
    }
    // Each pop-up's panel is opaque: beside its icon (a strip 6 x 56 at 5, 12 of it) it shows the panel's own
    // colour, not the boathouse's wall through it.
    for (const int top : {72, 162}) {
        if (top == 162 && !c.steadyHand)
            continue;
        const std::array<double, 3> panel = MeanColour(popups, {695, top + 12, 6, 56});
        const double expected[3] = {30.0, 40.0, 60.0};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(panel[i], expected[i], 4.0) << "the pop-up at " << top << ", channel " << i;
    }
    // Gone once closed.
    EXPECT_FALSE(ShowsText(Shot(1300), first, {"Sharp eye"}));

    // The gallery from the main menu draws each medal earned as it is over the gallery's ground, and one
    // not earned yet greyed: at half strength over the ground.
    const int gallery = TraceFrame("dialog achievements_dialog");
    ASSERT_GT(gallery, 1560) << output;
    ASSERT_LT(gallery, 1690) << output;
    const char* const pictures = "Data/Scripts/Game/Achievements/Pictures/";
    const int ground[3] = {24, 28, 52};
    const TScreenshot medals = Shot(1690);
    const auto expectMedal = [&](const char* file, int left, bool earned) {
        for (const auto& [x, y] :
             {std::pair{48, 48}, std::pair{48, 6}, std::pair{20, 60}, std::pair{80, 40}}) {
            if (earned) {
                ExpectPictureOver(medals, std::string(pictures) + file, left, 330, left + x, 330 + y, ground,
                                  24, file);
                continue;
            }
            int whole[3] = {0, 0, 0}, seen[3] = {0, 0, 0};
            ASSERT_TRUE(PictureColour(std::string(pictures) + file, x, y, ground, whole)) << file;
            ASSERT_TRUE(medals.Pixel(left + x, 330 + y, &seen[0], &seen[1], &seen[2]));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(seen[i], (whole[i] + ground[i]) / 2, 16)
                    << file << " is drawn greyed at " << x << "," << y << " channel " << i;
        }
    };
    expectMedal("sharp_eye.png", 380, true);
    expectMedal("steady_hand.png", 548, c.steadyHand);
    // The tool tip beside the pointer (40 right of and below it) names the earned medal under it.
    EXPECT_TRUE(ShowsText(Shot(1730), {472, 420, 272, 88}, {"Sharp eye", "found without a hint"}));
    if (c.steadyHand) {
        EXPECT_TRUE(ShowsText(Shot(1770), {640, 420, 272, 88}, {"Steady hand", "no more than two misses"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Misses, AchievementsRun,
                         ::testing::Values(TMisses{1, true}, TMisses{2, true}, TMisses{3, false}),
                         [](const ::testing::TestParamInfo<TMisses>& info) {
                             return std::to_string(info.param.misses) + "Misses";
                         });

} // namespace
