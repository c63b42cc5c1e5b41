// A player's files on disk through the real program, as a player meets them:
// - a saved game the game's folder refuses to take (a folder stands where the save is written before it
//   takes its name): the player is told once on screen that the progress is not kept, however many saves
//   fail after it, the advanced log names every failure, and the folder keeps what it held;
// - a player renamed in the profiles dialog after two finds: the saved game goes along under the new name,
//   and Continue brings the finds and their money back;
// - the greeted player deleted in the profiles dialog beside a second one and the dialog left with Back: the
//   menu greets the player who is left, at once and at the next start;
// - "options.cfg" deleted while a player exists (named, or the automatic one of a first start left without
//   a name): the next start is no first start; it greets that player without asking for a name and writes
//   the file again naming the player.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The first start's name dialog (field, a name, OK).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// The main menu's Play; the attic from the map (its spot, its title card's button); the apple and the blue
// book; the in-game menu and its way back to the main menu.
const char* const kPlay = "470 click 512 322\n";
const char* const kIntoTheAttic = "560 click 512 364\n606 click 512 364\n";
const char* const kTwoFinds = "750 click 164 324\n770 click 732 442\n";
const char* const kBackToTheMenu = "820 click 992 680\n860 click 592 404\n";
// Play and the saved adventure's Continue at the next start.
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";

// The main menu's Profiles; the profiles dialog (at 312, 264): its first row, New, Rename, Delete, Choose and
// Back; the name dialogs' OK and the delete question's Delete, both at the left button.
const int kProfiles[2] = {512, 378};
const int kFirstRow[2] = {452, 322};
const int kNew[2] = {312 + 260 + 55, 264 + 44 + 18};
const int kRename[2] = {312 + 260 + 55, 264 + 88 + 18};
const int kDelete[2] = {312 + 260 + 55, 264 + 132 + 18};
const int kChoose[2] = {312 + 70 + 55, 264 + 190 + 18};
const int kBack[2] = {312 + 220 + 55, 264 + 190 + 18};
const int kDialogOk[2] = {312 + 70 + 55, 264 + 180 + 18};

std::string Click(int frame, const int at[2]) {
    return Click(frame, at[0], at[1]);
}

// The strip of notices along the foot of the screen.
const TTextBox kNotice(0, 680, 1024, 36);
// The play screen's counters and its list of things to find.
const TTextBox kCounters(4, 664, 134, 58);
const TTextBox kSearchList(164, 668, 606, 88);
// The menu's greeting: the player's name under "Welcome,".
const TTextBox kWelcome(312, 192, 400, 52);
// The name dialog's question (the dialog at 312, 264).
const TTextBox kNameQuestion(312, 284, 400, 40);

class PlayerFilesRun : public GameRunTest {
protected:
    fs::path GameFolder() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure"; }
    fs::path Profiles() const { return GameFolder() / "Profiles"; }
    // The lines of a log file of the game's folder that hold the text.
    std::vector<std::string> LogLines(const std::string& log, const std::string& text) const {
        std::vector<std::string> found;
        std::istringstream lines(ReadTextFile(GameFolder() / log));
        for (std::string line; std::getline(lines, line);)
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
};

TEST_F(PlayerFilesRun, ASaveTheFolderRefusesIsToldToThePlayerOnce) {
    // A first start makes the player.
    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=470"), 0) << output;
    ASSERT_TRUE(fs::is_regular_file(Profiles() / "Anna" / "Anna.prf")) << output;
    // A folder, not empty, where the save is written before it takes its name.
    const fs::path blocker = Profiles() / "Anna" / "Anna.save.tmp";
    fs::create_directories(blocker);
    std::ofstream(blocker / "kept") << "kept";

    // The map saves as it opens, and so does each find in the attic; the advanced log is on.
    ASSERT_EQ(Run(Script(std::string(kPlay) + kIntoTheAttic + kTwoFinds) +
                      "QEL_TRACE=1 QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=530,790",
                  "log_adv"),
              0)
        << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_GT(map, 470) << output;
    ASSERT_NE(TraceFrame("found book"), -1) << output;
    const auto notices = Lines("notice Your progress could not be saved");
    ASSERT_EQ(notices.size(), 1u) << output;
    EXPECT_EQ(notices.front().first, map) << output;
    EXPECT_GE(LogLines("debug_adv.log", "Error: the progress could not be saved").size(), 3u)
        << ReadTextFile(GameFolder() / "debug_adv.log");
    EXPECT_TRUE(ShowsText(Shot(530), kNotice, {"Your progress could not be saved", "cannot be written"}));
    EXPECT_FALSE(ShowsText(Shot(790), kNotice, {"could not be saved"}));
    // Nothing was written in its place and the folder keeps its file.
    EXPECT_FALSE(fs::exists(Profiles() / "Anna" / "Anna.save"));
    EXPECT_TRUE(fs::is_regular_file(blocker / "kept"));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, ARenamedPlayerKeepsTheSavedGame) {
    std::string script = std::string(kNewPlayer) + kPlay + kIntoTheAttic + kTwoFinds + kBackToTheMenu +
                         Click(1000, kProfiles) + Click(1020, kFirstRow) + Click(1040, kRename);
    for (int i = 0; i < 4; ++i)
        script += std::to_string(1060 + 2 * i) + " key backspace\n";
    script += "1080 text Carla\n" + Click(1100, kDialogOk) + Click(1140, kChoose);
    ASSERT_EQ(Run(Script(script) + "QEL_TRACE=1 QEL_MAX_FRAMES=1200 QEL_SCREENSHOTS=1180"), 0) << output;
    ASSERT_NE(TraceFrame("money 100"), -1) << output;
    ASSERT_GT(TraceFrame("dialog edit_profile_dialog"), 1000) << output;
    EXPECT_TRUE(ShowsText(Shot(1180), kWelcome, {"Carla"}));
    // The saved game went along with the player.
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "Carla" / "Carla.save"));
    EXPECT_FALSE(fs::exists(Profiles() / "Anna"));

    // Started again, Continue goes back into the attic with the money and without the two finds.
    ASSERT_EQ(Run(Script(kContinue) + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0) << output;
    const TScreenshot attic = Shot(690);
    EXPECT_TRUE(ShowsText(attic, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(attic, kSearchList, {"Cup"}));
    EXPECT_FALSE(ShowsText(attic, kSearchList, {"Apple"}));
    EXPECT_FALSE(ShowsText(attic, kSearchList, {"Blue book"}));
}

TEST_F(PlayerFilesRun, TheGreetedPlayerDeletedAndTheDialogLeftWithBackLeavesTheOtherOne) {
    const std::string script = std::string(kNewPlayer) + Click(480, kProfiles) + Click(510, kNew) +
                               "530 text Bruno\n" + Click(550, kDialogOk) + Click(590, kFirstRow) +
                               Click(610, kDelete) + Click(640, kDialogOk) + Click(690, kBack);
    ASSERT_EQ(Run(Script(script) + "QEL_TRACE=1 QEL_MAX_FRAMES=730 QEL_SCREENSHOTS=470,720"), 0) << output;
    ASSERT_NE(TraceFrame("dialog delete_profile_confirm_dialog"), -1) << output;
    EXPECT_GE(TraceFrameFrom("dialog none", 690), 690) << output;
    EXPECT_TRUE(ShowsText(Shot(470), kWelcome, {"Anna"}));
    EXPECT_TRUE(ShowsText(Shot(720), kWelcome, {"Bruno"}));
    EXPECT_FALSE(ShowsText(Shot(720), kWelcome, {"Anna"}));
    EXPECT_FALSE(fs::exists(Profiles() / "Anna"));

    // The next start greets Bruno without asking for a player.
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=480 QEL_SCREENSHOTS=470"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
    EXPECT_TRUE(ShowsText(Shot(470), kWelcome, {"Bruno"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, AStartWithoutTheOptionsFileGreetsThePlayerWhoExists) {
    // The first start named, or left at its name dialog with the automatic player.
    const struct {
        const char* firstStart;
        const char* player;
    } cases[] = {{kNewPlayer, "Anna"}, {"", "Player"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        fs::remove_all(GameFolder());
        ASSERT_EQ(Run(Script(c.firstStart) + "QEL_MAX_FRAMES=470"), 0) << output;
        ASSERT_TRUE(fs::is_regular_file(Profiles() / c.player / (std::string(c.player) + ".prf"))) << output;
        ASSERT_TRUE(fs::remove(Profiles() / "options.cfg"));

        ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=490"), 0) << output;
        EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
        const TScreenshot menu = Shot(490);
        EXPECT_TRUE(ShowsText(menu, kWelcome, {"Welcome", c.player}));
        EXPECT_FALSE(ShowsText(menu, kNameQuestion, {"Who is playing"}));
        // The file names the player again: 4 bytes of length, then the name.
        const std::string options = ReadTextFile(Profiles() / "options.cfg");
        ASSERT_EQ(options.size(), 4 + std::string(c.player).size());
        EXPECT_EQ(options.substr(4), c.player);
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
}

} // namespace
