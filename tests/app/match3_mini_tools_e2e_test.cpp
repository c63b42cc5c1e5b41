// The second match-3 game's bombs in the running program (the level "Bombs" of tools/match3gen/match3gen.py,
// its spot at (187, 676) on the location map): a bomb lies under every cell of its board. A swap read from
// the board takes a run, and the bombs under the run's chips go into the player's inventory. The toolbar's
// Panel button brings its strip up with the bombs in it; one is dragged from there onto the board, where it
// takes the chips of the square of three by three under it at once (the bombs under those come out in
// turn), and the strip keeps the rest. The test reads the board from the trace whenever it rests and
// chooses its clicks from it; the run is seeded, and stands still while the test thinks, so every run plays
// the same game.
#include "fixtures/followed_run.h"
#include "fixtures/match3_board.h"
#include "fixtures/match3_followed_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map and the level's spot; once the board rests, the tick of the card
// that introduces classic play. The tick lies over the board's cell (5, 0): the board sees the press before
// the tick takes the click, and must not take its release as a press on that chip, or the first swap below
// would start from it.
const char* const kOpening = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                             "560 click 219 708\n830 click 600 146\n";
const int kFirstRest = 840;
// The toolbar's Panel button, and the first place of the toolbar's strip once it is up: a tool's picture
// (48 x 48) is drawn at the place's top left corner.
const int kPanelButton[2] = {932, 740};
const int kFirstPlace[2] = {220, 684};
const int kToolSize = 48;
const char* const kBombPicture = "Data/Maps/Demo/Match3/Pictures/tool_bomb.png";
// An empty cell of the board: its stone background (56 x 56 from the cell's corner).
const char* const kEmptyCellPicture = "Data/Maps/Demo/Match3/Pictures/cell_0.png";
// The bomb goes onto the cell (4, 4): it takes the cells of columns 3 to 5 and rows 3 to 5.
const int kDropColumn = 4, kDropRow = 4;

std::string Line(int frame, const std::string& verb, int x, int y) {
    return "+" + std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) +
           "\n";
}

class Match3MiniToolsRun : public Match3FollowedRunTest {
protected:
    // The count of bombs the trace last gave ("inventory bomb <n>"), 0 before any or once they are gone; with
    // `at`, the count given on that frame (-1 when none was).
    int Bombs(long at = -1) const {
        int count = at < 0 ? 0 : -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("inventory bomb ", 0) != 0)
                continue;
            const size_t frame = line.find(" (frame ");
            if (at >= 0 && (frame == std::string::npos || std::atol(line.c_str() + frame + 8) != at))
                continue;
            count = line.compare(15, 4, "gone") == 0 ? 0 : std::atoi(line.c_str() + 15);
        }
        return count;
    }
    // The last trace line of the frame that starts with the prefix, without its frame; empty when none.
    std::string LastLineAt(const std::string& prefix, long frame) const {
        std::string found;
        const std::string at = " (frame " + std::to_string(frame) + ")";
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0 && line.size() > at.size() &&
                line.compare(line.size() - at.size(), at.size(), at) == 0)
                found = line.substr(0, line.size() - at.size());
        return found;
    }
    // The frame of the first trace line of frame `since` or later that starts with the prefix; -1 when none.
    long FirstFrameOf(const std::string& prefix, long since) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t frame = line.find(" (frame ");
            if (line.rfind(prefix, 0) == 0 && frame != std::string::npos &&
                std::atol(line.c_str() + frame + 8) >= since)
                return std::atol(line.c_str() + frame + 8);
        }
        return -1;
    }
    // Whether the shot shows the cell (column, row) empty: its stone background, no chip on it.
    static ::testing::AssertionResult ShowsEmptyCell(const TScreenshot& shot, int column, int row) {
        return ShowsDemoPicture(shot, kEmptyCellPicture, Match3CellX(column) - 28, Match3CellY(row) - 28);
    }
};

TEST_F(Match3MiniToolsRun, BombsCollectedOnTheBoardComeOutOfTheToolbarsStripAndClearASquare) {
    ASSERT_TRUE(Start(kOpening, "QEL_MAX_FRAMES=20000")) << output;
    TMatch3Board b = WaitForRest(kFirstRest);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.bonuses, std::vector<std::string>(8, "11111111")) << "a bomb under every cell";
    EXPECT_EQ(Bombs(), 0);

    // ---- a run of three: the bombs under its chips go into the inventory ----
    const std::optional<TMatch3Swap> swap = FindMatch3Swap(b.rows, {});
    ASSERT_TRUE(swap.has_value()) << output;
    long sent = Send(Line(2, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                     Line(12, "click", Match3CellX(swap->c2), Match3CellY(swap->r2)));
    ASSERT_NE(sent, -1) << output;
    b = WaitForRest(sent + 15);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.moves, 1) << output;
    EXPECT_GT(b.score, 0) << "the swap made its run\n" << output;
    // The bombs fly off the board before they are in the strip.
    ASSERT_NE(WaitForFrame(sent + 200), -1) << output;
    const int collected = Bombs();
    EXPECT_GE(collected, 3) << output;

    // ---- the Panel button brings the toolbar's strip up, the bombs in its first place ----
    const TScreenshot down = ShotNow();
    EXPECT_FALSE(ShowsDemoPicture(down, kBombPicture, kFirstPlace[0], kFirstPlace[1])) << "the strip is down";
    sent = Send(Line(2, "click", kPanelButton[0], kPanelButton[1]) + "+40 wait\n");
    ASSERT_NE(sent, -1) << output;
    const TScreenshot up = ShotNow();
    ASSERT_TRUE(ShowsDemoPicture(up, kBombPicture, kFirstPlace[0], kFirstPlace[1]))
        << "the bombs in the strip";

    // ---- a bomb dragged onto the board takes the square under it at once ----
    b = ParseMatch3Board(LastLineBeforeRead("match3 0 phase "));
    ASSERT_TRUE(b.read && b.rest) << output;
    int under = 0;
    for (int row = kDropRow - 1; row <= kDropRow + 1; ++row)
        for (int column = kDropColumn - 1; column <= kDropColumn + 1; ++column) {
            under += b.BonusAt(column, row) ? 1 : 0;
            // Before the drop the square holds its chips.
            EXPECT_FALSE(ShowsEmptyCell(up, column, row)) << column << ", " << row << " before the drop";
        }
    const int before = Bombs();
    const int x = Match3CellX(kDropColumn), y = Match3CellY(kDropRow);
    // The bomb is taken from its place, carried onto the cell and let go there (the release counts two
    // frames after the click); a picture is taken 16 frames after the drop.
    sent = Send(Line(2, "click", kFirstPlace[0] + kToolSize / 2, kFirstPlace[1] + kToolSize / 2) +
                Line(8, "move", x, y) + Line(14, "move", x + 2, y) + Line(20, "click", x, y) + "+38 shot\n");
    ASSERT_NE(sent, -1) << output;
    ASSERT_NE(WaitForFrame(sent + 60), -1) << output;
    // The drop changes the count of bombs in its frame.
    const long dropped = FirstFrameOf("inventory bomb ", sent);
    ASSERT_EQ(dropped, sent + 22) << output;
    const TMatch3Board cleared = ParseMatch3Board(LastLineAt("match3 0 phase ", dropped));
    ASSERT_TRUE(cleared.read) << output;
    for (int row = kDropRow - 1; row <= kDropRow + 1; ++row)
        for (int column = kDropColumn - 1; column <= kDropColumn + 1; ++column)
            EXPECT_EQ(cleared.At(column, row), '.') << column << ", " << row << " taken at the drop";
    EXPECT_EQ(cleared.At(kDropColumn - 2, kDropRow), b.At(kDropColumn - 2, kDropRow)) << "the square only";
    EXPECT_EQ(cleared.At(kDropColumn, kDropRow + 2), b.At(kDropColumn, kDropRow + 2)) << "the square only";
    EXPECT_GT(cleared.score, b.score) << "the chips taken score";
    // One bomb used, and the bombs under the square's cells come out.
    EXPECT_EQ(Bombs(dropped), before - 1 + under) << output;
    // On the screen the chips of the square shrink away at once; a third of a second later its bottom row
    // stands empty while the chips above it are still falling towards it.
    TScreenshot taken;
    const std::string shot = LastLineBeforeRead("shot frame", sent);
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shot.substr(5), &taken)) << shot << "\n" << output;
    for (int column = kDropColumn - 1; column <= kDropColumn + 1; ++column)
        EXPECT_TRUE(ShowsEmptyCell(taken, column, kDropRow + 1)) << column << " after the drop";
    EXPECT_FALSE(ShowsEmptyCell(taken, kDropColumn - 2, kDropRow + 1)) << "the chip beside the square stays";

    // The board fills up again, and the strip keeps the bombs left.
    b = WaitForRest(dropped + 10);
    ASSERT_TRUE(b.read) << output;
    ASSERT_NE(WaitForFrame(dropped + 300), -1) << output;
    EXPECT_GT(Bombs(), 0);
    EXPECT_TRUE(ShowsDemoPicture(ShotNow(), kBombPicture, kFirstPlace[0], kFirstPlace[1]))
        << "the bombs left stay in the strip";
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
