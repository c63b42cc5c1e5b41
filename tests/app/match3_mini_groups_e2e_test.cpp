// The second match-3 game's group play in the running program (the level "Gem groups" of
// tools/match3gen/match3gen.py, its spot at (771, 676) on the location map). Left idle, the board shows a
// group: a ring around each cell of a group of three or more like chips joined side by side, and around no
// other cell. A click on a group of gems takes it; every gem that goes sends a bomb to the player's
// inventory, and the toolbar's Panel button brings the strip up with the bombs in it. The test reads the
// board from the trace whenever it rests and chooses its clicks from it; the run is seeded, and stands still
// while the test thinks, so every run plays the same game.
#include "fixtures/followed_run.h"
#include "fixtures/match3_board.h"
#include "fixtures/match3_followed_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TCell = std::pair<int, int>;

// From a new profile onto the location map and the level's spot.
const char* const kOpening = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                             "560 click 803 708\n";
const int kFirstRest = 700;
// The gems: the fourth of the level's objects.
const char kGem = '3';
// The toolbar's Panel button, and the first place of the toolbar's strip once it is up: a tool's picture
// (48 x 48) is drawn at the place's top left corner.
const int kPanelButton[2] = {932, 740};
const int kFirstPlace[2] = {220, 684};
const char* const kBombPicture = "Data/Maps/Demo/Match3/Pictures/tool_bomb.png";
// An empty cell of the board: its stone background (56 x 56 from the cell's corner).
const char* const kEmptyCellPicture = "Data/Maps/Demo/Match3/Pictures/cell_0.png";

std::string Line(int frame, const std::string& verb, int x, int y) {
    return "+" + std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) +
           "\n";
}

// The cells of the group of like chips joined side by side that holds the cell.
std::set<TCell> GroupOf(const std::vector<std::string>& rows, TCell from) {
    std::set<TCell> seen{from};
    std::vector<TCell> open{from};
    const char kind = rows[from.second][from.first];
    while (!open.empty()) {
        const TCell at = open.back();
        open.pop_back();
        for (const TCell& step : {TCell{1, 0}, TCell{-1, 0}, TCell{0, 1}, TCell{0, -1}}) {
            const TCell next{at.first + step.first, at.second + step.second};
            if (next.second < 0 || next.second >= static_cast<int>(rows.size()) || next.first < 0 ||
                next.first >= static_cast<int>(rows[next.second].size()) ||
                rows[next.second][next.first] != kind || seen.count(next))
                continue;
            seen.insert(next);
            open.push_back(next);
        }
    }
    return seen;
}

// The largest group of gems on the board; empty when none has three.
std::set<TCell> GemGroup(const std::vector<std::string>& rows) {
    std::set<TCell> best;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            if (rows[r][c] == kGem) {
                const std::set<TCell> group = GroupOf(rows, {c, r});
                if (group.size() >= 3 && group.size() > best.size())
                    best = group;
            }
    return best;
}

// Whether the shot shows the hint's ring around the cell: the ring's yellow (drawn at 200 of 255 over the
// cell) at eight points around the cell's middle, between the chip's rim and the cell's edge. The stone of
// the cell, a chip or the board's backdrop there gives none.
bool ShowsRing(const TScreenshot& shot, int column, int row) {
    const double cx = 288 + 56 * column + 28, cy = 120 + 56 * row + 28;
    int seen = 0;
    for (int k = 0; k < 8; ++k) {
        const double angle = (k + 0.5) * M_PI / 4;
        int r = 0, g = 0, b = 0;
        if (!shot.Pixel(static_cast<int>(cx + 25.5 * std::cos(angle)),
                        static_cast<int>(cy + 25.5 * std::sin(angle)), &r, &g, &b))
            return false;
        seen += r > 170 && g > 160 && b < 150 && r - b > 70 ? 1 : 0;
    }
    return seen >= 6;
}

class Match3MiniGroupsRun : public Match3FollowedRunTest {
protected:
    // The count of bombs the trace last gave, 0 before any.
    int Bombs() const { return InventoryCount("bomb"); }
    // The cells the shot shows ringed.
    static std::set<TCell> Ringed(const TScreenshot& shot) {
        std::set<TCell> ringed;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (ShowsRing(shot, c, r))
                    ringed.insert({c, r});
        return ringed;
    }
};

TEST_F(Match3MiniGroupsRun, AnIdleBoardRingsAGroupAndAGroupOfGemsTakenSendsItsBombsToTheStrip) {
    ASSERT_TRUE(Start(kOpening, "QEL_MAX_FRAMES=20000")) << output;
    TMatch3Board b = WaitForRest(kFirstRest);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 1) << "group play, the level's only offered type";
    EXPECT_EQ(Bombs(), 0);

    // ---- left idle, the board rings a group of three or more like chips, and nothing else ----
    EXPECT_TRUE(Ringed(ShotNow()).empty()) << "no ring before the player has been idle";
    std::set<TCell> ringed;
    for (int look = 0; look < 40 && ringed.empty(); ++look) {
        ASSERT_NE(Send("+15 wait\n"), -1) << output;
        ringed = Ringed(ShotNow());
    }
    ASSERT_FALSE(ringed.empty()) << "the hint never showed\n" << output;
    b = ParseMatch3Board(LastLineBeforeRead("match3 0 phase "));
    ASSERT_TRUE(b.read && b.rest) << output;
    EXPECT_GE(ringed.size(), 3u);
    EXPECT_EQ(ringed, GroupOf(b.rows, *ringed.begin())) << "the rings stand around one whole group";

    // ---- a group of gems taken: its chips go, and a bomb for each gem flies to the inventory ----
    std::set<TCell> gems = GemGroup(b.rows);
    // Without a group of gems on the board, groups of other chips are taken until one comes.
    for (int turn = 0; turn < 12 && gems.empty(); ++turn) {
        const TCell any = *GroupOf(b.rows, *ringed.begin()).begin();
        const long sent = Send(Line(2, "move", Match3CellX(any.first), Match3CellY(any.second)) +
                               Line(10, "click", Match3CellX(any.first), Match3CellY(any.second)));
        ASSERT_NE(sent, -1) << output;
        b = WaitForRest(sent + 15);
        ASSERT_TRUE(b.read) << output;
        gems = GemGroup(b.rows);
        const std::optional<std::pair<int, int>> next = FindMatch3Group(b.rows);
        ASSERT_TRUE(next.has_value() || !gems.empty()) << output;
        if (next)
            ringed = {*next};
    }
    ASSERT_FALSE(gems.empty()) << output;
    const int before = Bombs();
    const TCell gem = *gems.begin();
    // The lowest gem of the group's first column: the cell the chips above it fall into last.
    TCell lowest = gem;
    for (const TCell& cell : gems)
        if (cell.first == gem.first && cell.second > lowest.second)
            lowest = cell;
    const TScreenshot held = ShotNow();
    EXPECT_FALSE(ShowsDemoPicture(held, kEmptyCellPicture, Match3CellX(lowest.first) - 28,
                                  Match3CellY(lowest.second) - 28))
        << "the gem is on its cell before the click";
    long sent = Send(Line(2, "move", Match3CellX(gem.first), Match3CellY(gem.second)) +
                     Line(10, "click", Match3CellX(gem.first), Match3CellY(gem.second)) + "+30 shot\n");
    ASSERT_NE(sent, -1) << output;
    ASSERT_NE(WaitForFrame(sent + 40), -1) << output;
    TScreenshot taken;
    const std::string shot = LastLineBeforeRead("shot frame", sent);
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shot.substr(5), &taken)) << shot << "\n" << output;
    EXPECT_TRUE(ShowsDemoPicture(taken, kEmptyCellPicture, Match3CellX(lowest.first) - 28,
                                 Match3CellY(lowest.second) - 28))
        << "the gems go from the board";
    b = WaitForRest(sent + 40);
    ASSERT_TRUE(b.read) << output;
    // The bombs fly off the board before they are in the strip.
    ASSERT_NE(WaitForFrame(sent + 300), -1) << output;
    EXPECT_EQ(Bombs(), before + static_cast<int>(gems.size())) << output;

    // ---- the Panel button brings the toolbar's strip up, the bombs in its first place ----
    EXPECT_FALSE(ShowsDemoPicture(ShotNow(), kBombPicture, kFirstPlace[0], kFirstPlace[1]))
        << "the strip is down";
    sent = Send(Line(2, "click", kPanelButton[0], kPanelButton[1]) + "+40 wait\n");
    ASSERT_NE(sent, -1) << output;
    EXPECT_TRUE(ShowsDemoPicture(ShotNow(), kBombPicture, kFirstPlace[0], kFirstPlace[1]))
        << "the bombs in the strip";
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
