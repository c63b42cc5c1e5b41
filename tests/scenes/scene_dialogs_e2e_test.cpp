// The demo room's talking windows in the real program: the tutorial card of the hidden-object game on a
// new player's first play, the golden feather that completes its set with the global object window, the
// keeper's two conversations and the note's balloon.
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Into the demo room from a new profile: the profile's name, Play, the attic's spot on the location map and
// the attic's title card closed with its button.
constexpr const char* kIntoTheRoom =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
    "560 click 512 364\n606 click 512 364\n";

// The hidden-object card's arrow: a strip of two frames of 24 x 48 pointing down, drawn while the card shows
// with its tip on the search list's top edge left of its first row (the list's corner (140, 664) and (12, 2)
// on; the tip at (12, 47) of a frame): frame corner (140, 619).
const char* const kListArrow = "Data/Sprites/tutorial_list_arrow.png";
constexpr int kListArrowFrame[2] = {24, 48};
constexpr float kListArrowCorner[2] = {140.0f, 619.0f};

qelimage::Image ArrowFrame(int frame) {
    const qelimage::Image strip = ReadDemoPicture(kListArrow);
    qelimage::Image cut;
    const int w = kListArrowFrame[0], h = kListArrowFrame[1];
    if (strip.info.width < (frame + 1) * w || strip.info.height < h)
        return cut;
    cut.info = strip.info;
    cut.info.width = w;
    cut.info.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cut.pixels.push_back(strip.pixels[static_cast<size_t>(y) * strip.info.width + frame * w + x]);
    return cut;
}

class SceneDialogsRun : public DemoPictureRunTest {
protected:
    // This room's pictures are checked closer than the fixture's default.
    static constexpr int kTolerance = 12;

    // A point of a screenshot shows an opaque pixel of a demo picture drawn with its corner at (left, top).
    void ExpectOpaquePicture(const TScreenshot& shot, const std::string& file, int left, int top, int x,
                             int y, const char* what) {
        const int black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
        int overBlack[3] = {0, 0, 0}, overWhite[3] = {0, 0, 0}, seen[3] = {0, 0, 0};
        ASSERT_TRUE(PictureColour(file, x - left, y - top, black, overBlack)) << file;
        ASSERT_TRUE(PictureColour(file, x - left, y - top, white, overWhite)) << file;
        ASSERT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(overBlack[i], overWhite[i]) << file << " is not opaque at the pixel checked";
            EXPECT_NEAR(seen[i], overBlack[i], 12) << what << " at " << x << "," << y << " channel " << i;
        }
    }
};

// The card shows once the room's title card is closed (leaving the room's clicks to the scene) and its
// button takes it away; the feather, the one part of the golden feather set, is found with the set's sound
// and its window shows the feather until the window's button closes it.
TEST_F(SceneDialogsRun, TheTutorialCardOnFirstPlayAndTheGoldenFeatherWithItsWindow) {
    const std::string lines = std::string(kIntoTheRoom) +
                              "# the feather on the floor\n640 click 92 590\n"
                              "# the global object window's button, then the tutorial card's\n"
                              "700 click 512 420\n720 click 600 146\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=780 QEL_SCREENSHOTS=620,680,760"), 0) << output;

    const int playing = TraceFrame("controller state 2");
    ASSERT_GT(playing, 560) << output;
    // The room's title card comes alone; the tutorial card follows once it is closed.
    const int titleGone = TraceFrameFrom("sound splash_disapear", playing);
    EXPECT_GE(titleGone, playing) << output;
    const int card = TraceFrame("shown tutorial_splash");
    EXPECT_GE(card, titleGone) << output;
    EXPECT_LE(card, titleGone + 2) << output;
    EXPECT_EQ(TraceFrame("shown tutorial_splash", 1), -1) << "shown once\n" << output;
    const int cardGone = TraceFrame("hidden tutorial_splash");
    EXPECT_GE(cardGone, 720) << output;
    EXPECT_LE(cardGone, 724) << output;

    const int found = TraceFrame("found feather");
    ASSERT_GE(found, 640) << output;
    EXPECT_LE(found, 642) << output;
    EXPECT_EQ(TraceFrame("sound find_global_object_full"), found) << output;
    EXPECT_EQ(TraceFrame("shown find_global_obj_dialog"), found) << output;
    const int windowGone = TraceFrame("hidden find_global_obj_dialog");
    EXPECT_GE(windowGone, 700) << output;
    EXPECT_LE(windowGone, 704) << output;

    // The card over the room's wall, and gone again.
    const TScreenshot first = Shot(620), window = Shot(680), after = Shot(760);
    ExpectPictureOverRoom(first, "Data/Gui/Hiding/Pictures/tutorial_back.png", 330, 16, 350, 140, "the card",
                          kTolerance);
    ExpectPictureOverRoom(first, "Data/Gui/Hiding/Pictures/tutorial_back.png", 330, 16, 620, 30, "the card",
                          kTolerance);
    ExpectRoom(after, 350, 140, "the card gone", kTolerance);
    // The card reads its caption, the one the trace names, over its text.
    EXPECT_EQ(TraceFrame("tutorial card Hidden things"), card) << output;
    EXPECT_TRUE(ShowsText(first, {332, 18, 296, 100}, {"Hidden things", "Click each thing the list names."}));
    // Its arrow points at the list the text speaks of, in one of its two frames, and nothing is drawn at the
    // card's own corner; gone with the card.
    EXPECT_TRUE(ShowsImage(first, ArrowFrame(0), kListArrow, kListArrowCorner[0], kListArrowCorner[1]) ||
                ShowsImage(first, ArrowFrame(1), kListArrow, kListArrowCorner[0], kListArrowCorner[1]))
        << "the arrow over the list";
    ExpectRoom(first, 310, 16, "the card's corner", kTolerance);
    ExpectRoom(first, 300, 8, "the card's corner", kTolerance);
    EXPECT_FALSE(ShowsImage(after, ArrowFrame(0), kListArrow, kListArrowCorner[0], kListArrowCorner[1]));
    EXPECT_FALSE(ShowsImage(after, ArrowFrame(1), kListArrow, kListArrowCorner[0], kListArrowCorner[1]));
    // The window's panel and the feather on it; the feather has left the floor.
    ExpectPictureOverRoom(window, "Data/Gui/Hiding/Pictures/found_back.png", 352, 300, 362, 440, "the window",
                          kTolerance);
    ExpectPictureOverRoom(window, "Data/Maps/Demo/Pictures/feather.png", 382, 340, 394, 370,
                          "the set's picture", kTolerance);
    ExpectRoom(after, 92, 590, "the feather taken", kTolerance);
    ExpectRoom(after, 600, 440, "the window gone", kTolerance);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A click on the keeper starts his conversation (his portrait over the dark room, his lines in order by
// their time) and, once it has closed, he waits for the next click; that one starts his second talk, which
// the OK button cuts short after its first line. A click on the note then flies its balloon in. The clicks on
// the keeper, the OK button and the note are taps: press and release reach the program together, between two
// frames.
TEST_F(SceneDialogsRun, TheKeeperTalksTwiceAndTheNoteShowsItsBalloon) {
    // The tutorial card's button first, so the card leaves the room's top to the balloon. The keeper (64 x
    // 96 at 956, 372), his conversation's OK button (40 x 40 at 940, 700), the note (40 x 30 at 640, 240).
    const std::string lines = std::string(kIntoTheRoom) +
                              "620 click 600 146\n640 tap 988 420\n1300 tap 988 420\n1400 tap 960 720\n"
                              "1560 tap 660 255\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1640 QEL_SCREENSHOTS=1000,1290,1550,1630"), 0) << output;

    // The first talk, read to its end.
    const int talking = TraceFrame("state demo_keeper 1");
    EXPECT_GE(talking, 640) << output;
    EXPECT_LE(talking, 642) << output;
    const int shown = TraceFrame("shown dialog_dialogs_obj");
    EXPECT_GE(shown, talking) << output;
    EXPECT_LE(shown, talking + 4) << "the click's release starts the conversation\n" << output;
    const int hello = TraceFrame("talk Welcome to the attic. I keep its things in order.");
    const int lost = TraceFrame("talk Five of them have wandered off. The list names them.");
    const int luck = TraceFrame("talk The keeper goes back to his dusting. Good luck!");
    EXPECT_GT(hello, shown) << output;
    // Each line shows for its three seconds (150 frames) before the next.
    EXPECT_GE(lost - hello, 150) << output;
    EXPECT_GE(luck - lost, 150) << output;
    const int closed = TraceFrame("hidden dialog_dialogs_obj");
    EXPECT_GE(closed - luck, 150) << output;
    EXPECT_LT(closed, 1300) << output;
    // Closed, the conversation moves the keeper on, once: the next click, not the conversation, starts more.
    EXPECT_EQ(TraceFrame("state demo_keeper 2"), closed) << output;

    // The second talk, cut short by its OK button: its second line never shows.
    const int again = TraceFrame("state demo_keeper 3");
    EXPECT_GE(again, 1300) << output;
    EXPECT_LE(again, 1302) << output;
    const int shownAgain = TraceFrame("shown dialog_dialogs_obj", 1);
    EXPECT_GE(shownAgain, again) << output;
    EXPECT_LE(shownAgain, again + 4) << output;
    EXPECT_GT(TraceFrame("talk Still here? The list will not shorten itself."), again) << output;
    const int cut = TraceFrame("hidden dialog_dialogs_obj", 1);
    EXPECT_GE(cut, 1400) << output;
    EXPECT_LT(cut, 1500) << "well before the first line's five seconds and the second's\n" << output;
    EXPECT_EQ(TraceFrame("talk Off you go, I have dusting to do."), -1) << output;
    EXPECT_EQ(TraceFrame("state demo_keeper 4"), cut) << output;
    EXPECT_EQ(TraceFrame("shown dialog_dialogs_obj", 2), -1) << "nothing more to say\n" << output;

    // The note's click opens its balloon by itself.
    const int balloon = TraceFrame("shown hint_obj_dialog");
    EXPECT_GE(balloon, 1560) << output;
    EXPECT_LE(balloon, 1563) << output;
    EXPECT_EQ(TraceFrame("state demo_note 2"), balloon) << output;

    // The keeper's portrait during the first talk; the room back once it has closed; the balloon (300 x 100,
    // flown to 510, 120) where the room showed before the note's click.
    ExpectOpaquePicture(Shot(1000), "Data/Scripts/Dialogs/Pictures/keeper_portrait.png", 80, 300, 180, 390,
                        "the keeper's portrait");
    ExpectRoom(Shot(1290), 180, 390, "the room after the conversation", kTolerance);
    ExpectRoom(Shot(1550), 660, 210, "the room before the note's click", kTolerance);
    ExpectPictureOverRoom(Shot(1630), "Data/Gui/Hiding/Pictures/balloon_back.png", 510, 120, 660, 210,
                          "the note's balloon", kTolerance);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
