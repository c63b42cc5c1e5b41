// The buttons over a movie, through the real program on the demo data, as the player sees them:
// - the main menu's intro offers only "Skip", and Skip cuts the intro short: the menu asks for the player's
//   name long before the intro would have ended;
// - the outro a new adventure opens with offers "Next" and "Skip": Next moves it on from its first plate,
//   which waits for a click, to the second; Skip ends it and the adventure's map opens;
// - the lamp room's chest plays its opening as a state movie with both buttons: Next moves the opening on to
//   its second plate, Skip ends it, and the room is as it was before, buttons and plates gone.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The menu's pair of movie buttons (110 x 36): Next at (770, 716), Skip at (890, 716); the captions are part
// of their faces.
const int kMenuNext[2] = {770 + 55, 716 + 18};
const int kMenuSkip[2] = {890 + 55, 716 + 18};
const TTextBox kMenuNextFace(776, 720, 98, 28);
const TTextBox kMenuSkipFace(896, 720, 98, 28);
// The play screen's pair: Next at (400, 600), Skip at (520, 600).
const int kPlayNext[2] = {400 + 55, 600 + 18};
const int kPlaySkip[2] = {520 + 55, 600 + 18};
const TTextBox kPlayNextFace(406, 604, 98, 28);
const TTextBox kPlaySkipFace(526, 604, 98, 28);

// The new-player dialog's question ("Who is playing?", the dialog at 312, 264); the caption of the menu's
// Play button (at 402, 300).
const TTextBox kNameQuestion(330, 288, 364, 32);
const TTextBox kPlayCaption(412, 308, 200, 28);
// The caption of the menu's Story button (at 760, 580), beside the name dialog.
const TTextBox kStoryCaption(770, 588, 200, 28);

// The outro's plates (560 x 120) stand in the middle of the screen.
const char* const kOutroPlates[2] = {"Data/Movies/outro_plate1.png", "Data/Movies/outro_plate2.png"};
const int kOutroPlate[2] = {512 - 280, 384 - 60};
const TTextBox kOutroText(240, 350, 544, 68);

// The chest (64 x 48 at 740, 520) in the lamp room; its opening's plates (340 x 56) stand at (-140, -90)
// from its corner.
const int kChest[2] = {740 + 32, 520 + 24};
const char* const kChestPicture = "Data/Maps/Demo/Actions/Pictures/ac_chest.png";
const char* const kChestPlates[2] = {"Data/Maps/Demo/Actions/Pictures/ac_chest_plate1.png",
                                     "Data/Maps/Demo/Actions/Pictures/ac_chest_plate2.png"};
const int kChestPlate[2] = {740 - 140, 520 - 90};
const TTextBox kChestText(606, 436, 328, 44);

// A new player (the name dialog, a name, OK), and Play.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const char* const kPlay = "470 click 512 322\n";

class MovieSkipRun : public GameRunTest {
protected:
    // The share of the pixels of a box that two screenshots show alike (each channel within 24).
    static double SameShare(const TScreenshot& a, const TScreenshot& b, int left, int top, int width,
                            int height) {
        int same = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                int p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
                if (!a.Pixel(x, y, &p[0], &p[1], &p[2]) || !b.Pixel(x, y, &q[0], &q[1], &q[2]))
                    return 0.0;
                same +=
                    std::abs(p[0] - q[0]) <= 24 && std::abs(p[1] - q[1]) <= 24 && std::abs(p[2] - q[2]) <= 24;
            }
        return static_cast<double>(same) / (width * height);
    }

    // The frame of the first trace line that starts with the text; -1 when there is none.
    int FirstFrame(const std::string& start) const {
        const auto lines = Lines(start);
        return lines.empty() ? -1 : lines.front().first;
    }
};

// The intro runs as the menu starts (at frame 410), over a black screen without the menu: "Skip" alone (not
// "Next") from its start; Skip, pressed at 540, ends the intro: the menu asks for a name at once, where the
// whole intro (4.5 s) would have run past frame 630.
TEST_F(MovieSkipRun, TheIntroOffersSkipAloneAndSkipCutsItShort) {
    skipIntro = false;
    ASSERT_EQ(Run(Script(Click(540, kMenuSkip[0], kMenuSkip[1])) +
                  "QEL_MAX_FRAMES=600 QEL_SCREENSHOTS=440,520,580"),
              0)
        << output;
    const int menu = FirstFrame("scene 1");
    ASSERT_GE(menu, 400) << output;
    ASSERT_LE(menu, 420) << output;
    const int asked = FirstFrame("dialog new_profile_dialog");
    EXPECT_GE(asked, 540) << output;
    EXPECT_LT(asked, 550) << output;

    for (int frame : {440, 520}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_TRUE(ShowsText(shot, kMenuSkipFace, {"Skip"})) << frame;
        EXPECT_FALSE(ShowsText(shot, kMenuNextFace, {"Next"})) << "the intro offers no Next, frame " << frame;
        EXPECT_FALSE(ShowsText(shot, kPlayCaption, {"Play"}))
            << "the menu waits for the intro, frame " << frame;
        EXPECT_FALSE(ShowsText(shot, kNameQuestion, {"Who is playing"})) << frame;
    }
    const TScreenshot after = Shot(580);
    EXPECT_TRUE(ShowsText(after, kNameQuestion, {"Who is playing"}));
    EXPECT_FALSE(ShowsText(after, kMenuSkipFace, {"Skip"})) << "the button goes with the intro";
}

// Left alone, the intro plays to its end (4.5 s from frame 410, and its fade) before the menu shows and asks
// for a name.
TEST_F(MovieSkipRun, TheIntroLeftAlonePlaysToItsEndBeforeTheMenu) {
    skipIntro = false;
    ASSERT_EQ(Run(Script("") + "QEL_MAX_FRAMES=790 QEL_SCREENSHOTS=630,780"), 0) << output;
    const int asked = FirstFrame("dialog new_profile_dialog");
    EXPECT_GE(asked, 640) << output;
    EXPECT_LT(asked, 700) << output;
    const TScreenshot playing = Shot(630);
    EXPECT_TRUE(ShowsText(playing, kMenuSkipFace, {"Skip"}));
    EXPECT_FALSE(ShowsText(playing, kPlayCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(playing, kNameQuestion, {"Who is playing"}));
    EXPECT_TRUE(ShowsText(Shot(780), kNameQuestion, {"Who is playing"}));
    EXPECT_TRUE(ShowsText(Shot(780), kStoryCaption, {"Story"})) << "the menu beside the dialog";
}

// The outro opens after Play (470) and the menu's fade: its first plate with Next and Skip over it; Next
// (620) moves it on to the second plate, where the first would stand 20 seconds; Skip (690) ends it and the
// adventure's map opens, long before the outro's 40 seconds.
TEST_F(MovieSkipRun, TheOutrosNextMovesItOnAndSkipEndsItIntoTheAdventure) {
    skipOutro = false;
    const std::string script = std::string(kNewPlayer) + kPlay + Click(620, kMenuNext[0], kMenuNext[1]) +
                               Click(690, kMenuSkip[0], kMenuSkip[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=465,610,680"), 0) << output;
    const int shown = FirstFrame("outro skip shown");
    EXPECT_GT(shown, 470) << output;
    EXPECT_LT(shown, 600) << output;
    const int adventure = FirstFrame("scene 4");
    EXPECT_GE(adventure, 690) << output;
    EXPECT_LT(adventure, 700) << output;
    EXPECT_NE(FirstFrame("dialog global_map_dialog"), -1) << output;

    // Before Play the menu, no plate and no buttons; then the first plate with both buttons over it; then
    // the second plate.
    const TScreenshot menu = Shot(465);
    EXPECT_TRUE(ShowsText(menu, kPlayCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(menu, kOutroText, {"A new adventure begins"}));
    EXPECT_FALSE(ShowsText(menu, kMenuSkipFace, {"Skip"}));
    EXPECT_FALSE(ShowsText(menu, kMenuNextFace, {"Next"}));
    const TScreenshot offered = Shot(610);
    EXPECT_TRUE(ShowsText(offered, kOutroText, {"A new adventure begins"}));
    EXPECT_TRUE(ShowsText(offered, kMenuSkipFace, {"Skip"}));
    EXPECT_TRUE(ShowsText(offered, kMenuNextFace, {"Next"}));
    EXPECT_FALSE(ShowsText(offered, kPlayCaption, {"Play"})) << "the outro plays over black";
    EXPECT_TRUE(ShowsImage(offered, ReadDemoPicture(kOutroPlates[0]), kOutroPlates[0], kOutroPlate[0],
                           kOutroPlate[1]));
    const TScreenshot next = Shot(680);
    EXPECT_TRUE(
        ShowsImage(next, ReadDemoPicture(kOutroPlates[1]), kOutroPlates[1], kOutroPlate[0], kOutroPlate[1]));
    EXPECT_TRUE(ShowsText(next, kOutroText, {"Step into the old house"}));
    EXPECT_FALSE(ShowsText(next, kOutroText, {"A new adventure begins"}));
}

// The lamp room's chest, clicked: its opening's first plate over the room with Next and Skip; Next shows the
// second plate; Skip ends the opening: plates and buttons are gone and the room shows as before the click.
TEST_F(MovieSkipRun, TheChestsOpeningMovesOnWithNextAndEndsWithSkip) {
    const std::string script = std::string(kNewPlayer) + kPlay + "560 click 219 96\n700 click 945 734\n" +
                               Click(800, kChest[0], kChest[1]) + "805 move 300 700\n" +
                               Click(840, kPlayNext[0], kPlayNext[1]) + "845 move 300 700\n" +
                               Click(880, kPlaySkip[0], kPlaySkip[1]) + "885 move 300 700\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=920 QEL_SCREENSHOTS=790,830,870,910"), 0) << output;
    EXPECT_NE(FirstFrame("state ac_chest 1"), -1) << output;

    const qelimage::Image plates[2] = {ReadDemoPicture(kChestPlates[0]), ReadDemoPicture(kChestPlates[1])};
    const TScreenshot before = Shot(790);
    EXPECT_TRUE(ShowsImage(before, ReadDemoPicture(kChestPicture), kChestPicture, 740, 520));
    EXPECT_FALSE(ShowsImage(before, plates[0], kChestPlates[0], kChestPlate[0], kChestPlate[1]));
    EXPECT_FALSE(ShowsText(before, kPlaySkipFace, {"Skip"}));
    EXPECT_FALSE(ShowsText(before, kPlayNextFace, {"Next"}));

    const TScreenshot playing = Shot(830);
    EXPECT_TRUE(ShowsImage(playing, plates[0], kChestPlates[0], kChestPlate[0], kChestPlate[1]));
    EXPECT_TRUE(ShowsText(playing, kChestText, {"The lid creaks open"}));
    EXPECT_TRUE(ShowsText(playing, kPlaySkipFace, {"Skip"}));
    EXPECT_TRUE(ShowsText(playing, kPlayNextFace, {"Next"}));

    const TScreenshot next = Shot(870);
    EXPECT_TRUE(ShowsImage(next, plates[1], kChestPlates[1], kChestPlate[0], kChestPlate[1]));
    EXPECT_TRUE(ShowsText(next, kChestText, {"A brass key lies inside"}));
    EXPECT_FALSE(ShowsText(next, kChestText, {"The lid creaks open"}));

    const TScreenshot after = Shot(910);
    for (const qelimage::Image& plate : plates)
        EXPECT_FALSE(ShowsImage(after, plate, "a plate", kChestPlate[0], kChestPlate[1]));
    EXPECT_FALSE(ShowsText(after, kChestText, {"A brass key lies inside"}));
    EXPECT_FALSE(ShowsText(after, kPlaySkipFace, {"Skip"}));
    EXPECT_FALSE(ShowsText(after, kPlayNextFace, {"Next"}));
    EXPECT_TRUE(ShowsImage(after, ReadDemoPicture(kChestPicture), kChestPicture, 740, 520));
    // Where the plates stood the room shows again as before the click (and did not while they stood).
    EXPECT_GT(SameShare(before, after, kChestPlate[0], kChestPlate[1], 340, 56), 0.95);
    EXPECT_LT(SameShare(before, playing, kChestPlate[0], kChestPlate[1], 340, 56), 0.5);
}

} // namespace
