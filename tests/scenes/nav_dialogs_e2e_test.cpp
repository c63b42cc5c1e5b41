// The real program on the demo data: the right menu's level map shows the attic's spots and the task
// frame of the spot under the pointer, and its corner spot starts that view of the room; the strategy
// guide turns its pages and zooms a picture in and out; the list of games (a developer's run) opens the
// chest's puzzle; the attic played to its end shows its closing picture for three seconds, and Continue
// leads on to the next location.
#include "engine/image_codec.h"
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// From the first start to the attic: the name dialog, Play, the map's spot and the title card.
const char* const kToTheRoom = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                               "560 click 512 364\n606 click 512 364\n";

class NavDialogsRun : public DemoPictureRunTest {
protected:
    // The colour of a point of a picture of the demo data beside the program.
    static void PictureRgb(const std::string& file, int px, int py, int rgb[3]) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        rgb[0] = static_cast<int>((argb >> 16) & 0xFF);
        rgb[1] = static_cast<int>((argb >> 8) & 0xFF);
        rgb[2] = static_cast<int>(argb & 0xFF);
    }
    // How far a point of the screen is from a point of a picture (the sum over the channels).
    int Distance(const TScreenshot& shot, int x, int y, const std::string& file, int px, int py) {
        int expected[3] = {0, 0, 0};
        PictureRgb(file, px, py, expected);
        int seen[3] = {0, 0, 0};
        EXPECT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2])) << x << "," << y;
        return std::abs(seen[0] - expected[0]) + std::abs(seen[1] - expected[1]) +
               std::abs(seen[2] - expected[2]);
    }
    void ExpectShows(const TScreenshot& shot, int x, int y, const std::string& file, int px, int py) {
        EXPECT_LT(Distance(shot, x, y, file, px, py), 40) << file << " at " << x << "," << y;
    }
    void ExpectNotShows(const TScreenshot& shot, int x, int y, const std::string& file, int px, int py) {
        EXPECT_GT(Distance(shot, x, y, file, px, py), 80) << file << " at " << x << "," << y;
    }
};

constexpr const char* kMap = "Data/Gui/Dialogs/MapLevels/Pictures/";

TEST_F(NavDialogsRun, TheLevelMapShowsTheAtticsSpotsAndItsCornerSpotStartsThatView) {
    // The right menu's level-map button; the pointer over the attic's spot, then over the corner's, which
    // is pressed.
    const std::string script = std::string(kToTheRoom) +
                               "650 click 932 620\n720 move 336 376\n760 move 688 376\n800 click 688 376\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=860 QEL_SCREENSHOTS=700,745,790"), 0) << output;

    const int opened = TraceFrame("dialog map_levels_dialog");
    EXPECT_GE(opened, 650) << output;
    EXPECT_LE(opened, 655) << output;
    // The map covers the screen (spots of 72 at 300, 340 and 652, 340; the frame's anchor 64 left of and
    // 8 above a spot, 120 high without tasks, its miniature 20, 12 into it).
    const TScreenshot plain = Shot(700), overAttic = Shot(745), overCorner = Shot(790);
    ExpectShows(plain, 60, 60, std::string(kMap) + "back.png", 60, 60);
    // The attic is the game played: its spot shows that picture; the corner has no locked picture, so it
    // shows open although it was never played.
    ExpectShows(plain, 688 - 18, 376 - 12, std::string(kMap) + "spot_open.png", 18, 24);
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(plain.Pixel(336 - 18, 376 - 12, &r, &g, &b));
    EXPECT_GT(b, r + 60) << "the attic's spot is the blue one of the game played";
    // No frame until the pointer is over a spot.
    ExpectShows(plain, 336, 274, std::string(kMap) + "back.png", 336, 274);
    // Over the attic's spot: the frame with the attic's miniature above it.
    ExpectShows(overAttic, 236 + 20 + 80, 212 + 12 + 50, std::string(kMap) + "mini_attic.png", 80, 50);
    // Over the corner's spot: its hover picture and the corner's miniature; the attic's frame is gone.
    ExpectShows(overCorner, 688 - 18, 376 - 12, std::string(kMap) + "spot_hover.png", 18, 24);
    ExpectShows(overCorner, 588 + 20 + 80, 212 + 12 + 50, std::string(kMap) + "mini_corner.png", 80, 50);
    ExpectShows(overCorner, 336, 274, std::string(kMap) + "back.png", 336, 274);

    // The press makes the controller open the corner's view, whose title card comes; the map closes with
    // the next frame.
    const int switching = TraceFrame("controller state 10");
    EXPECT_GE(switching, 800) << output;
    EXPECT_LE(switching, 802) << output;
    EXPECT_EQ(TraceFrame("dialog none", 2), switching + 1) << output;
    const int started = TraceFrame("controller state 2", 1);
    EXPECT_GT(started, switching) << output;
    EXPECT_LT(started, switching + 10) << output;
    EXPECT_GT(TraceFrame("dialog title_game_dialog", 1), switching) << output;
    // The press went to the map, not to the room under it.
    EXPECT_EQ(CountLines("misclick "), 0u) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

constexpr const char* kGuide = "Data/Scripts/StrategyGuide/";

TEST_F(NavDialogsRun, TheGuideTurnsAndZoomsItsPicturesAndTheListOfGamesOpensTheChestsPuzzle) {
    // The right menu's guide button; Next, Back; the left picture, the zoomed picture; Close. Then, in a
    // developer's run, G opens the list of games: the attic's corner on the left, the chest's puzzle at
    // the top of the right column.
    const std::string script = std::string(kToTheRoom) +
                               "650 click 992 560\n700 click 817 642\n740 click 207 642\n780 click 322 334\n"
                               "840 click 512 384\n900 click 512 642\n950 key G\n1000 click 240 196\n"
                               "1050 click 562 196\n";
    ASSERT_EQ(
        Run(Script(script) + "QEL_MAX_FRAMES=1090 QEL_SCREENSHOTS=690,730,770,830,870,990,1030", "cheats_on"),
        0)
        << output;

    const int opened = TraceFrame("dialog strategy_guide");
    EXPECT_GE(opened, 650) << output;
    EXPECT_LE(opened, 655) << output;
    // The book stands at 112, 84; its pages' middles at 210, 250 and 590, 250 in it, pictures of 300 x 220,
    // so a point px, py of the left picture shows at 172 + px, 224 + py, of the right one at 552 + px.
    const std::string page1 = std::string(kGuide) + "page1.png", page2 = std::string(kGuide) + "page2.png",
                      page3 = std::string(kGuide) + "page3.png";
    const TScreenshot first = Shot(690), turned = Shot(730), back = Shot(770), zoomed = Shot(830),
                      returned = Shot(870);
    ExpectShows(first, 172 + 170, 224 + 130, page1, 170, 130);
    ExpectShows(first, 552 + 90, 224 + 70, page2, 90, 70);
    ExpectShows(turned, 172 + 90, 224 + 70, page2, 90, 70);
    ExpectShows(turned, 552 + 230, 224 + 60, page3, 230, 60);
    // The last page is open on the right: Next is gone (the book's paper shows above its caption).
    ExpectShows(turned, 770, 627, "Data/Gui/Dialogs/StrategyGuide/book.png", 770 - 112, 627 - 84);
    ExpectNotShows(first, 770, 627, "Data/Gui/Dialogs/StrategyGuide/book.png", 770 - 112, 627 - 84);
    ExpectShows(back, 172 + 170, 224 + 130, page1, 170, 130);
    // Zoomed: the left picture at twice its size about the book's middle (512, 384).
    ExpectShows(zoomed, 512 + 2 * (170 - 150), 384 + 2 * (130 - 110), page1, 170, 130);
    ExpectShows(zoomed, 512 + 2 * (40 - 150), 384 + 2 * (40 - 110), page1, 40, 40);
    // Zoomed out again: back on its page, and the middle shows the book again.
    ExpectShows(returned, 172 + 170, 224 + 130, page1, 170, 130);
    ExpectNotShows(returned, 512 + 2 * (170 - 150), 384 + 2 * (130 - 110), page1, 170, 130);
    const int closed = TraceFrame("dialog none", 2);
    EXPECT_GE(closed, 900) << output;
    EXPECT_LE(closed, 903) << output;

    // The list of games: its right column is empty until the left row is chosen.
    const int listed = TraceFrame("dialog show_all_game_dialog");
    EXPECT_GE(listed, 950) << output;
    EXPECT_LE(listed, 952) << output;
    const auto rowText = [](int r, int g, int b) { return r > 200 && g > 180 && b > 120 && r + g + b > 560; };
    EXPECT_EQ(CountPixels(Shot(990), 540, 188, 800, 250, rowText), 0);
    // The corner's row reads its game's name; chosen, its games list the chest's puzzle first.
    EXPECT_TRUE(ShowsText(Shot(990), {220, 186, 280, 26}, {"Quest Game", "corner"}));
    EXPECT_TRUE(ShowsText(Shot(1030), {540, 186, 260, 26}, {"chest", "puzzle"}));
    // Its first right row, the chest's puzzle, opens in its window and the list closes.
    const int window = TraceFrame("window 1 open");
    EXPECT_GE(window, 1050) << output;
    EXPECT_LE(window, 1053) << output;
    EXPECT_EQ(TraceFrame("dialog none", 3), window) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(NavDialogsRun, TheAtticsEndShowsItsClosingPictureAndContinueLeadsOn) {
    // The five listed objects; nothing clicked while the closing picture shows; Continue.
    const std::string script = std::string(kToTheRoom) +
                               "650 click 164 324\n660 click 732 442\n670 click 444 542\n680 click 846 356\n"
                               "690 click 254 182\n980 click 512 444\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=800"), 0) << output;

    // The closing picture opens as the room ends and closes by itself after three seconds (150 frames).
    const int picture = TraceFrame("dialog FinalDialog");
    EXPECT_EQ(picture, TraceFrame("controller state 4")) << output;
    ASSERT_GT(picture, 690) << output;
    ASSERT_LT(picture, 800) << output;
    const int pictureClosed = TraceFrame("dialog none", 2);
    EXPECT_NEAR(pictureClosed - picture, 150, 1) << output;
    // The picture in the middle of the dialog (600 x 480 at 212, 144): the sun and the sky of a 400 x 240
    // picture whose corner is at 312, 264.
    const std::string final = "Data/Maps/Demo/Pictures/final.png";
    ExpectShows(Shot(800), 312 + 200, 264 + 150, final, 200, 150);
    ExpectShows(Shot(800), 312 + 50, 264 + 50, final, 50, 50);

    // Continue ends the house, which is not the adventure's last location: no closing comics, the next
    // location instead (its comic pages come at the adventure's end, after the cottage).
    const int leaving = TraceFrame("controller state 14");
    ASSERT_GE(leaving, 980) << output;
    ASSERT_LE(leaving, 984) << output;
    EXPECT_EQ(TraceFrame("dialog comics_dialog"), -1) << output;
    EXPECT_GT(TraceFrame("location loaded Cottage"), leaving) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
