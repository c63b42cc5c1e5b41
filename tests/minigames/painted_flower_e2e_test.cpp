// The painted flower in the running program: the puzzle room's paints scene fills the play screen's palette
// (its box, brush and two paints fly into it as the scene opens) and its seed packet, once found, leads to
// the flower. There the palette opens big; the player takes the brush, dips it into the red paint and
// paints the inner ring petal after petal in its order, then the outer ring, and the flower is won. A
// petal painted out of order shows its wrong look and starts the ring over. The run takes a copy of the
// demo whose puzzle-room spot starts at the paints scene. Every position is read from the data: the
// palette's description, the flower's description and the pictures' sizes.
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
const TPoint kPuzzleSpot = {264, 604};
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
    fs::path data;
    std::string script;
    TPoint brush, redPot, panel, brushSize, potSize, panelSize;
    // Where the brush is taken: on its handle, three quarters down.
    TPoint grab;
    std::vector<TPetal> petals;
};

TEST_F(PaintedFlowerRun, TheBrushDippedInRedPaintsBothRingsInOrderAndWinsTheFlower) {
    // The paints scene opens at 604 and gives the palette its things; the seed packet (pz_seeds, 50 x 70 at
    // 800, 260) ends it and the flower starts once the level end has passed.
    Click(640, {825, 295});
    const int flowerStart = 734;
    grab = {brushSize.first / 2, brushSize.second * 3 / 4};
    int f = flowerStart + 10;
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
    const int wrongFrame = f;
    f += 40;
    for (int n = 0; n < 6; ++n) {
        f += 8;
        Click(f, TuftOn(Petal(0, (2 + n) % 6).centre));
    }
    const int innerDone = f;
    // Outer ring from its first petal.
    for (int k = 0; k < 6; ++k) {
        f += 8;
        Click(f, TuftOn(Petal(1, k).centre));
    }
    // The held brush is drawn at the pointer: it goes aside for the picture.
    Line(f + 5, "move", {640, 200});
    const int shot = f + 10;
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + std::to_string(shot) +
                  " QEL_MAX_FRAMES=" + std::to_string(shot + 5)),
              0)
        << output;

    // The paints scene gave the palette its box, brush and paints.
    for (const char* given :
         {"inventory pz_paintbox 1", "inventory pz_red 1", "inventory pz_yellow 1", "state pz_brush 1"})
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

} // namespace
