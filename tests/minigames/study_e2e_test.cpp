// The study in the running program: a new player chooses its spot on the location map and plays its three
// games, each a scene of its own. The word search's help opens and closes, the search is won word by word
// (forwards, backwards, down), the door's panels are put in order, and the carried pieces go onto their
// places; while the board lies untouched a piece off its place flashes. The board is left with one piece
// placed, the program quits and starts again, and the board comes back as it was left. The won study sends
// a later start back to the map, which now waits for the player's choice.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

// From a new profile onto the location map, then a click on the study's spot.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const int kStudySpot[2] = {73, 96};
const int kAtticSpot[2] = {512, 364};
// The mini-games' help button and its dialog's OK button.
const int kHelpButton[2] = {812, 500};
const int kHelpOk[2] = {512, 436};
// Continue from the main menu of a started program.
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";

// Where the demo puts the letters (5 x 5 cells of 60 from (362, 140)), the door's panels (120 wide, 20
// apart from (302, 170), 280 high) and the carried pieces' board (from (262, 120), pieces of 100).
int LetterX(int cell) {
    return 362 + 30 + 60 * (cell % 5);
}
int LetterY(int cell) {
    return 140 + 30 + 60 * (cell / 5);
}
int PanelX(int place) {
    return 302 + 60 + 140 * place;
}
const int kPanelY = 170 + 140;
// The centre of a piece lying at a board position.
int PieceX(int boardX) {
    return 262 + boardX + 50;
}
int PieceY(int boardY) {
    return 120 + boardY + 50;
}

class StudyRun : public GameRunTest {
protected:
    static std::string Click(int frame, int x, int y) {
        return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // The letters' four swaps from frame 740, then the door's two panel swaps: the study's first two
    // puzzles won. Returns the frame after them, from which the board is played.
    static int SolveLettersAndDoor(std::string& script) {
        int frame = 740;
        for (const auto& [from, to] : {std::pair{0, 3}, {8, 5}, {5, 15}, {12, 14}}) {
            script +=
                Click(frame, LetterX(from), LetterY(from)) + Click(frame + 20, LetterX(to), LetterY(to));
            frame += 40;
        }
        // The door: the panels at places 0 and 1 change places, then those at 1 and 2.
        for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}}) {
            script += Click(frame + 40, PanelX(a), kPanelY) + Click(frame + 60, PanelX(b), kPanelY);
            frame += 60;
        }
        return frame;
    }
    // The trace lines that start with the prefix, without their frames.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::istringstream lines(output);
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(0, line.find(" (frame ")));
        return found;
    }
    // The frame of the first trace line reading exactly `text` after the frame; -1 when there is none.
    int FrameAfter(const std::string& text, int after) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame > after)
                return frame;
        }
    }
    // The colour of a screenshot's pixel.
    void ExpectColour(const std::string& shot, int x, int y, int r, int g, int b, const char* what) const {
        TScreenshot picture;
        ASSERT_TRUE(ReadScreenshot(home / "shots" / shot, &picture)) << output;
        int pr = 0, pg = 0, pb = 0;
        ASSERT_TRUE(picture.Pixel(x, y, &pr, &pg, &pb));
        EXPECT_NEAR(pr, r, 24) << what << " at " << x << "," << y << " in " << shot;
        EXPECT_NEAR(pg, g, 24) << what << " at " << x << "," << y << " in " << shot;
        EXPECT_NEAR(pb, b, 24) << what << " at " << x << "," << y << " in " << shot;
    }
};

TEST_F(StudyRun, ItsThreeGamesArePlayedFromTheMapAndTheLastComesBackAfterARestart) {
    // First run: the study's spot starts the word search. Each word is chosen by clicking its first and
    // its last letter: LAMP forwards, BOOK backwards, KEY down the first column, INK forwards.
    std::string script = std::string(kOntoTheMap) + Click(560, kStudySpot[0], kStudySpot[1]);
    // First the help: its button opens the help dialog, which holds the search (LAMP's letters clicked
    // meanwhile choose nothing) until its OK button closes it.
    script += Click(620, kHelpButton[0], kHelpButton[1]) + Click(640, LetterX(0), LetterY(0)) +
              Click(660, LetterX(3), LetterY(3)) + Click(700, kHelpOk[0], kHelpOk[1]);
    int frame = SolveLettersAndDoor(script);
    // The board: the disc (lying at 360, 270) is carried onto its place (40, 40); the board then lies
    // untouched until a piece not yet on its place flashes; then the player leaves.
    frame += 80;
    const int carried = frame + 20;
    script += Click(frame, PieceX(360), PieceY(270)) + Click(carried, PieceX(40), PieceY(40));
    const int beforeFlash = carried + 75, flash = carried + 105;
    const int quit = carried + 140;
    script += Click(quit, 992, 680) + Click(quit + 40, 592, 404);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(quit + 140) +
                  " QEL_SCREENSHOTS=670,770,920,980," + std::to_string(beforeFlash) + "," +
                  std::to_string(flash)),
              0)
        << output;
    const int started = TraceFrame("words 0 left Lamp Book Key Ink");
    ASSERT_NE(started, -1) << output;
    EXPECT_LT(started, 620) << output;
    const int help = TraceFrame("dialog minigame_help_dialog");
    EXPECT_GE(help, 620) << output;
    EXPECT_LT(help, 640) << output;
    const int helpClosed = FrameAfter("dialog none", help);
    EXPECT_GE(helpClosed, 700) << "the help's OK closes it\n" << output;
    EXPECT_LT(helpClosed, 740) << output;
    // The dialog's panel lies over the letters (its dark back where a letter's square would be light).
    ExpectColour("frame670.jpg", LetterX(6), LetterY(6) - 24, 48, 40, 30, "the help dialog");
    EXPECT_EQ(TraceFrame("list apple"), -1) << "the attic is not started\n" << output;
    const std::vector<std::string> words = Lines("words 0 ");
    const std::vector<std::string> expected = {"words 0 left Lamp Book Key Ink",
                                               "words 0 left Book Key Ink",
                                               "words 0 left Key Ink",
                                               "words 0 left Ink",
                                               "words 0 left",
                                               "words 0 solved"};
    EXPECT_EQ(words, expected) << output;
    // After LAMP its letters stand on the marked squares, the others on plain ones.
    ExpectColour("frame770.jpg", LetterX(0) - 24, LetterY(0) - 24, 250, 220, 90, "a found letter");
    ExpectColour("frame770.jpg", LetterX(5) - 24, LetterY(5) - 24, 235, 225, 195, "a letter still free");

    // The won search leads to the door; its panels want the places 2, 0, 1 and are put in order.
    const int door = TraceFrame("door 1 2 0 1");
    EXPECT_GE(door, TraceFrame("words 0 solved")) << output;
    EXPECT_NE(TraceFrame("door 1 0 2 1"), -1) << output;
    EXPECT_NE(TraceFrame("door 1 0 1 2"), -1) << output;
    const int doorSolved = TraceFrame("door 1 solved");
    ASSERT_NE(doorSolved, -1) << output;
    // The panel with three bars stands first, and second after the first swap.
    const int thirdBar = 170 + 40 + 100 + 9;
    ExpectColour("frame920.jpg", PanelX(0), thirdBar, 200, 170, 60, "the third bar of the first panel");
    ExpectColour("frame980.jpg", PanelX(1), thirdBar, 200, 170, 60, "the third bar of the second panel");
    ExpectColour("frame980.jpg", PanelX(0), thirdBar, 135, 89, 50, "the first panel's wood");

    // The won door leads to the board; the disc is carried onto its place and snaps there.
    const int board = TraceFrame("drag 2 0@360,270 1@40,270 2@200,270");
    EXPECT_GE(board, doorSolved) << output;
    const std::vector<std::string> boards = Lines("drag 2 ");
    ASSERT_FALSE(boards.empty()) << output;
    EXPECT_EQ(boards.back(), "drag 2 0@40,40 1@40,270 2@200,270") << output;
    EXPECT_EQ(TraceFrame("drag 2 solved"), -1) << output;
    EXPECT_NE(TraceFrame("scene 1", 1), -1) << "back in the main menu\n" << output;
    // Three seconds of the board untouched: one of the two pieces still off their places (the square lying
    // at 40, 270 and the triangle at 200, 270; the game draws which) flashes, a burst of light over it, still
    // showing the piece under it; the other and the placed disc stay as they were. Which one flashed is read
    // from the screen: the one whose pixels changed.
    struct TBox {
        int left, top, width, height;
    };
    struct TOffPiece {
        const char* name;
        TBox box;
        int insideX, insideY; // a point of the piece's own colour near its corner, in its box
        int rgb[3];
    };
    const TScreenshot still = Shot(beforeFlash), flashing = Shot(flash);
    const TOffPiece square = {
        "the square", {PieceX(40) - 50, PieceY(270) - 50, 100, 100}, 14, 14, {60, 120, 200}};
    const TOffPiece triangle = {
        "the triangle", {PieceX(200) - 50, PieceY(270) - 50, 100, 100}, 22, 86, {70, 170, 80}};
    const TBox disc = {PieceX(40) - 50, PieceY(40) - 50, 100, 100};
    const bool squareFlashed =
        ChangedPixels(still, flashing, square.box) >= ChangedPixels(still, flashing, triangle.box);
    const TOffPiece& flashed = squareFlashed ? square : triangle;
    const TOffPiece& other = squareFlashed ? triangle : square;
    const TBox& box = flashed.box;
    const int lit = ChangedPixels(still, flashing, box);
    EXPECT_GT(lit, box.width * box.height / 50) << "the burst over " << flashed.name;
    EXPECT_LT(lit, box.width * box.height / 3) << "a burst, not a block over " << flashed.name;
    EXPECT_LE(ChangedPixels(still, flashing, other.box), 2) << other.name << " as it was";
    EXPECT_LE(ChangedPixels(still, flashing, disc), 2) << "the placed disc as it was";
    const auto mean = [](const std::vector<double>& values) {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
    };
    // The burst's light is brightest about the piece's middle (40 x 40 there).
    const TBox middle = {box.left + 30, box.top + 30, 40, 40};
    EXPECT_GT(mean(Brightness(flashing, middle.left, middle.top, middle.width, middle.height)),
              mean(Brightness(still, middle.left, middle.top, middle.width, middle.height)) + 5.0)
        << "the burst lightens the middle of " << flashed.name;
    ExpectColour(std::string("frame") + std::to_string(flash) + ".jpg", box.left + flashed.insideX,
                 box.top + flashed.insideY, flashed.rgb[0], flashed.rgb[1], flashed.rgb[2], flashed.name);

    // Second run: Continue brings the board back as it was left; the square and the triangle are carried
    // onto their places and the board is won.
    const std::string second = std::string(kContinue) + Click(600, PieceX(40), PieceY(270)) +
                               Click(620, PieceX(200), PieceY(40)) + Click(640, PieceX(200), PieceY(270)) +
                               Click(660, PieceX(360), PieceY(40)) + Click(720, 992, 680) +
                               Click(760, 592, 404);
    ASSERT_EQ(Run(Script(second) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=580,700"), 0) << output;
    const std::vector<std::string> restored = Lines("drag 2 ");
    ASSERT_FALSE(restored.empty()) << output;
    EXPECT_EQ(restored.front(), "drag 2 0@40,40 1@40,270 2@200,270") << "the board comes back as left\n"
                                                                     << output;
    EXPECT_EQ(TraceFrame("words 0 left Lamp Book Key Ink"), -1) << output;
    ExpectColour("frame580.jpg", PieceX(40), PieceY(40), 200, 60, 50, "the placed disc");
    ExpectColour("frame580.jpg", PieceX(40), PieceY(270), 60, 120, 200, "the square not yet carried");
    EXPECT_NE(TraceFrame("drag 2 0@40,40 1@200,40 2@360,40"), -1) << output;
    const int won = TraceFrame("drag 2 solved");
    ASSERT_NE(won, -1) << output;
    EXPECT_LE(won, 662) << output;
    ExpectColour("frame700.jpg", PieceX(200), PieceY(40), 60, 120, 200, "the square on its place");
    ExpectColour("frame700.jpg", PieceX(360), PieceY(40) + 15, 70, 170, 80, "the triangle on its place");

    // Third run: the study is won, so the map no longer passes on to it: it waits, and the attic's spot
    // starts the attic.
    ASSERT_EQ(
        Run(Script(std::string(kContinue) + Click(600, kAtticSpot[0], kAtticSpot[1])) + "QEL_MAX_FRAMES=700"),
        0)
        << output;
    const int map = TraceFrame("dialog global_map_dialog");
    ASSERT_NE(map, -1) << output;
    EXPECT_EQ(TraceFrame("drag 2 0@40,40 1@200,40 2@360,40"), -1) << "the won board is not played again\n"
                                                                  << output;
    const int attic = TraceFrame("list apple");
    EXPECT_GT(attic, 600) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The board reached as a player reaches it (the word search and the door won, with the clicks of the
// play-through), its disc is dragged: pressed, carried with the button held and let go over its place. It
// is dropped there and snaps, and the pointer taken away leaves it on its place. The next click picks up
// the square (it does not drop the disc on it), and a click on the square's place puts it there.
TEST_F(StudyRun, ADraggedPieceIsDroppedWhereTheButtonGoesUp) {
    std::string script = std::string(kOntoTheMap) + Click(560, kStudySpot[0], kStudySpot[1]);
    int frame = SolveLettersAndDoor(script);
    frame += 80;
    const auto at = [](int f, const char* what, int x, int y) {
        return std::to_string(f) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    // The disc (lying at 360, 270) dragged onto its place (40, 40).
    const int pressed = frame, released = frame + 8, away = frame + 12;
    script += at(pressed, "down", PieceX(360), PieceY(270)) +
              at(pressed + 2, "move", PieceX(200), PieceY(150)) +
              at(pressed + 4, "move", PieceX(40), PieceY(40)) + at(released, "up", PieceX(40), PieceY(40)) +
              at(away, "move", PieceX(360), PieceY(270));
    // The square (at 40, 270) clicked, then its place (200, 40).
    const int square = frame + 40, placed = frame + 60;
    script += Click(square, PieceX(40), PieceY(270)) + Click(placed, PieceX(200), PieceY(40)) +
              at(placed + 4, "move", 900, 600);
    // The shot after the drag waits for the snap's fade-in to end.
    const int afterDrag = square - 4, carrying = square + 10, end = placed + 30;
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(end + 10) +
                  " QEL_SCREENSHOTS=" + std::to_string(pressed - 10) + "," + std::to_string(afterDrag) + "," +
                  std::to_string(carrying) + "," + std::to_string(end)),
              0)
        << output;
    // The board was set out before the drag, as it was set out for the play-through.
    const int board = TraceFrame("drag 2 0@360,270 1@40,270 2@200,270");
    ASSERT_NE(board, -1) << output;
    ASSERT_LT(board, pressed) << output;
    // The carried disc follows the pointer onto its place; let go there, it stays when the pointer goes:
    // the board's last change before the square's click came with the release, and leaves the disc there.
    std::pair<int, std::string> lastBefore{-1, ""};
    for (const auto& line : GameRunTest::Lines("drag 2 "))
        if (line.first < square)
            lastBefore = line;
    EXPECT_EQ(lastBefore.second, "0@40,40 1@40,270 2@200,270") << output;
    EXPECT_LE(lastBefore.first, released + 2) << "nothing moved after the release\n" << output;
    const int squarePlaced = TraceFrame("drag 2 0@40,40 1@200,40 2@200,270");
    EXPECT_GE(squarePlaced, placed - 1) << output;
    EXPECT_LE(squarePlaced, placed + 2) << output;
    // No board line has two pieces at one place.
    for (const std::string& line : Lines("drag 2 ")) {
        std::istringstream words(line.substr(7));
        std::set<std::string> places;
        for (std::string piece; words >> piece;) {
            if (piece.find('@') != std::string::npos) {
                EXPECT_TRUE(places.insert(piece.substr(piece.find('@'))).second) << line;
            }
        }
    }

    // As the player sees it: before the drag the disc lies on its spot and its place is empty; after it the
    // disc stays on its place while the pointer is back on the disc's old spot, which shows the board; the
    // square is carried with the disc left on its place; at the end the disc and the square are on their
    // places and the triangle where it lay.
    const std::string before = "frame" + std::to_string(pressed - 10) + ".jpg";
    ExpectColour(before, PieceX(360), PieceY(270), 200, 60, 50, "the disc before the drag");
    const std::string left = "frame" + std::to_string(afterDrag) + ".jpg";
    ExpectColour(left, PieceX(40), PieceY(40), 200, 60, 50, "the disc on its place");
    ExpectColour(left, PieceX(40), PieceY(270), 60, 120, 200, "the square where it lies");
    TScreenshot shot;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / left, &shot));
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(shot.Pixel(PieceX(360), PieceY(270), &r, &g, &b));
    EXPECT_FALSE(r > 150 && g < 100 && b < 100)
        << "the disc left its old spot, not carried back: " << r << " " << g << " " << b;
    const std::string held = "frame" + std::to_string(carrying) + ".jpg";
    ExpectColour(held, PieceX(40), PieceY(40), 200, 60, 50, "the disc still on its place");
    // The carried square shows its lighter picture (read beside its middle, where the pointer is).
    ExpectColour(held, PieceX(40) - 20, PieceY(270) - 20, 121, 180, 255, "the square carried");
    const std::string last = "frame" + std::to_string(end) + ".jpg";
    ExpectColour(last, PieceX(40), PieceY(40), 200, 60, 50, "the disc on its place");
    ExpectColour(last, PieceX(200), PieceY(40), 60, 120, 200, "the square on its place");
    ExpectColour(last, PieceX(200), PieceY(270) + 15, 70, 170, 80, "the triangle where it lay");
}

} // namespace
