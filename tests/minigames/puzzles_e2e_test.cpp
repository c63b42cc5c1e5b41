// The puzzle room in the running program: a new player chooses its spot on the location map and plays its
// eleven board puzzles and its jigsaw one after the other, each a scene of its own, with clicks and drags
// at the places the demo's descriptions give (tools/puzzlegen/puzzlegen.py). Input in a game's first moments
// is ignored where the game waits, the hint button shows its unavailable look until the game is won, and each
// won game leads to the next.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// From a new profile onto the location map, then a click on the puzzle room's spot.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kPuzzleSpot[2] = {219, 364};
// Where each game starts: the first when the spot's click has faded the map out, each later one two frames
// after the win of the one before under the moves below (the run checks these frames).
const int kStarts[12] = {604, 756, 1106, 1174, 1346, 1696, 1790, 1901, 1989, 2072, 2186, 2289};

using TPoint = std::pair<int, int>;

namespace fs = std::filesystem;

// The demo's data folder beside the program.
fs::path DemoData() {
    return fs::path(QEL_GAME_PROGRAM).parent_path() / "Data";
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number in the text after the tag (as "<x>" after "<position>"), -1 without it.
int NumberAfter(const std::string& text, const std::string& outer, const std::string& tag) {
    const size_t at = text.find(outer);
    const size_t value = at == std::string::npos ? at : text.find(tag, at);
    return value == std::string::npos ? -1 : std::atoi(text.c_str() + value + tag.size());
}

// The jigsaw's pieces as its cut makes them, from its mask: each 4-connected region of coloured pixels
// with its ring of uncoloured ones, keyed by the region's corner; the value is the piece's centre on the
// screen when it lies on its place (the corner plus half the piece, which is the region less its ring).
std::map<TPoint, TPoint> JigsawHomes(const fs::path& maskFile, TPoint picture) {
    std::map<TPoint, TPoint> homes;
    const std::string bytes = ReadWhole(maskFile);
    qelimage::Image mask;
    if (!qelimage::Decode(bytes.data(), bytes.size(), &mask))
        return homes;
    const int w = mask.info.width, h = mask.info.height;
    auto coloured = [&](int i) {
        const uint32_t p = mask.pixels[static_cast<size_t>(i)];
        return (p >> 16 & 0xFF) > 0 && (p >> 8 & 0xFF) > 0 && (p & 0xFF) > 0;
    };
    std::vector<int> taken(static_cast<size_t>(w) * h, 0), queued(static_cast<size_t>(w) * h, 0);
    int region = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!coloured(start) || taken[static_cast<size_t>(start)])
            continue;
        ++region;
        std::vector<int> queue = {start};
        queued[static_cast<size_t>(start)] = region;
        int left = w, top = h, right = 0, bottom = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head], x = i % w, y = i / w;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
            bottom = std::max(bottom, y);
            taken[static_cast<size_t>(i)] = 1;
            if (!coloured(i))
                continue;
            for (auto [nx, ny] : {TPoint{x + 1, y}, TPoint{x - 1, y}, TPoint{x, y + 1}, TPoint{x, y - 1}})
                if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                    queued[static_cast<size_t>(ny * w + nx)] != region) {
                    queued[static_cast<size_t>(ny * w + nx)] = region;
                    queue.push_back(ny * w + nx);
                }
        }
        homes[{left, top}] = {picture.first + left + (right - left - 1) / 2,
                              picture.second + top + (bottom - top - 1) / 2};
    }
    return homes;
}

class PuzzleRoomRun : public GameRunTest {
protected:
    void Click(int frame, TPoint at) {
        script += std::to_string(frame) + " click " + std::to_string(at.first) + " " +
                  std::to_string(at.second) + "\n";
    }
    // Presses on the first point, moves through the others three frames apart and lets go on the last;
    // answers the frame of letting go.
    int Drag(int frame, const std::vector<TPoint>& path) {
        script += std::to_string(frame) + " down " + std::to_string(path.front().first) + " " +
                  std::to_string(path.front().second) + "\n";
        for (size_t i = 1; i < path.size(); ++i) {
            frame += 3;
            script += std::to_string(frame) + " move " + std::to_string(path[i].first) + " " +
                      std::to_string(path[i].second) + "\n";
        }
        frame += 3;
        script += std::to_string(frame) + " up " + std::to_string(path.back().first) + " " +
                  std::to_string(path.back().second) + "\n";
        return frame;
    }
    // Points on a circle round a centre, at the angles given (degrees, clockwise from +x).
    static std::vector<TPoint> Around(TPoint centre, double radius, int from, int to, int step) {
        std::vector<TPoint> points;
        for (int d = from; step > 0 ? d <= to : d >= to; d += step) {
            const double a = d * 3.14159265358979 / 180.0;
            points.emplace_back(static_cast<int>(std::lround(centre.first + radius * std::cos(a))),
                                static_cast<int>(std::lround(centre.second + radius * std::sin(a))));
        }
        return points;
    }
    // The trace lines of one game ("<kind> <game> ..."), without their frames, and their frames.
    std::vector<std::pair<std::string, int>> GameLines(const std::string& kind, int game) const {
        const std::string prefix = kind + " " + std::to_string(game) + " ";
        std::istringstream lines(output);
        std::vector<std::pair<std::string, int>> found;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(prefix, 0) != 0)
                continue;
            const size_t at = line.find(" (frame ");
            found.emplace_back(line.substr(prefix.size(), at - prefix.size()),
                               std::atoi(line.c_str() + at + 8));
        }
        return found;
    }
    // Checks one game: it was played, nothing changed before `firstMove` but the hint button's look, its
    // lines before the win show the unavailable hint look, it ends on `won` with the hint at 0, and it is
    // solved. Answers the frame of the win.
    int ExpectPlayed(const std::string& kind, int game, int firstMove, const std::string& won) {
        const auto lines = GameLines(kind, game);
        EXPECT_GE(lines.size(), 3u) << kind << "\n" << output;
        if (lines.size() < 3)
            return -1;
        const int solved = TraceFrame(kind + " " + std::to_string(game) + " solved");
        EXPECT_NE(solved, -1) << kind << "\n" << output;
        const std::string start = lines.front().first.substr(0, lines.front().first.rfind(" hint "));
        for (const auto& [text, frame] : lines) {
            if (text == "solved")
                continue;
            const std::string board = text.substr(0, text.rfind(" hint "));
            if (frame < firstMove) {
                EXPECT_EQ(board, start) << kind << ": input before " << firstMove << " is ignored\n"
                                        << output;
            }
            if (frame > lines.front().second && frame < solved) {
                EXPECT_EQ(text.substr(text.rfind(" hint ")), " hint 4") << kind << " at " << frame;
            }
        }
        const auto last = lines.end()[-2];
        EXPECT_EQ(last.first, won + " hint 0") << kind << "\n" << output;
        EXPECT_EQ(last.second, solved) << kind;
        return solved;
    }

    std::string script;
};

TEST_F(PuzzleRoomRun, TwelvePuzzlesArePlayedFromTheMapOneAfterTheOther) {
    script = kOntoTheMap;
    Click(560, {kPuzzleSpot[0], kPuzzleSpot[1]});
    // The frame before each game's first move that counts (the pointer moves there then); moves made
    // before it fall into the start guard of the games that have one.
    std::vector<int> firstMoves;
    // The lock (board at 332, 300): keys 1 to 4 in a row, 100 apart; the code is 3 1 4. A key pressed in the
    // first 0.7 s counts for nothing; 3 1 2 sends the keys back out.
    auto key = [](int k) { return TPoint{372 + 100 * (k - 1), 340}; };
    int s = kStarts[0];
    Click(s + 2, key(3));
    int f = s + 46;
    firstMoves.push_back(f - 1);
    for (int k : {3, 1, 2, 3, 1, 4}) {
        Click(f, key(k));
        f += 20;
    }
    // The barn gate (312, 200): five bars 80 apart; 0 1 2 is the wrong choice and rises but the last, then 0
    // and 3 join the bar still down.
    auto bar = [](int i) { return TPoint{342 + 80 * i, 350}; };
    s = kStarts[1];
    f = s + 4;
    firstMoves.push_back(f - 1);
    for (int i : {0, 1, 2}) {
        Click(f, bar(i));
        f += 70;
    }
    f += 40;
    for (int i : {0, 3}) {
        Click(f, bar(i));
        f += 70;
    }
    // The bas-relief (312, 184): four pieces; each click turns its kind, the third also the fourth's kind.
    s = kStarts[2];
    f = s + 4;
    firstMoves.push_back(f - 1);
    for (TPoint p : {TPoint{412, 284}, TPoint{612, 284}, TPoint{412, 484}, TPoint{612, 484}}) {
        Click(f, p);
        f += 20;
    }
    // The boxes (344, 216): 4 x 4 boxes 84 apart; box 5 and box 10 turn their groups right.
    auto box = [](int i) { return TPoint{384 + 84 * (i % 4), 256 + 84 * (i / 4)}; };
    s = kStarts[3];
    Click(s + 2, box(5));
    f = s + 45;
    firstMoves.push_back(f - 1);
    for (int i : {5, 10}) {
        Click(f, box(i));
        f += 80;
    }
    // The cards (302, 220): kinds 1 2 3 / 2 1 3; a matching pair, a wrong pair turned back, two pairs.
    auto card = [](int i) { return TPoint{352 + 140 * (i % 3), 290 + 180 * (i / 3)}; };
    s = kStarts[4];
    Click(s + 2, card(0));
    script += std::to_string(s + 4) + " move 512 700\n"; // away, so no card is lit when the guard ends
    f = s + 25;
    firstMoves.push_back(f - 1);
    for (auto [a, b] : {std::pair{0, 4}, {1, 2}, {1, 3}, {2, 5}}) {
        Click(f, card(a));
        Click(f + 6, card(b));
        f += 90;
    }
    // The clock (face centre 512, 384): the minute hand from 12 round to 6, the hour hand from 3 to 9.
    s = kStarts[5];
    f = s + 4;
    firstMoves.push_back(f - 1);
    f = Drag(f, Around({512, 384}, 120, -90, 90, 15)) + 10;
    f = Drag(f, Around({512, 384}, 50, 0, 180, 15)) + 10;
    // The collector (262, 184): two pieces on rails, carried to 300 and (past its rail's end) to 400.
    s = kStarts[6];
    Click(s + 2, {302, 224});
    f = s + 45;
    firstMoves.push_back(f - 1);
    std::vector<TPoint> first, second;
    for (int k = 0; k <= 6; ++k)
        first.emplace_back(302 + 50 * k, 224);
    first.emplace_back(602, 224); // held still on the target for a step before letting go
    for (int k = 0; k <= 9; ++k)
        second.emplace_back(302 + 50 * k, 424);
    f = Drag(f, first) + 10;
    f = Drag(f, second) + 10;
    // The doll (412, 184): the arm turned twice (its second click where it then lies), the forearm once.
    s = kStarts[7];
    Click(s + 2, {572, 244});
    f = s + 45;
    firstMoves.push_back(f - 1);
    Click(f, {572, 244});
    Click(f + 20, {560, 272});
    Click(f + 40, {532, 364});
    f += 60;
    // The dials (232, 284): the first two clicked without turning swap their angles; the third is turned
    // back by 20 degrees.
    s = kStarts[8];
    f = s + 4;
    firstMoves.push_back(f - 1);
    Click(f, {342, 384});
    Click(f + 20, {502, 384});
    f += 60;
    f = Drag(f, Around({632, 384}, 40, 0, -20, -5)) + 10;
    // The crossed bars (312, 184): the second bar turned upright by two clicks and carried across the
    // first, onto the second contact's line.
    s = kStarts[9];
    f = s + 4;
    firstMoves.push_back(f - 1);
    Click(f, {612, 434});
    Click(f + 20, {612, 434});
    f += 40;
    std::vector<TPoint> across;
    for (int k = 0; k <= 5; ++k)
        across.emplace_back(612 - 20 * k, 434 - 22 * k);
    f = Drag(f, across) + 80;
    // The garden door (262, 184): a flower dropped beside the door glides back; both go into the sockets.
    s = kStarts[10];
    f = s + 4;
    firstMoves.push_back(f - 1);
    f = Drag(f, {{292, 514}, {340, 600}, {400, 650}}) + 60;
    f = Drag(f, {{292, 514}, {400, 400}, {492, 264}}) + 10;
    f = Drag(f, {{372, 514}, {500, 400}, {592, 264}}) + 10;

    const int clockShown = kStarts[5] + 2;
    // The jigsaw: every piece starts at the one point of its scatter area, the one drawn last (the last by
    // its place in the picture) on top. Each is carried from there onto its place, then turned a quarter
    // and dropped again three times: an upright piece snaps in, whatever its starting turn.
    const std::string jigsaw = ReadWhole(DemoData() / "Maps/Demo/Puzzles/jigsaw.xml");
    const TPoint picture{NumberAfter(jigsaw, "<position>", "<x>"), NumberAfter(jigsaw, "<position>", "<y>")};
    const TPoint heap{NumberAfter(jigsaw, "<rect>", "<left>"), NumberAfter(jigsaw, "<rect>", "<top>")};
    const std::map<TPoint, TPoint> homes =
        JigsawHomes(DemoData() / "Maps/Demo/Puzzles/Pictures/jigsaw_cut1.png", picture);
    ASSERT_EQ(homes.size(), 6u);
    s = kStarts[11];
    f = s + 10;
    firstMoves.push_back(f - 1);
    for (auto it = homes.rbegin(); it != homes.rend(); ++it) {
        const TPoint home = it->second;
        f = Drag(f, {heap, {300, 500}, home}) + 6;
        for (int turn = 0; turn < 3; ++turn) {
            script += std::to_string(f) + " rclick " + std::to_string(home.first) + " " +
                      std::to_string(home.second) + "\n";
            f = Drag(f + 4, {home, {home.first + 2, home.second}, home}) + 6;
        }
    }

    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(f + 60) +
                  " QEL_SCREENSHOTS=" + std::to_string(clockShown)),
              0)
        << output;
    // The clock's face is its board's back picture, drawn under the hands.
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(clockShown) + ".jpg"), &shot))
        << output;
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(shot.Pixel(412, 484, &r, &g, &b));
    EXPECT_NEAR(r, 235, 20);
    EXPECT_NEAR(g, 225, 20);
    EXPECT_NEAR(b, 200, 20);
    EXPECT_EQ(TraceFrame("list apple"), -1) << "the attic is not started\n" << output;
    // The lock's entries as they were made, the wrong key clearing them.
    std::vector<std::string> entries;
    for (const auto& [text, frame] : GameLines("lock", 0))
        entries.push_back(text);
    const std::vector<std::string> expected = {"entered hint 4",       "entered 3 hint 4",
                                               "entered 3 1 hint 4",   "entered 3 1 2 hint 4",
                                               "entered hint 4",       "entered 3 hint 4",
                                               "entered 3 1 hint 4",   "entered 3 1 4 hint 4",
                                               "entered 3 1 4 hint 0", "solved"};
    EXPECT_EQ(entries, expected) << output;

    const struct {
        const char* kind;
        const char* won;
    } games[] = {
        {"lock", "entered 3 1 4"},      {"gate", "2 0 2 1 0"},
        {"relief", "90 180 44 0"},      {"boxes", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
        {"cards", "- - - - - -"},       {"clock", "9:6"},
        {"collector", "300,0 400,200"}, {"doll", "0 2 1"},
        {"dials", "0 90 181"},          {"bars", "touched 2 of 2 waiting"},
        {"garden", "0 0 1 1 0 0"},      {"jigsaw", "placed 6 of 6"},
    };
    int previous = 0;
    for (int n = 0; n < 12; ++n) {
        const auto lines = GameLines(games[n].kind, n);
        EXPECT_TRUE(!lines.empty() && lines.front().second == kStarts[n]) << games[n].kind << "\n" << output;
        const int won = ExpectPlayed(games[n].kind, n, firstMoves[static_cast<size_t>(n)], games[n].won);
        EXPECT_GT(won, previous) << games[n].kind << ": each game is won after the one before";
        previous = won;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
