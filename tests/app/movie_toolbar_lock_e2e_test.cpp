// A movie whose declaration hides the play screen's buttons while it plays, through the real program on the
// demo data: the lamp room's chest opening asks for it (and for the music to be lowered by half): the
// in-game menu's, the hint's, the levels' and the notes' buttons go when the opening starts and come back
// when Skip ends it; the movie's own Next and Skip stay usable.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A new player, Play, the lamp room's spot on the map and its card put away; the chest, whose opening
// plays as a state movie (as in movie_skip_e2e_test.cpp); the movie's Skip.
const char* const kScript = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                            "560 click 219 96\n700 click 945 734\n800 click 772 544\n805 move 300 700\n"
                            "880 click 575 618\n885 move 300 700\n";
constexpr int kBefore = 790;
constexpr int kPlaying = 830;
constexpr int kAfter = 930;

// The captions of the buttons the lock hides (56 x 56 each, their captions along their lower edge): the
// levels and the notes at 904 and 964, 592; the hint and the menu at 784 and 964, 652.
const TTextBox kLevelsAndNotes(904, 620, 116, 26);
const TTextBox kHint(784, 680, 56, 26);
const TTextBox kMenu(964, 680, 56, 26);
// The movie's Skip (110 x 36 at 520, 600).
const TTextBox kSkip(526, 604, 98, 28);

class MovieToolbarLockRun : public GameRunTest {};

TEST_F(MovieToolbarLockRun, TheChestsOpeningHidesThePlayButtonsUntilItEnds) {
    ASSERT_EQ(Run(Script(kScript) + "QEL_MAX_FRAMES=940 QEL_SCREENSHOTS=" + std::to_string(kBefore) + "," +
                  std::to_string(kPlaying) + "," + std::to_string(kAfter)),
              0)
        << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    const int opened = TraceFrame("state ac_chest 1");
    ASSERT_GE(opened, 800) << output;
    ASSERT_LT(opened, kPlaying) << output;

    // The location's music plays at the player's volume (70) up to the click, at half of it while the
    // opening plays and at the whole again once Skip has ended it.
    const auto levels = Lines("location music volume ");
    const auto levelAt = [&levels](int frame) {
        int level = -1;
        for (const auto& [at, text] : levels)
            if (at <= frame)
                level = std::atoi(text.c_str());
        return level;
    };
    EXPECT_EQ(levelAt(kBefore), 70) << output;
    EXPECT_EQ(levelAt(kPlaying), 35) << output;
    EXPECT_EQ(levelAt(kAfter), 70) << output;

    // Before the click the buttons are there; while the opening plays only its own buttons are; after
    // Skip the play screen's are back.
    const TScreenshot before = Shot(kBefore), playing = Shot(kPlaying), after = Shot(kAfter);
    for (const TScreenshot* shot : {&before, &after}) {
        EXPECT_TRUE(ShowsText(*shot, kLevelsAndNotes, {"Levels Notes"}));
        EXPECT_TRUE(ShowsText(*shot, kHint, {"Hint"}));
        EXPECT_TRUE(ShowsText(*shot, kMenu, {"Menu"}));
        EXPECT_FALSE(ShowsText(*shot, kSkip, {"Skip"}));
    }
    EXPECT_FALSE(ShowsText(playing, kLevelsAndNotes, {"Levels"}));
    EXPECT_FALSE(ShowsText(playing, kLevelsAndNotes, {"Notes"}));
    EXPECT_FALSE(ShowsText(playing, kHint, {"Hint"}));
    EXPECT_FALSE(ShowsText(playing, kMenu, {"Menu"}));
    EXPECT_TRUE(ShowsText(playing, kSkip, {"Skip"}));
}

} // namespace
