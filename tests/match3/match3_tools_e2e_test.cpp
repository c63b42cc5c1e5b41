// The match-3 tools level in the running program (tools/match3gen/match3gen.py, the eighth spot of the
// map's bottom row): the board is turned right and back left with its buttons and stays where it stood;
// the level is switched to the group type, so its board drains and a new one is dealt; groups taken over
// the top rows uncover the five tools hidden there, each flying into the level's inventory strip; each
// tool is dragged out of the strip onto the board and used up; then the level is won and its board
// collapses. The level's inventory keeps a fixed place for each tool: empty, each place shows its own
// picture; a tool found shows in its own place, whatever the order the tools came in, and is dragged out
// from there; a tool used up leaves its place's picture. The test reads the board from the trace whenever it
// rests and chooses its clicks from it.
// The deals come from the run's seeded generator and the run stands still while the test thinks, so every
// run plays the same game. A board left without a group, or a score that could reach the level's goal
// before the tools are used, is dealt again by a switch to the classic type and back, which sets the score to
// 0 and keeps the tools found.
#include "fixtures/followed_run.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// From a new profile onto the location map and the tools level's spot: its board rests from frame 691 on.
const char* const kOpening = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                             "560 click 73 606\n";
const int kFirstRest = 700;
// The turn buttons: right at frame 740, left at 840, each turn over within 40 frames.
const char* const kTurns = "740 click 830 320\n840 click 780 320\n";
const int kRightTurn = 740, kTurnedShot = 800, kUprightShot = 900;
// The board: 8 x 8 cells of 56 from the corner (288, 120); it turns about its middle (512, 344).
const int kCell = 56;
int CellX(int column) {
    return 288 + kCell * column + kCell / 2;
}
int CellY(int row) {
    return 120 + kCell * row + kCell / 2;
}
// The classic and group types' buttons, and the level's inventory strip: the top left corner of its first
// place, the places 64 apart, a tool's picture 48 x 48 drawn at its place's corner. Each tool's place is its
// order in tools/match3gen/match3gen.py.
const int kClassicButton[2] = {240, 150};
const int kGroupButton[2] = {240, 200};
const int kFirstPlace[2] = {220, 610};
const int kPlaceStep = 64, kToolSize = 48;
const char* const kTools[5] = {"bomb", "rocket", "tri", "color_destroy", "destroyer"};
int PlaceOf(const std::string& tool) {
    for (int place = 0; place < 5; ++place)
        if (tool == kTools[place])
            return place;
    return -1;
}
// The level's goal (tools/match3gen/match3gen.py), and the most that one group while the tools are sought,
// and one tool with the group under its drop, can score: a group of 38 chips, a tool taking 25 chips twice.
const int kGoal = 8000, kGroupAtMost = 2000, kToolAtMost = 3000;

std::string Line(int frame, const std::string& verb, int x, int y) {
    return "+" + std::to_string(frame) + " " + verb + " " + std::to_string(x) + " " + std::to_string(y) +
           "\n";
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '/');)
        parts.push_back(part);
    return parts;
}

// One line of the board in the trace.
struct TBoard {
    bool read = false, rest = false, collapsing = false;
    int phase = -1, type = -1, turn = -1, score = 0;
    std::vector<std::string> rows, bonuses;
    char At(int c, int r) const {
        return r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 && c < static_cast<int>(rows[r].size())
                   ? rows[r][c]
                   : '#';
    }
    bool Bonus(int c, int r) const {
        return r < static_cast<int>(bonuses.size()) && c < static_cast<int>(bonuses[r].size()) &&
               bonuses[r][c] == '1';
    }
    int BonusesLeft() const {
        int n = 0;
        for (const std::string& row : bonuses)
            n += static_cast<int>(std::count(row.begin(), row.end(), '1'));
        return n;
    }
    std::string Kinds() const {
        std::string all;
        for (const std::string& row : rows)
            all += row;
        std::sort(all.begin(), all.end());
        return all;
    }
};

TBoard ParseBoard(const std::string& line) {
    TBoard b;
    std::istringstream words(line);
    std::string word;
    words >> word >> word; // "match3 0"
    while (words >> word) {
        if (word == "phase")
            words >> b.phase;
        else if (word == "type")
            words >> b.type;
        else if (word == "turn")
            words >> b.turn;
        else if (word == "score")
            words >> b.score;
        else if (word == "rest")
            b.rest = true;
        else if (word == "collapsing")
            b.collapsing = true;
        else if (word == "bonus" && words >> word)
            b.bonuses = Split(word);
        else if (word == "board" && words >> word)
            b.rows = Split(word);
    }
    b.read = b.rows.size() == 8 && b.bonuses.size() == 8;
    return b;
}

// The groups of three or more like chips joined side by side, each as its cells.
std::vector<std::vector<std::pair<int, int>>> Groups(const TBoard& b) {
    std::vector<std::vector<std::pair<int, int>>> groups;
    std::set<std::pair<int, int>> seen;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const char k = b.At(c, r);
            if (k < '0' || k > '9' || seen.count({c, r}))
                continue;
            std::vector<std::pair<int, int>> group{{c, r}}, open{{c, r}};
            seen.insert({c, r});
            while (!open.empty()) {
                const auto [oc, orow] = open.back();
                open.pop_back();
                for (const auto& [dc, dr] :
                     {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const std::pair<int, int> next{oc + dc, orow + dr};
                    if (b.At(next.first, next.second) != k || seen.count(next))
                        continue;
                    seen.insert(next);
                    group.push_back(next);
                    open.push_back(next);
                }
            }
            if (group.size() >= 3)
                groups.push_back(group);
        }
    return groups;
}

struct TRgb {
    int r = 0, g = 0, b = 0;
};

// Whether the shot shows a picture of the level's folder with its top left corner at (left, top).
::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, int left, int top) {
    return ShowsDemoPicture(shot, "Data/Maps/Demo/Match3/Pictures/" + file, left, top);
}

// The top left corner of a place of the level's inventory.
int PlaceX(int place) {
    return kFirstPlace[0] + kPlaceStep * place;
}

class Match3ToolsRun : public FollowedRunTest {
protected:
    // Every board line of the trace with its frame.
    std::vector<std::pair<long, TBoard>> Boards() const {
        std::vector<std::pair<long, TBoard>> boards;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" (frame ");
            if (line.rfind("match3 0 phase ", 0) == 0 && at != std::string::npos)
                boards.emplace_back(std::atol(line.c_str() + at + 8), ParseBoard(line.substr(0, at)));
        }
        return boards;
    }
    // The board once it rests, full, at a frame of `after` or later; unread when the level is won first,
    // the program ended or 3000 frames went by. The program plays on to `after` at once, and from there
    // is looked at every 8 frames: a board at rest stays so until the next move.
    TBoard WaitForRest(long after) {
        for (long frame = WaitForFrame(after);; frame = Send("+8 wait\n")) {
            if (frame < 0 || frame > after + 3000 || Won())
                return TBoard();
            const TBoard b = ParseBoard(LastLineBeforeRead("match3 0 phase "));
            bool full = b.read;
            for (const std::string& row : b.rows)
                full = full && row.find_first_of(".*") == std::string::npos;
            if (frame >= after && full && b.rest && b.phase == 0)
                return b;
        }
    }
    bool Won() const { return LineFrameSince("match3 0 solved", 0) != -1; }
    // The level opened from a new profile and switched to the group type: its first group board at rest;
    // unread when the program did not start or the board did not come.
    TBoard StartOnTheGroupBoard() {
        if (!Start(kOpening, "QEL_MAX_FRAMES=40000") || !WaitForRest(kFirstRest).read)
            return TBoard();
        return SwitchType(kGroupButton, 1);
    }
    // Switches the type with its button; the new board once it rests, unread when none of that type did.
    TBoard SwitchType(const int button[2], int type) {
        const long at = Send(Line(2, "click", button[0], button[1]));
        // The drain alone takes longer than the 20 frames waited for first.
        const TBoard b = at < 0 ? TBoard() : WaitForRest(at + 20);
        return b.read && b.type == type ? b : TBoard();
    }
    // A new group board with the score at 0: to the classic type and back.
    TBoard DealAgain() {
        ++deals;
        return SwitchType(kClassicButton, 0).read ? SwitchType(kGroupButton, 1) : TBoard();
    }
    // Takes the group worth most: a chip on a hidden tool a hundred, a chip under one (it brings the tool's
    // cell a new chip) ten, any other chip one. A board without a group is dealt again.
    TBoard TakeGroup(const TBoard& b) {
        int best = -1;
        std::pair<int, int> at;
        for (const auto& group : Groups(b)) {
            int value = 0;
            for (const auto& [c, r] : group) {
                bool under = false;
                for (int above = 0; above < r; ++above)
                    under = under || b.Bonus(c, above);
                value += b.Bonus(c, r) ? 100 : under ? 10 : 1;
            }
            if (value > best)
                best = value, at = group.front();
        }
        if (best < 0)
            return DealAgain();
        const long sent = Send(Line(2, "move", CellX(at.first), CellY(at.second)) +
                               Line(12, "click", CellX(at.first), CellY(at.second)));
        return sent < 0 ? TBoard() : WaitForRest(sent + 15);
    }
    // The chip kind drawn at a point of a screenshot: the nearest of the five chip colours.
    static char KindAt(const TScreenshot& shot, int x, int y) {
        const TRgb colours[] = {{210, 60, 50}, {60, 170, 80}, {60, 110, 215}, {235, 200, 50}, {150, 80, 190}};
        TRgb c;
        if (!shot.Pixel(x, y, &c.r, &c.g, &c.b))
            return '?';
        int best = -1, distance = 1 << 30;
        for (int k = 0; k < 5; ++k) {
            const int d =
                std::abs(c.r - colours[k].r) + std::abs(c.g - colours[k].g) + std::abs(c.b - colours[k].b);
            if (d < distance)
                distance = d, best = k;
        }
        // A pixel far from every chip colour shows no chip (the wood round the board, a cell's stone).
        return distance < 150 ? static_cast<char>('0' + best) : '-';
    }

    // The places of the inventory: each shows the tool's picture over its place's where the player holds
    // the tool, else the place's picture alone.
    void ExpectPlaces(const TScreenshot& shot, const std::vector<std::string>& held,
                      const std::string& when) {
        for (int place = 0; place < 5; ++place) {
            const std::string tool = kTools[place];
            const bool holds = std::count(held.begin(), held.end(), tool) > 0;
            if (holds)
                EXPECT_TRUE(ShowsPicture(shot, "tool_" + tool + ".png", PlaceX(place), kFirstPlace[1]))
                    << when << ": " << tool << " in its place";
            else
                EXPECT_TRUE(ShowsPicture(shot, "tool_" + tool + "_place.png", PlaceX(place), kFirstPlace[1]))
                    << when << ": the empty place of " << tool;
        }
    }

    int deals = 0;
};

TEST_F(Match3ToolsRun, TheBoardTurnsBothWaysWithItsPlacesEmptyAndTheTypeSwitchDealsAnew) {
    ASSERT_TRUE(Start(std::string(kOpening) + kTurns,
                      "QEL_MAX_FRAMES=40000 QEL_SCREENSHOTS=" + std::to_string(kTurnedShot) + "," +
                          std::to_string(kUprightShot)))
        << output;

    // ---- the turns ----
    TBoard upright = WaitForRest(kUprightShot + 2);
    ASSERT_TRUE(upright.read) << output;
    TBoard before, right;
    for (const auto& [frame, b] : Boards()) {
        if (frame < kRightTurn && b.rest && b.read)
            before = b;
        if (frame > kRightTurn && frame < kTurnedShot && b.rest && b.turn == 3)
            right = b;
    }
    ASSERT_TRUE(before.read) << "the board rests before the right turn\n" << output;
    EXPECT_EQ(before.turn, 0);
    ASSERT_TRUE(right.read) << "the right turn is over by the first picture\n" << output;
    EXPECT_EQ(right.rows, before.rows) << "a turn moves no chip within the board";
    EXPECT_EQ(upright.turn, 0) << "the left turn brings it back";
    EXPECT_EQ(upright.rows, before.rows);
    // In the pictures the board stands where it stood: turned right, the cell (c, r) shows at screen
    // column 7 - r and row c; upright again, at (c, r). The top screen row is left out: the type card
    // covers part of it.
    TScreenshot turned, back;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(kTurnedShot) + ".jpg"), &turned));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(kUprightShot) + ".jpg"), &back));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const char k = before.At(c, r);
            if (c > 0) {
                EXPECT_EQ(KindAt(turned, CellX(7 - r) + 8, CellY(c) + 8), k)
                    << "turned, cell " << c << "," << r;
            }
            if (r > 0) {
                EXPECT_EQ(KindAt(back, CellX(c) + 8, CellY(r) + 8), k) << "upright, cell " << c << "," << r;
            }
        }

    // ---- the inventory: its five places, each with its own picture, before any tool is found ----
    ASSERT_TRUE(InventoryItems().empty()) << output;
    ExpectPlaces(back, {}, "empty");

    // ---- the type switch: the old board drains away and a new one is dealt ----
    const long switched = Probe();
    TBoard b = SwitchType(kGroupButton, 1);
    ASSERT_TRUE(b.read) << output;
    EXPECT_EQ(b.score, 0);
    std::set<int> phases;
    for (const auto& [frame, line] : Boards())
        if (frame >= switched)
            phases.insert(line.phase);
    EXPECT_EQ(phases, (std::set<int>{0, 1, 2, 3})) << "drain, cross-fade, settle, play\n" << output;
    EXPECT_EQ(b.BonusesLeft(), 5);
    EXPECT_EQ(Finish(), 0) << output;
}

TEST_F(Match3ToolsRun, EachToolComesOutIntoItsOwnPlaceAndIsUsedOnceFromThere) {
    TBoard b = StartOnTheGroupBoard();
    ASSERT_TRUE(b.read) << output;
    ASSERT_EQ(b.BonusesLeft(), 5);

    // ---- the five tools come out from under their cells ----
    for (int move = 0; move < 80 && b.read && InventoryItems().size() < 5; ++move)
        b = b.score + kGroupAtMost < kGoal ? TakeGroup(b) : DealAgain();
    ASSERT_TRUE(b.read) << output;
    // The last tool may still be flying to the strip.
    for (long frame = Probe(), until = frame + 300;
         frame != -1 && frame < until && InventoryItems().size() < 5; frame = Probe()) {
    }
    std::vector<std::string> items = InventoryItems();
    ASSERT_EQ(std::set<std::string>(items.begin(), items.end()),
              (std::set<std::string>{"bomb", "color_destroy", "destroyer", "rocket", "tri"}))
        << output;
    EXPECT_EQ(b.BonusesLeft(), 0);

    // Each tool shows in its own place, whatever the order in which they came (the last one once it has
    // flown there).
    Send("+100 wait\n");
    ExpectPlaces(ShotNow(), items,
                 "all found, in the order " + items[0] + " " + items[1] + " " + items[2] + " " + items[3] +
                     " " + items[4]);

    // ---- each tool dragged from its place onto the board, in the order they came ----
    const std::map<std::string, std::pair<int, int>> dropAt = {{"bomb", {3, 3}},
                                                               {"rocket", {3, 2}},
                                                               {"tri", {4, 4}},
                                                               {"color_destroy", {2, 5}},
                                                               {"destroyer", {4, 3}}};
    for (int used = 0; used < 5; ++used) {
        items = InventoryItems();
        ASSERT_EQ(items.size(), static_cast<size_t>(5 - used)) << output;
        const std::string tool = items.front();
        const auto [c, r] = dropAt.at(tool);
        if (b.score + kToolAtMost >= kGoal)
            b = DealAgain();
        ASSERT_TRUE(b.read) << output;
        const TBoard was = b;
        const long at =
            Send(Line(2, "click", PlaceX(PlaceOf(tool)) + kToolSize / 2, kFirstPlace[1] + kToolSize / 2) +
                 Line(8, "move", CellX(c), CellY(r)) + Line(14, "move", CellX(c) + 2, CellY(r)) +
                 Line(20, "click", CellX(c), CellY(r)));
        ASSERT_NE(at, -1) << output;
        ASSERT_NE(WaitForLine("inventory " + tool + " gone", at), -1) << tool << "\n" << output;
        b = WaitForRest(at + 22);
        ASSERT_TRUE(b.read) << tool << "\n" << output;
        const std::vector<std::string> left = InventoryItems();
        EXPECT_EQ(std::count(left.begin(), left.end(), tool), 0) << tool;
        EXPECT_EQ(left.size(), static_cast<size_t>(4 - used)) << "one item used: " << tool;
        // The first tool used leaves its place empty, the others stay in theirs.
        if (used == 0)
            ExpectPlaces(ShotNow(), left, tool + " used");
        if (tool == "color_destroy") {
            // The chips change places in pairs: the same chips, another board, nothing cleared.
            EXPECT_EQ(b.Kinds(), was.Kinds()) << output;
            EXPECT_NE(b.rows, was.rows) << output;
            EXPECT_EQ(b.score, was.score) << output;
        } else {
            EXPECT_GT(b.score, was.score) << tool << " clears chips\n" << output;
        }
    }

    EXPECT_FALSE(Won()) << "the board was dealt again before the goal could be reached";
    RecordProperty("deals_again", deals);
    EXPECT_EQ(Finish(), 0) << output;
}

TEST_F(Match3ToolsRun, TheLevelWonWithGroupsCollapsesItsBoardUnderTheResults) {
    TBoard b = StartOnTheGroupBoard();
    ASSERT_TRUE(b.read) << output;

    // ---- the level is won with groups, and its board collapses under the results ----
    for (int move = 0; move < 200 && !Won(); ++move) {
        b = TakeGroup(b);
        ASSERT_TRUE(b.read || Won()) << output;
    }
    ASSERT_TRUE(Won()) << output;
    // Noted for a reader of a failed run: how often the board was dealt again.
    RecordProperty("deals_again", deals);
    const long won = LineFrameSince("match3 0 solved", 0);
    long collapsed = -1;
    for (long waited = Probe(); collapsed == -1 && waited != -1 && waited < won + 1500; waited = Probe()) {
        for (const auto& [frame, line] : Boards())
            if (frame >= won && line.collapsing && collapsed == -1)
                collapsed = frame;
    }
    ASSERT_NE(collapsed, -1) << output;
    // Play goes on for 1.2 s of the results before the chips drain: 60 frames of 20 ms.
    EXPECT_GT(collapsed, won + 60) << output;
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
