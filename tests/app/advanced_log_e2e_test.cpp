// The advanced log, as a player who starts the game with the word "log_adv" leaves it: a first start makes
// the player Anna; a second start with the word loads her and greets her in the main menu, and the game's
// folder then holds "debug_adv.log" with the profile code's lines, each behind its local time, in the
// order the players were loaded. A start without the word writes no such file.
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class AdvancedLogRun : public GameRunTest {
protected:
    fs::path Log() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "debug_adv.log"; }
};

TEST_F(AdvancedLogRun, AStartWithTheWordLogsTheLoadingOfThePlayersBehindTheTime) {
    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=480"), 0) << output;
    EXPECT_FALSE(fs::exists(Log())) << "a start without the word wrote the advanced log";

    ASSERT_EQ(Run("QEL_MAX_FRAMES=460 QEL_SCREENSHOTS=440", "log_adv"), 0) << output;
    // Anna is greeted in the main menu.
    EXPECT_TRUE(ShowsText(Shot(440), TTextBox(0, 0, 1024, 768), {"Anna"}));
    ASSERT_TRUE(fs::exists(Log())) << output;
    std::istringstream in(ReadTextFile(Log()));
    const std::regex line(R"((\d{1,2}):(\d{1,2}):(\d{1,2})\.(\d{1,3}) : , (.*) )");
    std::vector<std::string> messages;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line)) << "a line without its time: " << text;
        EXPECT_LT(std::stoi(m[1]), 24) << text;
        EXPECT_LT(std::stoi(m[2]), 60) << text;
        messages.push_back(m[5]);
    }
    // The players were loaded, the last one chosen again and the options written, in that order.
    const std::vector<std::string> loading = {"PROF:7", "PROF:8", "PROF:9", "PROF:10", "PROF:11"};
    auto at = messages.begin();
    for (const std::string& step : loading) {
        at = std::find(at, messages.end(), step);
        ASSERT_NE(at, messages.end()) << step << " missing or out of order in\n" << ReadTextFile(Log());
    }
}

} // namespace
