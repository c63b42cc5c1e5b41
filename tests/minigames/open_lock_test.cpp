// The lock opened by placing parts: parts carried into sockets, sent back from a wrong drop or a filled
// socket, spinning home and upright again; the lock opens only with every socket holding one nonzero kind.
#include "minigame_core/board_puzzles_fixture.h"
#include "minigames/open_lock.h"

#include <cmath>

namespace {

class OpenLockTest : public BoardPuzzleTest {
protected:
    void SetUp() override {
        BoardPuzzleTest::SetUp();
        MakeSprite("socket", 30, 30);
        MakeSprite("part", 20, 20);
    }
    // Parts 0 and 1 of kind 1, part 2 of kind 2, part 3 of kind 0, at x = 0, 40, 80, 120; sockets 4 and 5
    // at (200, 0) and (240, 0) (so a part at (225, 5) touches both); scenery 6 at (0, 100).
    bool Load(COpenLockGame& game) {
        TWordsDesc desc;
        const int kinds[] = {1, 1, 2, 0};
        for (int k = 0; k < 4; ++k) {
            TSpriteStates part = Element({"part"}, {40.0f * k, 0});
            part.mutex = kinds[k];
            desc.Sprites_Desc_States.push_back(part);
        }
        for (float x : {200.0f, 240.0f}) {
            TSpriteStates socket = Element({"socket"}, {x, 0});
            socket.mutex = COpenLockGame::kSocket;
            desc.Sprites_Desc_States.push_back(socket);
        }
        TSpriteStates scenery = Element({"part"}, {0, 100});
        scenery.mutex = COpenLockGame::kScenery;
        desc.Sprites_Desc_States.push_back(scenery);
        return LoadBoard(game, desc);
    }
    // Picks a part up at its middle and drops it with its corner at the board point.
    void Carry(COpenLockGame& game, int part, qelVector to) {
        const qelVector at = game.elements[static_cast<size_t>(part)].position;
        Click(game, kOrigin + at.x + 10.0f, kOrigin + at.y + 10.0f);
        Click(game, kOrigin + to.x + 10.0f, kOrigin + to.y + 10.0f);
    }
    // Lets the returning parts arrive.
    void Settle(COpenLockGame& game) {
        Mouse(-50, -50);
        Frames(game, 120);
    }
    static bool Shown(COpenLockGame& game, int k) { return game.elements[static_cast<size_t>(k)].visible; }
};

TEST_F(OpenLockTest, EverySocketHoldingOneNonzeroKindOpensTheLock) {
    const struct {
        std::vector<std::pair<int, int>> drops; // (part, socket)
        bool open;
    } cases[] = {
        {{{0, 4}, {1, 5}}, true}, {{{1, 4}, {0, 5}}, true},  {{{0, 4}, {2, 5}}, false},
        {{{0, 4}}, false},        {{{3, 4}, {3, 5}}, false}, // one part cannot fill two sockets; kind 0 opens
                                                             // nothing anyway
    };
    for (const auto& c : cases) {
        COpenLockGame game;
        ASSERT_TRUE(Load(game));
        EXPECT_EQ(game.socketCount, 2);
        EXPECT_FALSE(Shown(game, 4));
        EXPECT_FALSE(Shown(game, 5));
        for (const auto& [part, socket] : c.drops) {
            Carry(game, part, game.elements[static_cast<size_t>(socket)].position + qelVector(5, 5));
            Settle(game);
        }
        EXPECT_EQ(game.IsCompleted(), c.open);
        EXPECT_EQ(game.IsLockOpen(), c.open);
    }
}

TEST_F(OpenLockTest, TheOddPartTakenOutAndReplacedOpensTheLock) {
    COpenLockGame game;
    ASSERT_TRUE(Load(game));
    Carry(game, 0, {205, 5});
    Carry(game, 2, {245, 5});
    EXPECT_TRUE(Shown(game, 4));
    EXPECT_TRUE(Shown(game, 5));
    EXPECT_FALSE(Shown(game, 2)) << "a placed part shows as its socket";
    EXPECT_FALSE(game.IsCompleted());
    // A click on the filled socket sends its part back.
    Click(game, kOrigin + 240 + 25, kOrigin + 25);
    EXPECT_FALSE(Shown(game, 5));
    EXPECT_TRUE(Shown(game, 2));
    EXPECT_EQ(game.lockState, COpenLockGame::LockReturning);
    Settle(game);
    EXPECT_EQ(game.elements[2].position, qelVector(80, 0));
    EXPECT_EQ(game.elements[2].current_angle, 0.0f);
    Carry(game, 1, {245, 5});
    EXPECT_TRUE(game.IsCompleted());
}

TEST_F(OpenLockTest, APartTouchingTwoSocketsGoesToTheFirstAndFliesBackWhenItIsFilled) {
    COpenLockGame game;
    ASSERT_TRUE(Load(game));
    Carry(game, 0, {215, 5}); // touches both sockets
    EXPECT_TRUE(Shown(game, 4));
    EXPECT_FALSE(Shown(game, 5));
    Carry(game, 1, {215, 5});
    EXPECT_EQ(game.lockState, COpenLockGame::LockReturning) << "the first socket is filled";
    EXPECT_FALSE(Shown(game, 5));
    // While it flies back a click on another part does nothing.
    Click(game, kOrigin + 80 + 10, kOrigin + 10);
    EXPECT_EQ(game.draggedPart, -1);
    Settle(game);
    EXPECT_EQ(game.elements[1].position, qelVector(40, 0));
    EXPECT_EQ(game.lockState, COpenLockGame::LockIdle);
}

TEST_F(OpenLockTest, TheCarriedPartFollowsTheMouseWithoutAButtonAndSceneryStaysPut) {
    COpenLockGame game;
    ASSERT_TRUE(Load(game));
    Click(game, kOrigin + 3, kOrigin + 100 + 3);
    EXPECT_EQ(game.lockState, COpenLockGame::LockIdle) << "scenery is never picked up";
    Click(game, kOrigin + 43, kOrigin + 7);
    ASSERT_EQ(game.draggedPart, 1);
    for (const qelVector& m : {qelVector(150, 300), qelVector(400, 200)}) {
        Mouse(m.x, m.y);
        Frame(game, false);
        EXPECT_EQ(game.elements[1].position, m - qelVector(kOrigin + 3, kOrigin + 7));
    }
}

TEST_F(OpenLockTest, AReturningPartSpinsByItsOwnGamesDropAndArrivesUpright) {
    // A part let go 200 from its start spins 8 pi / 100 a frame; another game's drop changes nothing.
    COpenLockGame other;
    ASSERT_TRUE(Load(other));
    Carry(other, 0, {0, 300});
    COpenLockGame game;
    ASSERT_TRUE(Load(game));
    Click(game, kOrigin + 10, kOrigin + 10);
    Mouse(kOrigin + 10, kOrigin + 210);
    Frame(game, false);
    Frame(game, true);
    EXPECT_EQ(game.lastDropPoint, qelVector(0, 200));
    Frame(game, false);
    EXPECT_NEAR(game.elements[0].current_angle, 25.132742f / 100.0f, 1e-5f);
    Settle(game);
    EXPECT_EQ(game.elements[0].position, qelVector(0, 0));
    EXPECT_EQ(game.elements[0].current_angle, 0.0f);

    // Let go on its own start: no distance to spin over, and it is back at once, upright.
    Click(game, kOrigin + 10, kOrigin + 10);
    Click(game, kOrigin + 10, kOrigin + 10);
    Settle(game);
    EXPECT_TRUE(std::isfinite(game.elements[0].current_angle));
    EXPECT_EQ(game.elements[0].current_angle, 0.0f);
    EXPECT_EQ(game.lockState, COpenLockGame::LockIdle);
}

TEST_F(OpenLockTest, ARestoredLockStartsWithEmptySockets) {
    COpenLockGame game;
    ASSERT_TRUE(Load(game));
    Carry(game, 0, {205, 5});
    COpenLockGame restored;
    Restore(game, restored);
    EXPECT_FALSE(restored.elements[4].visible);
    EXPECT_TRUE(restored.elements[0].visible);
    EXPECT_EQ(restored.elements[0].position, qelVector(0, 0));
    EXPECT_TRUE(restored.placedParts.empty());
    EXPECT_FALSE(restored.IsCompleted());
}

} // namespace
