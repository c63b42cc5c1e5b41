// The classic jigsaw: the pieces cut along a mask and scattered into the description's areas, a piece
// snapping in when dropped upright closer than 20 to its place, turning by the wheel and the right button
// over a piece, the profile's upright option, a description without areas refused, and the saved state
// with the pieces of a cut pattern the player left kept for the return to it.
#include "engine/image_codec.h"
#include "engine/qel_sprite.h"
#include "minigame_core/minigames_fixture.h"
#include "minigames/classic_puzzle.h"
#include "profiles/profile.h"

#include <cmath>

namespace {

class JigsawTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "R"));
        g_ProfileManager.SelectProfile(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);
        // A 40 x 40 picture; pattern 1 cuts it into four squares of 18 inside black lines, pattern 2 into
        // two halves.
        Png("Data/jig/picture.png",
            [](int x, int y) { return 0xFF000000u | (x * 6u << 16) | (y * 6u << 8) | 90u; });
        Png("Data/jig/cut1.png", [](int x, int y) {
            return x % 20 >= 1 && x % 20 <= 18 && y % 20 >= 1 && y % 20 <= 18 ? 0xFFFFFFFFu : 0xFF000000u;
        });
        Png("Data/jig/cut2.png", [](int x, int y) {
            return x % 20 >= 1 && x % 20 <= 18 && y >= 1 && y <= 38 ? 0xFFFFFFFFu : 0xFF000000u;
        });
        record.path = "Data/jig/puzzle.xml";
        record.game_type = 13;
    }
    void TearDown() override {
        game.reset();
        g_ProfileManager.Reset();
        MiniGamesTest::TearDown();
    }
    template <class Pixel> void Png(const std::string& name, Pixel pixel) {
        std::vector<uint32_t> argb(40 * 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                argb[static_cast<size_t>(y) * 40 + x] = pixel(x, y);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(qelimage::EncodePng(40, 40, argb.data(), &bytes));
        WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // The description with the picture at (100, 100) and the areas given.
    void WriteDesc(const std::string& rects) {
        WriteFile("Data/jig/puzzle.xml",
                  "<Puzzle><back/><back_delta><x>0</x><y>0</y></back_delta>"
                  "<Name_Puzzle>Data/jig/picture.png</Name_Puzzle>"
                  "<mask_alghorithm1>Data/jig/cut1.png</mask_alghorithm1><mask_blur1/>"
                  "<mask_alghorithm2>Data/jig/cut2.png</mask_alghorithm2><mask_blur2/>"
                  "<position><x>100</x><y>100</y></position><width>40</width><height>40</height>"
                  "<position_mini><x>0</x><y>0</y></position_mini><scale_mini>0.5</scale_mini>"
                  "<alpha_back>10</alpha_back><particle/><particle_time>0</particle_time>" +
                      rects + "</Puzzle>");
    }
    CClassicPuzzle& Load(const std::string& rects = "<rects size=\"1\"><rect><left>300</left><top>300</top>"
                                                    "<right>300</right><bottom>300</bottom></rect></rects>") {
        WriteDesc(rects);
        game = std::make_unique<CClassicPuzzle>();
        game->SetSceneRecord(&record);
        EXPECT_TRUE(game->LoadInitialState(&record));
        return *game;
    }
    TProfileSettings& Settings() { return g_ProfileManager.GetCurrentProfile()->settings; }
    // The home centre of a piece of 18 x 18.
    static qelVector Home(CClassicPuzzle::TKey key) {
        return qelVector(100.0f + static_cast<float>(key.first) + 9.0f,
                         100.0f + static_cast<float>(key.second) + 9.0f);
    }

    std::unique_ptr<CClassicPuzzle> game;
};

TEST_F(JigsawTest, PiecesAreCutAlongTheMaskAndScatteredIntoTheAreas) {
    CClassicPuzzle& jig = Load();
    ASSERT_EQ(jig.pieces.size(), 4u);
    const std::vector<CClassicPuzzle::TKey> keys = {{0, 0}, {0, 20}, {20, 0}, {20, 20}};
    std::vector<CClassicPuzzle::TKey> found;
    for (const auto& [key, sprite] : jig.pieces) {
        found.push_back(key);
        EXPECT_FLOAT_EQ(sprite->width, 18.0f);
    }
    EXPECT_EQ(found, keys);
    ASSERT_EQ(jig.loose.size(), 4u);
    for (const auto& [key, piece] : jig.loose) {
        EXPECT_EQ(piece.x, 300.0f) << "one area of no size: every piece at its point";
        EXPECT_EQ(piece.y, 300.0f);
        EXPECT_GE(piece.rotation, 1);
        EXPECT_LE(piece.rotation, 4);
    }
    EXPECT_FALSE(jig.IsCompleted());
    EXPECT_EQ(jig.mode, 0);
}

TEST_F(JigsawTest, ADescriptionWithoutAreasIsRefused) {
    WriteDesc("<rects size=\"0\"></rects>");
    CClassicPuzzle jig;
    jig.SetSceneRecord(&record);
    EXPECT_FALSE(jig.LoadInitialState(&record));
    EXPECT_TRUE(jig.pieces.empty());
}

TEST_F(JigsawTest, APieceSnapsInOnlyUprightAndCloserThanTwentyToItsPlace) {
    const struct {
        int rotation;
        float distance;
        bool placed;
    } cases[] = {{4, 0.0f, true},   {4, 19.0f, true}, {4, 19.9f, true}, {4, 20.0f, false},
                 {4, 25.0f, false}, {2, 0.0f, false}, {1, 5.0f, false}, {3, 0.0f, false}};
    for (const auto& c : cases) {
        CClassicPuzzle& jig = Load();
        const CClassicPuzzle::TKey key{20, 0};
        const qelVector home = Home(key);
        jig.loose[key] = {home.x + c.distance, home.y, c.rotation};
        jig.held = key;
        jig.TryPlacePiece();
        EXPECT_EQ(jig.placed.count(key), c.placed ? 1u : 0u) << c.rotation << " at " << c.distance;
        EXPECT_EQ(jig.loose.count(key), c.placed ? 0u : 1u);
    }
    // Dragged there by the mouse: over the piece, down, along, up.
    CClassicPuzzle& jig = Load();
    for (auto& [key, piece] : jig.loose)
        piece = {40.0f + 60.0f * static_cast<float>(key.first),
                 300.0f + 3.0f * static_cast<float>(key.second), 4};
    const CClassicPuzzle::TKey key{20, 0};
    const qelVector start(jig.loose[key].x, jig.loose[key].y);
    const qelVector home = Home(key);
    Mouse(start.x, start.y);
    Frame(jig, false);
    Frame(jig, true);
    Frame(jig, true);
    Mouse(home.x + 3.0f, home.y - 2.0f);
    Frame(jig, true);
    Frame(jig, false);
    Frame(jig, false);
    EXPECT_EQ(jig.placed.count(key), 1u);
    EXPECT_EQ(jig.loose.size(), 3u);
}

TEST_F(JigsawTest, TheWheelAndTheRightButtonTurnThePieceUnderTheMouse) {
    CClassicPuzzle& jig = Load();
    for (auto& [key, piece] : jig.loose)
        piece = {50.0f + 50.0f * static_cast<float>(key.first) + 2.5f * static_cast<float>(key.second),
                 300.0f, 4};
    const CClassicPuzzle::TKey key{0, 0};
    Mouse(jig.loose[key].x, jig.loose[key].y);
    input.wheel = 1; // one notch turns back by one quarter, without a click
    Frame(jig, false);
    input.wheel = 0;
    EXPECT_EQ(jig.loose[key].rotation, 3);
    input.rightHeld = true; // a right click turns on by one
    Frame(jig, false);
    Frame(jig, false);
    input.rightHeld = false;
    Frame(jig, false);
    EXPECT_EQ(jig.loose[key].rotation, 4);
    input.rightHeld = true;
    Frame(jig, false);
    input.rightHeld = false;
    EXPECT_EQ(jig.loose[key].rotation, 1) << "past upright comes round to one quarter";
    input.wheel = -3;
    Frame(jig, false);
    input.wheel = 0;
    EXPECT_EQ(jig.loose[key].rotation, 4);
    // Away from every piece nothing turns.
    Mouse(700, 700);
    input.wheel = 1;
    Frame(jig, false);
    input.wheel = 0;
    for (const auto& [k, piece] : jig.loose)
        EXPECT_EQ(piece.rotation, 4);
}

TEST_F(JigsawTest, WithoutTurnedPiecesEveryLoosePieceIsUpright) {
    Settings().puzzle_reserved = false;
    CClassicPuzzle& jig = Load();
    for (auto& [key, piece] : jig.loose)
        piece.rotation = 2;
    jig.Render();
    for (const auto& [key, piece] : jig.loose)
        EXPECT_EQ(piece.rotation, 4);
}

TEST_F(JigsawTest, PlacedPiecesAreSavedAndThoseOfAPatternLeftComeBackWithIt) {
    CClassicPuzzle& jig = Load();
    jig.PlacePieces({{0, 0}, {20, 20}});
    const std::string saved = jig.SerializeState();
    {
        CClassicPuzzle restored;
        restored.SetSceneRecord(&record);
        TSavedGameState state;
        state.game_path = record.path;
        state.scene_text = saved;
        ASSERT_TRUE(restored.LoadSavedState(&state, true));
        EXPECT_EQ(restored.placed.size(), 2u);
        EXPECT_EQ(restored.loose.size(), 2u);
        EXPECT_EQ(restored.placed.count({20, 20}), 1u);
    }
    // The player picks the second pattern: a fresh cut of two halves; back to the first, its two pieces
    // are in place again.
    Settings().puzzle_picture_set = 1;
    jig.OnSettingsClosed();
    EXPECT_EQ(jig.mode, 1);
    EXPECT_EQ(jig.pieces.size(), 2u);
    EXPECT_TRUE(jig.placed.empty());
    jig.PlacePieces({{20, 0}});
    const std::string secondPattern = jig.SerializeState();
    Settings().puzzle_picture_set = 0;
    jig.OnSettingsClosed();
    EXPECT_EQ(jig.pieces.size(), 4u);
    EXPECT_EQ(jig.placed.size(), 2u) << "the first pattern's pieces come back";
    EXPECT_EQ(jig.placed.count({0, 0}), 1u);

    // A save made under the second pattern, read while the profile says the first: the first pattern's
    // pieces kept in it are placed; read under a third pattern: a fresh puzzle, and false.
    CClassicPuzzle restored;
    restored.SetSceneRecord(&record);
    ASSERT_TRUE(restored.LoadPuzzle(record.path));
    EXPECT_TRUE(restored.DeserializeState(secondPattern));
    EXPECT_EQ(restored.placed.size(), 2u);
    EXPECT_EQ(restored.otherPatterns.count(1), 1u) << "the second pattern's piece is kept";
    Settings().puzzle_picture_set = 2;
    CClassicPuzzle other;
    other.SetSceneRecord(&record);
    other.puzzle = restored.puzzle;
    EXPECT_FALSE(other.DeserializeState(secondPattern));
    EXPECT_TRUE(other.placed.empty());
    // An older save (pattern and pieces only) still reads.
    Settings().puzzle_picture_set = 0;
    CClassicPuzzle old;
    old.SetSceneRecord(&record);
    ASSERT_TRUE(old.LoadPuzzle(record.path));
    EXPECT_TRUE(
        old.DeserializeState("<?xml version=\"1.0\" ?><Serialize><mode>0</mode><vector size=\"1\"><pairs>"
                             "<first>20</first><second>0</second></pairs></vector></Serialize>"));
    EXPECT_EQ(old.placed.size(), 1u);
}

TEST_F(JigsawTest, TheLastPiecePlacedCompletesThePuzzle) {
    CClassicPuzzle& jig = Load();
    jig.PlacePieces({{0, 0}, {0, 20}, {20, 0}});
    EXPECT_FALSE(jig.IsCompleted());
    EXPECT_FALSE(jig.IsFinished());
    jig.PlacePieces({{20, 20}, {99, 99}});
    EXPECT_TRUE(jig.IsCompleted());
    EXPECT_TRUE(jig.IsFinished());
}

} // namespace
