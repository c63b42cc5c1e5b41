// The real program on the demo data: a new player reaches the attic, clicks the apple, opens the notepad
// from the play screen's button and sees the opening page in the book and the apple coloured (the cup
// still grey) on the objects' page, then closes it.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// From the first start to the attic: the name dialog, Play, the map's spot and the title card.
const char* const kToTheRoom = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                               "560 click 512 364\n606 click 512 364\n";

class NotepadRun : public GameRunTest {
protected:
    // The colour of a point of one of the notepad's pictures beside the program.
    static void PictureColour(const char* file, int px, int py, int rgb[3]) {
        const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        rgb[0] = static_cast<int>((argb >> 16) & 0xFF);
        rgb[1] = static_cast<int>((argb >> 8) & 0xFF);
        rgb[2] = static_cast<int>(argb & 0xFF);
    }
    // A point of the screen shows a point of a picture.
    void ExpectShows(const TScreenshot& shot, int x, int y, const char* file, int px, int py) {
        int expected[3] = {0, 0, 0};
        PictureColour(file, px, py, expected);
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot.Pixel(x, y, &seen[0], &seen[1], &seen[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], expected[i], 16) << file << " at " << x << "," << y << " channel " << i;
    }
};

TEST_F(NotepadRun, OpensFromItsButtonWithTheOpeningPageAndTheFoundObject) {
    // The apple, the notepad's button at the right menu's foot, the objects' tab, Close.
    const std::string script = std::string(kToTheRoom) +
                               "650 click 164 324\n700 click 992 620\n780 click 697 174\n830 click 512 582\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=870 QEL_SCREENSHOTS=690,760,800,860"), 0) << output;

    const int opened = TraceFrame("dialog notepad_dialog");
    EXPECT_GE(opened, 700) << output;
    EXPECT_LE(opened, 705) << output;
    const int closed = TraceFrame("dialog none", 2);
    EXPECT_GE(closed, 830) << output;
    EXPECT_LE(closed, 835) << output;

    // The dialog stands at 212, 144; its page and its objects' page at 20, 60 in it.
    const TScreenshot before = Shot(690), book = Shot(760), objects = Shot(800), after = Shot(860);
    // The book shows the opening page (a band across its middle on paper).
    ExpectShows(book, 232 + 100, 204 + 100, "Data/Scripts/Notepad/page1.png", 100, 100);
    ExpectShows(book, 232 + 280, 204 + 130, "Data/Scripts/Notepad/page1.png", 280, 130);
    // The apple clicked in the room shows in colour, the cup not yet found in grey (icons of 64 at 160, 220
    // and 360, 220 in the dialog).
    ExpectShows(objects, 212 + 160 + 32, 144 + 220 + 32, "Data/Scripts/Notepad/apple_on.png", 32, 32);
    ExpectShows(objects, 212 + 360 + 32, 144 + 220 + 32, "Data/Scripts/Notepad/cup_off.png", 32, 32);
    // Before it opened and after it closed the room shows at that place instead.
    int paper[3] = {0, 0, 0};
    PictureColour("Data/Scripts/Notepad/page1.png", 100, 100, paper);
    for (const TScreenshot* shot : {&before, &after}) {
        int seen[3] = {0, 0, 0};
        ASSERT_TRUE(shot->Pixel(332, 304, &seen[0], &seen[1], &seen[2]));
        EXPECT_GT(std::abs(seen[0] - paper[0]) + std::abs(seen[1] - paper[1]) + std::abs(seen[2] - paper[2]),
                  48);
    }
}

} // namespace
