// The first item a new player collects, in a game whose parameters introduce the inventory with it
// ("first_inventory_kill"): the item does not fly to its place in the toolbar's strip but to the button
// that opens the inventory, which then comes up; the flight's path is read from the trace frame by frame
// and the item's picture is seen on screen where the trace puts it. Runs the real program on a copy of
// the demo data whose game parameters switch the introduction on; the boathouse's places as in
// tests/scenes/boathouse_e2e_test.cpp.
#include "fixtures/game_run.h"
#include "fixtures/item_flight.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A first start's name, Play, the boathouse's spot on the location map, then the coil of rope on the jetty.
const char* const kRopeWalk = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "560 click 511 200\n640 click 234 344\n";
// The rope's picture (48 x 48, drawn at 200, 320 in the room) and the toolbar's button that opens the
// inventory (56 x 56 at 904, 712): the flight is aimed so that the picture's left edge sits half a
// picture left of the button's middle and its top at the button's middle.
const char* const kRopePicture = "Data/Maps/Demo/Boathouse/Pictures/rope.png";
constexpr int kRopeSize = 48;
constexpr int kRopeStart[2] = {200, 320};
constexpr int kButtonTarget[2] = {904 + 28 - kRopeSize / 2, 712 + 28};
// The strip's first place, where the rope goes when the inventory needs no introduction.
constexpr int kStripPlace[2] = {220, 684};
// Frames whose pictures are read while the rope flies, before it passes under the toolbar.
const std::vector<int> kShotFrames = {646, 652, 658, 664, 670, 676, 682, 688, 694, 700};

class FirstItemFlightRun : public GameRunTest {
protected:
    // Switches the introduction of the inventory on in the copy's game parameters.
    void IntroduceInventoryWithFirstItem() {
        const std::filesystem::path params = UseProgramCopy() / "Game_Param.xml";
        std::ifstream in(params);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        // The parameters are read in their order: the switch goes before the inventory's kind.
        const size_t at = xml.find("<inventory_type>");
        ASSERT_NE(at, std::string::npos);
        xml.insert(at, "<first_inventory_kill>1</first_inventory_kill>\n    ");
        std::ofstream(params, std::ios::trunc) << xml;
    }

    // The rope's flight as the trace gives it, frame by frame.
    std::vector<TFlightStep> Flight() const { return FlightSteps(Lines("flight bh_rope at ")); }
};

TEST_F(FirstItemFlightRun, TheFirstItemFliesToTheButtonThatOpensTheInventory) {
    IntroduceInventoryWithFirstItem();
    std::string shots = "QEL_SCREENSHOTS=";
    for (int frame : kShotFrames)
        shots += std::to_string(frame) + (frame == kShotFrames.back() ? " " : ",");
    ASSERT_EQ(Run(Script(kRopeWalk) + shots + "QEL_MAX_FRAMES=760"), 0) << output;
    // The rope is taken with the sound of an item going into the inventory; being the item that
    // introduces the inventory, it never stays there.
    const int taken = TraceFrame("sound to_inventory_obj");
    ASSERT_GE(taken, 640) << output;
    ASSERT_LE(taken, 642) << output;
    EXPECT_EQ(TraceFrame("inventory bh_rope 1"), -1) << output;

    // The flight leaves from the rope's place and swings up and over; its straight part then heads for the
    // button, each step on the line to it and nearer than the one before, and ends within a step of it;
    // nowhere near the strip's place.
    const std::vector<TFlightStep> flight = Flight();
    ASSERT_GE(flight.size(), 40u) << output;
    EXPECT_LE(flight.front().frame, taken + 1) << output;
    EXPECT_LE(std::abs(flight.front().x - kRopeStart[0]), 2.0f) << output;
    EXPECT_LE(std::abs(flight.front().y - kRopeStart[1]), 2.0f) << output;
    const auto distance = [](const TFlightStep& step, const int to[2]) {
        return std::hypot(step.x - static_cast<float>(to[0]), step.y - static_cast<float>(to[1]));
    };
    const TFlightStep& last = flight.back();
    EXPECT_LE(distance(last, kButtonTarget), 30.0f) << output;
    const TFlightStep& straight = flight[flight.size() - 20];
    const float lineX = kButtonTarget[0] - straight.x, lineY = kButtonTarget[1] - straight.y;
    const float lineLength = std::hypot(lineX, lineY);
    ASSERT_GT(lineLength, 100.0f) << output;
    float before = 1e9f;
    for (size_t i = flight.size() - 20; i < flight.size(); ++i) {
        const TFlightStep& step = flight[i];
        // Its distance from the line between the straight part's first step and the button.
        const float across =
            std::abs((step.x - straight.x) * lineY - (step.y - straight.y) * lineX) / lineLength;
        EXPECT_LE(across, 3.0f) << "frame " << step.frame << "\n" << output;
        EXPECT_LT(distance(step, kButtonTarget), before) << "frame " << step.frame << "\n" << output;
        before = distance(step, kButtonTarget);
    }
    for (const TFlightStep& step : flight)
        EXPECT_GT(distance(step, kStripPlace), 150.0f) << "frame " << step.frame << "\n" << output;

    // On screen the rope's picture is where the trace puts it, scaled about its middle, at each read frame
    // of the flight: the pictures move with the trace. A frame's picture is drawn before that frame's step
    // of the flight, where the step of the frame before left the rope.
    const qelimage::Image rope = ReadDemoPicture(kRopePicture);
    int seen = 0;
    for (int frame : kShotFrames) {
        const TFlightStep* step = StepShownAt(flight, frame);
        if (!step)
            continue;
        const auto [left, top] = ScaledCorner(*step, kRopeSize);
        // The trail's sparks are drawn over the picture's middle.
        EXPECT_TRUE(ShowsImage(Shot(frame), rope, kRopePicture, left, top, step->scale, 40, kRopeSize / 2,
                               kRopeSize / 2, 10))
            << "frame " << frame;
        ++seen;
    }
    EXPECT_GE(seen, 5) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
