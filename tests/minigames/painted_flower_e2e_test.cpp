// The painted flower in the running program: the puzzle room's paints scene fills the play screen's palette
// (its box, brush and two paints fly into it as the scene opens) and its seed packet, once found, leads to
// the flower. There the palette opens big; the player takes the brush, dips it into the red paint and
// paints the inner ring petal after petal in its order, then the outer ring, and the flower is won. A
// petal painted out of order shows its wrong look and starts the ring over. The poppy after it starts with
// nothing in hand: the brush is taken and dipped red again, and the poppy is painted in stages: its
// middle, then its first four petals in order, then the other four;
// a petal of a later stage takes no press, and one painted out of order keeps its paint while the rest of
// its stage starts over. Each run plays to the paints scene on the demo's own data as the play-through gets
// there (fixtures/play_to_the_game.h); the input of the flower and the poppy counts from the flower's start.
// Every position is read from the data: the palette's description, the two pictures' descriptions and the
// pictures' sizes.
#include "fixtures/play_to_the_game.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TPoint = std::pair<int, int>;

const char* const kPuzzlePictures = "Maps/Demo/Puzzles/";
// Play and Continue from the main menu of a program started again.
const char* const kContinue = "470 click 512 322\n490 click 387 471\n";
// The paints scene, the flower and the poppy: the room's games after its energy chain.
const char* const kPaints = "playing 31 24 player 0";
const char* const kFlower = "playing 31 25 player 0";
const char* const kPoppy = "playing 31 26 player 0";

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The width and height of a PNG picture, from its header.
TPoint PngSize(const fs::path& path) {
    const std::string bytes = ReadWhole(path);
    if (bytes.size() < 24)
        return {0, 0};
    auto be = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {be(16), be(20)};
}

// The first "<tag><x>X</x><y>Y</y></tag>" at or after `from` in the text.
TPoint VectorAfter(const std::string& text, const std::string& tag, size_t from = 0) {
    const std::regex pattern("<" + tag + "><x>(-?\\d+)</x><y>(-?\\d+)</y></" + tag + ">");
    std::smatch m;
    const std::string rest = text.substr(from);
    if (!std::regex_search(rest, m, pattern))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// A petal of the flower: its ring, its place in the ring's order and the centre of its picture on screen.
struct TPetal {
    int ring;
    int sequence;
    TPoint centre;
};

class PaintedFlowerRun : public PlayToTheGameRunTest {
protected:
    void SetUp() override {
        PlayToTheGameRunTest::SetUp();
        data = fs::path(QEL_GAME_PROGRAM).parent_path() / "Data";
        ReadPalette();
        ReadFlower();
    }
    // Plays to the paints scene as the play-through gets there and finds its seed packet (pz_seeds, 50 x 70
    // at 800, 260), which ends it; the flower starts once the level end has passed. Sets `paintsStart` and
    // `flowerStart`; the program stands at the flower's start.
    void PlayToTheFlower() {
        ASSERT_NO_FATAL_FAILURE(PlayToTheGame(kPuzzles, kPaintsGame, kPaints));
        paintsStart = WaitForLine(kPaints, 0, 1000);
        ASSERT_NE(paintsStart, -1) << output;
        ASSERT_EQ(Look(), paintsStart) << output;
        ASSERT_NE(Send("+" + std::to_string(kSeedsFound) + " click 825 295\n"), -1) << output;
        flowerStart = WaitForLine(kFlower, paintsStart, 1000);
        ASSERT_NE(flowerStart, -1) << output;
        ASSERT_EQ(Look(), flowerStart) << output;
    }
    // Sends the script (its frames counted from the flower's start) and ends the run `after` frames after
    // its last line.
    void PlayTheScript(int after) {
        ASSERT_NE(Send(script), -1) << output;
        ASSERT_EQ(Finish("+" + std::to_string(after) + " end\n"), 0) << output;
    }
    // The program started again on the same player folder, Play and Continue pressed: once the game comes
    // back ("playing ..."), the lines (their frames counted from then) and the run's end `after` frames
    // after them. The frame the game came back on.
    long Continued(const std::string& playing, const std::string& lines, int after) {
        if (!Start(kContinue)) {
            ADD_FAILURE() << output;
            return -1;
        }
        const long back = WaitForLine(playing, 0, 1000);
        EXPECT_NE(back, -1) << output;
        EXPECT_EQ(Look(), back) << output;
        EXPECT_NE(Send(lines), -1) << output;
        EXPECT_EQ(Finish("+" + std::to_string(after) + " end\n"), 0) << output;
        return back;
    }
    // The picture the n-th "shot" line of the run (from 0) saved.
    TScreenshot ScriptShot(size_t n) {
        const auto shots = Lines("shot ");
        TScreenshot shot;
        EXPECT_LT(n, shots.size()) << output;
        if (n < shots.size()) {
            EXPECT_TRUE(ReadScreenshot(home / "shots" / shots[n].second, &shot)) << shots[n].second;
        }
        return shot;
    }
    void ReadPalette() {
        const std::string palette = ReadWhole(data / "Gui/Palette/palette.xml");
        const size_t brushes = palette.find("<Brushes");
        const size_t paints = palette.find("<Paints");
        ASSERT_NE(brushes, std::string::npos);
        ASSERT_NE(paints, std::string::npos);
        brush = VectorAfter(palette, "position_big", brushes);
        redPot = VectorAfter(palette, "position_big", paints);
        panel = VectorAfter(palette, "position_big");
        const fs::path pictures = data / "Gui/Palette/Pictures";
        brushSize = PngSize(pictures / "brush_big.png");
        potSize = PngSize(pictures / "red_big.png");
        panelSize = PngSize(pictures / "back_big.png");
        ASSERT_GT(brushSize.first, 0);
        ASSERT_GT(potSize.first, 0);
        ASSERT_GT(panelSize.first, 0);
    }
    void ReadFlower() {
        const std::string flower = ReadWhole(data / (std::string(kPuzzlePictures) + "flower.xml"));
        const TPoint origin = VectorAfter(flower, "position");
        const std::regex sprite(
            "<Sprite><States size=\"\\d+\"><action>spt_pz_([a-z_]+)</action>.*?</States>"
            "<mutex>(\\d+)</mutex>(?:<sequence>(\\d+)</sequence>)?<position><x>(-?\\d+)</x>"
            "<y>(-?\\d+)</y>");
        for (auto it = std::sregex_iterator(flower.begin(), flower.end(), sprite);
             it != std::sregex_iterator(); ++it) {
            const int ring = std::stoi((*it)[2]);
            if (ring > 1)
                continue;
            const TPoint size =
                PngSize(data / (std::string(kPuzzlePictures) + "Pictures/" + (*it)[1].str() + ".png"));
            petals.push_back({ring,
                              std::stoi((*it)[3]),
                              {origin.first + std::stoi((*it)[4]) + size.first / 2,
                               origin.second + std::stoi((*it)[5]) + size.second / 2}});
        }
        ASSERT_EQ(petals.size(), 12u);
    }
    // The poppy's parts in element order: their stages and the centres of their pictures on screen.
    void ReadPoppy() {
        const std::string poppy = ReadWhole(data / (std::string(kPuzzlePictures) + "poppy.xml"));
        const TPoint origin = VectorAfter(poppy, "position");
        const std::regex sprite("<Sprite><States size=\"\\d+\"><action>spt_pz_([a-z_]+)</action>.*?"
                                "<mutex>(\\d+)</mutex>.*?<position><x>(-?\\d+)</x><y>(-?\\d+)</y>");
        for (auto it = std::sregex_iterator(poppy.begin(), poppy.end(), sprite); it != std::sregex_iterator();
             ++it) {
            const TPoint size =
                PngSize(data / (std::string(kPuzzlePictures) + "Pictures/" + (*it)[1].str() + ".png"));
            poppyParts.push_back({std::stoi((*it)[2]),
                                  0,
                                  {origin.first + std::stoi((*it)[3]) + size.first / 2,
                                   origin.second + std::stoi((*it)[4]) + size.second / 2}});
        }
        ASSERT_EQ(poppyParts.size(), 9u);
    }
    // The frames of the flower's script that the checks need.
    struct TFlowerFrames {
        int wrong;
        int innerDone;
        int last;
    };
    // The flower from its start: the brush taken and dipped red, the inner ring with a petal out of order,
    // then both rings in order.
    TFlowerFrames PaintTheFlower() {
        TFlowerFrames frames{};
        grab = {brushSize.first / 2, brushSize.second * 3 / 4};
        int f = 10;
        // The brush taken from the panel, then dipped into the red pot.
        Click(f, {brush.first + grab.first, brush.second + grab.second});
        f += 10;
        Click(f, TuftOn({redPot.first + potSize.first / 2, redPot.second + potSize.second / 2}));
        // Inner ring: two petals, then one out of order (its wrong look; the ring starts over), then all six
        // from the third petal on, round past the last to the first.
        for (int k : {0, 1, 3}) {
            f += 8;
            Click(f, TuftOn(Petal(0, k).centre));
        }
        frames.wrong = f;
        f += 40;
        for (int n = 0; n < 6; ++n) {
            f += 8;
            Click(f, TuftOn(Petal(0, (2 + n) % 6).centre));
        }
        frames.innerDone = f;
        // Outer ring from its first petal.
        for (int k = 0; k < 6; ++k) {
            f += 8;
            Click(f, TuftOn(Petal(1, k).centre));
        }
        frames.last = f;
        return frames;
    }
    // A line of the script at the frame counted from the flower's start (the read that takes the script).
    void Line(int frame, const std::string& what, TPoint at) {
        script += "+" + std::to_string(frame) + " " + what + " " + std::to_string(at.first) + " " +
                  std::to_string(at.second) + "\n";
    }
    void Click(int frame, TPoint at) { Line(frame, "click", at); }
    // The pointer that puts the brush's tuft (its top quarter) on the point, for the brush held by the
    // handle point `grab` of its picture.
    TPoint TuftOn(TPoint point) const {
        return {point.first - brushSize.first / 2 + grab.first,
                point.second - brushSize.second / 8 + grab.second};
    }
    const TPetal& Petal(int ring, int sequence) const {
        for (const TPetal& p : petals)
            if (p.ring == ring && p.sequence == sequence)
                return p;
        return petals.front();
    }

    static constexpr int kPaintsGame = 24;
    // The frame after the paints scene's start at which its seed packet is found: the palette has its
    // things by then.
    static constexpr int kSeedsFound = 36;
    // The frame after a game's return from a saved game from which it is played: the room has faded in.
    static constexpr int kBackMove = 45;
    // The frames a game's trace stands still before it is pictured: its looks have faded to where they stay.
    static constexpr int kStill = 30;
    fs::path data;
    std::string script;
    long paintsStart = -1, flowerStart = -1;
    TPoint brush, redPot, panel, brushSize, potSize, panelSize;
    // Where the brush is taken: on its handle, three quarters down.
    TPoint grab;
    std::vector<TPetal> petals;
    // The poppy's parts: the stage as the ring, no order of their own (element order rules).
    std::vector<TPetal> poppyParts;
};

TEST_F(PaintedFlowerRun, TheBrushDippedInRedPaintsBothRingsInOrderAndWinsTheFlower) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlower());
    const TFlowerFrames frames = PaintTheFlower();
    const long wrongFrame = flowerStart + frames.wrong;
    const long innerDone = flowerStart + frames.innerDone;
    // The poppy takes the screen two frames after the flower's win, and the script's steps wait while the
    // game after it loads: the flower is pictured just before its last petal, the brush held on the one
    // before it (a shot saves the picture the next frame draws).
    script += "+" + std::to_string(frames.last - 4) + " shot\n";
    ASSERT_NO_FATAL_FAILURE(PlayTheScript(5));
    const int pictured = Lines("shot ").empty() ? -1 : Lines("shot ").front().first + 1;
    const int fifthPainted = TraceFrame("flower 25 ring 1 5 5 5 5 5 5 3 3 3 3 3 1 hint 4");
    const int lastUnderPaint = TraceFrame("flower 25 ring 1 5 5 5 5 5 5 3 3 3 3 3 2 hint 4");
    ASSERT_NE(fifthPainted, -1) << output;
    ASSERT_GE(pictured, fifthPainted) << output;
    ASSERT_LT(pictured, lastUnderPaint) << output;
    const int solved = TraceFrame("flower 25 solved");
    ASSERT_GT(TraceFrameFrom(kPoppy, static_cast<int>(flowerStart)), solved) << output;

    // The paints scene gave the palette its box, brush and paints (the brush leaves the scene, in whichever
    // frame it acts, for brush 1 of the palette).
    for (const char* given : {"inventory pz_paintbox 1", "inventory pz_red 1", "inventory pz_yellow 1",
                              "palette brushes 1 paints 1 2"})
        EXPECT_NE(output.find(given), std::string::npos) << given << "\n" << output;
    EXPECT_EQ(TraceFrame("found pz_seeds"), paintsStart + kSeedsFound) << output;
    // The flower's lines: the ring painted, then each petal's look (1 plain, 3 painted, 4 wrong, 5 done), the
    // centre left out; inner petals first.
    const std::string start = "flower 25 ring 0 1 1 1 1 1 1 1 1 1 1 1 1";
    EXPECT_EQ(TraceFrame(start + " hint 0"), flowerStart) << output;
    // Petal 0 and 1 painted; petal 3 out of order: it shows its wrong look, the others are plain again.
    EXPECT_NE(TraceFrame("flower 25 ring 0 3 3 1 1 1 1 1 1 1 1 1 1 hint 4"), -1) << output;
    const int wrong = TraceFrame("flower 25 ring 0 1 1 1 4 1 1 1 1 1 1 1 1 hint 4");
    EXPECT_GE(wrong, wrongFrame) << output;
    EXPECT_LE(wrong, wrongFrame + 2) << output;
    // The inner ring done from its third petal round to its second; the outer ring painted and the flower
    // won.
    const int ringDone = TraceFrame("flower 25 ring 1 5 5 5 5 5 5 1 1 1 1 1 1 hint 4");
    EXPECT_GE(ringDone, innerDone) << output;
    EXPECT_LE(ringDone, innerDone + 2) << output;
    EXPECT_GT(solved, ringDone) << output;
    EXPECT_NE(TraceFrame("flower 25 ring 2 5 5 5 5 5 5 5 5 5 5 5 5 hint 0"), -1) << output;

    // The flower on screen before its last petal: each inner petal in its ring's done red, the outer ones
    // painted gold but the last, still plain (those under the held brush left out), and the palette's big
    // panel beside it. (The outer ring's done look shows for the two frames before the poppy.)
    const TScreenshot picture = ScriptShot(0);
    auto near = [&](TPoint at, int r, int g, int b) {
        int pr = 0, pg = 0, pb = 0;
        if (!picture.Pixel(at.first, at.second, &pr, &pg, &pb))
            return false;
        return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
    };
    const TPoint pointer = TuftOn(Petal(1, 4).centre);
    const auto underTheBrush = [&](TPoint at) {
        const int left = pointer.first - grab.first, top = pointer.second - grab.second;
        return at.first >= left && at.first < left + brushSize.first && at.second >= top &&
               at.second < top + brushSize.second;
    };
    for (const TPetal& p : petals) {
        SCOPED_TRACE("petal " + std::to_string(p.ring) + "/" + std::to_string(p.sequence));
        if (underTheBrush(p.centre))
            continue;
        if (p.ring == 0) {
            EXPECT_TRUE(near(p.centre, 170, 20, 40));
        } else if (p.sequence < 5) {
            EXPECT_TRUE(near(p.centre, 240, 200, 40));
        } else {
            EXPECT_TRUE(near(p.centre, 240, 240, 235));
        }
    }
    // The brush covers the petal it painted last, not the last one nor those across the flower.
    EXPECT_FALSE(underTheBrush(Petal(1, 5).centre));
    EXPECT_FALSE(underTheBrush(Petal(0, 1).centre));
    EXPECT_FALSE(underTheBrush(Petal(1, 1).centre));
    EXPECT_TRUE(
        near({panel.first + panelSize.first / 2, panel.second + panelSize.second - 20}, 170, 130, 85));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PaintedFlowerRun, ThePoppyIsPaintedStageByStageWithTheRedBrush) {
    ReadPoppy();
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlower());
    const TFlowerFrames frames = PaintTheFlower();
    // The poppy opens three frames after the flower's last petal with the palette emptied: the brush lies
    // on the panel again and is taken and dipped into the red pot once more.
    Click(frames.last + 12, {brush.first + grab.first, brush.second + grab.second});
    Click(frames.last + 22, TuftOn({redPot.first + potSize.first / 2, redPot.second + potSize.second / 2}));
    // The poppy shows its middle pressed once and then takes presses. Each press: the pointer over the
    // part, the button down once its over look has faded in, and up; it counts once its pressed look has
    // faded.
    int f = frames.last + 46;
    std::vector<int> downs;
    auto press = [&](int part) {
        const TPoint at = poppyParts[static_cast<size_t>(part)].centre;
        Line(f, "move", at);
        Line(f + 16, "down", at);
        Line(f + 18, "up", at);
        downs.push_back(f + 16);
        f += 30;
    };
    // A petal of the last stage first: it waits and takes no press. Then the middle, then the first four
    // petals with the third before the second; then all of them in order, and the last stage.
    press(5);
    press(0);
    press(1);
    press(3);
    const long outOfOrder = flowerStart + downs.back();
    for (int part : {1, 2, 4, 5, 6, 7, 8})
        press(part);
    Line(downs.back() + 4, "move", {640, 200});
    // The last petal's painted look has faded in by then; the room's end comes later.
    script += "+" + std::to_string(downs.back() + 34) + " shot\n";
    const long lastDown = flowerStart + downs.back();
    ASSERT_NO_FATAL_FAILURE(PlayTheScript(5));
    ASSERT_NE(TraceFrame("flower 25 solved"), -1) << output;

    // The poppy's lines: the stage, then each part's state (0 at rest, 1 under the pointer, 2 waiting or
    // pressed, 3 painted), then the hint button.
    struct TLine {
        int frame;
        int stage;
        std::vector<int> states;
        int hint;
    };
    std::vector<TLine> lines;
    std::istringstream trace(output);
    const std::regex pattern("painting 26 stage (\\d+)((?: \\d+)+) hint (\\d+) \\(frame (\\d+)\\)");
    for (std::string text; std::getline(trace, text);) {
        std::smatch m;
        if (!std::regex_match(text, m, pattern))
            continue;
        TLine line{std::stoi(m[4]), std::stoi(m[1]), {}, std::stoi(m[3])};
        std::istringstream states(m[2].str());
        for (int state; states >> state;)
            line.states.push_back(state);
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 2u) << output;
    EXPECT_EQ(lines.front().frame, flowerStart + frames.last + 3) << output;
    EXPECT_EQ(lines.front().states, (std::vector<int>{0, 2, 2, 2, 2, 2, 2, 2, 2})) << output;
    // Parts of later stages wait in their sketched look the whole time, the one pressed first included.
    for (const TLine& line : lines) {
        ASSERT_EQ(line.states.size(), poppyParts.size()) << output;
        for (size_t k = 0; k < poppyParts.size(); ++k)
            if (poppyParts[k].ring > line.stage) {
                EXPECT_EQ(line.states[k], 2) << "part " << k << " at frame " << line.frame;
            }
    }
    // The first petal painted, then the third out of order: it keeps its paint and the first is at rest
    // again; the stage is done in order after that.
    EXPECT_NE(TraceFrame("painting 26 stage 1 3 3 0 0 0 2 2 2 2 hint 4"), -1) << output;
    const int kept = TraceFrame("painting 26 stage 1 3 0 0 3 0 2 2 2 2 hint 4");
    EXPECT_GE(kept, outOfOrder) << output;
    EXPECT_LE(kept, outOfOrder + 20) << output;
    const int secondStage = TraceFrame("painting 26 stage 2 3 3 3 3 3 0 0 0 0 hint 4");
    EXPECT_GT(secondStage, kept) << output;
    const int solved = TraceFrame("painting 26 solved");
    EXPECT_GE(solved, lastDown) << output;
    EXPECT_LE(solved, lastDown + 20) << output;
    // The hint button follows the solved flag: unavailable while the poppy is being painted (after its first
    // frame, which still shows the flower's), back in the frame after it is done.
    for (const TLine& line : lines)
        if (line.frame > lines.front().frame) {
            EXPECT_EQ(line.hint, line.frame <= solved ? 4 : 0) << "frame " << line.frame;
        }
    EXPECT_NE(TraceFrame("painting 26 stage 3 3 3 3 3 3 3 3 3 3 hint 0"), -1) << output;

    // The painted poppy on screen: its dark middle and its red petals.
    const TScreenshot picture = ScriptShot(0);
    for (size_t k = 0; k < poppyParts.size(); ++k) {
        SCOPED_TRACE("part " + std::to_string(k));
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(picture.Pixel(poppyParts[k].centre.first, poppyParts[k].centre.second, &r, &g, &b));
        const int want[3] = {k == 0 ? 120 : 215, k == 0 ? 20 : 40, k == 0 ? 30 : 40};
        EXPECT_LT(std::abs(r - want[0]), 40) << r;
        EXPECT_LT(std::abs(g - want[1]), 40) << g;
        EXPECT_LT(std::abs(b - want[2]), 40) << b;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The flower left half painted: the player paints the inner ring's first two petals, leaves the room through
// the in-game menu for the main menu (which saves the game) and starts the program again; Continue brings
// the flower back with those two petals painted and the rest plain, as the screen showed them before, and
// with nothing in hand: a plain petal pressed then is not painted.
TEST_F(PaintedFlowerRun, AFlowerLeftHalfPaintedComesBackWithItsPaintedPetals) {
    // The brush taken and dipped red, the inner ring's first two petals painted.
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlower());
    grab = {brushSize.first / 2, brushSize.second * 3 / 4};
    int f = 10;
    Click(f, {brush.first + grab.first, brush.second + grab.second});
    f += 10;
    Click(f, TuftOn({redPot.first + potSize.first / 2, redPot.second + potSize.second / 2}));
    for (int k : {0, 1}) {
        f += 8;
        Click(f, TuftOn(Petal(0, k).centre));
    }
    // The held brush goes aside for the picture; then the play screen's menu button and the in-game menu's
    // button back to the main menu.
    Line(f + 5, "move", {640, 200});
    script += "+" + std::to_string(f + 30) + " shot\n";
    const long leftShot = flowerStart + f + 30;
    Click(f + 35, {992, 680});
    Click(f + 75, {592, 404});
    ASSERT_NO_FATAL_FAILURE(PlayTheScript(115));
    const std::string paintedRing = "ring 0 3 3 1 1 1 1 1 1 1 1 1 1";
    const int paintedFrame = TraceFrame("flower 25 " + paintedRing + " hint 4");
    ASSERT_NE(paintedFrame, -1) << output;
    ASSERT_LT(paintedFrame, leftShot) << output;
    const int left = TraceFrameFrom("dialog menu_dialog", static_cast<int>(flowerStart));
    ASSERT_GT(left, leftShot) << output;
    ASSERT_NE(TraceFrameFrom("scene 1", left), -1) << "back at the main menu\n" << output;
    const TScreenshot before = ScriptShot(0);

    // Started again: Play and Continue from the main menu. The brush held before is back on the panel, so
    // a plain petal pressed with nothing in hand stays plain.
    script.clear();
    Click(kBackMove, Petal(0, 2).centre);
    Line(kBackMove + 10, "move", {640, 200});
    script += "+" + std::to_string(kBackMove + 40) + " shot\n";
    ASSERT_NE(Continued(kFlower, script, 5), -1);
    ASSERT_FALSE(HasFailure());
    // The flower's first line after the restart reads as its last before it was left.
    const auto flowerLines = Lines("flower 25 ");
    ASSERT_FALSE(flowerLines.empty()) << output;
    EXPECT_EQ(flowerLines.front().second.substr(0, paintedRing.size()), paintedRing) << output;
    const TScreenshot restored = ScriptShot(0);

    // Each inner and outer petal shows as it did before the room was left: the two painted ones in their
    // painted look, the others plain, and the two looks differ clearly.
    auto colour = [](const TScreenshot& shot, TPoint at) {
        int r = 0, g = 0, b = 0;
        EXPECT_TRUE(shot.Pixel(at.first, at.second, &r, &g, &b));
        return std::vector<int>{r, g, b};
    };
    auto close = [](const std::vector<int>& a, const std::vector<int>& b) {
        return std::abs(a[0] - b[0]) < 30 && std::abs(a[1] - b[1]) < 30 && std::abs(a[2] - b[2]) < 30;
    };
    const std::vector<int> paintedLook = colour(before, Petal(0, 0).centre);
    const std::vector<int> plainLook = colour(before, Petal(0, 2).centre);
    ASSERT_FALSE(close(paintedLook, plainLook)) << "a painted petal shows unlike a plain one";
    for (const TPetal& p : petals) {
        SCOPED_TRACE("petal " + std::to_string(p.ring) + "/" + std::to_string(p.sequence));
        const bool isPainted = p.ring == 0 && p.sequence < 2;
        EXPECT_TRUE(close(colour(before, p.centre), isPainted ? paintedLook : plainLook));
        EXPECT_TRUE(close(colour(restored, p.centre), isPainted ? paintedLook : plainLook));
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The poppy left part painted: after the flower, its middle and its first petal are painted; the room is
// left through the in-game menu for the main menu (which saves the game) and the program started again.
// Continue brings the poppy back at its stage with the painted parts painted and the rest as they were.
TEST_F(PaintedFlowerRun, APoppyLeftPartPaintedComesBackAtItsStage) {
    ReadPoppy();
    ASSERT_NO_FATAL_FAILURE(PlayToTheFlower());
    const TFlowerFrames frames = PaintTheFlower();
    Click(frames.last + 12, {brush.first + grab.first, brush.second + grab.second});
    Click(frames.last + 22, TuftOn({redPot.first + potSize.first / 2, redPot.second + potSize.second / 2}));
    int f = frames.last + 46;
    for (int part : {0, 1}) {
        const TPoint at = poppyParts[static_cast<size_t>(part)].centre;
        Line(f, "move", at);
        Line(f + 16, "down", at);
        Line(f + 18, "up", at);
        f += 30;
    }
    Line(f, "move", {640, 200});
    script += "+" + std::to_string(f + 34) + " shot\n";
    const long leftShot = flowerStart + f + 34;
    Click(f + 39, {992, 680});
    Click(f + 79, {592, 404});
    ASSERT_NO_FATAL_FAILURE(PlayTheScript(115));
    const std::string painted = "stage 1 3 3 0 0 0 2 2 2 2";
    const auto before = Lines("painting 26 ");
    ASSERT_FALSE(before.empty()) << output;
    ASSERT_EQ(before.back().second.substr(0, painted.size()), painted) << output;
    ASSERT_LT(before.back().first, leftShot) << output;
    const int left = TraceFrameFrom("dialog menu_dialog", static_cast<int>(flowerStart));
    ASSERT_GT(left, leftShot) << output;
    ASSERT_NE(TraceFrameFrom("scene 1", left), -1) << "back at the main menu\n" << output;
    const TScreenshot was = ScriptShot(0);

    // Continue brings the poppy back at its stage. Its opening show of the parts to paint (each pressed for a
    // moment in turn) plays first; once the poppy's trace has stood still a while after it, the picture is
    // taken, the pointer (left on the main menu's Continue) aside.
    ASSERT_TRUE(Start(kContinue)) << output;
    const long back = WaitForLine(kPoppy, 0, 1000);
    ASSERT_NE(back, -1) << output;
    ASSERT_NE(Send("+2 move 640 200\n+" + std::to_string(kBackMove) + " wait\n"), -1) << output;
    for (long now = Look();; now = Probe()) {
        ASSERT_TRUE(now >= 0 && now < back + 1000) << "the poppy does not stand still\n" << output;
        const auto lines = Lines("painting 26 ");
        if (!lines.empty() && lines.back().first + kStill <= now)
            break;
    }
    const TScreenshot restored = ShotNow();
    ASSERT_EQ(Finish(), 0) << output;
    const auto after = Lines("painting 26 ");
    ASSERT_FALSE(after.empty()) << output;
    EXPECT_EQ(after.front().second.substr(0, painted.size()), painted) << output;
    EXPECT_EQ(after.back().second.substr(0, painted.size()), painted) << "the parts as the show found them\n"
                                                                      << output;
    EXPECT_NE(after.size(), 1u) << "the show pressed the parts to paint\n" << output;

    // Each part shows as it did before the room was left; the painted middle and petal unlike the petals
    // still to paint.
    auto colour = [](const TScreenshot& shot, TPoint at) {
        int r = 0, g = 0, b = 0;
        EXPECT_TRUE(shot.Pixel(at.first, at.second, &r, &g, &b));
        return std::vector<int>{r, g, b};
    };
    auto close = [](const std::vector<int>& a, const std::vector<int>& b) {
        return std::abs(a[0] - b[0]) < 30 && std::abs(a[1] - b[1]) < 30 && std::abs(a[2] - b[2]) < 30;
    };
    EXPECT_FALSE(close(colour(was, poppyParts[1].centre), colour(was, poppyParts[2].centre)))
        << "a painted petal shows unlike one still to paint";
    for (size_t k = 0; k < poppyParts.size(); ++k) {
        SCOPED_TRACE("part " + std::to_string(k));
        const std::vector<int> back = colour(restored, poppyParts[k].centre);
        const std::vector<int> left = colour(was, poppyParts[k].centre);
        EXPECT_TRUE(close(back, left)) << back[0] << " " << back[1] << " " << back[2] << " where " << left[0]
                                       << " " << left[1] << " " << left[2] << " showed";
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
