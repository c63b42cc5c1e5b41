// The real program started on a home whose player's saved game is damaged: the damaged file is moved
// aside to "<name>.save.bad", the player is told, and Play starts over in a new game (no offer to continue)
// whose saves go to a fresh "<name>.save" beside the kept copy.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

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

} // namespace
