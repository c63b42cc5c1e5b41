// The smaller buttons of the menus through the real program on the demo data, as the player sees them:
// the settings' Help opens the "How to play" book, in the main menu (after the menu's fade) and in a room
// (the in-game menu's Settings, then Help); the extras' music panel shows its track with Play, turns it to
// Stop while the track plays and back to Play at the Stop, and its Save writes the track into the documents
// folder and says so; the program left with the music tab open ends cleanly.
#include "engine/image_codec.h"
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player (the name dialog, a name, OK).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The settings and the help book stand at (212, 144): the row of their bottom buttons' captions (the
// settings' OK and Cancel, the book's Close and Next, its Back dimmed on the first page), the settings' Help
// button (110 x 36 at 440, 358 in the dialog) and the book's page (at 20, 50 in it).
const TTextBox kButtonRow(230, 560, 560, 36);
const int kSettingsHelp[2] = {212 + 440 + 55, 144 + 358 + 18};
const int kPage[2] = {232, 194};

// The extras gallery stands at (112, 84); its Music tab (110 x 36 at 335, 60), and the music panel's
// buttons (110 x 36 at 230, 12 and 355, 12 of the panel at 160, 150): Play and Stop share a place.
const int kExtras[2] = {870, 322};
const int kMusicTab[2] = {112 + 335 + 55, 84 + 60 + 18};
const int kPlayStop[2] = {112 + 160 + 230 + 55, 84 + 150 + 12 + 18};
const int kSave[2] = {112 + 160 + 355 + 55, 84 + 150 + 12 + 18};
// The caption of Play or Stop, and the panel's title.
const TTextBox kPlayStopCaption(112 + 160 + 234, 84 + 150 + 16, 102, 28);
const TTextBox kPanelTitle(112 + 160 + 4, 84 + 150 + 16, 220, 28);
// The notices across the screen, a third of the way down.
const TTextBox kNotice(96, 220, 832, 72);

class MenuEntriesRun : public GameRunTest {
protected:
    // Whether a point of the screen shows the help book's first page at a point of the page; the book ships
    // in the demo's pack.
    ::testing::AssertionResult ShowsHelpPage(const TScreenshot& shot, int px, int py) const {
        const std::string bytes = DemoPackEntry(QEL_GAME_PROGRAM, "Data/Scripts/Help/page1.png");
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture))
            return ::testing::AssertionFailure() << "the first page cannot be read";
        const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
        const int expected[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                 static_cast<int>(argb & 0xFF)};
        int seen[3] = {0, 0, 0};
        if (!shot.Pixel(kPage[0] + px, kPage[1] + py, &seen[0], &seen[1], &seen[2]))
            return ::testing::AssertionFailure() << "no such point";
        for (int i = 0; i < 3; ++i)
            if (std::abs(seen[i] - expected[i]) > 16)
                return ::testing::AssertionFailure()
                       << "at " << px << ", " << py << " of the page: " << seen[0] << " " << seen[1] << " "
                       << seen[2] << " where the page has " << expected[0] << " " << expected[1] << " "
                       << expected[2];
        return ::testing::AssertionSuccess();
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

// The settings' Help: opened over the main menu from its Settings button (512, 490), and over the attic
// from the in-game menu (Escape) and its Settings button (592, 304). Before the press the settings show
// their buttons; after it the book shows its first page and its own buttons.
TEST_F(MenuEntriesRun, TheSettingsHelpOpensTheHelpBookInTheMenuAndInARoom) {
    struct Place {
        const char* what;
        std::string script;
        int help;  // the frame of the press on Help
        int shown; // a frame by which the book shows
    };
    const Place places[] = {
        {"the main menu", std::string(kNewPlayer) + Click(470, 512, 490), 500, 640},
        {"a room",
         std::string(kNewPlayer) + Click(470, 512, 322) + Click(605, 512, 364) + Click(680, 512, 364) +
             // Escape closes the room's how-to-play card, the next opens the in-game menu.
             "705 key Escape\n720 key Escape\n" + Click(760, 592, 304),
         800, 840},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        const std::string script = place.script + Click(place.help, kSettingsHelp[0], kSettingsHelp[1]);
        const std::string shots = std::to_string(place.help - 10) + "," + std::to_string(place.shown);
        ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(place.shown + 10) +
                      " QEL_SCREENSHOTS=" + shots),
                  0)
            << output;
        const int settings = TraceFrame("dialog setting_dialog");
        ASSERT_GT(settings, 0) << output;
        ASSERT_LT(settings, place.help - 10) << output;
        const int book = TraceFrameFrom("dialog help_global", place.help);
        EXPECT_GE(book, place.help) << output;
        EXPECT_LT(book, place.shown) << output;

        const TScreenshot before = Shot(place.help - 10);
        EXPECT_TRUE(ShowsText(before, kButtonRow, {"OK", "Cancel"}));
        EXPECT_FALSE(ShowsText(before, kButtonRow, {"Close", "Next"}));
        const TScreenshot after = Shot(place.shown);
        EXPECT_TRUE(ShowsText(after, kButtonRow, {"Close", "Next"}));
        // On the first page Back cannot be used: its caption is dimmed, Next's is bright.
        const TTextBox back(212 + 30, 144 + 426, 110, 24), next(212 + 460, 144 + 426, 110, 24);
        EXPECT_LT(BrightestIn(after, back), 215) << "Back on the first page";
        EXPECT_GT(BrightestIn(after, next), 235);
        EXPECT_TRUE(ShowsHelpPage(after, 280, 110));
        EXPECT_TRUE(ShowsHelpPage(after, 100, 60));
        EXPECT_FALSE(ShowsHelpPage(before, 280, 110) && ShowsHelpPage(before, 100, 60)) << "not before";
    }
}

// The extras' music: the panel names its track and offers Play (only Play: the Stop that takes its place
// is hidden, caption and all); Play turns the button to Stop; Stop, pressed ten frames later, well within
// the two seconds the track plays, turns it back to Play at once; Save writes the track's own bytes into the
// documents folder and the notice names the file. The run ends with the music tab open.
TEST_F(MenuEntriesRun, TheExtrasMusicPanelPlaysStopsAndSavesTheTrack) {
    const fs::path documents = home / "Documents";
    const std::string script = std::string(kNewPlayer) + Click(480, kExtras[0], kExtras[1]) +
                               Click(530, kMusicTab[0], kMusicTab[1]) +
                               Click(560, kPlayStop[0], kPlayStop[1]) +
                               Click(570, kPlayStop[0], kPlayStop[1]) + Click(600, kSave[0], kSave[1]);
    ASSERT_EQ(Run(Script(script) + "XDG_DOCUMENTS_DIR='" + documents.string() +
                  "' QEL_MAX_FRAMES=640 QEL_SCREENSHOTS=555,566,576,630"),
              0)
        << output;
    ASSERT_GT(TraceFrame("dialog extra_dialog"), 480) << output;
    const int played = TraceFrame("sound extra_evening_song");
    EXPECT_GE(played, 560) << output;
    EXPECT_LE(played, 563) << output;

    // The panel names its track and offers Play, then Stop while it plays, then Play again.
    EXPECT_TRUE(ShowsText(Shot(555), kPanelTitle, {"Evening song"}));
    EXPECT_TRUE(ShowsText(Shot(555), kPlayStopCaption, {"Play"}));
    EXPECT_TRUE(ShowsText(Shot(566), kPlayStopCaption, {"Stop"}));
    EXPECT_FALSE(ShowsText(Shot(566), kPlayStopCaption, {"Play"}));
    EXPECT_TRUE(ShowsText(Shot(576), kPlayStopCaption, {"Play"}));
    EXPECT_FALSE(ShowsText(Shot(576), kPlayStopCaption, {"Stop"}));

    // Saved: the track's own bytes, and the notice says where.
    const fs::path saved = documents / "QelAdventure" / "evening_song.wav";
    const std::string track = ReadFile(fs::path(program).parent_path() / "Data/Music/evening_song.wav");
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(ReadFile(saved), track) << output;
    EXPECT_TRUE(ShowsText(Shot(630), kNotice, {"Saved as", "evening_song.wav"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A documents folder with a long path: the notice of a saved file (the music tab's track, the concept
// art's picture) stands inside the screen, its band clear of the screen's sides (there, at the band's rows,
// the screen shows what it shows above the band), and reads "Saved as" and the file's name: only the path,
// wider than the band, loses its start.
TEST_F(MenuEntriesRun, TheSavedNoticeOfALongFolderStaysInsideTheScreenAndKeepsTheFileName) {
    const fs::path documents = home / "a_documents_folder_whose_name_is_long_enough" /
                               "and_lies_below_another_long_folder_name" /
                               "and_one_more_of_them_for_good_measure";
    const struct {
        const char* what;
        std::string clicks;
        const char* file;
        int shot;
    } saves[] = {
        {"the music tab", Click(530, kMusicTab[0], kMusicTab[1]) + Click(600, kSave[0], kSave[1]),
         "evening_song.wav", 630},
        // The concept art's Save asks first: its question's Save saves.
        {"the concept art", Click(530, 362, 162) + Click(545, 512, 542) + Click(575, 447, 416),
         "evening_sketch.png", 630},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
        const std::string script = std::string(kNewPlayer) + Click(480, kExtras[0], kExtras[1]) + save.clicks;
        ASSERT_EQ(Run(Script(script) + "XDG_DOCUMENTS_DIR='" + documents.string() + "' QEL_MAX_FRAMES=" +
                      std::to_string(save.shot + 10) + " QEL_SCREENSHOTS=" + std::to_string(save.shot)),
                  0)
            << output;
        const fs::path saved = documents / "QelAdventure" / save.file;
        ASSERT_TRUE(fs::exists(saved)) << output;
        ASSERT_NE(TraceFrame("notice Saved as " + saved.string()), -1) << output;
        const TScreenshot shot = Shot(save.shot);
        EXPECT_TRUE(ShowsText(shot, {0, 226, 1024, 60}, {"Saved as", save.file}));
        for (const int x : {0, 1008}) {
            const std::array<double, 3> beside = MeanColour(shot, {x, 250, 16, 12});
            const std::array<double, 3> above = MeanColour(shot, {x, 196, 16, 12});
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(beside[c], above[c], 6.0) << "the band reaches the screen's side at x " << x;
        }
    }
}

} // namespace
