// The painted flower in the running program: the puzzle room's paints scene fills the play screen's palette
// (its box, brush and two paints fly into it as the scene opens) and its seed packet, once found, leads to
// the flower. There the palette opens big; the player takes the brush, dips it into the red paint and
// paints the inner ring petal after petal in its order, then the outer ring, and the flower is won. A
// petal painted out of order shows its wrong look and starts the ring over. The poppy after it starts with
// nothing in hand: the brush is taken and dipped red again, and the poppy is painted in stages: its
// middle, then its first four petals in order, then the other four;
// a petal of a later stage takes no press, and one painted out of order keeps its paint while the rest of
// its stage starts over. The run takes a copy of the demo whose puzzle-room spot starts at the paints
// scene. Every position is read from the data: the palette's description, the two pictures' descriptions
// and the pictures' sizes.
#include "fixtures/game_run.h"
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

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
const TPoint kPuzzleSpot = {219, 364};
const char* const kSpotLine =
    "<sub><name>Puzzles</name><sub_location>31</sub_location><start_game>0</start_game>";
const char* const kPuzzles = "Maps/Demo/Puzzles/";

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

class PaintedFlowerRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        data = UseProgramCopy();
        const fs::path maps = data / "Scripts/Game/Maps.xml";
        std::string text = ReadWhole(maps);
        const size_t at = text.find(kSpotLine);
        ASSERT_NE(at, std::string::npos);
        // The paints scene is the game after the room's energy chain.
        std::string line = kSpotLine;
        line.replace(line.find("<start_game>0"), 13, "<start_game>" + std::to_string(kPaintsGame));
        text.replace(at, std::string(kSpotLine).size(), line);
        std::ofstream(maps, std::ios::binary) << text;
        script = kOntoTheMap;
        Click(560, kPuzzleSpot);
        ReadPalette();
        ReadFlower();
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
        const std::string flower = ReadWhole(data / (std::string(kPuzzles) + "flower.xml"));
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
                PngSize(data / (std::string(kPuzzles) + "Pictures/" + (*it)[1].str() + ".png"));
            petals.push_back({ring,
                              std::stoi((*it)[3]),
                              {origin.first + std::stoi((*it)[4]) + size.first / 2,
                               origin.second + std::stoi((*it)[5]) + size.second / 2}});
        }
        ASSERT_EQ(petals.size(), 12u);
    }
    // The poppy's parts in element order: their stages and the centres of their pictures on screen.
    void ReadPoppy() {
        const std::string poppy = ReadWhole(data / (std::string(kPuzzles) + "poppy.xml"));
        const TPoint origin = VectorAfter(poppy, "position");
        const std::regex sprite("<Sprite><States size=\"\\d+\"><action>spt_pz_([a-z_]+)</action>.*?"
                                "<mutex>(\\d+)</mutex>.*?<position><x>(-?\\d+)</x><y>(-?\\d+)</y>");
        for (auto it = std::sregex_iterator(poppy.begin(), poppy.end(), sprite); it != std::sregex_iterator();
             ++it) {
            const TPoint size =
                PngSize(data / (std::string(kPuzzles) + "Pictures/" + (*it)[1].str() + ".png"));
            poppyParts.push_back({std::stoi((*it)[2]),
                                  0,
                                  {origin.first + std::stoi((*it)[3]) + size.first / 2,
                                   origin.second + std::stoi((*it)[4]) + size.second / 2}});
        }
        ASSERT_EQ(poppyParts.size(), 9u);
    }
    // The copy's puzzle room ends with the flower: the poppy after it takes the screen three frames after the
    // flower is won, before its finished looks could be pictured.
    void EndTheRoomAtTheFlower() {
        const fs::path location = data / "Maps/Demo/main.xml";
        std::string text = ReadWhole(location);
        const size_t poppy = text.find("<unique_name>puzzles_poppy</unique_name>");
        ASSERT_NE(poppy, std::string::npos);
        const size_t begin = text.rfind("<Game>", poppy);
        const size_t end = text.find("</Game>", poppy);
        ASSERT_NE(begin, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        text.erase(begin, end + std::string("</Game>").size() - begin);
        const std::string count = "<Games size=\"";
        const size_t games = text.rfind(count, begin);
        ASSERT_NE(games, std::string::npos);
        const size_t digits = games + count.size();
        const size_t close = text.find('"', digits);
        const int size = std::stoi(text.substr(digits, close - digits));
        text.replace(digits, close - digits, std::to_string(size - 1));
        std::ofstream(location, std::ios::binary) << text;
    }
    // The frames of the flower's script that the checks need.
    struct TFlowerFrames {
        int wrong;
        int innerDone;
        int last;
    };
    // The flower from the paints scene on: the seed packet found, the brush taken and dipped red, the inner
    // ring with a petal out of order, then both rings in order.
    TFlowerFrames PaintTheFlower() {
        TFlowerFrames frames{};
        // The paints scene opens at 604 and gives the palette its things; the seed packet (pz_seeds, 50 x 70
        // at 800, 260) ends it and the flower starts once the level end has passed.
        Click(640, {825, 295});
        grab = {brushSize.first / 2, brushSize.second * 3 / 4};
        int f = kFlowerStart + 10;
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
    void Line(int frame, const std::string& what, TPoint at) {
        script += std::to_string(frame) + " " + what + " " + std::to_string(at.first) + " " +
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
    static constexpr int kFlowerStart = 734;
    fs::path data;
    std::string script;
    TPoint brush, redPot, panel, brushSize, potSize, panelSize;
    // Where the brush is taken: on its handle, three quarters down.
    TPoint grab;
    std::vector<TPetal> petals;
    // The poppy's parts: the stage as the ring, no order of their own (element order rules).
    std::vector<TPetal> poppyParts;
};

TEST_F(PaintedFlowerRun, TheBrushDippedInRedPaintsBothRingsInOrderAndWinsTheFlower) {
    EndTheRoomAtTheFlower();
    const TFlowerFrames frames = PaintTheFlower();
    const int flowerStart = kFlowerStart;
    const int wrongFrame = frames.wrong;
    const int innerDone = frames.innerDone;
    const int f = frames.last;
    // The held brush is drawn at the pointer: it goes aside for the picture.
    Line(f + 5, "move", {640, 200});
    const int shot = f + 10;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(shot) +
                  " QEL_MAX_FRAMES=" + std::to_string(shot + 5)),
              0)
        << output;

    // The paints scene gave the palette its box, brush and paints (the brush leaves the scene, in whichever
    // frame it acts, for brush 1 of the palette).
    for (const char* given : {"inventory pz_paintbox 1", "inventory pz_red 1", "inventory pz_yellow 1",
                              "palette brushes 1 paints 1 2"})
        EXPECT_NE(output.find(given), std::string::npos) << given << "\n" << output;
    EXPECT_EQ(TraceFrame("found pz_seeds"), 640) << output;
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
    const int solved = TraceFrame("flower 25 solved");
    EXPECT_GT(solved, ringDone) << output;
    EXPECT_NE(TraceFrame("flower 25 ring 2 5 5 5 5 5 5 5 5 5 5 5 5 hint 0"), -1) << output;

    // The painted flower on screen: each inner petal in its done red, each outer one in its done gold, and
    // the palette's big panel beside it.
    TScreenshot picture;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(shot) + ".jpg"), &picture))
        << output;
    auto near = [&](TPoint at, int r, int g, int b) {
        int pr = 0, pg = 0, pb = 0;
        if (!picture.Pixel(at.first, at.second, &pr, &pg, &pb))
            return false;
        return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
    };
    for (const TPetal& p : petals) {
        SCOPED_TRACE("petal " + std::to_string(p.ring) + "/" + std::to_string(p.sequence));
        if (p.ring == 0) {
            EXPECT_TRUE(near(p.centre, 170, 20, 40));
        } else {
            EXPECT_TRUE(near(p.centre, 230, 150, 20));
        }
    }
    EXPECT_TRUE(
        near({panel.first + panelSize.first / 2, panel.second + panelSize.second - 20}, 170, 130, 85));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PaintedFlowerRun, ThePoppyIsPaintedStageByStageWithTheRedBrush) {
    ReadPoppy();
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
    const int outOfOrder = downs.back();
    for (int part : {1, 2, 4, 5, 6, 7, 8})
        press(part);
    const int lastDown = downs.back();
    Line(lastDown + 4, "move", {640, 200});
    // The last petal's painted look has faded in by then; the room's end comes later.
    const int shot = lastDown + 34;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(shot) +
                  " QEL_MAX_FRAMES=" + std::to_string(shot + 5)),
              0)
        << output;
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
    EXPECT_EQ(lines.front().frame, frames.last + 3) << output;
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
    TScreenshot picture;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(shot) + ".jpg"), &picture))
        << output;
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
    // The seed packet found, the brush taken and dipped red, the inner ring's first two petals painted.
    Click(640, {825, 295});
    grab = {brushSize.first / 2, brushSize.second * 3 / 4};
    int f = kFlowerStart + 10;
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
    const int leftShot = f + 30;
    Click(leftShot + 5, {992, 680});
    Click(leftShot + 45, {592, 404});
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(leftShot) +
                  " QEL_MAX_FRAMES=" + std::to_string(leftShot + 160)),
              0)
        << output;
    const std::string paintedRing = "ring 0 3 3 1 1 1 1 1 1 1 1 1 1";
    const int paintedFrame = TraceFrame("flower 25 " + paintedRing + " hint 4");
    ASSERT_NE(paintedFrame, -1) << output;
    ASSERT_LT(paintedFrame, leftShot) << output;
    const int left = TraceFrame("dialog menu_dialog");
    ASSERT_GT(left, leftShot) << output;
    ASSERT_NE(TraceFrameFrom("scene 1", left), -1) << "back at the main menu\n" << output;
    const TScreenshot before = Shot(leftShot);

    // Started again: Play and Continue from the main menu. The brush held before is back on the panel, so
    // a plain petal pressed with nothing in hand stays plain.
    script = "470 click 512 322\n490 click 387 471\n";
    Click(600, Petal(0, 2).centre);
    Line(610, "move", {640, 200});
    const int backShot = 640;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(backShot) +
                  " QEL_MAX_FRAMES=" + std::to_string(backShot + 5)),
              0)
        << output;
    const int back = TraceFrame("playing 31 25 player 0");
    ASSERT_NE(back, -1) << output;
    ASSERT_LT(back, backShot - 40) << output;
    // The flower's first line after the restart reads as its last before it was left.
    const auto flowerLines = Lines("flower 25 ");
    ASSERT_FALSE(flowerLines.empty()) << output;
    EXPECT_EQ(flowerLines.front().second.substr(0, paintedRing.size()), paintedRing) << output;
    const TScreenshot restored = Shot(backShot);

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
    const int leftShot = f + 34;
    Click(leftShot + 5, {992, 680});
    Click(leftShot + 45, {592, 404});
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(leftShot) +
                  " QEL_MAX_FRAMES=" + std::to_string(leftShot + 160)),
              0)
        << output;
    const std::string painted = "stage 1 3 3 0 0 0 2 2 2 2";
    const auto before = Lines("painting 26 ");
    ASSERT_FALSE(before.empty()) << output;
    ASSERT_EQ(before.back().second.substr(0, painted.size()), painted) << output;
    ASSERT_LT(before.back().first, leftShot) << output;
    const int left = TraceFrame("dialog menu_dialog");
    ASSERT_GT(left, leftShot) << output;
    ASSERT_NE(TraceFrameFrom("scene 1", left), -1) << "back at the main menu\n" << output;
    const TScreenshot was = Shot(leftShot);

    script = "470 click 512 322\n490 click 387 471\n";
    const int backShot = 640;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(backShot) +
                  " QEL_MAX_FRAMES=" + std::to_string(backShot + 5)),
              0)
        << output;
    const int back = TraceFrame("playing 31 26 player 0");
    ASSERT_NE(back, -1) << output;
    ASSERT_LT(back, backShot - 40) << output;
    const auto after = Lines("painting 26 ");
    ASSERT_FALSE(after.empty()) << output;
    EXPECT_EQ(after.front().second.substr(0, painted.size()), painted) << output;
    const TScreenshot restored = Shot(backShot);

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
        EXPECT_TRUE(close(colour(restored, poppyParts[k].centre), colour(was, poppyParts[k].centre)));
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
