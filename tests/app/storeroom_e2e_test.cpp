// The storeroom (tools/storegen/storegen.py), through the real program from a new player on the demo's own
// data, entered from the location map. It opens on the keeper's conversation, which holds the room's game
// back until a click; then the wind's leaves drift over its wall. Its trunk's lock is the chest's swap puzzle
// in a mini-game window, with an inside view of its own: a ring and a sealed letter in the window. The puzzle
// won turns the window to that scene (the puzzle is no longer drawn); the window closed there and opened
// again shows the inside view once more, as a game the player's progress records as completed; the ring
// clicked in it goes into the inventory, the window staying open on the letter still to be opened. The hint
// points out neither the jar nor the trunk itself: it walks into the trunk's puzzle, still to be played, and
// its glow settles on the trunk, before the puzzle is begun and after it was left unsolved; with the ring
// held, it leads to the casket on the shelf that takes it.
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"
#include "fixtures/swap_puzzle_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The first-start name dialog: its field, a name and OK; then Play, onto the location map.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The storeroom's spot (64 x 64 at 274, 262); a click on the conversation; the hidden-object card's button.
const char* const kIntoTheRoom = "560 click 306 294\n700 click 512 400\n800 click 600 146\n";
// The trunk (140 x 90 at 150, 470).
const char* const kTrunkClick = "880 click 220 515\n";
// The play screen's hint button (56 x 56 at 784, 652).
const char* const kHintButton = "812 680";
// The trunk and the jar on the shelf, where the room's layout puts them.
struct TBox {
    int left = 0, top = 0, width = 0, height = 0;
};
const TBox kTrunkBox{150, 470, 140, 90};
const TBox kJarBox{760, 248, 40, 52};
// The casket on the shelf, which takes the ring.
const TBox kCasketBox{850, 262, 56, 38};
// The conversation: its line of text and the keeper's portrait beside it.
const TTextBox kTalkText(172, 600, 680, 40);
const char* const kPortrait = "Data/Scripts/Dialogs/Pictures/keeper_portrait.png";
const char* const kTalkWords = "The keeper left the trunk locked.";
// The room's backdrop, and the wall above the shelf left of the pause button, where nothing but the wind
// draws over the room: left and width of each part, from the top down to kWallBottom.
const char* const kBackdrop = "Data/Maps/Demo/Storeroom/Pictures/storeroom.png";
const std::vector<TWallStrip> kWalls = {{0, 950}};
const int kWallBottom = 240;
// The inside view's ring (48 x 48 at 400, 250) and letter, shut and open (96 x 64 at 520, 380), inside the
// window, which lies at 312, 150, 400 by 400; its close button at 664, 158.
const char* const kRing = "Data/Maps/Demo/Storeroom/Pictures/ring.png";
const char* const kLetter = "Data/Maps/Demo/Storeroom/Pictures/letter.png";
const char* const kLetterOpen = "Data/Maps/Demo/Storeroom/Pictures/letter_open.png";
// The jar on the shelf.
const char* const kJar = "Data/Maps/Demo/Storeroom/Pictures/jar.png";
// The trunk and the casket where the room shows them.
const char* const kTrunk = "Data/Maps/Demo/Storeroom/Pictures/trunk.png";
const char* const kCasket = "Data/Maps/Demo/Storeroom/Pictures/casket.png";
// The won puzzle: every piece home makes the whole picture, 270 by 270 at 377, 215.
const char* const kPuzzleHome = "Data/Maps/Demo/MiniGames/Pictures/swap_home.png";

class StoreroomRun : public SwapPuzzleRun {
protected:
    // Plays `lines` and the hint at frame `hint`; checks that the hint went to the trunk alone: its glow
    // settled on the trunk, the jar untouched, between the shots just before the hint and after its flight.
    void ExpectTheHintOnTheTrunk(const std::string& lines, int hint) {
        const int before = hint - 2, glow = hint + 150;
        ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kIntoTheRoom + lines + std::to_string(hint) +
                             " click " + kHintButton + "\n") +
                      "QEL_MAX_FRAMES=" + std::to_string(glow + 30) +
                      " QEL_SCREENSHOTS=" + std::to_string(before) + "," + std::to_string(glow)),
                  0)
            << output;
        const int hinted = TraceFrame("sound get_hint");
        ASSERT_GE(hinted, hint) << output;
        ASSERT_LE(hinted, hint + 5) << output;
        EXPECT_EQ(TraceFrame("hint store_trunk"), hinted) << output;
        EXPECT_EQ(TraceFrame("hint store_jar"), -1) << output;
        EXPECT_EQ(output.find("\narrow "), std::string::npos) << "a glow, no arrow\n" << output;
        const TScreenshot shown = Shot(before), glowing = Shot(glow);
        EXPECT_TRUE(ShowsDemoPicture(shown, kTrunk, kTrunkBox.left, kTrunkBox.top)) << "the trunk";
        EXPECT_GT(ChangedPixels(shown, glowing, kTrunkBox), kTrunkBox.width * kTrunkBox.height / 16)
            << "the glow on the trunk";
        // The leaves drifting past may cross the jar, but no glow settles there.
        EXPECT_LE(ChangedPixels(shown, glowing, kJarBox), kJarBox.width * kJarBox.height / 16) << "the jar";
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
};

// The hint pressed before the trunk was ever opened: the puzzle behind it is a game not yet begun.
TEST_F(StoreroomRun, TheHintShowsTheTrunkAsTheWayToItsPuzzleNotYetBegun) {
    ExpectTheHintOnTheTrunk("", 880);
}

// The trunk opened, its puzzle left unsolved by the window's close button: the hint still leads to it, a
// game begun whose inside view is still to come.
TEST_F(StoreroomRun, TheHintShowsTheTrunkAsTheWayToItsPuzzleLeftUnsolved) {
    ExpectTheHintOnTheTrunk(std::string(kTrunkClick) + "960 click 684 178\n", 1040);
    EXPECT_EQ(TraceFrame("window 1 open"), 880) << output;
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 960) << output;
    EXPECT_LT(closed, 1040) << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved"), -1) << output;
}

// The room opens on the conversation: its line and portrait are shown while the game waits; a click ends it
// and the room's game starts, the wind's leaves drifting over the wall from shot to shot.
TEST_F(StoreroomRun, TheRoomOpensOnItsConversationThenTheWindsLeavesDriftOverItsWall) {
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + kIntoTheRoom) +
                  "QEL_MAX_FRAMES=900 QEL_SCREENSHOTS=690,840,860,880"),
              0)
        << output;
    ASSERT_NE(TraceFrame("playing 74 0 player 0"), -1) << output;
    // The conversation opens as the room starts and holds its game back until the click.
    const int talk = TraceFrameFrom("dialog dialog_dialogs", 560);
    ASSERT_GT(talk, 560) << output;
    EXPECT_LT(talk, 690) << output;
    const int game = TraceFrameFrom("controller stage 4", talk);
    EXPECT_GT(game, 700) << output;
    EXPECT_LT(game, 800) << output;
    const TScreenshot talking = Shot(690);
    EXPECT_TRUE(ShowsText(talking, kTalkText, {kTalkWords}));
    EXPECT_TRUE(ShowsDemoPicture(talking, kPortrait, 80, 300));
    EXPECT_FALSE(ShowsDemoPicture(talking, kTrunk, 150, 470));

    // The room: its wall under leaves that move from shot to shot.
    const qelimage::Image backdrop = ReadDemoPicture(kBackdrop);
    ASSERT_EQ(backdrop.info.width, 1024);
    std::vector<std::vector<int>> leaves;
    for (int frame : {840, 860, 880}) {
        const TScreenshot room = Shot(frame);
        EXPECT_TRUE(ShowsDemoPicture(room, kTrunk, 150, 470)) << frame;
        EXPECT_FALSE(ShowsText(room, kTalkText, {kTalkWords})) << frame;
        for (const auto& wall : kWalls)
            EXPECT_TRUE(ShowsImage(room, CutPicture(backdrop, wall.left, 0, wall.width, kWallBottom),
                                   kBackdrop, wall.left, 0))
                << frame;
        leaves.push_back(PointsOffBackdrop(room, backdrop, kWalls, kWallBottom));
        EXPECT_GE(leaves.back().size(), 40u) << frame << ": no leaf over the wall";
    }
    EXPECT_NE(leaves[0], leaves[1]);
    EXPECT_NE(leaves[1], leaves[2]);
}

TEST_F(StoreroomRun, AWonPuzzleTurnsToItsInsideViewWhichComesBackWhenTheWindowOpensAgain) {
    // The pieces as the puzzle deals them, read as its window opens; their swaps end at frame 1100, the
    // close button at 1180, the trunk again at 1260, the ring (on its band) at 1360, the panel that shows it
    // taken at 1440, the close button again at 1530.
    const std::vector<int> dealt = OpenTheDeal(std::string(kNewPlayer) + kIntoTheRoom + kTrunkClick, 880,
                                               "QEL_SCREENSHOTS=860,1090,1140,1220,1320,1430,1520,1620");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1100) +
                           "1180 click 684 178\n1260 click 220 515\n1360 click 424 294\n1440 click 512 330\n"
                           "1530 click 684 178\n",
                       1700),
              0)
        << output;

    // The puzzle was played in its window in the storeroom as dealt and won by the last swap.
    ASSERT_NE(TraceFrame("playing 74 0 player 0"), -1) << output;
    const int window = TraceFrame("window 1 open");
    ASSERT_EQ(window, opened) << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 1100) << output;
    ASSERT_LT(solved, 1140) << output;
    // The inside view keeps the window open: no reward; its close button closes it.
    const int closed = TraceFrame("window 1 closed");
    EXPECT_GE(closed, 1180) << output;
    EXPECT_LT(closed, 1220) << output;
    // Opened again, the game comes back completed at once; the ring's click shows it taken on its panel, and
    // the panel's click puts it in the inventory; the window stays open on the letter, still to be opened.
    EXPECT_EQ(TraceFrame("window 1 open", 1), 1260) << output;
    EXPECT_EQ(TraceFrame("mini-game 1 solved", 1), 1260) << output;
    const int panel = TraceFrame("dialog Get_Object");
    EXPECT_GE(panel, 1360) << output;
    EXPECT_LT(panel, 1430) << output;
    const int ring = TraceFrame("inventory store_ring 1");
    EXPECT_GE(ring, 1440) << output;
    EXPECT_LT(ring, 1520) << output;
    const int closedAgain = TraceFrame("window 1 closed", 1);
    EXPECT_GE(closedAgain, 1530) << output;
    EXPECT_LT(closedAgain, 1620) << output;
    // The search list, emptied while the window showed the won game's inside view, has the jar's row back
    // once the window closed; the room is not done while its jar is still to be found: no notice says so.
    EXPECT_GE(TraceFrameFrom("list store_jar reads Jar of honey", 1260), closedAgain) << output;
    EXPECT_EQ(TraceFrame("notice This place is done. The map button leads on to the others."), -1) << output;

    // As the player sees it: the trunk in the room before the window; the puzzle before its last swap, no
    // ring; the inside view in the window after the win, with no puzzle drawn; the window gone after its
    // close; the inside view again when it opens again; the ring gone from it, its panel over the window; the
    // ring in the inventory after the panel's click, the letter still shut in the window; the room again once
    // the window is closed, its search list back.
    const TScreenshot room = Shot(860), playing = Shot(1090), inside = Shot(1140), gone = Shot(1220),
                      again = Shot(1320), shown = Shot(1430), taken = Shot(1520), left = Shot(1620);
    EXPECT_TRUE(ShowsDemoPicture(room, kTrunk, 150, 470));
    EXPECT_FALSE(ShowsDemoPicture(playing, kRing, 400, 250));
    EXPECT_FALSE(ShowsDemoPicture(playing, kPuzzleHome, 377, 215));
    for (const TScreenshot* shot : {&inside, &again}) {
        EXPECT_TRUE(ShowsDemoPicture(*shot, kRing, 400, 250));
        EXPECT_TRUE(ShowsDemoPicture(*shot, kLetter, 520, 380));
        EXPECT_FALSE(ShowsDemoPicture(*shot, kPuzzleHome, 377, 215));
    }
    EXPECT_FALSE(ShowsDemoPicture(gone, kRing, 400, 250));
    EXPECT_FALSE(ShowsDemoPicture(gone, kLetter, 520, 380));
    EXPECT_TRUE(ShowsDemoPicture(gone, kTrunk, 150, 470));
    EXPECT_FALSE(ShowsDemoPicture(shown, kRing, 400, 250));
    EXPECT_FALSE(ShowsDemoPicture(shown, kLetter, 520, 380)) << "the panel over the window";
    EXPECT_FALSE(ShowsDemoPicture(left, kLetter, 520, 380));
    EXPECT_TRUE(ShowsDemoPicture(left, kTrunk, 150, 470));
    // The jar, still to be found, stays on its shelf.
    EXPECT_TRUE(ShowsDemoPicture(left, kJar, kJarBox.left, kJarBox.top));
    EXPECT_FALSE(ShowsDemoPicture(taken, kRing, 400, 250));
    EXPECT_TRUE(ShowsDemoPicture(taken, kLetter, 520, 380));
    EXPECT_FALSE(ShowsDemoPicture(taken, kLetterOpen, 520, 380));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The trunk's end sounds once: at the win, which turns the window to its inside view, and as it opens again
// on it, though the window stays open on that view frame after frame; and once at each close.
TEST_F(StoreroomRun, TheTrunksWindowSoundsItsEndOnceWhileItsInsideViewStaysOpen) {
    const std::vector<int> dealt = OpenTheDeal(std::string(kNewPlayer) + kIntoTheRoom + kTrunkClick, 880, "");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1100) + "1180 click 684 178\n1260 click 220 515\n"
                                                              "1530 click 684 178\n",
                       1620),
              0)
        << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 1100) << output;
    ASSERT_EQ(TraceFrame("window 1 open", 1), 1260) << output;
    std::vector<int> sounds;
    for (int n = 0, frame = 0; (frame = TraceFrame("sound mini_game_close", n)) != -1; ++n)
        sounds.push_back(frame);
    // Between the win and the close, while the window is open again, after each close.
    const int spans[4][2] = {{solved, 1180}, {1180, 1260}, {1260, 1530}, {1530, 1620}};
    for (const auto& span : spans)
        EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                                [&](int frame) { return frame >= span[0] && frame < span[1]; }),
                  1)
            << span[0] << ".." << span[1] << "\n"
            << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// Opened again, the ring taken and the letter opened, every thing of the inside view is at its last state:
// the window keeps showing the inside view, the letter open, and draws no puzzle over it; its close button
// closes it on the room, which is done only once its jar is found.
TEST_F(StoreroomRun, TheInsideViewAtItsLastStateStaysDrawnWithoutThePuzzle) {
    const std::vector<int> dealt =
        OpenTheDeal(std::string(kNewPlayer) + kIntoTheRoom + kTrunkClick, 880, "QEL_SCREENSHOTS=1620,1720");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1100) +
                           "1180 click 684 178\n1260 click 220 515\n1360 click 424 294\n1440 click 512 330\n"
                           "1530 click 568 412\n1640 click 684 178\n1760 click 780 274\n",
                       1900),
              0)
        << output;
    ASSERT_GE(TraceFrame("inventory store_ring 1"), 1440) << output;
    const int closedAgain = TraceFrame("window 1 closed", 1);
    EXPECT_GE(closedAgain, 1640) << output;
    EXPECT_LT(closedAgain, 1720) << output;
    // The room is done only once its jar is found, after the window closed.
    EXPECT_GE(TraceFrame("notice This place is done. The map button leads on to the others."), 1760)
        << output;

    const TScreenshot open = Shot(1620), closed = Shot(1720);
    EXPECT_TRUE(ShowsDemoPicture(open, kLetterOpen, 520, 380)) << "the letter opened";
    EXPECT_FALSE(ShowsDemoPicture(open, kRing, 400, 250));
    EXPECT_FALSE(ShowsDemoPicture(open, kPuzzleHome, 377, 215)) << "no puzzle over the inside view";
    EXPECT_FALSE(ShowsDemoPicture(closed, kLetterOpen, 520, 380));
    EXPECT_TRUE(ShowsDemoPicture(closed, kTrunk, 150, 470));
    EXPECT_TRUE(ShowsDemoPicture(closed, kJar, kJarBox.left, kJarBox.top)) << "the jar still to be found";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The ring taken from the trunk's inside view and the window closed, the casket on the shelf takes the ring:
// the hint, with nothing else to point out, leads from the ring held to the casket, and its glow settles on
// the casket alone.
TEST_F(StoreroomRun, TheHintLeadsFromTheRingHeldToTheCasketThatTakesIt) {
    // The swaps end at frame 1100; the ring at 1160, its panel at 1240, the close button at 1320, the hint at
    // 1420; shots just before the hint and after its flight.
    const std::vector<int> dealt =
        OpenTheDeal(std::string(kNewPlayer) + kIntoTheRoom + kTrunkClick, 880, "QEL_SCREENSHOTS=1418,1570");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1100) +
                           "1160 click 424 294\n1240 click 512 330\n"
                           "1320 click 684 178\n1420 click " +
                           kHintButton + "\n",
                       1600),
              0)
        << output;
    const int ring = TraceFrame("inventory store_ring 1");
    ASSERT_GE(ring, 1240) << output;
    ASSERT_LT(ring, 1320) << output;
    const int closed = TraceFrame("window 1 closed");
    ASSERT_GE(closed, 1320) << output;
    ASSERT_LT(closed, 1418) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 1420) << output;
    ASSERT_LE(hinted, 1425) << output;
    EXPECT_EQ(TraceFrame("hint store_casket"), hinted) << output;
    EXPECT_EQ(TraceFrame("hint store_trunk"), -1) << output;

    const TScreenshot shown = Shot(1418), glowing = Shot(1570);
    EXPECT_TRUE(ShowsDemoPicture(shown, kCasket, kCasketBox.left, kCasketBox.top)) << "the casket";
    EXPECT_GT(ChangedPixels(shown, glowing, kCasketBox), kCasketBox.width * kCasketBox.height / 6)
        << "the glow on the casket";
    // The leaves drifting past may cross the trunk and the jar, but no glow settles there.
    EXPECT_LE(ChangedPixels(shown, glowing, kTrunkBox), kTrunkBox.width * kTrunkBox.height / 16)
        << "the trunk";
    EXPECT_LE(ChangedPixels(shown, glowing, kJarBox), kJarBox.width * kJarBox.height / 16) << "the jar";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The hint pressed over the won puzzle's inside view goes to that game, and a solved game has nothing to
// point out: the hint is spent (the button goes to its recharge) and no glow settles on the ring or the
// letter still in the window.
TEST_F(StoreroomRun, TheHintOverTheWonPuzzlesInsideViewIsSpentWithoutAGlow) {
    // The swaps end at frame 1100; the hint at 1180; shots just before it and after a hint's flight.
    const std::vector<int> dealt =
        OpenTheDeal(std::string(kNewPlayer) + kIntoTheRoom + kTrunkClick, 880, "QEL_SCREENSHOTS=1178,1330");
    ASSERT_EQ(dealt.size(), 9u) << output;
    ASSERT_EQ(PlayOnTo(SwapsHomeClicksEndingAt(dealt, 1100) + "1180 click " + kHintButton + "\n", 1400), 0)
        << output;
    const int solved = TraceFrame("mini-game 1 solved");
    ASSERT_GE(solved, 1100) << output;
    ASSERT_LT(solved, 1178) << output;
    const int hinted = TraceFrame("sound get_hint");
    ASSERT_GE(hinted, 1180) << output;
    ASSERT_LE(hinted, 1185) << output;
    EXPECT_EQ(TraceFrame("window 1 closed"), -1) << "the window stays open\n" << output;
    EXPECT_TRUE(Lines("hint ").empty()) << "no object pointed out\n" << output;
    EXPECT_EQ(output.find("\narrow "), std::string::npos) << output;

    const TScreenshot before = Shot(1178), after = Shot(1330);
    const TBox ring{400, 250, 48, 48}, letter{520, 380, 96, 64}, hint{784, 652, 56, 56};
    for (const TScreenshot* shot : {&before, &after}) {
        EXPECT_TRUE(ShowsDemoPicture(*shot, kRing, ring.left, ring.top));
        EXPECT_TRUE(ShowsDemoPicture(*shot, kLetter, letter.left, letter.top));
    }
    // The ring and the letter keep their look: no glow over them.
    EXPECT_LE(ChangedPixels(before, after, ring), ring.width * ring.height / 16) << "the ring";
    EXPECT_LE(ChangedPixels(before, after, letter), letter.width * letter.height / 16) << "the letter";
    // The button, ready before the press, shows its recharge after it.
    EXPECT_GT(ChangedPixels(before, after, hint), hint.width * hint.height / 4) << "the hint button";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
