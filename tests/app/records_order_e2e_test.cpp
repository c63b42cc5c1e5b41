// The records table orders the players by their scores, through the real program: a player named Zed
// plays the attic to its end and goes back to the main menu, a second player, Anna, is made in the profiles
// dialog, and Best players lists Zed first with the attic's score and Anna second with none, though the
// profiles are kept in the order of their names.
#include "fixtures/game_run.h"
#include "fixtures/profiles_dialog.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first start's name dialog (field, the name, OK); the main menu's Play, the map's attic and its title
// card's button; the attic's five finds, a click on its closing picture and the level end's Continue,
// which leads on to the cottage; the cottage's map's menu button back to the main menu.
const char* const kZedPlaysTheAttic =
    "430 click 512 366\n440 text Zed\n450 click 437 462\n470 click 512 322\n560 click 512 364\n"
    "606 click 512 364\n750 click 164 324\n770 click 732 442\n810 click 444 542\n870 click 846 356\n"
    "1140 click 254 182\n1250 click 512 444\n1300 click 512 444\n1420 click 73 721\n";
// The main menu's Profiles; Anna named in the profiles dialog's list (the dialog at 312, 264); the dialog's
// Choose; the main menu's Best players.
const std::string kAnnaAndTheRecords =
    "1520 click 512 378\n" + NewPlayerInTheList(1550, "Anna") + "1630 click 437 472\n1680 click 512 546\n";
constexpr int kShown = 1720;

// The records dialog stands at 212, 144; its columns of places, names and scores begin 80 below its top,
// a row to each line of their text; a row read across from the place to the score.
const TTextBox kFirstRow(232, 222, 470, 26);
const TTextBox kSecondRow(232, 246, 470, 26);

class RecordsOrderRun : public GameRunTest {};

TEST_F(RecordsOrderRun, TheRecordsListThePlayerWithTheHigherScoreFirst) {
    ASSERT_EQ(Run(Script(std::string(kZedPlaysTheAttic) + kAnnaAndTheRecords) + "QEL_MAX_FRAMES=1740 " +
                  "QEL_SCREENSHOTS=" + std::to_string(kShown)),
              0)
        << output;
    ASSERT_NE(TraceFrame("location loaded Cottage"), -1) << output;
    ASSERT_NE(TraceFrame("dialog profile_dialog"), -1) << output;
    const int records = TraceFrame("dialog records");
    ASSERT_GT(records, 1680) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The table as the program fills it: Zed with the attic's score first, Anna with none second.
    const auto rows = Lines("record ");
    ASSERT_EQ(rows.size(), 2u) << output;
    std::string place, name, score;
    std::istringstream first(rows[0].second);
    first >> place >> name >> score;
    EXPECT_EQ(place, "01");
    EXPECT_EQ(name, "Zed");
    const std::string zedScore = score;
    EXPECT_GT(std::atoi(zedScore.c_str()), 0) << rows[0].second;
    std::istringstream second(rows[1].second);
    second >> place >> name >> score;
    EXPECT_EQ(place, "02");
    EXPECT_EQ(name, "Anna");
    EXPECT_EQ(score, "0");

    // As the player reads it: each row its place, name and score.
    const TScreenshot shot = Shot(kShown);
    EXPECT_TRUE(ShowsText(shot, kFirstRow, {"01", "Zed", zedScore}));
    EXPECT_FALSE(ShowsText(shot, kFirstRow, {"Anna"}));
    EXPECT_TRUE(ShowsText(shot, kSecondRow, {"02", "Anna"}));
    EXPECT_FALSE(ShowsText(shot, kSecondRow, {"Zed"}));
}

} // namespace
