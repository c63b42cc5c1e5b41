// The magic circles: rings of a step count that turn with the mouse around their centres, settle onto
// the nearest step, are solved against ring 0 within the snapped angles' precision, turn a partner the
// other way, refuse a ring without steps and keep their angles through a save.
#include "half_turn.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigame_core/mini_game_state.h"
#include "minigames/magic_circles.h"
#include "schemas/shared_values.h"

#include <cmath>

namespace {

// These tests drive the circles game with boards of a few concentric rings, each described by its
// step count, opening step and wanted offset from ring 0. Some tests play whole frames with the
// mouse pressed, moved and released, then read the angles, the turn mode and the solved flag.
// Others write the angles or the active ring directly and call a single method, so that its
// arithmetic is checked without the frame loop. The angles are radians, and comparisons allow for
// settled angles being cut to hundredths.
class MagicCirclesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        // Rings 100 across, turned about their middle; the hole in the middle is not theirs.
        for (const char* name : {"ring", "ring_small"}) {
            // The unary plus turns each captureless lambda into a plain function pointer, which
            // gives both arms of the choice the same type.
            const bool small = std::string(name) == "ring_small";
            qelSprite* s = MakeSprite(name, 100, 100, small ? +[](int x, int y) {
                // The half pixel measures from pixel centres, so columns 49 and 50 lie equally far
                // from the middle and the shape is symmetric.
                const float d = std::hypot(x + 0.5f - 50, y + 0.5f - 50);
                return d < 20;
            } : +[](int x, int y) {
                const float d = std::hypot(x + 0.5f - 50, y + 0.5f - 50);
                // The two masks share no pixel: a distance of exactly 20 belongs to this ring and
                // not to the small disc. Stacked on one centre, a press 40 away from it can hit
                // just this one.
                return d >= 20 && d < 50;
            });
            // With the hot spot in the middle, the element's position is the point the ring turns
            // about.
            s->hotX = 50;
            s->hotY = 50;
        }
    }
    // Filled by position in the tests' brace lists, so a change in the order of the fields would
    // silently change the boards.
    struct Ring {
        int angles;
        int firstAngle;
        // Steps this ring must stand past ring 0, counted in its own step size: 1 on a ring of 6
        // means a sixth of a turn.
        int needDelta = 0;
        // Index, from 0, of the ring that turns along the other way; it has an effect in the
        // linked game alone.
        int mutex = 0;
        const char* look = "ring";
    };
    // Puts all rings on one centre in the order given, so a ring's place in the list is its index
    // in the game's elements. Returns false when the board is refused.
    bool LoadRings(CMagicCircles& game, const std::vector<Ring>& rings) {
        TWordsDesc desc;
        for (const Ring& r : rings) {
            TSpriteStates e = Element({r.look}, {100, 100});
            e.angles = r.angles;
            e.first_angle = r.firstAngle;
            e.need_delta_first_angle = r.needDelta;
            e.mutex = r.mutex;
            desc.Sprites_Desc_States.push_back(e);
        }
        return LoadBoard(game, desc);
    }
    // The rings' centre on the screen.
    static constexpr float kCentre = kOrigin + 100;
};

TEST_F(MagicCirclesTest, RingsStartAtTheirFirstStepAndARingWithoutStepsRefusesTheBoard) {
    CMagicCircles game;
    // The opening angle is the first step times the step size, with whole turns dropped: step 2 of
    // 6 gives 2 * 2pi/6 = 2pi/3, and step 4 of 4 gives 0 and not 2pi.
    ASSERT_TRUE(LoadRings(game, {{4, 1}, {6, 2}, {4, 4}, {3, 0}}));
    EXPECT_FLOAT_EQ(game.elements[0].current_angle, kPi / 2);
    EXPECT_FLOAT_EQ(game.elements[1].current_angle, 2 * kPi / 3);
    EXPECT_EQ(game.elements[2].current_angle, 0.0f) << "a whole turn starts at 0";
    EXPECT_EQ(game.elements[3].current_angle, 0.0f);
    for (const TTemplateElement& e : game.elements)
        EXPECT_EQ(e.targetAngle, e.current_angle);

    // One bad ring refuses the whole board: the valid ring before it must not stay behind in the
    // elements.
    for (int steps : {0, -2}) {
        CMagicCircles refused;
        EXPECT_FALSE(LoadRings(refused, {{4, 1}, {steps, 1}})) << steps;
        EXPECT_TRUE(refused.elements.empty()) << steps;
        Mouse(kCentre + 30, kCentre);
        // A press and a release on the refused board check that the frame code copes with an empty
        // list of rings.
        Frame(refused, true);
        Frame(refused, false);
        EXPECT_TRUE(refused.CheckSolved()) << "no rings, nothing to turn";
    }
}

// The border lies half a step from each neighbour: with 4 steps it is 0.785, so 0.87 goes on to
// pi/2 and 0.70 goes back to 0. An angle of 6.0 gets 2pi as its target and not 0, which keeps the
// target beside the ring instead of nearly a whole turn away.
TEST_F(MagicCirclesTest, ALetGoRingTurnsToTheNearerStep) {
    struct Case {
        float angle;
        int angles;
        float target;
    } cases[] = {
        {0.87f, 4, kPi / 2},   {0.70f, 4, 0.0f},   {0.50f, 6, 0.0f},       {0.55f, 6, kPi / 3},
        {kPi / 2, 4, kPi / 2}, {6.0f, 4, 2 * kPi}, {3.0f, 3, 2 * kPi / 3}, {3.2f, 3, 4 * kPi / 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NearestCircleStep(c.angle, c.angles), c.target, 1e-5f) << c.angle << " of " << c.angles;
}

// The angle is brought into one turn, moved to the nearest step and then cut, not rounded: 0.55 of
// 6 steps becomes 1.0472 and then 1.04. For -1.6 of 4 steps, adding a turn gives 4.683, whose
// nearest step 4.712 is cut to 4.71. A result of a whole turn becomes 0.
TEST_F(MagicCirclesTest, SettledAnglesAreWholeStepsCutToHundredths) {
    struct Case {
        float angle;
        int angles;
        float settled;
    } cases[] = {
        {kPi / 2, 4, 1.57f}, {1.2f, 4, 1.57f}, {0.55f, 6, 1.04f}, {0.50f, 6, 0.0f},     {6.2831f, 4, 0.0f},
        {-0.1f, 4, 0.0f},    {7.0f, 4, 0.0f},  {-1.6f, 4, 4.71f}, {3.14159f, 2, 3.14f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SnapCircleAngle(c.angle, c.angles), c.settled, 1e-5f) << c.angle << " of " << c.angles;
}

// Motion along the line to the centre turns nothing; motion across it turns the ring, positive
// when the mouse goes clockwise on the screen, where y grows downwards.
TEST_F(MagicCirclesTest, TheMouseTurnsARingOnlyByItsMotionAcrossTheCentre) {
    struct Case {
        const char* what;
        qelVector mouse;
        qelVector last;
        float sign; // of the turn; 0 none
    } cases[] = {
        {"still", {kCentre + 40, kCentre}, {kCentre + 40, kCentre}, 0},
        {"level, right, down", {kCentre + 40, kCentre + 2}, {kCentre + 40, kCentre}, +1},
        {"level, left, down", {kCentre - 40, kCentre + 2}, {kCentre - 40, kCentre}, -1},
        {"level, right, sideways", {kCentre + 42, kCentre}, {kCentre + 40, kCentre}, 0},
        {"above, right", {kCentre + 2, kCentre - 40}, {kCentre, kCentre - 40}, +1},
        {"below, right", {kCentre + 2, kCentre + 40}, {kCentre, kCentre + 40}, -1},
        {"below, upright, down", {kCentre, kCentre + 42}, {kCentre, kCentre + 40}, 0},
    };
    for (const Case& c : cases) {
        CMagicCircles game;
        ASSERT_TRUE(LoadRings(game, {{4, 1}}));
        // Chosen by hand, since no press is played here to pick a ring.
        game.active = 0;
        Mouse(c.mouse.x, c.mouse.y);
        const float before = game.elements[0].current_angle;
        // The argument is the previous mouse position minus the present one, the reverse of the
        // motion.
        game.TurnByMouse(c.last - c.mouse);
        const float turned = game.elements[0].current_angle - before;
        if (c.sign == 0) {
            EXPECT_EQ(turned, 0.0f) << c.what;
        } else {
            // The radius is taken at the present position, not the previous one. For 2 pixels down
            // at 40 to the right it is 40.05, and the turn is 2 / (40.05 * 1.28) = 0.039.
            const float r = std::hypot(c.mouse.x - kCentre, c.mouse.y - kCentre);
            EXPECT_NEAR(turned, c.sign * 2.0f / (r * 1.28f), 1e-5f) << c.what;
        }
        // The target moves along with the ring, so nothing pulls it back towards an older step
        // during a drag.
        EXPECT_EQ(game.elements[0].targetAngle, game.elements[0].current_angle) << c.what;
    }
}

TEST_F(MagicCirclesTest, ADraggedRingSettlesOntoAStepAndSolvesTheBoard) {
    CMagicCircles game;
    // Ring 1 must stand one step past ring 0: from 0 it must turn a quarter.
    ASSERT_TRUE(LoadRings(game, {{4, 0, 0, 0, "ring_small"}, {4, 0, 1}}));
    // This point is outside the small disc of radius 20, so the press takes ring 1.
    Mouse(kCentre + 40, kCentre);
    Frame(game, false);
    EXPECT_FALSE(game.solved);
    Frame(game, true);
    // Mode 2 is a ring held by the mouse, 1 a ring settling after release, 0 a board at rest.
    ASSERT_EQ(game.turnMode, 2);
    ASSERT_EQ(game.active, 1);
    for (int i = 1; i <= 60; ++i) {
        Mouse(kCentre + 40, kCentre + static_cast<float>(i));
        Frame(game, true);
    }
    // Each pixel down adds 1 / (r * 1.28), with r growing from 40.01 to 72.1 as the mouse leaves
    // the centre's level. The 60 shares fall from 0.0195 to 0.0108 and add up to 0.929.
    EXPECT_NEAR(game.elements[1].current_angle, 0.929f, 0.01f);
    Frame(game, false);
    EXPECT_EQ(game.turnMode, 1);
    // 0.929 is past the half step of 0.785, so the ring goes on to the quarter and not back to 0.
    EXPECT_NEAR(game.elements[1].targetAngle, kPi / 2, 1e-5f);
    EXPECT_FALSE(game.solved) << "not while it settles";
    Frames(game, 60);
    EXPECT_EQ(game.turnMode, 0);
    EXPECT_EQ(game.active, -1);
    EXPECT_FLOAT_EQ(game.elements[1].current_angle, 1.57f);
    EXPECT_EQ(game.elements[0].current_angle, 0.0f);
    Frame(game, false);
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.finished);
    // A finished board takes no more turns.
    Frame(game, true);
    EXPECT_EQ(game.turnMode, 0);
}

TEST_F(MagicCirclesTest, ARingPassingTheRightAngleWhileItTurnsDoesNotSolveTheBoard) {
    CMagicCircles game;
    ASSERT_TRUE(LoadRings(game, {{4, 0, 0, 0, "ring_small"}, {4, 0, 1}}));
    Mouse(kCentre + 40, kCentre);
    Frame(game, false);
    Frame(game, true);
    ASSERT_EQ(game.turnMode, 2);
    ASSERT_EQ(game.active, 1);
    // The drag has brought ring 1 onto its step; the button is still held.
    game.elements[1].current_angle = game.elements[1].targetAngle = kPi / 2;
    // The mouse has not moved, so this frame adds no turn and ring 1 stays exactly on its solving
    // angle.
    Frame(game, true);
    EXPECT_FALSE(game.solved) << "not in the middle of a drag";
    EXPECT_FALSE(game.finished);
    EXPECT_EQ(game.turnMode, 2) << "the ring still follows the mouse";
    // Let go, the ring settles; the board is judged once it rests.
    Frame(game, false);
    EXPECT_EQ(game.turnMode, 1);
    EXPECT_FALSE(game.solved) << "not while it settles";
    Frames(game, 60);
    EXPECT_EQ(game.turnMode, 0);
    EXPECT_EQ(game.turnChannel, -1) << "the turn sound's loop has ended";
    Frame(game, false);
    EXPECT_TRUE(game.solved);
    EXPECT_TRUE(game.finished);
}

// The offset is kept modulo the ring's step count, 2000000001 of 4 becoming 1, and the log tells
// of it when the reduction changed the number.
TEST_F(MagicCirclesTest, WholeTurnsOfTheWantedOffsetAreLeftOut) {
    CaptureLog();
    const struct {
        int angles, needDelta, kept;
        bool logged;
    } cases[] = {
        {4, 2000000001, 1, true}, {4, 5, 1, true}, {4, 4, 0, true}, {6, 3, 3, false}, {4, 0, 0, false}};
    for (const auto& c : cases) {
        CMagicCircles game;
        ASSERT_TRUE(LoadRings(game, {{4, 0}, {c.angles, 0, c.needDelta}}));
        EXPECT_EQ(game.elements[1].need_delta_first_angle, c.kept) << c.needDelta;
        // The line names the step count and the offset as given, so one logged for an earlier case
        // cannot be taken for this one.
        const std::string line = "ask a ring of " + std::to_string(c.angles) + " steps to stand " +
                                 std::to_string(c.needDelta) + " steps from the first ring";
        EXPECT_EQ(CapturedLog().find(line) != std::string::npos, c.logged) << c.needDelta << "\n"
                                                                           << CapturedLog();
        // The same board is solved by the same angle as with the offset reduced.
        game.elements[1].current_angle = SnapCircleAngle(kTwoPi / c.angles * c.kept, c.angles);
        EXPECT_TRUE(game.CheckSolved()) << c.needDelta;
    }
}

// The cases bracket the tolerance: 1.04 against 1.0472 is 0.007 off and passes, 1.5558 against
// 1.5708 is 0.015 off and fails. Offsets also wrap: 4.71 plus half a turn is 7.852, less a whole
// turn 1.568, which matches 1.57.
TEST_F(MagicCirclesTest, RingsAreSolvedWithinTheSnappedAnglesPrecision) {
    struct Case {
        const char* what;
        std::vector<Ring> rings;
        std::vector<float> angles;
        bool solved;
    } cases[] = {
        {"a sixth after a settled start", {{4, 0}, {6, 0, 1}}, {0.0f, 1.04f}, true},
        {"two sixths", {{4, 0}, {6, 0, 1}}, {0.0f, 2.09f}, false},
        {"after ring 0 cut", {{6, 0}, {6, 0, 1}}, {1.04f, 2.09f}, true},
        {"through a whole turn", {{4, 0}, {4, 0, 2}}, {4.71f, 1.57f}, true},
        {"one ring", {{4, 0}}, {3.0f}, true},
        {"a hundredth and a half off", {{4, 0}, {4, 0, 1}}, {0.0f, 1.5558f}, false},
    };
    for (const Case& c : cases) {
        CMagicCircles game;
        ASSERT_TRUE(LoadRings(game, c.rings));
        for (size_t k = 0; k < c.angles.size(); ++k)
            game.elements[k].current_angle = c.angles[k];
        EXPECT_EQ(game.CheckSolved(), c.solved) << c.what;
    }
}

TEST_F(MagicCirclesTest, LinkedRingsTurnTheirPartnerTheOtherWay) {
    CSuperMagicCircles game;
    ASSERT_TRUE(LoadRings(game, {{4, 1, 0, 1, "ring_small"}, {4, 0, 1, 0}}));
    Mouse(kCentre + 40, kCentre);
    Frame(game, false);
    Frame(game, true);
    ASSERT_EQ(game.active, 1);
    for (int i = 1; i <= 60; ++i) {
        Mouse(kCentre + 40, kCentre + static_cast<float>(i));
        Frame(game, true);
    }
    const float turned = game.elements[1].current_angle;
    // The two angles keep their sum of pi/2 throughout the drag: 0.929 on ring 1 leaves ring 0 at
    // 0.642.
    EXPECT_NEAR(game.elements[0].current_angle, kPi / 2 - turned, 1e-4f);
    Frame(game, false);
    // Ring 1 has 0.642 left to its quarter, and taking the same amount from ring 0 brings it to 0.
    EXPECT_NEAR(game.elements[0].targetAngle, 0.0f, 1e-4f)
        << "the partner takes the opposite of the active ring's settling";
    Frames(game, 60);
    EXPECT_FLOAT_EQ(game.elements[1].current_angle, 1.57f);
    EXPECT_FLOAT_EQ(game.elements[0].current_angle, 0.0f);

    // The plain circles have no partners.
    CMagicCircles plain;
    ASSERT_TRUE(LoadRings(plain, {{4, 1, 0, 1, "ring_small"}, {4, 0, 1, 0}}));
    plain.active = 1;
    EXPECT_EQ(plain.Partner(), nullptr);
    // A partner number past the rings names none.
    CSuperMagicCircles lost;
    ASSERT_TRUE(LoadRings(lost, {{4, 1, 0, 5}}));
    lost.active = 0;
    EXPECT_EQ(lost.Partner(), nullptr);
}

TEST_F(MagicCirclesTest, AnglesComeBackFromASaveAndAResetSolves) {
    CMagicCircles game;
    ASSERT_TRUE(LoadRings(game, {{4, 1}, {4, 3, 1}, {6, 0, 2}}));
    // Ring 1 opened at three quarters, 4.71, so finding 3.14 after the restore shows the saved
    // angle and not the opening one.
    game.elements[1].current_angle = 3.14f;
    CMagicCircles restored;
    ASSERT_TRUE(Restore(game, restored));
    EXPECT_FLOAT_EQ(restored.elements[1].current_angle, 3.14f);
    EXPECT_FLOAT_EQ(restored.elements[1].targetAngle, 3.14f);
    EXPECT_NEAR(restored.elements[0].current_angle, game.elements[0].current_angle, 1e-5f);
    EXPECT_FALSE(restored.solved);

    // The reset leaves ring 0 where it is and sets each other ring to its angle plus the wanted
    // offset: ring 2 gets pi/2 + 2 * 2pi/6. These angles are not cut to hundredths.
    game.ResetPositions();
    EXPECT_NEAR(game.elements[1].current_angle, kPi, 1e-5f);
    EXPECT_NEAR(game.elements[2].current_angle, kPi / 2 + 2 * kPi / 3, 1e-5f);
    EXPECT_TRUE(game.CheckSolved());
    CMagicCircles solved;
    ASSERT_TRUE(Restore(game, solved));
    EXPECT_TRUE(solved.solved) << "a restored solved board is solved";
    EXPECT_TRUE(solved.finished);
    // A refused text must leave the rings as they were, so ring 1 still stands at pi after each
    // attempt.
    for (const char* damaged : {"", "not a document", "<Other/>"}) {
        EXPECT_FALSE(solved.DeserializeState(damaged)) << damaged;
        EXPECT_NEAR(solved.elements[1].current_angle, kPi, 1e-5f) << damaged;
    }
}

} // namespace
