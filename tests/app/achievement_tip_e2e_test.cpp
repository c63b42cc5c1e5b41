// The achievements gallery's tool tip, through the real program: a new player opens the gallery from the
// main menu; with the pointer on a medal the tip opens beside it (40 right of and below the pointer) with
// the medal's title and what earns it, it follows the pointer to the other medal with that one's words,
// and with the pointer off the medals it is gone: the gallery shows there as it did before any tip. The tip
// is never the dialog on top: Escape with the tip open closes the gallery itself.
#include "fixtures/demo_pictures.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A new player, then the main menu's achievements button.
const char* const kToTheGallery = "430 click 512 366\n440 text Anna\n450 click 437 462\n520 click 870 378\n";
// The pointer off the medals, on the first medal's middle (96 x 96 at 380, 330), on the second's (at 548,
// 330), off again, back on the first, and Escape there.
const char* const kOverTheMedals = "600 move 300 200\n660 move 428 378\n720 move 596 378\n780 move 300 200\n"
                                   "840 move 428 378\n880 key Escape\n";

constexpr int kBare = 640;
constexpr int kOnFirst = 700;
constexpr int kOnSecond = 760;
constexpr int kOff = 820;
constexpr int kBackOnFirst = 870;

// Where the tip stands with the pointer on each medal; the first tip's left part, which the second tip
// does not cover.
const TTextBox kFirstTip{472, 420, 272, 88};
const TTextBox kSecondTip{640, 420, 272, 88};
const TTextBox kFirstTipOnly{472, 420, 160, 88};

// The mean difference of the boxes' channels in two screenshots, 0 to 255.
double MeanDifference(const TScreenshot& a, const TScreenshot& b, const TTextBox& box) {
    long sum = 0, n = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            int ra = 0, ga = 0, ba = 0, rb = 0, gb = 0, bb = 0;
            if (!a.Pixel(x, y, &ra, &ga, &ba) || !b.Pixel(x, y, &rb, &gb, &bb))
                return 255.0;
            sum += std::abs(ra - rb) + std::abs(ga - gb) + std::abs(ba - bb);
            n += 3;
        }
    return n == 0 ? 255.0 : static_cast<double>(sum) / static_cast<double>(n);
}

class AchievementTipRun : public DemoPictureRunTest {};

TEST_F(AchievementTipRun, TheTipOpensOverEachMedalWithItsWordsAndClosesOffThem) {
    ASSERT_EQ(Run(Script(std::string(kToTheGallery) + kOverTheMedals) +
                  "QEL_SCREENSHOTS=640,700,760,820,870 QEL_MAX_FRAMES=1000"),
              0)
        << output;
    const int gallery = TraceFrame("dialog achievements_dialog");
    ASSERT_GT(gallery, 520) << output;
    ASSERT_LT(gallery, kBare) << output;

    const TScreenshot bare = Shot(kBare);
    const TScreenshot first = Shot(kOnFirst);
    const TScreenshot second = Shot(kOnSecond);
    const TScreenshot off = Shot(kOff);
    const TScreenshot again = Shot(kBackOnFirst);

    // No tip before the pointer comes onto a medal.
    EXPECT_FALSE(ShowsText(bare, kFirstTip, {"Sharp eye"}));
    EXPECT_FALSE(ShowsText(bare, kSecondTip, {"Steady hand"}));
    // On the first medal (not earned yet, the tip shows all the same) its tip with its words, drawn over
    // the gallery.
    EXPECT_TRUE(ShowsText(first, kFirstTip, {"Sharp eye", "found without a hint"}));
    EXPECT_GT(MeanDifference(bare, first, kFirstTip), 20.0);
    // On the second: the tip moved with the pointer and names that medal; where the first tip stood the
    // gallery shows again.
    EXPECT_TRUE(ShowsText(second, kSecondTip, {"Steady hand", "no more than two misses"}));
    EXPECT_FALSE(ShowsText(second, kSecondTip, {"Sharp eye"}));
    EXPECT_LT(MeanDifference(bare, second, kFirstTipOnly), 4.0);
    // Off the medals the tip is gone: both places show the gallery as before any tip.
    EXPECT_FALSE(ShowsText(off, kFirstTip, {"Sharp eye"}));
    EXPECT_FALSE(ShowsText(off, kSecondTip, {"Steady hand"}));
    EXPECT_LT(MeanDifference(bare, off, kFirstTip), 4.0);
    EXPECT_LT(MeanDifference(bare, off, kSecondTip), 4.0);
    // Back on the first medal it opens again.
    EXPECT_TRUE(ShowsText(again, kFirstTip, {"Sharp eye", "found without a hint"}));

    // The tip never stood on top of the gallery: Escape with the tip open closed the gallery, after its
    // fade to black.
    EXPECT_EQ(TraceFrame("dialog achievements_dialog", 1), -1) << output;
    EXPECT_EQ(output.find("dialog tool_tip"), std::string::npos) << output;
    const int closed = TraceFrameFrom("dialog none", gallery);
    EXPECT_GT(closed, 880) << output;
    EXPECT_LT(closed, 960) << output;
}

} // namespace
