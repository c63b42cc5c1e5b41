// A scene object whose pictures are sprites described in the game's main resources and drawn half a pixel
// inside their edges ("clip_textures"), through the real program: the lamp room's hourglass shows its sand
// on top, clicked it shows the sand running, and three seconds later the sand run down, each picture at the
// hourglass's place, and no other of the three there.
#include "fixtures/game_run.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A new player (the name dialog, a name, OK), Play, the lamp room's spot on the map and its title card; then
// the hourglass (placed at 380, 330) clicked in its middle.
const char* const kTurnTheHourglass =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n560 click 219 96\n"
    "700 click 945 734\n800 click 392 352\n";
// Drawn half a pixel inside its edges, the 24 x 44 picture covers 23 x 43 pixels from (380.5, 330.5): it is
// compared at about that scale.
const float kLeft = 380.5f, kTop = 330.5f, kScale = 43.5f / 44.0f;
const std::string kPictures = "Data/Maps/Demo/Pictures/hourglass_";

class DescribedSpritesRun : public GameRunTest {};

TEST_F(DescribedSpritesRun, TheHourglassShowsEachOfItsDescribedPicturesInTurn) {
    ASSERT_EQ(Run(Script(kTurnTheHourglass) + "QEL_MAX_FRAMES=1010 QEL_SCREENSHOTS=790,920,1000"), 0)
        << output;
    EXPECT_EQ(TraceFrame("state demo_hourglass 1"), 800) << output;
    const int ranDown = TraceFrame("state demo_hourglass 2");
    ASSERT_GE(ranDown, 940) << output;
    ASSERT_LE(ranDown, 960) << output;
    // Every picture was found through its sprite's description.
    const std::string log = ReadTextFile(home / "data/QelWorks/Qel/QelAdventure/qel.log");
    EXPECT_EQ(log.find("Can't load picture"), std::string::npos) << log;

    // The shot of each state and the picture it shows.
    const struct {
        int frame;
        const char* sand;
    } shown[] = {{790, "top"}, {920, "running"}, {1000, "bottom"}};
    for (const auto& s : shown) {
        const TScreenshot shot = Shot(s.frame);
        for (const char* sand : {"top", "running", "bottom"}) {
            const ::testing::AssertionResult seen =
                ShowsImage(shot, ReadDemoPicture(kPictures + sand + ".png"), sand, kLeft, kTop, kScale);
            EXPECT_EQ(static_cast<bool>(seen), std::string(sand) == s.sand)
                << "frame " << s.frame << ", the sand " << sand << ": " << seen.message();
        }
    }
}

} // namespace
