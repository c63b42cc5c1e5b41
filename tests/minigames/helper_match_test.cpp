// The helper match board: the cells built from the description, the cell under a point, runs and
// possible moves, the play of a swap through clearing and falling to the settled board, locks lowered
// by matches with the scene helped every fourth lock, the restore that follows the scene's progress and
// deals away every run, and the saved cells.
#include "controller/play_state.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/helper_match.h"
#include "profiles/profile.h"
#include "schemas/shared_values.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A hidden-object scene that counts the objects it is asked to find for the player.
class CCountingScene : public CFindObject {
public:
    bool TakeNextListedObject() override {
        ++taken;
        return true;
    }
    int taken = 0;
};

constexpr float kCell = 32.0f;
const char* const kKinds[] = {"red", "blue", "green", "gold"};

class HelperMatchTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        for (const char* name : kKinds)
            MakeSprite(name, 32, 32);
        MakeSprite("lock0", 32, 32);
        MakeSprite("lock1", 32, 32);
        MakeSprite("lamp", 8, 8);
        engine->Random_SetSeed(7);
        g_PlayState.currentGame = nullptr;
    }
    void TearDown() override {
        g_PlayState.currentGame = nullptr;
        scene.reset();
        BoardPuzzleTest::TearDown();
    }

    // A board of the given size at (100, 100) with cells of 32 pixels, the first kindCount chip kinds,
    // a lock element and four lamps.
    static TWordsDesc Board(int columns, int rows, int kindCount = 4, const std::string& locks = "",
                            const std::string& iterations = "") {
        TWordsDesc desc;
        desc.width = columns;
        desc.height = rows;
        desc.width_segment = 32;
        desc.height_segment = 32;
        desc.matrix_fill = locks;
        desc.iterations_matrix = iterations;
        for (int k = 0; k < kindCount; ++k) {
            TSpriteStates kind = Element({kKinds[k]}, qelVector());
            kind.mutex = 1;
            desc.Sprites_Desc_States.push_back(kind);
        }
        TSpriteStates lock = Element({"lock0", "lock1"}, qelVector());
        lock.mutex = 2;
        desc.Sprites_Desc_States.push_back(lock);
        for (int k = 0; k < 4; ++k) {
            TSpriteStates lamp = Element({"lamp"}, qelVector(static_cast<float>(10 * k), -20.0f));
            lamp.mutex = 3;
            desc.Sprites_Desc_States.push_back(lamp);
        }
        return desc;
    }
    // A lock matrix: level for every cell in the list, 0 elsewhere (two characters a cell).
    static std::string Matrix(int cells, const std::vector<int>& lockedCells, int level = 1) {
        std::string text;
        for (int i = 0; i < cells; ++i) {
            const bool locked = std::find(lockedCells.begin(), lockedCells.end(), i) != lockedCells.end();
            text += std::to_string(locked ? level : 0) + " ";
        }
        return text;
    }
    // Puts the kinds (row by row, -1 for an empty cell) onto the board.
    static void SetKinds(CGameMatch3FromHidden& game, const std::vector<int>& kinds) {
        ASSERT_EQ(kinds.size(), game.cells.size());
        for (size_t i = 0; i < kinds.size(); ++i)
            game.cells[i].chip.kindIndex = kinds[i];
    }
    static std::vector<int> Kinds(const CGameMatch3FromHidden& game) {
        std::vector<int> out;
        for (const THelperMatchCell& cell : game.cells)
            out.push_back(cell.chip.kindIndex);
        return out;
    }
    static std::vector<int> Matched(const CGameMatch3FromHidden& game) {
        return std::vector<int>(game.matched.begin(), game.matched.end());
    }
    static qelVector CellCentre(const CGameMatch3FromHidden& game, int cell) {
        return game.cells[static_cast<size_t>(cell)].position + qelVector(kCell / 2, kCell / 2);
    }
    void ClickCell(CGameMatch3FromHidden& game, int cell) {
        const qelVector at = CellCentre(game, cell);
        Click(game, at.x, at.y);
    }
    // Frames until the board stands idle (or settled and solved), with the states it went through in order
    // (each state once per stretch).
    std::string PlayOut(CGameMatch3FromHidden& game, int limit = 2000) {
        std::ostringstream path;
        int last = -1;
        auto note = [&] {
            if (game.state != last) {
                path << (last == -1 ? "" : " ") << game.state;
                last = game.state;
            }
        };
        note();
        for (int k = 0; k < limit; ++k) {
            Frame(game, false);
            note();
            if (game.state == CGameMatch3FromHidden::kIdle && k > 0)
                break;
            if (game.state == CGameMatch3FromHidden::kSettled && game.solved)
                break;
        }
        return path.str();
    }
    // New chips may make runs of their own: each cascade is one more clearing and fall, folded here into
    // one.
    static std::string Folded(std::string path) {
        for (size_t at; (at = path.find("4 5 4 5")) != std::string::npos;)
            path.replace(at, 7, "4 5");
        return path;
    }
    // A scene game set as the current game, as the controller holds the scene the helper plays beside.
    CCountingScene* MakeScene(int gameType = 0) {
        auto game = std::make_unique<CCountingScene>();
        CCountingScene* raw = game.get();
        scene = std::make_unique<CGameAdapter>(std::move(game));
        sceneRecord.game_type = gameType;
        raw->record = &sceneRecord;
        g_PlayState.currentGame = scene.get();
        return raw;
    }
    void MakeProfile() {
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "R"));
        g_ProfileManager.SelectProfile(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
    }

    std::unique_ptr<CGameAdapter> scene;
    TGame sceneRecord;
};

TEST_F(HelperMatchTest, TheBoardIsBuiltFromTheDescription) {
    CGameMatch3FromHidden game;
    TWordsDesc desc = Board(3, 2, 3, "2 0 1 0 0 3", "0 2");
    desc.border_local_position = qelVector(4, 6);
    desc.dynamic_border_local_position = qelVector(1, 2);
    ASSERT_TRUE(LoadBoard(game, desc));
    ASSERT_EQ(game.cells.size(), 6u);
    EXPECT_EQ(game.kinds.size(), 3u);
    EXPECT_EQ(game.lockElement, 3);
    EXPECT_EQ(game.lamps.elements.size(), 4u);
    const std::vector<int> levels = {2, 0, 1, 0, 0, 3};
    const std::vector<int> perLevel = {0, 2, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        const THelperMatchCell& cell = game.cells[static_cast<size_t>(i)];
        EXPECT_EQ(cell.position, qelVector(105.0f + 32.0f * (i % 3), 108.0f + 32.0f * (i / 3))) << i;
        EXPECT_EQ(cell.chip.drawPosition, cell.position);
        EXPECT_EQ(cell.lockLevel, levels[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(cell.matchesPerLevel, perLevel[static_cast<size_t>(i)]) << i;
        EXPECT_GE(cell.chip.kindIndex, 0);
        EXPECT_LT(cell.chip.kindIndex, 3);
        EXPECT_GE(cell.chip.idlePeriod, 30.0f);
        EXPECT_LE(cell.chip.idlePeriod, 60.0f);
    }
    EXPECT_FALSE(game.BuildBoard()) << "a built board is not built again";

    // Without a lock element no cell is locked, whatever the matrix says.
    CGameMatch3FromHidden unlocked;
    TWordsDesc plain = Board(2, 1, 2, "1 1");
    plain.Sprites_Desc_States.erase(plain.Sprites_Desc_States.begin() + 2);
    ASSERT_TRUE(LoadBoard(unlocked, plain, "Data/plain.xml"));
    EXPECT_EQ(unlocked.lockElement, -1);
    EXPECT_TRUE(unlocked.HasNoLockedCells());
}

TEST_F(HelperMatchTest, TheCellUnderAPointLiesInTheHalfOpenBoard) {
    CGameMatch3FromHidden game;
    ASSERT_TRUE(LoadBoard(game, Board(3, 2)));
    const struct {
        qelVector point;
        int cell;
    } cases[] = {
        {{100, 100}, 0},  {{131.9f, 131.9f}, 0}, {{132, 100}, 1},    {{195.9f, 163.9f}, 5}, {{196, 120}, -1},
        {{150, 164}, -1}, {{99.9f, 120}, -1},    {{120, 99.9f}, -1}, {{164, 140}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game.CellAtPoint(c.point), c.cell) << c.point.x << ", " << c.point.y;
}

TEST_F(HelperMatchTest, RunsOfThreeOrMoreAreMatchedInRowsAndColumns) {
    const struct {
        const char* name;
        int columns;
        int rows;
        std::vector<int> kinds;
        std::vector<int> matched;
    } cases[] = {
        {"a row of three", 4, 3, {0, 0, 0, 1, 1, 2, 3, 2, 2, 3, 1, 3}, {0, 1, 2}},
        {"a row of four", 4, 2, {2, 2, 2, 2, 0, 1, 0, 1}, {0, 1, 2, 3}},
        {"a column", 3, 3, {1, 0, 2, 1, 2, 0, 1, 0, 2}, {0, 3, 6}},
        {"a cross counts its middle once", 3, 3, {1, 0, 1, 0, 0, 0, 1, 0, 1}, {1, 3, 4, 5, 7}},
        {"two in a row are no run", 4, 2, {0, 0, 1, 1, 2, 3, 2, 3}, {}},
        {"an empty cell breaks a run", 4, 1, {0, -1, 0, 0}, {}},
        {"a run after an empty cell", 4, 1, {-1, 3, 3, 3}, {1, 2, 3}},
        {"a board two wide has no rows", 2, 3, {0, 0, 1, 1, 0, 0}, {}},
        {"a board two high has no columns", 3, 2, {0, 1, 0, 0, 1, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(c.columns, c.rows)));
        SetKinds(game, c.kinds);
        EXPECT_EQ(game.FindMatches(), !c.matched.empty());
        EXPECT_EQ(Matched(game), c.matched);
        for (int i = 0; i < c.columns * c.rows; ++i) {
            const bool in = std::find(c.matched.begin(), c.matched.end(), i) != c.matched.end();
            EXPECT_EQ(game.cells[static_cast<size_t>(i)].matchCount, in ? 1 : 0) << "cell " << i;
        }
    }
}

TEST_F(HelperMatchTest, APossibleMoveNamesTheOddCellAndTheNeighbourThatCompletesTheRun) {
    const struct {
        const char* name;
        int columns;
        int rows;
        std::vector<int> kinds;
        bool found;
        int a;
        int b;
    } cases[] = {
        // Row 0 holds red red blue; the red below the blue completes it.
        {"from below", 3, 2, {0, 0, 1, 2, 3, 0}, true, 2, 5},
        // Column 0 holds gold, gold, blue; the gold right of the blue completes it.
        {"from the side", 2, 3, {3, 1, 3, 2, 1, 3}, true, 4, 5},
        // The window's end: red blue red red, the blue swaps with nothing that helps but the end's
        // neighbour beyond the window.
        {"beyond the window's end", 4, 1, {1, 0, 0, 2}, false, -1, -1},
        {"nothing helps", 3, 3, {0, 1, 2, 1, 2, 0, 2, 0, 1}, false, -1, -1},
        {"too narrow and too low", 2, 2, {0, 0, 0, 1}, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(c.columns, c.rows)));
        SetKinds(game, c.kinds);
        THelperMatchHint hint;
        EXPECT_EQ(game.FindPossibleMove(hint), c.found);
        if (c.found) {
            EXPECT_EQ(hint.a, c.a);
            EXPECT_EQ(hint.b, c.b);
        }
    }
}

TEST_F(HelperMatchTest, ASwapGoesFromIdleThroughClearingAndFallingToTheSettledBoard) {
    // Swapping cells 2 and 5 brings a blue down beside the two blues of row 1; swapping cells 0 and 1
    // makes no run anywhere.
    const std::vector<int> board = {0, 2, 1, 1, 1, 0, 2, 3, 2};
    // The settled state turns back to idle within its frame unless the board is solved: a board with a
    // lock left shows idle after the fall, a board without locks stays settled.
    const struct {
        const char* name;
        int from;
        int to;
        std::string locks;
        const char* path; // the states from the swap on, each once per stretch, cascades folded
    } cases[] = {
        {"a swap that makes a run", 2, 5, Matrix(9, {7}, 2), "7 4 5 0"},
        {"a swap that makes a run on a board without locks", 2, 5, "", "7 4 5 9"},
        {"a swap that makes none travels back", 0, 1, Matrix(9, {7}, 2), "7 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(3, 3, 4, c.locks)));
        PassStartGuard(game);
        SetKinds(game, board);
        ClickCell(game, c.from);
        EXPECT_EQ(game.selected, c.from);
        ClickCell(game, c.to);
        EXPECT_EQ(game.second, c.to);
        const std::string path = PlayOut(game);
        EXPECT_EQ(Folded(path), c.path) << path;
        if (std::string(c.path) == "7 0") {
            EXPECT_EQ(Kinds(game), board) << "the chips are back where they were";
        } else {
            EXPECT_EQ(game.cells[3].chip.kindIndex == 1 && game.cells[4].chip.kindIndex == 1 &&
                          game.cells[5].chip.kindIndex == 1,
                      false)
                << "the run is gone";
        }
        EXPECT_EQ(game.selected, -1);
        EXPECT_EQ(game.second, -1);
        EXPECT_FALSE(game.swappingBack);
        EXPECT_FALSE(game.FindMatches()) << "the settled board holds no run";
        for (const THelperMatchCell& cell : game.cells) {
            EXPECT_GE(cell.chip.kindIndex, 0) << "every cell holds a chip again";
            EXPECT_EQ(cell.chip.drawPosition, cell.position);
        }
    }
}

TEST_F(HelperMatchTest, ClicksSelectDeselectMoveTheSelectionAndDragsSwapTowardsTheirDirection) {
    CGameMatch3FromHidden game;
    ASSERT_TRUE(LoadBoard(game, Board(3, 3)));
    const std::vector<int> quiet = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    // The first 700 ms after loading take no clicks.
    Mouse(-50, -50);
    Frame(game, false, 0.5f);
    SetKinds(game, quiet);
    ClickCell(game, 4);
    EXPECT_EQ(game.selected, -1) << "clicked inside the start pause";
    Frame(game, false, 0.3f);
    ClickCell(game, 4);
    EXPECT_EQ(game.selected, 4);
    ClickCell(game, 4);
    EXPECT_EQ(game.selected, -1) << "a second click on the selected chip deselects it";
    ClickCell(game, 0);
    ClickCell(game, 8);
    EXPECT_EQ(game.selected, 8) << "a far cell takes the selection";
    ClickCell(game, 4);
    EXPECT_EQ(game.selected, 4) << "a diagonal neighbour takes the selection, no swap";
    EXPECT_EQ(game.state, CGameMatch3FromHidden::kIdle);

    // A press selects a chip; dragged to the left it swaps with its left neighbour once the mouse is more
    // than 10 pixels away.
    ClickCell(game, 4);
    ASSERT_EQ(game.selected, -1);
    const qelVector at = CellCentre(game, 4);
    Mouse(at.x, at.y);
    Frame(game, true);
    EXPECT_EQ(game.selected, 4);
    Mouse(at.x - 8.0f, at.y + 2.0f);
    Frame(game, true);
    EXPECT_EQ(game.state, CGameMatch3FromHidden::kIdle) << "8 pixels are not yet a drag";
    Mouse(at.x - 11.0f, at.y + 2.0f);
    Frame(game, true);
    EXPECT_EQ(game.state, CGameMatch3FromHidden::kSwapping);
    EXPECT_EQ(game.second, 3);
    Frame(game, false);
    EXPECT_EQ(PlayOut(game), "7 0");

    // A drag off the board's edge does nothing.
    const qelVector edge = CellCentre(game, 2);
    Mouse(edge.x, edge.y);
    Frame(game, true);
    ASSERT_EQ(game.selected, 2);
    Mouse(edge.x + 12.0f, edge.y);
    Frame(game, true);
    Frame(game, true);
    EXPECT_EQ(game.state, CGameMatch3FromHidden::kIdle);
    EXPECT_EQ(game.second, -1);
}

TEST_F(HelperMatchTest, AFailedSwapTravelsBackWhateverAnotherBoardIsDoing) {
    const std::vector<int> quiet = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    CGameMatch3FromHidden other;
    ASSERT_TRUE(LoadBoard(other, Board(3, 3), "Data/other.xml"));
    other.swappingBack = true;
    other.lastHovered = 4;
    CGameMatch3FromHidden game;
    ASSERT_TRUE(LoadBoard(game, Board(3, 3)));
    PassStartGuard(game);
    SetKinds(game, quiet);
    ClickCell(game, 0);
    ClickCell(game, 1);
    EXPECT_EQ(PlayOut(game), "7 0");
    EXPECT_EQ(Kinds(game), quiet);
    EXPECT_TRUE(other.swappingBack) << "the other board keeps its own flag";
}

TEST_F(HelperMatchTest, MatchesLowerLocksAndEveryFourthLockGoneHelpsTheScene) {
    CCountingScene* sceneGame = MakeScene();
    const struct {
        const char* name;
        int perLevel;
        int matchesPerCell;
        int levelsLeft;
    } perLevelCases[] = {
        {"every match lowers a lock", 0, 1, 0},
        {"every second match with two per level", 2, 1, 1},
        {"two matches with two per level", 2, 2, 0},
    };
    for (const auto& c : perLevelCases) {
        SCOPED_TRACE(c.name);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(3, 1, 4, "1 0 0", std::to_string(c.perLevel))));
        PassStartGuard(game);
        for (int k = 0; k < c.matchesPerCell; ++k) {
            game.cells[0].matchCount += 1;
            game.matched = {0};
            game.state = CGameMatch3FromHidden::kClearing;
            Frame(game, false);
        }
        EXPECT_EQ(game.cells[0].lockLevel, c.levelsLeft);
        EXPECT_EQ(game.cells[0].matchCount, c.levelsLeft == 0 ? 0 : c.matchesPerCell);
    }

    // Six locked cells lose their locks one by one: the scene is helped at 4 and at 0 locks left.
    sceneGame->taken = 0;
    CGameMatch3FromHidden game;
    ASSERT_TRUE(LoadBoard(game, Board(3, 2, 4, "1 1 1 1 1 1")));
    PassStartGuard(game);
    const std::vector<int> helpsAfter = {0, 1, 1, 1, 1, 2};
    const std::vector<int> lampsAfter = {1, 2, 3, 4, 1, 2};
    for (int i = 0; i < 6; ++i) {
        game.cells[static_cast<size_t>(i)].matchCount = 1;
        game.matched = {i};
        game.state = CGameMatch3FromHidden::kClearing;
        Frame(game, false);
        EXPECT_EQ(game.lockedCount, 5 - i);
        EXPECT_EQ(sceneGame->taken, helpsAfter[static_cast<size_t>(i)]) << "after lock " << i;
        EXPECT_EQ(game.lamps.LitCount(), lampsAfter[static_cast<size_t>(i)]) << "after lock " << i;
        if (i == 3) {
            // All four lamps lit go out together half a second later.
            Frame(game, false, 0.6f);
            EXPECT_EQ(game.lamps.LitCount(), 0);
            EXPECT_FALSE(game.lamps.allLit);
        }
    }
    // A cleared cell without a lock helps nobody.
    game.cells[0].matchCount = 1;
    game.matched = {0};
    game.state = CGameMatch3FromHidden::kClearing;
    Frame(game, false);
    EXPECT_EQ(sceneGame->taken, 2);
    EXPECT_TRUE(game.HasNoLockedCells());
    EXPECT_EQ(Folded(PlayOut(game)), "4 5 9") << "the board falls, settles and stays solved";
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.IsFinished());
}

TEST_F(HelperMatchTest, TheRestoreDropsFourLocksPerObjectTheSceneFoundAndLightsTheOwedLamps) {
    MakeProfile();
    const struct {
        const char* name;
        int cells;  // on a 7-column board
        int locked; // cells 0.. locked-1 carry a lock
        int found;  // objects the scene found
        bool scene;
        int lockedAfter;
        int lampsAfter;
    } cases[] = {
        {"a fresh scene keeps a full board", 49, 48, 0, true, 48, 0},
        {"two found objects take eight locks", 49, 48, 2, true, 40, 0},
        {"one more lock than a full board", 49, 49, 1, true, 44, 0},
        {"more found than locks empties the board", 49, 30, 20, true, 0, 0},
        {"a short board owes lamps", 14, 10, 0, true, 10, 2},
        {"without a scene nothing is removed", 14, 10, 5, false, 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> lockedCells;
        for (int i = 0; i < c.locked; ++i)
            lockedCells.push_back(i);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(7, c.cells / 7, 4, Matrix(c.cells, lockedCells))));
        g_PlayState.currentGame = nullptr;
        scene.reset();
        if (c.scene) {
            CCountingScene* sceneGame = MakeScene();
            if (c.found > 0)
                sceneGame->foundCounts["key"] = c.found;
        } else {
            // A current game that is no hidden-object scene.
            scene = std::make_unique<CGameAdapter>(std::make_unique<CGameMatch3FromHidden>());
            g_PlayState.currentGame = scene.get();
        }
        game.DeserializeState("");
        EXPECT_EQ(game.CountLockedCells(), c.lockedAfter);
        EXPECT_EQ(game.lamps.LitCount(), c.lampsAfter);
        EXPECT_EQ(game.solved, c.lockedAfter == 0);
        EXPECT_TRUE(game.soundOn);
    }
}

TEST_F(HelperMatchTest, TheRestoreLeavesNoRunAndEndsWithASingleChipKind) {
    const struct {
        const char* name;
        int kinds;
        bool runsLeft;
    } cases[] = {
        {"four kinds deal every run away", 4, false},
        {"two kinds deal every run away", 2, false},
        {"one kind cannot lose its runs, and the restore still ends", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(5, 5, c.kinds)));
        // A saved board of one kind everywhere: every row and column is a run.
        TSerializeQelVectorArray saved;
        for (int i = 0; i < 25; ++i)
            saved.qel_vec_array.emplace_back(0.0f, 0.0f);
        EXPECT_TRUE(game.DeserializeState(SerializeRecord(saved)));
        EXPECT_EQ(game.FindMatches(), c.runsLeft);
        for (const THelperMatchCell& cell : game.cells)
            EXPECT_EQ(cell.chip.drawPosition, cell.position);
    }
}

TEST_F(HelperMatchTest, TheSavedCellsComeBackAndDamagedSavesLeaveTheBoardAsBuilt) {
    const std::vector<int> quiet = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    CGameMatch3FromHidden game;
    ASSERT_TRUE(LoadBoard(game, Board(3, 3, 4, "2 0 1 0 0 0 0 0 1")));
    SetKinds(game, quiet);
    game.cells[4].lockLevel = 3;
    CGameMatch3FromHidden restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_EQ(Kinds(restored), quiet);
    const std::vector<int> levels = {2, 0, 1, 0, 3, 0, 0, 0, 1};
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(restored.cells[i].lockLevel, levels[i]) << i;
    EXPECT_FALSE(restored.solved);

    // A saved kind the board does not have leaves that chip; items past the board are ignored; a text
    // that is no save leaves the board as built and answers false.
    TSerializeQelVectorArray odd;
    odd.qel_vec_array = {{1, 3}, {0, 9}, {0, -1}};
    CGameMatch3FromHidden partly;
    ASSERT_TRUE(LoadBoard(partly, Board(3, 3)));
    SetKinds(partly, quiet);
    EXPECT_TRUE(partly.DeserializeState(SerializeRecord(odd)));
    EXPECT_EQ(partly.cells[0].lockLevel, 1);
    EXPECT_EQ(partly.cells[0].chip.kindIndex, 3);
    EXPECT_EQ(partly.cells[1].chip.kindIndex, 1);
    EXPECT_EQ(partly.cells[2].chip.kindIndex, 2);
    CGameMatch3FromHidden broken;
    ASSERT_TRUE(LoadBoard(broken, Board(3, 3)));
    SetKinds(broken, quiet);
    EXPECT_FALSE(broken.DeserializeState("<Other/>"));
    EXPECT_EQ(Kinds(broken), quiet);
    EXPECT_TRUE(broken.soundOn);
}

TEST_F(HelperMatchTest, ASaveMadeMidMoveWritesTheMovesOutcome) {
    // Swapping cells 2 and 5 makes the run 3 4 5 over the board's three locks; swapping 0 and 1 makes no
    // run. The save is made on the first frame the board stands in the given state.
    const std::vector<int> board = {0, 2, 1, 1, 1, 0, 2, 3, 2};
    const struct {
        const char* name;
        int from;
        int to;
        int savedIn;
        bool run;
    } cases[] = {
        {"saved while the chips swap", 2, 5, CGameMatch3FromHidden::kSwapping, true},
        {"saved while the run clears", 2, 5, CGameMatch3FromHidden::kClearing, true},
        {"saved while the chips fall", 2, 5, CGameMatch3FromHidden::kFalling, true},
        {"saved while a swap without a run travels", 0, 1, CGameMatch3FromHidden::kSwapping, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCountingScene* sceneGame = MakeScene();
        CGameMatch3FromHidden game;
        ASSERT_TRUE(LoadBoard(game, Board(3, 3, 4, Matrix(9, {3, 4, 5}))));
        PassStartGuard(game);
        SetKinds(game, board);
        ClickCell(game, c.from);
        ClickCell(game, c.to);
        for (int k = 0; k < 50 && game.state != c.savedIn; ++k)
            Frame(game, false);
        ASSERT_EQ(game.state, c.savedIn);

        TSerializeQelVectorArray saved;
        ASSERT_TRUE(DeserializeRecord(game.SerializeState(), saved, "the test"));
        ASSERT_EQ(saved.qel_vec_array.size(), 9u);
        int locks = 0;
        for (const qelVector& cell : saved.qel_vec_array) {
            EXPECT_GE(cell.y, 0.0f) << "every saved cell holds a chip";
            locks += cell.x > 0.0f ? 1 : 0;
        }
        EXPECT_EQ(locks, c.run ? 0 : 3) << "the run's locks are saved lowered";
        EXPECT_EQ(sceneGame->taken, c.run ? 1 : 0) << "the last lock gone helped the scene";
        if (!c.run) {
            EXPECT_EQ(Kinds(game), board) << "the chips are back where they were";
        }
        // The board itself stands at rest with the move's outcome.
        EXPECT_EQ(game.state, c.run ? CGameMatch3FromHidden::kSettled : CGameMatch3FromHidden::kIdle);
        EXPECT_EQ(game.solved, c.run);
        EXPECT_FALSE(game.FindMatches());
        EXPECT_EQ(game.selected, -1);
        EXPECT_EQ(game.second, -1);
        for (const THelperMatchCell& cell : game.cells) {
            EXPECT_FALSE(cell.chip.moving);
            EXPECT_EQ(cell.chip.drawPosition, cell.position);
        }
        // A second save of the board at rest writes the same cells.
        EXPECT_EQ(SerializeRecord(saved), game.SerializeState());
    }
}

TEST_F(HelperMatchTest, AnIdleBoardShowsAHintAfterTheDelay) {
    CGameMatch3FromHidden game;
    TWordsDesc desc = Board(3, 2);
    desc.min_time_limit = 2.0f;
    ASSERT_TRUE(LoadBoard(game, desc));
    PassStartGuard(game);
    SetKinds(game, {0, 0, 1, 2, 3, 0});
    game.idleTime = 0.0f;
    Frame(game, false, 1.5f);
    EXPECT_FALSE(game.hint.shown);
    Frame(game, false, 1.0f);
    EXPECT_TRUE(game.hint.shown);
    EXPECT_EQ(game.hint.a, 2);
    EXPECT_EQ(game.hint.b, 5);
    // A swap puts the hint away.
    ClickCell(game, 2);
    ClickCell(game, 5);
    EXPECT_FALSE(game.hint.shown);
    EXPECT_EQ(game.idleTime, 0.0f);
}

} // namespace
