// The real program started on a home whose player's saved game is damaged: the damaged file is moved
// aside to "<name>.save.bad", the player is told, and Play starts over in a new game (no offer to continue)
// whose saves go to a fresh "<name>.save" beside the kept copy.
// And one whose saved play time is the longest the writer stores: the records show it as a time.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class DamagedSaveRun : public GameRunTest {
protected:
    fs::path PlayerFolder() const {
        return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "Profiles" / "Anna";
    }
};

TEST_F(DamagedSaveRun, TheGameStartsOverKeepingTheDamagedCopyAndSaysSo) {
    // A first run makes the player: the first-start name dialog, its field, a name and OK.
    ASSERT_EQ(Run(Script("430 click 512 366\n440 text Anna\n450 click 437 462\n") + "QEL_MAX_FRAMES=470"), 0)
        << output;
    ASSERT_TRUE(fs::is_regular_file(PlayerFolder() / "Anna.prf")) << output;
    // Its saved game damaged: the marker, then bytes that are no saved game.
    const std::string damaged = std::string("\x03\0\0\0"
                                            "8.7",
                                            7) +
                                std::string(40, '\xee');
    std::ofstream(PlayerFolder() / "Anna.save", std::ios::binary) << damaged;

    // Started again: Play on the main menu, then the attic's spot on the location map.
    ASSERT_EQ(Run(Script("470 click 512 322\n560 click 512 364\n") + "QEL_MAX_FRAMES=640"), 0) << output;
    const int told = TraceFrame("notice The saved game could not be read and was kept as Anna.save.bad; "
                                "a new game starts.");
    ASSERT_GT(told, 0) << output;
    EXPECT_LT(told, 470) << "told before starting over\n" << output;
    EXPECT_EQ(TraceFrame("dialog play_game_confirm_dialog"), -1) << "nothing to continue\n" << output;
    EXPECT_GT(TraceFrame("location loaded Demo"), 470) << output;
    EXPECT_EQ(TraceFrame("notice The saved game could not be read and was kept as Anna.save.bad; "
                         "a new game starts.",
                         1),
              -1)
        << "told once\n"
        << output;

    std::ifstream kept(PlayerFolder() / "Anna.save.bad", std::ios::binary);
    ASSERT_TRUE(kept) << output;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
    // The new game's save is a whole one: it begins with the marker.
    std::ifstream fresh(PlayerFolder() / "Anna.save", std::ios::binary);
    ASSERT_TRUE(fresh) << output;
    std::string start(7, '\0');
    fresh.read(start.data(), 7);
    EXPECT_EQ(start, std::string("\x03\0\0\0"
                                 "8.7",
                                 7));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A saved game holding the longest play time the writer stores (2^31 - 1 seconds): the records table,
// opened from the main menu, shows it as hours, minutes and seconds, as the player reads it.
TEST_F(DamagedSaveRun, TheLongestSavedPlayTimeShowsInTheRecords) {
    // A first run makes the player and starts the attic, which saves the game.
    ASSERT_EQ(Run(Script("430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                         "560 click 512 364\n") +
                  "QEL_MAX_FRAMES=640"),
              0)
        << output;
    const fs::path save = PlayerFolder() / "Anna.save";
    std::ifstream in(save, std::ios::binary);
    ASSERT_TRUE(in) << output;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The play time follows the marker, the two location names and four whole numbers.
    size_t at = 7;
    for (int text = 0; text < 2; ++text) {
        ASSERT_LE(at + 4, bytes.size());
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + at, 4);
        at += 4 + length;
    }
    at += 16;
    ASSERT_LE(at + 4, bytes.size());
    const int32_t longest = 2147483647;
    std::memcpy(bytes.data() + at, &longest, 4);
    std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;

    // Started again: the main menu's Best players.
    constexpr int kShown = 540;
    ASSERT_EQ(
        Run(Script("480 click 512 546\n") + "QEL_MAX_FRAMES=560 QEL_SCREENSHOTS=" + std::to_string(kShown)),
        0)
        << output;
    const int records = TraceFrame("dialog records");
    ASSERT_GT(records, 0) << output;
    ASSERT_LT(records, kShown) << output;
    // The dialog stands at 212, 144; its time column at 480, 80 within it, its first row's line.
    const TScreenshot shot = Shot(kShown);
    EXPECT_TRUE(ShowsText(shot, TTextBox(686, 220, 130, 28, "0123456789:"), {"596523:14:07"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
