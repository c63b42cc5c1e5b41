// The gem bench's tray in the running program, with the places the demo's files give (tools/helpergen,
// tools/match3gen): the match-3 level it opens in its window over the bench hides a destroyer under every
// cell. A run on the board sends the destroyers it uncovers into the board's own tool strip under the window;
// the window stays open. One dragged from the strip onto the board's left column takes a square of chips and
// bursts: its sparks light the bench beside the board, inside the window. The same play with the window's
// close button pressed as the sparks fly: the sparks are drawn no stronger than the fading window, fainter as
// it fades further, and the chips fade with it.
#include "fixtures/followed_run.h"
#include "fixtures/match3_moves.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kOntoTheBench = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                  "560 click 365 364\n640 click 872 460\n";
// The scene's first tutorial note, over the board, and its button; the board's card of its type (shown after
// the first move) closes with a button at the same place.
const int kNoteButton[2] = {600, 146};
// The destroyer's place in the board's tool strip (the fifth, 64 apart from 220, 610), its picture there,
// and the cell it is dropped on: the board's left column, the fourth row.
const int kDestroyerPlace[2] = {220 + 4 * 64, 610};
const char* const kDestroyerPicture = "Data/Maps/Demo/Match3/Pictures/tool_destroyer.png";
const char* const kDestroyerPlacePicture = "Data/Maps/Demo/Match3/Pictures/tool_destroyer_place.png";
const int kDropCell[2] = {0, 3};
// The tray's window (688 x 480 at 112, 104) and its close button (40 wide, 640 and 8 in from its corner).
const int kClose[2] = {112 + 640 + 20, 104 + 8 + 20};
// Beside the board (which starts at x 288), inside the window: plain bench under the window's game, clear of
// the window's skip button (to y 225) and of the bench's nut (36 x 36 at 240, 300).
struct TBox {
    int left, top, right, bottom;
};
const TBox kBeside = {124, 232, 284, 430};
const TBox kNut = {232, 292, 284, 344};
// The frames after the drop at which the sparks are looked at, and the frame after it at which the close
// button is pressed in the fading run: the window's alpha is then about three quarters and about a third.
const int kLooks[2] = {24, 36};
const int kCloseAfterDrop = 16;
// A chip far from the drop: the board's bottom right cell.
const int kFarCell[2] = {7, 7};

bool InBox(const TBox& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// The light a shot adds beside the board over what the place shows there without sparks: the bench behind
// the window, which the open window dims, `open` as the window shows fully and `away` once it has gone,
// between the two with the window's alpha. Per channel, what rises above that by more than a picture's noise,
// summed.
struct TLight {
    double r = 0, g = 0, b = 0;
    double Total() const { return r + g + b; }
};
TLight LightBeside(const TScreenshot& shot, const TScreenshot& open, const TScreenshot& away, double alpha) {
    TLight light;
    for (int y = kBeside.top; y < kBeside.bottom; ++y)
        for (int x = kBeside.left; x < kBeside.right; ++x) {
            if (InBox(kNut, x, y))
                continue;
            int s[3], o[3], a[3];
            if (!shot.Pixel(x, y, &s[0], &s[1], &s[2]) || !open.Pixel(x, y, &o[0], &o[1], &o[2]) ||
                !away.Pixel(x, y, &a[0], &a[1], &a[2]))
                continue;
            double* sums[3] = {&light.r, &light.g, &light.b};
            for (int c = 0; c < 3; ++c) {
                const double rise = s[c] - (a[c] + (o[c] - a[c]) * alpha);
                if (rise > 8)
                    *sums[c] += rise;
            }
        }
    return light;
}

// What a block of white over the place beside the board would add over the base.
double WhiteBlockBeside(const TScreenshot& base) {
    double sum = 0;
    for (int y = kBeside.top; y < kBeside.bottom; ++y)
        for (int x = kBeside.left; x < kBeside.right; ++x) {
            int b[3];
            if (!InBox(kNut, x, y) && base.Pixel(x, y, &b[0], &b[1], &b[2]))
                sum += 3 * 255 - b[0] - b[1] - b[2];
        }
    return sum;
}

// How much of a chip's look (in `full`, over `away`, the bench without the window) a shot shows: the
// least-squares share over the pixels of the chip's middle.
double ChipShare(const TScreenshot& shot, const TScreenshot& full, const TScreenshot& away, int column,
                 int row) {
    const int cx = Match3CellX(column), cy = Match3CellY(row);
    double along = 0, norm = 0;
    for (int y = cy - 18; y <= cy + 18; ++y)
        for (int x = cx - 18; x <= cx + 18; ++x) {
            if (std::hypot(x - cx, y - cy) > 18)
                continue;
            int s[3], f[3], a[3];
            shot.Pixel(x, y, &s[0], &s[1], &s[2]);
            full.Pixel(x, y, &f[0], &f[1], &f[2]);
            away.Pixel(x, y, &a[0], &a[1], &a[2]);
            for (int c = 0; c < 3; ++c) {
                along += static_cast<double>(s[c] - a[c]) * (f[c] - a[c]);
                norm += static_cast<double>(f[c] - a[c]) * (f[c] - a[c]);
            }
        }
    return norm > 0 ? along / norm : 0;
}

// What one play of the tray gives the test: the shots before the drop and at the looks after it, the frame of
// the drop, the frame the window closed (-1 when it did not), the bench once the window is gone (fading run).
struct TTrayPlay {
    bool played = false;
    long dropped = -1, closed = -1;
    TScreenshot beforeDrop, afterWin, away;
    std::vector<TScreenshot> looks;
    bool stripShowsTool = false, stripShowsToolAfter = false;
    bool usedOne = false;
};

class GemBenchTrayRun : public FollowedRunTest {
protected:
    // The board as the trace last gave it, once no line about it has come for a while (its chips at rest),
    // playing on until then.
    TMatch3Board WaitForRest(long since) {
        for (long frame = Probe(), until = since + 1500; frame != -1 && frame < until; frame = Probe()) {
            const size_t at = output.rfind("\nmatch3 3 phase ");
            if (at == std::string::npos)
                continue;
            const std::string line = output.substr(at + 1, output.find('\n', at + 1) - at - 1);
            const size_t frameAt = line.find(" (frame ");
            if (frameAt == std::string::npos || frame - std::atol(line.c_str() + frameAt + 8) < 40)
                continue;
            return ParseMatch3Board(line.substr(0, frameAt));
        }
        return TMatch3Board();
    }

    // Closes the board's card of its type (shown once to a player, soon after the board opens).
    void CloseTypeCard(long since) {
        const long shown = WaitForLine("tutorial card Match three", since, 400);
        if (shown != -1)
            Send(Match3Line(2, "click", kNoteButton[0], kNoteButton[1]) + "+20 wait\n");
    }

    // Plays to the board at rest, makes the run worth most, lets the destroyers land and drops one on the
    // board; with `closing` the window's close button is pressed as its sparks fly.
    TTrayPlay Play(bool closing) {
        TTrayPlay play;
        // Each play starts from a new profile.
        for (const char* folder : {"data", "run", "shots"}) {
            std::filesystem::remove_all(home / folder);
            std::filesystem::create_directories(home / folder);
        }
        if (!Start(std::string(kOntoTheBench) + "740 click " + std::to_string(kNoteButton[0]) + " " +
                       std::to_string(kNoteButton[1]) + "\n",
                   "QEL_MAX_FRAMES=20000")) {
            ADD_FAILURE() << output;
            return play;
        }
        // The scripted steps play first (the note closed at 740).
        WaitForFrame(745);
        const long opened = LineFrameSince("window 3 open", 600);
        if (opened == -1) {
            ADD_FAILURE() << "the tray opens its window\n" << output;
            return play;
        }
        CloseTypeCard(opened);
        const TMatch3Board b = WaitForRest(opened);
        if (!b.read) {
            ADD_FAILURE() << "the board rests\n" << output;
            return play;
        }
        // A cell of the board's top row picked and put down again: a click in the window, which stays.
        const long picked = Send(Match3Line(2, "click", Match3CellX(3), Match3CellY(0)) +
                                 Match3Line(14, "click", Match3CellX(3), Match3CellY(0)) + "+60 wait\n");
        if (LineFrameSince("window 3 closed", picked) != -1) {
            play.closed = LineFrameSince("window 3 closed", picked);
            return play;
        }
        const auto [move, length] = ClassicMove(
            b, "01234", [](const TMatch3Board&, const TCells& run) { return static_cast<int>(run.size()); });
        if (move.empty()) {
            ADD_FAILURE() << "a run to make\n" << output;
            return play;
        }
        const long moved = Send(move);
        // The destroyers land; the board settles.
        Send("+200 wait\n");
        if (!WaitForRest(moved).read) {
            ADD_FAILURE() << "the board rests after the run\n" << output;
            return play;
        }
        if (InventoryCount("destroyer") == 0) {
            ADD_FAILURE() << "the run uncovers destroyers\n" << output;
            return play;
        }
        // Each destroyer's landing glow in its place dies down.
        Send("+150 wait\n");
        play.afterWin = ShotNow();
        play.stripShowsTool =
            ShowsDemoPicture(play.afterWin, kDestroyerPicture, kDestroyerPlace[0], kDestroyerPlace[1]);
        play.closed = LineFrameSince("window 3 closed", opened);
        if (play.closed != -1)
            return play;
        play.beforeDrop = ShotNow();
        const int toolsBefore = InventoryCount("destroyer");
        // Picked from its place, carried onto the cell and let go there.
        const int x = Match3CellX(kDropCell[0]), y = Match3CellY(kDropCell[1]);
        std::string drag = Match3Line(2, "click", kDestroyerPlace[0] + 24, kDestroyerPlace[1] + 24) +
                           Match3Line(8, "move", x, y) + Match3Line(14, "move", x + 2, y) +
                           Match3Line(20, "click", x, y);
        if (closing)
            drag += Match3Line(20 + kCloseAfterDrop, "click", kClose[0], kClose[1]);
        const long read = Send(drag);
        play.dropped = read + 20;
        for (int look : kLooks) {
            WaitForFrame(play.dropped + look - 1);
            play.looks.push_back(ShotNow());
        }
        WaitForFrame(play.dropped + 80);
        play.closed = LineFrameSince("window 3 closed", opened);
        play.away = ShotNow();
        play.usedOne =
            LineFrameSince("inventory destroyer " + std::to_string(toolsBefore - 1), play.dropped) != -1;
        play.stripShowsToolAfter =
            ShowsDemoPicture(play.away, kDestroyerPicture, kDestroyerPlace[0], kDestroyerPlace[1]);
        play.played = true;
        EXPECT_EQ(Finish(), 0) << output;
        return play;
    }
};

TEST_F(GemBenchTrayRun, ADestroyerWonInTheWindowBurstsThereAndItsSparksFadeWithTheWindow) {
    const TTrayPlay full = Play(false);
    const std::string fullOutput = output;
    ASSERT_EQ(full.closed, -1) << "the window stays open\n" << fullOutput;
    ASSERT_TRUE(full.stripShowsTool) << "the destroyers won land in the board's own strip\n" << fullOutput;
    ASSERT_TRUE(full.played) << fullOutput;
    // The destroyer was used: one fewer at the drop (the chips it took uncover more), taken from the board's
    // strip, which still holds the others.
    EXPECT_TRUE(full.usedOne) << fullOutput;
    EXPECT_TRUE(full.stripShowsToolAfter) << fullOutput;

    // The sparks beside the board, inside the window: light of their own (warm, more red than blue) well
    // above the bench's, and far below a white block over the place.
    const double block = WhiteBlockBeside(full.beforeDrop);
    std::vector<TLight> fullLight;
    for (size_t k = 0; k < full.looks.size(); ++k) {
        const TLight light = LightBeside(full.looks[k], full.beforeDrop, full.beforeDrop, 1.0);
        fullLight.push_back(light);
        EXPECT_GT(light.Total(), 0.002 * block) << "sparks " << kLooks[k] << " frames after the drop";
        EXPECT_LT(light.Total(), 0.3 * block) << "sparks " << kLooks[k] << " frames after the drop";
        EXPECT_GT(light.r, 1.3 * light.b) << "warm sparks " << kLooks[k] << " frames after the drop";
    }
    // Before the drop there are none.
    EXPECT_LT(LightBeside(full.afterWin, full.beforeDrop, full.beforeDrop, 1.0).Total(), 0.0005 * block);

    const TTrayPlay fading = Play(true);
    ASSERT_TRUE(fading.played) << output;
    ASSERT_NE(fading.closed, -1) << "the close button closes the window\n" << output;
    // The window's alpha at a frame, from its close: it fades out at the demo's speed (8 a frame).
    const auto windowAlpha = [&](long frame) {
        return std::clamp(8.0 * static_cast<double>(fading.closed - frame), 0.0, 255.0) / 255.0;
    };
    std::vector<double> shares;
    for (size_t k = 0; k < fading.looks.size(); ++k) {
        const long frame = fading.dropped + kLooks[k];
        const double alpha = windowAlpha(frame);
        ASSERT_GT(alpha, 0.15) << frame << "\n" << output;
        ASSERT_LT(alpha, 0.9) << frame << "\n" << output;
        // The same sparks as in the first play, drawn no stronger than the window: a particle keeps its own
        // alpha under the window's, so the sparks keep at least the window's share of their light and at most
        // what their own alphas (from a fifth of the way down) allow.
        const double share = LightBeside(fading.looks[k], fading.beforeDrop, fading.away, alpha).Total() /
                             fullLight[k].Total();
        shares.push_back(share);
        EXPECT_GT(share, alpha - 0.15) << "sparks at window alpha " << alpha;
        EXPECT_LT(share, std::min(1.0, 1.6 * alpha) + 0.1) << "sparks at window alpha " << alpha;
        // A chip far from the drop fades with the window.
        EXPECT_NEAR(ChipShare(fading.looks[k], full.looks[k], fading.away, kFarCell[0], kFarCell[1]), alpha,
                    0.12)
            << "the chip at window alpha " << alpha;
    }
    EXPECT_GT(shares[0], shares[1] + 0.1) << "fainter as the window fades further";
}

} // namespace
