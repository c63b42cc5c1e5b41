// A player's files on disk through the real program, as a player meets them:
// - a saved game the game's folder refuses to take (a folder stands where the save is written before it
//   takes its name): the player is told once on screen that the progress is not kept, however many saves
//   fail after it, the advanced log names every failure, and the folder keeps what it held;
// - a player renamed in the profiles dialog after two finds, in the same run or at a later start while
//   another player is greeted: the saved game goes along under the new name, and Continue brings the finds
//   and their money back;
// - the greeted player deleted in the profiles dialog beside a second one and the dialog left with Back: the
//   menu greets the player who is left, at once and at the next start;
// - the middle one of three players deleted in the profiles dialog: the question names that player, and the
//   list keeps the other two;
// - "options.cfg" deleted while a named player exists: the next start is no first start; it greets that
//   player without asking for a name and writes the file again naming the player;
// - a first start ended while its name dialog is open (killed, or quit): the automatic player is not taken
//   as chosen, so the next start asks for the name again, and the name given then is the player's;
// - a player file the game reads but would write back larger than a player file may be (an older, shorter
//   settings block and a long rank that no rank of the table replaces): the file stays as it was, the
//   player is told once, and the game plays on;
// - a saved game just at the size a saved game may have, which the next find would make larger: the save
//   stays as it was, the player is told once, and the game plays on.
#include "fixtures/followed_run.h"
#include "fixtures/profiles_dialog.h"
#include "fixtures/screen_text.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <csignal>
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

// The main menu's Profiles; the profiles dialog (at 312, 264): its first rows, Rename, Delete, Choose and
// Back; the name dialogs' OK and the delete question's Delete, both at the left button.
const int kProfiles[2] = {512, 378};
const int kFirstRow[2] = {452, 322};
const int kSecondRow[2] = {452, 346};
const int kRename[2] = {312 + 260 + 55, 264 + 88 + 18};
const int kDelete[2] = {312 + 260 + 55, 264 + 132 + 18};
const int kChoose[2] = {312 + 70 + 55, 264 + 190 + 18};
const int kBack[2] = {312 + 220 + 55, 264 + 190 + 18};
const int kDialogOk[2] = {312 + 70 + 55, 264 + 180 + 18};

std::string Click(int frame, const int at[2]) {
    return Click(frame, at[0], at[1]);
}

// The band of notices across the screen, a third of the way down.
const TTextBox kNotice(0, 232, 1024, 48);
// The play screen's counters and its list of things to find.
const TTextBox kCounters(4, 664, 134, 58);
const TTextBox kSearchList(164, 668, 606, 88);
// The profiles dialog's list of names (200 x 120 at 352, 312).
const TTextBox kProfileList(352, 310, 200, 120);
// The delete question (400 x 240 at 312, 264): its line naming the player and its two buttons' captions.
const TTextBox kDeleteQuestion(312, 328, 400, 32);
const TTextBox kDeleteQuestionButtons(382, 448, 260, 28);
// The menu's greeting: the player's name under "Welcome,".
const TTextBox kWelcome(312, 192, 400, 52);
// The name dialog's question (the dialog at 312, 264).
const TTextBox kNameQuestion(312, 284, 400, 40);

class PlayerFilesRun : public FollowedRunTest {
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
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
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
                      "QEL_TRACE=1 QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=545,790",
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
    // Read once faded in over the map (it fades in for 20 frames from the map's opening).
    EXPECT_TRUE(ShowsText(Shot(545), kNotice, {"Your progress could not be saved", "cannot be written"}));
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

// A player who is not played in the run of the rename (Bruno is greeted, Anna renamed): only the rename
// carries her saved game along, the game writes none of hers after it.
TEST_F(PlayerFilesRun, APlayerRenamedWhileAnotherIsGreetedKeepsTheSavedGame) {
    // Anna plays two finds; Bruno is made (in the list's new row, at its top) and chosen.
    std::string script = std::string(kNewPlayer) + kPlay + kIntoTheAttic + kTwoFinds + kBackToTheMenu +
                         Click(1000, kProfiles) + NewPlayerInTheList(1030, "Bruno") + Click(1110, kFirstRow) +
                         Click(1130, kChoose);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1200 QEL_SCREENSHOTS=1180"), 0) << output;
    ASSERT_NE(TraceFrame("money 100"), -1) << output;
    ASSERT_TRUE(ShowsText(Shot(1180), kWelcome, {"Bruno"}));
    ASSERT_TRUE(fs::is_regular_file(Profiles() / "Anna" / "Anna.save"));

    // The next start greets Bruno; Anna (the first row) is renamed Carla, and the dialog left with Back.
    std::string rename = Click(480, kProfiles) + Click(500, kFirstRow) + Click(520, kRename);
    for (int i = 0; i < 4; ++i)
        rename += std::to_string(540 + 2 * i) + " key backspace\n";
    rename += "560 text Carla\n" + Click(580, kDialogOk) + Click(620, kBack);
    ASSERT_EQ(Run(Script(rename) + "QEL_MAX_FRAMES=680 QEL_SCREENSHOTS=470,600"), 0) << output;
    EXPECT_TRUE(ShowsText(Shot(470), kWelcome, {"Bruno"}));
    EXPECT_TRUE(ShowsText(Shot(600), kProfileList, {"Bruno", "Carla"}));
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "Carla" / "Carla.save"));
    EXPECT_FALSE(fs::exists(Profiles() / "Anna"));

    // Started again, Carla (the second row) is chosen and continues in the attic with the money and without
    // the two finds.
    const std::string back = Click(480, kProfiles) + Click(500, kSecondRow) + Click(520, kChoose) +
                             "560 click 512 322\n580 click 387 471\n";
    ASSERT_EQ(Run(Script(back) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=550,790"), 0) << output;
    EXPECT_TRUE(ShowsText(Shot(550), kWelcome, {"Carla"}));
    const TScreenshot attic = Shot(790);
    EXPECT_TRUE(ShowsText(attic, kCounters, {"Money 100"}));
    EXPECT_TRUE(ShowsText(attic, kSearchList, {"Cup"}));
    EXPECT_FALSE(ShowsText(attic, kSearchList, {"Apple"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, TheGreetedPlayerDeletedAndTheDialogLeftWithBackLeavesTheOtherOne) {
    // Bruno named in the list's new row, at its top; Anna, the row under it, chosen and deleted.
    const std::string script = std::string(kNewPlayer) + Click(480, kProfiles) +
                               NewPlayerInTheList(510, "Bruno") + Click(590, kSecondRow) +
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

TEST_F(PlayerFilesRun, TheMiddleOfThreePlayersDeletedLeavesTheOtherTwoListed) {
    // Bruno and Carl made beside Anna, each in a new row at the list's top: Carl, Bruno, Anna. Bruno's row
    // chosen, deleted and the question answered Delete.
    const std::string script = std::string(kNewPlayer) + Click(480, kProfiles) +
                               NewPlayerInTheList(510, "Bruno") + NewPlayerInTheList(580, "Carl") +
                               Click(650, kSecondRow) + Click(670, kDelete) + Click(700, kDialogOk);
    ASSERT_EQ(Run(Script(script) + "QEL_TRACE=1 QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=640,695,750"), 0)
        << output;
    ASSERT_NE(TraceFrame("dialog delete_profile_confirm_dialog"), -1) << output;
    EXPECT_TRUE(ShowsText(Shot(640), kProfileList, {"Anna", "Bruno", "Carl"}));
    // The question names the player whose row was chosen, and only that one.
    const TScreenshot question = Shot(695);
    EXPECT_TRUE(ShowsText(question, kDeleteQuestion, {"Delete the player Bruno?"}));
    EXPECT_FALSE(ShowsText(question, kDeleteQuestion, {"Carl"}));
    EXPECT_FALSE(ShowsText(question, kDeleteQuestion, {"Anna"}));
    EXPECT_TRUE(ShowsText(question, kDeleteQuestionButtons, {"Delete", "Keep"}));
    EXPECT_TRUE(ShowsText(Shot(750), kProfileList, {"Anna", "Carl"}));
    EXPECT_FALSE(ShowsText(Shot(750), kProfileList, {"Bruno"}));
    EXPECT_FALSE(fs::exists(Profiles() / "Bruno"));
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "Anna" / "Anna.prf"));
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "Carl" / "Carl.prf"));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, AStartWithoutTheOptionsFileGreetsThePlayerWhoExists) {
    // The first start named the player.
    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=470"), 0) << output;
    ASSERT_TRUE(fs::is_regular_file(Profiles() / "Anna" / "Anna.prf")) << output;
    ASSERT_TRUE(fs::remove(Profiles() / "options.cfg"));

    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=490"), 0) << output;
    EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
    const TScreenshot menu = Shot(490);
    EXPECT_TRUE(ShowsText(menu, kWelcome, {"Welcome", "Anna"}));
    EXPECT_FALSE(ShowsText(menu, kNameQuestion, {"Who is playing"}));
    // The file names the player again: 4 bytes of length, then the name.
    const std::string options = ReadTextFile(Profiles() / "options.cfg");
    ASSERT_EQ(options.size(), 4 + std::string("Anna").size());
    EXPECT_EQ(options.substr(4), "Anna");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, AFirstStartEndedAtItsNameDialogAsksForTheNameAgainAtTheNextStart) {
    // Killed once the name dialog is open, or quit by the end of the run's frames with the dialog open.
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        fs::remove_all(GameFolder());
        if (killed) {
            ASSERT_TRUE(Start("")) << output;
            ASSERT_GT(WaitForLine("dialog new_profile_dialog", 0, 600), 0) << output;
            // Only the test's own running child: a pid of 0 or -1 would signal other processes.
            const pid_t pid = Pid();
            ASSERT_GT(pid, 0);
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            EXPECT_EQ(Finish(), -1) << "ended by the signal";
        } else {
            ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=470"), 0) << output;
            ASSERT_NE(TraceFrame("dialog new_profile_dialog"), -1) << output;
        }
        EXPECT_FALSE(fs::exists(Profiles() / "options.cfg"));

        // The next start asks, on screen, and the name given is the one greeted then and at the start after.
        ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=425,490"), 0)
            << output;
        EXPECT_NE(TraceFrame("dialog new_profile_dialog"), -1) << output;
        EXPECT_TRUE(ShowsText(Shot(425), kNameQuestion, {"Who is playing"}));
        EXPECT_TRUE(ShowsText(Shot(490), kWelcome, {"Welcome", "Anna"}));
        EXPECT_FALSE(fs::exists(Profiles() / "Player"));
        const std::string options = ReadTextFile(Profiles() / "options.cfg");
        ASSERT_EQ(options.size(), 4 + std::string("Anna").size());
        EXPECT_EQ(options.substr(4), "Anna");
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

        ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=500 QEL_SCREENSHOTS=490"), 0) << output;
        EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
        EXPECT_TRUE(ShowsText(Shot(490), kWelcome, {"Welcome", "Anna"}));
    }
}

TEST_F(PlayerFilesRun, APlayerFileThatWouldGrowPastItsLimitStaysAsItWasAndThePlayerIsToldOnce) {
    // A copy of the demo whose one rank asks for points: a player without them keeps the rank of the file.
    const fs::path data = UseProgramCopy();
    ASSERT_TRUE(ReplaceInFile(data / "Scripts/Game/RankProfiles.xml", "<MinScores>0</MinScores>",
                              "<MinScores>100</MinScores>"));
    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=470"), 0) << output;
    const fs::path file = Profiles() / "Anna" / "Anna.prf";
    TProfile anna;
    ASSERT_TRUE(anna.DecodeProfileFile(ReadTextFile(file))) << output;

    // The player file of an older game: its settings block ends before the last two switches, and its
    // rank, which the table no longer has, is as long as leaves the file exactly at the limit. Written
    // back with the whole block it would be two bytes over.
    anna.rank_name = "Keeper";
    const size_t around = anna.EncodeProfileFile().size() - anna.rank_name.size();
    anna.rank_name = "Keeper of " + std::string(kMaxProfileFileBytes + 2 - around - 10, 'k');
    std::string older = anna.EncodeProfileFile();
    ASSERT_EQ(older.size(), kMaxProfileFileBytes + 2);
    older.resize(kMaxProfileFileBytes);
    Write(file, older);

    // The next start reads it; Play opens the map, which saves, and a find in the attic saves again, each
    // writing the player file again.
    ASSERT_EQ(Run(Script(std::string(kPlay) + kIntoTheAttic + kTwoFinds) +
                      "QEL_TRACE=1 QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=100,460,790",
                  "log_adv"),
              0)
        << output;
    ASSERT_NE(TraceFrame("found book"), -1) << output;
    const auto notices = Lines("notice The player's file could not be saved");
    ASSERT_EQ(notices.size(), 1u) << output;
    // Told over the splash, as the player is read; the menu then greets the player with the file's rank.
    EXPECT_LT(notices.front().first, 100) << output;
    EXPECT_TRUE(ShowsText(Shot(100), kNotice,
                          {"The player's file could not be saved", "The last one written is kept"}));
    EXPECT_TRUE(ShowsText(Shot(460), kWelcome, {"Welcome", "Anna"}));
    EXPECT_TRUE(ShowsText(Shot(460), TTextBox(406, 304, 212, 36), {"Play"}));
    EXPECT_FALSE(ShowsText(Shot(790), kNotice, {"could not be saved"}));
    // The game plays on: the two finds are off the list and the saved game holds them.
    EXPECT_FALSE(ShowsText(Shot(790), kSearchList, {"Apple"}));
    EXPECT_TRUE(ShowsText(Shot(790), kSearchList, {"Cup"}));
    EXPECT_TRUE(fs::is_regular_file(Profiles() / "Anna" / "Anna.save"));
    // Every write was refused with its reason, and the file is the one the game read.
    const auto refused =
        LogLines("debug_adv.log", "Error: Anna.prf not written: " + std::to_string(kMaxProfileFileBytes + 2) +
                                      " bytes, more than the 65536 a player file may hold; "
                                      "the previous file stays");
    EXPECT_GE(refused.size(), 3u) << ReadTextFile(GameFolder() / "debug_adv.log");
    EXPECT_EQ(ReadTextFile(file), older);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayerFilesRun, ASaveThatWouldGrowPastItsLimitStaysAsItWasAndThePlayerIsToldOnce) {
    // A player on the map, which saved as it opened.
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kPlay) + "QEL_MAX_FRAMES=545"), 0) << output;
    const fs::path file = Profiles() / "Anna" / "Anna.save";
    const std::string saved = ReadTextFile(file);
    TProfile anna;
    ASSERT_TRUE(anna.DecodeSavedGame(saved)) << output;

    // The same save with a flag whose name makes it exactly as large as a saved game may be.
    const auto encode = [&anna, &saved] {
        std::string bytes = anna.EncodeSavedGame();
        return bytes.replace(0, 7, saved, 0, 7); // the version marker, put in front last
    };
    anna.progress.player_flags.insert("f");
    const size_t small = encode().size();
    anna.progress.player_flags.erase("f");
    anna.progress.player_flags.insert(std::string(kMaxSavedGameBytes - small + 1, 'f'));
    const std::string full = encode();
    ASSERT_EQ(full.size(), kMaxSavedGameBytes);
    Write(file, full);

    // Continue reads it and opens the map; the attic, entered from it, adds its room's state to the save.
    ASSERT_EQ(Run(Script(std::string(kContinue) + kIntoTheAttic + "750 click 164 324\n") +
                      "QEL_TRACE=1 QEL_MAX_FRAMES=900 QEL_SCREENSHOTS=640,890",
                  "log_adv"),
              0)
        << output;
    ASSERT_NE(TraceFrame("found apple"), -1) << output;
    const auto notices = Lines("notice Your progress could not be saved: it grew larger");
    ASSERT_EQ(notices.size(), 1u) << output;
    const int attic = TraceFrame("dialog title_game_dialog");
    ASSERT_GT(attic, 560) << output;
    // Not at Continue, which writes back what it read, but as the attic is entered.
    EXPECT_GT(notices.front().first, 560) << output;
    EXPECT_LE(notices.front().first, attic + 1) << output;
    EXPECT_TRUE(
        ShowsText(Shot(640), kNotice, {"Your progress could not be saved", "larger than a saved game"}));
    // The game plays on: the apple is off the list, the rest stays.
    EXPECT_FALSE(ShowsText(Shot(890), kSearchList, {"Apple"}));
    EXPECT_TRUE(ShowsText(Shot(890), kSearchList, {"Cup"}));
    EXPECT_GE(LogLines("debug_adv.log", "Error: Anna.save not written: ").size(), 1u)
        << ReadTextFile(GameFolder() / "debug_adv.log");
    EXPECT_EQ(LogLines("debug_adv.log", " bytes, more than the 33554432 a saved game may hold; the previous "
                                        "save stays")
                  .size(),
              LogLines("debug_adv.log", "Error: Anna.save not written: ").size());
    EXPECT_TRUE(ReadTextFile(file) == full) << "the save the game read stays";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
