// The two players in the running program, with the places the demo's files give (tools/twinsgen/twinsgen.py,
// tools/guigen/play_screen_gui.py): the right menu's player buttons, named Mira and Theo, show in the room
// of the two desks and nowhere else. Entered from the map, the room is Mira's desk; a press on Theo's button
// opens Theo's desk behind the fade to black, where a find counts, and a press on Mira's brings her desk back
// as she left it. Theo's desk asks in its tutorial balloon whether his things should be pointed out: Yes
// keeps the tutorial on and the balloon points at his kite, No turns it off and nothing more is pointed out.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The room's spot (64 x 64 at 917, 676), the hidden-object card's button.
const int kSpot[2] = {917 + 32, 676 + 32};
const int kCardOk[2] = {600, 146};
// The player buttons (56 x 56 at 844, 8 and 904, 8) and the line of each one's name under its picture.
const int kTheo[2] = {932, 36};
const TTextBox kMiraName(846, 40, 52, 20);
const TTextBox kTheoName(906, 40, 52, 20);
// Theo's look of the right menu puts his button first: Mira's stands on the right, her name under it.
const int kMiraInTheosLook[2] = {932, 36};
// The sign over the desk (248 x 68 at 352, 296) with its owner's name.
const TTextBox kSign(356, 300, 240, 60);
// Where the play screen shows its notices.
const TTextBox kNotice(96, 220, 832, 72);
// Mira's ribbon (64 x 40 at 240, 360; clicked on its knot) and pencil (96 x 20 at 600, 396); Theo's kite
// (56 x 80 at 280, 300; clicked on its sail).
const int kRibbon[4] = {240, 360, 64, 40};
const int kRibbonKnot[2] = {272, 380};
const int kPencil[4] = {600, 396, 96, 20};
const int kKite[2] = {308, 320};

// Theo's tutorial balloon (400 x 140 at 312, 470): its line of text, and its Yes and No (56 x 56 at 100, 68
// and 244, 68 in it) with their names under their pictures.
const int kBalloon[4] = {312, 470, 400, 140};
const TTextBox kBalloonText(330, 486, 364, 40);
const int kYes[2] = {312 + 100 + 28, 470 + 68 + 28};
const int kNo[2] = {312 + 244 + 28, 470 + 68 + 28};
const TTextBox kYesName(312 + 100, 470 + 68 + 30, 56, 24);
const TTextBox kNoName(312 + 244, 470 + 68 + 30, 56, 24);

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

bool Red(int r, int g, int b) {
    return r > 150 && g < 90 && b < 100;
}

// The balloon's dark green.
bool BalloonGreen(int r, int g, int b) {
    return r < 40 && g > 45 && g < 80 && b > 35 && b < 65;
}

bool Yellow(int r, int g, int b) {
    return r > 180 && g > 140 && b < 90;
}

class PlayersRun : public GameRunTest {
protected:
    static int Count(const TScreenshot& shot, const int box[4], bool (*test)(int, int, int)) {
        int n = 0, r = 0, g = 0, b = 0;
        for (int y = box[1]; y < box[1] + box[3]; ++y)
            for (int x = box[0]; x < box[0] + box[2]; ++x)
                n += shot.Pixel(x, y, &r, &g, &b) && test(r, g, b) ? 1 : 0;
        return n;
    }
    // The mean brightness of the whole picture.
    static int Brightness(const TScreenshot& shot) {
        long sum = 0, n = 0;
        int r = 0, g = 0, b = 0;
        for (int y = 0; y < shot.height; y += 4)
            for (int x = 0; x < shot.width; x += 4)
                if (shot.Pixel(x, y, &r, &g, &b)) {
                    sum += (r * 299 + g * 587 + b * 114) / 1000;
                    ++n;
                }
        return n ? static_cast<int>(sum / n) : 0;
    }
};

TEST_F(PlayersRun, ThePlayerButtonsSwitchBetweenTheTwoDesks) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(780, kRibbonKnot) + Click(820, kTheo) + Click(940, kKite) +
                               Click(980, kMiraInTheosLook);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=760,832,844,920,970,1100 QEL_MAX_FRAMES=1120"), 0)
        << output;

    // Mira's desk from the map; Theo's after his button; Mira's again after hers.
    const int mira = TraceFrame("playing 68 0 player 0");
    ASSERT_GE(mira, 560) << output;
    ASSERT_LE(mira, 720) << output;
    const int theo = TraceFrame("playing 68 1 player 1");
    ASSERT_GT(theo, 820) << output;
    // The switch waits for the fade to black (600 a second from clear: under half a second).
    EXPECT_LE(theo, 850) << output;
    const int back = TraceFrame("playing 68 0 player 0", 1);
    ASSERT_GT(back, 980) << output;
    EXPECT_LE(back, 1010) << output;
    EXPECT_EQ(TraceFrame("playing 68 1 player 1", 1), -1) << output;

    // A find in each player's desk counts; the ribbon, found before the switch, is not found again.
    const int ribbon = TraceFrame("found twins_ribbon");
    EXPECT_GE(ribbon, 780) << output;
    EXPECT_LE(ribbon, 783) << output;
    const int kite = TraceFrame("found twins_kite");
    EXPECT_GE(kite, 940) << output;
    EXPECT_LE(kite, 943) << output;
    EXPECT_EQ(TraceFrame("found twins_ribbon", 1), -1) << output;
    EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

    const TScreenshot first = Shot(760), fading = Shot(832), dark = Shot(844), theoShot = Shot(920),
                      theoFound = Shot(970), again = Shot(1100);
    // The two buttons read the players' names while Mira's desk shows.
    EXPECT_TRUE(ShowsText(first, kMiraName, {"Mira"}));
    EXPECT_TRUE(ShowsText(first, kTheoName, {"Theo"}));
    EXPECT_FALSE(ShowsText(first, kMiraName, {"Theo"}));
    // Whose desk shows: its sign, with the other desk's name not read there.
    EXPECT_TRUE(ShowsText(first, kSign, {"Mira's desk"}));
    EXPECT_FALSE(ShowsText(first, kSign, {"Theo"}));
    EXPECT_TRUE(ShowsText(theoShot, kSign, {"Theo's desk"}));
    EXPECT_FALSE(ShowsText(theoShot, kSign, {"Mira"}));
    EXPECT_TRUE(ShowsText(theoFound, kSign, {"Theo's desk"}));
    // Theo's look: his button on the left, Mira's on the right.
    EXPECT_TRUE(ShowsText(theoShot, kTheoName, {"Mira"}));
    EXPECT_TRUE(ShowsText(theoShot, kMiraName, {"Theo"}));
    EXPECT_TRUE(ShowsText(again, kSign, {"Mira's desk"}));
    EXPECT_FALSE(ShowsText(again, kSign, {"Theo"}));
    // The switch goes through black: the picture darkens from Mira's desk towards black before Theo's shows.
    EXPECT_LT(Brightness(fading), Brightness(first) - 10);
    EXPECT_LT(Brightness(dark), 30);
    EXPECT_GT(Brightness(theoShot), 60);
    // Mira's desk comes back as she left it: the ribbon found before the switch is gone, the pencil is there.
    const int ribbonArea = kRibbon[2] * kRibbon[3];
    EXPECT_GT(Count(first, kRibbon, Red), ribbonArea / 8) << "the ribbon at first";
    EXPECT_EQ(Count(again, kRibbon, Red), 0) << "the ribbon was found";
    EXPECT_GT(Count(again, kPencil, Yellow), kPencil[2] * kPencil[3] / 4) << "the pencil is still there";
    EXPECT_EQ(Count(theoShot, kPencil, Yellow), 0) << "Theo's desk has no pencil";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PlayersRun, ThePlayerButtonsAreHiddenWhereOnePlayerPlays) {
    // The porch's spot (64 x 64 at 917, 574): a room of Mira's alone.
    const int porch[2] = {917 + 32, 574 + 32};
    const std::string script =
        std::string(kOntoTheMap) + Click(560, porch) + Click(720, kCardOk) + Click(760, kTheo);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=740,800 QEL_MAX_FRAMES=820"), 0) << output;
    ASSERT_NE(TraceFrame("playing 67 0 player 0"), -1) << output;
    // No name where the buttons would be, and a press there switches nobody.
    for (const int frame : {740, 800}) {
        const TScreenshot shot = Shot(frame);
        EXPECT_FALSE(ShowsText(shot, kMiraName, {"Mira"})) << frame;
        EXPECT_FALSE(ShowsText(shot, kTheoName, {"Theo"})) << frame;
    }
    EXPECT_EQ(output.find("player 1"), std::string::npos) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Theo's desk, entered by his button: half a second in, the balloon asks its question with a Yes and a No,
// and waits. The answer closes it; after Yes the balloon at once points at the kite (and goes when the kite
// is found), after No nothing more shows. A press that did nothing leaves the question up.
TEST_F(PlayersRun, TheTutorialBalloonsYesAndNoTurnTheTutorialOnOrOff) {
    struct Answer {
        const char* what;
        const int* at;
        bool pointsAtTheKite;
    };
    for (const Answer& answer : {Answer{"Yes", kYes, true}, Answer{"No", kNo, false}}) {
        SCOPED_TRACE(answer.what);
        std::filesystem::remove_all(home / "data");
        std::filesystem::create_directories(home / "data");
        const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                                   Click(760, kTheo) + Click(880, answer.at) + Click(960, kKite);
        ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=870,920,990 QEL_MAX_FRAMES=1000"), 0) << output;
        const int theo = TraceFrame("playing 68 1 player 1");
        ASSERT_GT(theo, 760) << output;
        ASSERT_LT(theo, 830) << output;
        const int kite = TraceFrame("found twins_kite");
        EXPECT_GE(kite, 960) << output;
        EXPECT_LE(kite, 963) << output;
        EXPECT_EQ(output.find("misclick"), std::string::npos) << output;

        const TScreenshot asked = Shot(870), answered = Shot(920), found = Shot(990);
        const int panel = kBalloon[2] * kBalloon[3];
        // The question, its two answers, on the balloon's panel.
        EXPECT_GT(Count(asked, kBalloon, BalloonGreen), panel / 2);
        EXPECT_TRUE(ShowsText(asked, kBalloonText, {"Shall I point out", "things"}));
        EXPECT_TRUE(ShowsText(asked, kYesName, {"Yes"}));
        EXPECT_TRUE(ShowsText(asked, kNoName, {"No"}));
        // Answered, the question has gone.
        EXPECT_FALSE(ShowsText(answered, kBalloonText, {"Shall I point out"}));
        EXPECT_FALSE(ShowsText(answered, kYesName, {"Yes"}));
        if (answer.pointsAtTheKite) {
            EXPECT_GT(Count(answered, kBalloon, BalloonGreen), panel / 2);
            EXPECT_TRUE(ShowsText(answered, kBalloonText, {"kite", "click it"}));
        } else {
            EXPECT_EQ(Count(answered, kBalloon, BalloonGreen), 0);
            EXPECT_FALSE(ShowsText(answered, kBalloonText, {"kite"}));
        }
        // The kite found, no balloon either way.
        EXPECT_EQ(Count(found, kBalloon, BalloonGreen), 0);
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
}

// Each player's desk is half of the room: Theo's won first (his tutorial turned off, his kite and ball
// found) ends neither the room nor his desk. Every frame after his last find shows his desk in full light,
// never the black of a room started again nor the map, and the notice says his part is done and the other
// player's button leads on. Mira's desk then won, the room is done: the map comes and marks it finished.
TEST_F(PlayersRun, TheRoomIsFinishedOnlyOnceBothDesksAreWon) {
    const int kBall[2] = {644, 392};
    const int kPencilMiddle[2] = {648, 406};
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(760, kTheo) + Click(880, kNo) + Click(960, kKite) + Click(1000, kBall) +
                               Click(1150, kMiraInTheosLook) + Click(1300, kRibbonKnot) +
                               Click(1320, kPencilMiddle);
    std::string shots = "1180";
    for (int frame = 1078; frame <= 1110; ++frame)
        shots += "," + std::to_string(frame);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=" + shots + ",1500 QEL_MAX_FRAMES=1510"), 0) << output;
    ASSERT_GE(TraceFrame("found twins_ball"), 1000) << output;
    const int theosEnd = TraceFrame("controller state 4");
    ASSERT_GT(theosEnd, 1000) << output;
    ASSERT_LT(theosEnd, 1090) << "the shots below cover Theo's level end\n" << output;
    // His desk plays on, won; the map neither opens nor marks the room until Mira's desk is won too.
    EXPECT_EQ(TraceFrameFrom("controller state 3", theosEnd), theosEnd + 2) << output;
    const int found = TraceFrame("found twins_pencil");
    ASSERT_GE(found, 1320) << output;
    EXPECT_EQ(TraceFrame("dialog global_map_dialog", 1), TraceFrameFrom("dialog global_map_dialog", found))
        << "no map between the room's start and Mira's win\n"
        << output;
    const int finished = TraceFrame("map finished 68");
    EXPECT_GT(finished, found) << output;
    EXPECT_LT(finished, 1500) << output;

    for (int frame = 1078; frame <= 1110; ++frame) {
        const TScreenshot shot = Shot(frame);
        EXPECT_GT(Brightness(shot), 60) << "frame " << frame;
        EXPECT_TRUE(ShowsText(shot, kSign, {"Theo's desk"})) << "frame " << frame;
    }
    const TScreenshot told = Shot(1180);
    EXPECT_TRUE(ShowsText(told, kNotice, {"part is done", "other player's button"}));
    EXPECT_FALSE(ShowsText(told, kNotice, {"This place is done"}));
    // Both desks won: the map, its labels over its picture.
    const TScreenshot map = Shot(1500);
    EXPECT_TRUE(ShowsText(map, {2, 146, 142, 22}, {"The study"}));
    EXPECT_FALSE(ShowsText(map, kSign, {"desk"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The room of the two desks ends at its second win and leads to the map, which then waits for the player's
// choice: it never passes straight back into the room just finished. Whichever desk is won last (Theo's
// last, with the room's games listed his first), and also with another room left unfinished, which would
// otherwise hold the map, the map stays on the screen with its labels, and the room is not started again.
struct TBothDesksWon {
    const char* name;
    std::string script;
    // About when the second desk is won: the map opens a level's end later.
    int lastFind;
};

void PrintTo(const TBothDesksWon& c, std::ostream* out) {
    *out << c.name;
}

class BothDesksWon : public PlayersRun, public ::testing::WithParamInterface<TBothDesksWon> {};

const int kBall[2] = {644, 392};
const int kPencilMiddle[2] = {648, 406};
// The study's spot (the map's big one), the in-game menu's button and its Main menu, the main menu's Play
// and the question's Continue.
const int kStudy[2] = {73, 80};
const int kMenu[2] = {992, 680};
const int kMainMenu[2] = {592, 404};
const int kPlay[2] = {512, 322};
const int kContinue[2] = {387, 471};

TEST_P(BothDesksWon, TheMapWaitsAndTheFinishedRoomIsNotEnteredAgain) {
    const TBothDesksWon& c = GetParam();
    const int shown = c.lastFind + 400;
    ASSERT_EQ(Run(Script(c.script) + "QEL_SCREENSHOTS=" + std::to_string(shown) +
                  " QEL_MAX_FRAMES=" + std::to_string(shown + 10)),
              0)
        << output;
    const int map = TraceFrameFrom("map finished 68", c.lastFind);
    ASSERT_GT(map, c.lastFind) << output;
    ASSERT_LT(map, shown - 200) << output;
    EXPECT_EQ(TraceFrameFrom("dialog global_map_dialog", c.lastFind), map) << output;
    // Nothing starts after the map opened: no room played, the map still the top dialog.
    for (const auto& [frame, line] : Lines("playing "))
        EXPECT_LT(frame, map) << "playing " << line << " after the map opened\n" << output;
    for (const auto& [frame, line] : Lines("dialog "))
        EXPECT_LE(frame, map) << "dialog " << line << " after the map opened\n" << output;
    // As the player sees it: the map with its labels, not a desk.
    const TScreenshot shot = Shot(shown);
    EXPECT_TRUE(ShowsText(shot, {2, 146, 142, 22}, {"The study"}));
    EXPECT_TRUE(ShowsText(shot, {732, 740, 142, 22}, {"Gem groups"}));
    EXPECT_FALSE(ShowsText(shot, kSign, {"desk"}));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BothDesksWon,
    ::testing::Values(
        TBothDesksWon{"TheosDeskLast",
                      std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                          Click(780, kRibbonKnot) + Click(820, kPencilMiddle) + Click(960, kTheo) +
                          Click(1080, kNo) + Click(1160, kKite) + Click(1200, kBall),
                      1200},
        TBothDesksWon{"MirasDeskLastWithTheStudyLeftUnfinished",
                      std::string(kOntoTheMap) + Click(560, kStudy) + Click(760, kMenu) +
                          Click(800, kMainMenu) + Click(950, kPlay) + Click(970, kContinue) +
                          Click(1100, kSpot) + Click(1260, kCardOk) + Click(1300, kTheo) + Click(1420, kNo) +
                          Click(1500, kKite) + Click(1540, kBall) + Click(1700, kMiraInTheosLook) +
                          Click(1850, kRibbonKnot) + Click(1870, kPencilMiddle),
                      1870}),
    [](const ::testing::TestParamInfo<TBothDesksWon>& info) { return std::string(info.param.name); });

} // namespace
