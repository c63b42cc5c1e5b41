// The board puzzles' rules at their boundaries, as tables: the relief's reading of its eighth turns, the
// clock's twelve sectors, the dials' ranges across the zero direction and their normalising, the boxes a
// click turns, the lock's code text, and the bars' crossings and contact distances.
#include "half_turn.h"
#include "minigames/bars_door.h"
#include "minigames/bas_relief.h"
#include "minigames/box_rotate.h"
#include "minigames/clock_game.h"
#include "minigames/combination_lock.h"
#include "minigames/dials_door.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(BoardRules, ReliefReadsItsEighthTurnsInWholeDegrees) {
    // The angles the relief reaches from 0 by its own steps, and how they read: the odd eighths read one
    // degree short, and the eighth step brings the angle back to a reading of 0.
    CBasRelief relief;
    relief.elements.resize(1);
    const std::vector<int> expected = {0, 44, 90, 134, 180, 224, 270, 314, 0, 44};
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(ReliefDegrees(relief.elements[0].current_angle), expected[k]) << "after " << k << " steps";
        relief.RotateKind(0);
    }
    // The other way round: one step back from 0 is seven forwards.
    relief.elements[0].current_angle = 0.0f;
    relief.elements[0].rotate = 1.0f;
    relief.RotateKind(0);
    EXPECT_EQ(ReliefDegrees(relief.elements[0].current_angle), 314);
    // The starting angles of the data read the same way as the steps.
    const struct {
        int firstAngle;
        int reads;
    } starts[] = {{0, 0}, {45, 44}, {90, 90}, {135, 134}, {225, 224}, {315, 314}};
    for (const auto& s : starts)
        EXPECT_EQ(ReliefDegrees(static_cast<float>(s.firstAngle) * kPi / 180.0f), s.reads) << s.firstAngle;
    // 6.283185 is below a full turn, yet reads 360 - 360 = 0.
    EXPECT_EQ(ReliefDegrees(6.283185f), 0);
}

TEST(BoardRules, ReliefKindAboveTheElementCountTurnsNothing) {
    CBasRelief relief;
    relief.elements.resize(2);
    relief.elements[0].mutex = 3; // a kind number above the two elements
    relief.elements[1].mutex = 1;
    relief.RotateKind(3);
    EXPECT_EQ(relief.elements[0].current_angle, 0.0f);
    relief.RotateKind(1);
    EXPECT_NEAR(relief.elements[1].current_angle, 0.7853982f, 1e-6f);
    EXPECT_EQ(relief.elements[0].current_angle, 0.0f);
}

TEST(BoardRules, ClockSectorsAreTwelfthsCentredOnTheirDirections) {
    const qelVector centre(200, 200);
    const struct {
        float degrees; // from +x towards +y (down on the screen)
        int position;
    } cases[] = {{0, 3},  {14, 3},  {-14, 3},  {16, 4},   {-16, 2},   {30, 4},    {44, 4},  {46, 5},
                 {90, 6}, {180, 9}, {-90, 12}, {270, 12}, {-104, 12}, {-106, 11}, {130, 7}, {-140, 10}};
    for (const auto& c : cases) {
        const float a = c.degrees * kPi / 180.0f;
        const qelVector at(centre.x + 100.0f * std::cos(a), centre.y + 100.0f * std::sin(a));
        EXPECT_EQ(ClockPositionOf(at, centre), c.position) << c.degrees << " degrees";
    }
}

TEST(BoardRules, DialRangesReachAcrossTheZeroDirection) {
    const struct {
        float degrees;
        int wanted;
        float lo, hi;
        bool right;
    } cases[] = {
        {355.5f, 0, -10, 10, true},  {5.5f, 0, -10, 10, true},    {15.5f, 0, -10, 10, false},
        {350.5f, 0, -10, 10, true},  {349.5f, 0, -10, 10, false}, {10.5f, 0, -10, 10, true},
        {11.5f, 0, -10, 10, false},  {0.5f, 0, -10, 10, true},    {272.5f, 270, -5, 5, true},
        {276.5f, 270, -5, 5, false}, {90.5f, 90, 0, 0, true},     {91.5f, 90, 0, 0, false},
        {300.5f, 0, -10, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDialRight(c.degrees * kPi / 180.0f, c.wanted, c.lo, c.hi), c.right) << c.degrees;
}

TEST(BoardRules, DialAnglesAreNormalisedIntoOneTurnInHundredths) {
    const struct {
        float in;
        float out;
    } cases[] = {{0.0f, 0.0f},   {1.234f, 1.23f},     {7.0f, 0.71f},
                 {13.0f, 0.43f}, {-0.5f, 5.7831855f}, {-7.0f, 5.5731855f}};
    for (const auto& c : cases) {
        float angle = c.in;
        NormalizeDialAngle(angle);
        EXPECT_NEAR(angle, c.out, 1e-4f) << c.in;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 6.2831855f);
    }
}

TEST(BoardRules, ABoxTurnsWithItsNeighboursTowardsTheBoardsOuterSides) {
    const struct {
        int box, count;
        std::vector<int> group;
    } cases[] = {
        {6, 16, {6, 7, 2}},                   // row 1, column 2: right neighbour and the one above
        {5, 16, {5, 4, 1}},                   // row 1, column 1: left and above
        {9, 16, {9, 8, 13}},                  // row 2, column 1: left and below
        {10, 16, {10, 11, 14}}, {0, 16, {0}}, // corners turn alone
        {3, 16, {3}},           {12, 16, {12}},
        {15, 16, {15}},         {1, 16, {1, 0}}, // an edge box has no outer vertical neighbour
        {4, 16, {4, 0}},        {0, 10, {0}},    // ten boxes read as two columns
        {3, 10, {3}},           {-1, 16, {}},
        {16, 16, {}},           {0, 3, {}}, // fewer than four boxes: no columns
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxTurnGroup(c.box, c.count), c.group) << "box " << c.box << " of " << c.count;
}

TEST(BoardRules, ALockCodeIsTheLeadingNumberOfEachPiece) {
    const struct {
        const char* text;
        std::vector<int> code;
    } cases[] = {{"3|1|4", {3, 1, 4}},    {"", {}},       {"7", {7}},
                 {"12a|x|7", {12, 0, 7}}, {"3|", {3, 0}}, {" 5| 6", {5, 6}}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseLockCode(c.text), c.code) << '"' << c.text << '"';
}

TEST(BoardRules, BarsCrossWhereTheirLinesMeetInsideBothBoxes) {
    const struct {
        qelVector a1, a2, b1, b2;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},  // an X
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true},  // end to end at a corner
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},   // parallel
        {{0, 0}, {10, 0}, {20, -5}, {20, 5}, false}, // the lines meet past the first bar's end
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false},   // past the second bar's end
        {{0, 0}, {0, 10}, {-5, 5}, {5, 5}, true},    // upright and level
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarsCross(c.a1, c.a2, c.b1, c.b2), c.cross)
            << c.a1.x << "," << c.a1.y << " " << c.b1.x << "," << c.b1.y;
    // A contact is measured from the bar's whole line, also beyond its ends.
    EXPECT_FLOAT_EQ(DistanceFromLine({50, 3}, {0, 0}, {10, 0}), 3.0f);
    EXPECT_FLOAT_EQ(DistanceFromLine({5, -4}, {0, 0}, {10, 0}), 4.0f);
}

} // namespace
