// The level: the text matrices, levels refused for short matrices, and the board's filling (no run at
// the start, special kinds and counters, difficulty, saved colours, gun boards and the fill matrix).
#include "match3_fixture.h"
#include "minigame_core/description_limits.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

using Level = Match3Test;

// Each non-blank character opens a cell, and the cell's value is the number read from that
// character onward. "11" gives 11 and then 1. In "1\n2" the newline counts as a character too, and
// reading from it yields 2, so the result is 1, 2, 2. In "1 -1" the minus sign opens a cell of -1
// and the digit after it another of 1. The last case's layers, "0  0", hold two zeros for three
// cells, which fits a reading at the offsets of the words' characters: 0, 2 and 3.
TEST_F(Level, MatricesReadOneCellPerCharacterThatIsNotABlank) {
    struct Case {
        std::string words;
        std::string iterations;
        std::vector<int> kinds;
        std::vector<int> layers;
    } cases[] = {
        {"1 1 1", "0 2 0", {1, 1, 1}, {0, 2, 0}}, {"1  1", "3  4", {1, 1}, {3, 4}},
        {"11", "20", {11, 1}, {20, 0}},           {"1\n2", "1\n2", {1, 2, 2}, {1, 2, 2}},
        {"1 -1", "0  0", {1, -1, 1}, {0, 0, 0}},
    };
    LevelSpec spec;
    spec.kinds = {"1"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    for (const Case& c : cases) {
        // Ten columns match none of the cases, which give two or three cells, so the parse must
        // succeed without full rows. The count is checked against the board's size when a level is
        // loaded.
        board->columns = 10;
        ASSERT_TRUE(
            board->ParseBoardMatrices(c.words, c.iterations, c.iterations, c.iterations, c.iterations, ""))
            << c.words;
        // The same board parses all five cases, so these exact comparisons also require each parse
        // to replace the previous cells instead of adding to them.
        EXPECT_EQ(board->cells, c.kinds) << c.words;
        EXPECT_EQ(board->cell_iterations, c.layers) << c.words;
        EXPECT_EQ(board->cell_progress, std::vector<int>(c.kinds.size(), 0)) << c.words;
        EXPECT_TRUE(board->fill_cells.empty()) << c.words;
    }
}

TEST_F(Level, ShortMatricesRefuseTheLevelAndAShortFillOnlyDropsTheFill) {
    LevelSpec spec;
    spec.kinds = {"111", "111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    const std::string full = "1 1 1 1 1 1";
    // Five values against the six cells of the full text: one cell goes without a value.
    const std::string shortText = "1 1 1 1 1";
    struct Case {
        int shortOne; // 0 iterations, 1 bonus, 2 alpha, 3 special, 4 fill
        bool loads;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true}};
    for (const Case& c : cases) {
        std::string m[5] = {full, full, full, full, full};
        // One matrix is cut per pass and the other four stay full, so a refusal can only come from
        // the matrix under test.
        m[c.shortOne] = shortText;
        EXPECT_EQ(board->ParseBoardMatrices(full, m[0], m[1], m[2], m[3], m[4]), c.loads) << c.shortOne;
        if (c.loads) {
            EXPECT_EQ(board->cells.size(), 6u);
            EXPECT_TRUE(board->fill_cells.empty());
        }
    }
    // A fill of the right length is kept value by value, which shows that the empty fill above
    // came from its length.
    EXPECT_TRUE(board->ParseBoardMatrices(full, full, full, full, full, "0 1 0 1 0 1"));
    EXPECT_EQ(board->fill_cells, (std::vector<int>{0, 1, 0, 1, 0, 1}));

    // Through the description file: the level is refused with a log line and the board stays empty.
    TWordsDesc d = LevelDesc(spec);
    d.alpha_matrix = "0 0 0";
    // A fresh object is loaded here because the fixture's board already holds the cells of a level
    // that started well.
    auto other = std::make_unique<CMatch3>();
    record.path = WriteLevel(d, "levels/short.xml");
    EXPECT_FALSE(other->LoadInitialState(&record));
    EXPECT_TRUE(other->cells.empty());
    d = LevelDesc(spec);
    d.width = 0;
    record.path = WriteLevel(d, "levels/flat.xml");
    EXPECT_FALSE(other->LoadInitialState(&record));
}

// A board past its side limit (65536 x 65536 cells overflow an int) or whose "words" give another number of
// cells than width x height is refused with a log line naming the file and the value; nothing is built.
TEST_F(Level, OversizedBoardsAndCellCountsOtherThanTheSizeAreRefused) {
    // The process id in the name keeps test processes running at the same time from reading each
    // other's log lines.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("qel_match3_limits_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(log);
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    LevelSpec spec;
    spec.kinds = {"111", "111"};
    const TWordsDesc base = LevelDesc(spec);
    LevelSpec wide;
    wide.kinds = {std::string(kMaxBoardSide, '1')};
    LevelSpec tooWide;
    // One cell past the limit, next to the case exactly at it, pins the boundary. The expected
    // text "width 65" fits a limit of 64, so a change of kMaxBoardSide has to be followed there.
    tooWide.kinds = {std::string(kMaxBoardSide + 1, '1')};
    struct Case {
        const char* what;
        TWordsDesc desc;
        const char* logged; // in the log line with the file's name; null when the level loads
    };
    std::vector<Case> cases = {
        {"3 x 2", base, nullptr},
        {"as wide as a board may be", LevelDesc(wide), nullptr},
        {"wider than a board may be", LevelDesc(tooWide), "width 65"},
    };
    TWordsDesc d = base;
    // The words still describe six cells, yet the expected line names the width: the side limit
    // has to be reported ahead of any mismatch in the cell count.
    d.width = d.height = 65536;
    cases.push_back({"65536 x 65536", d, "width 65536"});
    d = base;
    d.height = -2;
    cases.push_back({"a negative height", d, "height -2"});
    d = base;
    d.width_segment = -40;
    cases.push_back({"a negative cell width", d, "width_segment -40"});
    d = base;
    // All the matrices grow together with the words. If only the words grew, the level would be
    // refused for short matrices and the count of 7 against 3 x 2 would not be reached.
    d.words += " 1";
    d.iterations_matrix += " 1";
    d.bonus_matrix += " 0";
    d.alpha_matrix += " 0";
    d.spec_obj_matrix += " 0";
    cases.push_back({"a cell more than 3 x 2", d, "gives 7 cells for a board of 3 x 2"});
    d = base;
    // Drops the last digit and the separator before it. The other matrices keep six values, and
    // being longer than the words is not what refuses the level.
    d.words.resize(d.words.size() - 2);
    cases.push_back({"a cell less than 3 x 2", d, "gives 5 cells for a board of 3 x 2"});
    d = base;
    // Here the texts agree with each other and only the declared size is wrong: six cells for 2 x
    // 2 = 4.
    d.width = 2;
    d.height = 2;
    cases.push_back({"a board smaller than its cells", d, "gives 6 cells for a board of 2 x 2"});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = std::make_unique<CMatch3>();
        // A file name of its own for each case lets the search below tell this case's log line
        // from the earlier ones, since they all share one log.
        record.path = WriteLevel(c.desc, "levels/limits" + std::to_string(n++) + ".xml");
        EXPECT_EQ(level->LoadInitialState(&record), c.logged == nullptr);
        if (c.logged) {
            EXPECT_TRUE(level->cells.empty());
            std::ifstream in(log);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Takes the last mention of the file and looks for the expected text from there on, so
            // lines logged for earlier cases cannot satisfy the check.
            const size_t line = text.rfind(record.path);
            ASSERT_NE(line, std::string::npos) << text;
            EXPECT_NE(text.find(c.logged, line), std::string::npos) << text.substr(line);
        } else {
            EXPECT_EQ(level->cells.size(), static_cast<size_t>(c.desc.width * c.desc.height));
        }
    }
    // Logging is turned away from the file before the file is removed.
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::filesystem::remove(log);
}

// Whether any row or column of the laid board holds a run of three equal chips.
bool HasRun(const CMatch3& b) {
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.columns; ++c) {
            const CMatch3WorldObject* chip = b.ChipAtCell(b.CellIndex(c, r));
            if (!chip)
                continue;
            // Looking right and down is enough, because a run is found from its leftmost or
            // topmost chip.
            for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                // There is no bounds check here: the scan relies on CellIndex and ChipAtCell
                // giving null past the edge. If an index wrapped instead, the end of one row would
                // join the start of the next and report false runs.
                const CMatch3WorldObject* a = b.ChipAtCell(b.CellIndex(c + dc, r + dr));
                const CMatch3WorldObject* z = b.ChipAtCell(b.CellIndex(c + 2 * dc, r + 2 * dr));
                if (a && z && a->colour == chip->colour && z->colour == chip->colour)
                    return true;
            }
        }
    return false;
}

TEST_F(Level, FillingNeverStartsWithARunOverAHundredSeeds) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = {"111111", "111111", "111611", "111111", "111111"};
    int empty = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        // Seeding before the start makes both the start and the filling repeatable, so a failing
        // seed can be replayed alone.
        engine->Random_SetSeed(seed);
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        board->FillBoard();
        EXPECT_FALSE(HasRun(*board)) << "seed " << seed;
        for (int cell = 0; cell < board->CellCount(); ++cell)
            if (board->cells[cell] == kCellPlain && !board->chips[cell])
                ++empty;
        // The cell of kind 6, at column 3 of row 2, gets no chip, and it is left out of the count
        // of empty plain cells above.
        EXPECT_EQ(board->chips[board->CellIndex(3, 2)], nullptr);
        g_worldObjectManager.DestroyGameFields(board.get());
    }
    // Four colours always leave one that fits.
    EXPECT_EQ(empty, 0);
}

TEST_F(Level, FillingWithOneColourLeavesTheThirdCellEmpty) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = {"111"};
    spec.objects = {"red"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->FillBoard();
    // A third red chip would complete a run, and with no other colour to draw the cell stays
    // empty.
    EXPECT_EQ(Board(), (std::vector<std::string>{"rr."}));
    // With two colours a row of three can be filled: two equal chips rule out one colour for the
    // third cell and leave the other.
    spec.objects = {"red", "green"};
    for (int seed = 1; seed <= 20; ++seed) {
        engine->Random_SetSeed(seed);
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        board->FillBoard();
        const std::string row = Board()[0];
        EXPECT_EQ(row.find('.'), std::string::npos) << seed;
        EXPECT_FALSE(row[0] == row[1] && row[1] == row[2]) << row;
    }
}

TEST_F(Level, DifficultySkipsTheFirstObjectsForPlainCells) {
    MakeProfile(2);
    LevelSpec spec;
    spec.kinds = {"1111", "1111", "1111"};
    spec.objects = {"red", "green", "blue", "yellow", "purple"};
    // Colours are gathered over all ten seeds, because one board need not show each allowed
    // colour.
    std::set<int> used;
    for (int seed = 1; seed <= 10; ++seed) {
        engine->Random_SetSeed(seed);
        ASSERT_TRUE(StartGame(LevelDesc(spec)));
        board->FillBoard();
        for (const CMatch3WorldObject* chip : board->chips)
            if (chip)
                used.insert(chip->colour);
    }
    // A colour is the object's place in the list. Difficulty 2 drops places 0 and 1, red and
    // green, leaving 2, 3 and 4.
    EXPECT_EQ(used, (std::set<int>{2, 3, 4}));
}

TEST_F(Level, SpecialKindsDrawTheirFlaggedObjectsAndCountersSitOnTheirCells) {
    MakeProfile(0);
    WriteChips({{"red"},
                {"green"},
                {"blue"},
                {"yellow"},
                {.name = "gem", .artefact = true},
                {.name = "rock", .fallen_down = true},
                {.name = "ice", .blocked = true},
                {.name = "pumpkin"}});
    LevelSpec spec;
    // The second row is cells 5 to 9: 7 draws the falling rock, 2 the blocked ice, 9 the artefact
    // gem. The two cells of kind 1 are plain, and the counter below claims the first of them.
    spec.kinds = {"11111", "72191"};
    // The two layers lie on cell 6, the cell of the ice.
    spec.iterations = {"00000", "02000"};
    spec.objects = {"red", "green", "blue", "yellow", "gem", "rock", "ice", "pumpkin"};
    TWordsDesc d = LevelDesc(spec);
    TSpecialCounter counter;
    counter.type_name = "pumpkin";
    // Column 2 of row 1 on a board five wide is cell 1 * 5 + 2 = 7.
    counter.x = 2;
    counter.y = 1;
    d.special_counters_pos.push_back(counter);
    ASSERT_TRUE(StartGame(d));
    board->FillBoard();
    EXPECT_EQ(board->ChipAtCell(5)->Type(), "rock");
    EXPECT_EQ(board->ChipAtCell(6)->Type(), "ice");
    EXPECT_EQ(board->ChipAtCell(6)->state, kChipBlock);
    EXPECT_EQ(board->ChipAtCell(7)->Type(), "pumpkin");
    EXPECT_EQ(board->ChipAtCell(8)->Type(), "gem");
    // Artefacts, falling objects and counted objects are never drawn for plain cells.
    for (int cell : {0, 1, 2, 3, 4, 9}) {
        const std::string type = board->ChipAtCell(cell)->Type();
        // Ice is not part of this condition, so the test says nothing about blocked objects on
        // plain cells.
        EXPECT_TRUE(type != "gem" && type != "rock" && type != "pumpkin") << cell << " " << type;
    }

    // An artefact cell on a level without artefacts gets a plain chip.
    spec.objects = {"red", "green", "blue", "yellow"};
    spec.kinds = {"91"};
    spec.iterations = {"00"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->FillBoard();
    ASSERT_NE(board->ChipAtCell(0), nullptr);
    EXPECT_LT(board->ChipAtCell(0)->colour, 4);
}

TEST_F(Level, ADrawnTypeThatNamesNoListedObjectGivesAPlainChipAndALogLine) {
    MakeProfile(0);
    // The object "stone" has the type "boulder": the list names the object, the draw gives its type.
    std::string xml = ChipXml({.name = "stone", .wall = true});
    // 18 is the length of "<type>stone</type>": 6 + 5 + 7 characters. Another object name needs
    // another length here.
    xml.replace(xml.find("<type>stone</type>"), 18, "<type>boulder</type>");
    std::map<std::string, std::string> files = {{"chips/stone.xml", xml}};
    for (const char* name : {"red", "green", "blue", "yellow"})
        files[std::string("chips/") + name + ".xml"] = ChipXml({.name = name});
    LoadChipFiles(files);
    LevelSpec spec;
    spec.kinds = {"51"};
    spec.iterations = {"20"};
    // Stone comes first, so its colour is 0, the same number as its place among the drawn
    // candidates. Taking one for the other would put the wall object on the cell.
    spec.objects = {"stone", "red", "green", "blue", "yellow"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->FillBoard();
    ASSERT_NE(board->ChipAtCell(0), nullptr);
    // The drawn position in the candidate list (0) is not a colour: the cell fills like a plain one, and
    // plain cells never take the wall object.
    EXPECT_NE(board->ChipAtCell(0)->colour, 0);
    EXPECT_NE(board->ChipAtCell(0)->Type(), "boulder");
}

TEST_F(Level, GunBoardsStartEmptyAndTheFillMatrixLeavesCellsOut) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = {"1111", "1111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec), kMatch3Gun));
    board->FillBoard();
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "...."}));
    // The zeros leave out columns 1 and 3 of the top row, although the kinds matrix marks those
    // cells as plain.
    spec.fill = {"1010", "1111"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    board->FillBoard();
    const std::vector<std::string> laid = Board();
    EXPECT_EQ(laid[0][1], '.');
    EXPECT_EQ(laid[0][3], '.');
    EXPECT_NE(laid[0][0], '.');
    EXPECT_EQ(laid[1].find('.'), std::string::npos);
}

TEST_F(Level, NewChipsNeedACandidateKindAndNamedOnesKeepTheirName) {
    MakeProfile(3);
    LevelSpec spec;
    spec.kinds = {"111"};
    spec.objects = {"red", "green", "blue"};
    ASSERT_TRUE(StartGame(LevelDesc(spec)));
    // The board has not been filled, so the chip list is given one empty slot per cell before
    // chips are created directly.
    board->chips.assign(3, nullptr);
    // Difficulty 3 leaves no plain kind of three: nothing is drawn from the empty range.
    EXPECT_EQ(board->CreateChip(0), nullptr);
    CMatch3WorldObject* named = board->CreateChip(1, "purple");
    ASSERT_NE(named, nullptr);
    // Purple is not among the level's three objects: the chip is still made, but with colour -1
    // because it has no place in the list.
    EXPECT_EQ(named->colour, -1);
    // The board has cells 0 to 2, so cell 5 lies outside it and yields no chip.
    EXPECT_EQ(board->CreateChip(5), nullptr);
}

} // namespace
