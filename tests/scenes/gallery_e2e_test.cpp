// The real program run headless on the demo data into the gallery, a location view twice the screen's
// width with two ways to its far end: the button that shows the ways stays disabled while the door is
// shut and the arch stands beyond the view, is enabled once the door opens, and its click shows an arrow
// over the door (and one at the arch, out of view) that fades after its life; the open door then leads to
// the far end, a view whose only way leads to the gallery's own search: the button is disabled there, and
// hidden in that search, a hidden-object game on the same scene. Its vase found, the gallery is won, and the
// location map the map button opens waits for a choice again.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class GalleryRun : public GameRunTest {
protected:
    // The first frame at or after `from` of a trace line reading exactly `text`; -1 when there is none.
    int FirstAfter(const std::string& text, int from) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame >= from)
                return frame;
        }
    }
    // The pixels of a screen box that differ clearly between two screenshots.
    static int ChangedPixels(const TScreenshot& a, const TScreenshot& b, int x0, int y0, int x1, int y1) {
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int ra = 0, ga = 0, ba = 0, rb = 0, gb = 0, bb = 0;
                if (a.Pixel(x, y, &ra, &ga, &ba) && b.Pixel(x, y, &rb, &gb, &bb))
                    changed += std::abs(ra - rb) + std::abs(ga - gb) + std::abs(ba - bb) > 60 ? 1 : 0;
            }
        return changed;
    }
};

TEST_F(GalleryRun, TheButtonShowsTheOpenWaysIntoTheAlcove) {
    // Picture places of the gallery's layout (tools/worldgen/gallerygen.py): the door at (300, 330), 64 by
    // 150, its arrow's tip at (332, 320); the arch at (1500, 300), 96 by 180, its arrow's tip at
    // (1548, 290); the right scroll arrow at (960, 340); the play screen's button at (904, 532), 56 by 56.
    const std::string lines =
        "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
        "# the gallery's spot on the location map\n560 click 657 200\n"
        "# the button while the door is shut, then the door\n620 click 932 560\n"
        "640 click 332 405\n"
        "# the button, then the open door\n660 click 932 560\n900 click 332 405\n"
        "# the far end's button, its right arrow, then its arch\n"
        "980 click 932 560\n1000 click 984 372\n1120 click 524 390\n"
        "# the search: the tutorial's card put away, the right arrow, the vase, the map\n"
        "1250 click 600 146\n1300 click 984 372\n1420 click 696 588\n1700 click 932 680\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1900 QEL_SCREENSHOTS=655,700,880"), 0) << output;

    const int playing = TraceFrame("controller state 2");
    ASSERT_GT(playing, 560) << output;
    ASSERT_LT(playing, 620) << output;

    // Entering, the button shows disabled: the door is shut and the arch, open, lies beyond the view; so
    // its click at 620 shows no arrow. The door's click opens it, and the button is enabled at once.
    const int off = FirstAfter("move locations off", 560);
    EXPECT_GT(off, 560) << output;
    EXPECT_LE(off, playing) << output;
    const int opened = TraceFrame("state gallery_door 1");
    EXPECT_GE(opened, 640) << output;
    EXPECT_LE(opened, 642) << output;
    EXPECT_EQ(FirstAfter("move locations on", off), opened) << output;

    // The enabled button's click: an arrow over the door and one at the arch, each once.
    for (const char* arrow : {"arrow 332 320", "arrow 1548 290"}) {
        const int frame = TraceFrame(arrow);
        EXPECT_GE(frame, 660) << arrow << "\n" << output;
        EXPECT_LE(frame, 664) << arrow << "\n" << output;
        EXPECT_EQ(TraceFrame(arrow, 1), -1) << arrow << "\n" << output;
    }

    // On the screen the arrow shows above the door once it has faded in, and is gone after its life.
    const TScreenshot before = Shot(655), shown = Shot(700), gone = Shot(880);
    // Part of the 44 x 52 box, not all of it: an arrow, not a block.
    const int arrowPixels = ChangedPixels(before, shown, 310, 270, 354, 322);
    EXPECT_GT(arrowPixels, 100) << "the arrow over the door";
    EXPECT_LT(arrowPixels, 44 * 52 * 4 / 5) << "the arrow over the door";
    EXPECT_LT(ChangedPixels(before, gone, 310, 270, 354, 322), 10) << "the arrow has faded";
    EXPECT_LT(ChangedPixels(before, shown, 600, 100, 900, 300), 10) << "nothing else changed";

    // A click on the open door goes through it to the far end, a view whose only way leads to the gallery's
    // search, no other view: the button is disabled there, and its click shows no arrow.
    const int through = TraceFrame("state gallery_door 2");
    EXPECT_GE(through, 900) << output;
    EXPECT_LE(through, 902) << output;
    const int farEnd = FirstAfter("controller state 10", through);
    EXPECT_NE(farEnd, -1) << output;
    EXPECT_LE(farEnd, through + 2) << output;
    const int farEndOff = FirstAfter("move locations off", farEnd);
    EXPECT_GT(farEndOff, farEnd) << output;
    EXPECT_LT(farEndOff, 980) << output;
    EXPECT_EQ(FirstAfter("move locations on", farEndOff), -1) << output;
    EXPECT_EQ(FirstAfter("arrow 332 320", 900), -1) << output;

    // Scrolled to the far end's second half, its arch leads into the gallery's search, a hidden-object game
    // of the same sub-location: there the button is hidden, and the list asks for the vase.
    EXPECT_GE(FirstAfter("view at 1024 0", 1000), 1001) << output;
    const int search = FirstAfter("controller state 10", 1120);
    EXPECT_NE(search, -1) << output;
    EXPECT_LE(search, 1122) << output;
    EXPECT_NE(FirstAfter("move locations hidden", search), -1) << output;
    EXPECT_GT(FirstAfter("list gallery_vase", search), search) << output;

    // The vase found wins the gallery, the sub-location's last game; the map button then opens the location
    // map, which waits for a choice (a sub-location left unfinished would make it pass straight back into
    // the room played last).
    const int found = FirstAfter("found gallery_vase", 1420);
    EXPECT_NE(found, -1) << output;
    EXPECT_GT(FirstAfter("controller state 3", found), found) << "the won gallery plays on\n" << output;
    const int map = FirstAfter("dialog global_map_dialog", 1700);
    EXPECT_NE(map, -1) << output;
    EXPECT_EQ(FirstAfter("controller state 2", 1700), -1) << "no room started behind the map\n" << output;
    EXPECT_EQ(FirstAfter("dialog none", map), -1) << "the map stays open\n" << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The gallery's tutorial balloon (400 x 64 at 40, 40; tools/worldgen/gallerygen.py) and its line of text.
const int kBalloon[4] = {40, 40, 400, 64};
const TTextBox kBalloonText(58, 56, 364, 32);

// The balloon's dark red.
bool BalloonRed(int r, int g, int b) {
    return r > 60 && r < 120 && g < 50 && b < 55;
}

int CountIn(const TScreenshot& shot, const int box[4], bool (*test)(int, int, int)) {
    int n = 0, r = 0, g = 0, b = 0;
    for (int y = box[1]; y < box[1] + box[3]; ++y)
        for (int x = box[0]; x < box[0] + box[2]; ++x)
            n += shot.Pixel(x, y, &r, &g, &b) && test(r, g, b) ? 1 : 0;
    return n;
}

// One tutorial through the three games of the gallery: the door's opening writes the player's first page of
// his own into the notepad, and the balloon then asks him through; the far end played, its balloon names the
// arch; the search played, its balloon asks for the vase, and goes once the vase is found.
TEST_F(GalleryRun, TheTutorialFollowsThePlayerThroughTheViews) {
    const std::string lines =
        "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
        "# the gallery's spot and its tutorial card put away (the tutorial waits for it), the door opened,\n"
        "# then through it\n560 click 657 200\n620 click 600 146\n640 click 332 405\n760 click 332 405\n"
        "# the far end's right arrow, its arch, the search's right arrow and the vase\n"
        "1000 click 984 372\n1120 click 524 390\n1300 click 984 372\n1420 click 696 588\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1520 QEL_SCREENSHOTS=630,720,950,1390,1500"), 0) << output;
    const int opened = TraceFrame("state gallery_door 1");
    ASSERT_GE(opened, 640) << output;
    ASSERT_LE(opened, 642) << output;
    // The balloon opens a fifth of a second (ten frames) after the page came, then once in each later view.
    const int door = FirstAfter("sound hint_activate", opened);
    EXPECT_GE(door, opened + 9) << output;
    EXPECT_LE(door, opened + 12) << output;
    const int through = TraceFrame("state gallery_door 2");
    EXPECT_GE(through, 760) << output;
    const int farEnd = FirstAfter("controller state 10", through);
    ASSERT_NE(farEnd, -1) << output;
    EXPECT_GT(FirstAfter("sound hint_activate", farEnd), farEnd) << output;
    const int search = FirstAfter("controller state 10", 1120);
    ASSERT_NE(search, -1) << output;
    EXPECT_GT(FirstAfter("sound hint_activate", search), search) << output;
    EXPECT_GE(FirstAfter("found gallery_vase", 1420), 1420) << output;
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    const TScreenshot before = Shot(630), atTheDoor = Shot(720), atTheFarEnd = Shot(950),
                      inTheSearch = Shot(1390), found = Shot(1500);
    const int panel = kBalloon[2] * kBalloon[3];
    EXPECT_EQ(CountIn(before, kBalloon, BalloonRed), 0) << "no balloon before the door's page";
    for (const TScreenshot* shot : {&atTheDoor, &atTheFarEnd, &inTheSearch})
        EXPECT_GT(CountIn(*shot, kBalloon, BalloonRed), panel * 7 / 10) << "the balloon's panel";
    EXPECT_TRUE(ShowsText(atTheDoor, kBalloonText, {"new page", "notes", "Go on in"}));
    EXPECT_TRUE(ShowsText(atTheFarEnd, kBalloonText, {"arch", "leads on", "vase"}));
    EXPECT_FALSE(ShowsText(atTheFarEnd, kBalloonText, {"new page"}));
    EXPECT_TRUE(ShowsText(inTheSearch, kBalloonText, {"vase is here", "find it"}));
    EXPECT_FALSE(ShowsText(inTheSearch, kBalloonText, {"arch"}));
    EXPECT_EQ(CountIn(found, kBalloon, BalloonRed), 0) << "the balloon has gone with the vase";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
