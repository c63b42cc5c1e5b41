// The play screen's caption of the map level through the real program: a match-3 level chosen on the
// location map shows, at the top left, the label "Map level" and the caption the map's level texts give a
// new player's level ("The old house", Data/Scripts/Game/GlobalMap.xml); a room shows neither.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// From a new profile onto the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The first match-3 level's spot; the attic's spot and the click that puts its title card away.
const char* const kMatchThree = "560 click 73 502\n";
const char* const kAttic = "560 click 512 364\n606 click 512 364\n";
// The label and the caption under it (200 x 20 each at 64, 24 and 64, 48).
const TTextBox kCaption(56, 20, 216, 52);

class MapLevelCaptionRun : public GameRunTest {};

TEST_F(MapLevelCaptionRun, AMatchThreeLevelShowsTheMapLevelsCaption) {
    const int shown = 720;
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kMatchThree) + "QEL_SCREENSHOTS=" +
                  std::to_string(shown) + " QEL_MAX_FRAMES=" + std::to_string(shown + 10)),
              0)
        << output;
    // The level's board is in play before the shot.
    const auto inPlay = Lines("match3 0 phase 0 ");
    ASSERT_FALSE(inPlay.empty()) << output;
    EXPECT_GT(inPlay.front().first, 560) << output;
    ASSERT_LT(inPlay.front().first, shown) << output;

    const TScreenshot shot = Shot(shown);
    EXPECT_TRUE(ShowsText(shot, kCaption, {"Map level", "The old house"}));
    EXPECT_FALSE(ShowsText(shot, kCaption, {"explored"}));
}

TEST_F(MapLevelCaptionRun, ARoomShowsNoCaption) {
    const int shown = 660;
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kAttic) + "QEL_SCREENSHOTS=" + std::to_string(shown) +
                  " QEL_MAX_FRAMES=" + std::to_string(shown + 10)),
              0)
        << output;
    const int room = TraceFrame("controller state 2");
    ASSERT_GT(room, 560) << output;
    ASSERT_LT(room, shown) << output;

    const TScreenshot shot = Shot(shown);
    EXPECT_FALSE(ShowsText(shot, kCaption, {"Map level"}));
    EXPECT_FALSE(ShowsText(shot, kCaption, {"old house"}));
}

} // namespace
