// The turning boards: discs dragged round their centres and settled onto their steps, pieces moved round a
// clicked pivot, and elements turned a step per click. Each with its solved boundary, its save and the
// descriptions it refuses.
#include "engine/qel_sprite.h"
#include "half_turn.h"
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/pivot_rotation.h"
#include "minigames/rotate_discs.h"
#include "minigames/turning_spheres.h"
#include "schemas/minigame_saves.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

class TurningGamesTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        logPath = (root / "engine.log").string();
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());
        // A 40 x 40 round picture held at its centre.
        qelSprite* disc = MakeSprite(
            "disc", 40, 40, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 400; });
        disc->hotX = disc->hotY = 20.0f;
        // A 60 x 10 bar held at its left end's middle: turned, it points elsewhere.
        qelSprite* bar = MakeSprite("bar", 60, 10);
        bar->hotX = 0.0f;
        bar->hotY = 5.0f;
    }
    std::string Log() const {
        std::ifstream in(logPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Rewrites one member's text in the board file already written (the writer leaves out a member at the
    // value its reader would give it anyway, so a 0 must be put in by hand).
    void Patch(const std::string& from, const std::string& to) {
        const std::filesystem::path path = root / "Data/board.xml";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const size_t at = body.find(from);
        ASSERT_NE(at, std::string::npos) << body;
        body.replace(at, from.size(), to);
        std::ofstream(path) << body;
    }
    // The point at the radius and angle (radians, y down) about a centre.
    static qelVector Around(const qelVector& centre, float radius, float angle) {
        return centre + qelVector(radius * std::cos(angle), radius * std::sin(angle));
    }

    std::string logPath;
};

// ---- rotating discs ----

class RotateDiscsTest : public TurningGamesTest {
protected:
    // Disc 0 at (0, 0) and disc 1 at (100, 0), four steps each, both at step 1 (a quarter turn); disc 0
    // turns disc 1 with it (the same way unless said otherwise), disc 1 cannot be grabbed.
    TWordsDesc Discs(bool sameWay = true, float settle = 0.0f) {
        TWordsDesc desc;
        for (int k = 0; k < 2; ++k) {
            TSpriteStates disc = Element({"disc"}, {100.0f * k, 0});
            disc.angles = 4;
            disc.first_angle = 1;
            disc.mutex = k == 0 ? 1 : -1;
            disc.accept_good_state = sameWay;
            desc.Sprites_Desc_States.push_back(disc);
        }
        desc.coeff_swap = settle;
        return desc;
    }
    qelVector Centre(int k) const { return qelVector(kOrigin + 100.0f * k, kOrigin); }
    // Presses on the disc at the angle, drags round it by the turn in small steps and lets go.
    void Drag(CGameRotateDisc& game, int k, float from, float turn) {
        Mouse(Around(Centre(k), 15.0f, from).x, Around(Centre(k), 15.0f, from).y);
        Frame(game, false);
        Frame(game, true);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            const qelVector at = Around(Centre(k), 15.0f, from + turn * static_cast<float>(i) / steps);
            Mouse(at.x, at.y);
            Frame(game, true);
        }
        Frame(game, false);
    }
    void Settle(CGameRotateDisc& game) {
        for (int i = 0; i < 600 && game.turnMode != CGameRotateDisc::Idle; ++i)
            Frame(game, false);
    }
};

TEST_F(RotateDiscsTest, ADiscSnapsToTheNearestStep) {
    const float sixth = 2.0f * kPi / 6.0f;
    const struct {
        int angles;
        float angle, snapped;
    } cases[] = {
        {6, 0.50f, 0.0f},
        {6, 0.55f, sixth},
        {6, -0.50f, 0.0f},
        {6, -0.55f, -sixth},
        {6, 2.0f * sixth + 0.5f, 2.0f * sixth},
        {4, 2.4f, kPi},
        {4, 0.78f, 0.0f},
        {4, 0.79f, kPi / 2.0f},
        {1, 3.2f, 2.0f * kPi},
        {1, 3.1f, 0.0f},
    };
    for (const auto& c : cases) {
        TTemplateElement disc;
        disc.angles = c.angles;
        disc.current_angle = c.angle;
        EXPECT_NEAR(CGameRotateDisc::SnapAngle(disc), c.snapped, 1e-5f)
            << c.angles << " steps at " << c.angle;
    }
}

TEST_F(RotateDiscsTest, TheSweptAngleCrossesTheZeroDirection) {
    CGameRotateDisc game;
    ASSERT_TRUE(LoadBoard(game, Discs()));
    const struct {
        float from, to, swept;
    } cases[] = {{0.2f, 0.5f, 0.3f},   {0.5f, 0.2f, -0.3f}, {-0.1f, 0.1f, 0.2f},
                 {0.1f, -0.1f, -0.2f}, {3.0f, 3.3f, 0.3f},  {4.8f, 4.6f, -0.2f}};
    for (const auto& c : cases)
        EXPECT_NEAR(
            game.SweptAngle(game.elements[0], Around(Centre(0), 15, c.to), Around(Centre(0), 15, c.from)),
            c.swept, 1e-4f)
            << c.from << " to " << c.to;
}

TEST_F(RotateDiscsTest, DraggingTurnsTheDiscAndItsLinkSettlesOnAStepAndSolves) {
    for (bool sameWay : {true, false}) {
        CGameRotateDisc game;
        ASSERT_TRUE(LoadBoard(game, Discs(sameWay)));
        EXPECT_NEAR(game.elements[0].current_angle, kPi / 2.0f, 1e-5f);
        PassStartGuard(game);
        // Back by a little more than a quarter: the disc settles on 0 and its link on its own step.
        Drag(game, 0, 0.0f, -1.7f);
        EXPECT_EQ(game.turnMode, CGameRotateDisc::Settling);
        Settle(game);
        EXPECT_NEAR(game.elements[0].current_angle, 0.0f, 1e-5f) << sameWay;
        EXPECT_NEAR(game.elements[1].current_angle, sameWay ? 0.0f : kPi, 1e-2f) << sameWay;
        EXPECT_EQ(game.solved, sameWay);
    }
}

TEST_F(RotateDiscsTest, TheSettlingRunsAtTheBoardsSpeedAndTheLinkFollowsStepByStep) {
    CGameRotateDisc game;
    ASSERT_TRUE(LoadBoard(game, Discs(true, 2.0f)));
    PassStartGuard(game);
    // A quarter and 0.6 on: let go 0.6 rad past a half turn, the disc settles back by 0.6 at 2 rad/s.
    Drag(game, 0, 0.0f, kPi / 2.0f + 0.6f);
    ASSERT_EQ(game.turnMode, CGameRotateDisc::Settling);
    const float before = game.elements[0].current_angle;
    const float linkBefore = game.elements[1].current_angle;
    Frame(game, false, 0.1f);
    EXPECT_NEAR(game.elements[0].current_angle, before - 0.2f, 1e-4f);
    EXPECT_NEAR(game.elements[1].current_angle, linkBefore - 0.2f, 1e-4f);
    Settle(game);
    EXPECT_NEAR(game.elements[0].current_angle, kPi, 1e-2f);
    EXPECT_NEAR(game.elements[1].current_angle, kPi, 1e-2f);
    EXPECT_FALSE(game.solved);
}

TEST_F(RotateDiscsTest, InputWaitsAfterTheLoadAndAnUngrabbableDiscStaysPut) {
    CGameRotateDisc game;
    ASSERT_TRUE(LoadBoard(game, Discs()));
    // Within the first 0.3 s of frames a drag changes nothing.
    Drag(game, 0, 0.0f, -1.7f);
    EXPECT_EQ(game.turnMode, CGameRotateDisc::Idle);
    EXPECT_NEAR(game.elements[0].current_angle, kPi / 2.0f, 1e-5f);
    PassStartGuard(game);
    Drag(game, 1, 0.0f, -1.7f);
    EXPECT_EQ(game.turnMode, CGameRotateDisc::Idle);
    EXPECT_NEAR(game.elements[1].current_angle, kPi / 2.0f, 1e-5f);
}

TEST_F(RotateDiscsTest, SolvedOnlyWithEveryDiscWithinAHundredthOfARadianHalved) {
    CGameRotateDisc game;
    ASSERT_TRUE(LoadBoard(game, Discs()));
    const struct {
        float first, second;
        bool home;
    } cases[] = {{0.0f, 0.0f, true},   {0.05f, 0.0f, true},  {0.0f, 0.05f, true},
                 {0.06f, 0.0f, false}, {0.0f, 0.06f, false}, {-0.3f, 0.0f, true}};
    for (const auto& c : cases) {
        game.elements[0].current_angle = c.first;
        game.elements[1].current_angle = c.second;
        EXPECT_EQ(game.AllDiscsHome(), c.home) << c.first << " " << c.second;
    }
}

TEST_F(RotateDiscsTest, TheAnglesAreSavedAndComeBack) {
    CGameRotateDisc first;
    ASSERT_TRUE(LoadBoard(first, Discs()));
    first.elements[0].current_angle = kPi;
    first.elements[1].current_angle = 0.0f;
    CGameRotateDisc second;
    EXPECT_TRUE(Restore(first, second));
    EXPECT_NEAR(second.elements[0].current_angle, kPi, 1e-5f);
    EXPECT_NEAR(second.elements[1].current_angle, 0.0f, 1e-5f);
    EXPECT_FALSE(second.solved);
}

TEST_F(RotateDiscsTest, ADiscOfNoStepsRefusesTheBoard) {
    TWordsDesc desc = Discs();
    desc.Sprites_Desc_States[1].angles = 7;
    WriteWordsDesc(root / "Data/board.xml", desc);
    Patch("<angles>7</angles>", "<angles>0</angles>");
    CGameRotateDisc game;
    record.path = "Data/board.xml";
    game.SetSceneRecord(&record);
    EXPECT_FALSE(game.LoadDescription("Data/board.xml"));
    EXPECT_NE(Log().find("disc 1 has no steps"), std::string::npos) << Log();
    // Nothing divides by its steps afterwards either.
    for (const TTemplateElement& disc : game.elements) {
        EXPECT_TRUE(std::isfinite(CGameRotateDisc::SnapAngle(disc)));
    }
}

// ---- rotation around a pivot ----

class PivotRotationTest : public TurningGamesTest {
protected:
    // A pivot at (100, 100) with four pieces 30 away diagonally: 0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left (kind 15), each wanting the place one on clockwise; extra pieces as given.
    TWordsDesc Board(bool clockwise, std::vector<TSpriteStates> extra = {}) {
        TWordsDesc desc;
        const qelVector places[4] = {{70, 70}, {130, 70}, {130, 130}, {70, 130}};
        for (int k = 0; k < 4; ++k) {
            TSpriteStates piece = Element({"disc"}, places[k]);
            piece.mutex = 15;
            piece.need_position = places[(k + 1) % 4];
            desc.Sprites_Desc_States.push_back(piece);
        }
        TSpriteStates pivot = Element({"disc"}, {100, 100});
        pivot.mutex = CGameRotationAround::kPivot;
        desc.Sprites_Desc_States.push_back(pivot);
        for (TSpriteStates& e : extra)
            desc.Sprites_Desc_States.push_back(e);
        desc.type_no_demo = clockwise;
        desc.step = 100.0f;
        return desc;
    }
    void Turn(CGameRotationAround& game) {
        Click(game, kOrigin + 100, kOrigin + 100);
        for (int i = 0; i < 120 && game.turnMode == CGameRotationAround::Turning; ++i)
            Frame(game, false);
    }
    static std::vector<qelVector> Places(const CGameRotationAround& game) {
        std::vector<qelVector> out;
        for (const TTemplateElement& e : game.elements)
            out.push_back(e.position);
        return out;
    }
};

TEST_F(PivotRotationTest, AClickMovesTheFourPiecesOnePlaceRoundThePivot) {
    for (bool clockwise : {true, false}) {
        CGameRotationAround game;
        ASSERT_TRUE(LoadBoard(game, Board(clockwise)));
        PassStartGuard(game);
        Turn(game);
        const qelVector cw[4] = {{130, 70}, {130, 130}, {70, 130}, {70, 70}};
        const qelVector ccw[4] = {{70, 130}, {70, 70}, {130, 70}, {130, 130}};
        for (int k = 0; k < 4; ++k) {
            const qelVector want = clockwise ? cw[k] : ccw[k];
            EXPECT_EQ(game.elements[k].position.x, want.x) << clockwise << " piece " << k;
            EXPECT_EQ(game.elements[k].position.y, want.y) << clockwise << " piece " << k;
        }
        EXPECT_EQ(game.solved, clockwise);
        EXPECT_EQ(game.turnMode, clockwise ? CGameRotationAround::Solved : CGameRotationAround::Idle);
    }
}

TEST_F(PivotRotationTest, APivotWithoutOnePieceInEachQuarterDoesNothing) {
    TSpriteStates fifth = Element({"disc"}, {100, 60});
    fifth.mutex = 10;
    const struct {
        const char* what;
        std::vector<TSpriteStates> extra;
        int moved; // a piece put elsewhere, -1 for none
        qelVector movedTo;
    } cases[] = {{"a fifth piece within reach", {fifth}, -1, {}},
                 {"three pieces", {}, 3, {300, 300}},
                 {"one piece level with the centre", {}, 1, {130, 100}},
                 {"two pieces in one quarter", {}, 1, {80, 60}}};
    for (const auto& c : cases) {
        CGameRotationAround game;
        TWordsDesc desc = Board(true, c.extra);
        if (c.moved >= 0)
            desc.Sprites_Desc_States[static_cast<size_t>(c.moved)].position = c.movedTo;
        ASSERT_TRUE(LoadBoard(game, desc));
        PassStartGuard(game);
        const std::vector<qelVector> before = Places(game);
        Turn(game);
        EXPECT_EQ(game.turnMode, CGameRotationAround::Idle) << c.what;
        const std::vector<qelVector> after = Places(game);
        for (size_t k = 0; k < before.size(); ++k) {
            EXPECT_TRUE(before[k].x == after[k].x && before[k].y == after[k].y) << c.what << " element " << k;
        }
    }
}

TEST_F(PivotRotationTest, OnlyPiecesOfKind15CountAndOnlyExactly) {
    CGameRotationAround game;
    ASSERT_TRUE(LoadBoard(game, Board(true)));
    for (int k = 0; k < 4; ++k)
        game.elements[static_cast<size_t>(k)].position = game.elements[static_cast<size_t>(k)].need_position;
    EXPECT_TRUE(game.AllPlaced());
    game.elements[2].position.x += 0.001f;
    EXPECT_FALSE(game.AllPlaced());
    game.elements[2].mutex = 14;
    EXPECT_TRUE(game.AllPlaced());
}

TEST_F(PivotRotationTest, InputWaitsAfterTheLoadAndTheTurnRunsAtTheBoardsSpeed) {
    CGameRotationAround game;
    ASSERT_TRUE(LoadBoard(game, Board(true)));
    Frames(game, 40); // 0.67 s: still waiting
    Click(game, kOrigin + 100, kOrigin + 100);
    EXPECT_EQ(game.turnMode, CGameRotationAround::Idle);
    Frames(game, 2);
    Click(game, kOrigin + 100, kOrigin + 100);
    ASSERT_EQ(game.turnMode, CGameRotationAround::Turning);
    // "step" 100 is 333 units a second: a 60-unit move takes 11 frames of 1/60 s, the click's two among
    // them.
    int frames = 0;
    while (game.turnMode == CGameRotationAround::Turning && frames < 100) {
        Frame(game, false);
        ++frames;
    }
    EXPECT_EQ(frames + 2, 11);
}

TEST_F(PivotRotationTest, ThePlacesAreSavedAndComeBackUnsolved) {
    CGameRotationAround first;
    ASSERT_TRUE(LoadBoard(first, Board(false)));
    PassStartGuard(first);
    Turn(first);
    CGameRotationAround second;
    EXPECT_TRUE(Restore(first, second));
    for (size_t k = 0; k < first.elements.size(); ++k) {
        EXPECT_EQ(second.elements[k].position.x, first.elements[k].position.x) << k;
        EXPECT_EQ(second.elements[k].position.y, first.elements[k].position.y) << k;
        EXPECT_EQ(second.elements[k].homePosition.x, first.elements[k].position.x) << k;
    }
    EXPECT_FALSE(second.solved);
    // Three counter-clockwise turns in all bring each piece one place clockwise of its start: solved.
    PassStartGuard(second);
    Turn(second);
    EXPECT_FALSE(second.solved);
    Turn(second);
    EXPECT_TRUE(second.solved);
}

TEST_F(PivotRotationTest, AGameLeftInTheMiddleOfATurnComesBackWithThePiecesOnTheirPlaces) {
    CGameRotationAround first;
    ASSERT_TRUE(LoadBoard(first, Board(true)));
    PassStartGuard(first);
    Click(first, kOrigin + 100, kOrigin + 100);
    ASSERT_EQ(first.turnMode, CGameRotationAround::Turning);
    ASSERT_NE(first.elements[0].position.x, 70.0f);
    ASSERT_NE(first.elements[0].position.x, 130.0f);
    const qelVector between = first.elements[0].position;
    CGameRotationAround second;
    EXPECT_TRUE(Restore(first, second));
    EXPECT_EQ(first.elements[0].position.x, between.x) << "saving leaves the turn under way alone";
    const qelVector cw[4] = {{130, 70}, {130, 130}, {70, 130}, {70, 70}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(second.elements[k].position.x, cw[k].x) << k;
        EXPECT_EQ(second.elements[k].position.y, cw[k].y) << k;
    }
    EXPECT_EQ(second.elements[4].position.x, 100) << "the pivot stays";
    // The restored board plays on: four more turns bring the pieces round to the same places and solve.
    PassStartGuard(second);
    for (int k = 0; k < 4; ++k)
        Turn(second);
    EXPECT_TRUE(second.solved);
}

// ---- turning spheres ----

class TurningSpheresTest : public TurningGamesTest {
protected:
    // Two bars at (0, 0) and (0, 100) turning by the step given (degrees), the second one fixed when asked.
    TWordsDesc Spheres(float stepDegrees, int firstNeed = 90, float secondRotate = 0.0f, int secondNeed = 0,
                       bool secondFixed = false) {
        TWordsDesc desc;
        TSpriteStates first = Element({"bar"}, {0, 0}, 0, firstNeed);
        TSpriteStates second = Element({"bar"}, {0, 100}, 0, secondNeed);
        second.rotate = secondRotate;
        second.mutex = secondFixed ? 100 : 0;
        desc.Sprites_Desc_States = {first, second};
        desc.points = {qelVector(stepDegrees, 0)};
        return desc;
    }
};

TEST_F(TurningSpheresTest, EachClickTurnsByTheStepAndTheTestRunsOnRelease) {
    CSphere game;
    ASSERT_TRUE(LoadBoard(game, Spheres(45)));
    EXPECT_FLOAT_EQ(game.step, 0.785f);
    // The bar points right; after a turn of 45 degrees it points down-right.
    Click(game, kOrigin + 50, kOrigin);
    EXPECT_FLOAT_EQ(game.elements[0].current_angle, 0.785f);
    EXPECT_FALSE(game.solved);
    EXPECT_EQ(game.SphereAtPoint(qelVector(kOrigin + 50, kOrigin)), nullptr);
    EXPECT_EQ(game.SphereAtPoint(qelVector(kOrigin + 30, kOrigin + 30)), &game.elements[0]);
    Click(game, kOrigin + 30, kOrigin + 30);
    EXPECT_TRUE(game.solved);
    // Pressed on the bar (which turns it on) and let go elsewhere: the test still runs.
    Mouse(kOrigin, kOrigin + 50);
    Frame(game, true);
    EXPECT_TRUE(game.solved);
    Mouse(kOrigin + 300, kOrigin + 300);
    Frame(game, false);
    EXPECT_FALSE(game.solved);
}

TEST_F(TurningSpheresTest, EightStepsOf45DegreesCountAsNone) {
    CSphere game;
    ASSERT_TRUE(LoadBoard(game, Spheres(45, 0)));
    game.elements[0].current_angle = 8 * 0.785f;
    EXPECT_LT(game.elements[0].current_angle, 2.0f * kPi);
    EXPECT_TRUE(game.AnglesMatch());
    const struct {
        float angle;
        int need;
        bool match;
    } cases[] = {{0.785f, 45, true},        {0.785f * 0.5f, 45, true}, {0.785f * 0.45f, 45, false},
                 {0.785f * 0.45f, 0, true}, {3 * 0.785f, 135, true},   {3 * 0.785f, 90, false}};
    for (const auto& c : cases) {
        game.elements[0].current_angle = c.angle;
        game.elements[0].need_state = c.need;
        EXPECT_EQ(game.AnglesMatch(), c.match) << c.angle << " for " << c.need;
    }
}

TEST_F(TurningSpheresTest, TheFirstElementWinsAndAFixedOneCountsButDoesNotTurn) {
    CSphere game;
    TWordsDesc desc = Spheres(90, 90, 90.0f, 90, true);
    desc.Sprites_Desc_States[1].position = qelVector(0, 0); // on top of the first, drawn above it
    ASSERT_TRUE(LoadBoard(game, desc));
    EXPECT_NEAR(game.elements[1].current_angle, kPi / 2.0f, 1e-6f);
    // The point lies on both bars: the first in element order turns.
    Click(game, kOrigin + 2, kOrigin + 2);
    EXPECT_FLOAT_EQ(game.elements[0].current_angle, 1.57f);
    EXPECT_NEAR(game.elements[1].current_angle, kPi / 2.0f, 1e-6f);
    EXPECT_TRUE(game.solved);
    // The fixed one, alone under the point, does not turn.
    game.elements[0].position = qelVector(200, 200);
    Click(game, kOrigin, kOrigin + 30);
    EXPECT_NEAR(game.elements[1].current_angle, kPi / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(game.elements[0].current_angle, 1.57f);
}

TEST_F(TurningSpheresTest, AFullTurnComesBackBelowTwoPi) {
    CSphere game;
    ASSERT_TRUE(LoadBoard(game, Spheres(100, 0)));
    ASSERT_FLOAT_EQ(game.step, 1.745f);
    // Three steps on, the fourth passes a full turn and comes back by 2 pi: no whole step, 0 degrees.
    game.elements[0].current_angle = 3.0f * 1.745f;
    Mouse(kOrigin + 30 * std::cos(5.235f), kOrigin + 30 * std::sin(5.235f));
    Frame(game, true);
    EXPECT_NEAR(game.elements[0].current_angle, 4.0f * 1.745f - 2.0f * kPi, 1e-5f);
    Frame(game, false);
    EXPECT_TRUE(game.solved);
}

TEST_F(TurningSpheresTest, TheAnglesAreSavedAndComeBack) {
    CSphere first;
    ASSERT_TRUE(LoadBoard(first, Spheres(45)));
    first.elements[0].current_angle = 1.57f;
    first.elements[1].current_angle = 0.785f;
    CSphere second;
    EXPECT_TRUE(Restore(first, second));
    EXPECT_NEAR(second.elements[0].current_angle, 1.57f, 1e-5f);
    EXPECT_NEAR(second.elements[1].current_angle, 0.785f, 1e-5f);
    EXPECT_FALSE(second.solved);
    Mouse(kOrigin + 300, kOrigin + 300);
    Frame(second, true);
    Frame(second, false);
    EXPECT_FALSE(second.solved);
}

TEST_F(TurningSpheresTest, ABoardWithoutAStepIsRefused) {
    const struct {
        const char* what;
        std::vector<qelVector> points;
    } cases[] = {{"no points", {}},
                 {"a step of 0", {qelVector(7, 0)}},
                 {"a step below a thousandth", {qelVector(0.03f, 0)}}};
    for (const auto& c : cases) {
        TWordsDesc desc = Spheres(45);
        desc.points = c.points;
        WriteWordsDesc(root / "Data/board.xml", desc);
        if (std::string(c.what) == "a step of 0")
            Patch("<x>7</x>", "<x>0</x>");
        CSphere game;
        record.path = "Data/board.xml";
        game.SetSceneRecord(&record);
        EXPECT_FALSE(game.LoadDescription("Data/board.xml")) << c.what;
        EXPECT_FALSE(game.AnglesMatch()) << c.what;
        Click(game, kOrigin + 30, kOrigin);
        EXPECT_FALSE(game.solved) << c.what;
    }
    EXPECT_NE(Log().find("turning spheres of Data/board.xml are refused"), std::string::npos) << Log();
}

} // namespace
