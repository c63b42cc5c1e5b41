// The pieces of a mini-games-mode level: the line the player orders by swapping two pieces, and the run
// that carries them one a step to their places, reaching the goal only when every piece arrives at its own.
#include "scenes/mini_game_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three pieces set out as C, A, B whose places are 2, 0, 1.
std::vector<TMiniGamePiece> ThreePieces() {
    return {{"C", 2}, {"A", 0}, {"B", 1}};
}

// Runs until the run ends or `steps` steps have passed; the outcome and the pieces that arrived.
std::pair<int, int> RunSteps(CMiniGamePieceRun& run, int steps) {
    run.Begin();
    int outcome = CMiniGamePieceRun::Going;
    for (int i = 0; i < steps && outcome == CMiniGamePieceRun::Going; ++i)
        outcome = run.Advance(CMiniGamePieceRun::kStepSeconds);
    return {outcome, run.Arrived()};
}

TEST(MiniGamePieces, ARunReachesTheGoalOnlyWithEveryPieceInItsPlace) {
    const struct {
        std::vector<int> order; // piece numbers along the line
        int outcome;
        int arrived; // pieces that arrived when the run ended
    } cases[] = {
        {{1, 2, 0}, CMiniGamePieceRun::Reached, 3}, // A, B, C: each at its own place
        {{2, 1, 0}, CMiniGamePieceRun::Failed, 1},  // B first: it belongs at the middle place
        {{0, 1, 2}, CMiniGamePieceRun::Failed, 1},  // C first: it belongs at the last place
        {{1, 0, 2}, CMiniGamePieceRun::Failed, 2},  // A right, then C at B's place
    };
    for (const auto& c : cases) {
        CMiniGamePieceRun run;
        run.Reset(ThreePieces());
        ASSERT_TRUE(run.SetOrder(c.order));
        const auto [outcome, arrived] = RunSteps(run, 10);
        EXPECT_EQ(outcome, c.outcome) << c.order[0] << c.order[1] << c.order[2];
        EXPECT_EQ(arrived, c.arrived) << c.order[0] << c.order[1] << c.order[2];
        EXPECT_FALSE(run.Running()) << "an ended run goes no further";
    }
}

TEST(MiniGamePieces, PiecesArriveOneAStep) {
    CMiniGamePieceRun run;
    run.Reset(ThreePieces());
    ASSERT_TRUE(run.SetOrder({1, 2, 0}));
    EXPECT_EQ(run.Advance(1.0f), CMiniGamePieceRun::Going) << "no run before Begin";
    EXPECT_EQ(run.Arrived(), 0);
    run.Begin();
    EXPECT_EQ(run.Advance(CMiniGamePieceRun::kStepSeconds * 0.5f), CMiniGamePieceRun::Going);
    EXPECT_EQ(run.Arrived(), 0);
    EXPECT_EQ(run.Advance(CMiniGamePieceRun::kStepSeconds * 0.6f), CMiniGamePieceRun::Going);
    EXPECT_EQ(run.Arrived(), 1);
    EXPECT_EQ(run.RowText(0), L"A: in place");
    EXPECT_EQ(run.RowText(1), L"B") << "not arrived yet";
    // A long frame brings the rest at once.
    EXPECT_EQ(run.Advance(CMiniGamePieceRun::kStepSeconds * 3.0f), CMiniGamePieceRun::Reached);
    EXPECT_EQ(run.RowText(2), L"C: in place");
}

TEST(MiniGamePieces, SwapsChangeTheLineOnlyWhilePreparing) {
    CMiniGamePieceRun run;
    run.Reset(ThreePieces());
    EXPECT_EQ(run.Order(), (std::vector<int>{0, 1, 2})) << "the level's own order";
    EXPECT_EQ(run.RowText(0), L"C");
    EXPECT_TRUE(run.Swap(0, 1));
    EXPECT_EQ(run.Order(), (std::vector<int>{1, 0, 2}));
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 0}, {-1, 1}, {0, 3}, {2, -1}})
        EXPECT_FALSE(run.Swap(a, b)) << a << "," << b;
    EXPECT_EQ(run.Order(), (std::vector<int>{1, 0, 2}));
    run.Begin();
    EXPECT_FALSE(run.Swap(1, 2)) << "a going run keeps its line";
    EXPECT_EQ(run.Order(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(run.Advance(CMiniGamePieceRun::kStepSeconds * 2.0f), CMiniGamePieceRun::Failed);
    EXPECT_EQ(run.RowText(1), L"C: wrong place");
    EXPECT_TRUE(run.Swap(1, 2)) << "after the run the line is prepared again";
}

TEST(MiniGamePieces, ASavedOrderIsTakenOnlyWhenItHoldsEachPieceOnce) {
    CMiniGamePieceRun run;
    run.Reset(ThreePieces());
    for (const std::vector<int>& bad :
         {std::vector<int>{0, 1}, {0, 1, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1, 2, 0}})
        EXPECT_FALSE(run.SetOrder(bad));
    EXPECT_EQ(run.Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(run.SetOrder({2, 0, 1}));
    EXPECT_EQ(run.RowText(0), L"B");
    // A new level start sets the pieces out anew.
    run.Reset(ThreePieces());
    EXPECT_EQ(run.Order(), (std::vector<int>{0, 1, 2}));
}

TEST(MiniGamePieces, ALevelWithoutPiecesNeverEndsItsRunByItself) {
    CMiniGamePieceRun run;
    run.Reset({});
    run.Begin();
    EXPECT_EQ(run.Advance(100.0f), CMiniGamePieceRun::Going);
    EXPECT_EQ(run.RowText(0), L"");
}

} // namespace
