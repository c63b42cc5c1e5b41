// The picture puzzle beside a hidden-object scene, frame by frame with a scripted mouse and a scene of the
// test's own: the strip's deal into two columns, picking a piece in the strip and dropping it on its
// place or elsewhere, the strip closing up, the lamps and the object they find in the scene, the catch-up
// with the scene's found objects (also with more found than pieces left, and with no piece left), the
// arrows' scroll (also while a piece flies back), Escape, and the saved board.
#include "minigame_core/minigames_fixture.h"
#include "minigames/helper_puzzle.h"

#include <set>

namespace {

class FakeScene : public IHelperScene {
public:
    int FoundCount() override { return found; }
    bool FindOneForPlayer() override {
        ++helped;
        ++found;
        return true;
    }
    int found = 0;
    int helped = 0;
};

// The board at (100, 100); the pieces are 20 x 20 and belong 30 apart on a row; the strip's window lies
// at (300, 0) of the board, 100 x 120, its columns' slots 40 x 40 at x 300 and 350.
constexpr float kOrigin = 100.0f;

class HelperPuzzleTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        MakeSprite("piece", 20, 20);
        MakeSprite("lamp", 10, 10);
        record.game_type = 64;
    }
    void Load(int pieces, const std::vector<qelVector>& starts = {}, bool holdToDrag = false) {
        TWordsDesc desc;
        desc.Puzzle.field_data.position = qelVector(kOrigin, kOrigin);
        desc.type_no_demo = holdToDrag;
        desc.points = {{300, 0}, {100, 120}, {300, 0}, {40, 40}, {350, 0}, {40, 40}};
        for (int i = 0; i < pieces; ++i) {
            TSpriteStates piece =
                Element({"piece"}, i < static_cast<int>(starts.size()) ? starts[i] : qelVector(500, 300));
            piece.need_position = qelVector(30.0f * i, 0.0f);
            piece.min_length = 5;
            desc.Sprites_Desc_States.push_back(piece);
        }
        for (int lamp = 1; lamp <= 4; ++lamp) {
            TSpriteStates e = Element({"lamp"}, qelVector(20.0f * lamp, 200.0f));
            e.mutex = lamp;
            desc.Sprites_Desc_States.push_back(e);
        }
        WriteWordsDesc(root / "Data/helper.xml", desc);
        Start();
    }
    void Start() {
        game = std::make_unique<CHelperPuzzle>();
        game->sceneOverride = &scene;
        game->SetSceneRecord(&record);
        ASSERT_TRUE(game->LoadDescription("Data/helper.xml"));
    }
    // The screen point of the middle of a strip entry's piece.
    qelVector EntryPoint(int entry) const {
        const TTemplateElement* piece = game->strip[static_cast<size_t>(entry)].piece;
        return qelVector(kOrigin + piece->position.x + 10.0f, kOrigin + piece->position.y + 10.0f);
    }
    qelVector PlacePoint(const TTemplateElement& piece) const {
        return qelVector(kOrigin + piece.need_position.x + 10.0f, kOrigin + piece.need_position.y + 10.0f);
    }
    // Picks the entry's piece with a click and drops it with a click at the point.
    TTemplateElement* Carry(int entry, qelVector to) {
        TTemplateElement* piece = game->strip[static_cast<size_t>(entry)].piece;
        const qelVector from = EntryPoint(entry);
        Click(*game, from.x, from.y);
        EXPECT_EQ(game->draggedElement, piece);
        Click(*game, to.x, to.y);
        EXPECT_EQ(game->draggedElement, nullptr);
        return piece;
    }
    void Place(int entry) { Carry(entry, PlacePoint(*game->strip[static_cast<size_t>(entry)].piece)); }
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i)
            Frame(*game, false);
    }
    int PlacedPieces() const {
        int n = 0;
        for (const TTemplateElement& e : game->elements)
            if (e.mutex == 0 && e.position.x == e.need_position.x && e.position.y == e.need_position.y)
                ++n;
        return n;
    }

    FakeScene scene;
    std::unique_ptr<CHelperPuzzle> game;
};

TEST_F(HelperPuzzleTest, TheStripDealsEveryPieceAlternatelyIntoTheTwoColumns) {
    Load(7);
    ASSERT_TRUE(game->Init());
    ASSERT_EQ(game->strip.size(), 7u);
    EXPECT_EQ(game->scrollIndex, 0);
    EXPECT_EQ(game->placedCount, 0);
    std::set<const TTemplateElement*> dealt;
    for (size_t k = 0; k < game->strip.size(); ++k) {
        const THelperPuzzleSlot& slot = game->strip[k];
        dealt.insert(slot.piece);
        EXPECT_EQ(slot.index, static_cast<int>(k));
        EXPECT_FLOAT_EQ(slot.slot_x, k % 2 == 0 ? 300.0f : 350.0f) << k;
        EXPECT_FLOAT_EQ(slot.slot_y, 40.0f * static_cast<float>(k / 2)) << k;
        // The piece sits in the middle of its slot.
        EXPECT_EQ(slot.piece->position, qelVector(slot.slot_x + 10.0f, slot.slot_y + 10.0f)) << k;
    }
    EXPECT_EQ(dealt.size(), 7u);
}

TEST_F(HelperPuzzleTest, APieceDroppedOnItsPlaceStaysAndTheStripClosesUp) {
    Load(8);
    game->Init();
    const TTemplateElement* third = game->strip[3].piece;
    const TTemplateElement* after[4] = {game->strip[4].piece, game->strip[5].piece, game->strip[6].piece,
                                        game->strip[7].piece};
    // Dropped elsewhere, it flies back to its slot.
    TTemplateElement* piece = Carry(2, qelVector(kOrigin + 250.0f, kOrigin + 250.0f));
    EXPECT_EQ(game->movingCount, 1);
    Settle();
    EXPECT_EQ(game->movingCount, 0);
    EXPECT_EQ(piece->position, qelVector(310.0f, 50.0f));
    EXPECT_EQ(game->strip[2].piece, piece);
    // Dropped within its distance, it snaps onto its place; every later piece moves one entry forward,
    // from one column into the other.
    Carry(2, PlacePoint(*piece) + qelVector(3.0f, 2.0f));
    EXPECT_EQ(piece->position, piece->need_position);
    EXPECT_EQ(piece->press_state, kPressFinished);
    EXPECT_EQ(game->placedCount, 1);
    EXPECT_EQ(game->lampsLit, 1);
    ASSERT_EQ(game->strip.size(), 7u);
    EXPECT_EQ(game->strip[2].piece, third);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(game->strip[static_cast<size_t>(3 + k)].piece, after[k]);
    Settle();
    for (size_t k = 2; k < game->strip.size(); ++k) {
        EXPECT_EQ(game->strip[k].move_mode, 0);
        EXPECT_EQ(game->strip[k].piece->position,
                  qelVector(game->strip[k].slot_x + 10.0f, game->strip[k].slot_y + 10.0f))
            << k;
    }
    // On its place it cannot be picked up again.
    Click(*game, PlacePoint(*piece).x, PlacePoint(*piece).y);
    EXPECT_EQ(game->draggedElement, nullptr);
}

TEST_F(HelperPuzzleTest, InHoldToDragModeThePieceFollowsWhileHeldAndLettingGoDropsIt) {
    Load(2, {}, true);
    game->Init();
    TTemplateElement* piece = game->strip[0].piece;
    const qelVector from = EntryPoint(0), to = PlacePoint(*piece);
    Mouse(from.x, from.y);
    Frame(*game, true);
    ASSERT_EQ(game->draggedElement, piece);
    Mouse((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f);
    Frame(*game, true);
    Mouse(to.x, to.y);
    Frame(*game, true);
    EXPECT_EQ(game->draggedElement, piece) << "carried while the button is held";
    Frame(*game, false);
    EXPECT_EQ(game->draggedElement, nullptr);
    EXPECT_EQ(piece->position, piece->need_position);
    Frame(*game, false);
    EXPECT_EQ(game->placedCount, 1);
    EXPECT_EQ(game->strip.size(), 1u);
}

TEST_F(HelperPuzzleTest, ADropAtExactlyTheDistanceDoesNotSnapButCountsAsInPlace) {
    Load(1);
    game->Init();
    TTemplateElement* piece = Carry(0, PlacePoint(game->elements[0]) + qelVector(5.0f, 0.0f));
    EXPECT_EQ(piece->position, piece->need_position + qelVector(5.0f, 0.0f));
    EXPECT_TRUE(game->CheckSolved());
}

TEST_F(HelperPuzzleTest, EveryFourthPiecePlacedFindsOneObjectInTheSceneAndTheLampsGoOutASecondLater) {
    Load(8);
    game->Init();
    for (int placed = 1; placed <= 4; ++placed) {
        Place(0);
        Settle(10);
        EXPECT_EQ(game->placedCount, placed);
        EXPECT_EQ(scene.helped, placed == 4 ? 1 : 0) << placed;
    }
    EXPECT_EQ(game->lampsLit, 4);
    Settle(35); // 0.77 s since the fourth
    EXPECT_EQ(game->lampsLit, 4);
    Settle(20);
    EXPECT_EQ(game->lampsLit, 0);
    EXPECT_EQ(scene.helped, 1) << "the scene is helped once";
    Place(0);
    EXPECT_EQ(game->lampsLit, 1);
}

TEST_F(HelperPuzzleTest, OpeningCatchesUpWithTheObjectsFoundInTheScene) {
    struct Case {
        int pieces, onPlace, found;
        int placed, strip, lamps;
    } cases[] = {
        {12, 0, 2, 8, 4, 0},  // two objects found: eight pieces placed at random
        {12, 5, 1, 5, 7, 1},  // already ahead of the scene: nothing placed, the lamps show the extra piece
        {12, 0, 5, 12, 0, 0}, // more owed than the strip holds: the placing ends with the strip
        {3, 3, 1, 3, 0, 0},   // no piece left in the strip: nothing to draw from
    };
    for (const Case& c : cases) {
        std::vector<qelVector> starts;
        for (int i = 0; i < c.onPlace; ++i)
            starts.push_back(qelVector(30.0f * i, 0.0f));
        Load(c.pieces, starts);
        scene.found = c.found;
        game->Init();
        EXPECT_EQ(game->placedCount, c.placed) << c.pieces << "/" << c.found;
        EXPECT_EQ(PlacedPieces(), c.placed) << c.pieces << "/" << c.found;
        EXPECT_EQ(static_cast<int>(game->strip.size()), c.strip) << c.pieces << "/" << c.found;
        EXPECT_EQ(game->lampsLit, c.lamps) << c.pieces << "/" << c.found;
    }
}

TEST_F(HelperPuzzleTest, NothingIsPickedUpWhileAPieceFliesBackAndEscapeReturnsACarriedPiece) {
    Load(4);
    game->Init();
    TTemplateElement* piece = game->strip[0].piece;
    const qelVector home = piece->position;
    Carry(0, qelVector(kOrigin + 200.0f, kOrigin + 250.0f));
    ASSERT_EQ(game->movingCount, 1);
    ASSERT_EQ(game->strip[0].move_mode, 1);
    // On its way back (the press lands on it in the strip) nothing can be taken.
    Mouse(EntryPoint(1).x, EntryPoint(1).y);
    Frame(*game, true, 0.0f);
    EXPECT_EQ(game->draggedElement, nullptr);
    Frame(*game, false);
    Settle();
    EXPECT_EQ(piece->position, home);
    // Escape while carrying puts the piece straight back into its slot.
    const qelVector from = EntryPoint(0);
    Click(*game, from.x, from.y);
    ASSERT_EQ(game->draggedElement, piece);
    Mouse(kOrigin + 150.0f, kOrigin + 200.0f);
    Frame(*game, false);
    EXPECT_NE(piece->position, home);
    input.escapeHeld = true;
    Frame(*game, false);
    input.escapeHeld = false;
    EXPECT_EQ(game->draggedElement, nullptr);
    EXPECT_EQ(piece->position, home);
    Click(*game, from.x, from.y);
    EXPECT_EQ(game->draggedElement, piece) << "it can be picked up again";
}

TEST_F(HelperPuzzleTest, TheArrowsScrollByOneEntryWithinTheStrip) {
    Load(10);
    game->Init();
    game->OnArrowUp();
    EXPECT_EQ(game->scrollIndex, 0) << "nothing above the first entry";
    const float before = game->strip[0].slot_y;
    for (int step = 1; step <= 4; ++step) {
        game->OnArrowDown();
        EXPECT_EQ(game->scrollIndex, step);
        game->OnArrowDown();
        EXPECT_EQ(game->scrollIndex, step) << "a second scroll waits for the first";
        Settle();
        EXPECT_TRUE(game->scrollReady);
    }
    // Four entries down, ten in the strip: six show, no further scroll down.
    game->OnArrowDown();
    EXPECT_EQ(game->scrollIndex, 4);
    EXPECT_LT(game->strip[0].slot_y, before);
    game->OnArrowUp();
    EXPECT_EQ(game->scrollIndex, 3);
}

TEST_F(HelperPuzzleTest, AScrollDuringAFlightBackLetsThePieceArriveAndPickingGoOn) {
    Load(10);
    game->Init();
    TTemplateElement* piece = Carry(0, qelVector(kOrigin + 200.0f, kOrigin + 250.0f));
    ASSERT_EQ(game->movingCount, 1);
    game->OnArrowDown();
    Settle();
    EXPECT_EQ(game->movingCount, 0);
    const THelperPuzzleSlot& slot = game->strip[0];
    EXPECT_EQ(slot.piece, piece);
    EXPECT_EQ(piece->position, qelVector(slot.target_x, slot.target_y));
    // The strip stands again, so a piece in view can be picked up.
    const qelVector from = EntryPoint(2);
    Click(*game, from.x, from.y);
    EXPECT_EQ(game->draggedElement, game->strip[2].piece);
}

TEST_F(HelperPuzzleTest, TheSavedBoardComesBackWithItsPlacedPiecesAndCatchesUpWithTheScene) {
    Load(8);
    game->Init();
    Place(0);
    Settle(10);
    Place(0);
    Settle();
    const std::string saved = game->SerializeState();
    // Two objects found in the scene since: the reopened puzzle owes eight pieces, two of which lie.
    scene.found = 2;
    Start();
    ASSERT_TRUE(game->DeserializeState(saved));
    game->Init();
    EXPECT_EQ(game->placedCount, 8);
    EXPECT_EQ(PlacedPieces(), 8);
    EXPECT_TRUE(game->strip.empty());
    EXPECT_EQ(game->lampsLit, 0);
    Settle(2);
    EXPECT_TRUE(game->solved);
}

} // namespace
