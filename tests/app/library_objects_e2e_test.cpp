// Objects of a room that the demo's rooms do not hold, in the real program: the test's copy of the data
// places them in the library's layout, and the player meets them there.
// - An object drawn by a sprite animation waits its start delay and then plays its looping animation (the
//   green chip shrinking away in three steps): the first step is held through the delay, then the three
//   steps show in turn.
// - An object with a hover picture shows it while the pointer rests on it, with its hover sound once.
// - Two objects waiting for a third to reach a state both change when a click moves it there.
// - An animated object hidden behind a secret appears when the secret is taken.
// - A find-and-open pair of the game, with a particle effect on its object to find, answers clicks on its two
//   objects with its texts.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the library's spot on the map: the room is on screen from about frame 600.
const char* const kIntoTheLibrary = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                    "470 click 512 322\n560 click 511 96\n";

const std::string kPictures = "Data/Maps/Demo/Variants/Pictures/";

class LibraryObjectsRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        data_ = UseProgramCopy();
    }

    // Adds an object description to the location's object list.
    void Describe(const std::string& name, const std::string& body) {
        const std::string file = "Data/Maps/Demo/Variants/Objects/" + name + ".xml";
        std::ofstream(data_.parent_path() / file)
            << "<Object>\n    <name>" << name << "</name>\n    <name_desc>" << name
            << "</name_desc>\n    <type>" << name << "</type>\n"
            << body << "    <layer>3</layer>\n    <hide_alpha>255</hide_alpha>\n</Object>\n";
        ASSERT_TRUE(ReplaceInFile(data_ / "Maps" / "Demo" / "Objects.xml", "</Objects>",
                                  "    <Object>" + file + "</Object>\n</Objects>"));
    }

    // Places an object of the kind (0 a picture, 1 an animation) in the library's layout, its layout record
    // ending with `extra`.
    void Place(const std::string& name, int x, int y, int kind, const std::string& extra = "") {
        ++placed_;
        const fs::path layout = data_ / "Maps" / "Demo" / "Variants" / "coincidence.xml";
        ASSERT_TRUE(ReplaceInFile(layout, "<objects size=\"" + std::to_string(2 + placed_) + "\">",
                                  "<objects size=\"" + std::to_string(3 + placed_) + "\">"));
        ASSERT_TRUE(ReplaceInFile(
            layout, "</objects>",
            "    <object><name>" + name + "</name><position><x>" + std::to_string(x) + "</x><y>" +
                std::to_string(y) + "</y></position><rotation>0</rotation><hide>0</hide><type>" +
                std::to_string(kind) + "</type>" + extra + "</object>\n            </objects>"));
    }

    // Runs into the library and on with the script's further lines, saving the frames' pictures.
    void RunInTheLibrary(const std::string& lines, int lastFrame, const std::vector<int>& shots) {
        std::string frames;
        for (int frame : shots)
            frames += (frames.empty() ? "" : ",") + std::to_string(frame);
        ASSERT_EQ(Run(Script(std::string(kIntoTheLibrary) + lines) +
                      "QEL_MAX_FRAMES=" + std::to_string(lastFrame) + " QEL_SCREENSHOTS=" + frames),
                  0)
            << output;
        ASSERT_GT(TraceFrame("controller state 2"), 560) << output;
        EXPECT_EQ(output.find("which the location's object list does not describe"), std::string::npos)
            << output;
    }

    fs::path data_;
    int placed_ = 0;
};

// The animated object's place (the animation's hot spot, the middle of its 52 x 52 steps) and its start
// delay in seconds (50 frames a second).
constexpr int kChipX = 880, kChipY = 200;
constexpr const char* kChipDelay = "3";

// A picture of the green chip's row on the chips' page: the plain chip (column 0), the lit chip (1), and the
// three steps of its shrinking away, "m3_green_gone" (2 to 4).
qelimage::Image GreenChip(int column) {
    const qelimage::Image page = ReadDemoPicture("Data/Maps/Demo/Match3/Pictures/chips.png");
    qelimage::Image frame;
    constexpr int size = 52, row = 54;
    if (page.info.width < 5 * size || page.info.height < row + size)
        return frame;
    frame.info = page.info;
    frame.info.width = size;
    frame.info.height = size;
    frame.pixels.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            frame.pixels[static_cast<size_t>(y) * size + x] =
                page.pixels[static_cast<size_t>(row + y) * page.info.width + column * size + x];
    return frame;
}

// The steps of the animation the shot shows at the object's place.
std::vector<int> ChipStepsShown(const TScreenshot& shot) {
    std::vector<int> shown;
    for (int step = 0; step < 3; ++step)
        if (ShowsImage(shot, GreenChip(2 + step), "step " + std::to_string(step), kChipX - 26.0f,
                       kChipY - 26.0f))
            shown.push_back(step);
    return shown;
}

TEST_F(LibraryObjectsRun, AnAnimatedObjectHoldsItsFirstStepThroughItsDelayThenLoops) {
    ASSERT_NO_FATAL_FAILURE(
        Describe("lib_fading_chip", "    <sprite>Data/Maps/Demo/Match3/Pictures/chip_green.png</sprite>\n"
                                    "    <animation_descs size=\"1\">\n        <animation><name>idle</name>"
                                    "<states size=\"1\"><action>m3_green_gone</action></states></animation>\n"
                                    "    </animation_descs>\n"));
    ASSERT_NO_FATAL_FAILURE(Place("lib_fading_chip", kChipX, kChipY, 1,
                                  std::string("<anim_begin>") + kChipDelay + "</anim_begin>"));
    // The delay ends 150 frames after the room is laid out, before frame 760; at 12 steps a second each
    // step shows for about four of the sixteen frames watched after it.
    const std::vector<int> held = {620, 640, 660, 680, 700};
    std::vector<int> playing;
    for (int frame = 800; frame < 816; ++frame)
        playing.push_back(frame);
    std::vector<int> shots = held;
    shots.insert(shots.end(), playing.begin(), playing.end());
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("", 820, shots));

    for (int frame : held)
        EXPECT_EQ(ChipStepsShown(Shot(frame)), std::vector<int>{0}) << "frame " << frame;
    std::set<int> seen;
    for (int frame : playing) {
        const std::vector<int> shown = ChipStepsShown(Shot(frame));
        EXPECT_EQ(shown.size(), 1u) << "frame " << frame;
        seen.insert(shown.begin(), shown.end());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The inkpot (36 x 36 at 700, 460) with a hover picture and a hover sound of its own.
TEST_F(LibraryObjectsRun, AnObjectShowsItsHoverPictureWhileThePointerRestsOnIt) {
    ASSERT_TRUE(
        ReplaceInFile(data_ / "Maps" / "Demo" / "Variants" / "Objects" / "var_coincidence_inkpot.xml",
                      "</sprite>\n        </state>",
                      "</sprite>\n            <over_sprite>" + kPictures +
                          "glass_snail.png</over_sprite>\n            <over_sprite_sound>lib_inkpot_over"
                          "</over_sprite_sound>\n        </state>"));
    ASSERT_TRUE(ReplaceInFile(data_ / "Scripts" / "Sounds" / "SettingsSounds.xml", "</Settings>",
                              "    <Item><Name>lib_inkpot_over</Name><Value>Data/Sounds/click.wav</Value>"
                              "<Group>1</Group></Item>\n</Settings>"));
    // Over the room's open floor, onto the inkpot, a moment's wait there, and off it again.
    ASSERT_NO_FATAL_FAILURE(
        RunInTheLibrary("640 move 600 640\n660 move 718 478\n700 move 719 478\n740 move 600 640\n", 800,
                        {650, 700, 730, 790}));
    const std::string inkpot = kPictures + "coincidence_inkpot.png", snail = kPictures + "glass_snail.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(650), inkpot, 700, 460));
    EXPECT_FALSE(ShowsDemoPicture(Shot(650), snail, 700, 460));
    for (int frame : {700, 730}) {
        EXPECT_TRUE(ShowsDemoPicture(Shot(frame), snail, 700, 460)) << "frame " << frame;
        EXPECT_FALSE(ShowsDemoPicture(Shot(frame), inkpot, 700, 460)) << "frame " << frame;
    }
    EXPECT_TRUE(ShowsDemoPicture(Shot(790), inkpot, 700, 460));
    // The sound once, as the pointer comes onto the inkpot.
    const auto sounds = Lines("sound lib_inkpot_over");
    ASSERT_EQ(sounds.size(), 1u) << output;
    EXPECT_GE(sounds[0].first, 660) << output;
    EXPECT_LE(sounds[0].first, 662) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A lever clicked into its second state; two shutters wait for it there, both changing their pictures when it
// arrives.
TEST_F(LibraryObjectsRun, TwoObjectsWaitingForAnotherObjectsStateBothChangeWhenItIsReached) {
    ASSERT_NO_FATAL_FAILURE(
        Describe("lib_lever",
                 "    <states>\n        <state>\n            <sprite>" + kPictures +
                     "pairs_button.png</sprite>\n            <mode>Click</mode>\n        </state>\n"
                     "        <state>\n            <sprite>" +
                     kPictures + "pairs_spool.png</sprite>\n        </state>\n    </states>\n    <sprite>" +
                     kPictures + "pairs_button.png</sprite>\n"));
    for (const char* shutter : {"lib_shutter_left", "lib_shutter_right"})
        ASSERT_NO_FATAL_FAILURE(Describe(
            shutter, "    <states>\n        <state>\n            <sprite>" + kPictures +
                         "glass_snail.png</sprite>\n            <event>ITERATE_OBJECT</event>\n"
                         "            <event_parameters>lib_lever|1</event_parameters>\n        </state>\n"
                         "        <state>\n            <sprite>" +
                         kPictures +
                         "pairs_spool.png</sprite>\n        </state>\n    </states>\n    <sprite>" +
                         kPictures + "glass_snail.png</sprite>\n"));
    ASSERT_NO_FATAL_FAILURE(Place("lib_lever", 760, 300, 0));
    ASSERT_NO_FATAL_FAILURE(Place("lib_shutter_left", 800, 470, 0));
    ASSERT_NO_FATAL_FAILURE(Place("lib_shutter_right", 880, 470, 0));
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("700 click 776 316\n", 800, {690, 790}));
    const int moved = TraceFrame("state lib_lever 1");
    ASSERT_GE(moved, 700) << output;
    ASSERT_LE(moved, 702) << output;
    EXPECT_EQ(TraceFrame("state lib_shutter_left 1"), moved) << output;
    EXPECT_EQ(TraceFrame("state lib_shutter_right 1"), moved) << output;
    const std::string snail = kPictures + "glass_snail.png", spool = kPictures + "pairs_spool.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(690), kPictures + "pairs_button.png", 760, 300));
    EXPECT_TRUE(ShowsDemoPicture(Shot(790), spool, 760, 300));
    for (int x : {800, 880}) {
        EXPECT_TRUE(ShowsDemoPicture(Shot(690), snail, x, 470)) << x;
        EXPECT_TRUE(ShowsDemoPicture(Shot(790), spool, x, 470)) << x;
        EXPECT_FALSE(ShowsDemoPicture(Shot(790), snail, x, 470)) << x;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The plain green chip as an animated object hidden behind a secret, the button: a click on the button takes
// it and uncovers the chip, which fades in where the layout puts it.
TEST_F(LibraryObjectsRun, AnAnimatedObjectHiddenBehindASecretAppearsWhenTheSecretIsTaken) {
    ASSERT_NO_FATAL_FAILURE(Describe(
        "lib_hidden_chip", "    <sprite>Data/Maps/Demo/Match3/Pictures/chip_green.png</sprite>\n"
                           "    <animation_descs size=\"1\">\n        <animation><name>idle</name>"
                           "<states size=\"1\"><action>m3_green_plain</action></states></animation>\n"
                           "    </animation_descs>\n"));
    ASSERT_NO_FATAL_FAILURE(Describe("lib_secret", "    <states>\n        <state>\n            <sprite>" +
                                                       kPictures +
                                                       "pairs_button.png</sprite>\n        </state>\n"
                                                       "    </states>\n    <sprite>" +
                                                       kPictures + "pairs_button.png</sprite>\n"));
    ASSERT_NO_FATAL_FAILURE(
        Place("lib_hidden_chip", kChipX, kChipY, 1, "<hide_object_mutex>5</hide_object_mutex>"));
    ASSERT_NO_FATAL_FAILURE(Place("lib_secret", 760, 300, 0, "<hide_mutex_secret>5</hide_mutex_secret>"));
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("700 click 776 316\n", 870, {690, 860}));
    const qelimage::Image chip = GreenChip(0);
    const std::string button = kPictures + "pairs_button.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(690), button, 760, 300));
    EXPECT_FALSE(ShowsImage(Shot(690), chip, "the chip", kChipX - 26.0f, kChipY - 26.0f));
    // The button is taken at the click; the chip has faded in three seconds later.
    EXPECT_EQ(TraceFrame("sound find_object"), 700) << output;
    EXPECT_FALSE(ShowsDemoPicture(Shot(860), button, 760, 300));
    EXPECT_TRUE(ShowsImage(Shot(860), chip, "the chip", kChipX - 26.0f, kChipY - 26.0f));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The library's game with a find-and-open pair: the globe (a find) and a box (an object of the room that is
// no find). A click on the box before the globe is found, on the globe, and on the box again each shows the
// pair's text for it in the prompt at the pair's place, closed with its OK. The pair also names a particle
// effect, which the game attaches to the globe at its start and drops with the find; the game draws no
// such effect, so the texts and the clean shutdown are what shows.
TEST_F(LibraryObjectsRun, AFindAndOpenPairAnswersClicksWithItsTexts) {
    ASSERT_NO_FATAL_FAILURE(
        Describe("lib_box", "    <states>\n        <state>\n            <sprite>" + kPictures +
                                "pairs_button.png</sprite>\n        </state>\n    </states>\n"
                                "    <sprite>" +
                                kPictures + "pairs_button.png</sprite>\n"));
    ASSERT_NO_FATAL_FAILURE(Place("lib_box", 760, 300, 0));
    // The pair goes after the game's description, in the order the game record is read.
    ASSERT_TRUE(ReplaceInFile(
        data_ / "Maps" / "Demo" / "main.xml", "<game_desc_local>var_coincidence_desc</game_desc_local>",
        "<game_desc_local>var_coincidence_desc</game_desc_local>\n                    <find_open_objects "
        "size=\"1\"><block><find>globe</find><open>lib_box</open><empty_click_text>The box is locked"
        "</empty_click_text><find_click_text>A key inside the globe</find_click_text><open_click_text>The "
        "key "
        "opens the "
        "box</open_click_text><particle>sparkle</particle><dlg_pos><x>500</x><y>200</y></dlg_pos></block>"
        "</find_open_objects>"));
    // The box, the prompt's OK, the globe, the OK, the box again.
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("650 click 776 316\n700 click 749 313\n750 click 226 366\n"
                                            "800 click 749 313\n850 click 776 316\n",
                                            880, {640, 670, 720, 770, 870}));
    EXPECT_EQ(TraceFrame("found globe"), 750) << output;
    // The prompt's text, inside its frame at (500, 200).
    const TTextBox prompt(500 + 16, 200 + 40, 460, 36);
    struct TShown {
        int frame;
        std::vector<std::string> words;
    };
    const TShown shown[] = {{640, {}},
                            {670, {"The", "box", "is", "locked"}},
                            {720, {}},
                            {770, {"A", "key", "inside", "the", "globe"}},
                            {870, {"The", "key", "opens", "the", "box"}}};
    for (const TShown& at : shown) {
        const std::string read = ReadScreenText(Shot(at.frame), prompt);
        EXPECT_EQ(TextWords(read), at.words) << "frame " << at.frame << " reads \"" << read << "\"";
    }
    EXPECT_EQ(Lines("dialog promt_dialog1").size(), 3u) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
