// The potting shed in the running program, from the location map, with the places the demo's files give
// (tools/shedgen/shedgen.py): its tutorial balloon waits on what the player carries. Half a second after the
// hidden-object card has gone the balloon asks for the key; the key taken into the inventory, it asks for
// the gloves; the gloves taken too, it asks for the watering can; the can found, it has gone and the room is
// won. Motes of light rise from the can's spout while it waits (a further effect of its state), and the
// gloves leave a trail of them on their way into the bag (their own effect of the flight), which ends with
// the flight.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kOntoTheMap = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n";
// The shed's spot (64 x 64 at 24, 262), the hidden-object card's button, the key on its nail (48 x 24 at
// 180, 240, clicked on its shaft), the gloves on the bench (56 x 40 at 700, 356, clicked on the first one's
// palm) and the watering can on the floor (72 x 56 at 380, 520, clicked on its body).
const int kSpot[2] = {24 + 32, 262 + 32};
const int kCardOk[2] = {600, 146};
const int kKey[2] = {210, 252};
const int kGloves[2] = {712, 376};
const int kCan[2] = {424, 550};
// The balloon's panel (400 x 64 at 312, 40) and its line of text.
const int kBalloon[2] = {312, 40};
const TTextBox kBalloonText(330, 56, 364, 32);
const char* const kBalloonPicture = "Data/Maps/Demo/Shed/Pictures/balloon.png";
const char* const kKeyWords = "Take the key off its nail";
const char* const kGlovesWords = "The gloves on the bench go in the bag too";
const char* const kCanWords = "Now find the watering can";
// The key's and the gloves' pictures where the room shows them.
const char* const kKeyPicture = "Data/Maps/Demo/Shed/Pictures/key.png";
const char* const kGlovesPicture = "Data/Maps/Demo/Shed/Pictures/gloves.png";

std::string Click(int frame, const int at[2]) {
    return std::to_string(frame) + " click " + std::to_string(at[0]) + " " + std::to_string(at[1]) + "\n";
}

class ShedRun : public GameRunTest {
protected:
    // The shot shows the balloon's panel with `words` and none of the other steps' words; with `words` null,
    // no panel and none of them.
    static void ExpectBalloon(const TScreenshot& shot, const char* words, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(bool(ShowsDemoPicture(shot, kBalloonPicture, kBalloon[0], kBalloon[1])), words != nullptr)
            << "the balloon's panel";
        for (const char* each : {kKeyWords, kGlovesWords, kCanWords})
            EXPECT_EQ(ShowsText(shot, kBalloonText, {each}), each == words) << each;
    }
};

TEST_F(ShedRun, TheBalloonWaitsForTheKeyAndTheGlovesInTheInventoryThenAsksForTheCan) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(880, kKey) + Click(960, kGloves) + Click(1040, kCan);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=740,790,860,940,1020,1100 QEL_MAX_FRAMES=1120"), 0)
        << output;

    ASSERT_NE(TraceFrame("playing 73 0 player 0"), -1) << output;
    // The hidden-object card comes first; the balloon waits for it, then half a second (25 frames of 20 ms).
    const int cardGone = TraceFrame("hidden tutorial_splash");
    ASSERT_GE(cardGone, 720) << output;
    const int first = TraceFrame("sound hint_activate");
    EXPECT_GE(first - cardGone, 24) << output;
    EXPECT_LE(first - cardGone, 27) << output;
    // The key and the gloves go into the inventory, each bringing the next balloon at once; then the can is
    // found.
    const int key = TraceFrame("inventory shed_key 1"), gloves = TraceFrame("inventory shed_gloves 1");
    EXPECT_GE(key, 880) << output;
    EXPECT_LE(key, 883) << output;
    EXPECT_GE(gloves, 960) << output;
    EXPECT_LE(gloves, 963) << output;
    const int second = TraceFrame("sound hint_activate", 1), third = TraceFrame("sound hint_activate", 2);
    EXPECT_GE(second, key) << output;
    EXPECT_LE(second, key + 3) << output;
    EXPECT_GE(third, gloves) << output;
    EXPECT_LE(third, gloves + 3) << output;
    const int can = TraceFrame("found shed_can");
    EXPECT_GE(can, 1040) << output;
    EXPECT_LE(can, 1043) << output;
    EXPECT_EQ(TraceFrame("sound hint_activate", 3), -1) << output;
    EXPECT_GT(TraceFrame("notice This place is done. The map button leads on to the others."), can) << output;

    // What the player sees: the key on its nail and the gloves on the bench until they are taken; the
    // balloon's panel with each request in turn, and no panel once the can is found.
    const TScreenshot before = Shot(740), keyAsked = Shot(790), stillKey = Shot(860), glovesAsked = Shot(940),
                      canAsked = Shot(1020), done = Shot(1100);
    ExpectBalloon(before, nullptr, "no balloon while the card shows");
    ExpectBalloon(keyAsked, kKeyWords, "the key asked for");
    ExpectBalloon(stillKey, kKeyWords, "the key still asked for until it is taken");
    ExpectBalloon(glovesAsked, kGlovesWords, "the key in the inventory");
    ExpectBalloon(canAsked, kCanWords, "the gloves in the inventory");
    ExpectBalloon(done, nullptr, "the can found");
    EXPECT_TRUE(ShowsDemoPicture(stillKey, kKeyPicture, 180, 240));
    EXPECT_TRUE(ShowsDemoPicture(stillKey, kGlovesPicture, 700, 356));
    EXPECT_FALSE(ShowsDemoPicture(glovesAsked, kKeyPicture, 180, 240));
    EXPECT_TRUE(ShowsDemoPicture(glovesAsked, kGlovesPicture, 700, 356));
    EXPECT_FALSE(ShowsDemoPicture(canAsked, kGlovesPicture, 700, 356));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The pixels of the box, its far edges left out, that are lit: near white, as the motes are (the shed's
// walls, floor, bench and can are all darker).
int LitPixels(const TScreenshot& shot, int left, int top, int width, int height) {
    int n = 0, r = 0, g = 0, b = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            n += shot.Pixel(x, y, &r, &g, &b) && r > 200 && g > 190 && b > 140 ? 1 : 0;
    return n;
}

TEST_F(ShedRun, MotesRiseFromTheCanAndTrailTheGlovesIntoTheBag) {
    const std::string script = std::string(kOntoTheMap) + Click(560, kSpot) + Click(720, kCardOk) +
                               Click(880, kKey) + Click(960, kGloves) + Click(1040, kCan);
    ASSERT_EQ(Run(Script(script) + "QEL_SCREENSHOTS=860,940,980,1130 QEL_MAX_FRAMES=1140"), 0) << output;
    const TScreenshot waiting = Shot(860), beforeGloves = Shot(940), flying = Shot(980), done = Shot(1130);

    // The can's motes: above its spout (the can's corner at 380, 520), none beside the can, and none once the
    // found can has played its find effect (it grows and pulses where it stands for about a second, its
    // motes with it) and left. Some of the box, not all of it: a solid block fails as a blank does.
    const int spout[4] = {364, 480, 48, 56}, floor[4] = {480, 480, 48, 56};
    SCOPED_TRACE("the can's motes");
    const int motes = LitPixels(waiting, spout[0], spout[1], spout[2], spout[3]);
    EXPECT_GT(motes, 40) << "over the spout";
    EXPECT_LT(motes, spout[2] * spout[3] / 2) << "motes, not a block";
    EXPECT_EQ(LitPixels(waiting, floor[0], floor[1], floor[2], floor[3]), 0) << "beside the can";
    EXPECT_EQ(LitPixels(done, spout[0], spout[1], spout[2], spout[3]), 0) << "the can found";
    EXPECT_TRUE(ShowsDemoPicture(waiting, "Data/Maps/Demo/Shed/Pictures/can.png", 380, 520));

    // The gloves' trail: they rise from the bench (picture 56 x 40 at 700, 356) in an arc to the left; at
    // frame 980 their picture has reached (568, 261) and the motes they left lie on the wall behind them,
    // where nothing lit stood before the click; a little over a second after the flight has ended (the motes
    // live up to 1.4 s), nothing lit is left.
    const int first = TraceFrame("flight shed_gloves at 696 326 scale 100");
    EXPECT_GE(first, 962) << output;
    EXPECT_LE(first, 966) << output;
    EXPECT_NE(TraceFrame("flight shed_gloves at 568 261 scale 100"), -1) << output;
    const auto flights = Lines("flight shed_gloves at ");
    ASSERT_FALSE(flights.empty());
    EXPECT_LT(flights.back().first, 1030) << "the flight has ended";
    const int behind[4] = {660, 280, 72, 52};
    const int trail = LitPixels(flying, behind[0], behind[1], behind[2], behind[3]);
    EXPECT_EQ(LitPixels(beforeGloves, behind[0], behind[1], behind[2], behind[3]), 0) << "before the click";
    EXPECT_GT(trail, 20) << "behind the flying gloves";
    EXPECT_LT(trail, behind[2] * behind[3] / 2) << "motes, not a block";
    EXPECT_EQ(LitPixels(done, behind[0], behind[1], behind[2], behind[3]), 0) << "the trail has gone";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
