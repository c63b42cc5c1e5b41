// The word search: the eight directions, selections drawn forwards and backwards in any letter case, a
// line off the eight directions refused, and the win on the last word even without a list widget.
#include "minigame_core/find_words.h"
#include "minigames_fixture.h"
#include "profiles/player_progress.h"

#include <cmath>

namespace {

class WordsTest : public MiniGamesTest {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        // Four rows of four 30-unit cells at (0, 0):  C A T X / O D O G / W X Y Z / Q R S T
        TWordsDesc desc;
        desc.Puzzle.field_data.width = 120;
        desc.Puzzle.field_data.height = 120;
        desc.Puzzle.field_data.segments = 16;
        desc.words = "CATXODOGWXYZQRST";
        WriteWordsDesc(root / "Data/words.xml", desc);
        record.game_type = 11;
        record.path = "Data/words.xml";
        game.SetSceneRecord(&record);
        game.parameters = {"finds:cat#1|god#1|cow#1", "char_score:10"};
        ASSERT_TRUE(game.LoadInitialState(&record));
        game.Init();
    }
    qelVector Centre(int cell) { return qelVector((cell % 4) * 30.0f + 15.0f, (cell / 4) * 30.0f + 15.0f); }
    // A first click on one cell, the mouse drawn to another, a second click there.
    void Draw(int from, int to) {
        Click(game, Centre(from).x, Centre(from).y);
        Mouse(Centre(to).x, Centre(to).y);
        Frame(game, false);
        lastSelection = game.selection;
        Click(game, Centre(to).x, Centre(to).y);
    }

    CFindWords game;
    std::vector<int> lastSelection;
};

TEST(WordDirectionTest, OnlyTheEightDirectionsPass) {
    const float pi = 3.14159265f;
    const float deg = pi / 180.0f;
    struct Case {
        float angle, w, h;
        bool passes;
    } cases[] = {
        {0, 30, 30, true},         {45 * deg, 30, 30, true},
        {90 * deg, 30, 30, true},  {135 * deg, 30, 30, true},
        {180 * deg, 30, 30, true}, {-45 * deg, 30, 30, true},
        {-90 * deg, 30, 30, true}, {-135 * deg, 30, 30, true},
        {30 * deg, 30, 30, false}, {26.57f * deg, 30, 30, false},
        {60 * deg, 30, 30, false}, {0.06f, 30, 30, false},
        {0.049f, 30, 30, true},    {std::atan2(20.0f, 40.0f), 40, 20, true},
        {45 * deg, 40, 20, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWordDirection(c.angle, c.w, c.h), c.passes)
            << c.angle / deg << " degrees, " << c.w << "x" << c.h;
}

TEST_F(WordsTest, WordsAreFoundForwardsBackwardsAndInAnyCase) {
    ASSERT_EQ(game.listedWords.size(), 3u);
    Draw(0, 2); // C A T along the first row
    EXPECT_EQ(lastSelection, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(game.foundWords.count("CAT"), 1u);
    EXPECT_EQ(g_ScoreCounter.points, 30);
    Draw(7, 5); // G O D read from right to left
    EXPECT_EQ(lastSelection, (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(game.foundWords.count("GOD"), 1u) << "stored as selected";
    EXPECT_EQ(game.listedWords, (std::vector<std::wstring>{L"cow"}));
    EXPECT_FALSE(game.IsCompleted());
    Draw(8, 0); // W O C upwards: "cow" backwards
    EXPECT_EQ(game.foundWords.count("WOC"), 1u);
    EXPECT_EQ(game.foundWords["WOC"], (std::set<int>{0, 4, 8}));
    // No list widget on this screen: the last word found still wins the game.
    Frame(game, false);
    EXPECT_TRUE(game.IsCompleted());
    EXPECT_TRUE(game.IsFinished());
}

TEST_F(WordsTest, ADiagonalIsFollowedAndALineOffTheDirectionsSelectsNothing) {
    Draw(0, 5); // C D: a diagonal, but no word
    EXPECT_EQ(lastSelection, (std::vector<int>{0, 5}));
    EXPECT_TRUE(game.foundWords.empty());
    Draw(0, 6); // 26.6 degrees on square cells
    EXPECT_TRUE(lastSelection.empty());
    Draw(0, 9); // 63.4 degrees
    EXPECT_TRUE(lastSelection.empty());
    EXPECT_TRUE(game.foundWords.empty());
    EXPECT_EQ(game.listedWords.size(), 3u);
    EXPECT_EQ(g_ScoreCounter.points, 0);
}

TEST_F(WordsTest, AClickOutsideTheGridStartsNothingButEndsALine) {
    Click(game, 300, 300);
    EXPECT_EQ(game.selecting, 0);
    Click(game, Centre(0).x, Centre(0).y);
    EXPECT_EQ(game.selecting, 1);
    Click(game, 300, 300);
    EXPECT_EQ(game.selecting, 0);
    EXPECT_TRUE(game.selection.empty());
    EXPECT_TRUE(game.foundWords.empty());
}

TEST_F(WordsTest, ProgressSavedHalfWayComesBack) {
    Draw(0, 2);
    const std::string text = game.SerializeState();
    CFindWords again;
    again.SetSceneRecord(&record);
    again.parameters = game.parameters;
    TSavedGameState state;
    state.game_path = record.path;
    state.scene_text = text;
    ASSERT_TRUE(again.LoadSavedState(&state, true));
    again.Init();
    EXPECT_EQ(again.foundWords, game.foundWords);
    EXPECT_EQ(again.listedWords, (std::vector<std::wstring>{L"god", L"cow"}));
    EXPECT_EQ(again.LetterAt(15), L"T");
    EXPECT_EQ(again.LetterAt(16), L"") << "no letter past the text";
}

} // namespace
