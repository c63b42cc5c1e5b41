// What lies under and around the chips: special objects under layers, hard cells wearing away, bonus
// cells, the special-bonus rules (effects, start delays, scores, inventory counters) and the objects to
// find.
#include "match3_fixture.h"
#include "profiles/player_progress.h"
#include "schemas/game_params.h"

namespace {

// Steps the board by calling its methods directly instead of running frames, so a check sees
// exactly what the call before it did.
class Rewards : public Match3Test {
protected:
    // One string is one row and one character one cell, and cells are numbered row by row: in a
    // board three wide, row 1 column 1 is cell 4. Bonuses, rules and hidden objects are added to
    // the returned description before StartGame.
    TWordsDesc Level(const std::vector<std::string>& kinds, const std::vector<std::string>& iterations,
                     const std::vector<std::string>& special = {}) {
        LevelSpec spec;
        spec.kinds = kinds;
        spec.iterations = iterations;
        spec.special = special;
        spec.objects = {"red", "green", "blue", "yellow"};
        return LevelDesc(spec);
    }
};

TEST_F(Rewards, AnObjectUnderTheLayersComesOutWithTheLastLayer) {
    MakeProfile(0);
    WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {"key"}});
    TWordsDesc d = Level({"111", "121", "111"}, {"000", "020", "000"}, {"000", "050", "000"});
    TSpecialObjectUp key;
    key.name = "key";
    // Matches the digit 5 in the special grid, which puts the key under cell 4.
    key.index = 5;
    d.special_objects_up.push_back(key);
    ASSERT_TRUE(StartGame(d));
    board->FillBoard();
    CMatch3WorldObject* hidden = board->hidden_objects[4];
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Type(), "key");
    EXPECT_TRUE(hidden->under_layer);
    EXPECT_EQ(hidden->state, kChipBlock);
    for (int cell : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(board->hidden_objects[cell], nullptr) << cell;
    // The object and the chip above it share cell 4 but sit in separate arrays, hidden_objects and
    // chips.
    CMatch3WorldObject* chip = board->ChipAtCell(4);
    // A layer lost with one left: the object under it follows the chip's look.
    board->SetChipState(4, chip, kChipBlockedFree, 1);
    EXPECT_EQ(hidden->state, kChipBlockedFree);
    EXPECT_EQ(board->hidden_objects[4], hidden);
    // Once both have played the lost layer, the last layer goes: the chip takes the object along and it
    // is accepted.
    for (int i = 0; i < 6; ++i) {
        // Six steps of 0.05 make 0.3 seconds, enough for both to return from kChipBlockedFree to
        // kChipBlock before the next layer is taken.
        chip->Update(0.05f);
        hidden->Update(0.05f);
    }
    EXPECT_EQ(chip->state, kChipBlock);
    EXPECT_EQ(hidden->state, kChipBlock);
    board->SetChipState(4, chip, kChipBlockedFree, 0);
    // The object changes hands here: its slot on the board is emptied and the chip's carried
    // pointer becomes the link to it.
    EXPECT_EQ(board->hidden_objects[4], nullptr);
    EXPECT_EQ(chip->carried, hidden);
    EXPECT_EQ(hidden->state, kChipAccepted);
    // A chip carrying an object does not fall.
    board->cell_progress[4] = 2;
    // Cell 7 is the neighbour of cell 4 in the row below, so emptying it gives the chip room to
    // move. Progress 2 equals the cell's two layers, which leaves the carried object as what holds
    // the chip.
    board->chips[7] = nullptr;
    board->PlanFalls();
    EXPECT_FALSE(board->IsCellFalling(4));
    // The carried object going away leaves the chip without it; the board forgets a chip that goes.
    CWorldObject* gone = hidden;
    // No frame runs before the checks, so the deletion itself has to clear the chip's carried
    // pointer. From here on hidden must not be dereferenced.
    g_worldObjectManager.DeleteObject(gone);
    EXPECT_EQ(board->ChipAtCell(4), chip);
    EXPECT_EQ(chip->carried, nullptr);
    CMatch3WorldObject* neighbour = board->ChipAtCell(3);
    ASSERT_NE(neighbour, nullptr);
    // Set by hand so that one chip is referenced twice, from its cell and from a neighbour.
    // Deleting it must clear both references and leave the neighbour in its own cell.
    neighbour->carried = chip;
    CWorldObject* going = chip;
    g_worldObjectManager.DeleteObject(going);
    EXPECT_EQ(board->ChipAtCell(4), nullptr);
    EXPECT_EQ(neighbour->carried, nullptr);
    EXPECT_EQ(board->ChipAtCell(3), neighbour);
}

// A hard cell wears only if it lies off the edge and its neighbours are ahead in progress.
// Diagonals count: in the second case cell 8, diagonal to cell 4, is enough to stop it. The edge
// case fails although the loop advances the rest of the board. In the last case cells 5 and 7, the
// wall and the hole, do not hold the centre back.
TEST_F(Rewards, HardCellsWearAwayOnlyWhereTheirNeighboursAreAhead) {
    MakeProfile(0);
    struct Case {
        const char* what;
        std::vector<std::string> kinds, iterations;
        int cell;
        int behind; // a neighbour that stays at progress 0 (-1 none)
        bool wears;
    } cases[] = {
        {"neighbours ahead", {"111", "131", "111"}, {"000", "020", "000"}, 4, -1, true},
        {"one neighbour behind", {"111", "131", "111"}, {"000", "020", "000"}, 4, 8, false},
        {"on the edge", {"131", "111"}, {"020", "000"}, 1, -1, false},
        {"beside a wall and a hole", {"111", "135", "101"}, {"000", "021", "000"}, 4, -1, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(StartGame(Level(c.kinds, c.iterations)));
        board->FillBoard();
        for (int cell = 0; cell < board->CellCount(); ++cell)
            if (cell != c.cell && cell != c.behind && board->cells[cell] == kCellPlain)
                board->cell_progress[cell] = 1;
        CMatch3WorldObject* chip = board->ChipAtCell(c.cell);
        ASSERT_NE(chip, nullptr) << c.what;
        // A single call takes off at most one layer, so a cell with two layers goes from 0 to 1
        // and is not yet cleared.
        board->ErodeHardCells();
        EXPECT_EQ(board->cell_progress[c.cell], c.wears ? 1 : 0) << c.what;
        EXPECT_EQ(chip->state, c.wears ? kChipBlockedNoImageFree : kChipBlockNoImage) << c.what;
        // The next case starts another game, so this one's objects have to leave the shared
        // manager first.
        g_worldObjectManager.DestroyGameFields(board.get());
    }
}

TEST_F(Rewards, BonusCellsPayOnceWhenUncoveredOrClicked) {
    MakeProfile(0);
    LevelSpec spec;
    spec.kinds = {"1111"};
    spec.iterations = {"0100"};
    spec.bonus = {"0200"};
    spec.objects = {"red", "green", "blue", "yellow"};
    TWordsDesc d = LevelDesc(spec);
    TBonusDesc points;
    // Pairs this bonus with the digit 2 in the bonus grid, so it lies in cell 1, under that cell's
    // single layer.
    points.index = 2;
    points.type = 0;
    points.param1 = "75";
    d.bonuses_desc_array.push_back(points);
    ASSERT_TRUE(StartGame(d));
    Lay({"rgby"});
    // Under a layer the bonus stays hidden.
    board->RevealCellBonus(1);
    EXPECT_EQ(board->score, 0);
    EXPECT_FALSE(board->AreCellsCleared(true, false));
    board->cell_progress[1] = 1;
    board->RevealCellBonus(1);
    EXPECT_EQ(board->score, 75);
    // The value 2 marks a bonus revealed and paid, which is why the repeated call below leaves the
    // score at 75.
    EXPECT_EQ(board->bonus_progress[1], 2);
    EXPECT_FALSE(board->HasPendingBonus(1));
    EXPECT_TRUE(board->AreCellsCleared(true, false));
    board->RevealCellBonus(1);
    EXPECT_EQ(board->score, 75);
    // A bonus waiting to be collected is collected by a click and only once.
    board->bonus_cell_anims[1].pending = true;
    // A pending bonus keeps the board from counting as cleared even though the cell's layer is
    // already gone.
    EXPECT_FALSE(board->AreCellsCleared(true, false));
    EXPECT_TRUE(board->CollectCellBonus(1));
    EXPECT_FALSE(board->CollectCellBonus(1));
    // Collecting pays the 75 points again, 75 + 75 = 150. It leaves bonus_progress at 1 where
    // revealing left 2, so the field is not a count that only grows.
    EXPECT_EQ(board->score, 150);
    EXPECT_EQ(board->bonus_progress[1], 1);
    EXPECT_TRUE(board->AreCellsCleared(true, false));
}

TEST_F(Rewards, SpecialBonusRulesGiveEffectsDelaysAndScores) {
    MakeProfile(0);
    DeclareEffects({"glow"});
    TWordsDesc d = Level({"1111"}, {"0000"});
    TBonusesSpecArray glow;
    glow.type_init = "red";
    glow.type_bonus = "basket";
    glow.special_bonus_cell_fx = "glow";
    glow.special_bonus_cell_fx_delta = qelVector(3.0f, -4.0f);
    // With 100 percent here, 0 percent for green and equal delay limits, the outcome does not
    // depend on the random generator: both reds get the effect and a delay of exactly 2, green
    // gets neither.
    glow.percent = 100.0f;
    glow.min_limit_start = glow.max_limit_start = 2.0f;
    glow.max = 3;
    TBonusesSpecArray quiet;
    quiet.type_init = "green";
    quiet.type_bonus = "jar";
    quiet.no_active_collect = true;
    quiet.percent = 0.0f;
    quiet.max = 40;
    TBonusesSpecArray pictured;
    pictured.type_bonus = "vase";
    pictured.max = 5;
    pictured.no_active_cell_spt = "vase_off";
    d.bonus_special_array = {glow, quiet, pictured};
    ASSERT_TRUE(StartGame(d));
    Lay({"rgrb"});
    CMatch3WorldObject* red = board->ChipAtCell(0);
    CMatch3WorldObject* green = board->ChipAtCell(1);
    EXPECT_NE(red->bonus_emitter, -1);
    EXPECT_FLOAT_EQ(red->bonus_emitter_offset.y, -4.0f);
    EXPECT_TRUE(red->special_active);
    EXPECT_FLOAT_EQ(red->start_delay, 2.0f);
    EXPECT_TRUE(board->ChipAtCell(2)->special_active);
    EXPECT_EQ(green->bonus_emitter, -1);
    EXPECT_FALSE(green->special_active);
    // Blue has no rule at all, whereas green has one that never strikes at 0 percent.
    EXPECT_FALSE(board->ChipAtCell(3)->special_active);

    struct Case {
        const char* type;
        bool found;
        int score;
    } cases[] = {{"basket", true, 3}, {"jar", true, 0}, {"vase", true, 10000}, {"red", false, -1}};
    // Asked as any game is asked for an object's score.
    CBaseGame* game = board.get();
    for (const Case& c : cases) {
        THidingObjectDesc desc;
        desc.type = c.type;
        // Starting from -1 shows that a failed lookup leaves the caller's score untouched, while
        // the jar's real score of 0 is written.
        int score = -1;
        EXPECT_EQ(game->GetObjectScore(&desc, &score), c.found) << c.type;
        EXPECT_EQ(score, c.score) << c.type;
    }
}

TEST_F(Rewards, ClearedSpecialChipsFillTheInventoryCounterOfTheirRule) {
    TProfile* profile = MakeProfile(0);
    WriteChips({{"red"}, {"green"}, {"blue"}, {"yellow"}, {"basket"}});
    g_GameParams.match3_elements_objects_inventory = {"basket"};
    TWordsDesc d = Level({"111"}, {"000"});
    TBonusesSpecArray rule;
    rule.type_init = "red";
    rule.type_bonus = "basket";
    rule.max = 3;
    d.bonus_special_array = {rule};
    ASSERT_TRUE(StartGame(d));
    TInventoryState& inventory = profile->progress.GetInventoryState(profile->progress.player_index);
    inventory.items.AddItem("basket", -1, 1, 0, -1);
    TInventoryItem* basket = FindNamedCounter(inventory.items, "basket");
    ASSERT_NE(basket, nullptr);
    // The three numbers are set by hand, so the sums below do not depend on what AddItem stored.
    basket->count = 1;
    basket->pending = 0;
    basket->reserve = 0;
    // One counted, none pending and this chip make 1 + 0 + 1 = 2, short of the rule's max of 3.
    // The call still returns true, because red has a rule.
    EXPECT_TRUE(board->CollectSpecialBonus("red", qelVector(0, 0)));
    EXPECT_EQ(basket->count, 1) << "two of three: nothing yet";
    // Now 1 + 1 + 1 reaches 3: one basket moves into reserve, count drops to 0 and pending goes
    // down to -1, so pending may be negative.
    basket->pending = 1;
    EXPECT_TRUE(board->CollectSpecialBonus("red", qelVector(0, 0)));
    EXPECT_EQ(basket->count, 0);
    EXPECT_EQ(basket->pending, -1);
    EXPECT_EQ(basket->reserve, 1);
    // False means no rule starts from that type, whether it is a declared chip or an unknown name.
    EXPECT_FALSE(board->CollectSpecialBonus("green", qelVector(0, 0)));
    EXPECT_FALSE(board->CollectSpecialBonus("nothing", qelVector(0, 0)));
}

TEST_F(Rewards, ObjectsToFindCountTheirTypeAgainstTheLastListedCount) {
    MakeProfile(0);
    ASSERT_TRUE(StartGame(Level({"111", "111"}, {"000", "000"})));
    board->findLists[0] = {{"red", 2}};
    board->findLists[1] = {{"blue", 1}, {"red", 4}};
    board->BuildFindCounters();
    ASSERT_EQ(board->finds.size(), 2u);
    // The later list replaces the earlier need: red needs 4, not 2 and not the sum 6.
    EXPECT_EQ(board->finds["red"].needed, 4);
    EXPECT_FALSE(board->AllObjectsFound());
    Lay({"rrr", "bgb"});
    // The lines must be found before they can be resolved; the run in row 0 then counts three
    // reds.
    board->FindMatches();
    board->ResolveMatches();
    EXPECT_EQ(board->finds["red"].found, 3);
    // Cells 3 and 5 are the blues and cell 4 is green, which is not looked for. The surplus blue
    // does not make up for the missing red, 3 of 4.
    board->ClearCell(3, false);
    board->ClearCell(5, false);
    board->ClearCell(4, false);
    EXPECT_EQ(board->finds["blue"].found, 2) << "counts go past the need";
    EXPECT_FALSE(board->AllObjectsFound());
    board->CountFoundType("red");
    EXPECT_TRUE(board->AllObjectsFound());
    // With nothing to find the condition holds at once.
    board->finds.clear();
    EXPECT_TRUE(board->AllObjectsFound());
}

} // namespace
