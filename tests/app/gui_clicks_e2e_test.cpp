// A click on the play screen's buttons and dialogs, through the real program: the button or the dialog takes
// it and the room under it counts no miss and draws no miss mark, also when the click closes the dialog or
// the card it landed on within its own frame. Every kind the player meets is pressed over a room: a dialog's
// button (the attic's title card, the in-game menu's Resume), a card's tick (the hidden-object card), a
// play-screen button (Items, Menu) and a check box (Pause, and the two desks' Mira and Theo). Each is pressed
// as a tap (press and release between two frames, as a touchpad or a quick click gives them) and as a press
// held for a few frames; a click on the empty floor afterwards is the one miss, so the check can see one.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

// One press of the run: its frame, its point and what the player presses there.
struct TPress {
    int frame;
    int x;
    int y;
    const char* what;
};

// The attic (its spot on the map, 512, 364): its title card opens over the room with its button where the
// spot was. Items (56 x 56 at 784, 712) twice, Pause (56 x 56 at 964, 8) twice, Menu (56 x 56 at 964, 652),
// then the in-game menu's Resume (40 x 40 at 412, 384).
const TPress kAttic[] = {{606, 512, 364, "the title card's button"},
                         {660, 812, 740, "Items"},
                         {700, 812, 740, "Items again"},
                         {740, 992, 36, "Pause"},
                         {780, 992, 36, "Pause again"},
                         {820, 992, 680, "Menu"},
                         {860, 432, 404, "the in-game menu's Resume"}};
// The miss on the attic's empty floor that ends the run.
const TPress kAtticMiss = {900, 620, 620, "the floor"};

// The two desks (their spot, 64 x 64 at 917, 676): the hidden-object card's tick (600, 146), then Theo's
// and Mira's buttons (56 x 56 at 904, 8 and 844, 8), each switching desks behind a fade. The other player's
// button is always on the right: Theo's look puts his own button first.
const TPress kDesks[] = {{720, 600, 146, "the hidden-object card's tick"},
                         {780, 932, 36, "Theo"},
                         {900, 932, 36, "Mira"},
                         {1000, 932, 36, "Theo again"}};

enum class EPress { Tap, Held };

const char* PressName(EPress kind) {
    return kind == EPress::Tap ? "Tap" : "Held";
}

void PrintTo(EPress kind, std::ostream* out) {
    *out << PressName(kind);
}

// The lines of the input script for one press: a tap, or the button held down for five frames.
std::string PressLines(const TPress& press, EPress kind) {
    const std::string at = " " + std::to_string(press.x) + " " + std::to_string(press.y) + "\n";
    if (kind == EPress::Tap)
        return std::to_string(press.frame) + " tap" + at;
    return std::to_string(press.frame) + " down" + at + std::to_string(press.frame + 5) + " up" + at;
}

// The red of a miss mark (a red ring with a cross, 32 x 32 centred on the click).
bool MarkRed(int r, int g, int b) {
    return r > 150 && g < 100 && b < 100;
}

// The screenshot of a press is taken while a mark made by it would show in full; the later one once it
// would have faded.
constexpr int kMarkShows = 12;
constexpr int kMarkGone = 70;

class GuiClicksRun : public GameRunTest {
protected:
    // Mark-red pixels in the 33 x 33 box centred on the point.
    int RedAround(int frame, int x, int y) {
        const TScreenshot shot = Shot(frame);
        int n = 0, r = 0, g = 0, b = 0;
        for (int py = y - 16; py <= y + 16; ++py)
            for (int px = x - 16; px <= x + 16; ++px)
                n += shot.Pixel(px, py, &r, &g, &b) && MarkRed(r, g, b) ? 1 : 0;
        return n;
    }

    // The frames of the screenshots the presses ask for.
    static std::string ShotFrames(const std::vector<TPress>& presses) {
        std::string frames;
        for (const TPress& press : presses)
            for (int after : {kMarkShows, kMarkGone})
                frames += (frames.empty() ? "" : ",") + std::to_string(press.frame + after);
        return frames;
    }

    // The trace lines starting with the words.
    std::vector<std::string> Lines(const std::string& start) const {
        std::vector<std::string> found;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        return found;
    }

    // The frame of every trace line starting with the words.
    std::vector<int> LineFrames(const std::string& start) const {
        std::vector<int> frames;
        for (const std::string& line : Lines(start)) {
            const size_t at = line.find(" (frame ");
            frames.push_back(at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8));
        }
        return frames;
    }

    // The trace's misses and marks, for a failure's message.
    std::string Misses() const {
        std::string text;
        for (const char* start : {"misclick ", "mark "})
            for (const std::string& line : Lines(start))
                text += line + "\n";
        return text;
    }

    // No press made a miss: no miss counted before `until` (in the whole run when -1), no mark traced at a
    // press's point in its frames, and none drawn there. The box may hold red of the room itself, which
    // stays as it was once a mark would have faded.
    void ExpectNoMiss(const std::vector<TPress>& presses, int until) {
        for (int frame : LineFrames("misclick "))
            EXPECT_TRUE(until != -1 && frame >= until) << "a miss counted at frame " << frame << "\n"
                                                       << Misses();
        for (const TPress& press : presses) {
            SCOPED_TRACE(press.what);
            for (int frame :
                 LineFrames("mark " + std::to_string(press.x) + " " + std::to_string(press.y) + " "))
                EXPECT_FALSE(frame >= press.frame && frame <= press.frame + 6) << Misses();
            const int shown = RedAround(press.frame + kMarkShows, press.x, press.y);
            const int later = RedAround(press.frame + kMarkGone, press.x, press.y);
            EXPECT_LE(shown, later + 10) << "a mark drawn where " << press.what << " was pressed";
        }
    }
};

class GuiClicksByPress : public GuiClicksRun, public ::testing::WithParamInterface<EPress> {};

TEST_P(GuiClicksByPress, TheAtticsCardMenuAndButtonsTakeTheirClicksAndTheFloorTakesTheMiss) {
    const std::vector<TPress> presses(std::begin(kAttic), std::end(kAttic));
    std::string script = std::string(kOntoTheMap) + "560 click 512 364\n";
    for (const TPress& press : presses)
        script += PressLines(press, GetParam());
    script += PressLines(kAtticMiss, EPress::Tap);
    std::vector<TPress> shots = presses;
    shots.push_back(kAtticMiss);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=980 QEL_SCREENSHOTS=" + ShotFrames(shots)), 0) << output;

    // The presses reached what they were made on: the card closed, the inventory opened and closed, the room
    // was held and played on, the menu opened and closed.
    const int card = TraceFrame("dialog title_game_dialog");
    ASSERT_GE(card, 560) << output;
    ASSERT_LT(card, 606) << output;
    int closed = -1;
    for (int n = 0; (closed = TraceFrame("dialog none", n)) != -1 && closed < card; ++n) {
    }
    EXPECT_GE(closed, 606) << output;
    EXPECT_LE(closed, 612) << output;
    const int menu = TraceFrame("dialog menu_dialog");
    EXPECT_GE(menu, 820) << output;
    EXPECT_LE(menu, 826) << output;
    int resumed = -1;
    for (int n = 0; (resumed = TraceFrame("dialog none", n)) != -1 && resumed < menu; ++n) {
    }
    EXPECT_GE(resumed, 860) << output;
    EXPECT_LE(resumed, 866) << output;

    ExpectNoMiss(presses, kAtticMiss.frame);
    // The miss on the floor is the first the room counts, and its mark shows there and fades.
    const int miss = TraceFrame("misclick 1 of 5");
    EXPECT_GE(miss, kAtticMiss.frame) << output;
    EXPECT_LE(miss, kAtticMiss.frame + 2) << output;
    EXPECT_EQ(TraceFrame("mark 620 620"), miss) << output;
    EXPECT_EQ(Lines("mark ").size(), 1u) << Misses();
    const int mark = RedAround(kAtticMiss.frame + kMarkShows, kAtticMiss.x, kAtticMiss.y);
    EXPECT_GT(mark, 40) << "the floor's mark";
    EXPECT_LT(mark, 33 * 33 * 3 / 4) << "the mark is a ring";
    EXPECT_LE(RedAround(kAtticMiss.frame + kMarkGone, kAtticMiss.x, kAtticMiss.y), 10) << "faded";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_P(GuiClicksByPress, TheDesksCardTickAndPlayerButtonsTakeTheirClicks) {
    const std::vector<TPress> presses(std::begin(kDesks), std::end(kDesks));
    std::string script = std::string(kOntoTheMap) + "560 click 949 708\n";
    for (const TPress& press : presses)
        script += PressLines(press, GetParam());
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1080 QEL_SCREENSHOTS=" + ShotFrames(presses)), 0)
        << output;

    // The card went at its tick; the buttons switched to Theo's desk, back to Mira's and to Theo's again.
    const int mira = TraceFrame("playing 68 0 player 0");
    ASSERT_GE(mira, 560) << output;
    ASSERT_LT(mira, 720) << output;
    const int hidden = TraceFrame("hidden tutorial_splash");
    EXPECT_GE(hidden, 720) << output;
    EXPECT_LE(hidden, 726) << output;
    EXPECT_GT(TraceFrame("playing 68 1 player 1"), 780) << output;
    EXPECT_GT(TraceFrame("playing 68 0 player 0", 1), 900) << output;
    EXPECT_GT(TraceFrame("playing 68 1 player 1", 1), 1000) << output;

    ExpectNoMiss(presses, -1);
    EXPECT_TRUE(Lines("mark ").empty()) << Misses();
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Presses, GuiClicksByPress, ::testing::Values(EPress::Tap, EPress::Held),
                         [](const ::testing::TestParamInfo<EPress>& info) { return PressName(info.param); });

} // namespace
