// The real program run headless on the demo data into the gallery, a location view twice the screen's width
// whose door, once open, and whose arch are ways to its far end and nothing more: with the door open the
// hint finds nothing to do in the view itself and looks through the games its ways lead to; it finds work
// there and shows its arrow over the way that leads to it, the open door, in place of a flight to the door.
// Scrolled to the view's second half, the door lies out of sight: the hint then shows its arrow at the arch,
// the way in sight that offers nothing but the view its click opens.
#include "fixtures/game_run.h"
#include "fixtures/hint_arrow.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first steps of every run: a new player, the gallery's spot on the location map, the door clicked open
// (tests/scenes/gallery_e2e_test.cpp plays the same).
const std::string kIntoTheGalleryDoorOpen = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                            "470 click 512 322\n560 click 657 200\n640 click 332 405\n";
// The hint button of the play screen (56 x 56 at 784, 652).
const std::string kHintButton = "812 680";

class HintWaysRun : public GameRunTest {};

TEST_F(HintWaysRun, WithTheDoorOpenTheHintShowsTheWayToTheFarEndByAnArrow) {
    // The hint once the door stands open; screenshots just before it, with the arrow faded in, and after
    // its life (3 seconds) and fade.
    const std::string lines = kIntoTheGalleryDoorOpen + "700 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=960 QEL_SCREENSHOTS=698,740,940"), 0) << output;

    ASSERT_NE(TraceFrame("state gallery_door 1"), -1) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 700) << output;
    ASSERT_LE(hinted, 703) << output;
    // The target is the open door, the way to the far end; the arrow stands over it (its tip at the door's
    // "arrow_hint_pos", in tools/worldgen/gallerygen.py), once.
    EXPECT_EQ(TraceFrameFrom("hint gallery_door", hinted), hinted) << output;
    EXPECT_EQ(TraceFrame("arrow 332 320"), hinted) << output;
    EXPECT_EQ(TraceFrame("arrow 332 320", 1), -1) << output;

    EXPECT_FALSE(ShowsDownArrow(Shot(698), 332, 320)) << "no arrow before the hint";
    EXPECT_TRUE(ShowsDownArrow(Shot(740), 332, 320)) << "the arrow over the open door";
    EXPECT_FALSE(ShowsDownArrow(Shot(940), 332, 320)) << "the arrow is gone after its life";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HintWaysRun, WithTheDoorOutOfSightTheHintShowsTheArchInSight) {
    // The right scroll arrow (at 960, 340) takes the view to its second half, where the arch stands and
    // the door lies out of sight; then the hint.
    const std::string lines = kIntoTheGalleryDoorOpen + "700 click 984 372\n800 click " + kHintButton + "\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1060 QEL_SCREENSHOTS=798,840,1040"), 0) << output;

    ASSERT_GE(TraceFrameFrom("view at 1024 0", 700), 701) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 800) << output;
    ASSERT_LE(hinted, 803) << output;
    // The way found is still the door, out of sight: the arrow shows at the arch's place instead (picture
    // point 1548, 290; on the screen 1024 to the left), and none over the door.
    EXPECT_EQ(TraceFrameFrom("hint gallery_door", hinted), hinted) << output;
    EXPECT_EQ(TraceFrame("arrow 1548 290"), hinted) << output;
    EXPECT_EQ(TraceFrame("arrow 332 320"), -1) << output;

    EXPECT_FALSE(ShowsDownArrow(Shot(798), 524, 290)) << "no arrow before the hint";
    EXPECT_TRUE(ShowsDownArrow(Shot(840), 524, 290)) << "the arrow at the arch";
    EXPECT_FALSE(ShowsDownArrow(Shot(1040), 524, 290)) << "the arrow is gone after its life";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
