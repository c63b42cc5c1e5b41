// The jigsaw's three options in the running program (tools/puzzlegen/puzzlegen.py, the puzzle room's
// twelfth game; tools/guigen/play_screen_gui.py places the options): while the jigsaw is played, three check
// boxes under the small copy of its picture read "Faint", "Copy" and "Cells", all ticked. Unticking "Faint"
// takes away the faint picture under the board, "Copy" the small copy in the corner and "Cells" the pieces'
// outlines on the board; ticking "Copy" again brings the copy back. The run plays to the jigsaw on the
// demo's own data as the play-through gets there (fixtures/play_to_the_game.h); its input counts from the
// jigsaw's start.
#include "engine/image_codec.h"
#include "fixtures/play_to_the_game.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

const int kJigsawGame = 11;
const char* const kPlaying = "playing 31 11 player 0";

// The options' boxes (56 x 56 at 40, 124, 40, 184 and 40, 244) and the line of each one's name.
const int kFaint[2] = {40 + 28, 124 + 20};
const int kCopy[2] = {40 + 28, 184 + 20};
const int kCells[2] = {40 + 28, 244 + 20};
const TTextBox kFaintName(40, 124 + 33, 56, 22);
const TTextBox kCopyName(40, 184 + 33, 56, 22);
const TTextBox kCellsName(40, 244 + 33, 56, 22);

// The jigsaw's picture (360 x 240): assembled at (332, 160), drawn faint and outlined one pixel up and left
// of it; its small copy at (40, 40), three tenths of its size. The alpha of the faint picture.
const int kBoard[2] = {332 - 1, 160 - 1};
const int kMini[2] = {40, 40};
const double kMiniScale = 0.3;
const double kFaintAlpha = 40.0 / 255.0;

// A click at the frame counted from the read that takes it.
std::string Click(int frame, const int at[2]) {
    return "+" + std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) +
           "\n";
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Luma(int r, int g, int b) {
    return (r * 299 + g * 587 + b * 114) / 1000;
}

class JigsawOptionsRun : public PlayToTheGameRunTest {
protected:
    void SetUp() override {
        PlayToTheGameRunTest::SetUp();
        const fs::path data = fs::path(QEL_GAME_PROGRAM).parent_path() / "Data";
        const std::string bytes = ReadWhole(data / "Maps/Demo/Puzzles/Pictures/jigsaw_picture.png");
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture));
        ASSERT_EQ(picture.info.width, 360);
    }

    // Plays to the jigsaw, then the lines (their frames counted from the jigsaw's start), and ends the run
    // `after` frames after them; the frame the jigsaw started on.
    long PlayInTheJigsaw(const std::string& lines, int after) {
        PlayToTheGame(kPuzzles, kJigsawGame, kPlaying);
        if (HasFatalFailure())
            return -1;
        const long started = WaitForLine(kPlaying, 0, 1000);
        EXPECT_EQ(Look(), started) << output;
        EXPECT_NE(Send(lines), -1) << output;
        EXPECT_EQ(Finish("+" + std::to_string(after) + " end\n"), 0) << output;
        return started;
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

    void PictureAt(int px, int py, int rgb[3]) const {
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        rgb[0] = static_cast<int>((argb >> 16) & 0xFF);
        rgb[1] = static_cast<int>((argb >> 8) & 0xFF);
        rgb[2] = static_cast<int>(argb & 0xFF);
    }

    // Whether the small copy shows the picture: at points of the picture's smooth areas (its colour ramp,
    // the yellow disc), the screen within a tolerance of the picture's colour there.
    ::testing::AssertionResult ShowsCopy(const TScreenshot& shot) const {
        const int points[][2] = {{30, 30}, {300, 30}, {120, 110}, {30, 200}, {200, 200}, {320, 210}};
        for (const auto& p : points) {
            int expected[3], seen[3] = {0, 0, 0};
            PictureAt(p[0], p[1], expected);
            const int x = kMini[0] + static_cast<int>(p[0] * kMiniScale);
            const int y = kMini[1] + static_cast<int>(p[1] * kMiniScale);
            if (!shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]))
                return ::testing::AssertionFailure() << "no such point";
            for (int c = 0; c < 3; ++c)
                if (std::abs(seen[c] - expected[c]) > 24)
                    return ::testing::AssertionFailure()
                           << "at " << x << ", " << y << ": " << seen[0] << " " << seen[1] << " " << seen[2]
                           << " where the picture has " << expected[0] << " " << expected[1] << " "
                           << expected[2];
        }
        return ::testing::AssertionSuccess();
    }

    // Whether the board of `on` shows the faint picture over what `off` shows without it: at points inside
    // the pieces (off their outlines and knobs), `on` is `off` blended with the picture at the faint alpha,
    // and the two differ visibly.
    ::testing::AssertionResult ShowsFaintOver(const TScreenshot& on, const TScreenshot& off) const {
        const int xs[] = {40, 80, 170, 200, 290, 320};
        const int ys[] = {40, 80, 160, 200};
        long change = 0;
        int n = 0;
        for (int px : xs)
            for (int py : ys) {
                int pic[3], a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
                PictureAt(px, py, pic);
                const int x = kBoard[0] + px, y = kBoard[1] + py;
                if (!on.Pixel(x, y, &a[0], &a[1], &a[2]) || !off.Pixel(x, y, &b[0], &b[1], &b[2]))
                    return ::testing::AssertionFailure() << "no such point";
                for (int c = 0; c < 3; ++c) {
                    const double blended = b[c] * (1.0 - kFaintAlpha) + pic[c] * kFaintAlpha;
                    if (std::abs(a[c] - blended) > 10)
                        return ::testing::AssertionFailure()
                               << "at " << x << ", " << y << " channel " << c << ": " << a[c] << " where "
                               << blended << " blends the picture's " << pic[c] << " over " << b[c];
                    change += std::abs(a[c] - b[c]);
                    ++n;
                }
            }
        if (change < 8L * n)
            return ::testing::AssertionFailure() << "a mean change of " << change / n << " only";
        return ::testing::AssertionSuccess();
    }

    // The rows along the board's first inner upright edge (between the first and second columns of pieces,
    // off the knobs on it) where a line darker than the board five pixels to each side of it runs.
    static int EdgeRows(const TScreenshot& shot) {
        int rows = 0, r = 0, g = 0, b = 0;
        for (int py = 2; py < 238; ++py) {
            if (std::abs(py - 60) < 18 || std::abs(py - 180) < 18 || std::abs(py - 120) < 3)
                continue;
            const int y = kBoard[1] + py;
            int side = 255;
            for (int px : {112, 126})
                if (shot.Pixel(kBoard[0] + px, y, &r, &g, &b))
                    side = std::min(side, Luma(r, g, b));
            int darkest = 255;
            for (int px = 117; px <= 121; ++px)
                if (shot.Pixel(kBoard[0] + px, y, &r, &g, &b))
                    darkest = std::min(darkest, Luma(r, g, b));
            rows += side - darkest > 30 ? 1 : 0;
        }
        return rows;
    }

    qelimage::Image picture;
};

// A picture at the frame counted from the read.
std::string ShotLine(int frame) {
    return "+" + std::to_string(frame) + " shot\n";
}

TEST_F(JigsawOptionsRun, EachOptionShowsAndHidesItsPartOfThePicture) {
    const std::string lines = ShotLine(56) + Click(76, kFaint) + ShotLine(96) + Click(116, kCopy) +
                              ShotLine(136) + Click(156, kCells) + ShotLine(176) + Click(196, kCopy) +
                              ShotLine(216);
    const long started = PlayInTheJigsaw(lines, 10);
    ASSERT_FALSE(HasFailure());
    const auto lines0 = Lines("jigsaw 11 placed 0 of 6");
    ASSERT_FALSE(lines0.empty()) << output;
    EXPECT_EQ(lines0.front().first, started) << output;

    const TScreenshot all = ScriptShot(0), noFaint = ScriptShot(1), noCopy = ScriptShot(2),
                      noCells = ScriptShot(3), copyAgain = ScriptShot(4);
    // The three boxes with their names.
    EXPECT_TRUE(ShowsText(all, kFaintName, {"Faint"}));
    EXPECT_TRUE(ShowsText(all, kCopyName, {"Copy"}));
    EXPECT_TRUE(ShowsText(all, kCellsName, {"Cells"}));

    // "Faint": the faint picture under the board goes; the copy and the outlines stay.
    EXPECT_TRUE(ShowsFaintOver(all, noFaint));
    EXPECT_TRUE(ShowsCopy(noFaint));
    // Of the 158 rows looked at, nearly all show the outline.
    const int outlined = EdgeRows(noFaint);
    EXPECT_GT(outlined, 140) << "the pieces' outlines";

    // "Copy": the small copy goes.
    EXPECT_TRUE(ShowsCopy(all));
    EXPECT_FALSE(ShowsCopy(noCopy));
    EXPECT_GT(EdgeRows(noCopy), 140);

    // "Cells": the outlines go.
    EXPECT_LT(EdgeRows(noCells), 10) << outlined;

    // "Copy" ticked again: the copy is back, the others stay off.
    EXPECT_TRUE(ShowsCopy(copyAgain));
    EXPECT_LT(EdgeRows(copyAgain), 10);
    EXPECT_FALSE(ShowsFaintOver(copyAgain, noFaint)) << "the faint picture stays off";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The settings opened from the in-game menu while the jigsaw is played and closed again with their OK: the
// jigsaw keeps its picture set, so the piece put on its place stays there and the board shows as it did
// before the menu opened.
TEST_F(JigsawOptionsRun, TheSettingsClosedInTheJigsawKeepItsPlacedPieces) {
    // The top piece carried from the heap onto its place, then turned a quarter and dropped again three
    // times: upright, whatever its starting turn, it snaps in.
    std::string lines =
        ShotLine(51) + "+56 down 170 600\n+59 move 300 500\n+62 move 630 338\n+65 up 630 338\n";
    for (int turn = 0, f = 76; turn < 3; ++turn, f += 19)
        lines += "+" + std::to_string(f) + " rclick 630 338\n+" + std::to_string(f + 4) + " down 630 338\n+" +
                 std::to_string(f + 7) + " move 632 338\n+" + std::to_string(f + 10) + " move 630 338\n+" +
                 std::to_string(f + 13) + " up 630 338\n";
    // The pointer aside for the pictures; the play screen's menu button, the in-game menu's Settings and the
    // settings' OK.
    const int menu[2] = {992, 680}, settings[2] = {592, 304}, ok[2] = {417, 582};
    lines += "+166 move 1016 8\n" + ShotLine(176) + Click(186, menu) + Click(226, settings) + Click(276, ok) +
             "+296 move 1016 8\n" + ShotLine(336);
    const long started = PlayInTheJigsaw(lines, 10);
    ASSERT_FALSE(HasFailure());
    const auto placedLines = Lines("jigsaw 11 placed 1 of 6");
    ASSERT_FALSE(placedLines.empty()) << output;
    const int placed = placedLines.front().first;
    ASSERT_LT(placed, started + 176) << output;
    const int opened = TraceFrameFrom("dialog setting_dialog", static_cast<int>(started));
    ASSERT_GT(opened, started + 226) << output;
    const int closed = TraceFrameFrom("dialog none", opened);
    ASSERT_GT(closed, started + 276) << output;
    ASSERT_LT(closed, started + 336) << output;
    for (const auto& [frame, text] : Lines("jigsaw 11 placed 0 of 6"))
        EXPECT_LT(frame, placed) << "the placed piece stays: " << text;

    // The board (360 x 240 at 332, 160): the piece put on its place changes it, and after the settings it
    // shows as it did before the menu opened.
    struct TBox {
        int left, top, width, height;
    };
    const TBox board = {332, 160, 360, 240};
    const TScreenshot opening = ScriptShot(0), before = ScriptShot(1), after = ScriptShot(2);
    const int piece = ChangedPixels(opening, before, board);
    std::printf("board: the piece changes %d pixels; %d differ after the settings\n", piece,
                ChangedPixels(before, after, board));
    EXPECT_GT(piece, 1000) << "the piece on its place";
    EXPECT_LT(ChangedPixels(before, after, board), piece / 20) << "the board as before the settings";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
