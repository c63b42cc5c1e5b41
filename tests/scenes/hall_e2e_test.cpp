// The real program run headless on the demo data into the hall, a room twice the screen's width: a new
// player enters it from the location map, its arrow scrolls the view to its second half, the gong's shake
// zooms the room while the view stands there, the lantern beyond the first screen width is found, the won
// room (a game marked for it) opens the laboratory, whose button closes it, and the room's door still leads
// into the attic. The gong's stroke also shakes the lantern, whose line in the list then turns bold.
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kHall = "Data/Maps/Demo/Hall/Pictures/hall.png";
const char* const kPictures = "Data/Maps/Demo/Hall/Pictures/";
// The lines of the list of objects to find on the screen: the first line's text box and the step between
// lines.
const int kListLeft = 160, kListTop = 662, kLineWidth = 190, kLineHeight = 24, kLineStep = 26;

class HallRun : public DemoPictureRunTest {
protected:
    // A point of a screenshot shows the picture's pixel over black, the picture's top left drawn at
    // (left, top).
    static void ExpectPicture(const TScreenshot& shot, const std::string& file, int left, int top, int x,
                              int y, const std::string& what) {
        const int black[3] = {0, 0, 0};
        ExpectPictureOver(shot, file, left, top, x, y, black, 14, what);
    }

    // Along a line of the screenshot through the gong: where its bronze starts and ends, and how wide the
    // niche's dark frame shows before and after it.
    struct TNicheCut {
        int first = -1, last = -1;
        int before = 0, after = 0;
    };
    static TNicheCut CutThroughNiche(const TScreenshot& shot, bool horizontal, int at, int from, int to) {
        const auto pixel = [&](int i, int* r, int* g, int* b) {
            return horizontal ? shot.Pixel(i, at, r, g, b) : shot.Pixel(at, i, r, g, b);
        };
        const auto dark = [&](int i) {
            int r = 0, g = 0, b = 0;
            return pixel(i, &r, &g, &b) && std::max(r, std::max(g, b)) < 45;
        };
        const auto bronze = [&](int i) {
            int r = 0, g = 0, b = 0;
            return pixel(i, &r, &g, &b) && r > 130 && b < 120;
        };
        TNicheCut cut;
        for (int i = from; i < to; ++i)
            if (bronze(i)) {
                cut.last = i;
                if (cut.first == -1)
                    cut.first = i;
            }
        if (cut.first == -1)
            return cut;
        // While the room shakes the view stands between two pixels: the pixel where the gong meets the
        // frame then blends the two, neither bronze nor dark. It is counted with the frame.
        const auto blend = [&](int i, int beyond) { return !dark(i) && !bronze(i) && dark(beyond); };
        int i = cut.first - 1;
        if (i - 1 >= from && blend(i, i - 1))
            ++cut.before, --i;
        for (; i >= from && dark(i); --i)
            ++cut.before;
        i = cut.last + 1;
        if (i + 1 < to && blend(i, i + 1))
            ++cut.after, ++i;
        for (; i < to && dark(i); ++i)
            ++cut.after;
        return cut;
    }
};

TEST_F(HallRun, TheHallScrollsToTheLanternBeyondTheFirstScreenAndItsDoorLeadsIntoTheAttic) {
    // Picture places of the hall's layout (tools/worldgen/hallgen.py) and where they show: the first half
    // at the view's start, the second half once the view stands at 1024.
    const std::string lines = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "# the hall's spot on the location map\n560 click 803 200\n"
                              "# the shell, in the first screen\n630 click 322 618\n"
                              "# the right arrow (picture 960, 340)\n650 click 984 372\n"
                              "# the gong (picture 1300, 200), the lantern (picture 1580, 380)\n"
                              "770 click 308 232\n800 click 576 410\n"
                              "# the laboratory's close button\n920 click 960 700\n"
                              "# the left arrow (picture 1040, 340), then the door (picture 120, 330)\n"
                              "950 click 40 372\n1060 click 152 405\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=620,760,790,850,910"), 0) << output;

    // The spot starts the hall: its own search list, not the attic's.
    const int playing = TraceFrame("controller state 2");
    ASSERT_GT(playing, 560) << output;
    ASSERT_LT(playing, 620) << output;
    EXPECT_EQ(TraceFrame("list shell"), playing) << output;
    EXPECT_EQ(TraceFrame("list lantern"), playing) << output;
    EXPECT_GT(TraceFrame("list apple"), playing) << "the attic's list waits for the attic\n" << output;

    // Each click reaches what it aims at: the arrows scroll the view by half the picture's width and
    // back, the gong zooms the room while it shakes, the finds are counted when clicked.
    const struct {
        const char* line;
        int from, to;
    } steps[] = {{"found shell", 630, 632},    {"scroll to 1024 0", 650, 652},
                 {"view at 1024 0", 653, 769}, {"state demo_gong 2", 770, 772},
                 {"zoom 101", 770, 789},       {"found lantern", 800, 802},
                 {"scroll to 0 0", 950, 952},  {"view at 0 0", 953, 1059}};
    for (const auto& step : steps) {
        const int frame = TraceFrame(step.line);
        EXPECT_GE(frame, step.from) << step.line << "\n" << output;
        EXPECT_LE(frame, step.to) << step.line << "\n" << output;
    }
    EXPECT_GT(TraceFrame("zoom 100"), 850) << "the zoom lasts while the shake runs\n" << output;
    EXPECT_EQ(TraceFrame("found lantern", 1), -1) << output;

    // Before the scroll the view shows the hall's first half with the right arrow at its edge; scrolled,
    // its second half with the gong in its niche and the lantern.
    const TScreenshot before = Shot(620), scrolled = Shot(760), zoomed = Shot(790), found = Shot(850);
    const int firstHalf[][2] = {{200, 100}, {700, 450}, {500, 560}, {1000, 200}};
    for (const auto& p : firstHalf)
        ExpectPicture(before, kHall, 0, 0, p[0], p[1], "the first half");
    ExpectPicture(before, std::string(kPictures) + "arrow_right.png", 960, 340, 975, 372, "the right arrow");
    const int secondHalf[][2] = {{100, 100}, {900, 450}, {600, 600}, {200, 330}};
    for (const auto& p : secondHalf)
        ExpectPicture(scrolled, kHall, -1024, 0, p[0], p[1], "the second half");
    ExpectPicture(scrolled, std::string(kPictures) + "lantern.png", 556, 380, 576, 410, "the lantern");
    ExpectPicture(scrolled, std::string(kPictures) + "gong.png", 276, 200, 282, 206, "the gong");
    ExpectPicture(scrolled, std::string(kPictures) + "arrow_left.png", 16, 340, 50, 372, "the left arrow");

    // The gong fills its niche: the niche's dark frame (6 pixels, part of the backdrop) shows as wide on
    // each side of the gong (a sprite), scrolled and also scrolled and zoomed while the room shakes, across
    // and down, away from the pointer.
    const struct {
        const char* name;
        const TScreenshot* shot;
        bool horizontal;
        int at, from, to;
    } cuts[] = {{"scrolled, across", &scrolled, true, 212, 240, 380},
                {"scrolled, down", &scrolled, false, 286, 170, 300},
                {"zoomed, across", &zoomed, true, 212, 240, 380},
                {"zoomed, down", &zoomed, false, 286, 170, 300}};
    for (const auto& c : cuts) {
        const TNicheCut cut = CutThroughNiche(*c.shot, c.horizontal, c.at, c.from, c.to);
        ASSERT_NE(cut.first, -1) << c.name;
        EXPECT_NEAR(cut.last - cut.first + 1, 64, 3) << c.name << ": the gong's width";
        EXPECT_GE(cut.before, 4) << c.name;
        EXPECT_LE(cut.before, 8) << c.name;
        EXPECT_GE(cut.after, 4) << c.name;
        EXPECT_LE(cut.after, 8) << c.name;
        EXPECT_NEAR(cut.before, cut.after, 2) << c.name;
    }
    EXPECT_NEAR(CutThroughNiche(scrolled, true, 212, 240, 380).first, 276, 2) << "the gong's place on screen";

    // The found lantern's pick-up particles rise where it shows on the screen, not at its place in the
    // picture.
    const auto glowAround = [](const TScreenshot& shot) {
        int n = 0;
        for (int y = 330; y < 480; ++y)
            for (int x = 500; x < 700; ++x) {
                int r = 0, g = 0, b = 0;
                n += shot.Pixel(x, y, &r, &g, &b) && r + g + b > 660 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(glowAround(scrolled), 0);
    // Scattered sparks, not a light block over the box.
    EXPECT_GT(glowAround(found), 100) << "the lantern's particles";
    EXPECT_LT(glowAround(found), 200 * 150 / 5) << "the lantern's particles";

    // Both finds win the room; play goes on in it, and its door, reached after the view scrolled back,
    // still leads into the attic, whose own list then shows.
    const int levelEnd = TraceFrame("controller state 4");
    EXPECT_GT(levelEnd, TraceFrame("found lantern")) << output;
    const int playsOn = TraceFrame("controller state 3");
    EXPECT_GT(playsOn, levelEnd) << output;
    EXPECT_LT(playsOn, 910) << output;
    // The hall is marked for the laboratory: its end opens it over the room, once; its button closes it.
    EXPECT_EQ(TraceFrame("dialog laboratory_dialog"), playsOn) << output;
    EXPECT_EQ(TraceFrame("dialog laboratory_dialog", 1), -1) << output;
    const int laboratoryClosed = TraceFrame("dialog none", 2);
    EXPECT_GE(laboratoryClosed, 920) << output;
    EXPECT_LE(laboratoryClosed, 924) << output;
    const TScreenshot laboratory = Shot(910);
    for (const auto& p : {std::array<int, 2>{100, 100}, {520, 420}, {900, 560}})
        ExpectPicture(laboratory, "Data/Gui/Shop/Pictures/lab_back.png", 0, 0, p[0], p[1], "the laboratory");
    const int door = TraceFrame("controller state 11");
    EXPECT_GE(door, 1060) << "the won room's door\n" << output;
    EXPECT_LE(door, 1062) << output;
    EXPECT_GT(TraceFrame("list apple"), door) << "the attic\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The lantern hangs loose until the gong's stroke shakes it: its line in the list of objects to find, in
// the list's plain font like the shell's until then, turns bold with the stroke, while the shell's stays as
// it was.
TEST_F(HallRun, TheGongsStrokeMarksTheShakenLanternsLineInTheList) {
    const std::string lines = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                              "# the hall's spot on the location map\n560 click 803 200\n"
                              "# the right arrow (picture 960, 340), then the gong (picture 1300, 200)\n"
                              "650 click 984 372\n770 click 308 232\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=950 QEL_SCREENSHOTS=760,940"), 0) << output;
    const int struck = TraceFrame("state demo_gong 2");
    EXPECT_GE(struck, 770) << output;
    EXPECT_LE(struck, 772) << output;
    const int shaken = TraceFrame("state demo_lantern 1");
    EXPECT_GE(shaken, struck) << "the stroke shakes the lantern\n" << output;
    EXPECT_LE(shaken, struck + 2) << "the stroke shakes the lantern\n" << output;
    // The second picture is taken once the room stands still again.
    const int still = TraceFrame("zoom 100");
    EXPECT_GT(still, struck) << output;
    EXPECT_LT(still, 940) << output;

    // The list's lines as the play screen lays them out: the shell's first, the lantern's under it. The
    // letters are light on the list's dark ground: how many of a line's pixels they cover, and where the
    // last of them stands.
    const TTextBox shellLine(kListLeft, kListTop, kLineWidth, kLineHeight);
    const TTextBox lanternLine(kListLeft, kListTop + kLineStep, kLineWidth, kLineHeight);
    struct TInk {
        int pixels = 0, right = -1;
    };
    const auto ink = [](const TScreenshot& shot, const TTextBox& box) {
        TInk found;
        for (int y = box.top; y < box.top + box.height; ++y)
            for (int x = box.left; x < box.left + box.width; ++x) {
                int r = 0, g = 0, b = 0;
                if (shot.Pixel(x, y, &r, &g, &b) && r > 190 && g > 190 && b > 190) {
                    ++found.pixels;
                    found.right = std::max(found.right, x);
                }
            }
        return found;
    };
    const TScreenshot before = Shot(760), after = Shot(940);
    for (const TScreenshot* shot : {&before, &after}) {
        EXPECT_TRUE(ShowsText(*shot, shellLine, {"Shell"}));
        EXPECT_TRUE(ShowsText(*shot, lanternLine, {"Lantern"}));
    }
    // Words, not a block: each line's letters end well before the line's box does.
    const TInk shell = ink(before, shellLine), loose = ink(before, lanternLine);
    for (const TInk& line : {shell, loose}) {
        EXPECT_GT(line.pixels, 40);
        EXPECT_LT(line.right, kListLeft + kLineWidth - 80);
    }
    // The stroke: the lantern's letters thicken and its word grows wider; the shell's line is unchanged.
    const TInk marked = ink(after, lanternLine), shellAfter = ink(after, shellLine);
    EXPECT_GT(marked.pixels, loose.pixels * 5 / 4) << "the lantern's line turns bold";
    EXPECT_GE(marked.right, loose.right + 4) << "the lantern's line turns bold";
    EXPECT_NEAR(shellAfter.pixels, shell.pixels, shell.pixels / 10) << "the shell's line stays plain";
    EXPECT_NEAR(shellAfter.right, shell.right, 1) << "the shell's line stays plain";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
