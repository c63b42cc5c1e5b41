// An achievement earned in a game whose parameters keep the older achievement window instead of the pop-ups,
// through the real program on a copy of the demo whose game parameters turn the pop-ups off and whose play
// screen holds the numbered window: the boathouse won with no hint earns its first medal, and the window
// opens at the find that wins it with what earned the medal.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A new player, Play, the boathouse's spot on the location map; the boathouse won as its own run plays it
// (tests/scenes/boathouse_e2e_test.cpp, as in achievements_e2e_test.cpp) after three misses on the crate,
// which keep the second medal back: the rope and the hook into the inventory, the rope let go on the hook
// in the toolbar's strip, the grapple that makes let go on the crate.
const char* const kWinTheBoathouse =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
    "560 click 511 200\n620 click 780 502\n626 click 780 502\n"
    "632 click 780 502\n640 click 234 344\n680 click 720 205\n"
    "860 click 812 740\n900 click 254 708\n920 move 304 709\n"
    "940 click 304 709\n1040 click 234 704\n1060 move 780 502\n"
    "1080 click 780 502\n";
constexpr int kShown = 1140;

// The window (320 x 150 at 352, 300): the medal's description beside its picture.
const TTextBox kDescription(438, 344, 230, 52);

class AchievementWindowRun : public GameRunTest {
protected:
    // The copy's file with `from` (found exactly once) replaced by `to`.
    void Change(const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = ReadTextFile(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(AchievementWindowRun, TheMedalEarnedInTheBoathouseOpensTheAchievementWindow) {
    const fs::path data = UseProgramCopy();
    Change(data / "Game_Param.xml", "<achievement_new>1</achievement_new>",
           "<achievement_new>0</achievement_new>");
    // The play screen's found-object window again, numbered as the achievement window of the first kind.
    const fs::path layout = data / "Gui/Hiding/main.xml";
    const std::string window = "<ctrl><name>find_global_obj_dialog</name>";
    const std::string text = ReadTextFile(layout);
    const size_t at = text.find(window);
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find("</ctrl>", at) + 7 - at);
    std::string numbered = line;
    numbered.replace(0, window.size(), "<ctrl><name>find_global_obj_dialog1</name>");
    Change(layout, line, line + "\n        " + numbered);

    ASSERT_EQ(
        Run(Script(kWinTheBoathouse) + "QEL_MAX_FRAMES=1160 QEL_SCREENSHOTS=1070," + std::to_string(kShown)),
        0)
        << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;

    // The find that wins the room awards the first medal with its sound, in the window, not a pop-up.
    const int found = TraceFrame("found bh_crate");
    ASSERT_GE(found, 1080) << output;
    ASSERT_LT(found, 1100) << output;
    EXPECT_EQ(TraceFrame("achievement medal_sharp_eye"), found) << output;
    EXPECT_EQ(TraceFrame("achievement steady_hand"), -1) << output;
    EXPECT_EQ(TraceFrame("sound get_achi"), found) << output;
    EXPECT_EQ(TraceFrame("popup achiev_dialog_0 Sharp eye at 690 72"), -1) << output;

    // As the player reads it: nothing before the find; then the window with what earned the medal.
    EXPECT_FALSE(ShowsText(Shot(1070), kDescription, {"without a hint"}));
    EXPECT_TRUE(
        ShowsText(Shot(kShown), kDescription, {"Every listed object of a scene found without a hint"}));
}

} // namespace
