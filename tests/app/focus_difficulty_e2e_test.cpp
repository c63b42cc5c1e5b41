// A difficulty chosen in play, through the real program: in a room, the in-game menu's settings, "Change",
// Hard and Start change the room being played at once. The dock's hint button, shown on the easy
// difficulty, goes; and the misses the room forgives before it holds the player's clicks back fall from
// five to three, so that a listed thing clicked while the clicks are held is found only once they are free
// again. The offer's other boxes there: Normal and Easy, each chosen after Hard, are the difficulty the
// settings name after Start; Custom opens the custom difficulty, whose hint button, unticked, is gone from
// the room after Start.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/region_likeness.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Click(int frame, int x, int y) {
    return std::to_string(frame) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class DifficultyInPlayRun : public GameRunTest {
protected:
    // The dock's hint button as the shot shows it against one of its looks
    // (Data/Gui/Hiding/Pictures/Hud/hint_<look>.png at 784, 652): its opaque pixels a margin inside the edge.
    TLikeness HintButton(const TScreenshot& shot, const std::string& look) {
        const std::string bytes = ReadTextFile(fs::path(program).parent_path() /
                                               ("Data/Gui/Hiding/Pictures/Hud/hint_" + look + ".png"));
        qelimage::Image picture;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &picture)) {
            ADD_FAILURE() << "the hint button's picture";
            return {};
        }
        std::vector<double> seen, want;
        for (int y = 3; y < picture.info.height - 3; ++y)
            for (int x = 3; x < picture.info.width - 3; ++x) {
                const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
                if ((argb >> 24) < 250)
                    continue;
                int r = 0, g = 0, b = 0;
                shot.Pixel(784 + x, 652 + y, &r, &g, &b);
                seen.push_back((r * 299 + g * 587 + b * 114) / 1000.0);
                want.push_back(
                    (((argb >> 16) & 0xFF) * 299 + ((argb >> 8) & 0xFF) * 587 + (argb & 0xFF) * 114) /
                    1000.0);
            }
        return Compare(seen, want);
    }
};

TEST_F(DifficultyInPlayRun, HardChosenInARoomTakesTheHintAwayAndHoldsClicksBackSooner) {
    // A new player (easy), Play, the attic and its title card.
    std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n" +
                         Click(605, 512, 364) + Click(680, 512, 364);
    // Four misses on the bare wall, then the apple.
    script += Click(700, 600, 250) + Click(710, 620, 260) + Click(720, 640, 270) + Click(730, 660, 280) +
              Click(750, 164, 324);
    // Escape closes the room's how-to-play card, the next opens the in-game menu; Settings, Change, Hard,
    // Start, the settings' OK.
    script += "790 key Escape\n800 key Escape\n" + Click(840, 592, 304) + Click(880, 567, 520) +
              Click(920, 434, 390) + Click(950, 512, 472) + Click(990, 417, 582);
    // Three misses, then the blue book while the clicks are held.
    script += Click(1040, 600, 250) + Click(1050, 620, 260) + Click(1060, 640, 270) + Click(1080, 732, 442);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1400 QEL_SCREENSHOTS=790,1020,1100,1390"), 0) << output;

    // On the easy difficulty four misses are forgiven and the apple is found.
    EXPECT_GE(TraceFrame("misclick 4 of 5"), 730) << output;
    EXPECT_GE(TraceFrame("found apple"), 750) << output;
    EXPECT_EQ(TraceFrame("penalty 2000 ms"), -1) << output;
    const int offer = TraceFrame("dialog offer_dialog");
    ASSERT_GT(offer, 880) << output;
    const int closed = TraceFrameFrom("dialog none", offer);
    ASSERT_GE(closed, 990) << output;
    ASSERT_LT(closed, 1040) << output;

    // The hint button is offered on easy and gone on hard, in neither of its looks.
    const TScreenshot easy = Shot(790), hard = Shot(1020);
    const TLikeness ready = HintButton(easy, "normal");
    EXPECT_GT(ready.correlation, 0.9) << "the hint button on easy";
    EXPECT_LT(ready.difference, 16.0) << "the hint button on easy";
    for (const char* look : {"normal", "disabled"}) {
        const TLikeness gone = HintButton(hard, look);
        EXPECT_LT(gone.correlation, 0.5)
            << "the hint button's " << look << " look on hard (difference " << gone.difference << ")";
    }

    // On hard the third miss holds the clicks back: the book stays until they are free.
    EXPECT_EQ(TraceFrameFrom("misclick 3 of 3", 1040), 1060) << output;
    EXPECT_EQ(TraceFrameFrom("penalty 4000 ms", 1040), 1060) << output;
    const int over = TraceFrameFrom("penalty over", 1060);
    EXPECT_GT(over, 1080) << output;
    EXPECT_LT(over, 1340) << output;
    const int book = TraceFrame("found book");
    EXPECT_GE(book, over) << "the book was found while the clicks were held\n" << output;
    EXPECT_LT(book, over + 40) << output;
    const TLikeness held =
        Compare(Brightness(Shot(1100), 712, 430, 40, 20), Brightness(easy, 712, 430, 40, 20));
    EXPECT_GT(held.correlation, 0.9) << "the book where it lay, after the held click";
    EXPECT_LT(held.difference, 16.0) << "the book where it lay, after the held click";
    const TLikeness taken =
        Compare(Brightness(Shot(1390), 712, 430, 40, 20), Brightness(easy, 712, 430, 40, 20));
    EXPECT_TRUE(taken.correlation < 0.8 || taken.difference > 24.0) << "the book is taken";
}

// The main menu's settings: Change, Hard and the offer's OK, then Change, Easy and OK. The settings name
// Easy, and the room then played offers the dock's hint button again, which Hard had taken away.
TEST_F(DifficultyInPlayRun, EasyChosenInTheMainMenuAfterHardGivesTheHintBack) {
    // The offer's boxes (24 x 24 at 422, 314 + 32 n) and its OK; the settings' Change and OK.
    const int easyBox[2] = {434, 326}, hardBox[2] = {434, 390};
    std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
    script += Click(470, 512, 490) + Click(500, 567, 520) + Click(530, hardBox[0], hardBox[1]) +
              Click(550, 512, 472) + Click(580, 567, 520) + Click(610, easyBox[0], easyBox[1]) +
              Click(630, 512, 472) + Click(670, 417, 582);
    // Play, the attic and its title card.
    script += Click(700, 512, 322) + Click(835, 512, 364) + Click(910, 512, 364);
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1030 QEL_SCREENSHOTS=660,1020"), 0) << output;
    const int firstOffer = TraceFrame("dialog offer_dialog");
    ASSERT_GE(firstOffer, 500) << output;
    ASSERT_LT(firstOffer, 530) << output;
    const int secondOffer = TraceFrameFrom("dialog offer_dialog", firstOffer + 1);
    ASSERT_GE(secondOffer, 580) << output;
    ASSERT_LT(secondOffer, 610) << output;
    ASSERT_NE(TraceFrame("location loaded Demo"), -1) << output;

    EXPECT_TRUE(ShowsText(Shot(660), {236, 390, 620, 145}, {"Difficulty: easy"}));
    const TLikeness hint = HintButton(Shot(1020), "normal");
    EXPECT_GT(hint.correlation, 0.9) << "the hint button on easy after hard";
    EXPECT_LT(hint.difference, 16.0) << "the hint button on easy after hard";
}

// The main menu's settings: Change, Normal and the offer's OK. The play screen then starts on the normal
// difficulty with that difficulty's hint animation (an hourglass, Data/Scripts/Animations/hint_anim_norm),
// counted as run out from the start: the room's hint button is offered in its ready look from the start,
// with nothing of the animation drawn over it, and a press on it hints.
TEST_F(DifficultyInPlayRun, NormalChosenInTheMainMenuStartsTheRoomWithTheHintReady) {
    const int normalBox[2] = {434, 358};
    std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n";
    script += Click(470, 512, 490) + Click(500, 567, 520) + Click(530, normalBox[0], normalBox[1]) +
              Click(550, 512, 472) + Click(600, 417, 582);
    // Play, the attic and its title card; the hint button, then the pointer away from it.
    script += Click(630, 512, 322) + Click(765, 512, 364) + Click(840, 512, 364) + Click(960, 812, 680) +
              "970 move 600 146\n";
    ASSERT_EQ(Run(Script(script) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=580,940"), 0) << output;
    EXPECT_TRUE(ShowsText(Shot(580), {236, 390, 620, 145}, {"Difficulty: normal"}));
    const int room = TraceFrame("playing 0 0 player 0");
    ASSERT_GT(room, 765) << output;
    ASSERT_LT(room, 940) << output;
    const TLikeness ready = HintButton(Shot(940), "normal");
    EXPECT_GT(ready.correlation, 0.9) << "the hint button on normal";
    EXPECT_LT(ready.difference, 16.0) << "the hint button on normal";
    EXPECT_TRUE(ShowsText(Shot(940), TTextBox(786, 684, 52, 22), {"Hint"}));
    const int hinted = TraceFrame("sound get_hint");
    EXPECT_GE(hinted, 960) << output;
    EXPECT_LE(hinted, 965) << output;
}

// The offer's boxes in a room, each chosen after Hard and started: Normal, then Easy, each named by the
// settings as the difficulty and ticked when the offer opens again; then Custom, which opens the custom
// difficulty, where the hint button is unticked; its OK brings the offer back with Custom ticked, Start names
// it and the room's hint button goes.
TEST_F(DifficultyInPlayRun, TheOffersBoxesInARoomChooseTheDifficultyAndCustomTakesTheHintAway) {
    // The offer (at 312, 264): its tick boxes (24 x 24 at 110, 50 + 32 n) and Start; the custom difficulty
    // (at 312, 264): its hint box (24 x 24 at 210, 90) and OK; the settings (at 212, 144): Change and OK.
    const int box[4][2] = {{422, 314}, {422, 346}, {422, 378}, {422, 410}};
    const int easy = 0, normal = 1, hard = 2, custom = 3;
    auto clickBox = [&](int frame, int n) { return Click(frame, box[n][0] + 12, box[n][1] + 12); };
    const std::string change = "567 520", start = "512 472";
    auto at = [](int frame, const std::string& place) {
        return std::to_string(frame) + " click " + place + "\n";
    };
    // The offer's caption and the custom difficulty's, where both dialogs stand; the settings' difficulty.
    const TTextBox caption(312, 264, 400, 44);
    const TTextBox difficulty(212 + 146, 144 + 360, 150, 32);

    std::string script = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n" +
                         Click(605, 512, 364) + Click(680, 512, 364);
    // Escape closes the room's how-to-play card, the next opens the in-game menu; Settings, Change: Hard,
    // Normal, Start; Change: Hard, Easy, Start.
    script += "740 key Escape\n760 key Escape\n" + Click(800, 592, 304) + at(840, change) +
              clickBox(880, hard) + clickBox(900, normal) + at(920, start) + at(960, change) +
              clickBox(990, hard) + clickBox(1010, easy) + at(1030, start);
    // Change: Custom, the custom difficulty's hint box and OK, Start; the settings' OK.
    script += at(1070, change) + clickBox(1100, custom) + Click(1140, 534, 366) + Click(1160, 437, 472) +
              at(1200, start) + Click(1240, 417, 582);
    ASSERT_EQ(
        Run(Script(script) + "QEL_MAX_FRAMES=1290 QEL_SCREENSHOTS=750,870,950,985,1060,1130,1190,1230,1280"),
        0)
        << output;
    const int offer = TraceFrame("dialog offer_dialog");
    ASSERT_GE(offer, 840) << output;
    ASSERT_LT(offer, 870) << output;
    const int customOpened = TraceFrame("dialog CustomDifficlutyDialog");
    EXPECT_GE(customOpened, 1100) << output;
    EXPECT_LT(customOpened, 1130) << output;

    // A box's look: its inner part, without its edge.
    auto look = [&](const TScreenshot& shot, int n) {
        return Brightness(shot, box[n][0] + 3, box[n][1] + 3, 18, 18);
    };
    auto alike = [](const std::vector<double>& a, const std::vector<double>& b) {
        const TLikeness like = Compare(a, b);
        return like.difference < 16.0 && (like.correlation > 0.8 || like.difference < 6.0);
    };
    // Opened on the player's difficulty: Easy ticked, the others not, and the two looks tell apart.
    const TScreenshot opened = Shot(870);
    const std::vector<double> ticked = look(opened, easy), unticked = look(opened, normal);
    ASSERT_FALSE(alike(ticked, unticked)) << "a ticked box and an empty one look apart";
    EXPECT_TRUE(alike(look(opened, hard), unticked));
    EXPECT_TRUE(ShowsText(opened, caption, {"Choose a difficulty"}));

    // Normal after Hard: the settings name it, and the offer opens on it again.
    EXPECT_TRUE(ShowsText(Shot(950), difficulty, {"Normal"}));
    EXPECT_FALSE(ShowsText(Shot(950), difficulty, {"Hard"}));
    EXPECT_TRUE(alike(look(Shot(985), normal), ticked)) << "Normal ticked";
    EXPECT_TRUE(alike(look(Shot(985), easy), unticked)) << "Easy not";
    // Easy after Hard: named.
    EXPECT_TRUE(ShowsText(Shot(1060), difficulty, {"Easy"}));
    EXPECT_FALSE(ShowsText(Shot(1060), difficulty, {"Hard"}));

    // Custom opens the custom difficulty; its OK brings the offer back with Custom ticked; Start names it.
    EXPECT_TRUE(ShowsText(Shot(1130), caption, {"Custom difficulty"}));
    const TScreenshot back = Shot(1190);
    EXPECT_TRUE(ShowsText(back, caption, {"Choose a difficulty"}));
    EXPECT_TRUE(alike(look(back, custom), ticked)) << "Custom ticked";
    EXPECT_TRUE(alike(look(back, easy), unticked)) << "Easy not";
    EXPECT_TRUE(ShowsText(Shot(1230), difficulty, {"Custom"}));

    // The hint button: offered before, gone after Start, in neither of its looks.
    const TLikeness ready = HintButton(Shot(750), "normal");
    EXPECT_GT(ready.correlation, 0.9) << "the hint button on easy";
    EXPECT_LT(ready.difference, 16.0) << "the hint button on easy";
    for (const char* hintLook : {"normal", "disabled"}) {
        const TLikeness gone = HintButton(Shot(1280), hintLook);
        EXPECT_LT(gone.correlation, 0.5)
            << "the hint button's " << hintLook << " look on the custom difficulty";
    }
}

} // namespace
