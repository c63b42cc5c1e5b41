// The real program run on a copy of the demo data with one file taken away. A location whose description
// is missing cannot load: the player is told and is back in a main menu that still answers (Play leads
// into the adventure again). A room whose layout is missing cannot be set up: the player is told and the
// location map opens again; the room is neither played nor counted as won. A room whose objects cannot
// all be made (the location's object list is missing) or whose object picture is missing is refused the
// same way: played, it would be won before the first find or could never be won.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first-start name dialog: its field, a name and OK; then Play on the main menu.
const char* const kFirstStartToPlay =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

class FailedLoadRun : public GameRunTest {
protected:
    // The engine log the run wrote into the player's folder.
    std::string EngineLog() const {
        std::ifstream in(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Enters the attic from the map twice and checks that neither entry plays it: the notice each time,
    // the map stays up, no state of play, of a won room or of a level end.
    void ExpectAtticRefused() {
        const std::string script =
            Script(std::string(kFirstStartToPlay) + "560 click 512 364\n880 click 512 364\n");
        ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=1000"), 0) << output;
        ASSERT_GT(TraceFrame("location loaded Demo"), 0) << output;
        const int firstMap = TraceFrame("dialog global_map_dialog");
        ASSERT_GT(firstMap, 0) << output;
        const std::string notice = "notice This place could not be opened: its data is damaged or missing.";
        ASSERT_GT(TraceFrame(notice), firstMap) << output;
        EXPECT_GT(TraceFrame(notice, 1), 880) << output;
        EXPECT_EQ(TraceFrame("dialog global_map_dialog", 1), -1) << "the map stays the top dialog\n"
                                                                 << output;
        for (const char* state :
             {"controller state 2", "controller state 3", "controller state 4", "controller state 6"})
            EXPECT_EQ(TraceFrame(state), -1) << state << "\n" << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
};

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
    // The log names the file that failed.
    EXPECT_NE(EngineLog().find("Maps/Demo/main.xml\" could not be read"), std::string::npos) << EngineLog();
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

TEST_F(FailedLoadRun, ARoomWhoseObjectListIsMissingIsNotWonButRefused) {
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(fs::remove(data / "Maps/Demo/Objects.xml"));
    ExpectAtticRefused();
    const std::string log = EngineLog();
    EXPECT_NE(log.find("Maps/Demo/Objects.xml\" could not be read"), std::string::npos) << log;
    EXPECT_NE(log.find("Maps/Demo/scene.xml\" places"), std::string::npos) << log;
}

TEST_F(FailedLoadRun, ARoomWithAMissingObjectPictureIsRefused) {
    const fs::path data = UseProgramCopy();
    // The apple is one of the attic's five finds.
    ASSERT_TRUE(fs::remove(data / "Maps/Demo/Pictures/apple.png"));
    ExpectAtticRefused();
    const std::string log = EngineLog();
    EXPECT_NE(log.find("picture \"Data/Maps/Demo/Pictures/apple.png\" could not be loaded"),
              std::string::npos)
        << log;
}

} // namespace
