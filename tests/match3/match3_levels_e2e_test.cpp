// The match-3 levels played through to their wins in the running program: a new player opens a level's
// spot on the location map (tools/match3gen/match3gen.py) and the test plays it while the program runs.
// Each time the board rests, the test reads it from the trace (chips by kind, layers left, the gun's chip),
// works out a move of the level's game type that serves its goal and sends it; the levels are won by
// their own rules, whatever chips the generator dealt.
#include "fixtures/followed_run.h"
#include "fixtures/match3_moves.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The level spots, 64 across: seven in a row from (41, 470), 146 apart, the rest in the row at y 574.
int SpotX(int level) {
    return 146 * (level % 7) + 41 + 32;
}
int SpotY(int level) {
    return (level < 7 ? 470 : 574) + 32;
}
// The balloon of the level of pairs' tutorial (256 x 192 at 760, 40, right of the board): its picture, its
// line of text and the words of that line.
const char* const kBalloonPicture = "Data/Maps/Demo/Pictures/background.png";
const int kBalloonAt[2] = {760, 40};
const TTextBox kBalloonText(760 + 16, 40 + 24, 224, 80);
const char* const kBalloonWords = "Walk the twins side by side.";
// The bomb's place in the first game's inventory under the board: a tool there is drawn from its top left
// corner.
const int kBombPlace[2] = {220, 610};
// The money counter ("Money:0" at 8, 694) and the first slot of the tools' strip under the board, empty
// (48 x 48 at 220, 610), on the match-3 screen.
const int kMoney[2] = {40, 703};
const int kEmptySlot[2] = {243, 633};
// The crate of the level of everything: column and row.
const int kCrate[2] = {7, 1};
// The restart splash's button, which deals the board again.
const int kDealAgain[2] = {262 + 230 + 20, 250 + 88 + 20};

// Whether the shot shows the cell's tile (a picture of the match-3 pictures) round the chip on it: its
// pixels within the chip's reach of the middle are not looked at.
::testing::AssertionResult ShowsCellTile(const TScreenshot& shot, const std::string& tile, int column,
                                         int row) {
    const std::string file = "Data/Maps/Demo/Match3/Pictures/" + tile + ".png";
    return ShowsImage(shot, ReadDemoPicture(file), file, Match3CellX(column) - 28.0f,
                      Match3CellY(row) - 28.0f, 1.0f, 40, 28, 28, 27);
}

// Whether the shot shows the crack of a layer going (the first frame of its strip) over the cell.
::testing::AssertionResult ShowsCrack(const TScreenshot& shot, int column, int row) {
    const std::string file = "Data/Maps/Demo/Match3/Pictures/fx_crack.png";
    const qelimage::Image strip = ReadDemoPicture(file);
    qelimage::Image frame;
    frame.info = strip.info;
    frame.info.width = std::min(strip.info.width, 56);
    for (int y = 0; y < strip.info.height; ++y)
        for (int x = 0; x < frame.info.width; ++x)
            frame.pixels.push_back(strip.pixels[static_cast<size_t>(y) * strip.info.width + x]);
    return ShowsImage(shot, frame, file, Match3CellX(column) - 28.0f, Match3CellY(row) - 28.0f);
}

class Match3LevelRun : public FollowedRunTest {
protected:
    // Opens the level's spot once the map shows, and waits for its board to rest.
    TMatch3Board OpenLevel(int spot) {
        if (WaitForLine("dialog global_map_dialog", level_start_) == -1)
            return TMatch3Board();
        const long at = Send(Match3Line(2, "click", SpotX(spot), SpotY(spot)));
        level_start_ = at;
        return WaitForRest(at + 2);
    }

    // The board once it rests at a frame of `after` or later, or once the level is won; an unread board
    // when the program ended or the board did not rest within 3000 frames. A board that nothing refills
    // (`refilled` false) rests with empty cells.
    TMatch3Board WaitForRest(long after, bool refilled = true) {
        for (;;) {
            const long frame = Probe();
            if (frame < 0 || frame > after + 3000)
                return TMatch3Board();
            if (Won())
                return ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
            const TMatch3Board b = ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
            if (frame >= after && b.read && b.rest && b.phase == 0) {
                bool settled = true;
                // The gun's board has empty cells; it rests once the gun holds its next chip.
                for (const std::string& row : b.rows)
                    settled = settled && row.find('*') == std::string::npos &&
                              (b.type == 4 ? b.gun != '-' : !refilled || row.find('.') == std::string::npos);
                if (settled)
                    return b;
            }
        }
        return TMatch3Board();
    }

    bool Won() const { return LineFrameSince(game_ + " solved", level_start_) != -1; }

    // The count of bombs the trace last gave, 0 before any.
    int Bombs() const { return InventoryCount("bomb"); }

    // Whether a shot of frame `since` or later shows the crack of a layer going over the cell.
    ::testing::AssertionResult AnyShotShowsCrack(long since, int column, int row) {
        std::istringstream lines(output);
        ::testing::AssertionResult last = ::testing::AssertionFailure() << "no shot since frame " << since;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shot frame", 0) != 0 || std::atol(line.c_str() + 10) < since)
                continue;
            TScreenshot shot;
            const std::string name = line.substr(5, line.find(' ', 5) - 5);
            if (!ReadScreenshot(home / "shots" / name, &shot))
                continue;
            last = ShowsCrack(shot, column, row);
            if (last)
                return last;
        }
        return last;
    }

    // The tutorial card that a new player's first level of some kinds shows a while into play (over the
    // board's top rows), closed by its tick when it comes within 600 frames; the board once it rests again.
    TMatch3Board CloseTutorialCard(bool refilled = true) {
        const long card = WaitForLine("shown tutorial_splash", level_start_, 600);
        if (card == -1)
            return WaitForRest(Probe(), refilled);
        const long ticked = Send(Match3Line(2, "click", 600, 146));
        if (ticked == -1 || WaitForLine("hidden tutorial_splash", ticked) == -1)
            return TMatch3Board();
        return WaitForRest(ticked + 2, refilled);
    }

    // Sends the move's lines and waits for the board to rest after the last of them (`length` frames on).
    TMatch3Board Play(const std::string& lines, int length) {
        const long at = Send(lines);
        if (at < 0)
            return TMatch3Board();
        return WaitForRest(at + length + 2);
    }

    // Plays moves chosen by `choose` until the level is won; false when no move could be found, the
    // program ended or the moves ran out.
    bool PlayToWin(TMatch3Board b, const TMatch3Chooser& choose, int maxMoves = 120) {
        for (int move = 0; move < maxMoves; ++move) {
            if (Won())
                return true;
            if (!b.read)
                return false;
            const auto [lines, length] = choose(b);
            if (lines.empty()) {
                // No move: once its prompt finds none the game opens the restart splash, whose button
                // deals the board again.
                const std::vector<std::string> dead = b.rows;
                const long at = Probe();
                if (PressDealAgain(at) == -1)
                    return false;
                do
                    b = WaitForRest(at + 2);
                while (b.read && !Won() && b.rows == dead && Probe() < at + 4000);
                if (b.rows == dead)
                    return false;
                continue;
            }
            b = Play(lines, length);
        }
        return Won();
    }

    // Waits for the restart splash to open at frame `since` or later and presses its button; the frame
    // of the press, -1 when the splash did not open within 3000 frames.
    long PressDealAgain(long since) {
        const long open = WaitForLine("dialog restart_splash", since);
        if (open == -1)
            return -1;
        return Send(Match3Line(2, "click", kDealAgain[0], kDealAgain[1]));
    }

    // A new player on the map opens the level's spot; its board once it rests.
    TMatch3Board StartLevel(int spot) {
        if (!Start(kOntoTheMap, "QEL_MAX_FRAMES=40000"))
            return TMatch3Board();
        return OpenLevel(spot);
    }

    // The won level's last board has no layer left; the level-end window's Continue, and the run ends.
    void ExpectLayersGone() {
        const long won = LineFrameSince(game_ + " solved", level_start_);
        ASSERT_NE(WaitForLine("dialog exit_splash", won), -1) << output;
        const TMatch3Board last = ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
        ASSERT_EQ(last.layers.size(), 8u) << output;
        for (const std::string& row : last.layers)
            EXPECT_EQ(row, "00000000");
        EXPECT_EQ(Finish(), 0) << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
        ExpectLevelEndValues(won);
    }

    // The level-end window shows the points the level scored, the whole seconds left of its hour
    // ("level_time" 3600 of the match-3 spots) as the time bonus, their sum and the time played.
    void ExpectLevelEndValues(long won) const {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            const size_t at = line.find(" (frame ");
            if (line.rfind("level end ", 0) == 0 && at != std::string::npos &&
                std::atol(line.c_str() + at + 8) >= won)
                break;
            line.clear();
        }
        ASSERT_FALSE(line.empty()) << "the level-end window's values\n" << output;
        std::istringstream words(line.substr(10));
        std::map<std::string, std::string> shown;
        for (std::string name, value; words >> name >> value && name != "(frame";)
            shown[name] = value;
        auto number = [&](const char* name) {
            std::string digits = shown[name];
            std::erase(digits, ',');
            return digits.empty() ? -1 : std::atoi(digits.c_str());
        };
        const int score = number("scores"), bonus = number("bonus");
        EXPECT_GT(score, 0) << line;
        EXPECT_GT(bonus, 0) << line;
        EXPECT_EQ(number("game_score"), score + bonus) << line;
        const std::string time = shown["time_btn_int"];
        ASSERT_EQ(time.size(), 5u) << line;
        const int played = std::atoi(time.substr(0, 2).c_str()) * 60 + std::atoi(time.substr(3).c_str());
        EXPECT_GT(played, 0) << line;
        // The bonus is what the hour leaves of the time played, both cut to whole seconds.
        EXPECT_GE(bonus + played, 3599) << line;
        EXPECT_LE(bonus + played, 3600) << line;
    }

    long level_start_ = 0;
    // The trace name of the game played: "match3" and its place among the sub-location's games.
    std::string game_ = "match3 0";
};

TEST_F(Match3LevelRun, ThePathLevelIsWonByPathsThroughItsLayeredCells) {
    const TMatch3Board b = StartLevel(2);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 2) << "the level's only offered type";
    EXPECT_EQ(b.layers[3], "00123000") << "one, two and three layers";
    ASSERT_TRUE(PlayToWin(b, Match3Way("paths"))) << output;
    ExpectLayersGone();
}

// One look of a chip (0 plain, 1 lit) out of its picture, a row of 52 x 52 looks.
qelimage::Image ChipLook(const std::string& file, int look) {
    const qelimage::Image sheet = ReadDemoPicture(file);
    qelimage::Image frame;
    if (sheet.info.width < 52 * (look + 1) || sheet.info.height < 52)
        return frame;
    frame.info.width = frame.info.height = 52;
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x)
            frame.pixels.push_back(sheet.pixels[static_cast<size_t>(y) * sheet.info.width + 52 * look + x]);
    return frame;
}

// A path drawn back onto the chip before its last one ends there: the last chip leaves the path and is
// drawn plain again while the chips still in it stay lit, and a path of two let go takes nothing.
TEST_F(Match3LevelRun, APathDrawnBackOntoItsChipBeforeLastLetsItsLastChipGo) {
    TMatch3Board b = StartLevel(2);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.type, 2) << "the level's only offered type";
    b = CloseTutorialCard();
    ASSERT_TRUE(b.read) << output;
    // Three like chips joined one after the other, on plain cells (the kinds of the level's objects: red,
    // green, blue, yellow).
    const char* const colours[] = {"red", "green", "blue", "yellow"};
    TCells path;
    const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto plainLike = [&](int c, int r, char k) {
        return b.Inside(c, r) && b.At(c, r) == k && b.LayersAt(c, r) == 0;
    };
    for (int r = 0; r < b.Rows() && path.empty(); ++r)
        for (int c = 0; c < b.Columns() && path.empty(); ++c) {
            const char k = b.At(c, r);
            if (k < '0' || k > '3' || !plainLike(c, r, k))
                continue;
            for (const auto& [dc1, dr1] : steps)
                for (const auto& [dc2, dr2] : steps) {
                    const TCells candidate{{c, r}, {c + dc1, r + dr1}, {c + dc1 + dc2, r + dr1 + dr2}};
                    if (path.empty() && candidate[2] != candidate[0] &&
                        plainLike(candidate[1].first, candidate[1].second, k) &&
                        plainLike(candidate[2].first, candidate[2].second, k))
                        path = candidate;
                }
        }
    ASSERT_FALSE(path.empty()) << "a path of three like chips\n" << output;
    const std::string file = std::string("Data/Maps/Demo/Match3/Pictures/chip_") +
                             colours[b.At(path[0].first, path[0].second) - '0'] + ".png";
    const qelimage::Image plain = ChipLook(file, 0), lit = ChipLook(file, 1);
    // A chip in the path is lit and may still be growing or shrinking by the pointer's zoom (up to 1.1 times
    // its size): it is looked for at every size from 1 to 1.1 about its cell's middle. A plain chip is drawn
    // at its own size.
    auto shows = [&](const TScreenshot& shot, const qelimage::Image& look, const std::pair<int, int>& cell,
                     float largest) {
        for (float scale = 1.0f; scale <= largest + 0.001f; scale += 0.01f)
            if (ShowsImage(shot, look, file, Match3CellX(cell.first) - 26 * scale,
                           Match3CellY(cell.second) - 26 * scale, scale))
                return true;
        return false;
    };
    const auto isLit = [&](const TScreenshot& shot, const std::pair<int, int>& cell) {
        return shows(shot, lit, cell, 1.1f);
    };
    const auto isPlain = [&](const TScreenshot& shot, const std::pair<int, int>& cell) {
        return shows(shot, plain, cell, 1.0f) && !shows(shot, lit, cell, 1.1f);
    };
    const int score = b.score;
    // Pressed on the first chip, drawn over the second to the third (a picture), back onto the second (a
    // picture), and let go there.
    const long at =
        Send(Match3Line(2, "down", Match3CellX(path[0].first), Match3CellY(path[0].second)) +
             Match3Line(8, "move", Match3CellX(path[1].first), Match3CellY(path[1].second)) +
             Match3Line(14, "move", Match3CellX(path[2].first), Match3CellY(path[2].second)) + "+18 shot\n" +
             Match3Line(22, "move", Match3CellX(path[1].first), Match3CellY(path[1].second)) + "+26 shot\n" +
             Match3Line(30, "up", Match3CellX(path[1].first), Match3CellY(path[1].second)));
    ASSERT_NE(at, -1) << output;
    const TMatch3Board after = WaitForRest(at + 40);
    ASSERT_TRUE(after.read) << output;
    // The two pictures, in the order they were taken.
    std::vector<std::string> shots;
    {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t frame = line.find(" (frame ");
            if (line.rfind("shot frame", 0) == 0 && frame != std::string::npos &&
                std::atol(line.c_str() + frame + 8) >= at)
                shots.push_back(line.substr(5, frame - 5));
        }
    }
    ASSERT_EQ(shots.size(), 2u) << output;
    TScreenshot whole, cut;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shots[0], &whole)) << shots[0] << "\n" << output;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shots[1], &cut)) << shots[1] << "\n" << output;
    // The pointer stands over the chip it last reached: that one is not looked at.
    EXPECT_TRUE(isLit(whole, path[0])) << "the first chip lit in the path of three";
    EXPECT_TRUE(isLit(whole, path[1])) << "the second chip lit in the path of three";
    EXPECT_TRUE(isLit(cut, path[0])) << "the first chip stays in the path";
    EXPECT_TRUE(isPlain(cut, path[2])) << "the last chip has left the path";
    // Two chips are too few: nothing is taken.
    EXPECT_EQ(after.rows, b.rows) << output;
    EXPECT_EQ(after.score, score) << output;
    EXPECT_EQ(Finish(), 0) << output;
}

TEST_F(Match3LevelRun, TheLineLevelIsWonByPullingLinesIntoRunsOnItsLayeredCells) {
    const TMatch3Board b = StartLevel(3);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 3) << "the level's only offered type";
    EXPECT_EQ(b.layers[3], "00111000");
    ASSERT_TRUE(PlayToWin(b, Match3Way("lines"))) << output;
    ExpectLayersGone();
}

TEST_F(Match3LevelRun, TheGunLevelIsWonByShotsIntoTheRowsHangingFromTheTop) {
    const TMatch3Board b = StartLevel(4);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 4) << "the level's only type";
    // The level's three rows came in at the top edge; the rest of the board waits for the gun.
    for (int r = 0; r < b.Rows(); ++r)
        EXPECT_EQ(b.rows[r].find('.') == std::string::npos, r < 3) << r << " " << b.rows[r];
    ASSERT_NE(b.gun, '-');
    ASSERT_TRUE(PlayToWin(b, Match3Way("gun"), 40)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_NE(TraceFrame("match3 0 solved"), -1) << output;
}

// The gun fires only while the button is held over no widget of the play screen. A press on the "Map level"
// caption, on the money counter or on an empty slot of the tools' strip is the widget's: the gun keeps its
// chip and the board stays as it was, its empty cells showing; a press held over the board fires each chip
// as the gun loads it, so one long press shoots more than once.
TEST_F(Match3LevelRun, TheGunFiresWhileTheButtonIsHeldOverTheBoardAndNeverFromAWidget) {
    const std::string emptyCell = "Data/Maps/Demo/Match3/Pictures/cell_0.png";
    TMatch3Board b = StartLevel(4);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.type, 4) << output;
    ASSERT_NE(b.gun, '-') << output;
    // The shots fired since a frame: each time the gun's chip left it.
    const auto shotsSince = [&](long since) {
        int shots = 0;
        char loaded = '-';
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t frameAt = line.find(" (frame ");
            if (line.rfind(game_ + " phase ", 0) != 0 || frameAt == std::string::npos ||
                std::atol(line.c_str() + frameAt + 8) < since)
                continue;
            const TMatch3Board seen = ParseMatch3Board(line.substr(0, frameAt));
            if (seen.read && loaded != '-' && seen.gun == '-')
                ++shots;
            if (seen.read)
                loaded = seen.gun;
        }
        return shots;
    };
    const struct {
        int x, y;
        const char* what;
    } widgets[] = {{100, 34, "the Map level caption"},
                   {kMoney[0], kMoney[1], "the money counter"},
                   {kEmptySlot[0], kEmptySlot[1], "an empty tool slot"}};
    for (const auto& widget : widgets) {
        const long at = Send(Match3Line(2, "click", widget.x, widget.y));
        ASSERT_NE(at, -1) << output;
        ASSERT_NE(WaitForFrame(at + 60), -1) << output;
        EXPECT_EQ(shotsSince(at), 0) << widget.what << "\n" << output;
        const TMatch3Board after = ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
        ASSERT_TRUE(after.read) << output;
        EXPECT_EQ(after.rows, b.rows) << widget.what;
        EXPECT_NE(after.gun, '-') << widget.what;
    }
    // No chip came onto the board's fourth row (the first the rows hanging from the top leave empty).
    const TScreenshot untouched = ShotNow();
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(ShowsDemoPicture(untouched, emptyCell, Match3CellX(column) - 28, Match3CellY(3) - 28))
            << "column " << column;

    // Held over the board's middle for four seconds, then let go.
    const long held = Send(Match3Line(2, "down", Match3CellX(4), Match3CellY(6)));
    ASSERT_NE(held, -1) << output;
    ASSERT_NE(WaitForFrame(held + 200), -1) << output;
    EXPECT_GE(shotsSince(held), 2) << output;
    const long let = Send(Match3Line(2, "up", Match3CellX(4), Match3CellY(6)));
    ASSERT_NE(let, -1) << output;
    ASSERT_NE(WaitForFrame(let + 60), -1) << output;
    const TMatch3Board fired = ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
    ASSERT_TRUE(fired.read) << output;
    EXPECT_NE(fired.rows, b.rows) << "the held shots landed";
    EXPECT_EQ(Finish(), 0) << output;
}

// The gun's button on a level that offers classic play: the classic board drains and the gun takes the
// play, with its chip waiting under the bottom row's cell nearest the pointer (the first: the pointer rests
// on the buttons left of the board) and no other chip on the board. The classic button then deals a full
// board again and the gun's chip goes with the gun: the bottom row's first cell shows the new board's own
// chip, and the trace holds no chip in the gun.
TEST_F(Match3LevelRun, TheClassicButtonTakesTheGunsWaitingChipAwayWithTheGun) {
    const int kClassicButton[2] = {240, 150}, kGunButton[2] = {240, 350};
    const char* const colours[] = {"red", "green", "blue", "yellow", "purple"};
    const auto chipFile = [&](char kind) {
        return std::string("Data/Maps/Demo/Match3/Pictures/chip_") + colours[kind - '0'] + ".png";
    };
    const auto showsChip = [&](const TScreenshot& shot, char kind, int column, int row) {
        if (kind < '0' || kind > '4')
            return ::testing::AssertionFailure() << "no chip of the level's kinds: " << kind;
        return ShowsImage(shot, ChipLook(chipFile(kind), 0), chipFile(kind), Match3CellX(column) - 26,
                          Match3CellY(row) - 26);
    };
    const std::string emptyCell = "Data/Maps/Demo/Match3/Pictures/cell_0.png";
    TMatch3Board b = StartLevel(0);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.type, 0) << "the level's offered type";
    b = CloseTutorialCard();
    ASSERT_TRUE(b.read) << output;

    // ---- the gun's button: an empty board, the gun's chip waiting under its first column ----
    long at = Send(Match3Line(2, "click", kGunButton[0], kGunButton[1]));
    ASSERT_NE(at, -1) << output;
    // The old board drains first, which takes longer than 20 frames.
    TMatch3Board gun = WaitForRest(at + 20);
    ASSERT_TRUE(gun.read) << output;
    ASSERT_EQ(gun.type, 4) << output;
    if (const long card = WaitForLine("shown tutorial_splash", at, 300); card != -1) {
        const long ticked = Send(Match3Line(2, "click", 600, 146));
        ASSERT_NE(WaitForLine("hidden tutorial_splash", ticked), -1) << output;
        gun = WaitForRest(ticked + 2);
        ASSERT_TRUE(gun.read && gun.type == 4) << output;
    }
    ASSERT_NE(gun.gun, '-') << "a chip waits in the gun\n" << output;
    // The pointer back over the buttons, where the gun's chip stands under the first column.
    ASSERT_NE(Send(Match3Line(2, "move", kClassicButton[0], kClassicButton[1]) + "+6 wait\n"), -1) << output;
    gun = ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_));
    ASSERT_TRUE(gun.read && gun.gun != '-') << output;
    const TScreenshot loaded = ShotNow();
    EXPECT_TRUE(showsChip(loaded, gun.gun, 0, 7)) << "the gun's chip under the first column";
    EXPECT_TRUE(ShowsDemoPicture(loaded, emptyCell, Match3CellX(7) - 28, Match3CellY(7) - 28))
        << "no chip under the last column";
    EXPECT_EQ(gun.rows[7], "........") << "the bottom row holds no chip of the board";

    // ---- the classic button: a full board again, and no chip left in the gun ----
    at = Send(Match3Line(2, "click", kClassicButton[0], kClassicButton[1]));
    ASSERT_NE(at, -1) << output;
    b = WaitForRest(at + 20);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 0) << output;
    EXPECT_EQ(b.gun, '-') << output;
    const TScreenshot classic = ShotNow();
    for (int column : {0, 1, 7})
        EXPECT_TRUE(showsChip(classic, b.At(column, 7), column, 7)) << column << ": the new board's chip";
    EXPECT_EQ(Finish(), 0) << output;
}

TEST_F(Match3LevelRun, TheRedChipsLevelIsWonByRunsOfRedChips) {
    // The red chips' gauge stands left of the board (40 x 120 at 120, 200): empty at the start, filled
    // from the bottom by each red chip found, full once the three are found.
    const std::string empty = "Data/Maps/Demo/Match3/Pictures/gauge_back.png";
    const std::string fill = "Data/Maps/Demo/Match3/Pictures/gauge_red.png";
    const TMatch3Board b = StartLevel(5);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.type, 0);
    EXPECT_FALSE(Won()) << "no red chip found yet\n" << output;
    const TScreenshot start = ShotNow();
    EXPECT_TRUE(ShowsImage(start, ReadDemoPicture(empty), empty, 120, 200));
    EXPECT_FALSE(ShowsImage(start, ReadDemoPicture(fill), fill, 120, 200));
    ASSERT_TRUE(PlayToWin(b, Match3Way("red"))) << output;
    const TScreenshot won = ShotNow();
    EXPECT_TRUE(ShowsImage(won, ReadDemoPicture(fill), fill, 120, 200));
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_NE(TraceFrame("match3 0 solved"), -1) << output;
}

TEST_F(Match3LevelRun, TheAcornLevelIsWonWhenTheAcornFallsOffTheBoard) {
    const TMatch3Board b = StartLevel(6);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.rows[0][3], '5') << "the acorn starts on the top row";
    ASSERT_TRUE(PlayToWin(b, Match3Way("acorn"))) << output;
    EXPECT_EQ(Finish(), 0) << output;
    for (const std::string& row : ParseMatch3Board(LastLineBeforeRead("match3 0 phase ")).rows)
        EXPECT_EQ(row.find('5'), std::string::npos) << "the acorn is gone";
}

TEST_F(Match3LevelRun, TheTwinsLevelIsWonWhenTheTwinsMeet) {
    const TMatch3Board b = StartLevel(8);
    ASSERT_TRUE(b.read) << output;
    // The twins stand where the level puts them, and no other chip of theirs is dealt.
    EXPECT_EQ(b.At(1, 2), '5') << output;
    EXPECT_EQ(b.At(5, 5), '6') << output;
    int twins = 0;
    for (const std::string& row : b.rows)
        twins += static_cast<int>(std::count(row.begin(), row.end(), '5') +
                                  std::count(row.begin(), row.end(), '6'));
    EXPECT_EQ(twins, 2);
    ASSERT_TRUE(PlayToWin(b, Match3Way("twins"), 20)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    const TMatch3Board last = ParseMatch3Board(LastLineBeforeRead("match3 0 phase "));
    for (const std::string& row : last.rows)
        EXPECT_EQ(row.find_first_of("56"), std::string::npos) << "the twins are gone";
}

// The first level of pairs a player plays has its own tutorial (tools/match3gen/match3gen.py): half a
// second into the level its balloon shows right of the board, the demo's balloon picture with the line that
// tells how the twins go, and two seconds later the balloon has gone.
TEST_F(Match3LevelRun, TheFirstLevelOfPairsShowsItsBalloonHalfASecondInForTwoSeconds) {
    ASSERT_TRUE(Start(kOntoTheMap, "QEL_MAX_FRAMES=40000")) << output;
    ASSERT_NE(WaitForLine("dialog global_map_dialog", 0), -1) << output;
    level_start_ = Send(Match3Line(2, "click", SpotX(8), SpotY(8)));
    const long begun = WaitForLine("playing 59 0 player 0", level_start_);
    ASSERT_NE(begun, -1) << output;
    const qelimage::Image back = ReadDemoPicture(kBalloonPicture);
    ASSERT_EQ(back.info.width, 256) << kBalloonPicture;
    // Below its line of text the balloon shows its picture unchanged.
    qelimage::Image below;
    below.info.width = 256;
    below.info.height = 192 - 112;
    for (int y = 112; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            below.pixels.push_back(back.pixels[static_cast<size_t>(y) * 256 + x]);
    auto balloonShown = [&](const TScreenshot& shot) {
        return ShowsImage(shot, below, kBalloonPicture, kBalloonAt[0], kBalloonAt[1] + 112);
    };
    const struct {
        long frame;
        bool shown;
        const char* when;
    } cases[] = {{begun + 15, false, "under half a second in"},
                 {begun + 25 + 10, true, "over half a second in"},
                 {begun + 25 + 90, true, "just under two and a half seconds in"},
                 {begun + 25 + 100 + 25, false, "three seconds in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ASSERT_GE(WaitForFrame(c.frame), c.frame - 1) << output;
        const TScreenshot shot = ShotNow();
        ASSERT_GT(shot.width, 0);
        EXPECT_EQ(static_cast<bool>(balloonShown(shot)), c.shown) << balloonShown(shot);
        EXPECT_EQ(static_cast<bool>(ShowsText(shot, kBalloonText, {kBalloonWords})), c.shown)
            << ShowsText(shot, kBalloonText, {kBalloonWords});
    }
}

TEST_F(Match3LevelRun, TheBonusLevelAndThenTheLevelOfEverythingAreWonInOneSpot) {
    const TMatch3Board b = StartLevel(9);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.bonuses.size(), 8u) << output;
    EXPECT_EQ(b.bonuses[5], "01000010") << "the hidden bonuses";
    EXPECT_EQ(b.bonuses[7], "00010000");
    ASSERT_TRUE(PlayToWin(b, Match3Way("bonus"))) << output;
    const long won = LineFrameSince(game_ + " solved", level_start_);
    ASSERT_NE(WaitForLine("dialog exit_splash", won), -1) << output;
    for (const std::string& row :
         ParseMatch3Board(LastLineBeforeRead(game_ + " phase ", level_start_)).bonuses)
        EXPECT_EQ(row, "00000000") << "every bonus found";

    // Continue: the spot's next level asks for its layered cell, its bonus and two red chips at once.
    game_ = "match3 1";
    level_start_ = Send(Match3Line(2, "click", 512, 444));
    TMatch3Board next = WaitForRest(level_start_ + 2);
    ASSERT_TRUE(next.read) << output;
    EXPECT_EQ(next.LayersAt(3, 5), 1) << output;
    EXPECT_TRUE(next.BonusAt(5, 7)) << output;
    // Its board lies on the bare panel: the layered cell shows its tile of one layer round its chip, a
    // plain cell no tile.
    const TScreenshot bare = ShotNow();
    EXPECT_TRUE(ShowsCellTile(bare, "cell_1", 3, 5));
    EXPECT_FALSE(ShowsCellTile(bare, "cell_0", 0, 0));
    EXPECT_FALSE(ShowsCrack(bare, 3, 5)) << "no crack before the layer goes";
    // The divide arrow shows under the board (its shaft bright green over the dark wood). While it shows,
    // chips of a column or a row split by gaps are neighbours; this board has no gap, so two chips of a
    // column or a row with a chip between them are not: a click on the second takes it in place of the
    // first, and no move is made. The arrow comes half a second into play and takes two and a half more to
    // show at full strength.
    ASSERT_NE(Send("+160 wait\n"), -1) << output;
    const TScreenshot arrowShot = ShotNow();
    int red = 0, green = 0, blue = 0;
    ASSERT_TRUE(arrowShot.Pixel(505, 600, &red, &green, &blue));
    EXPECT_GT(green, 170) << red << "," << green << "," << blue;
    EXPECT_LT(red, 150) << red << "," << green << "," << blue;
    // The swap is the one that takes most red chips. A run through a layered cell takes the cell's layer
    // and leaves its chip, which sends no bomb; and the crate keeps its layer for the bomb dropped on it
    // below, so a run through the crate is not the one.
    const std::optional<TMatch3Best> swap =
        BestClassicSwap(next, "01234", [](const TMatch3Board& after, const TCells& cells) {
            int value = 0;
            for (const auto& [c, r] : cells) {
                if (c == kCrate[0] && r == kCrate[1])
                    return 0;
                if (after.LayersAt(c, r) == 0)
                    value += after.At(c, r) == '0' ? 10 : 1;
            }
            return value;
        });
    ASSERT_TRUE(swap.has_value()) << output;
    ASSERT_GE(swap->value, 30) << "a run of red chips\n" << output;
    // Two chips apart from the swap's first chip, in its column and in its row, on plain cells.
    const int apartRow = swap->r1 >= 2 ? swap->r1 - 2 : swap->r1 + 2;
    const int apartColumn = swap->c1 >= 2 ? swap->c1 - 2 : swap->c1 + 2;
    ASSERT_EQ(next.LayersAt(swap->c1, apartRow) + next.LayersAt(apartColumn, swap->r1), 0) << output;
    const int scoreBefore = next.score, movesBefore = next.moves;
    // A move's shots: one every 20 frames of its first 140, while the board settles.
    std::string shots;
    for (int frame = 20; frame <= 140; frame += 20)
        shots += "+" + std::to_string(frame) + " shot\n";
    next = Play(Match3Line(2, "click", Match3CellX(swap->c1), Match3CellY(apartRow)) +
                    Match3Line(12, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)) +
                    Match3Line(22, "click", Match3CellX(apartColumn), Match3CellY(swap->r1)) +
                    Match3Line(32, "click", Match3CellX(swap->c1), Match3CellY(swap->r1)),
                33);
    ASSERT_TRUE(next.read) << output;
    EXPECT_EQ(next.moves, movesBefore) << "no swap of chips two cells apart\n" << output;
    EXPECT_EQ(next.score, scoreBefore) << output;
    // The click on the swap's second chip swaps it with the first, the one taken last.
    long moveAt = Probe();
    next = Play(Match3Line(2, "click", Match3CellX(swap->c2), Match3CellY(swap->r2)) + shots, 141);
    ASSERT_TRUE(next.read) << output;
    EXPECT_EQ(next.moves, movesBefore + 1) << output;
    EXPECT_GT(next.score, scoreBefore) << "the swap made its run\n" << output;
    // Its red chips carry a special bonus: each red of that run sends a bomb to the bomb's place in the
    // level's inventory, which showed no bomb before.
    const std::string bomb = "Data/Maps/Demo/Match3/Pictures/tool_bomb.png";
    EXPECT_FALSE(ShowsDemoPicture(arrowShot, bomb, kBombPlace[0], kBombPlace[1])) << "no bomb yet";
    ASSERT_NE(WaitForFrame(Probe() + 200), -1) << output;
    EXPECT_GE(Bombs(), 3) << output;
    EXPECT_TRUE(ShowsDemoPicture(ShotNow(), bomb, kBombPlace[0], kBombPlace[1])) << "the bombs came";
    // A bomb dragged out of its place onto the crate takes the crate's layer with the chips round it, and
    // the player holds one bomb fewer (before the reds it took send theirs).
    next = WaitForRest(Probe());
    ASSERT_TRUE(next.read) << output;
    ASSERT_EQ(next.LayersAt(kCrate[0], kCrate[1]), 1) << output;
    const int bombs = Bombs();
    const auto [drag, dragLength] = ToolDragMove(0, kCrate[0], kCrate[1]);
    const long dragAt = Probe();
    next = Play(drag, dragLength);
    ASSERT_TRUE(next.read) << output;
    EXPECT_EQ(next.LayersAt(kCrate[0], kCrate[1]), 0) << output;
    EXPECT_NE(LineFrameSince("inventory bomb " + std::to_string(bombs - 1), dragAt), -1) << output;
    // The move that takes the layer (that swap or a later one): the cell shows its crack over the chip
    // while the board settles.
    const TMatch3Chooser everything = Match3Way("everything");
    for (int move = 0; move < 60 && next.read && next.LayersAt(3, 5) > 0 && !Won(); ++move) {
        const auto [lines, length] = everything(next);
        ASSERT_FALSE(lines.empty()) << output;
        moveAt = Probe();
        next = Play(lines + shots, std::max(length, 141));
    }
    ASSERT_TRUE(next.read) << output;
    ASSERT_EQ(next.LayersAt(3, 5), 0) << output;
    EXPECT_TRUE(AnyShotShowsCrack(moveAt, 3, 5)) << "the cell cracks as its layer goes";
    ASSERT_TRUE(PlayToWin(next, everything)) << output;
    EXPECT_EQ(Finish(), 0) << output;
    const TMatch3Board last = ParseMatch3Board(LastLineBeforeRead("match3 1 phase "));
    EXPECT_EQ(last.LayersAt(3, 5), 0) << output;
    EXPECT_FALSE(last.BonusAt(5, 7)) << output;
}

// The dead-ends level: a board of five by five that nothing refills, with two alpha cells, whose chips are
// never in a run (tools/match3gen/match3gen.py). The moves read from the board leave those chips alone, so
// the board is dead once no run can be made without them, and the game must see it so too.
// On a board that nothing refills, a selected chip beside an emptied cell steps into it when the cell is
// clicked: it leaves its column, whose top cell stays empty, and falls down the other one to the chips there.
TEST_F(Match3LevelRun, ASelectedChipStepsIntoTheEmptyCellBesideIt) {
    ASSERT_TRUE(Start(kOntoTheMap, "QEL_MAX_FRAMES=40000")) << output;
    ASSERT_NE(WaitForLine("dialog global_map_dialog", 0), -1) << output;
    level_start_ = Send(Match3Line(2, "click", 771 + 32, 574 + 32));
    TMatch3Board b = WaitForRest(level_start_ + 2, false);
    ASSERT_TRUE(b.read) << output;
    b = CloseTutorialCard(false);
    ASSERT_TRUE(b.read) << output;
    const auto anyRun = [](const TMatch3Board&, const TCells& cells) {
        return static_cast<int>(cells.size());
    };
    const auto move = ClassicMove(b, "0123", anyRun);
    ASSERT_FALSE(move.first.empty()) << output;
    b = WaitForRest(Send(move.first) + move.second + 2, false);
    ASSERT_TRUE(b.read) << output;
    // The top chip of a column beside an emptied cell of the next column (no alpha cell on its way).
    auto empties = [&](int column) {
        int n = 0;
        while (n < b.Rows() && b.At(column, n) == '.')
            ++n;
        return n;
    };
    int from = -1, to = -1;
    for (int c = 0; c < b.Columns() && from == -1; ++c)
        for (const int d : {1, -1}) {
            const int top = empties(c), next = c + d;
            if (top < b.Rows() && next >= 0 && next < b.Columns() && b.At(next, top) == '.' &&
                !b.AlphaAt(c, top) && !b.AlphaAt(next, top) && !b.AlphaAt(next, empties(next) - 1)) {
                from = c, to = next;
                break;
            }
        }
    ASSERT_NE(from, -1) << "a chip beside an emptied cell\n" << output;
    const int row = empties(from), landing = empties(to) - 1;
    const char kind = b.At(from, row);
    const char* const colours[] = {"red", "green", "blue", "yellow"};
    const std::string chip =
        std::string("Data/Maps/Demo/Match3/Pictures/chip_") + colours[kind - '0'] + ".png";
    // The chip keeps its selection: it is drawn lit.
    const qelimage::Image lit = ChipLook(chip, 1);
    const char* const emptyCell = "Data/Maps/Demo/Match3/Pictures/cell_0.png";
    const TScreenshot before = ShotNow();
    EXPECT_TRUE(ShowsDemoPicture(before, emptyCell, Match3CellX(to) - 28, Match3CellY(landing) - 28))
        << "the cell the chip lands on is empty";
    const long at = Send(Match3Line(2, "click", Match3CellX(from), Match3CellY(row)) +
                         Match3Line(12, "click", Match3CellX(to), Match3CellY(row)));
    ASSERT_NE(at, -1) << output;
    const TMatch3Board after = WaitForRest(at + 14, false);
    ASSERT_TRUE(after.read) << output;
    // The pointer leaves the board, so that neither it nor the zoom of the chip under it is in the picture.
    ASSERT_NE(Send(Match3Line(2, "move", 150, 420) + "+30 wait\n"), -1) << output;
    EXPECT_EQ(after.At(from, row), '.') << "the chip left its column\n" << output;
    EXPECT_EQ(after.At(to, landing), kind) << "and fell down the next one\n" << output;
    EXPECT_EQ(after.score, b.score) << "a step takes nothing";
    const TScreenshot shot = ShotNow();
    EXPECT_TRUE(ShowsDemoPicture(shot, emptyCell, Match3CellX(from) - 28, Match3CellY(row) - 28))
        << "its cell stands empty";
    EXPECT_TRUE(ShowsImage(shot, lit, chip, static_cast<float>(Match3CellX(to) - 26),
                           static_cast<float>(Match3CellY(landing) - 26)))
        << "the chip lies on its new cell";
    EXPECT_EQ(Finish(), 0) << output;
}

TEST_F(Match3LevelRun, ADeadBoardOpensTheRestartSplashAndIsDealtAgainWithAMove) {
    ASSERT_TRUE(Start(kOntoTheMap, "QEL_MAX_FRAMES=40000")) << output;
    ASSERT_NE(WaitForLine("dialog global_map_dialog", 0), -1) << output;
    level_start_ = Send(Match3Line(2, "click", 771 + 32, 574 + 32));
    TMatch3Board b = WaitForRest(level_start_ + 2, false);
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.Rows(), 5);
    ASSERT_EQ(b.Columns(), 5);
    EXPECT_EQ(b.AlphaCells(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}})) << output;
    const auto anyRun = [](const TMatch3Board&, const TCells& cells) {
        return static_cast<int>(cells.size());
    };
    // Swaps until none is left; the emptied cells stay empty.
    int moves = 0;
    long lastSwap = level_start_;
    for (auto move = ClassicMove(b, "0123", anyRun); !move.first.empty();
         move = ClassicMove(b, "0123", anyRun)) {
        ASSERT_LT(++moves, 30) << output;
        const std::vector<std::string> before = b.rows;
        lastSwap = Send(move.first);
        b = WaitForRest(lastSwap + move.second + 2, false);
        ASSERT_TRUE(b.read) << output;
        ASSERT_NE(b.rows, before) << "the swap made a run" << output;
    }
    int empty = 0;
    for (const std::string& row : b.rows)
        empty += static_cast<int>(std::count(row.begin(), row.end(), '.'));
    EXPECT_GE(empty, 3 * moves) << output;

    // With no move left the splash opens over the board: its frame and dark panel in the picture. It can
    // open before the board at rest is read, so it is looked for from the last swap on.
    const long open = WaitForLine("dialog restart_splash", lastSwap);
    ASSERT_NE(open, -1) << output;
    Send("+2 shot\n");
    // "shot frame<N>.jpg (frame F)": the picture is in the file once frame N has drawn.
    std::string shotFile;
    long shotFrame = -1;
    for (long now = Probe(); now != -1 && now < open + 600; now = Probe()) {
        const size_t at = output.find("\nshot frame", output.find("dialog restart_splash"));
        if (at != std::string::npos && shotFile.empty()) {
            shotFile = output.substr(at + 6, output.find(' ', at + 6) - (at + 6));
            shotFrame = std::atol(output.c_str() + at + 11);
        }
        if (shotFrame != -1 && now > shotFrame + 1)
            break;
    }
    ASSERT_FALSE(shotFile.empty()) << output;
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / shotFile, &shot)) << shotFile << output;
    const auto near = [&shot](int x, int y, int r, int g, int bl, int tolerance) {
        int pr = 0, pg = 0, pb = 0;
        if (!shot.Pixel(x, y, &pr, &pg, &pb))
            return false;
        return std::abs(pr - r) + std::abs(pg - g) + std::abs(pb - bl) <= tolerance;
    };
    EXPECT_TRUE(near(263, 300, 170, 140, 90, 45)) << "the splash's left frame";
    EXPECT_TRUE(near(760, 300, 170, 140, 90, 45)) << "the splash's right frame";
    // The board's bottom row lies under the panel, below its texts: dark brown, chips or not.
    for (int column = 0; column < 5; ++column)
        EXPECT_TRUE(near(Match3CellX(column), Match3CellY(4), 40, 30, 24, 45)) << column;

    // Its button deals the board again: the old board drains, the new one holds a chip on every cell
    // and a move, the counters start over.
    const long pressed = PressDealAgain(open);
    ASSERT_NE(pressed, -1) << output;
    EXPECT_NE(WaitForLine("dialog none", pressed), -1) << output;
    b = WaitForRest(pressed + 2, false);
    ASSERT_TRUE(b.read) << output;
    EXPECT_FALSE(LastLineBeforeRead(game_ + " phase 1 ", pressed).empty())
        << "the old board drained" << output;
    for (const std::string& row : b.rows)
        EXPECT_EQ(row.find_first_not_of("0123"), std::string::npos) << row;
    EXPECT_EQ(b.moves, 0);
    const auto again = ClassicMove(b, "0123", anyRun);
    ASSERT_FALSE(again.first.empty()) << "the new deal leaves a move" << output;

    // Play goes on on the new board.
    const TMatch3Board after = WaitForRest(Send(again.first) + again.second + 2, false);
    ASSERT_TRUE(after.read) << output;
    int cleared = 0;
    for (const std::string& row : after.rows)
        cleared += static_cast<int>(std::count(row.begin(), row.end(), '.'));
    EXPECT_GE(cleared, 3) << output;
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
