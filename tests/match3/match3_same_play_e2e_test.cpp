// The same seeded play plays the same game: a new player wins two match-3 levels, each move read from the
// board once it rests, and a second run of the same play deals the same boards, fills them the same, needs
// the same moves and shows the same board. The second run's objects lie elsewhere in memory (the C
// library's allocator is tuned otherwise), as addresses differ from run to run anyway, and its frames take
// other times than the first run's; the location's music moves on to its next track while the levels are
// played.
#include "fixtures/followed_run.h"
#include "fixtures/match3_moves.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The level spots of the first row, 64 across: from (41, 470), 146 apart.
int SpotX(int level) {
    return 146 * level + 41 + 32;
}
constexpr int kSpotY = 470 + 32;

class Match3SamePlay : public FollowedRunTest {
protected:
    // The whole trace of a run that wins the red chips level and then the first level, with the
    // environment words given; the picture of the second level's board at rest before its first move.
    std::vector<std::string> Played(const std::string& environment, TScreenshot* shot) {
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        since_ = 0;
        if (!Start(kOntoTheMap, "QEL_MAX_FRAMES=20000 " + environment)) {
            ADD_FAILURE() << "the run did not start\n" << output;
            return {};
        }
        EXPECT_TRUE(WinLevel(5, "red", nullptr)) << output;
        // The level end's OK lets it play on; the right menu's map button leads to the map. The map looked
        // for is the one these clicks open, not the one the level was opened from.
        EXPECT_NE(WaitForLine("dialog exit_splash", since_), -1) << output;
        since_ = Send("+2 click 512 444\n+62 click 932 680\n");
        const long map = WaitForLine("dialog global_map_dialog", since_);
        EXPECT_NE(map, -1) << output;
        // On the map until the location's music moves on to its next track: the trace is looked at where
        // the wait ended, not where it was read.
        Send("+3000 wait location track \n");
        Look();
        EXPECT_NE(LastLineBeforeRead("location track ", map), "") << output;
        EXPECT_TRUE(WinLevel(0, "scores", shot)) << output;
        EXPECT_EQ(Finish(), 0) << output;
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Opens the level's spot once the map shows and plays moves chosen by the way until it is won; the
    // picture of its first board at rest when asked for. False when a board did not rest or had no move.
    bool WinLevel(int spot, const std::string& way, TScreenshot* shot) {
        if (WaitForLine("dialog global_map_dialog", since_) == -1)
            return false;
        since_ = Send(Match3Line(2, "click", SpotX(spot), kSpotY));
        TMatch3Board b = WaitForRest(since_ + 2);
        if (shot)
            *shot = ShotNow();
        const TMatch3Chooser choose = Match3Way(way);
        for (int move = 0; move < 80 && !Won(); ++move) {
            if (!b.read)
                return false;
            const auto [lines, length] = choose(b);
            if (lines.empty())
                return false;
            const long at = Send(lines);
            if (at < 0)
                return false;
            b = WaitForRest(at + length + 2);
        }
        return Won();
    }

    // The board once it rests at a frame of `after` or later, or once the level is won; an unread board when
    // the program ended or the board did not rest within 3000 frames.
    TMatch3Board WaitForRest(long after) {
        for (;;) {
            const long frame = Probe();
            if (frame < 0 || frame > after + 3000)
                return TMatch3Board();
            const TMatch3Board b = ParseMatch3Board(LastLineBeforeRead("match3 0 phase ", since_));
            if (Won())
                return b;
            bool settled = frame >= after && b.read && b.rest && b.phase == 0;
            for (const std::string& row : b.rows)
                settled = settled && row.find_first_of("*.") == std::string::npos;
            if (settled)
                return b;
        }
    }

    bool Won() const { return LineFrameSince("match3 0 solved", since_) != -1; }

    // The frame of a trace line; -1 for a line without one.
    static long FrameOf(const std::string& line) {
        const size_t at = line.rfind(" (frame ");
        return at == std::string::npos ? -1 : std::atol(line.c_str() + at + 8);
    }

    long since_ = 0;
};

TEST_F(Match3SamePlay, TheSamePlayDealsAndFillsTheSameBoardsInEveryRun) {
    TScreenshot firstShot, secondShot;
    const std::vector<std::string> first = Played("", &firstShot);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string> second =
        Played("GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mmap_threshold=4096", &secondShot);
    ASSERT_FALSE(HasFailure());

    // The play is worth comparing: both levels won, a dozen boards or more as runs emptied cells and the
    // board filled them, and the music's next track chosen between the first level's first board and the
    // second's.
    std::set<std::string> boards;
    long firstBoard = -1, secondBoard = -1;
    bool backOnTheMap = false;
    std::vector<long> tracks;
    int wins = 0;
    for (const std::string& line : first) {
        if (line.rfind("match3 0 phase ", 0) == 0) {
            boards.insert(line.substr(line.find(" board ")));
            firstBoard = firstBoard == -1 ? FrameOf(line) : firstBoard;
            secondBoard = backOnTheMap && secondBoard == -1 ? FrameOf(line) : secondBoard;
        }
        wins += line.rfind("match3 0 solved ", 0) == 0;
        backOnTheMap = backOnTheMap || (wins == 1 && line.rfind("dialog global_map_dialog ", 0) == 0);
        if (line.rfind("location track ", 0) == 0)
            tracks.push_back(FrameOf(line));
    }
    EXPECT_EQ(wins, 2);
    EXPECT_GE(boards.size(), 12u) << "boards emptied and filled by the moves";
    EXPECT_TRUE(std::any_of(tracks.begin(), tracks.end(),
                            [&](long frame) { return frame > firstBoard && frame < secondBoard; }))
        << "the music's next track chosen between frames " << firstBoard << " and " << secondBoard;

    // The same trace, line by line: the first line that differs is shown.
    size_t same = 0;
    while (same < first.size() && same < second.size() && first[same] == second[same])
        ++same;
    EXPECT_TRUE(same == first.size() && same == second.size())
        << "the runs part at line " << same + 1
        << ":\n  first:  " << (same < first.size() ? first[same] : "(end)")
        << "\n  second: " << (same < second.size() ? second[same] : "(end)");

    // The same picture of the second level's first board, and one that shows chips: the board's area is
    // not one colour.
    ASSERT_GT(firstShot.width, 0);
    EXPECT_EQ(secondShot.width, firstShot.width);
    EXPECT_EQ(secondShot.height, firstShot.height);
    EXPECT_TRUE(secondShot.rgb == firstShot.rgb) << "the pictures of the second level's first board differ";
    std::set<int> colours;
    for (int y = Match3CellY(0); y <= Match3CellY(7); y += 7)
        for (int x = Match3CellX(0); x <= Match3CellX(7); x += 7) {
            const unsigned char* p = &firstShot.rgb[(static_cast<size_t>(y) * firstShot.width + x) * 3];
            colours.insert((p[0] / 32) << 6 | (p[1] / 32) << 3 | p[2] / 32);
        }
    EXPECT_GE(colours.size(), 8u) << "the board's area shows chips, not a blank";
}

} // namespace
