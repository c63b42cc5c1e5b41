// The main menu's story and free play through the real program on the demo data, as the player sees them:
// "Story" fades the menu out and shows the story's comic pages, Next turns them, and after the last the menu
// fades in again; "Free play", offered once the adventure is completed (and disabled before), starts the
// adventure in free search.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A new player (the name dialog, a name, OK).
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
// The menu's Story button (220 x 44 at 760, 580) and the pages' Next (110 x 36 at 770, 716).
const int kStory[2] = {760 + 110, 580 + 22};
const int kNext[2] = {770 + 55, 716 + 18};
const char* const kPages[2] = {"Data/Scripts/Game/History/page1.png", "Data/Scripts/Game/History/page2.png"};
// The line of text of a page, below its picture.
const TTextBox kPageText(40, 594, 944, 48);
// The captions of the menu's buttons: Play (402, 300) and Story.
const TTextBox kPlayCaption(412, 308, 200, 28);
const TTextBox kStoryCaption(770, 588, 200, 28);
// The menu's Free play button (220 x 44 at 760, 524) and its caption.
const int kFreePlay[2] = {760 + 110, 524 + 22};
const TTextBox kFreePlayCaption(770, 532, 200, 28);
// The face of an enabled big button the pointer is not over, and of a disabled one.
const char* const kFace = "Data/Gui/Authorize/Pictures/big_normal.png";
const char* const kDisabledFace = "Data/Gui/Authorize/Pictures/big_disabled.png";

// Whether the face of a big button (220 x 44) at (left, top) shows the picture: the mean colour of a patch
// of the face left of its caption, and of one right of it, each within 10 of the picture's own there.
bool FaceMatches(const TScreenshot& shot, const qelimage::Image& picture, int left, int top) {
    for (int px : {6, 190}) {
        double seen[3] = {0, 0, 0}, want[3] = {0, 0, 0};
        int n = 0;
        for (int y = 8; y < 36; ++y)
            for (int x = px; x < px + 24; ++x, ++n) {
                int r = 0, g = 0, b = 0;
                shot.Pixel(left + x, top + y, &r, &g, &b);
                const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
                seen[0] += r, seen[1] += g, seen[2] += b;
                want[0] += (argb >> 16) & 0xFF, want[1] += (argb >> 8) & 0xFF, want[2] += argb & 0xFF;
            }
        for (int c = 0; c < 3; ++c)
            if (std::abs(seen[c] - want[c]) / n > 10.0)
                return false;
    }
    return true;
}

// The difficulty offer (400 x 240 at 312, 264): its caption, its row of buttons and Back (110 x 36 at 270,
// 190 in it); the location map's title.
const TTextBox kOfferCaption(322, 274, 380, 32);
const TTextBox kOfferButtons(452, 458, 244, 28);
const int kOfferBack[2] = {312 + 270 + 55, 264 + 190 + 18};
const TTextBox kMapTitle(322, 20, 380, 28);
// The title of the end-of-location window (400 x 300 at 312, 184).
const TTextBox kEndTitle(412, 202, 200, 32);
// The house's map: the study's label; the study's word search's list of words.
const TTextBox kStudyLabel(2, 146, 142, 22);
const TTextBox kWordList(164, 668, 606, 88);

class MenuStoryRun : public GameRunTest {
protected:
    // The input lines of a run of the play-through's play file, from its first segment up to (not
    // including) the segment named `until`, their frames counted from the run's start; `end` is the frame
    // the last of those segments ends at. Empty when the run or the segment is not there, or a line is not
    // a plain input event.
    static std::string PlayedRun(const std::string& run, const std::string& until, int* end) {
        std::ifstream in(QEL_PLAY_FILE);
        std::string script, line;
        bool inRun = false;
        int start = 0, next = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            if (!(words >> first) || first[0] == '#')
                continue;
            if (first == "run") {
                std::string name;
                words >> name;
                if (inRun)
                    return "";
                inRun = name == run;
                continue;
            }
            if (!inRun)
                continue;
            if (first == "segment") {
                std::string name;
                int frames = 0;
                words >> name >> frames;
                if (name == until) {
                    *end = next;
                    return script;
                }
                start = next;
                next += frames;
                continue;
            }
            if (first == "expect" || first == "never")
                continue;
            std::string verb, rest;
            words >> verb;
            std::getline(words, rest);
            if (verb != "click" && verb != "move" && verb != "key" && verb != "text")
                return "";
            script += std::to_string(start + std::stoi(first)) + " " + verb + rest + "\n";
        }
        return "";
    }
};

// Story at 480: the menu fades to black and the first page shows; Next turns to the second; Next again ends
// the pages, which fade to black, and the menu fades in again.
TEST_F(MenuStoryRun, TheStoryShowsItsPagesInTurnAndGoesBackToTheMenu) {
    const std::string script = std::string(kNewPlayer) + Click(472, kFreePlay[0], kFreePlay[1]) +
                               Click(480, kStory[0], kStory[1]) + Click(620, kNext[0], kNext[1]) +
                               Click(680, kNext[0], kNext[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=820 QEL_SCREENSHOTS=470,610,670,810"), 0) << output;
    const int pages = TraceFrame("dialog comics_dialog");
    EXPECT_GT(pages, 480) << output;
    EXPECT_LT(pages, 600) << output;

    const qelimage::Image first = ReadDemoPicture(kPages[0]);
    const qelimage::Image second = ReadDemoPicture(kPages[1]);
    // A new player's menu shows Free play disabled: its disabled face, not the enabled one, and its caption
    // readable but dimmed, where Story's is bright; pressing it (at 472) starts nothing.
    const TScreenshot menu = Shot(470);
    EXPECT_TRUE(ShowsText(menu, kStoryCaption, {"Story"}));
    EXPECT_TRUE(ShowsText(menu, kFreePlayCaption, {"Free play"}));
    EXPECT_FALSE(ShowsImage(menu, ReadDemoPicture(kFace), kFace, 760, 524, 1.0f, 12));
    EXPECT_TRUE(FaceMatches(menu, ReadDemoPicture(kDisabledFace), 760, 524)) << "the disabled face";
    EXPECT_FALSE(FaceMatches(menu, ReadDemoPicture(kFace), 760, 524));
    EXPECT_TRUE(ShowsImage(menu, ReadDemoPicture(kFace), kFace, 760, 580, 1.0f, 12)) << "Story's face";
    EXPECT_GT(BrightestIn(menu, kStoryCaption), 235);
    EXPECT_LT(BrightestIn(menu, kFreePlayCaption), 215) << "the disabled button's caption is dimmed";
    EXPECT_EQ(TraceFrame("scene 4"), -1) << output;
    EXPECT_FALSE(ShowsImage(menu, first, kPages[0], 0, 0));

    const TScreenshot one = Shot(610);
    EXPECT_TRUE(ShowsImage(one, first, kPages[0], 0, 0));
    EXPECT_TRUE(ShowsText(one, kPageText, {"Long ago a lamp was lit in the attic"}));
    const TScreenshot two = Shot(670);
    EXPECT_TRUE(ShowsImage(two, second, kPages[1], 0, 0));
    EXPECT_TRUE(ShowsText(two, kPageText, {"The old house kept its secrets"}));
    EXPECT_FALSE(ShowsImage(two, first, kPages[0], 0, 0));

    // The menu again, its buttons readable.
    const TScreenshot back = Shot(810);
    EXPECT_FALSE(ShowsImage(back, second, kPages[1], 0, 0));
    EXPECT_TRUE(ShowsText(back, kPlayCaption, {"Play"}));
    EXPECT_TRUE(ShowsText(back, kStoryCaption, {"Story"}));
}

// Free play: the cottage's rooms played to the adventure's end as the play-through plays them (from the
// player folder it starts that run on); back in the main menu, Free play is offered (its button drawn now)
// and starts at once, without the question about the saved adventure that Play asks, on the map of the
// locations: the house's rooms, whose spot chosen there (the study) loads its location and starts it.
TEST_F(MenuStoryRun, FreePlayOnceTheAdventureIsCompletedStartsAFreeSearch) {
    const fs::path starts = fs::path(QEL_PLAY_STARTS_DIR) / "the_cottage";
    fs::remove_all(home / "data");
    fs::copy(starts, home / "data", fs::copy_options::recursive);
    int end = 0;
    const std::string played = PlayedRun("the_cottage", "dead_ends", &end);
    ASSERT_FALSE(played.empty());
    const int press = end + 100;
    const int study = press + 120;
    const std::string script = played + Click(press, kFreePlay[0], kFreePlay[1]) + Click(study, 73, 96);
    const std::string shots =
        std::to_string(press - 10) + "," + std::to_string(press + 100) + "," + std::to_string(study + 180);
    ASSERT_EQ(
        Run(Script(script) + "QEL_MAX_FRAMES=" + std::to_string(study + 190) + " QEL_SCREENSHOTS=" + shots),
        0)
        << output;
    const int menu = TraceFrameFrom("scene 1", end - 100);
    ASSERT_GT(menu, 0) << output;
    ASSERT_LT(menu, press - 10) << output;
    const int adventure = TraceFrameFrom("scene 4", press);
    EXPECT_GT(adventure, press) << output;
    EXPECT_LT(adventure, press + 90) << output;
    EXPECT_EQ(TraceFrameFrom("dialog play_game_confirm_dialog", press), -1) << output;
    EXPECT_NE(TraceFrameFrom("location loaded Cottage", press), -1) << output;
    const int map = TraceFrameFrom("dialog global_map_dialog_locations", press);
    EXPECT_GT(map, press) << output;
    EXPECT_LT(map, press + 100) << output;

    const TScreenshot before = Shot(press - 10);
    EXPECT_TRUE(ShowsText(before, kFreePlayCaption, {"Free play"}));
    EXPECT_TRUE(ShowsImage(before, ReadDemoPicture(kFace), kFace, 760, 524, 1.0f, 12));
    // The map of the locations with the house's rooms, not the cottage's end.
    const TScreenshot locations = Shot(press + 100);
    EXPECT_TRUE(ShowsText(locations, kMapTitle, {"The old house"}));
    EXPECT_TRUE(ShowsText(locations, kStudyLabel, {"The study"}));
    EXPECT_FALSE(ShowsText(locations, kEndTitle, {"Level complete"}));

    // The study chosen there: the house is loaded and the study's first game, the word search, plays.
    const int playing = TraceFrameFrom("playing 14 0 player 0", study);
    EXPECT_GT(playing, study) << output;
    EXPECT_LT(playing, study + 120) << output;
    EXPECT_TRUE(ShowsText(Shot(study + 180), kWordList, {"Lamp", "Book", "Key", "Ink"}));
}

// The difficulty offer of a game that asks for a difficulty before a new adventure (a copy of the demo with
// "hard_level_dialog" on): Play opens the offer; its Back closes it and the adventure starts all the same, on
// the difficulty the player had: the location's map opens.
TEST_F(MenuStoryRun, TheDifficultyOffersBackStartsTheAdventureAllTheSame) {
    const fs::path data = UseProgramCopy();
    std::string params = ReadTextFile(data / "Game_Param.xml");
    const std::string off = "<hard_level_dialog>0</hard_level_dialog>";
    const size_t at = params.find(off);
    ASSERT_NE(at, std::string::npos);
    params.replace(at, off.size(), "<hard_level_dialog>1</hard_level_dialog>");
    std::ofstream(data / "Game_Param.xml", std::ios::binary | std::ios::trunc) << params;

    const std::string script =
        std::string(kNewPlayer) + "470 click 512 322\n" + Click(520, kOfferBack[0], kOfferBack[1]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=660 QEL_SCREENSHOTS=510,650"), 0) << output;
    const int offered = TraceFrame("dialog offer_dialog");
    EXPECT_GE(offered, 470) << output;
    EXPECT_LT(offered, 480) << output;
    const int adventure = TraceFrame("scene 4");
    EXPECT_GT(adventure, 520) << output;
    EXPECT_LT(adventure, 600) << output;

    const TScreenshot offer = Shot(510);
    EXPECT_TRUE(ShowsText(offer, kOfferCaption, {"Choose a difficulty"}));
    EXPECT_TRUE(ShowsText(offer, kOfferButtons, {"Start", "Back"}));
    const TScreenshot map = Shot(650);
    EXPECT_FALSE(ShowsText(map, kOfferCaption, {"Choose a difficulty"}));
    EXPECT_TRUE(ShowsText(map, kMapTitle, {"The old house"}));
}

} // namespace
