// The real program on the demo data at its first start: the menu's backdrop on screen, the new-profile
// dialog over it, and after a typed name and Enter the dialog gone and the profile saved under that name.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class MenuRun : public GameRunTest {
protected:
    // The colour of a pixel of one of the menu's pictures.
    static void PicturePixel(const char* picture, int x, int y, int* r, int* g, int* b) {
        const fs::path file =
            fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Gui/Authorize/Pictures" / picture;
        const std::string bytes = ReadTextFile(file);
        qelimage::Image image;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &image)) << file;
        const uint32_t argb = image.pixels[static_cast<size_t>(y) * image.info.width + x];
        *r = static_cast<int>((argb >> 16) & 0xFF);
        *g = static_cast<int>((argb >> 8) & 0xFF);
        *b = static_cast<int>(argb & 0xFF);
    }
    static void ExpectPixel(const TScreenshot& shot, int x, int y, int er, int eg, int eb, const char* what) {
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(shot.Pixel(x, y, &r, &g, &b));
        EXPECT_NEAR(r, er, 10) << what;
        EXPECT_NEAR(g, eg, 10) << what;
        EXPECT_NEAR(b, eb, 10) << what;
    }
};

TEST_F(MenuRun, TheFirstStartAsksForANameOverTheMenu) {
    // The dialog (400 x 240 at 312, 264) opens over the menu; Backspace clears the suggestion, a name is
    // typed and Enter takes it.
    std::ofstream(home / "input.txt") << "700 key Backspace\n710 text Zed\n730 key Return\n";
    ASSERT_EQ(Run("QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=690,790 QEL_INPUT_SCRIPT='" +
                  (home / "input.txt").string() + "'"),
              0)
        << output;
    TScreenshot before, after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame690.jpg", &before)) << output;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame790.jpg", &after)) << output;

    // The backdrop's moon and sky, outside the dialog, in both pictures: dimmed while the dialog is open
    // (the black sprite over the whole picture twice at the parameters' black_alpha of 128, leaving
    // (1 - 128 / 255)² of it), as it is once the dialog has closed.
    const double dim = (1.0 - 128.0 / 255.0) * (1.0 - 128.0 / 255.0);
    auto dimmed = [dim](int c) { return static_cast<int>(c * dim + 0.5); };
    int r = 0, g = 0, b = 0;
    for (const auto& p : {std::pair{820, 150}, std::pair{100, 100}}) {
        PicturePixel("menu_back.png", p.first, p.second, &r, &g, &b);
        ExpectPixel(before, p.first, p.second, dimmed(r), dimmed(g), dimmed(b), "backdrop before");
        ExpectPixel(after, p.first, p.second, r, g, b, "backdrop after");
    }
    // The dialog panel's fill near its bottom-left corner, then the backdrop there once the dialog closed.
    PicturePixel("panel.png", 18, 216, &r, &g, &b);
    ExpectPixel(before, 330, 480, r, g, b, "dialog panel");
    PicturePixel("menu_back.png", 330, 480, &r, &g, &b);
    ExpectPixel(after, 330, 480, r, g, b, "backdrop where the dialog was");

    // What the player reads: the dialog's question over its suggested name; then the menu's greeting with
    // the typed name and the caption of each button (220 x 44, in two columns).
    EXPECT_TRUE(ShowsText(before, {314, 280, 396, 110}, {"Who is playing?", "player"}));
    EXPECT_TRUE(ShowsText(after, {400, 190, 224, 80}, {"Welcome, Zed", "Newcomer"}));
    const struct {
        int left, top;
        const char* caption;
    } buttons[] = {{402, 300, "Play"},      {402, 356, "Profiles"},     {402, 412, "Quit"},
                   {402, 468, "Settings"},  {402, 524, "Best players"}, {402, 580, "How to play"},
                   {760, 300, "Extras"},    {760, 356, "Achievements"}, {760, 412, "Collection"},
                   {760, 468, "Mini-games"}};
    for (const auto& button : buttons)
        EXPECT_TRUE(ShowsText(after, {button.left + 4, button.top + 4, 212, 36}, {button.caption}));
    // A button drawn with another caption, a blank one, or its caption drawn as a solid block in the text's
    // colour does not read as "Play".
    const TTextBox play{406, 304, 212, 36};
    EXPECT_FALSE(ShowsText(after, {406, 416, 212, 36}, {"Play"})) << "the Quit button";
    EXPECT_FALSE(ShowsText(after, {40, 40, 212, 36}, {"Play"})) << "the sky";
    TScreenshot block = after;
    for (int y = 312; y < 330; ++y)
        for (int x = 494; x < 530; ++x)
            std::fill_n(&block.rgb[(static_cast<size_t>(y) * block.width + x) * 3], 3, 255);
    EXPECT_FALSE(ShowsText(block, play, {"Play"})) << "a block over the caption";

    // The profile was saved under the typed name.
    bool found = false;
    for (const auto& entry : fs::recursive_directory_iterator(home / "data"))
        found = found || entry.path().filename().string().find("Zed") != std::string::npos;
    EXPECT_TRUE(found) << output;
}

// The menu shows the storm light the demo declares for it at its place: the lamp's glow brightens the
// sky there in some of the frames.
TEST_F(MenuRun, TheMenuShowsItsStormLight) {
    std::string frames;
    for (int frame = 500; frame <= 800; frame += 20)
        frames += (frames.empty() ? "" : ",") + std::to_string(frame);
    // The first start's name dialog is answered first (field, a name, OK): no dialog dims the menu then.
    std::ofstream(home / "input.txt") << "430 click 512 366\n440 text Anna\n450 click 437 462\n";
    ASSERT_EQ(Run("QEL_MAX_FRAMES=805 QEL_SCREENSHOTS=" + frames + " QEL_INPUT_SCRIPT='" +
                  (home / "input.txt").string() + "'"),
              0)
        << output;
    int brightest = 0, backR = 0, backG = 0, backB = 0;
    PicturePixel("menu_back.png", 180, 330, &backR, &backG, &backB);
    for (int frame = 500; frame <= 800; frame += 20) {
        TScreenshot shot;
        ASSERT_TRUE(ReadScreenshot(home / "shots" / ("frame" + std::to_string(frame) + ".jpg"), &shot));
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(shot.Pixel(180, 330, &r, &g, &b));
        brightest = std::max(brightest, r + g - backR - backG);
        // Away from the light the sky is the backdrop's.
        ASSERT_TRUE(shot.Pixel(100, 100, &r, &g, &b));
        PicturePixel("menu_back.png", 100, 100, &backR, &backG, &backB);
        ExpectPixel(shot, 100, 100, backR, backG, backB, "the sky away from the light");
        PicturePixel("menu_back.png", 180, 330, &backR, &backG, &backB);
    }
    EXPECT_GT(brightest, 40) << "the storm light over the sky at 180,330";
}

} // namespace
