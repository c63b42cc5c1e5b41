// The board puzzles of moves: sliders held strictly inside their limits, tokens swapped into ordered
// columns, gears dropped onto spots where they do not jam, the
// lift's handle kept on its track, rings fitted onto shapes; each with its start guard and its saved state.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/gather_columns.h"
#include "minigames/gear_train.h"
#include "minigames/height_control.h"
#include "minigames/lift_game.h"
#include "minigames/ring_fitting.h"

#include <memory>

namespace {

// Checks five move games by driving them as a player would, through mouse points and frames, and
// then reading their public fields. Each game has a fixture that builds a small board in code,
// loads it and offers helpers for one gesture. Tests of a single rule place the elements directly
// and call the rule, with no gesture involved. Loading comes first; sliders, columns and rings
// also need the start guard passed before input counts, while gears and lift react at once. The
// pictures made here are 20 by 20, so the slider and token helpers aim 10 in from an element's
// corner.
class MovePuzzleTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("start", 20, 20);
        MakeSprite("plain", 20, 20);
        MakeSprite("over", 20, 20);
        MakeSprite("placed", 20, 20);
    }
};

// ---- height control ----

class HeightTest : public MovePuzzleTest {
protected:
    // Sliders at x = 0 and 30, at y 150, their targets at y 160 within 5; limits 100 and 200 (exclusive).
    bool LoadSliders(int count = 2) {
        TWordsDesc desc;
        // Only x is shifted by kOrigin. With the board at y 0 a slider's y is also a mouse y,
        // which Slide relies on.
        desc.Puzzle.field_data.position = qelVector(kOrigin, 0);
        for (int i = 0; i < count; ++i) {
            // The order of the names matters: the tests read shownState as an index into this
            // list, so 1 is plain, 2 is hovered and 3 is placed.
            TSpriteStates s = Element({"start", "plain", "over", "placed"}, {30.0f * i, 150});
            s.need_position = qelVector(30.0f * i, 160);
            s.min_length = 5.0f;
            s.min_height = 100.0f;
            s.max_height = 200.0f;
            desc.Sprites_Desc_States.push_back(s);
        }
        return LoadBoard(*game, desc);
    }
    // Drags slider i vertically by the steps given (the board stands at y 0).
    void Slide(int i, const std::vector<float>& dys) {
        // The y kept here is the mouse's own path, not the slider's. After a refused step the next
        // one is still measured from the last mouse point, so steps of 60 and -20 from 150 give
        // 130: the first is refused and the second applies to the unmoved 150.
        float x = kOrigin + 30.0f * i + 10.0f, y = game->elements[static_cast<size_t>(i)].position.y + 10.0f;
        Mouse(x, y);
        Frame(*game, true);
        for (float dy : dys) {
            y += dy;
            Mouse(x, y);
            Frame(*game, true);
        }
        // The frame with the button up ends the drag. The placed look and the solved flag are
        // checked after it.
        Frame(*game, false);
    }
    std::unique_ptr<CHeightControlGame> game = std::make_unique<CHeightControlGame>();
};

TEST_F(HeightTest, NearMeansStrictlyCloserThanTheAllowedDistance) {
    ASSERT_TRUE(LoadSliders(1));
    TTemplateElement& s = game->elements[0];
    const struct {
        float y;
        bool near;
    } cases[] = {{160, true}, {164.9f, true}, {165, false}, {155, false}, {155.1f, true}, {200, false}};
    // The target is 160 and the allowed distance 5, so 164.9 (4.9 away) is near while 165 and 155,
    // both exactly 5 away, are not. Setting y directly is enough, because the answer depends on
    // the element's present position and not on a drag.
    for (const auto& c : cases) {
        s.position.y = c.y;
        EXPECT_EQ(CHeightControlGame::IsNearTarget(&s), c.near) << c.y;
    }
    EXPECT_FALSE(CHeightControlGame::IsNearTarget(nullptr));
}

TEST_F(HeightTest, ASliderFollowsTheMouseOnlyStrictlyInsideItsLimits) {
    ASSERT_TRUE(LoadSliders(1));
    PassStartGuard(*game);
    const struct {
        float from;
        std::vector<float> moves;
        float want;
    } cases[] = {
        {150, {20}, 170},      {150, {-50}, 150}, // would reach 100: stays
        {150, {-49}, 101},                        // just inside
        {150, {50}, 150},                         // would reach 200
        {150, {60, -20}, 130},                    // refused, then the next move applies from where it stood
        {150, {-70, 30}, 180},
    };
    // One game serves all the cases and only y is put back between them, so each drag must leave
    // the game idle or the next one would start from a leftover state.
    for (const auto& c : cases) {
        game->elements[0].position.y = c.from;
        Slide(0, c.moves);
        EXPECT_EQ(game->elements[0].position.y, c.want)
            << c.from << " moved " << testing::PrintToString(c.moves);
        EXPECT_EQ(game->elements[0].position.x, 0.0f);
        EXPECT_EQ(game->state, CHeightControlGame::kIdle);
    }
}

// Slider 0 goes from 150 to 160, right on its target, and shows placed. Slider 1 goes first to
// 154, which is 6 away and stays plain, then to 161, which is 1 away and completes the board.
TEST_F(HeightTest, LetGoNearItsTargetASliderShowsPlacedAndAllNearSolves) {
    ASSERT_TRUE(LoadSliders());
    Slide(0, {10});
    EXPECT_EQ(game->elements[0].position.y, 150.0f) << "presses in the first 0.3 s are ignored";
    PassStartGuard(*game);
    Slide(0, {10});
    EXPECT_EQ(game->elements[0].shownState, 3);
    EXPECT_FALSE(game->solved) << "every element counts";
    Slide(1, {4});
    EXPECT_EQ(game->elements[1].shownState, 1) << "6 away is not near";
    Slide(1, {7});
    EXPECT_TRUE(game->solved);
}

// The positions are written without a drag, so the saved game never got a placed look of its own.
// Look 3 for 162 (2 from the target) and look 1 for 120 (40 away) must therefore be worked out
// from the distance while restoring.
TEST_F(HeightTest, RestoredSlidersShowTheirLookByTheirDistance) {
    ASSERT_TRUE(LoadSliders());
    game->elements[0].position.y = 162;
    game->elements[1].position.y = 120;
    CHeightControlGame restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements[0].position.y, 162.0f);
    EXPECT_EQ(restored.elements[0].shownState, 3);
    EXPECT_EQ(restored.elements[1].shownState, 1);
    EXPECT_FALSE(restored.DeserializeState("not a document"));
}

// ---- gather columns ----

class ColumnsTest : public MovePuzzleTest {
protected:
    // Tokens of the given kinds at the given board points; swaps up to 45 apart.
    bool LoadTokens(const std::vector<std::pair<int, qelVector>>& tokens, int kinds = 2) {
        TWordsDesc desc;
        // The step is the reach of a swap: tokens 30 apart trade places, tokens 70 apart do not.
        desc.step = 45.0f;
        desc.max_count = kinds;
        for (const auto& [kind, at] : tokens) {
            TSpriteStates t = Element({"start", "plain", "over", "placed"}, at);
            // The mutex carries the token's kind. Kinds count from 1; an element of kind 0 is
            // scenery, which the column check skips.
            t.mutex = kind;
            desc.Sprites_Desc_States.push_back(t);
        }
        return LoadBoard(*game, desc);
    }
    void Pick(qelVector at) { Click(*game, kOrigin + at.x + 10.0f, kOrigin + at.y + 10.0f); }
    void Settle() {
        // The mouse is moved off the board first so that no token is left under it, then 60 frames
        // give a glide time to finish.
        Mouse(-50, -50);
        Frames(*game, 60);
    }
    // Held by pointer so that a test looping over cases can replace it with a fresh game before
    // each load.
    std::unique_ptr<CGameGatherColumn> game = std::make_unique<CGameGatherColumn>();
};

TEST_F(ColumnsTest, ColumnsMustBeStraightAndInKindOrder) {
    const struct {
        const char* what;
        std::vector<std::pair<int, qelVector>> tokens;
        bool want;
    } cases[] = {
        {"straight, in order", {{1, {10, 0}}, {1, {10, 30}}, {2, {40, 0}}, {2, {40, 30}}}, true},
        {"bent", {{1, {10, 0}}, {1, {12, 30}}, {2, {40, 0}}, {2, {40, 30}}}, false},
        {"straight, wrong order", {{1, {40, 0}}, {1, {40, 30}}, {2, {10, 0}}, {2, {10, 30}}}, false},
        {"a token at x 0 does not fix the column", {{1, {0, 0}}, {1, {10, 30}}, {2, {40, 0}}}, true},
        {"the next one does", {{1, {0, 0}}, {1, {10, 30}}, {1, {20, 60}}, {2, {40, 0}}}, false},
        {"same column for two kinds", {{1, {10, 0}}, {2, {10, 30}}}, true},
        {"scenery is not looked at", {{0, {99, 0}}, {1, {10, 0}}, {2, {40, 0}}}, true},
    };
    // A column's x is taken from its first token whose x is not 0. Tokens of one kind at x 0 and
    // 10 therefore pass, since 10 fixes the column, while 0, 10 and 20 fail because 20 differs
    // from 10. Kinds must not run from right to left, but two kinds may share one x.
    for (const auto& c : cases) {
        game = std::make_unique<CGameGatherColumn>();
        ASSERT_TRUE(LoadTokens(c.tokens)) << c.what;
        EXPECT_EQ(game->ColumnsAligned(), c.want) << c.what;
    }
}

TEST_F(ColumnsTest, NearTokensSwapByGlidingAndTheLastSwapSolves) {
    // The top row is in order (kind 1 at x 10, kind 2 at x 40) and the bottom row is reversed, so
    // one swap in the bottom row is all the board needs.
    ASSERT_TRUE(LoadTokens({{1, {10, 0}}, {2, {40, 0}}, {2, {10, 30}}, {1, {40, 30}}}));
    EXPECT_EQ(game->words.coeff_swap, 100.0f) << "no glide factor becomes 100";
    Pick({10, 0});
    EXPECT_EQ(game->firstPick, -1) << "clicks in the first 0.3 s are ignored";
    PassStartGuard(*game);
    Pick({10, 0});
    EXPECT_EQ(game->elements[0].shownState, 3);
    Pick({40, 0});
    EXPECT_EQ(game->state, CGameGatherColumn::kGliding);
    // A single frame is enough to leave the start but not to arrive, which shows that the swap
    // glides instead of jumping.
    Frame(*game, false);
    EXPECT_NE(game->elements[0].position, qelVector(10, 0)) << "on its way";
    EXPECT_NE(game->elements[0].position, qelVector(40, 0));
    Settle();
    EXPECT_EQ(game->elements[0].position, qelVector(40, 0));
    EXPECT_EQ(game->elements[1].position, qelVector(10, 0));
    EXPECT_EQ(game->state, CGameGatherColumn::kPicking);
    EXPECT_FALSE(game->solved) << "straight columns in the wrong order";
    // Picks go by place, not by element. After the first swap element 0 stands at (40, 0), so this
    // pair of picks undoes that swap; the swap in the bottom row below then puts kind 1 at x 10
    // and kind 2 at x 40 in both rows.
    Pick({40, 0});
    Pick({10, 0});
    Settle();
    EXPECT_EQ(game->elements[0].position, qelVector(10, 0));
    Pick({10, 30});
    Pick({40, 30});
    Settle();
    EXPECT_TRUE(game->solved);
}

TEST_F(ColumnsTest, AFarOrRepeatedSecondPickBecomesTheFirst) {
    ASSERT_TRUE(LoadTokens({{1, {0, 0}}, {2, {30, 0}}, {2, {100, 0}}}));
    PassStartGuard(*game);
    Pick({0, 0});
    Pick({0, 0});
    EXPECT_EQ(game->firstPick, 0);
    EXPECT_EQ(game->secondPick, -1);
    EXPECT_EQ(game->elements[0].shownState, 2) << "back to plain, then hovered";
    // The first pick stands at x 0, so this token is 100 away, beyond the reach of 45. It takes
    // over as the first pick and the old one drops back to plain. The pick at x 30 is then 70 from
    // the new first and replaces it in the same way.
    Pick({100, 0});
    EXPECT_EQ(game->firstPick, 2) << "70 apart: too far to swap";
    EXPECT_EQ(game->elements[0].shownState, 1);
    EXPECT_EQ(game->state, CGameGatherColumn::kPicking);
    Pick({30, 0});
    EXPECT_EQ(game->firstPick, 1) << "70 apart again";
}

TEST_F(ColumnsTest, ThePositionsAreSaved) {
    ASSERT_TRUE(LoadTokens({{1, {10, 0}}, {2, {40, 0}}}));
    // No token was loaded at (70, 5), so finding it in the restored game proves that it came from
    // the saved text and not from the board's description.
    game->elements[0].position = qelVector(70, 5);
    CGameGatherColumn restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements[0].position, qelVector(70, 5));
    EXPECT_EQ(restored.elements[1].position, qelVector(40, 0));
}

// ---- gear train ----

class GearsTest : public MovePuzzleTest {
protected:
    void SetUp() override {
        MovePuzzleTest::SetUp();
        // Gears centred on their position: 40 and 60 wide; a spot marker 4 wide.
        MakeSprite("gear40", 40, 40);
        // With the hot spot in the middle a gear's position is its centre, so mouse points need no
        // offset and the distance between two positions is the distance between centres.
        sprites["gear40"]->hotX = sprites["gear40"]->hotY = 20.0f;
        MakeSprite("gear60", 60, 60);
        sprites["gear60"]->hotX = sprites["gear60"]->hotY = 30.0f;
        MakeSprite("spot", 4, 4);
        sprites["spot"]->hotX = sprites["spot"]->hotY = 2.0f;
    }
    // Spots at the x given on y 200; gears (40 wide unless listed as 60) waiting at y 0, x = 50, 150, ...
    bool LoadGears(const std::vector<float>& spotXs, std::vector<bool> big, std::vector<qelVector> limits) {
        TWordsDesc desc;
        // Each limit is a pair, least and greatest overlap. With {2, 6} two gears mesh when they
        // overlap by 2 to 6, and more than 6 jams.
        desc.points = std::move(limits);
        for (float x : spotXs) {
            TSpriteStates s = Element({"spot"}, {x, 200});
            // Mutex 1 marks an element as a spot; the gears below are left without it.
            s.mutex = 1;
            desc.Sprites_Desc_States.push_back(s);
        }
        // The gears go in after the spots, so gear i is the element at the number of spots plus i.
        // DropGear, Gear and the tests that index elements directly depend on this order. The
        // length of the list sets how many gears there are.
        for (size_t i = 0; i < big.size(); ++i)
            desc.Sprites_Desc_States.push_back(
                Element({big[i] ? "gear60" : "gear40"}, {50.0f + 100.0f * static_cast<float>(i), 0}));
        return LoadBoard(*game, desc);
    }
    // Drags gear i (counted after the spots) by its centre and drops it at the board point.
    void DropGear(int i, qelVector at) {
        const TTemplateElement& g = game->elements[game->spots.size() + static_cast<size_t>(i)];
        // The gear is grabbed exactly at its centre, so the point where the mouse lets go is also
        // the point its centre is dropped at.
        Mouse(kOrigin + g.position.x, kOrigin + g.position.y);
        Frame(*game, true);
        Mouse(kOrigin + at.x, kOrigin + at.y);
        Frame(*game, true);
        Frame(*game, false);
    }
    qelVector Gear(int i) { return game->elements[game->spots.size() + static_cast<size_t>(i)].position; }
    std::unique_ptr<CGears> game = std::make_unique<CGears>();
};

TEST_F(GearsTest, ADropSnapsOntoTheNearestFreeSpotWhereTheGearDoesNotJam) {
    // Overlap of two 40-wide gears = 40 - distance; more than 6 jams.
    const struct {
        const char* what;
        std::vector<float> spots;
        qelVector standing; // where the other gear stands
        qelVector drop;
        qelVector want;
    } cases[] = {
        {"the nearest spot", {100, 300, 500}, {500, 200}, {120, 190}, {100, 200}},
        {"far from every spot still the nearest", {100, 300, 500}, {500, 200}, {900, 600}, {300, 200}},
        {"the nearest jams: the next", {60, 30, 300}, {60, 200}, {28, 200}, {300, 200}},
        {"an overlap of exactly 6 does not jam", {94, 300}, {128, 200}, {90, 200}, {94, 200}},
    };
    // In the third case the drop at 28 is nearest to spot 30, but the gear standing at 60 would be
    // 30 away, an overlap of 10, which jams. Spot 60 comes next and is taken, so the gear lands on
    // 300. In the last case 128 - 94 = 34 gives an overlap of exactly 6, which is still allowed.
    for (const auto& c : cases) {
        game = std::make_unique<CGears>();
        ASSERT_TRUE(LoadGears(c.spots, {false, false}, {{2, 6}})) << c.what;
        // This is gear 0, put in place without a drop so that no snapping can move it. Gear 1 is
        // the one dragged.
        game->elements[c.spots.size()].position = c.standing;
        DropGear(1, c.drop);
        EXPECT_EQ(Gear(1), c.want) << c.what;
    }
}

TEST_F(GearsTest, AGearThatJamsEverywhereGoesBackToWhereItWasPicked) {
    ASSERT_TRUE(LoadGears({100, 120}, {false, false}, {{2, 6}}));
    // Gear 0 stands halfway between the spots, 10 from each, so a gear on either one would overlap
    // it by 30. Gear 1 has nowhere to go and returns to its waiting place at (150, 0).
    game->elements[2].position = qelVector(110, 200);
    DropGear(1, {100, 200});
    EXPECT_EQ(Gear(1), qelVector(150, 0));
    EXPECT_TRUE(game->elements[3].visible);
    EXPECT_EQ(game->dragged, nullptr);
}

TEST_F(GearsTest, TheChainMustRunFromTheFirstSpotToTheLastThroughMeshingGears) {
    const struct {
        const char* what;
        std::vector<float> spots;
        std::vector<qelVector> gears; // where each 40-wide gear stands
        std::vector<qelVector> limits;
        bool want;
    } cases[] = {
        {"first to last", {0, 36, 72}, {{0, 200}, {36, 200}, {72, 200}}, {{2, 6}}, true},
        {"a gap", {0, 36, 80}, {{0, 200}, {36, 200}, {80, 200}}, {{2, 6}}, false},
        {"first spot empty", {0, 36, 72}, {{5, 0}, {36, 200}, {72, 200}}, {{2, 6}}, false},
        {"too tight", {0, 30, 72}, {{0, 200}, {30, 200}, {72, 200}}, {{2, 6}}, false},
        {"limits are inclusive", {0, 38, 72}, {{0, 200}, {38, 200}, {72, 200}}, {{2, 6}}, true},
        {"no limits: never complete", {0, 36, 72}, {{0, 200}, {36, 200}, {72, 200}}, {}, false},
    };
    // Spots 36 apart give an overlap of 4, inside 2 to 6. The gap from 36 to 80 is 44, so those
    // gears do not touch, and 30 apart overlaps by 10. The inclusive case meets both ends at once:
    // 38 apart overlaps by 2 and 34 apart by 6.
    for (const auto& c : cases) {
        game = std::make_unique<CGears>();
        ASSERT_TRUE(LoadGears(c.spots, std::vector<bool>(c.gears.size(), false), c.limits)) << c.what;
        for (size_t i = 0; i < c.gears.size(); ++i)
            game->elements[c.spots.size() + i].position = c.gears[i];
        EXPECT_EQ(game->IsChainComplete(), c.want) << c.what;
    }
}

TEST_F(GearsTest, TheChainMayVisitTheSpotsInAnyOrder) {
    // Spots listed at x 0, 72, 36 and 108 (the last): the chain runs through the third, then the second.
    ASSERT_TRUE(LoadGears({0, 72, 36, 108}, {false, false, false, false}, {{2, 6}}));
    game->elements[4].position = qelVector(0, 200);
    game->elements[5].position = qelVector(36, 200);
    game->elements[6].position = qelVector(72, 200);
    // The drop at 105 is 3 from the spot at 108. There the gear overlaps the one at 72 by 4, so it
    // snaps without jamming and closes the chain, with all neighbours 36 apart.
    DropGear(3, {105, 200});
    EXPECT_EQ(Gear(3), qelVector(108, 200));
    EXPECT_TRUE(game->solved);
    EXPECT_EQ(game->GearOnSpot(4), nullptr) << "past the spots";
    EXPECT_EQ(game->GearOnSpot(-1), nullptr);
}

// The single spot is both first and last and has a gear on it, yet the board stays unsolved,
// because without limits no chain counts as complete.
TEST_F(GearsTest, WithoutLimitsAnyDropSucceedsAndThePositionsAreSaved) {
    ASSERT_TRUE(LoadGears({100}, {true}, {}));
    DropGear(0, {400, 400});
    EXPECT_EQ(Gear(0), qelVector(100, 200));
    EXPECT_FALSE(game->solved);
    CGears restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.elements[1].position, qelVector(100, 200));
    EXPECT_EQ(restored.spots, (std::vector<int>{0}));
}

// ---- lift ----

class LiftTest : public MovePuzzleTest {
protected:
    void SetUp() override {
        MovePuzzleTest::SetUp();
        // The track: a strip 10 wide from y 0 to 100 the handle may move in, of which it may stay from
        // y 20 on; a side arm at y 60 to 70 running to x 40.
        MakeSprite("move", 50, 100, [](int x, int y) { return x < 10 || (y >= 60 && y < 70 && x < 40); });
        // The staying area is smaller than the track at two ends: the shaft stops at y 20 instead
        // of 0, and the arm at x 30 instead of 40. A step off the track is refused, but a step
        // into these strips ends the drag.
        MakeSprite("stay", 50, 100,
                   [](int x, int y) { return (x < 10 && y >= 20) || (y >= 60 && y < 70 && x < 30); });
        MakeSprite("knob", 6, 6);
        sprites["knob"]->hotX = sprites["knob"]->hotY = 3.0f;
    }
    // Car, track at (0, 0) and handle at (5, 90) with the solving height given.
    bool LoadLift(float minHeight, bool fullTrack = true, bool fullHandle = true) {
        TWordsDesc desc;
        TSpriteStates car = Element({"start"}, {5, 90});
        // The mutex gives each element its part: 1 the car, 2 the track, 3 the handle.
        car.mutex = 1;
        // The third picture of the track is its staying area, and the third of the handle is its
        // look while held. Leaving either out gives the two-picture boards that switch the game
        // off. The track stands at (0, 0), so a pixel of its pictures is also a board point.
        TSpriteStates track = Element(fullTrack ? std::vector<std::string>{"move", "move", "stay"}
                                                : std::vector<std::string>{"move", "move"},
                                      {0, 0});
        track.mutex = 2;
        TSpriteStates handle = Element(fullHandle ? std::vector<std::string>{"knob", "knob", "plain"}
                                                  : std::vector<std::string>{"knob", "knob"},
                                       {5, 90});
        handle.mutex = 3;
        // Smaller y is higher up, so the lift is solved once the handle's y falls below this
        // number.
        handle.min_height = minHeight;
        desc.Sprites_Desc_States = {car, track, handle};
        return LoadBoard(*game, desc);
    }
    // Grabs the handle and moves the mouse by the steps given, each from where the handle stands.
    void Pull(const std::vector<qelVector>& steps, bool letGo = true) {
        // A reference, not a copy: each step below starts from where the handle stands after the
        // one before, so a refused step does not add to the next.
        const TTemplateElement& h = *game->handle;
        Mouse(kOrigin + h.position.x, kOrigin + h.position.y);
        Frame(*game, false);
        Frame(*game, true);
        for (const qelVector& d : steps) {
            Mouse(kOrigin + h.position.x + d.x, kOrigin + h.position.y + d.y);
            Frame(*game, true);
        }
        // Leaving the button down lets a test look at the game in the middle of a drag, before
        // letting go changes the held look.
        if (letGo)
            Frame(*game, false);
    }
    std::unique_ptr<CLift> game = std::make_unique<CLift>();
};

// The axis with the larger movement wins and the other is dropped. The cut to 13 sets in at 14,
// not just above 13: 13.9 passes unchanged while 14 becomes 13. The sign is kept, so -30 becomes
// -13.
TEST(LiftSteps, AMoveKeepsTheNearestAxisAndAtMostThirteen) {
    const struct {
        qelVector delta;
        qelVector want;
    } cases[] = {
        {{0, -5}, {0, -5}}, {{3, -20}, {0, -13}},  {{-30, 4}, {-13, 0}}, {{13.9f, 2}, {13.9f, 0}},
        {{14, 1}, {13, 0}}, {{-9, -10}, {0, -10}}, {{10, 9}, {10, 0}},   {{0, 40}, {0, 13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLift::AxisStep(c.delta), c.want) << c.delta.x << ", " << c.delta.y;
}

TEST_F(LiftTest, TheHandleMovesAlongTheTrackAndTheCarFollows) {
    ASSERT_TRUE(LoadLift(30));
    // From (5, 90) the first step counts as -10 in y and gives 80, the second gives 70. The third
    // is cut to 13 in x and would reach (18, 70), but the arm covers y 60 to 69 only, so the
    // handle stays.
    Pull({{6, -10}, {0, -10}, {20, 0}}, false);
    EXPECT_EQ(game->handle->position, qelVector(5, 70)) << "diagonal: along y only; off the track: refused";
    EXPECT_EQ(game->car->position, qelVector(5, 70));
    EXPECT_EQ(game->handle->shownState, 2);
    Frame(*game, false);
    EXPECT_EQ(game->handle->shownState, 1);
    EXPECT_EQ(game->held, nullptr);
    EXPECT_FALSE(game->solved);
}

TEST_F(LiftTest, AboveTheSolvingHeightTheLiftIsSolvedButPastTheStayingAreaTheDragEnds) {
    ASSERT_TRUE(LoadLift(30));
    // Five steps of 13 lift the handle from 90 to 25, above the solving height of 30 and still
    // inside the staying area. The lift is solved while the button is still down.
    Pull({{0, -13}, {0, -13}, {0, -13}, {0, -13}, {0, -13}}, false);
    EXPECT_EQ(game->handle->position, qelVector(5, 25));
    EXPECT_TRUE(game->solved);

    game = std::make_unique<CLift>();
    ASSERT_TRUE(LoadLift(10));
    // A sixth step reaches y 12, short of the solving height of 10 but past the end of the staying
    // area at 20. The handle jumps home at once, while the car stays at 12 and sinks from there by
    // itself.
    Pull({{0, -13}, {0, -13}, {0, -13}, {0, -13}, {0, -13}, {0, -13}}, false);
    EXPECT_EQ(game->handle->position, qelVector(5, 90)) << "y 12 is on the track but not in its staying area";
    EXPECT_EQ(game->held, nullptr);
    EXPECT_TRUE(game->sinking);
    EXPECT_EQ(game->car->position, qelVector(5, 12));
    EXPECT_FALSE(game->solved);
    int frames = 0;
    // The bound of 100 keeps a car that does not come to rest from hanging the test. It sinks 80,
    // from 12 to 92, and the exact count of 41 frames pins both its speed and the moment it stops.
    while (game->sinking && frames < 100) {
        Frame(*game, false);
        ++frames;
    }
    EXPECT_EQ(game->car->position, qelVector(5, 92)) << "it rests two below its home";
    EXPECT_EQ(frames, 41);
}

TEST_F(LiftTest, TheSideArmEndsWhereItsStayingAreaEnds) {
    const struct {
        std::vector<qelVector> steps;
        qelVector handle;
        bool sinking;
    } cases[] = {
        {{{13, 0}}, {18, 65}, false},           {{{13, 0}, {11, 0}}, {29, 65}, false},
        {{{13, 0}, {12, 0}}, {5, 90}, true},    // x 30 is on the track, past where the handle may stay
        {{{13, 0}, {0, -13}}, {18, 65}, false}, // off the track: refused
        {{{-13, 0}}, {5, 65}, false},
    };
    for (const auto& c : cases) {
        game = std::make_unique<CLift>();
        ASSERT_TRUE(LoadLift(0));
        // The handle starts inside the arm without being dragged there. When a drag ends by
        // sinking it goes to (5, 90), where it was loaded, not back to this point.
        game->handle->position = qelVector(5, 65);
        // From x 5 a step of 13 gives 18; 11 more gives 29, the last whole x of the staying area,
        // and 12 more gives 30, which ends the drag. A step left would give -8, off the track, and
        // is refused.
        Pull(c.steps, false);
        EXPECT_EQ(game->handle->position, c.handle) << testing::PrintToString(c.steps.size());
        EXPECT_EQ(game->sinking, c.sinking) << testing::PrintToString(c.steps.size());
    }
}

TEST_F(LiftTest, ATrackOrHandleWithTwoPicturesDisablesTheGame) {
    for (bool fullTrack : {true, false}) {
        game = std::make_unique<CLift>();
        // One pass shortens the handle's pictures and the other the track's. The solving height of
        // 100 lies below the handle's start at 90, so a running game would be solved by the pull;
        // staying unsolved shows that the game is off.
        ASSERT_TRUE(LoadLift(100, fullTrack, !fullTrack));
        EXPECT_FALSE(game->enabled);
        Pull({{0, -13}});
        EXPECT_EQ(game->handle->position, qelVector(5, 90));
        EXPECT_FALSE(game->solved);
    }
}

TEST_F(LiftTest, ThePositionsAreSaved) {
    ASSERT_TRUE(LoadLift(0));
    Pull({{0, -13}});
    CLift restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_EQ(restored.handle->position, qelVector(5, 77));
    EXPECT_EQ(restored.car->position, qelVector(5, 77));
}

// ---- ring fitting ----

class RingsTest : public MovePuzzleTest {
protected:
    using Game = CGameInsertShapeInPoint;
    // Shapes on the corners of a diamond about (100, 100) with radius 100; a ring of four points with a
    // capture radius of 10 centred at (400, 400), its first point 50 to the right; a ring of the points
    // given that takes no part.
    bool LoadRings(int extraPoints = 0) {
        TWordsDesc desc;
        for (const qelVector& at :
             {qelVector(200, 100), qelVector(100, 200), qelVector(0, 100), qelVector(100, 0)}) {
            TSpriteStates shape = Element({"start"}, at);
            shape.mutex = 1;
            desc.Sprites_Desc_States.push_back(shape);
        }
        TSpriteStates ring = Element({"start", "plain", "placed"}, {400, 400});
        // For a ring, mutex 2 marks the element, first_state is its number of points, min_length
        // its capture radius and need_position its first point. The ring's radius follows from the
        // last: 450 - 400 = 50.
        ring.mutex = 2;
        ring.first_state = 4;
        ring.min_length = 10.0f;
        ring.need_position = qelVector(450, 400);
        desc.Sprites_Desc_States.push_back(ring);
        if (extraPoints > 0) {
            TSpriteStates other = ring;
            other.first_state = extraPoints;
            other.position = qelVector(600, 600);
            desc.Sprites_Desc_States.push_back(other);
        }
        return LoadBoard(*game, desc);
    }
    int Covered() const {
        int n = 0;
        for (const TTemplateElement& e : game->elements)
            n += e.mutex == 1 && e.accept_good_state;
        return n;
    }
    // Presses at a board point, moves to another with the button held and lets go there.
    void DragOnBoard(qelVector from, qelVector to) {
        Mouse(kOrigin + from.x, kOrigin + from.y);
        // A frame with the button up comes first, so the part is under the mouse before the press.
        Frame(*game, false);
        Frame(*game, true);
        Mouse(kOrigin + to.x, kOrigin + to.y);
        Frame(*game, true);
        Frame(*game, false);
    }
    std::unique_ptr<Game> game = std::make_unique<Game>();
};

TEST_F(RingsTest, ARingIsLaidOutEvenlyThroughItsFirstPoint) {
    ASSERT_TRUE(LoadRings());
    ASSERT_EQ(game->rings.size(), 1u);
    const Game::TRing& ring = game->rings[0];
    // The centre is kept as point 0, so a ring of four has five entries and the loops over outer
    // points start at 1. The outer points follow by quarter turns from the first; they are
    // calculated, hence the small tolerance.
    ASSERT_EQ(ring.points.size(), 5u);
    const qelVector want[] = {{400, 400}, {450, 400}, {400, 450}, {350, 400}, {400, 350}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(ring.points[i].position.x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(ring.points[i].position.y, want[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(ring.points[0].sprites, (std::vector<qelSprite*>{sprites["start"].get()}));
    EXPECT_EQ(ring.points[1].sprites,
              (std::vector<qelSprite*>{sprites["plain"].get(), sprites["placed"].get()}));
    EXPECT_EQ(Game::HitPart(ring, {405, 405}), 0);
    // The result tells the kind of part, not its index: 0 for the centre, 1 for an outer point, -1
    // for neither. This place is 9 from the fourth outer point and still gives 1.
    EXPECT_EQ(Game::HitPart(ring, {400, 359}), 1);
    EXPECT_EQ(Game::HitPart(ring, {420, 420}), -1);
}

TEST_F(RingsTest, ADropSnapsOnlyOntoExactlyAsManyFreeShapesAsPoints) {
    const struct {
        const char* what;
        qelVector centre, through;
        int preCovered; // shapes already covered before the drop
        bool placed;
    } cases[] = {
        {"fits", {100, 100}, {200, 100}, 0, true},
        {"turned and grown a little: within the capture radius", {104, 98}, {206, 103}, 0, true},
        {"one point too far", {100, 100}, {212, 100}, 0, false},
        {"only three free shapes", {100, 100}, {200, 100}, 1, false},
        {"every point near the same shape counts it once", {200, 100}, {202, 100}, 0, false},
    };
    // In the second case the points land about 6.7, 1, 7.3 and 9.8 from their shapes, all within
    // 10. In the third the radius is 112, which leaves them 12 outside. In the last the radius is
    // 2, so all four points find the one shape at (200, 100), and one shape is too few for four
    // points.
    for (const auto& c : cases) {
        game = std::make_unique<Game>();
        ASSERT_TRUE(LoadRings()) << c.what;
        for (int i = 0; i < c.preCovered; ++i)
            game->elements[static_cast<size_t>(i)].accept_good_state = true;
        Game::TRing& ring = game->rings[0];
        // The centre is moved first because LayOut receives only the first point and spreads the
        // others around the centre as it stands.
        Game::MoveTo(ring, c.centre);
        Game::LayOut(ring, c.through);
        game->Drop(ring);
        EXPECT_EQ(ring.placed, c.placed) << c.what;
        EXPECT_EQ(Covered(), c.placed ? 4 : c.preCovered) << c.what;
        if (c.placed) {
            // Snapping corrects the centre too: the ring dropped around (104, 98) ends exactly at
            // (100, 100).
            EXPECT_EQ(ring.points[0].position, qelVector(100, 100)) << c.what;
            for (size_t i = 1; i < 5; ++i)
                EXPECT_EQ(ring.points[i].snapped, 1) << c.what;
        }
    }
}

TEST_F(RingsTest, DraggingMovesByTheCentreAndTurnsByAPointAndPickingUpFreesTheShapes) {
    ASSERT_TRUE(LoadRings(2));
    ASSERT_EQ(game->rings.size(), 2u);
    EXPECT_TRUE(game->rings[1].points.empty()) << "two points make no ring";
    DragOnBoard({400, 400}, {100, 100});
    EXPECT_EQ(game->rings[0].points[0].position, qelVector(400, 400)) << "input waits 0.7 s";
    PassStartGuard(*game);
    // The whole ring moves with its centre and keeps its radius of 50, so its points are 50 short
    // of the shapes and nothing snaps. The next drag pulls the first point from (150, 100) to
    // (100, 0), which doubles the radius and turns the ring a quarter, putting the points on all
    // four shapes.
    DragOnBoard({400, 400}, {100, 100});
    EXPECT_EQ(game->rings[0].points[0].position, qelVector(100, 100));
    EXPECT_FALSE(game->rings[0].placed);
    DragOnBoard({150, 100}, {100, 0});
    EXPECT_TRUE(game->rings[0].placed);
    // The second ring has no points and is not placed, yet it does not hold up the solution.
    EXPECT_TRUE(game->solved);
    Mouse(kOrigin + 100, kOrigin + 100);
    Frame(*game, false);
    Frame(*game, true);
    EXPECT_EQ(Covered(), 0) << "picking up frees the shapes at once";
    EXPECT_TRUE(game->solved) << "the flag waits for the next drop";
    Frame(*game, false);
    EXPECT_TRUE(game->solved) << "dropped where it was: it snaps again";
    EXPECT_EQ(Covered(), 4);
}

TEST_F(RingsTest, ThePlacedRingsAreSavedAndSnapAgain) {
    ASSERT_TRUE(LoadRings());
    PassStartGuard(*game);
    DragOnBoard({400, 400}, {100, 100});
    // The first point is let go about 2.2 from the shape at (100, 0), inside the capture radius,
    // so what gets saved is a ring that has already snapped.
    DragOnBoard({150, 100}, {101, 2});
    ASSERT_TRUE(game->rings[0].placed);
    Game restored;
    ASSERT_TRUE(Restore(*game, restored));
    EXPECT_TRUE(restored.rings[0].placed);
    EXPECT_EQ(restored.rings[0].points[0].position, qelVector(100, 100));
    int covered = 0;
    for (const TTemplateElement& e : restored.elements)
        covered += e.mutex == 1 && e.accept_good_state;
    EXPECT_EQ(covered, 4);
    EXPECT_FALSE(restored.solved) << "reading does not decide; the next drop does";
}

} // namespace
