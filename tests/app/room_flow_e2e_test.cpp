// How a room goes on in the real program, from a new player: a puzzle skipped in its window counts as solved
// and the room plays on to its own end; a puzzle window finished in a won room neither ends the room again
// nor pays again; the play screen's Map button always answers; and after a new start Continue goes back into
// the room played last, where the level end counts the score earned before the room was left.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From a new player onto the location map (the name dialog, Play).
const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// From the map into the attic, past its title card.
const char* const kIntoTheAttic = "560 click 512 364\n606 click 512 364\n";

// The attic's chest and strongbox; the five listed things (apple, book, cup, star, bottle).
const int kChest[2] = {348, 470};
const int kStrongbox[2] = {896, 512};
const int kThings[5][2] = {{164, 324}, {732, 442}, {444, 542}, {846, 356}, {254, 182}};
// The puzzle window's skip button (its frame's corner (312, 150) and the button's offset (8, 8), 40
// square) and the Skip answer of its question (the dialog at (262, 300)).
const int kSkipButton[2] = {312 + 8 + 20, 150 + 8 + 20};
const int kSkipOk[2] = {262 + 140 + 20, 300 + 88 + 20};
// A place of the attic beside the window where nothing lies (puts the chest's reward panel away).
const int kBeside[2] = {200, 600};

// The toolbar's Items, and the coin's picture in the first place of its strip.
const int kItems[2] = {812, 740};
const char* const kCoinIcon = "Data/Maps/Demo/Pictures/coin_icon.png";
const int kFirstPlace[2] = {220, 684};

// The play screen's button faces; the dock's Hint and Items faces (their corners).
const char* const kHud = "Data/Gui/Hiding/Pictures/Hud/";
const int kHintFace[2] = {784, 652};
const int kItemsFace[2] = {784, 712};
// The play screen's dock: the Map button's face and the in-game menu's button; the menu's way back to the
// main menu.
const int kMapButton[2] = {932, 680};
const int kMenuButton[2] = {992, 680};
const int kMenuToMainMenu[2] = {592, 404};

// The porch's spot, its hidden-object card's button, the lantern and the boots; the padlock on its door,
// the three dials of the padlock's window and its check button.
const int kPorchSpot[2] = {917 + 32, 574 + 32};
const int kPorchCardOk[2] = {600, 146};
const int kLantern[2] = {660, 380};
const int kBoots[2] = {162, 570};
const int kPadlock[2] = {580, 384};
const int kDial[3][2] = {{392, 310}, {512, 310}, {632, 310}};
const int kCheck[2] = {512, 438};
// The porch's tutorial balloon (400 x 64 at 312, 40), its line of text, and its panel's dark blue.
const int kBalloon[4] = {312, 40, 400, 64};
const TTextBox kBalloonText(330, 56, 364, 32);
bool BalloonBlue(int r, int g, int b) {
    return b > 50 && b - r > 25 && r < 60 && g < 60;
}
int BalloonPixels(const TScreenshot& shot) {
    int n = 0, r = 0, g = 0, b = 0;
    for (int y = kBalloon[1]; y < kBalloon[1] + kBalloon[3]; ++y)
        for (int x = kBalloon[0]; x < kBalloon[0] + kBalloon[2]; ++x)
            n += shot.Pixel(x, y, &r, &g, &b) && BalloonBlue(r, g, b) ? 1 : 0;
    return n;
}

// Where the play screen shows the search list, its counters (feathers and money) and its notices.
const TTextBox kSearchList(164, 668, 606, 88);
const TTextBox kCounters(4, 664, 134, 58);
const TTextBox kNotice(96, 220, 832, 72);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class RoomFlowRun : public GameRunTest {
protected:
    // Whether the screenshot shows the demo picture with its corner at (left, top): a grid of 5 x 5 points
    // over the picture, each within a tolerance of the picture's colour. The grid's points differ in colour
    // in every picture this is used for, so a blank screen, a solid block and another picture all fail.
    ::testing::AssertionResult ShowsPicture(const TScreenshot& shot, const std::string& file, int left,
                                            int top) const {
        const std::string bytes = ReadTextFile(fs::path(program).parent_path() / file);
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture))
            return ::testing::AssertionFailure() << file << " cannot be read";
        const int w = picture.info.width, h = picture.info.height;
        int misses = 0, lightest = 0, darkest = 255 * 3;
        std::ostringstream where;
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                const int px = w * i / 6, py = h * j / 6;
                const uint32_t argb = picture.pixels[static_cast<size_t>(py) * w + px];
                const int want[3] = {static_cast<int>((argb >> 16) & 0xFF),
                                     static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
                lightest = std::max(lightest, want[0] + want[1] + want[2]);
                darkest = std::min(darkest, want[0] + want[1] + want[2]);
                int seen[3] = {0, 0, 0};
                if (!shot.Pixel(left + px, top + py, &seen[0], &seen[1], &seen[2]))
                    return ::testing::AssertionFailure() << "the picture lies outside the screenshot";
                const int distance =
                    std::abs(seen[0] - want[0]) + std::abs(seen[1] - want[1]) + std::abs(seen[2] - want[2]);
                if (distance > 48) {
                    ++misses;
                    where << " (" << left + px << "," << top + py << ": " << seen[0] << " " << seen[1] << " "
                          << seen[2] << " for " << want[0] << " " << want[1] << " " << want[2] << ")";
                }
            }
        if (lightest - darkest < 90)
            return ::testing::AssertionFailure() << file << " is too even to be told from a block";
        // JPEG edges may move a point or two off; the picture as a whole must be there.
        if (misses > 2)
            return ::testing::AssertionFailure() << file << " is not shown:" << where.str();
        return ::testing::AssertionSuccess();
    }

    // The money the trace reports ("money N"), in order: (frame, money).
    std::vector<std::pair<int, long>> MoneyLines() const {
        std::vector<std::pair<int, long>> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find(" (frame ");
            if (line.rfind("money ", 0) == 0 && at != std::string::npos)
                lines.emplace_back(std::atoi(line.c_str() + at + 8), std::atol(line.c_str() + 6));
        }
        return lines;
    }

    // Starts the next run from a new player: the saved players and options of the run before go.
    void ForgetPlayers() {
        fs::remove_all(home / "data");
        fs::create_directories(home / "data");
    }

    // How many trace lines start with the words.
    size_t CountLines(const std::string& start) const {
        size_t n = 0;
        for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
            n += at == 0 || output[at - 1] == '\n' ? 1 : 0;
        return n;
    }
};

constexpr const char* kFinalPicture = "Data/Maps/Demo/Pictures/final.png";

} // namespace

namespace {

// The chest's puzzle and the strongbox's safe, each skipped in its window once the skip button has charged:
// each counts as solved (the chest gives its coin, the strongbox opens) and the attic plays on with its
// whole list; the apple found, the list reads the four rows left; the other four found, the attic ends by
// its own list with its closing picture.
TEST_F(RoomFlowRun, ASkippedPuzzleCountsAsSolvedAndTheRoomGoesOnToItsOwnEnd) {
    std::string script = std::string(kOntoTheMap) + kIntoTheAttic + Click(650, kChest) +
                         Click(850, kSkipButton) + Click(890, kSkipOk) + Click(1000, kBeside) +
                         Click(1050, kStrongbox) + Click(1250, kSkipButton) + Click(1290, kSkipOk) +
                         Click(1400, kThings[0]);
    for (int i = 1; i < 5; ++i)
        script += Click(1500 + 20 * i, kThings[i]);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1800 QEL_SCREENSHOTS=1380,1460,1690"), 0) << output;

    // Both skips were taken and both puzzles count as solved.
    const int chestSkipped = TraceFrame("state demo_chest 1");
    EXPECT_GE(chestSkipped, 890) << output;
    EXPECT_LT(chestSkipped, 900) << output;
    EXPECT_NE(TraceFrame("inventory coin 1"), -1) << output;
    const int strongboxSkipped = TraceFrame("state demo_strongbox 1");
    EXPECT_GE(strongboxSkipped, 1290) << output;
    EXPECT_LT(strongboxSkipped, 1300) << output;
    EXPECT_GT(TraceFrame("window 3 closed"), strongboxSkipped) << output;
    // The room kept its list: nothing left it before the apple was found, and the room ended only after the
    // last find.
    EXPECT_EQ(TraceFrame("list book gone"), TraceFrame("found book")) << output;
    EXPECT_GE(TraceFrame("found apple"), 1400) << output;
    const int lastFind = TraceFrame("found bottle");
    ASSERT_GT(lastFind, 1500) << output;
    EXPECT_EQ(CountLines("controller state 4"), 1u) << output;
    EXPECT_GE(TraceFrame("controller state 4"), lastFind) << output;
    EXPECT_GE(TraceFrame("dialog FinalDialog"), lastFind) << output;

    // As the player sees it: after both skips the attic, not its closing picture; after the apple, the list
    // reads the four rows left; after the last find, the closing picture (shown for three seconds).
    const TScreenshot skipped = Shot(1380), listed = Shot(1460), ended = Shot(1690);
    EXPECT_FALSE(ShowsPicture(skipped, kFinalPicture, 312, 264)) << "the room did not end";
    EXPECT_TRUE(ShowsText(listed, kSearchList, {"Blue book", "Cup", "Gold star", "Bottle"}));
    EXPECT_FALSE(ShowsText(listed, kSearchList, {"Apple"}));
    EXPECT_FALSE(ShowsPicture(listed, kFinalPicture, 312, 264)) << "the room did not end";
    EXPECT_TRUE(ShowsPicture(ended, kFinalPicture, 312, 264));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The strongbox keeps a coin: the chest's puzzle skipped hands its coin to the player's things, where the
// strip shows it; the strongbox's safe skipped then takes it, and the strip is empty.
TEST_F(RoomFlowRun, TheStrongboxOpenedTakesTheChestsCoin) {
    const std::string script = std::string(kOntoTheMap) + kIntoTheAttic + Click(650, kChest) +
                               Click(850, kSkipButton) + Click(890, kSkipOk) + Click(1000, kBeside) +
                               Click(1020, kItems) + Click(1050, kStrongbox) + Click(1250, kSkipButton) +
                               Click(1290, kSkipOk);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1460 QEL_SCREENSHOTS=1040,1440"), 0) << output;

    const int coin = TraceFrame("inventory coin 1");
    ASSERT_GE(coin, 890) << output;
    ASSERT_LT(coin, 900) << output;
    const int opened = TraceFrame("state demo_strongbox 1");
    ASSERT_GE(opened, 1290) << output;
    ASSERT_LT(opened, 1300) << output;
    EXPECT_EQ(TraceFrame("inventory coin gone"), opened) << output;

    // As the player sees it: the coin in the strip's first place, then the place empty.
    EXPECT_TRUE(ShowsDemoPicture(Shot(1040), kCoinIcon, kFirstPlace[0], kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(Shot(1440), kCoinIcon, kFirstPlace[0], kFirstPlace[1]));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The porch won (its level end pays the finds' money once and says the place is done), its padlock's dials
// are played in their window to their win: the room stays won; the money counter keeps the money it had,
// no second level end comes and the notice is not given again. Once the window has closed the porch's
// tutorial balloon tells that the padlock is open, for three seconds.
TEST_F(RoomFlowRun, APuzzleWindowFinishedInAWonRoomNeitherEndsItAgainNorPaysAgain) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kPorchSpot) + Click(720, kPorchCardOk) +
                               Click(880, kLantern) + Click(960, kBoots) + Click(1100, kPadlock) +
                               Click(1150, kDial[0]) + Click(1170, kDial[1]) + Click(1190, kDial[1]) +
                               Click(1210, kDial[2]) + Click(1230, kDial[2]) + Click(1260, kCheck);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1500 QEL_SCREENSHOTS=1080,1330,1490"), 0) << output;

    const int won = TraceFrame("controller state 3");
    ASSERT_GT(won, 960) << output;
    ASSERT_LT(won, 1100) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GT(solved, 1260) << output;
    // Back to the won room (3) after the window, never through a second level end.
    EXPECT_GT(TraceFrame("controller state 3", 1), solved) << output;
    EXPECT_EQ(CountLines("controller state 4"), 1u) << output;
    EXPECT_EQ(CountLines("notice This place is done."), 1u) << output;
    // The finds' money is paid at the level end, and nothing after it.
    const std::vector<std::pair<int, long>> money = MoneyLines();
    ASSERT_FALSE(money.empty()) << output;
    const long paid = money.back().second;
    EXPECT_GT(paid, 0) << output;
    EXPECT_LT(money.back().first, won) << output;

    // As the player sees it: the same money before and after the window, and no second notice.
    const TScreenshot before = Shot(1080), after = Shot(1330), later = Shot(1490);
    const std::string counter = "Money " + std::to_string(paid);
    EXPECT_TRUE(ShowsText(before, kCounters, {counter}));
    EXPECT_TRUE(ShowsText(after, kCounters, {counter}));
    EXPECT_TRUE(ShowsText(later, kCounters, {counter}));
    EXPECT_FALSE(ShowsText(after, kNotice, {"This place is done"}));
    // The dials' balloon: none before the window, its panel and its words after the window has closed,
    // none three seconds (150 frames) after that.
    const char* const dialsWords = "The dials are set and the padlock is open";
    EXPECT_EQ(BalloonPixels(before), 0) << "no balloon before the window";
    EXPECT_FALSE(ShowsText(before, kBalloonText, {dialsWords}));
    EXPECT_GT(BalloonPixels(after), kBalloon[2] * kBalloon[3] * 7 / 10) << "the balloon's panel";
    EXPECT_TRUE(ShowsText(after, kBalloonText, {dialsWords}));
    EXPECT_EQ(BalloonPixels(later), 0) << "the balloon has gone";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The Map button in an unfinished room, a hidden-object room, a puzzle scene and a room whose tutorial
// balloon waits for a find alike, keeps the player there and says why and what to do; the room is not left
// and entered again behind the player's back. The notice leaves the play controls in sight: the Hint and
// Items buttons' faces and the list's rows.
TEST_F(RoomFlowRun, TheMapButtonInAnUnfinishedRoomSaysWhyItStays) {
    // Each room with the looks its Hint and Items buttons have then (the study's puzzle has no hint, the
    // porch's tutorial holds the items) and the things its list names.
    struct Room {
        const char* name;
        std::string into;
        const char* hintFace;
        const char* itemsFace;
        std::vector<std::string> listed;
    };
    for (const Room& room : {Room{"the attic",
                                  kIntoTheAttic,
                                  "hint_normal.png",
                                  "items_normal.png",
                                  {"Apple", "Blue book", "Cup", "Gold star", "Bottle"}},
                             Room{"the study",
                                  "560 click 73 96\n",
                                  "hint_disabled.png",
                                  "items_normal.png",
                                  {"Lamp", "Book", "Ink"}},
                             Room{"the porch",
                                  Click(560, kPorchSpot) + Click(640, kPorchCardOk),
                                  "hint_normal.png",
                                  "items_disabled.png",
                                  {"Lantern", "Boots"}}}) {
        SCOPED_TRACE(room.name);
        ForgetPlayers();
        ASSERT_EQ(Run(Script(kOntoTheMap + room.into + Click(700, kMapButton)) +
                      "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=690,760"),
                  0)
            << output;
        const int pressed = TraceFrame(
            "notice This place is not done yet: finish it first. To choose another place, leave it through "
            "Menu; Continue then shows the map.");
        EXPECT_GE(pressed, 700) << output;
        EXPECT_LE(pressed, 703) << output;
        EXPECT_EQ(CountLines("dialog global_map_dialog"), 1u) << "only the map the room was entered from\n"
                                                              << output;
        EXPECT_EQ(CountLines("controller state 0"), 1u) << "the room was not started again\n" << output;
        EXPECT_FALSE(ShowsText(Shot(690), kNotice, {"not done yet"}));
        const TScreenshot told = Shot(760);
        EXPECT_TRUE(ShowsText(told, kNotice, {"This place is not done yet", "leave it through Menu"}));
        EXPECT_TRUE(ShowsDemoPicture(told, std::string(kHud) + room.hintFace, kHintFace[0], kHintFace[1]));
        EXPECT_TRUE(ShowsDemoPicture(told, std::string(kHud) + room.itemsFace, kItemsFace[0], kItemsFace[1]));
        EXPECT_TRUE(ShowsText(told, kSearchList, room.listed));
    }
}

// With the attic left unfinished through the in-game menu and the porch won, the Map button opens the map,
// which waits for the next place: it does not pass straight back into the won porch.
TEST_F(RoomFlowRun, TheMapButtonInAWonRoomOpensTheWaitingMap) {
    const std::string script = std::string(kOntoTheMap) + kIntoTheAttic + Click(650, kMenuButton) +
                               Click(690, kMenuToMainMenu) + "800 click 512 322\n820 click 387 471\n" +
                               Click(960, kPorchSpot) + Click(1120, kPorchCardOk) + Click(1280, kLantern) +
                               Click(1360, kBoots) + Click(1500, kMapButton);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1800 QEL_SCREENSHOTS=1490,1600,1790"), 0) << output;
    const int won = TraceFrame("controller state 3");
    ASSERT_GT(won, 1360) << output;
    ASSERT_LT(won, 1500) << output;
    const int map = TraceFrame("dialog global_map_dialog", 2);
    EXPECT_GE(map, 1500) << output;
    EXPECT_LE(map, 1503) << output;
    // The map waits: no room is started after it.
    EXPECT_EQ(TraceFrame("controller state 0", 2), map) << output;
    EXPECT_EQ(TraceFrame("controller state 2", 2), -1) << output;

    // As the player sees it: the won porch before the press, then the map's labels, still there later.
    EXPECT_FALSE(ShowsText(Shot(1490), {2, 146, 142, 22}, {"The study"}));
    for (int frame : {1600, 1790}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_TRUE(ShowsText(shot, {2, 146, 142, 22}, {"The study"})) << frame;
        EXPECT_TRUE(ShowsText(shot, {441, 398, 142, 22}, {"The attic"})) << frame;
    }
}

// The map's wait for a choice after a room left through the in-game menu lasts while the program runs: after
// a new start, Play and Continue go straight back into the room played last.
TEST_F(RoomFlowRun, AfterARestartContinueGoesBackIntoTheRoomLeftThroughTheMenu) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kIntoTheAttic + Click(650, kMenuButton) +
                         Click(690, kMenuToMainMenu)) +
                  "QEL_MAX_FRAMES=800"),
              0)
        << output;
    ASSERT_NE(TraceFrame("scene 1", 1), -1) << "back in the main menu\n" << output;

    ASSERT_EQ(
        Run(Script("470 click 512 322\n490 click 387 471\n") + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=690"), 0)
        << output;
    const int entered = TraceFrame("controller state 2");
    ASSERT_GE(entered, 490) << output;
    EXPECT_EQ(TraceFrame("dialog title_game_dialog"), entered) << "the attic's title card\n" << output;
    // As the player sees it: the attic's search list, not the map's labels.
    const TScreenshot shot = Shot(690);
    EXPECT_TRUE(ShowsText(shot, kSearchList, {"Apple", "Blue book", "Cup"}));
    EXPECT_FALSE(ShowsText(shot, {2, 146, 142, 22}, {"The study"}));
}

// The score a room earned is kept when the room is left unfinished: the attic's apple, book and cup found
// (100, 200 and 300 points as their finds follow on), the attic left through the in-game menu, the program
// ended and started again, Continue goes back into it; its star and bottle found (100 and 200 again), its
// level-end window counts the whole score, 900.
TEST_F(RoomFlowRun, AResumedRoomsLevelEndCountsTheScoreEarnedBeforeItWasLeft) {
    ASSERT_EQ(Run(Script(std::string(kOntoTheMap) + kIntoTheAttic + Click(750, kThings[0]) +
                         Click(770, kThings[1]) + Click(810, kThings[2]) + Click(900, kMenuButton) +
                         Click(940, kMenuToMainMenu)) +
                  "QEL_MAX_FRAMES=1000"),
              0)
        << output;
    ASSERT_NE(TraceFrame("score 600"), -1) << output;
    ASSERT_NE(TraceFrame("scene 1", 1), -1) << "back in the main menu\n" << output;

    ASSERT_EQ(Run(Script("470 click 512 322\n490 click 387 471\n540 click 512 364\n" +
                         Click(650, kThings[3]) + Click(670, kThings[4])) +
                  "QEL_MAX_FRAMES=910 QEL_SCREENSHOTS=905"),
              0)
        << output;
    ASSERT_GE(TraceFrame("found star"), 650) << output;
    const int end = TraceFrame("dialog exit_splash");
    ASSERT_GT(end, 670) << output;
    ASSERT_LT(end, 905) << output;
    const TScreenshot shot = Shot(905);
    EXPECT_TRUE(ShowsText(shot, {340, 200, 340, 80}, {"Level complete", "Score 900"}));
    EXPECT_FALSE(ShowsText(shot, {340, 246, 340, 30}, {"Score 300"})) << "not the resumed part's alone";
}

} // namespace
