// The chest's puzzle in its window over the attic's corner, through the real program from a new player, on
// a copy of the demo data whose chest record is changed for each case. A puzzle whose field file is
// missing cannot build its start: no window opens and the player is told which game could not be opened.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The first-start name dialog: its field, a name and OK.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// Then Play, into the attic past its title card; the right menu's level map and its corner spot; the
// corner's title card and its hidden-object card put away; the chest (as in puzzle_window_end_e2e_test.cpp).
const char* const kToTheCornersChest = "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                                       "650 click 932 620\n800 click 688 376\n900 click 512 364\n"
                                       "960 click 600 146\n1020 click 348 470\n";
// The chest puzzle's field file as the demo's location names it.
const char* const kChestField = "Data/Maps/Demo/MiniGames/swap.xml";
// The band of a one-line notice across the room, a third of the way down (the room's things around it
// are left out of the reading).
const TTextBox kNotice(160, 234, 704, 44);

class WindowHostRun : public GameRunTest {
protected:
    // The copy's location description with `from` replaced by `to` in the game record named `game` (its
    // unique name; other rooms may play the same files): `from` is found exactly once in that record.
    void ChangeLocation(const std::string& game, const std::string& from, const std::string& to) {
        const fs::path file = UseProgramCopy() / "Maps/Demo/main.xml";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const size_t named = xml.find("<unique_name>" + game + "</unique_name>");
        ASSERT_NE(named, std::string::npos) << game;
        const size_t begin = xml.rfind("<Game>", named), end = xml.find("</Game>", named);
        ASSERT_NE(begin, std::string::npos) << game;
        ASSERT_NE(end, std::string::npos) << game;
        const size_t at = xml.find(from, begin);
        ASSERT_LT(at, end) << from;
        ASSERT_GT(xml.find(from, at + 1), end) << from;
        xml.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << xml;
    }
};

TEST_F(WindowHostRun, APuzzleThatCannotBuildItsStartOpensNoWindowAndThePlayerIsTold) {
    ChangeLocation("demo_chest", kChestField, "Data/Maps/Demo/MiniGames/no_such_field.xml");
    const std::string script = std::string(kNewPlayer) + kToTheCornersChest;
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=1010,1060"), 0) << output;

    // The corner is the game played; the chest's click makes no window of the puzzle and says why.
    const int corner = TraceFrame("playing 0 4 player 0");
    ASSERT_GT(corner, 800) << output;
    const std::string notice =
        "notice Error: Can't open the game n=1 (Data/Maps/Demo/MiniGames/no_such_field.xml)";
    const int told = TraceFrame(notice);
    EXPECT_GE(told, 1020) << output;
    EXPECT_LT(told, 1030) << output;
    EXPECT_EQ(TraceFrame("window 1 open"), -1) << output;
    EXPECT_EQ(TraceFrame("puzzle 1"), -1) << output;

    // As the player sees it: no notice before the click; then, faded in over the room, the notice naming the
    // game and its file.
    EXPECT_FALSE(ShowsText(Shot(1010), kNotice, {"open the game"}));
    EXPECT_TRUE(ShowsText(Shot(1060), kNotice, {"Error", "open the game", "no_such_field"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
