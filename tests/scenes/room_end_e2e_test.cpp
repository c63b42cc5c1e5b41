// What the player is told when a room is won, through the real program from a new player. The attic, the
// room the adventure ends with, has no game left when its level-end window opens: the window shows the
// score, the time bonus, their total and the time of the level just played. The play screen's money counter
// follows the money the finds earn (the money the shop spends). The study's last puzzle, won, leaves the
// player in the won scene: a notice tells that the place is done and how to go on.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The first-start name dialog: its field, a name and OK; then Play on the main menu.
const char* const kFirstStartToPlay =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

class RoomEndRun : public GameRunTest {
protected:
    // The text after `prefix` on the first trace line that starts with it; empty when there is none.
    std::string TraceRest(const std::string& prefix) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        return {};
    }
};

// The number a level-end field shows, its thousands separators left out; -1 when it shows none.
long Number(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ',' && c != ' ' && c != '.')
            return -1;
    return digits.empty() ? -1 : std::atol(digits.c_str());
}

TEST_F(RoomEndRun, TheLastRoomsLevelEndShowsTheLevelJustPlayedAndTheHudShowsTheMoney) {
    // The attic: its title card, the strongbox's safe turned to its win, the five listed things, the
    // closing picture; the level end's Continue.
    const std::string script = Script(std::string(kFirstStartToPlay) +
                                      "560 click 512 364\n606 click 512 364\n640 click 896 512\n"
                                      "720 click 382 350\n740 click 512 350\n760 click 512 350\n"
                                      "780 click 642 350\n960 click 164 324\n980 click 732 442\n"
                                      "1000 click 444 542\n1020 click 846 356\n1040 click 254 182\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=1320"), 0) << output;
    ASSERT_GT(TraceFrame("found bottle"), 0) << output;
    ASSERT_GT(TraceFrame("dialog exit_splash"), TraceFrame("found bottle")) << output;

    // "level end scores S bonus B game_score T time_btn_int M:SS"
    std::istringstream end(TraceRest("level end "));
    std::string key, scores, bonus, total, time;
    end >> key >> scores >> key >> bonus >> key >> total >> key >> time;
    ASSERT_FALSE(time.empty()) << output;
    // Five finds of 100 and their combo: the score the trace counted for the level.
    std::istringstream counted(output.substr(output.rfind("\nscore ") + 7));
    long countedScore = -1;
    counted >> countedScore;
    EXPECT_GT(countedScore, 0) << output;
    EXPECT_EQ(Number(scores), countedScore) << output;
    // The level's 900 seconds less the seconds played (about 10 at 50 frames a second).
    EXPECT_GT(Number(bonus), 800) << output;
    EXPECT_LT(Number(bonus), 900) << output;
    EXPECT_EQ(Number(total), Number(scores) + Number(bonus)) << output;
    EXPECT_NE(time, "00:00") << output;
    EXPECT_NE(time, "-") << output;

    // The money counter of the play screen reads the money as the finds raise it.
    EXPECT_GT(TraceFrame("hud money Money:0"), 0) << output;
    const int money = TraceFrame("money 250");
    ASSERT_GT(money, 0) << output;
    EXPECT_GE(TraceFrame("hud money Money:250"), money) << output;
    EXPECT_LE(TraceFrame("hud money Money:250"), money + 1) << output;
}

TEST_F(RoomEndRun, AWonPuzzleThatLeavesThePlayerInItsSceneSaysThePlaceIsDone) {
    // The study's three games: the word search, the door's panels, the carried pieces.
    const std::string script =
        Script(std::string(kFirstStartToPlay) +
               "560 click 73 96\n740 click 392 170\n760 click 572 170\n780 click 572 230\n"
               "800 click 392 230\n820 click 392 230\n840 click 392 350\n860 click 512 290\n"
               "880 click 632 290\n940 click 362 310\n960 click 502 310\n1000 click 502 310\n"
               "1020 click 642 310\n1100 click 672 440\n1120 click 352 210\n1140 click 352 440\n"
               "1160 click 512 210\n1180 click 512 440\n1200 click 672 210\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=1300"), 0) << output;
    const int solved = TraceFrame("drag 2 solved");
    ASSERT_GT(solved, 0) << output;
    const int keepPlaying = TraceFrame("controller state 3");
    ASSERT_GE(keepPlaying, solved) << output;
    const int notice = TraceFrame("notice This place is done. The map button leads on to the others.");
    // The finished puzzle is seen whole first: the notice comes a second of play (50 frames) after the win.
    EXPECT_GE(notice, keepPlaying + 49) << output;
    EXPECT_LE(notice, keepPlaying + 51) << output;
}

} // namespace
