// What a new player sees of the demo in the real program, checked on its screenshots: the chest's coin in the
// after-level pick-up (put away by a click beside it or on its picture) and among the items, the toolbar's
// List button bringing the search list back after a puzzle window closed, the attic played to its end
// without a game the program cannot make, the picture of the saved adventure in the main menu's question
// with the title card's frame whole, the hand cursor over a spot of the location map and the toy room's
// silhouettes inside their panel. Pictures are compared with the demo's own files where they are drawn, each
// split into its light and its dark pixels that must both be found: a blank, a solid block or another
// picture fails.
#include "engine/image_codec.h"
#include "fixtures/play_text.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"
#include "fixtures/swap_puzzle.h"
#include "fixtures/x_server_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
    qelimage::Image picture = ReadDemoPicture(file);
    EXPECT_GT(picture.info.width, 0) << file << " cannot be read";
    return picture;
}

::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, float left,
                                        float top, float scale = 1.0f, int tolerance = 40) {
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

// Whether the screenshot shows the flat shape of a one-coloured demo picture (a silhouette) with its top
// left corner somewhere in the box (left, top, right, bottom), the whole shape inside: 80 of every 100 of
// its opaque pixels in its colour and as many of its clear pixels in another.
bool FindsShape(const TScreenshot& shot, const std::string& file, const int box[4], int tolerance = 12) {
    const qelimage::Image picture = ReadPicture(file);
    const int w = picture.info.width, h = picture.info.height;
    int colour[3] = {-1, -1, -1};
    for (uint32_t argb : picture.pixels)
        if ((argb >> 24) == 0xFF) {
            colour[0] = static_cast<int>((argb >> 16) & 0xFF);
            colour[1] = static_cast<int>((argb >> 8) & 0xFF);
            colour[2] = static_cast<int>(argb & 0xFF);
            break;
        }
    if (colour[0] < 0)
        return false;
    for (int top = box[1]; top + h <= box[3]; ++top)
        for (int left = box[0]; left + w <= box[2]; ++left) {
            int shape = 0, shapeSeen = 0, clear = 0, clearSeen = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t a = picture.pixels[static_cast<size_t>(y) * w + x] >> 24;
                    if (a != 0xFF && a != 0)
                        continue;
                    int r = 0, g = 0, b = 0;
                    shot.Pixel(left + x, top + y, &r, &g, &b);
                    const bool same = std::abs(r - colour[0]) <= tolerance &&
                                      std::abs(g - colour[1]) <= tolerance &&
                                      std::abs(b - colour[2]) <= tolerance;
                    if (a == 0xFF) {
                        ++shape;
                        shapeSeen += same;
                    } else {
                        ++clear;
                        clearSeen += !same;
                    }
                }
            if (shape > 20 && clear > 20 && shapeSeen * 100 >= shape * 80 && clearSeen * 100 >= clear * 80)
                return true;
        }
    return false;
}

// The colour of the dialogs' frames in the demo (Data/Gui/Hiding/Pictures/dialog_back.png).
const int kFrameColour[3] = {170, 140, 90};

// How many of the pixels of the box from (x0, y0) to (x1, y1), the far edges left out, show the frame's
// colour, out of 100.
int FramePercent(const TScreenshot& shot, int x0, int y0, int x1, int y1) {
    int all = 0, seen = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int r = 0, g = 0, b = 0;
            ++all;
            seen += shot.Pixel(x, y, &r, &g, &b) && std::abs(r - kFrameColour[0]) <= 30 &&
                    std::abs(g - kFrameColour[1]) <= 30 && std::abs(b - kFrameColour[2]) <= 30;
        }
    return all ? seen * 100 / all : 0;
}

// Whether a dialog's frame edge is drawn: the edge's band (three pixels across) in the frame's colour, the
// band just outside it not.
::testing::AssertionResult ShowsFrameEdge(const TScreenshot& shot, const int edge[4], const int outside[4]) {
    const int on = FramePercent(shot, edge[0], edge[1], edge[2], edge[3]);
    const int off = FramePercent(shot, outside[0], outside[1], outside[2], outside[3]);
    if (on >= 80 && off < 20)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the edge shows the frame in " << on << " of 100 pixels, the band "
           << "beside it in " << off;
}

class NewcomerPicturesRun : public XServerRunTest {
protected:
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

    // Into the attic, the chest's puzzle opened and played to its win, each swap putting one piece home;
    // answers the frame of the after-level pick-up's opening, -1 when it did not open.
    long SolveTheChest() {
        if (!Start(std::string(kIntoTheAttic) + "640 click 600 146\n") || WaitForFrame(660) < 660)
            return -1;
        const long opened = WaitForLine("window 1 open", Send(Click(2, kChest[0], kChest[1])) - 1, 200);
        if (opened == -1)
            return -1;
        // The puzzle's pieces by cell, as the trace shows them.
        const std::vector<int> pieces = PuzzlePieces(LastLine("puzzle 1 ").substr(9));
        if (pieces.size() != 9u)
            return -1;
        std::string clicks;
        int after = 10;
        for (const auto& [from, home] : SwapsHome(pieces))
            for (int at : {from, home}) {
                clicks += Click(after, 377 + 45 + 90 * (at % 3), 215 + 45 + 90 * (at / 3));
                after += 20;
            }
        const long solving = Send(clicks);
        return solving < 0 ? -1 : WaitForLine("dialog Get_Object_After_Level", solving, after + 400);
    }

    // The program window's X and Y on the server (the offscreen driver has no pointer over the window, so
    // the cursor is drawn only there).
    std::pair<int, int> WindowCorner() const {
        std::istringstream ids(Xdo("search --onlyvisible --pid " + std::to_string(Pid())));
        std::string id;
        ids >> id;
        int x = -1, y = -1;
        std::istringstream lines(Xdo("getwindowgeometry --shell " + id));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0)
                y = std::atoi(line.c_str() + 2);
        }
        return {x, y};
    }
};

} // namespace

namespace {

// The chest's puzzle played to its win: its reward, the coin, shows in the after-level pick-up with its
// picture, its name and its line, in a frame with all its edges; put away, the window closes and the toolbar
// shows the player's things with the coin. The List button then shows the search list's rows, and again after
// the strongbox's safe, solved by its dials, has closed its window and kept the coin. The five listed things
// found, the attic ends the adventure with the closing picture and the log names no game the program could
// not make.
TEST_F(NewcomerPicturesRun, TheChestsCoinIsShownAndTheListStaysAndTheAtticEndsCleanly) {
    const long rewarded = SolveTheChest();
    ASSERT_NE(rewarded, -1) << output;
    ASSERT_GE(WaitForFrame(rewarded + 60), rewarded + 60) << output;
    const TScreenshot panel = ShotNow();
    EXPECT_TRUE(ShowsText(panel, {312, 194, 400, 34}, {"A coin in the chest"}));
    EXPECT_TRUE(ShowsText(panel, {312, 430, 400, 44}, {"It goes to your things."}));
    // The coin's picture in the panel's middle (the panel at (312, 184), the picture 136, 64 into it).
    EXPECT_TRUE(ShowsPicture(panel, "Data/Maps/Demo/Pictures/coin_big.png", 312 + 136, 184 + 64))
        << "the coin in the pick-up";
    // The pick-up's frame has its right edge (the panel is 400 wide at 312).
    const int pickUpRight[4] = {312 + 397, 194, 312 + 400, 474},
              pickUpBeyond[4] = {312 + 403, 194, 312 + 406, 474};
    EXPECT_TRUE(ShowsFrameEdge(panel, pickUpRight, pickUpBeyond)) << "the pick-up's right edge";

    // The pick-up put away by a click beside it: the window has closed and the toolbar shows the player's
    // things, the coin among them; the List button shows the search list's rows again.
    const long putAway = Send(Click(2, kBeside[0], kBeside[1]));
    ASSERT_NE(WaitForLine("window 1 closed", putAway - 40, 200), -1) << output;
    ASSERT_GE(WaitForFrame(putAway + 60), putAway + 60) << output;
    EXPECT_TRUE(FindsPicture(ShotNow(), "Data/Maps/Demo/Pictures/coin_icon.png", kStrip))
        << "the coin among the items after the pick-up\n"
        << output;
    const long listed = Send(Click(2, kList[0], kList[1]));
    ASSERT_GE(WaitForFrame(listed + 40), listed + 40) << output;
    EXPECT_TRUE(
        ShowsText(ShotNow(), {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the search list after the puzzle window closed\n"
        << output;

    // The strongbox's safe, its three dials turned to the positions it wants (1, 2, 1): its window closes
    // and the toolbar is not left blank.
    std::string dials = Click(2, kStrongbox[0], kStrongbox[1]);
    int after = 80;
    for (int dial : {0, 1, 1, 2}) {
        dials += Click(after, 312 + 30 + 40 + 130 * dial, 150 + 160 + 40);
        after += 20;
    }
    const long turning = Send(dials);
    const long safeClosed = WaitForLine("window 3 closed", turning, after + 400);
    ASSERT_NE(safeClosed, -1) << output;
    ASSERT_GE(WaitForFrame(safeClosed + 60), safeClosed + 60) << output;
    const TScreenshot afterSafe = ShotNow();
    // The strongbox keeps the coin: it has left the player's things.
    EXPECT_FALSE(FindsPicture(afterSafe, "Data/Maps/Demo/Pictures/coin_icon.png", kStrip))
        << "the coin after the strongbox opened\n"
        << output;
    EXPECT_TRUE(
        ShowsDemoPicture(afterSafe, "Data/Gui/Hiding/Pictures/Hud/items_pressed.png", 784, 712) ||
        ShowsText(afterSafe, {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the toolbar after the safe's window closed\n"
        << output;
    const long listedAgain = Send(Click(2, kList[0], kList[1]));
    ASSERT_GE(WaitForFrame(listedAgain + 40), listedAgain + 40) << output;
    EXPECT_TRUE(
        ShowsText(ShotNow(), {164, 668, 606, 88}, {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}))
        << "the search list after the safe's window closed\n"
        << output;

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

// The chest's pick-up put away by a click on the coin's picture in its middle, as by a click beside it: the
// pick-up goes and the toolbar shows the coin among the player's things.
TEST_F(NewcomerPicturesRun, TheChestsPickUpGoesAtAClickOnItsPicture) {
    const long rewarded = SolveTheChest();
    ASSERT_NE(rewarded, -1) << output;
    ASSERT_GE(WaitForFrame(rewarded + 60), rewarded + 60) << output;
    const TTextBox pickUpTitle(312, 194, 400, 34);
    EXPECT_TRUE(ShowsText(ShotNow(), pickUpTitle, {"A coin in the chest"}));
    // The picture's place: 100 x 100 at 150, 90 in the pick-up (at 312, 184).
    const long putAway = Send(Click(2, 312 + 150 + 50, 184 + 90 + 50));
    ASSERT_NE(WaitForLine("window 1 closed", putAway - 40, 200), -1) << output;
    const long shut = WaitForLine("dialog none", putAway, 100);
    EXPECT_NE(shut, -1) << output;
    ASSERT_GE(WaitForFrame(putAway + 60), putAway + 60) << output;
    const TScreenshot after = ShotNow();
    EXPECT_FALSE(ShowsText(after, pickUpTitle, {"A coin in the chest"}));
    EXPECT_TRUE(FindsPicture(after, "Data/Maps/Demo/Pictures/coin_icon.png", kStrip))
        << "the coin among the items after the pick-up\n"
        << output;
}

// Left through the in-game menu, the attic is saved with its picture: the main menu's Play asks about the
// saved adventure and shows the attic as the player left it (not a black picture, nor the menu).
TEST_F(NewcomerPicturesRun, TheSavedAdventuresPictureShowsThePlayLeft) {
    // Into the attic, its tutorial balloon closed; the in-game menu, Main menu; then Play.
    // The attic's title card is left open a while first.
    ASSERT_EQ(Run(Script("430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                         "560 click 512 364\n646 click 512 364\n680 click 600 146\n740 click 992 680\n"
                         "780 click 592 404\n900 click 512 322\n") +
                  "QEL_MAX_FRAMES=980 QEL_SCREENSHOTS=640,970"),
              0)
        << output;
    // The title card's frame (500 x 140 at (262, 250)) has its bottom edge.
    const int cardBottom[4] = {272, 250 + 137, 752, 250 + 140},
              cardBelow[4] = {272, 250 + 143, 752, 250 + 146};
    EXPECT_TRUE(ShowsFrameEdge(Shot(640), cardBottom, cardBelow)) << "the title card's bottom edge";
    const int asked = TraceFrame("dialog play_game_confirm_dialog");
    ASSERT_GE(asked, 900) << output;
    ASSERT_LT(asked, 940) << output;
    const TScreenshot shot = Shot(970);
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

// The pointer over a spot of the location map is the hand (the demo's cursor_hand.png, its hot spot at the
// fingertip, 12 and 1 into it); away from the spots it is the arrow again.
TEST_F(NewcomerPicturesRun, TheMapShowsTheHandOverASpot) {
    ASSERT_TRUE(StartXServer("1280x1024")) << "Xvfb (scripts/setup installs it) did not start";
    ASSERT_TRUE(Start(kOntoTheMap, OnServer())) << output;
    const long map = WaitForLine("dialog global_map_dialog", 0, 800);
    ASSERT_NE(map, -1) << output;
    ASSERT_GE(WaitForFrame(map + 130), map + 130) << output;
    const auto [x, y] = WindowCorner();
    ASSERT_GE(x, 0) << output;
    // The attic's spot at the picture's (512, 364); the ring drawn around the pointer covers the hand's
    // pixels within 15 of its hot spot.
    WhileStopped(
        [&, x = x, y = y] { Xdo("mousemove " + std::to_string(x + 512) + " " + std::to_string(y + 364)); });
    ASSERT_GE(Probe(), 0) << output;
    const qelimage::Image hand = ReadPicture("Data/Sprites/Cursors/cursor_hand.png");
    const TScreenshot over = ShotNow();
    EXPECT_TRUE(ShowsImage(over, hand, "the hand", 512.0f - 12.0f, 364.0f - 1.0f, 1.0f, 40, 12, 1, 15))
        << output;
    // Off the spots, over the map's open ground: no hand.
    WhileStopped(
        [&, x = x, y = y] { Xdo("mousemove " + std::to_string(x + 300) + " " + std::to_string(y + 620)); });
    ASSERT_GE(Probe(), 0) << output;
    EXPECT_FALSE(ShowsImage(ShotNow(), hand, "the hand", 300.0f - 12.0f, 620.0f - 1.0f, 1.0f, 40, 12, 1, 15));
    EXPECT_EQ(Finish(), 0) << output;
}

// A card over the map takes the pointer: on the cottage's map (the play-through's player folder), the
// pointer over Theo's locked spot is the hand; the spot clicked, the card that tells why it is locked opens
// over it, and the pointer, not moved, is the arrow there: the spot hidden under the card offers no hand.
TEST_F(NewcomerPicturesRun, ACardOverTheMapShowsTheArrowWhereASpotLiesUnderIt) {
    fs::remove_all(home / "data");
    fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage", home / "data", fs::copy_options::recursive);
    ASSERT_TRUE(StartXServer("1024x768")) << "Xvfb (scripts/setup installs it) did not start";
    ASSERT_TRUE(Start("470 click 512 322\n", OnServer())) << output;
    const long map = WaitForLine("dialog global_map_dialog", 0, 800);
    ASSERT_NE(map, -1) << output;
    ASSERT_GE(WaitForFrame(map + 130), map + 130) << output;
    const auto [x, y] = WindowCorner();
    ASSERT_GE(x, 0) << output;
    const int spot[2] = {690, 332};
    WhileStopped([&, x = x, y = y] {
        Xdo("mousemove " + std::to_string(x + spot[0]) + " " + std::to_string(y + spot[1]));
    });
    ASSERT_GE(Probe(), 0) << output;
    const qelimage::Image hand = ReadPicture("Data/Sprites/Cursors/cursor_hand.png");
    const qelimage::Image arrow = ReadPicture("Data/Sprites/Cursors/cursor.png");
    const float at[2] = {static_cast<float>(spot[0]), static_cast<float>(spot[1])};
    EXPECT_TRUE(ShowsImage(ShotNow(), hand, "the hand", at[0] - 12.0f, at[1] - 1.0f, 1.0f, 40, 12, 1, 15))
        << output;
    const long clicked = Send(Click(2, spot[0], spot[1]));
    const long card = WaitForLine("dialog help_dialog", clicked, 400);
    ASSERT_NE(card, -1) << output;
    ASSERT_GE(WaitForFrame(card + 40), card + 40) << output;
    const TScreenshot told = ShotNow();
    EXPECT_TRUE(ShowsText(told, TTextBox(312, 340, 400, 30), {"Theo's room opens once Mira's room"}))
        << output;
    EXPECT_FALSE(ShowsImage(told, hand, "the hand", at[0] - 12.0f, at[1] - 1.0f, 1.0f, 40, 12, 1, 15));
    EXPECT_TRUE(ShowsImage(told, arrow, "the arrow", at[0], at[1], 1.0f, 40, 0, 0, 12));
    EXPECT_EQ(Finish(), 0) << output;
}

// The toy room's list shows each silhouette with its count inside the toolbar's panel (640 x 96 at
// (140, 664)): three tall rows side by side, none below the panel, cut by its edge or lying on its frame
// (4 pixels wide), each in a colour that stands out from the panel under it.
TEST_F(NewcomerPicturesRun, TheToyRoomsSilhouettesStayInsideTheirPanel) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + "600 click 803 96\n") +
                  "QEL_MAX_FRAMES=770 QEL_SCREENSHOTS=760"),
              0)
        << output;
    ASSERT_NE(TraceFrame("list toy_block reads 1"), -1) << output;
    const TScreenshot shot = Shot(760);
    // The pictures stand from the rows' top, at the panel's top edge; their shapes lie below its frame.
    const int panel[4] = {140, 664, 780, 760};
    // The panel between the rows, where nothing of the list is drawn.
    int under[3] = {0, 0, 0};
    ASSERT_TRUE(shot.Pixel(400, 740, &under[0], &under[1], &under[2]));
    for (const char* thing : {"duck", "toy_ball", "toy_block"}) {
        const std::string file =
            "Data/Maps/Demo/Variants/Pictures/silhouette_" + std::string(thing) + "_silhouette.png";
        EXPECT_TRUE(FindsShape(shot, file, panel)) << thing << "'s silhouette inside the panel";
        const qelimage::Image picture = ReadPicture(file);
        for (uint32_t argb : picture.pixels)
            if ((argb >> 24) == 0xFF) {
                // None of the shape's colour on the panel's top frame.
                int onFrame = 0;
                for (int y = 664; y < 668; ++y)
                    for (int x = 140; x < 780; ++x) {
                        int r = 0, g = 0, b = 0;
                        shot.Pixel(x, y, &r, &g, &b);
                        onFrame += std::abs(r - static_cast<int>((argb >> 16) & 0xFF)) <= 24 &&
                                   std::abs(g - static_cast<int>((argb >> 8) & 0xFF)) <= 24 &&
                                   std::abs(b - static_cast<int>(argb & 0xFF)) <= 24;
                    }
                EXPECT_LT(onFrame, 10) << thing << "'s colour on the panel's frame";
                const int luma =
                    (static_cast<int>((argb >> 16) & 0xFF) * 299 +
                     static_cast<int>((argb >> 8) & 0xFF) * 587 + static_cast<int>(argb & 0xFF) * 114) /
                    1000;
                const int panelLuma = (under[0] * 299 + under[1] * 587 + under[2] * 114) / 1000;
                EXPECT_GE(std::abs(luma - panelLuma), 100) << thing << "'s silhouette against the panel";
                break;
            }
    }
    // The counts beside the silhouettes.
    EXPECT_TRUE(ShowsText(shot, {222, 668, 44, 32}, {"2"}));
    EXPECT_TRUE(ShowsText(shot, {422, 668, 44, 32}, {"1"}));
    EXPECT_TRUE(ShowsText(shot, {622, 668, 44, 32}, {"1"}));
}

} // namespace
