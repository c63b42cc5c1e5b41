// The real program run headless on the demo data: in the attic, a click takes up the knife's handle, which
// travels with the pointer and is put down on the blade by the next click; with the knife on the list the
// two parts become the knife, found and flown into the inventory, without it the handle goes back to its
// place. A click on the empty floor leaves a wrong-click mark there, and the key goes into the inventory.
// Taken out of the toolbar's inventory strip, the key is refused by the chest (a mark, a sound, the chest's
// refusal in a balloon, the key back in its slot) and opens the cabinet, which uses it up. The crucible's pot
// hands the crucible over, which then lights the candle; the picture on the floor is carried to its nail and
// turned over there; the letter on the wall goes to the notepad and switches the lamp on.
#include "engine/image_codec.h"
#include "fixtures/demo_pictures.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The script that reaches the attic from a new profile: Play, the name, OK, the location map's spot and
// the title card's button.
const char* const kToTheAttic = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                                "560 click 512 364\n606 click 512 364\n";

class DropsRun : public DemoPictureRunTest {
protected:
    // The screenshot shows the opaque pixels of a demo picture drawn with its corner at (left, top) where the
    // test finds them in the picture itself, and not where it does not, for nineteen pixels of twenty: a
    // blank, a block of the test's colour and another picture each fail.
    template <class Test>
    void ExpectShape(const TScreenshot& shot, const std::string& file, int left, int top, Test test,
                     const char* what) {
        const std::string bytes = ReadTextFile(fs::path(program).parent_path() / file);
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
        int opaque = 0, inPicture = 0, agreeing = 0, r = 0, g = 0, b = 0;
        for (int y = 0; y < picture.info.height; ++y)
            for (int x = 0; x < picture.info.width; ++x) {
                const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
                if ((argb >> 24) != 0xFF || !shot.Pixel(left + x, top + y, &r, &g, &b))
                    continue;
                const bool expected =
                    test(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                         static_cast<int>(argb & 0xFF));
                ++opaque;
                inPicture += expected;
                agreeing += expected == test(r, g, b);
            }
        ASSERT_GT(inPicture, opaque / 10) << file << ": the test finds too little of the picture";
        ASSERT_LT(inPicture, opaque * 9 / 10) << file << ": the test finds nearly all of the picture";
        EXPECT_GE(agreeing * 20, opaque * 19) << what << ": " << agreeing << " of " << opaque << " pixels";
    }
};

// The handle (48 x 16 at 470, 600) is taken up at 640, carried to (600, 500) and put down on the blade (56 x
// 14 at 700, 590) at 680.
const char* const kCombine = "640 click 494 608\n650 move 600 500\n680 click 728 597\n";

TEST_F(DropsRun, ACarriedPartPutOnItsPartnerMakesTheListedKnife) {
    // This run's attic also lists the knife.
    const fs::path data = UseProgramCopy();
    const fs::path main = data / "Maps/Demo/main.xml";
    std::string text = ReadTextFile(main);
    const std::string finds = "finds:apple#1|book#1|cup#1|star#1|bottle#1";
    ASSERT_NE(text.find(finds), std::string::npos);
    text.replace(text.find(finds), finds.size(), finds + "|knife#1");
    ASSERT_NE(text.find("find_count:5"), std::string::npos);
    text.replace(text.find("find_count:5"), 12, "find_count:6");
    std::ofstream(main) << text;

    ASSERT_EQ(
        Run(Script(std::string(kToTheAttic) + kCombine) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=630,670,780"),
        0)
        << output;
    ASSERT_EQ(TraceFrame("list knife"), TraceFrame("controller state 2")) << output;
    const int found = TraceFrame("found knife");
    EXPECT_GE(found, 680) << output;
    EXPECT_LE(found, 682) << output;
    EXPECT_EQ(TraceFrame("list knife gone"), found) << output;
    EXPECT_EQ(TraceFrame("inventory knife 1"), found) << "the knife goes into the inventory\n" << output;
    EXPECT_EQ(TraceFrame("sound to_inventory_obj"), found) << output;
    // Neither click was a miss.
    EXPECT_EQ(CountLines("misclick "), 0u) << output;

    const TScreenshot before = Shot(630), carried = Shot(670), after = Shot(780);
    const char* handle = "Data/Maps/Demo/Pictures/handle.png";
    const char* blade = "Data/Maps/Demo/Pictures/blade.png";
    ExpectPictureOverRoom(before, handle, 470, 600, 480, 608, "the handle in its place");
    ExpectPictureOverRoom(before, blade, 700, 590, 720, 596, "the blade in its place");
    // Carried, the handle is drawn centred on the pointer and its place is empty.
    ExpectPictureOverRoom(carried, handle, 576, 492, 586, 500, "the handle at the pointer");
    ExpectRoom(carried, 480, 608, "the handle's place while it is carried");
    // Put together, both parts have left the room.
    ExpectRoom(after, 480, 608, "the handle's place");
    ExpectRoom(after, 720, 596, "the blade's place");
    ExpectRoom(after, 586, 500, "where the handle was carried");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, WithoutTheKnifeListedTheHandleGoesBackAndAMissLeavesAMark) {
    // The carry and the drop as above; then a click on the empty floor, and the key taken off the chest.
    const std::string lines = std::string(kToTheAttic) + kCombine + "720 click 620 620\n760 click 352 442\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=670,700,715,735,790"), 0) << output;
    EXPECT_EQ(TraceFrame("found knife"), -1) << output;
    EXPECT_EQ(TraceFrame("inventory knife 1"), -1) << output;
    EXPECT_EQ(TraceFrame("mark 728 597"), -1) << "the drop on the blade is no miss\n" << output;

    const char* handle = "Data/Maps/Demo/Pictures/handle.png";
    const char* blade = "Data/Maps/Demo/Pictures/blade.png";
    const TScreenshot carried = Shot(670), back = Shot(700);
    ExpectPictureOverRoom(carried, handle, 576, 492, 586, 500, "the handle at the pointer");
    ExpectPictureOverRoom(back, handle, 470, 600, 480, 608, "the handle back in its place");
    ExpectRoom(back, 586, 500, "nothing left at the pointer");
    // The click of the drop puffs over the blade (a burst of 0.15 s whose motes live up to 0.7 s, so gone by
    // frame 726): the blade is read after it, at 735, away from the miss's own puff at (620, 620).
    ExpectPictureOverRoom(Shot(735), blade, 700, 590, 720, 596, "the blade still in its place");

    // The miss on the floor: its mark (a red ring, 32 x 32 centred on the click) shows, then fades away.
    const int miss = TraceFrame("mark 620 620");
    EXPECT_GE(miss, 720) << output;
    EXPECT_LE(miss, 722) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), miss) << output;
    const auto red = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
    EXPECT_EQ(CountPixels(Shot(715), 604, 604, 637, 637, red), 0) << "no mark before the click";
    // A ring with a cross, not a block: a blank and a red block over the box both fail.
    const int mark = CountPixels(Shot(735), 604, 604, 637, 637, red);
    EXPECT_GT(mark, 40) << "the mark";
    EXPECT_LT(mark, 33 * 33 * 3 / 4) << "the mark is a ring";
    EXPECT_EQ(CountPixels(Shot(790), 604, 604, 637, 637, red), 0) << "the mark has faded";

    // The key leaves the chest for the inventory.
    const int key = TraceFrame("inventory key 1");
    EXPECT_GE(key, 760) << output;
    EXPECT_LE(key, 762) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, TheCrucibleDroppedOnTheCandleLightsIt) {
    // The pot on the shelf hands the crucible over; the crucible's button, the pot carried to the candle on
    // the shelf (20 x 36 at 320, 196) and put down.
    const std::string lines = std::string(kToTheAttic) +
                              "660 click 294 220\n700 click 872 680\n710 move 330 214\n730 click 330 214\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=800 QEL_SCREENSHOTS=690,790"), 0) << output;
    const int lighted = TraceFrame("state demo_candle 1");
    EXPECT_GE(lighted, 730) << output;
    EXPECT_LE(lighted, 732) << output;
    const char* candle = "Data/Maps/Demo/Pictures/candle.png";
    ExpectPictureOverRoom(Shot(690), candle, 320, 196, 330, 220, "the candle");
    ExpectPictureOverRoom(Shot(790), candle, 320, 196, 330, 220, "the candle still stands");
    // The flame above the wick.
    const auto flame = [](int r, int g, int b) { return r > 200 && g > 150 && b < 140; };
    EXPECT_EQ(CountPixels(Shot(690), 320, 196, 340, 210, flame), 0) << "no flame before";
    // The lit candle's picture has 33 flame pixels there.
    const int lit = CountPixels(Shot(790), 320, 196, 340, 210, flame);
    EXPECT_GT(lit, 10) << "the flame";
    EXPECT_LE(lit, 45) << "the flame";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, ThePictureCarriedToItsNailHangsThereAndTurnsOver) {
    // The picture on the floor (40 x 32 at 560, 530) is taken up by a click in its middle and put down by
    // the next on the nail (8 x 8 at 936, 150): it hangs with its middle on the nail. A click turns it over.
    const std::string lines = std::string(kToTheAttic) +
                              "660 click 580 546\n670 move 940 154\n700 click 940 154\n760 click 940 154\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=840 QEL_SCREENSHOTS=650,740,830"), 0) << output;
    const int hung = TraceFrame("state demo_picture 1");
    EXPECT_GE(hung, 700) << output;
    EXPECT_LE(hung, 702) << output;
    EXPECT_EQ(TraceFrame("state demo_nail 1"), hung) << "the nail took the picture\n" << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;

    const char* front = "Data/Maps/Demo/Pictures/picture_front.png";
    const char* back = "Data/Maps/Demo/Pictures/picture_back.png";
    ExpectPictureOverRoom(Shot(650), front, 560, 530, 570, 536, "the picture on the floor");
    ExpectRoom(Shot(650), 930, 144, "the wall above the nail");
    ExpectPictureOverRoom(Shot(740), front, 920, 138, 930, 144, "the picture on its nail");
    ExpectRoom(Shot(740), 570, 536, "the floor where it lay");
    ExpectPictureOverRoom(Shot(830), back, 920, 138, 930, 144, "the picture turned over");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, TheLetterGoesToTheNotepadAndTheLampComesOn) {
    // The letter pinned to the wall (32 x 24 at 420, 296) is clicked: it leaves its pin for the notepad, and
    // its state counts the lamp (64 x 90 at 520, 360) one state on, so the lamp comes on.
    const std::string lines = std::string(kToTheAttic) + "660 click 436 308\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=650,750"), 0) << output;
    const int sent = TraceFrame("state demo_letter 1");
    EXPECT_GE(sent, 660) << output;
    EXPECT_LE(sent, 662) << output;
    const int lit = TraceFrame("state demo_lamp 1");
    EXPECT_GE(lit, sent) << output;
    EXPECT_LE(lit, sent + 2) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;

    ExpectPictureOverRoom(Shot(650), "Data/Maps/Demo/Pictures/letter.png", 420, 296, 425, 308, "the letter");
    ExpectRoom(Shot(750), 425, 308, "the letter has gone");
    ExpectPictureOverRoom(Shot(750), "Data/Maps/Demo/Pictures/nail.png", 420, 296, 424, 300, "its pin");
    ExpectPictureOverRoom(Shot(650), "Data/Maps/Demo/Pictures/lamp_off.png", 520, 360, 552, 384,
                          "the lamp off");
    ExpectPictureOverRoom(Shot(750), "Data/Maps/Demo/Pictures/lamp_on.png", 520, 360, 552, 384,
                          "the lamp on");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, TheBoxShowsItsCoinCloseUpUntilThePictureIsTapped) {
    // The box on the shelf (40 x 32 at 100, 200) opens at 640; its coin shows in the close-up (a 400 x 300
    // dialog at 312, 184, the 128 x 128 picture centred on its backdrop) until the picture is clicked. Both
    // clicks are taps: press and release reach the program together, between two frames.
    const std::string lines = std::string(kToTheAttic) + "640 tap 120 216\n700 tap 512 324\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=780 QEL_SCREENSHOTS=630,690,770"), 0) << output;
    const int opened = TraceFrame("dialog Get_Object");
    EXPECT_GE(opened, 640) << output;
    EXPECT_LE(opened, 642) << output;
    EXPECT_EQ(TraceFrame("state demo_box 1"), opened) << "the box opens\n" << output;
    // The click that opened it does not close it; the coin waits for the close-up to close.
    const int closed = TraceFrame("dialog none", 2);
    EXPECT_GE(closed, 700) << output;
    EXPECT_LE(closed, 705) << output;
    EXPECT_EQ(TraceFrame("inventory coin 1"), closed) << "the coin goes into the inventory\n" << output;

    const auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; };
    EXPECT_EQ(CountPixels(Shot(630), 448, 260, 576, 388, gold), 0) << "no coin before";
    ExpectShape(Shot(690), "Data/Maps/Demo/Pictures/coin_big.png", 448, 260, gold, "the coin close up");
    EXPECT_EQ(CountPixels(Shot(770), 448, 260, 576, 388, gold), 0) << "the close-up has closed";
    const char* box = "Data/Maps/Demo/Pictures/box_open.png";
    ExpectPictureOverRoom(Shot(770), box, 100, 200, 120, 213, "the open box");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(DropsRun, TheKeyFromTheInventoryIsRefusedByTheChestAndOpensTheCabinet) {
    // The key off the chest at 700; the toolbar's inventory button (56 x 56 at 784, 712) shows the strip,
    // whose first slot holds the key's 64 x 24 icon at (220, 684). A click on its shaft takes it up; it is
    // carried to the chest (88 x 70 at 300, 420) and let go there by a click, taken up again and let go on
    // the cabinet (80 x 100 at 30, 330).
    const std::string lines = std::string(kToTheAttic) +
                              "700 click 352 442\n860 click 812 740\n900 click 250 696\n920 move 340 470\n"
                              "940 click 348 462\n1000 click 250 696\n1020 move 80 390\n1040 click 70 380\n";
    ASSERT_EQ(Run(Script(lines) + "QEL_MAX_FRAMES=1100 QEL_SCREENSHOTS=890,930,955,990,1090"), 0) << output;
    ASSERT_GE(TraceFrame("inventory key 1"), 700) << output;

    // The chest does not take the key: a mark where it was let go and the refusal's sound, the chest's own
    // game does not open, and the key stays in the inventory.
    const int refused = TraceFrame("mark 348 462");
    EXPECT_GE(refused, 940) << output;
    EXPECT_LE(refused, 943) << output;
    EXPECT_EQ(TraceFrame("sound wrong_use_inv_obj"), refused) << output;
    // The chest says why in the object balloon (300 x 100, flown to 200, 300).
    EXPECT_EQ(TraceFrame("shown hint_obj_dialog"), refused) << output;
    EXPECT_EQ(TraceFrame("window 1 open"), -1) << "the click with the key in hand is no click on the chest\n"
                                               << output;
    // The cabinet does: it opens, the key is used up and leaves the inventory, with the use's sound.
    const int used = TraceFrame("state demo_cabinet 1");
    EXPECT_GE(used, 1040) << output;
    EXPECT_LE(used, 1043) << output;
    EXPECT_EQ(TraceFrame("inventory key gone"), used) << output;
    EXPECT_EQ(TraceFrame("sound use_inv_obj"), used) << output;
    EXPECT_EQ(TraceFrame("sound wrong_use_inv_obj", 1), -1) << output;

    const char* key = "Data/Maps/Demo/Pictures/key.png";
    ExpectPictureOverRoom(Shot(890), key, 220, 684, 250, 696, "the key in the inventory strip");
    // Carried, the key's icon is drawn centred on the pointer and its slot shows it dimmed to half: red
    // halfway between the key's (200) and the strip's (52).
    const TScreenshot carried = Shot(930);
    ExpectPictureOverRoom(carried, key, 308, 458, 338, 470, "the key at the pointer");
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(carried.Pixel(250, 696, &r, &g, &b));
    EXPECT_NEAR(r, 126, 20) << "the key's slot while it is carried";
    const auto red = [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; };
    const int mark = CountPixels(Shot(955), 332, 446, 365, 479, red);
    EXPECT_GT(mark, 40) << "the mark on the chest";
    EXPECT_LT(mark, 33 * 33 * 3 / 4) << "the mark is a ring";
    ExpectPictureOverRoom(Shot(990), key, 220, 684, 250, 696, "the key back in its slot");
    ExpectPictureOverRoom(Shot(990), "Data/Gui/Hiding/Pictures/balloon_back.png", 200, 300, 350, 385,
                          "the chest's refusal in the balloon");
    ExpectPictureOverRoom(Shot(1090), "Data/Maps/Demo/Pictures/cabinet_open.png", 30, 330, 70, 380,
                          "the open cabinet");
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
