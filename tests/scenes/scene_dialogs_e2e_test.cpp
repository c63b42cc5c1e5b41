// The demo room's talking windows in the real program: the tutorial card of the hidden-object game on a
// new player's first play, and the golden feather that completes its set with the global object window.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"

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

class SceneDialogsRun : public GameRunTest {
protected:
    // The colour a demo picture shows at (px, py) of its own, drawn over a colour.
    static bool PictureColour(const std::string& file, int px, int py, const int under[3], int out[3]) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture) || px < 0 || py < 0 ||
            px >= picture.info.width || py >= picture.info.height)
            return false;
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        const int a = static_cast<int>(argb >> 24);
        for (int i = 0; i < 3; ++i) {
            const int c = static_cast<int>((argb >> (16 - 8 * i)) & 0xFF);
            out[i] = (c * a + under[i] * (255 - a)) / 255;
        }
        return true;
    }

    // A point of a screenshot shows the demo picture's pixel (drawn at left, top) over the room.
    void ExpectPictureOverRoom(const TScreenshot& shot, const std::string& file, int left, int top, int x,
                               int y, const char* what) {
        const int black[3] = {0, 0, 0};
        int room[3] = {0, 0, 0}, expected[3] = {0, 0, 0}, seen[3] = {0, 0, 0};
        ASSERT_TRUE(PictureColour("Data/Maps/Demo/Pictures/room.png", x, y, black, room));
        ASSERT_TRUE(PictureColour(file, x - left, y - top, room, expected)) << file;
        ASSERT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], expected[i], 12) << what << " at " << x << "," << y << " channel " << i;
    }
    void ExpectRoom(const TScreenshot& shot, int x, int y, const char* what) {
        ExpectPictureOverRoom(shot, "Data/Maps/Demo/Pictures/room.png", 0, 0, x, y, what);
    }
    TScreenshot Shot(int frame) {
        TScreenshot shot;
        EXPECT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), &shot))
            << frame;
        return shot;
    }
};

// The card shows as the room starts (beside the title card, leaving the room's clicks to the scene) and its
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
    const int card = TraceFrame("shown tutorial_splash");
    EXPECT_GE(card, playing - 2) << output;
    EXPECT_LE(card, playing + 2) << output;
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
    ExpectPictureOverRoom(first, "Data/Gui/Hiding/Pictures/tutorial_back.png", 330, 16, 350, 140, "the card");
    ExpectPictureOverRoom(first, "Data/Gui/Hiding/Pictures/tutorial_back.png", 330, 16, 620, 30, "the card");
    ExpectRoom(after, 350, 140, "the card gone");
    // The window's panel and the feather on it; the feather has left the floor.
    ExpectPictureOverRoom(window, "Data/Gui/Hiding/Pictures/found_back.png", 352, 300, 362, 440,
                          "the window");
    ExpectPictureOverRoom(window, "Data/Maps/Demo/Pictures/feather.png", 382, 340, 394, 370,
                          "the set's picture");
    ExpectRoom(after, 92, 590, "the feather taken");
    ExpectRoom(after, 600, 440, "the window gone");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
