// A program whose game parameters ask for its players' folder to go at the end: a new player is made and
// greeted, the program is quit through the main menu's Quit and its question, and its folder under the
// user's data folder is gone with the player in it, so the next start asks for a new player again.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog (field, a name, OK); the main menu's Quit and the question's Quit.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kQuit = "480 click 512 434\n520 click 437 462\n";
// The menu's greeting, and the name dialog's question (the dialog at 312, 264).
const TTextBox kWelcome(312, 192, 400, 52);
const TTextBox kNameQuestion(312, 284, 400, 40);

class DeletePlayersRun : public GameRunTest {
protected:
    fs::path Players() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure"; }
    // The program's copy with the parameter that deletes its players' folder at the end, set or not.
    void AskForDeletion(bool on) {
        const fs::path data = UseProgramCopy();
        std::string params = ReadTextFile(data / "Game_Param.xml");
        // The parameters are read in their declared order: the deletion comes before the achievements'
        // pop-up.
        const std::string next = "<achiev_dlg_pos>";
        const size_t at = params.find(next);
        ASSERT_NE(at, std::string::npos);
        params.insert(at, std::string("<delete_profile>") + (on ? "1" : "0") + "</delete_profile>");
        std::ofstream(data / "Game_Param.xml", std::ios::binary | std::ios::trunc) << params;
    }
    // The program ended by itself before the frame: the shot asked for that frame was never taken.
    bool Ended(int frame) const {
        return !fs::exists(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"));
    }
};

TEST_F(DeletePlayersRun, TheProgramQuitDeletesItsPlayersFolderAndTheNextStartAsksForANewPlayer) {
    AskForDeletion(true);
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kQuit) + "QEL_MAX_FRAMES=2000 QEL_SCREENSHOTS=470,1500"),
              0)
        << output;
    EXPECT_TRUE(ShowsText(Shot(470), kWelcome, {"Welcome", "Anna"}));
    EXPECT_TRUE(Ended(1500)) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    // The folder of the players and the settings is gone; the user's data folder above it stays.
    EXPECT_FALSE(fs::exists(Players())) << output;
    EXPECT_TRUE(fs::exists(Players().parent_path())) << output;

    // Started again: no player is known, so the name dialog asks for one and nobody is greeted.
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=430 QEL_SCREENSHOTS=420"), 0) << output;
    const TScreenshot again = Shot(420);
    EXPECT_TRUE(ShowsText(again, kNameQuestion, {"Who is playing?"}));
    EXPECT_FALSE(ShowsText(again, kWelcome, {"Anna"}));
    EXPECT_GE(TraceFrame("dialog new_profile_dialog"), 400) << output;
}

// Without the parameter the same quit keeps the player, greeted at the next start.
TEST_F(DeletePlayersRun, WithoutTheParameterTheQuitKeepsThePlayer) {
    AskForDeletion(false);
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kQuit) + "QEL_MAX_FRAMES=2000 QEL_SCREENSHOTS=1500"), 0)
        << output;
    EXPECT_TRUE(Ended(1500)) << output;
    EXPECT_TRUE(fs::exists(Players() / "Profiles" / "Anna")) << output;
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=490"), 0) << output;
    const TScreenshot again = Shot(490);
    EXPECT_TRUE(ShowsText(again, kWelcome, {"Welcome", "Anna"}));
    EXPECT_FALSE(ShowsText(again, kNameQuestion, {"Who is playing?"}));
    EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
}

} // namespace
