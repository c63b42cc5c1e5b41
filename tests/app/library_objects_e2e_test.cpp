// The library's working things, in the real program on the demo's own data: none is on the room's search
// list, and the player meets each in the room.
// - The candle on the wall, drawn by a sprite animation, waits its start delay and then plays its looping
//   flicker: the first step is held through the delay, then the three steps show in turn.
// - The inkpot shows its hover picture while the pointer rests on it, with its hover sound once.
// - The two shutters waiting for the lever's second state both open when a click turns the lever down.
// - Taking the loose book, a secret, shows the room's prompt for that find, and the wax seal hidden behind
//   the book fades in.
// - The chest and its key, a find-and-open pair of the room's game, answer clicks with the pair's texts.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the library's spot on the map: the room is on screen from about frame 600.
const char* const kIntoTheLibrary = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                    "470 click 512 322\n560 click 511 96\n";

const std::string kPictures = "Data/Maps/Demo/Variants/Pictures/";

// The library's working things on the demo's own data.
class LibraryThingsRun : public GameRunTest {
protected:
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
    }
};

// The candle's place (the animation's hot spot, the middle of its 40 x 60 steps).
constexpr int kCandleX = 880, kCandleY = 200;
constexpr int kCandleW = 40, kCandleH = 60;
// The rows of each step that hold its flame: the candle below is the same at every step.
constexpr int kFlameRows = 26;

// The flame of one step of the candle's strip.
qelimage::Image Flame(int step) {
    const qelimage::Image strip = ReadDemoPicture(kPictures + "lib_candle_flame.png");
    qelimage::Image frame;
    if (strip.info.width < 3 * kCandleW || strip.info.height < kCandleH)
        return frame;
    frame.info = strip.info;
    frame.info.width = kCandleW;
    frame.info.height = kFlameRows;
    frame.pixels.resize(static_cast<size_t>(kCandleW) * kFlameRows);
    for (int y = 0; y < kFlameRows; ++y)
        for (int x = 0; x < kCandleW; ++x)
            frame.pixels[static_cast<size_t>(y) * kCandleW + x] =
                strip.pixels[static_cast<size_t>(y) * strip.info.width + step * kCandleW + x];
    return frame;
}

// The steps of the flicker the shot shows at the candle's place.
std::vector<int> FlameStepsShown(const TScreenshot& shot) {
    std::vector<int> shown;
    for (int step = 0; step < 3; ++step)
        if (ShowsImage(shot, Flame(step), "step " + std::to_string(step), kCandleX - kCandleW / 2.0f,
                       kCandleY - kCandleH / 2.0f))
            shown.push_back(step);
    return shown;
}

TEST_F(LibraryThingsRun, TheCandleHoldsItsFirstStepThroughItsDelayThenFlickers) {
    // The delay of three seconds ends 150 frames after the room is laid out, before frame 760; at 12 steps a
    // second each step shows for about four of the sixteen frames watched after it.
    const std::vector<int> held = {620, 640, 660, 680, 700};
    std::vector<int> playing;
    for (int frame = 800; frame < 816; ++frame)
        playing.push_back(frame);
    std::vector<int> shots = held;
    shots.insert(shots.end(), playing.begin(), playing.end());
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("", 820, shots));

    for (int frame : held)
        EXPECT_EQ(FlameStepsShown(Shot(frame)), std::vector<int>{0}) << "frame " << frame;
    std::set<int> seen;
    for (int frame : playing) {
        const std::vector<int> shown = FlameStepsShown(Shot(frame));
        EXPECT_EQ(shown.size(), 1u) << "frame " << frame;
        seen.insert(shown.begin(), shown.end());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // The candle under the flame, the same at every step.
    EXPECT_TRUE(ShowsDemoPicture(Shot(700), kPictures + "lib_candle.png", kCandleX - kCandleW / 2,
                                 kCandleY - kCandleH / 2));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The inkpot (36 x 36 at 700, 460), one of the room's finds, with a hover picture and a hover sound.
TEST_F(LibraryThingsRun, TheInkpotShowsItsHoverPictureWhileThePointerRestsOnIt) {
    // Over the room's open floor, onto the inkpot, a moment's wait there, and off it again.
    ASSERT_NO_FATAL_FAILURE(
        RunInTheLibrary("640 move 600 640\n660 move 718 478\n700 move 719 478\n740 move 600 640\n", 800,
                        {650, 700, 730, 790}));
    const std::string inkpot = kPictures + "coincidence_inkpot.png",
                      over = kPictures + "coincidence_inkpot_over.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(650), inkpot, 700, 460));
    EXPECT_FALSE(ShowsDemoPicture(Shot(650), over, 700, 460));
    for (int frame : {700, 730}) {
        EXPECT_TRUE(ShowsDemoPicture(Shot(frame), over, 700, 460)) << "frame " << frame;
        EXPECT_FALSE(ShowsDemoPicture(Shot(frame), inkpot, 700, 460)) << "frame " << frame;
    }
    EXPECT_TRUE(ShowsDemoPicture(Shot(790), inkpot, 700, 460));
    // The sound once, as the pointer comes onto the inkpot.
    const auto sounds = Lines("sound var_coincidence_inkpot_over");
    ASSERT_EQ(sounds.size(), 1u) << output;
    EXPECT_GE(sounds[0].first, 660) << output;
    EXPECT_LE(sounds[0].first, 662) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The lever (32 x 32 at 760, 300) clicked into its second state; the two shutters (at 800 and 880, 470) wait
// for it there, both opening when it arrives.
TEST_F(LibraryThingsRun, BothShuttersOpenWhenTheLeverTheyWaitForIsTurned) {
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("700 click 776 316\n", 800, {690, 790}));
    const int moved = TraceFrame("state lib_lever 1");
    ASSERT_GE(moved, 700) << output;
    ASSERT_LE(moved, 702) << output;
    EXPECT_EQ(TraceFrame("state lib_shutter_left 1"), moved) << output;
    EXPECT_EQ(TraceFrame("state lib_shutter_right 1"), moved) << output;
    const std::string up = kPictures + "lib_lever_up.png", down = kPictures + "lib_lever_down.png";
    const std::string closed = kPictures + "lib_shutter_closed.png",
                      open = kPictures + "lib_shutter_open.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(690), up, 760, 300));
    EXPECT_FALSE(ShowsDemoPicture(Shot(690), down, 760, 300));
    EXPECT_TRUE(ShowsDemoPicture(Shot(790), down, 760, 300));
    EXPECT_FALSE(ShowsDemoPicture(Shot(790), up, 760, 300));
    for (int x : {800, 880}) {
        EXPECT_TRUE(ShowsDemoPicture(Shot(690), closed, x, 470)) << x;
        EXPECT_FALSE(ShowsDemoPicture(Shot(690), open, x, 470)) << x;
        EXPECT_TRUE(ShowsDemoPicture(Shot(790), open, x, 470)) << x;
        EXPECT_FALSE(ShowsDemoPicture(Shot(790), closed, x, 470)) << x;
    }
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The loose book (28 x 40 at 560, 262) is a secret: a click takes it, which fires the room's prompt on its
// find (the prompt window of 500 x 140 at 262, 110 with its caption, its text and its OK), and uncovers the
// wax seal (an animation of 40 x 40 about the book's middle), which fades in where the book stood.
TEST_F(LibraryThingsRun, TakingTheBookPromptsAndUncoversTheSealHiddenBehindIt) {
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("700 click 574 282\n760 click 512 224\n", 900, {690, 740, 890}));
    const std::string book = kPictures + "lib_book.png", seal = kPictures + "lib_seal.png";
    EXPECT_TRUE(ShowsDemoPicture(Shot(690), book, 560, 262));
    EXPECT_FALSE(ShowsDemoPicture(Shot(690), seal, 554, 262));
    // The book is taken at the click, and its prompt opens at once.
    EXPECT_EQ(TraceFrame("sound find_object"), 700) << output;
    const int prompted = TraceFrame("dialog promt_dialog");
    EXPECT_GE(prompted, 700) << output;
    EXPECT_LE(prompted, 702) << output;
    const TTextBox caption(262, 110 + 16, 500, 24), text(262 + 24, 110 + 48, 452, 48);
    EXPECT_FALSE(ShowsText(Shot(690), caption, {"Behind the book"}));
    EXPECT_TRUE(ShowsText(Shot(740), caption, {"Behind the book"}));
    EXPECT_TRUE(ShowsText(Shot(740), text, {"A wax seal was hidden behind the loose book"}));
    // Its OK closes it; the seal has faded in where the book stood.
    EXPECT_FALSE(ShowsText(Shot(890), caption, {"Behind the book"}));
    EXPECT_FALSE(ShowsDemoPicture(Shot(890), book, 560, 262));
    EXPECT_TRUE(ShowsDemoPicture(Shot(890), seal, 554, 262));
    // The prompt is remembered as shown for the player's block, the library and its game.
    int sub = -1, game = -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("playing ", 0) == 0)
            std::istringstream(line.substr(8)) >> sub >> game;
    const std::string key =
        "Mira_" + std::to_string(sub) + "_" + std::to_string(game) + "_lib_behind_the_book";
    std::string saved;
    for (const auto& entry : fs::recursive_directory_iterator(home / "data"))
        if (entry.is_regular_file())
            saved += ReadTextFile(entry.path());
    EXPECT_NE(saved.find(key), std::string::npos) << key;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The chest (56 x 40 at 330, 470) and the brass key under the table (36 x 16 at 160, 500) are a find-and-open
// pair of the library's game. A click on the chest before the key is found says it is locked; the key, a
// secret, is taken by a click, and its text follows; the chest clicked again tells that the key opens it.
// Each text shows in the click prompt at the pair's place (500 x 140 at 500, 200), closed with its OK.
TEST_F(LibraryThingsRun, TheChestAndItsKeyAnswerClicksWithTheirTexts) {
    // The chest, the prompt's OK, the key, the OK, the chest again.
    ASSERT_NO_FATAL_FAILURE(RunInTheLibrary("650 click 358 490\n700 click 750 314\n750 click 178 508\n"
                                            "800 click 750 314\n850 click 358 490\n",
                                            900, {640, 670, 720, 770, 840, 870, 890}));
    const std::string chest = kPictures + "lib_chest.png", key = kPictures + "lib_key.png";
    // The key is taken at its click, as a find; the chest stays (seen with no prompt's veil over the room).
    EXPECT_EQ(TraceFrame("sound find_object"), 750) << output;
    EXPECT_TRUE(ShowsDemoPicture(Shot(640), key, 160, 500));
    EXPECT_TRUE(ShowsDemoPicture(Shot(720), key, 160, 500));
    EXPECT_FALSE(ShowsDemoPicture(Shot(840), key, 160, 500));
    EXPECT_TRUE(ShowsDemoPicture(Shot(640), chest, 330, 470));
    EXPECT_TRUE(ShowsDemoPicture(Shot(840), chest, 330, 470));
    // The prompt's text, inside its frame at (500, 200).
    const TTextBox prompt(500 + 16, 200 + 40, 460, 36);
    struct TShown {
        int frame;
        std::vector<std::string> words;
    };
    const TShown shown[] = {{640, {}},
                            {670, {"The", "chest", "is", "locked"}},
                            {720, {}},
                            {770, {"A", "small", "brass", "key", "lay", "under", "the", "table"}},
                            {840, {}},
                            {870, {"The", "brass", "key", "opens", "the", "chest"}},
                            {890, {"The", "brass", "key", "opens", "the", "chest"}}};
    for (const TShown& at : shown) {
        // Compared letter by letter, spaces aside: OCR sometimes runs a one-letter word into the next.
        const auto letters = [](const std::vector<std::string>& words) {
            std::string joined;
            for (const std::string& word : words)
                joined += word;
            return joined;
        };
        const std::string read = ReadScreenText(Shot(at.frame), prompt);
        EXPECT_EQ(letters(TextWords(read)), letters(at.words))
            << "frame " << at.frame << " reads \"" << read << "\"";
    }
    EXPECT_EQ(Lines("dialog promt_dialog1").size(), 3u) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
