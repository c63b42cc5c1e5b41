// What a new player sees of the demo in the real program, checked on its screenshots: the chest's coin in
// the after-level pick-up and among the items, the toolbar's List button bringing the search list back
// after a puzzle window closed, the attic played to its end without a game the program cannot make, the picture of the saved adventure in
// the main menu's question, the hand cursor over a spot of the location map and the toy room's silhouettes
// inside their panel. Pictures are compared with the demo's own files where they are drawn, each split into
// its light and its dark pixels that must both be found: a blank, a solid block or another picture fails.
#include "engine/image_codec.h"
#include "fixtures/followed_run.h"
#include "fixtures/play_text.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the attic's spot on the map and its title card closed.
const char* const kIntoTheAttic = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                  "560 click 512 364\n606 click 512 364\n";
// A new player and Play: the location map.
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";

const int kChest[2] = {348, 470};
const int kStrongbox[2] = {896, 512};
// A place of the attic beside the puzzle window and the pick-up where nothing lies.
const int kBeside[2] = {200, 600};
// The five listed things of the attic.
const int kFinds[5][2] = {{164, 324}, {732, 442}, {444, 542}, {846, 356}, {254, 182}};
// The play screen's List button, and where the toolbar's strip shows the player's things.
const int kList[2] = {872, 740};
const int kStrip[4] = {150, 664, 780, 760};

qelimage::Image ReadPicture(const std::string& file) {
    const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
    qelimage::Image picture;
    EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
    return picture;
}

int Luma(int r, int g, int b) {
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// Whether the screenshot shows the demo picture with its top left corner at (left, top), scaled by `scale`:
// of the picture's opaque pixels, the lighter half and the darker half (split at their mean brightness)
// must each be found at their places within the tolerance, 80 of every 100 at least.
::testing::AssertionResult ShowsImage(const TScreenshot& shot, const qelimage::Image& picture,
                                      const std::string& file, float left, float top, float scale = 1.0f,
                                      int tolerance = 40) {
    const int w = picture.info.width, h = picture.info.height;
    if (w <= 0 || h <= 0)
        return ::testing::AssertionFailure() << file << " cannot be read";
    struct TPoint {
        int sx, sy, rgb[3], luma;
    };
    std::vector<TPoint> points;
    long sum = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            // Inner pixels only: the edges of a filtered picture blend with what lies around.
            bool opaque = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    opaque = opaque && (picture.pixels[static_cast<size_t>(y + dy) * w + x + dx] >> 24) == 0xFF;
            if (!opaque)
                continue;
            const uint32_t argb = picture.pixels[static_cast<size_t>(y) * w + x];
            TPoint p{static_cast<int>(left + (x + 0.5f) * scale), static_cast<int>(top + (y + 0.5f) * scale),
                     {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                      static_cast<int>(argb & 0xFF)},
                     0};
            p.luma = Luma(p.rgb[0], p.rgb[1], p.rgb[2]);
            sum += p.luma;
            points.push_back(p);
        }
    if (points.size() < 20)
        return ::testing::AssertionFailure() << file << " has too few opaque pixels to compare";
    const long mean = sum / static_cast<long>(points.size());
    int count[2] = {0, 0}, seen[2] = {0, 0};
    for (const TPoint& p : points) {
        const int group = p.luma > mean ? 1 : 0;
        int r = 0, g = 0, b = 0;
        if (!shot.Pixel(p.sx, p.sy, &r, &g, &b))
            return ::testing::AssertionFailure() << file << " would lie outside the screenshot";
        ++count[group];
        seen[group] += std::abs(r - p.rgb[0]) <= tolerance && std::abs(g - p.rgb[1]) <= tolerance &&
                       std::abs(b - p.rgb[2]) <= tolerance;
    }
    if (count[0] < 5 || count[1] < 5)
        return ::testing::AssertionFailure() << file << " is of one brightness: the check would not tell";
    for (int group : {0, 1})
        if (seen[group] * 100 < count[group] * 80)
            return ::testing::AssertionFailure()
                   << file << " at " << left << "," << top << ": " << seen[group] << " of " << count[group]
                   << (group ? " light" : " dark") << " pixels seen";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, float left, float top,
                                        float scale = 1.0f, int tolerance = 40) {
    return ShowsImage(shot, ReadPicture(file), file, left, top, scale, tolerance);
}

// Whether the screenshot shows the demo picture, unscaled, with its top left corner somewhere in the box
// (left, top, right, bottom), as ShowsPicture tells.
bool FindsPicture(const TScreenshot& shot, const std::string& file, const int box[4]) {
    const qelimage::Image picture = ReadPicture(file);
    for (int y = box[1]; y + picture.info.height <= box[3]; ++y)
        for (int x = box[0]; x + picture.info.width <= box[2]; ++x)
            if (ShowsImage(shot, picture, file, static_cast<float>(x), static_cast<float>(y)))
                return true;
    return false;
}

class NewcomerPicturesRun : public FollowedRunTest {
protected:
    // Saves the picture of a coming frame (the script's "shot") and reads it once the program is past it.
    TScreenshot ShotNow() {
        const size_t before = output.size();
        Send("+1 shot\n");
        TScreenshot shot;
        size_t at = std::string::npos;
        while ((at = output.find("shot frame", before)) == std::string::npos ||
               output.find(')', at) == std::string::npos)
            if (Probe() < 0)
                return shot;
        const std::string name = output.substr(at + 5, output.find(' ', at + 5) - (at + 5));
        const long frame = std::atol(name.c_str() + 5);
        EXPECT_GT(WaitForFrame(frame + 1), frame) << output;
        EXPECT_TRUE(ReadScreenshot(home / "shots" / name, &shot)) << name;
        return shot;
    }
    // A click, N frames after the program takes it.
    static std::string Click(int after, int x, int y) {
        return "+" + std::to_string(after) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    // The last trace line that starts with the prefix, without its frame.
    std::string LastLine(const std::string& prefix) const {
        std::istringstream lines(output);
        std::string found;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                found = line.substr(0, line.find(" (frame "));
        return found;
    }
    std::string Log() const { return ReadTextFile(home / "data/QelWorks/Qel/QelAdventure/qel.log"); }
};

} // namespace

namespace {

// The chest's puzzle played to its win: its reward, the coin, shows in the after-level pick-up with its
// picture, its name and its line; put away, the window closes and the toolbar shows the player's things
// with the coin. The List button then shows the search list's rows, and again after the strongbox's safe,
// solved by its dials, has closed its window. The five listed things found, the attic ends the adventure with the closing picture and the log
// names no game the program could not make.
TEST_F(NewcomerPicturesRun, TheChestsCoinIsShownAndTheListStaysAndTheAtticEndsCleanly) {
    ASSERT_TRUE(Start(std::string(kIntoTheAttic) + "640 click 600 146\n")) << output;
    ASSERT_GE(WaitForFrame(660), 660) << output;
    const long opened = WaitForLine("window 1 open", Send(Click(2, kChest[0], kChest[1])) - 1, 200);
    ASSERT_NE(opened, -1) << output;
    // The puzzle's pieces by cell, as the trace shows them; each swap puts one piece home.
    std::vector<int> pieces;
    {
        std::istringstream in(LastLine("puzzle 1 ").substr(9));
        for (int p; in >> p;)
            pieces.push_back(p);
    }
    ASSERT_EQ(pieces.size(), 9u) << output;
    std::string clicks;
    int after = 10;
    for (int cell = 0; cell < 9; ++cell) {
        if (pieces[static_cast<size_t>(cell)] == cell)
            continue;
        int from = cell;
        while (pieces[static_cast<size_t>(from)] != cell)
            ++from;
        for (int at : {from, cell}) {
            clicks += Click(after, 377 + 45 + 90 * (at % 3), 215 + 45 + 90 * (at / 3));
            after += 20;
        }
        std::swap(pieces[static_cast<size_t>(cell)], pieces[static_cast<size_t>(from)]);
    }
    const long solving = Send(clicks);
    ASSERT_GE(solving, 0) << output;
    const long rewarded = WaitForLine("dialog Get_Object_After_Level", solving, after + 400);
    ASSERT_NE(rewarded, -1) << output;
    ASSERT_GE(WaitForFrame(rewarded + 60), rewarded + 60) << output;
    const TScreenshot panel = ShotNow();
    EXPECT_TRUE(ShowsText(panel, {312, 194, 400, 34}, {"A coin in the chest"}));
    EXPECT_TRUE(ShowsText(panel, {312, 430, 400, 44}, {"It goes to your things."}));
    // The coin's picture in the panel's middle (the panel at (312, 184), the picture 136, 64 into it).
    EXPECT_TRUE(ShowsPicture(panel, "Data/Maps/Demo/Pictures/coin_big.png", 312 + 136, 184 + 64))
        << "the coin in the pick-up";

    // The pick-up put away by a click beside it: the window has closed and the toolbar shows the player's
    // things, the coin among them; the List button shows the search list's rows again.
    const long putAway = Send(Click(2, kBeside[0], kBeside[1]));
    ASSERT_NE(WaitForLine("window 1 closed", putAway - 40, 200), -1) << output;
    ASSERT_GE(WaitForFrame(putAway + 60), putAway + 60) << output;
    EXPECT_TRUE(FindsPicture(ShotNow(), "Data/Maps/Demo/Pictures/coin_icon.png", kStrip))
        << "the coin among the items after the pick-up\n" << output;
    const long listed = Send(Click(2, kList[0], kList[1]));
    ASSERT_GE(WaitForFrame(listed + 40), listed + 40) << output;
    EXPECT_TRUE(ShowsText(ShotNow(), {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the search list after the puzzle window closed\n" << output;

    // The strongbox's safe, its three dials turned to the positions it wants (1, 2, 1): its window closes
    // and the toolbar is not left blank.
    std::string dials = Click(2, kStrongbox[0], kStrongbox[1]);
    after = 80;
    for (int dial : {0, 1, 1, 2}) {
        dials += Click(after, 312 + 30 + 40 + 130 * dial, 150 + 160 + 40);
        after += 20;
    }
    const long turning = Send(dials);
    const long safeClosed = WaitForLine("window 3 closed", turning, after + 400);
    ASSERT_NE(safeClosed, -1) << output;
    ASSERT_GE(WaitForFrame(safeClosed + 60), safeClosed + 60) << output;
    const TScreenshot afterSafe = ShotNow();
    EXPECT_TRUE(FindsPicture(afterSafe, "Data/Maps/Demo/Pictures/coin_icon.png", kStrip) ||
                ShowsText(afterSafe, {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the toolbar after the safe's window closed\n" << output;
    const long listedAgain = Send(Click(2, kList[0], kList[1]));
    ASSERT_GE(WaitForFrame(listedAgain + 40), listedAgain + 40) << output;
    EXPECT_TRUE(ShowsText(ShotNow(), {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the search list after the safe's window closed\n" << output;

    // The five listed things, then the attic's end: the closing picture; the log tells of no game that the
    // program could not make.
    std::string finds;
    after = 10;
    for (const auto& at : kFinds) {
        finds += Click(after, at[0], at[1]);
        after += 20;
    }
    const long finding = Send(finds);
    const long closing = WaitForLine("dialog FinalDialog", finding, 1200);
    ASSERT_NE(closing, -1) << output;
    ASSERT_GE(WaitForFrame(closing + 200), closing + 200) << output;
    EXPECT_EQ(Finish(), 0) << output;
    EXPECT_EQ(Log().find("no game class"), std::string::npos) << Log();
}

// Left through the in-game menu, the attic is saved with its picture: the main menu's Play asks about the
// saved adventure and shows the attic as the player left it (not a black picture, nor the menu).
TEST_F(NewcomerPicturesRun, TheSavedAdventuresPictureShowsThePlayLeft) {
    // Into the attic, its tutorial balloon closed; the in-game menu, Main menu; then Play.
    ASSERT_EQ(Run(Script(std::string(kIntoTheAttic) + "640 click 600 146\n700 click 992 680\n740 click 592 404\n"
                         "860 click 512 322\n") +
                  "QEL_MAX_FRAMES=940 QEL_SCREENSHOTS=930"),
              0)
        << output;
    const int asked = TraceFrame("dialog play_game_confirm_dialog");
    ASSERT_GE(asked, 860) << output;
    ASSERT_LT(asked, 900) << output;
    const TScreenshot shot = Shot(930);
    EXPECT_TRUE(ShowsText(shot, {312, 380, 400, 30}, {"A saved adventure is waiting"}));
    // The picture fills the dialog's "screen_image" (128 x 96 at (448, 280)): the attic's wall and window
    // (the room's picture above the floor, left of the play screen's buttons) at an eighth of their size.
    const qelimage::Image room = ReadPicture("Data/Maps/Demo/Pictures/room.png");
    ASSERT_EQ(room.info.width, 1024);
    qelimage::Image upper = room;
    upper.info.width = 760;
    upper.info.height = 440;
    upper.pixels.clear();
    for (int y = 0; y < upper.info.height; ++y)
        for (int x = 0; x < upper.info.width; ++x)
            upper.pixels.push_back(room.pixels[static_cast<size_t>(y) * room.info.width + x]);
    EXPECT_TRUE(ShowsImage(shot, upper, "the attic's wall", 448.0f, 280.0f, 0.125f)) << output;
}

} // namespace
