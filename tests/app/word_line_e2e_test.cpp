// The word search's marker line, through the real program from a new player: the study's spot on the
// location map starts the search; LAMP, chosen by its first and its last letter, is struck through by the
// line from its first letter's centre to its last one's, tinted with the search's line colour, while the
// rows of letters not yet found stay as they were.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// From a new profile onto the location map, then the study's spot; LAMP's first and last letter (cells of
// 60 from (362, 140), the letters' centres 30 in).
const char* const kToTheStudy = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                "560 click 73 96\n";
const char* const kLamp = "740 click 392 170\n760 click 572 170\n";
const int kRowY = 170;
const int kFirstCentreX = 392;
const int kLastCentreX = 572;

// The line's colour on screen: its stroke (140, 110, 80) tinted with the search's colour FFD040.
bool IsLineColour(int r, int g, int b) {
    return std::abs(r - 140) < 45 && std::abs(g - 89) < 45 && std::abs(b - 20) < 45;
}

// The share (in hundredths) of the pixels of a band, 5 pixels high around y, from x0 to x1, in the line's
// colour.
int LineShare(const TScreenshot& shot, int x0, int x1, int y) {
    int seen = 0, all = 0;
    for (int x = x0; x <= x1; ++x)
        for (int dy = -2; dy <= 2; ++dy) {
            int r = 0, g = 0, b = 0;
            if (!shot.Pixel(x, y + dy, &r, &g, &b))
                continue;
            ++all;
            seen += IsLineColour(r, g, b) ? 1 : 0;
        }
    return all ? 100 * seen / all : 0;
}

class WordLineRun : public GameRunTest {};

TEST_F(WordLineRun, AFoundWordIsStruckThroughFromItsFirstLetterToItsLast) {
    ASSERT_EQ(Run(Script(std::string(kToTheStudy) + kLamp) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=730,790"), 0)
        << output;
    const int started = TraceFrame("words 0 left Lamp Book Key Ink");
    ASSERT_NE(started, -1) << output;
    EXPECT_LT(started, 730) << output;
    EXPECT_EQ(TraceFrame("words 0 left Book Key Ink"), 760) << output;

    // As the player sees it: before the word, no line over the first row; after it, the line runs through
    // the row between the first and the last letter's centres, not above it (the marked squares there), not
    // past the last letter, and not over the second row.
    const TScreenshot before = Shot(730), after = Shot(790);
    EXPECT_LT(LineShare(before, kFirstCentreX + 6, kLastCentreX - 6, kRowY), 5);
    EXPECT_GT(LineShare(after, kFirstCentreX + 6, kLastCentreX - 6, kRowY), 85);
    EXPECT_LT(LineShare(after, kFirstCentreX + 6, kLastCentreX - 6, kRowY - 18), 5);
    EXPECT_LT(LineShare(after, kLastCentreX + 36, kLastCentreX + 80, kRowY), 5);
    EXPECT_LT(LineShare(after, kFirstCentreX + 6, kLastCentreX - 6, kRowY + 60), 5);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
