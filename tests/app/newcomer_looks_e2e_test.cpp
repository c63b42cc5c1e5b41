// What a player who has played the house through sees in the extras gallery, through the real program on
// the demo and read from its screenshots: the wallpapers tab shows a Save of its own, above the set button
// (which stays disabled), and the Save writes the wallpaper's picture into the documents folder; the
// players' list marks the chosen player's row by bolder letters.
#include "fixtures/game_run.h"
#include "fixtures/profiles_dialog.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class NewcomerLooksRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        fs::remove_all(home / "data");
        fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / "the_end", home / "data", fs::copy_options::recursive);
    }
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

// The extras gallery's buttons on the screen (the 800 x 600 dialog stands at 112, 84): the captions of the
// save button (110 x 36 at 457, 524) and of the set button below it (at 457, 568).
const TTextBox kSaveCaption(457, 526, 110, 32);
const TTextBox kSetCaption(457, 570, 110, 32);

TEST_F(NewcomerLooksRun, TheWallpapersTabSavesItsPictureWithASaveOfItsOwn) {
    ::setenv("XDG_DOCUMENTS_DIR", (home / "Docs").c_str(), 1);
    fs::create_directories(home / "Docs");
    // Extras, the wallpapers tab, then its Save and the question's Save (110 x 36 at 392, 398); the
    // concept-art tab for comparison.
    const std::string script = "470 click 870 322\n530 click 222 162\n560 click 512 542\n"
                               "580 click 447 416\n610 click 362 162\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=550,630 QEL_MAX_FRAMES=640"), 0) << output;
    ASSERT_GT(TraceFrame("dialog extra_dialog"), 470) << output;
    const TScreenshot wallpapers = Shot(550);
    EXPECT_TRUE(ShowsText(wallpapers, kSaveCaption, {"Save"})) << output;
    EXPECT_TRUE(ShowsText(wallpapers, kSetCaption, {"Wallpaper"}));
    EXPECT_FALSE(ShowsText(wallpapers, kSaveCaption, {"Wallpaper"})) << "the two buttons stand apart";
    const TScreenshot conceptArt = Shot(630);
    EXPECT_TRUE(ShowsText(conceptArt, kSaveCaption, {"Save"}));
    EXPECT_FALSE(ShowsText(conceptArt, kSetCaption, {"Wallpaper"}))
        << "the set button is the wallpapers' own";

    const fs::path saved = home / "Docs" / "QelAdventure" / "evening_wallpaper.png";
    const std::string picture =
        ReadBytes(fs::path(program).parent_path() / "Data/Gui/Galleries/Pictures/evening.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(ReadBytes(saved) == picture) << "the picture's own bytes in " << saved << "\n" << output;
}

// The profiles dialog (400 x 240 at 312, 264) and its list (200 x 120 at 352, 312, a row 24 high): the
// main menu's Profiles, and Bruno named in the list's new row at its top, above Anna.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
const std::string kSecondPlayer = "480 click 512 378\n" + NewPlayerInTheList(510, "Bruno");
const TTextBox kFirstRow(352, 312, 170, 24);
const TTextBox kSecondRow(352, 336, 170, 24);

// The pixels of the box brighter than the list's dark ground: the ink of its letters.
int Ink(const TScreenshot& shot, const TTextBox& box) {
    int n = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            int r = 0, g = 0, b = 0;
            n += shot.Pixel(x, y, &r, &g, &b) && r + g + b > 480 ? 1 : 0;
        }
    return n;
}

class ProfilesListRun : public GameRunTest {};

TEST_F(ProfilesListRun, TheChosenPlayersRowIsDrawnInBolderLetters) {
    // Two players; the list with Bruno's row chosen, then with Anna's.
    const std::string script =
        std::string(kNewPlayer) + kSecondPlayer + "650 click 400 324\n700 click 400 348\n";
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=640,690,740 QEL_MAX_FRAMES=750"), 0) << output;
    ASSERT_GT(TraceFrame("dialog profile_dialog"), 480) << output;
    const TScreenshot bruno = Shot(690), anna = Shot(740);
    for (const TScreenshot* shot : {&bruno, &anna}) {
        EXPECT_TRUE(ShowsText(*shot, kFirstRow, {"Bruno"}));
        EXPECT_TRUE(ShowsText(*shot, kSecondRow, {"Anna"}));
    }
    // Each name in bold letters, with a good deal more ink, only while its row is the chosen one.
    const int brunoChosen = Ink(bruno, kFirstRow), brunoPlain = Ink(anna, kFirstRow);
    const int annaChosen = Ink(anna, kSecondRow), annaPlain = Ink(bruno, kSecondRow);
    EXPECT_GT(annaPlain, 20) << "Anna's name is drawn";
    EXPECT_GT(brunoPlain, 20) << "Bruno's name is drawn";
    EXPECT_GT(annaChosen * 10, annaPlain * 12) << annaChosen << " against " << annaPlain << "\n" << output;
    EXPECT_GT(brunoChosen * 10, brunoPlain * 12) << brunoChosen << " against " << brunoPlain;
}

} // namespace
