// A field game's inside view, through the real program from a new player, on a copy of the demo data whose
// chest record names an inside view: a scene of its own with an apple and a closed box in the window. The
// chest's puzzle won in its window over the attic's corner turns the window to that scene (the puzzle is no
// longer drawn); the window closed there and opened again shows the inside view once more, as a game the
// player's progress records as completed; the box clicked in it opens and hands out its coin.
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"
#include "fixtures/swap_puzzle_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first-start name dialog: its field, a name and OK.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// Then Play, into the attic past its title card; the right menu's level map and its corner spot; the
// corner's title card and its hidden-object card put away; the chest (as in puzzle_window_end_e2e_test.cpp).
const char* const kToTheCornersChest = "470 click 512 322\n560 click 512 364\n606 click 512 364\n"
                                       "650 click 932 620\n800 click 688 376\n900 click 512 364\n"
                                       "960 click 600 146\n1020 click 348 470\n";
// The chest's puzzle record's field file, and the inside view the copy adds after it.
const char* const kChestPath = "<path>Data/Maps/Demo/MiniGames/swap.xml</path>";
const char* const kInsidePath = "<path_inside>Data/Maps/Demo/MiniGames/chest_inside.xml</path_inside>";
// The inside view: an apple and a closed box (a click opens it and adds a coin) inside the window, which
// lies at 312, 150, 400 by 400.
const char* const kInsideScene = R"(<?xml version="1.0" ?>
<Scene>
    <fields size="1">
        <field>
            <index>1</index>
            <rect><left>312</left><top>150</top><right>712</right><bottom>550</bottom></rect>
            <objects size="2">
                <object><name>demo_apple</name><position><x>420</x><y>240</y></position><rotation>0</rotation><hide>0</hide><type>0</type></object>
                <object><name>demo_box</name><position><x>492</x><y>334</y></position><rotation>0</rotation><hide>0</hide><type>0</type></object>
            </objects>
        </field>
    </fields>
</Scene>
)";
const char* const kApple = "Data/Maps/Demo/Pictures/apple.png";
const char* const kBoxClosed = "Data/Maps/Demo/Pictures/box_closed.png";
// The name over the first item of the inventory strip.
const TTextBox kItemName(150, 636, 200, 28);
// The won puzzle: every piece home makes the whole picture, 270 by 270 at 377, 215.
const char* const kPuzzleHome = "Data/Maps/Demo/MiniGames/Pictures/swap_home.png";

class FieldInsideViewRun : public SwapPuzzleRun {
protected:
    // The copy of the program whose chest puzzle has the inside view.
    void GiveTheChestAnInsideView() {
        const fs::path data = UseProgramCopy();
        ASSERT_TRUE(
            ReplaceInFile(data / "Maps/Demo/main.xml", kChestPath, std::string(kChestPath) + kInsidePath));
        std::ofstream(data / "Maps/Demo/MiniGames/chest_inside.xml", std::ios::trunc) << kInsideScene;
    }
};

TEST_F(FieldInsideViewRun, AWonPuzzleTurnsToItsInsideViewWhichComesBackWhenTheWindowOpensAgain) {
    GiveTheChestAnInsideView();
    // The pieces as the puzzle deals them, read as its window opens; their swaps end at frame 1325, the
    // close button at 1400, the chest again at 1480, the box at 1580.
    const std::vector<int> dealt = OpenTheDeal(std::string(kNewPlayer) + kToTheCornersChest, 1020,
                                               "QEL_SCREENSHOTS=1310,1360,1440,1540,1710");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1325) +
                           "1400 click 684 178\n1480 click 348 470\n1580 click 512 350\n",
                       1720),
              0)
        << output;

    // The puzzle was played in its window in the corner as dealt and won by the last swap.
    const int window = TraceFrame("window 1 open");
    ASSERT_GT(window, TraceFrame("playing 0 4 player 0")) << output;
    ASSERT_EQ(window, opened) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 1325) << output;
    ASSERT_LT(solved, 1360) << output;
    // The inside view keeps the window open: no reward yet; its close button closes it.
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 1400) << output;
    EXPECT_LT(closed, 1440) << output;
    EXPECT_LT(TraceFrame("dialog Get_Object_After_Level"), 0) << output;
    // Opened again, the game comes back completed at once; the box's click hands out its coin.
    EXPECT_EQ(TraceFrame("window 1 open", 1), 1480) << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved", 1), 1480) << output;
    const int coin = TraceFrame("inventory coin 1");
    EXPECT_GE(coin, 1580) << output;
    EXPECT_LT(coin, 1600) << output;
    EXPECT_GE(TraceFrame("dialog Get_Object"), 1580) << output;

    // As the player sees it: the puzzle before its last swap, no box; the inside view in the window after the
    // win, with no puzzle drawn; the window gone after its close; the inside view again when it opens again;
    // the coin of the box in the inventory strip after its click.
    const TScreenshot playing = Shot(1310), inside = Shot(1360), gone = Shot(1440), again = Shot(1540),
                      rewarded = Shot(1710);
    EXPECT_FALSE(ShowsDemoPicture(playing, kBoxClosed, 492, 334));
    EXPECT_FALSE(ShowsDemoPicture(playing, kPuzzleHome, 377, 215));
    for (const TScreenshot* shot : {&inside, &again}) {
        EXPECT_TRUE(ShowsDemoPicture(*shot, kBoxClosed, 492, 334));
        EXPECT_TRUE(ShowsDemoPicture(*shot, kApple, 420, 240));
        EXPECT_FALSE(ShowsDemoPicture(*shot, kPuzzleHome, 377, 215));
    }
    EXPECT_FALSE(ShowsDemoPicture(gone, kBoxClosed, 492, 334));
    EXPECT_FALSE(ShowsDemoPicture(gone, kApple, 420, 240));
    EXPECT_FALSE(ShowsText(again, kItemName, {"Coin"}));
    EXPECT_TRUE(ShowsText(rewarded, kItemName, {"Coin"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
