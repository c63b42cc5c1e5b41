// A found object flying into its row of the list of objects to find, in a game whose parameters ask for
// that ("hidden_object_fly") instead of the pick-up effect where the object lay: the attic's apple leaves
// its place, its picture is seen on screen where the trace puts it frame by frame on its way, it ends at
// the list's first row (the apple's), and once it has landed the list no longer shows the apple while it
// still shows the objects left to find. Runs the real program on a copy of the demo data whose game
// parameters switch the flight on: the switch is one for the whole game, and the demo keeps the pick-up
// effect. The attic's places as in tests/scenes/adventure_e2e_test.cpp.
#include "fixtures/game_run.h"
#include "fixtures/item_flight.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A first start's name, Play, the attic's spot on the location map, its title card's button, then the apple.
const char* const kAppleWalk = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                               "560 click 512 364\n606 click 512 364\n750 click 164 324\n";
constexpr int kFound = 750;
// The apple's picture (48 x 56, drawn at 140, 300 in the room).
const char* const kApplePicture = "Data/Maps/Demo/Pictures/apple.png";
constexpr int kAppleWidth = 48, kAppleHeight = 56;
constexpr int kAppleStart[2] = {140, 300};
// The list of the toolbar (at 140, 664) draws its rows through a 190 x 22 template 24 pixels in, the first
// row (the apple's) at the list's top: the flight aims the picture's middle at that row's middle.
constexpr int kRowTarget[2] = {140 + 24 + 95 - kAppleWidth / 2, 664 + 11 - kAppleHeight / 2};
// The list's box, where its rows are read.
const TTextBox kListBox(150, 660, 640, 96);
// Frames whose pictures are read while the apple flies.
const std::vector<int> kShotFrames = {754, 758, 762, 766, 770, 774, 778, 782, 786, 790};
constexpr int kLanded = 840;

class ListFlightRun : public GameRunTest {
protected:
    // Switches the flight into the list on in the copy's game parameters.
    void FlyFoundObjectsToTheList() {
        const std::filesystem::path params = UseProgramCopy() / "Game_Param.xml";
        std::ifstream in(params);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        // The parameters are read in their order: the switch goes before the branding folder.
        const size_t at = xml.find("<branding_folder>");
        ASSERT_NE(at, std::string::npos);
        xml.insert(at, "<hidden_object_fly>1</hidden_object_fly>\n    ");
        std::ofstream(params, std::ios::trunc) << xml;
    }

    std::vector<TFlightStep> Flight() const { return FlightSteps(Lines("flight apple at ")); }
};

TEST_F(ListFlightRun, AFoundObjectFliesIntoItsRowOfTheList) {
    FlyFoundObjectsToTheList();
    std::string shots = "QEL_SCREENSHOTS=745,";
    for (int frame : kShotFrames)
        shots += std::to_string(frame) + ",";
    shots += std::to_string(kLanded) + " ";
    ASSERT_EQ(Run(Script(kAppleWalk) + shots + "QEL_MAX_FRAMES=860"), 0) << output;
    const int found = TraceFrame("found apple");
    ASSERT_GE(found, kFound) << output;
    ASSERT_LE(found, kFound + 2) << output;

    // Before the find the list reads the apple among the objects to find.
    EXPECT_TRUE(ShowsText(Shot(745), kListBox, {"Apple", "Blue book", "Cup"}));

    // The flight leaves from the apple's place, swings round and then heads straight for the apple's row,
    // each step of its straight part nearer than the one before, and ends within a step of it.
    const std::vector<TFlightStep> flight = Flight();
    ASSERT_GE(flight.size(), 20u) << output;
    EXPECT_LE(flight.front().frame, found + 1) << output;
    EXPECT_LE(std::abs(flight.front().x - kAppleStart[0]), 3.0f) << output;
    EXPECT_LE(std::abs(flight.front().y - kAppleStart[1]), 3.0f) << output;
    const auto distance = [](const TFlightStep& step) {
        return std::hypot(step.x - static_cast<float>(kRowTarget[0]),
                          step.y - static_cast<float>(kRowTarget[1]));
    };
    EXPECT_LE(distance(flight.back()), 30.0f) << output;
    float before = 1e9f;
    for (size_t i = flight.size() - 8; i < flight.size(); ++i) {
        EXPECT_LT(distance(flight[i]), before) << "frame " << flight[i].frame << "\n" << output;
        before = distance(flight[i]);
    }
    const int lastStep = flight.back().frame;
    EXPECT_LT(lastStep, kLanded - 5) << "the flight has ended before the last picture\n" << output;

    // On screen the apple's picture is where the trace puts it, scaled about its middle, at each read frame
    // of the flight (a frame's picture shows where the step of the frame before left it); the trail's
    // sparks are drawn over its middle.
    const qelimage::Image apple = ReadDemoPicture(kApplePicture);
    int seen = 0;
    for (int frame : kShotFrames) {
        const TFlightStep* step = StepShownAt(flight, frame);
        if (!step)
            continue;
        const float left = step->x + kAppleWidth * 0.5f * (1.0f - step->scale);
        const float top = step->y + kAppleHeight * 0.5f * (1.0f - step->scale);
        EXPECT_TRUE(ShowsImage(Shot(frame), apple, kApplePicture, left, top, step->scale, 40, kAppleWidth / 2,
                               kAppleHeight / 2, 10))
            << "frame " << frame;
        ++seen;
    }
    EXPECT_GE(seen, 6) << output;

    // Landed: the apple is neither at its place in the room nor over the list, and the list reads the
    // objects left to find without the apple.
    const TScreenshot landed = Shot(kLanded);
    EXPECT_FALSE(ShowsImage(landed, apple, kApplePicture, kAppleStart[0], kAppleStart[1]));
    EXPECT_FALSE(ShowsImage(landed, apple, kApplePicture, kRowTarget[0], kRowTarget[1]));
    EXPECT_TRUE(ShowsText(landed, kListBox, {"Blue book", "Cup"}));
    const std::string read = ReadScreenText(landed, kListBox);
    EXPECT_FALSE(ReadsPhrases(read, {"Apple"})) << read;
    EXPECT_NE(TraceFrame("list apple gone"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
