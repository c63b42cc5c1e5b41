// The bounds of a mini-game description's counts and sizes: a swap puzzle's field and a template game's
// board, kinds and card pairs at their limit load, one past it or below 0 is refused with a log line that
// names the file and the value, and the game keeps nothing of it.
#include "minigame_core/description_limits.h"
#include "minigame_core/find_words.h"
#include "minigame_core/puzzle_game.h"
#include "minigames_fixture.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Each test writes a table of description files, loads every one into a fresh game and compares
// three things: the load's answer, what the game holds afterwards and what the engine logged. The
// log goes to a file in the test's temporary folder, and LogFrom reads it back by file name. That
// works because each case writes a file of its own name, so an accepted description can be told by
// its name being absent from the log. The values follow the limits of description_limits.h, while
// some expected log lines spell the numbers out, so changing a limit means changing both.
class DescriptionLimits : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        // The base SetUp creates the folder behind root, so it has to run before this path is
        // built.
        logPath = (root / "engine.log").string();
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());
    }
    void TearDown() override {
        // The engine lets go of the log file first, because the base TearDown deletes its folder
        // and then ends the engine.
        engine->System_SetStateString(QEL_LOGFILE, nullptr);
        MiniGamesTest::TearDown();
    }
    // The log from the last line that names the file on.
    std::string LogFrom(const std::string& file) const {
        std::ifstream in(logPath);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The search takes the last quoted mention, so an expected value is found only if it is
        // logged after the file name. A name never logged gives an empty string, which the loading
        // cases check for.
        const size_t at = text.rfind("\"" + file + "\"");
        return at == std::string::npos ? std::string() : text.substr(at);
    }
    std::string logPath;
};

TEST_F(DescriptionLimits, ASwapPuzzleFieldPastItsBoundsIsRefused) {
    struct Case {
        const char* what;
        int width, height, segments;
        const char* logged; // null: the description loads
    } cases[] = {
        {"a plain field", 90, 90, 9, nullptr},
        {"as many pieces as a field may have", 1024, 1024, kMaxFieldPieces, nullptr},
        {"as wide as a field may be", kMaxFieldExtent, 90, 9, nullptr},
        {"one piece too many", 1024, 1024, kMaxFieldPieces + 1, "field_data/segments 1025"},
        {"two thousand million pieces", 90, 90, 2000000000, "field_data/segments 2000000000"},
        {"a negative piece count", 90, 90, -9, "field_data/segments -9"},
        {"a negative width", -90, 90, 9, "field_data/width -90"},
        {"a negative height", 90, -1, 9, "field_data/height -1"},
        {"too wide a field", kMaxFieldExtent + 1, 90, 9, "field_data/width 16385"},
    };
    // The counter numbers the files from 0 in table order, and the end of the test relies on that
    // order.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "Data/puzzle" + std::to_string(n++) + ".xml";
        WriteFile(file, "<Puzzle><field_data><width>" + std::to_string(c.width) + "</width><height>" +
                            std::to_string(c.height) + "</height><segments>" + std::to_string(c.segments) +
                            "</segments></field_data></Puzzle>");
        CPuzzleGame game;
        EXPECT_EQ(game.LoadDescription(file), c.logged == nullptr);
        if (c.logged) {
            // Every refused file gives a count other than 0, so a 0 here cannot have come from the
            // file.
            EXPECT_EQ(game.desc.field_data.segments, 0) << "nothing of the description is kept";
            EXPECT_NE(LogFrom(file).find(c.logged), std::string::npos) << LogFrom(file);
        } else {
            EXPECT_EQ(game.desc.field_data.segments, c.segments);
            EXPECT_EQ(LogFrom(file), "");
        }
    }
    // The game then starts with no field at all.
    CPuzzleGame game;
    // This is the file of the fourth case, one piece too many. Moving cases in the table would
    // make this part load another description.
    record.path = "Data/puzzle3.xml";
    game.SetSceneRecord(&record);
    EXPECT_FALSE(game.LoadInitialState(&record));
    EXPECT_TRUE(game.cells.empty());
    EXPECT_TRUE(game.arrangement.empty());
}

TEST_F(DescriptionLimits, ATemplateBoardPastItsBoundsIsRefused) {
    // Names each card by its place in the list: pairs({2, 5}) gives card0 with 2 and card1 with 5.
    const auto pairs = [](std::vector<int> counts) {
        std::vector<TMemoryDesc> out;
        for (int count : counts)
            out.push_back({"card" + std::to_string(out.size()), count});
        return out;
    };
    struct Case {
        const char* what;
        std::function<void(TWordsDesc&)> change;
        const char* logged; // null: the description loads
    } cases[] = {
        {"a plain board", [](TWordsDesc&) {}, nullptr},
        {"boards, kinds and pairs at their limits",
         [&](TWordsDesc& d) {
             d.width = d.height = kMaxBoardSide;
             d.width_segment = d.height_segment = kMaxBoardCellSize;
             d.max_count = kMaxKindCount;
             // The two counts add up to exactly kMaxMemoryPairs, so the total is tried at its
             // limit as well.
             d.Memory_Desc = pairs({kMaxMemoryPairs - 2, 2});
         },
         nullptr},
        {"a board too wide", [](TWordsDesc& d) { d.width = kMaxBoardSide + 1; }, "width 65"},
        {"a board of negative height", [](TWordsDesc& d) { d.height = -3; }, "height -3"},
        {"a cell too tall", [](TWordsDesc& d) { d.height_segment = kMaxBoardCellSize + 1; },
         "height_segment 4097"},
        {"two thousand million kinds", [](TWordsDesc& d) { d.max_count = 2000000000; },
         "max_count 2000000000"},
        {"two thousand million pairs of a card",
         [&](TWordsDesc& d) {
             // The first count is good, so the refusal shows that the check goes on past the first
             // card.
             d.Memory_Desc = pairs({2, 2000000000});
         },
         "object_pair/cnt 2000000000"},
        {"a negative pair count", [&](TWordsDesc& d) { d.Memory_Desc = pairs({-1}); }, "object_pair/cnt -1"},
        {"more pairs in all than a board may hold",
         [&](TWordsDesc& d) {
             // The expected line gives the sum, 300 + 300 = 600, so the total is checked and not
             // just each card.
             d.Memory_Desc = pairs({300, 300});
         },
         "pairs in all 600"},
        {"a field of too many pieces", [](TWordsDesc& d) { d.Puzzle.field_data.segments = 5000; },
         "field_data/segments 5000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWordsDesc desc;
        // A small valid board is the base of every case, so a refusal comes from what the case
        // changes.
        desc.width = desc.height = 4;
        desc.max_count = 3;
        c.change(desc);
        const std::string file = "Data/board" + std::to_string(n++) + ".xml";
        WriteWordsDesc(root / file, desc);
        CFindWords game;
        EXPECT_EQ(game.LoadDescription(file), c.logged == nullptr);
        if (c.logged) {
            // The written width is never 0, so a 0 shows that nothing was taken over from the
            // file.
            EXPECT_EQ(game.words.width, 0) << "nothing of the description is kept";
            EXPECT_TRUE(game.words.Memory_Desc.empty());
            EXPECT_NE(LogFrom(file).find(c.logged), std::string::npos) << LogFrom(file);
        } else {
            EXPECT_EQ(game.words.width, desc.width);
            EXPECT_EQ(LogFrom(file), "");
        }
    }
}

} // namespace
