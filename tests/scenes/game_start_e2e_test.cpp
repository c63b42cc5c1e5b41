// The real program on a copy of the demo data whose prompt file holds a prompt of its own and whose attic
// prompts on its first find: the started room takes the player's prompt texts, so finding the apple opens
// the prompt window with that text over the room, and the prompt is remembered as shown for its owner.
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A first start into the attic: the new player's name, Play, the attic's spot on the map, its title card.
const char* const kFirstStartIntoTheAttic = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                                            "470 click 512 322\n560 click 512 364\n606 click 512 364\n";

class GameStartRun : public GameRunTest {};

TEST_F(GameStartRun, TheRoomShowsThePlayersPromptWhenItsTriggerFires) {
    const fs::path data = UseProgramCopy();
    std::ofstream(data / "Maps/Demo/promts.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Promts size=\"1\"><promt><token>first_find</token>"
           "<caption>Well found</caption><text>Four more to go.</text>"
           "<position><x>262</x><y>200</y></position></promt></Promts>\n";
    // The demo's player blocks name that prompt file already (the library prompts from it).
    const fs::path location = data / "Maps/Demo/main.xml";
    ASSERT_NE(ReadTextFile(location).find("<Promts>Data/Maps/Demo/promts.xml</Promts>"), std::string::npos);
    // The attic's hidden-object game: the one whose finds list the apple.
    ASSERT_TRUE(ReplaceInFile(
        location, "<game_params size=\"5\"><action>finds:apple#1",
        "<game_params size=\"6\"><action>promts:find#apple%first_find</action><action>finds:apple#1"));
    // The apple, where the demo layout puts it.
    const std::string script = Script(std::string(kFirstStartIntoTheAttic) + "640 click 164 324\n");
    ASSERT_EQ(Run(script + "QEL_MAX_FRAMES=700 QEL_SCREENSHOTS=630,680"), 0) << output;

    const int found = TraceFrame("found apple");
    ASSERT_GE(found, 640) << output;
    const int prompt = TraceFrame("dialog promt_dialog");
    EXPECT_GE(prompt, found) << output;
    EXPECT_LE(prompt, found + 2) << output;
    // The window stands over the room at the prompt's place, where the room showed before.
    TScreenshot before, after;
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame630.jpg", &before));
    ASSERT_TRUE(ReadScreenshot(home / "shots" / "frame680.jpg", &after));
    int changed = 0;
    for (int y = 210; y < 330; y += 10)
        for (int x = 280; x < 750; x += 10) {
            int r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
            ASSERT_TRUE(before.Pixel(x, y, &r0, &g0, &b0));
            ASSERT_TRUE(after.Pixel(x, y, &r1, &g1, &b1));
            changed += std::abs(r0 - r1) + std::abs(g0 - g1) + std::abs(b0 - b1) > 40 ? 1 : 0;
        }
    EXPECT_GT(changed, 12 * 47 / 2) << "the prompt window covers its place";

    // The shown prompt is remembered for the game's owner: the active player's block, the room and the
    // game the trace says were playing, so the same prompt of another room or player still shows.
    int sub = -1, game = -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("playing ", 0) == 0)
            std::istringstream(line.substr(8)) >> sub >> game;
    ASSERT_GE(sub, 0) << output;
    const std::string key = "Mira_" + std::to_string(sub) + "_" + std::to_string(game) + "_first_find";
    std::string saved;
    for (const auto& entry : fs::recursive_directory_iterator(home / "data"))
        if (entry.is_regular_file())
            saved += ReadTextFile(entry.path());
    EXPECT_NE(saved.find(key), std::string::npos) << key;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
