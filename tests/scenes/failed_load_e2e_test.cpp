// The real program run on a copy of the demo data with one file taken away. A location whose description
// is missing cannot load: the player is told and is back in a main menu that still answers (Play leads
// into the adventure again). A room whose layout is missing cannot be set up: the player is told and the
// location map opens again; the room is neither played nor counted as won.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first-start name dialog: its field, a name and OK; then Play on the main menu.
const char* const kFirstStartToPlay =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

class FailedLoadRun : public GameRunTest {};

TEST_F(FailedLoadRun, ALocationThatCannotLoadLeadsBackToAWorkingMenu) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(fs::remove(data / "Maps/Demo/main.xml"));
    // Play once more once the menu is back.
    const std::string script = Script(std::string(kFirstStartToPlay) + "760 click 512 322\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=900"), 0) << output;

    const int adventure = TraceFrame("scene 4");
    ASSERT_GT(adventure, 0) << output;
    EXPECT_EQ(TraceFrame("location loaded Demo"), -1) << output;
    const int notice = TraceFrame("notice The location \"Demo\" could not be loaded; back to the main menu.");
    EXPECT_GE(notice, adventure) << output;
    const int menuAgain = TraceFrame("scene 1", 1);
    ASSERT_GT(menuAgain, adventure) << output;
    // The menu answers: Play leads into the adventure again, which fails the same way.
    EXPECT_GT(TraceFrame("scene 4", 1), menuAgain) << output;
    EXPECT_GT(TraceFrame("scene 1", 2), TraceFrame("scene 4", 1)) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(FailedLoadRun, ARoomWithoutItsLayoutIsNotPlayedAndTheMapOpensAgain) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(fs::remove(data / "Maps/Demo/scene.xml"));
    // The attic's spot on the location map; once the notice has gone, the same spot again.
    const std::string script =
        Script(std::string(kFirstStartToPlay) + "560 click 512 364\n880 click 512 364\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=1000"), 0) << output;

    ASSERT_GT(TraceFrame("location loaded Demo"), 0) << output;
    const int firstMap = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(firstMap, 0) << output;
    const std::string notice = "notice This place could not be opened: its data is damaged or missing.";
    ASSERT_GT(TraceFrame(notice), firstMap) << output;
    // The map is up again after the failed start and answers the second click the same way; the room
    // never plays, so it is never won either.
    EXPECT_GT(TraceFrame(notice, 1), 880) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog", 1), -1) << "the map stays the top dialog\n" << output;
    EXPECT_EQ(TraceFrame("controller state 2"), -1) << output;
    EXPECT_EQ(TraceFrame("controller state 4"), -1) << output;
    EXPECT_EQ(TraceFrame("controller state 6"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
