// The read-words game on letter tiles from a letters file and its resource script written by the test:
// the board (rows centred in the field, shuffled, words with a letter the file lacks left out, letters
// looked up in lower case), swapping tiles by clicks until a row reads its word, the fade of a read row,
// the toolbar's list, the progress text and the saved words.
#include "engine/image_codec.h"
#include "engine/memory_files.h"
#include "engine/qel_resource_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "minigame_core/mini_game_state.h"
#include "minigame_core/minigames_fixture.h"
#include "minigames/read_words.h"
#include "schemas/minigame_saves.h"
#include "support/data_xml.h"

#include <string>
#include <vector>

namespace {

class ReadWordsTest : public MiniGamesTest, protected MemoryFiles {
protected:
    void SetUp() override {
        MiniGamesTest::SetUp();
        record.game_type = 12;
        record.path = "Data/read.xml";
        game.SetSceneRecord(&record);
        game.listWidget = &list;
        list.maxVisible = 10;
        // Tiles of 40 x 50 on one opaque picture.
        std::vector<uint32_t> argb(80 * 50, 0xFF806040u);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(qelimage::EncodePng(80, 50, argb.data(), &bytes));
        // The engine reads the resource script and its picture through its load hook.
        InstallMemoryFiles(engine);
        Files()["Data/tiles.png"] = std::string(bytes.begin(), bytes.end());
        std::string script = "Texture tiles { filename = \"Data/tiles.png\" }\n";
        for (const char* name : {"tile_a", "tile_b", "tile_c", "tile_ae"})
            script += std::string("Sprite ") + name + " { texture = tiles rect = 0, 0, 40, 50 }\n" +
                      "Sprite " + name + "_lit { texture = tiles rect = 40, 0, 40, 50 }\n";
        Files()["Data/letters.res"] = script;
    }
    void TearDown() override {
        game.listWidget = nullptr;
        // The letters' resources go while the engine is still there.
        game.rows.clear();
        game.letterResources.reset();
        engine->System_SetLoadHook(QEL_LOADHOOK, nullptr);
        engine->System_SetFreeHook(QEL_FREEHOOK, nullptr);
        Files().clear();
        MiniGamesTest::TearDown();
    }
    // The letters file with the entries given, and a description of the words in a field of 400 x 300
    // at (100, 50).
    void Describe(const std::vector<std::string>& entries, const std::vector<std::string>& words) {
        std::string letters = "<Letters_Desc><Resources>Data/letters.res</Resources><Letters size=\"" +
                              std::to_string(entries.size()) + "\">";
        for (const std::string& e : entries)
            letters += "<action>" + e + "</action>";
        WriteFile("Data/letters.xml", letters + "</Letters></Letters_Desc>");
        std::string desc = "<TReadWordsDesc><Letters>Data/letters.xml</Letters>"
                           "<position><x>100</x><y>50</y></position><width>400</width><height>300</height>"
                           "<words size=\"" +
                           std::to_string(words.size()) + "\">";
        for (const std::string& w : words)
            desc += "<action>" + w + "</action>";
        WriteFile("Data/read.xml",
                  desc + "</words><user_sound1>swap</user_sound1><user_sound2>read</user_sound2>"
                         "</TReadWordsDesc>");
    }
    static std::vector<std::string> Abc() {
        return {"a|tile_a|tile_a|tile_a_lit", "b|tile_b|tile_b|tile_b_lit", "c|tile_c|tile_c|tile_c_lit"};
    }
    std::string Row(int r) const { return EncodeWord(game.GetRowText(r)); }
    std::vector<std::string> Listed() const {
        std::vector<std::string> words;
        for (const CListBoxBaseElement& row : list.rows)
            words.push_back(EncodeWord(std::u32string(row.text.begin(), row.text.end())));
        return words;
    }
    // The centre of a tile on the screen.
    qelVector TileCentre(int r, int c) const {
        return game.desc.position + game.LetterPosition(r, c) + qelVector(20.0f, 25.0f);
    }
    void ClickTile(int r, int c) {
        const qelVector at = TileCentre(r, c);
        Click(game, at.x, at.y);
    }
    // Loads the board and starts the game; the list stands in for the toolbar's.
    void Start() {
        ASSERT_TRUE(game.LoadInitialState(&record));
        game.Init();
        game.listWidget = &list;
        game.BuildSearchList();
    }
    // Puts a row's tiles into the order of the letters given.
    void Arrange(int r, const std::u32string& order) {
        auto& tiles = game.rows[static_cast<size_t>(r)].tiles;
        for (size_t i = 0; i < order.size(); ++i)
            tiles[i] = game.FindLetter(order[i]);
    }
    // Frames until the tiles have landed (and at most a few seconds).
    void Settle() {
        for (int i = 0; i < 300 && game.swapRow != -1; ++i)
            Frame(game, false);
    }

    CReadWords game;
    CBaseListBox list;
};

TEST_F(ReadWordsTest, TheBoardShowsEachWordWithALetterForEveryCharacterCentredAndShuffled) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::vector<std::string> words;
        std::vector<std::string> rows; // each row's word
    } cases[] = {
        {"two words of three letters", Abc(), {"abc", "cab"}, {"abc", "cab"}},
        {"a word with a letter the file lacks", Abc(), {"abd", "cab"}, {"cab"}},
        {"capitals in the words are looked up in lower case", Abc(), {"CaB"}, {"CaB"}},
        {"a capital key is never found",
         {"A|tile_a|tile_a|tile_a_lit", "b|tile_b|tile_b|tile_b_lit"},
         {"ab"},
         {}},
        {"an entry of three pieces is ignored",
         {"a|tile_a|tile_a_lit", "b|tile_b|tile_b|tile_b_lit"},
         {"ab"},
         {}},
        {"a letter beyond ASCII",
         {"\xC3\xA6|tile_ae|tile_ae|tile_a_lit", "b|tile_b|tile_b|tile_b_lit"},
         {"b\xC3\xA6"},
         {"b\xC3\xA6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Describe(c.entries, c.words);
        for (int seed : {1, 2, 3}) {
            engine->Random_SetSeed(seed);
            ASSERT_TRUE(game.LoadInitialState(&record));
            ASSERT_EQ(game.rows.size(), c.rows.size());
            for (size_t r = 0; r < c.rows.size(); ++r) {
                const std::u32string word = DecodeWord(c.rows[r]);
                EXPECT_EQ(EncodeWord(game.rows[r].word), c.rows[r]);
                const std::u32string shown = game.GetRowText(static_cast<int>(r));
                ASSERT_EQ(shown.size(), word.size());
                EXPECT_NE(FoldLetter(shown[0]), FoldLetter(word[0])) << "the first letter is never in place";
                std::u32string a = FoldWord(shown), b = FoldWord(word);
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                EXPECT_EQ(a, b);
                // Tiles of 40 x 50 centred in the field of 400 at (100, 50), a row every 50.
                const float left = (400.0f - 40.0f * static_cast<float>(word.size())) / 2.0f;
                for (size_t k = 0; k < word.size(); ++k) {
                    EXPECT_EQ(game.LetterPosition(static_cast<int>(r), static_cast<int>(k)).x,
                              left + 40.0f * static_cast<float>(k));
                    EXPECT_EQ(game.LetterPosition(static_cast<int>(r), static_cast<int>(k)).y, 50.0f * r);
                }
            }
        }
    }
    // A two-letter word of one letter twice is shown as written.
    Describe(Abc(), {"aa"});
    ASSERT_TRUE(game.LoadInitialState(&record));
    EXPECT_EQ(Row(0), "aa");
}

TEST_F(ReadWordsTest, OnlyTheFirstFindCountRowsAreHit) {
    Describe(Abc(), {"ab", "ba", "abc", "cab", "bca"});
    game.parameters = {"find_count:2"};
    Start();
    ASSERT_EQ(game.rows.size(), 5u);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"ab", "ba"}));
    int column = -1;
    struct Case {
        float x, y;
        int row, column;
    } cases[] = {
        {280, 60, 0, 0},   {330, 110, 1, 1},  {330, 160, -1, -1}, {90, 60, -1, -1},
        {259, 60, -1, -1}, {341, 60, -1, -1}, {300, 40, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game.LetterAtPoint(c.x, c.y, &column), c.row) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    }
}

TEST_F(ReadWordsTest, SwapsReadTheWordWhichFadesOutAndLeavesTheList) {
    struct Case {
        const char* fadeParameter; // empty: none
        float fadeSeconds;
    } cases[] = {
        {"", 255.0f / 1000.0f}, {"fade_out_coeff:0", 255.0f / 1000.0f}, {"fade_out_coeff:255", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fadeParameter);
        g_ScoreCounter.Reset();
        Describe(Abc(), {"aBc", "ab"});
        game.parameters = {"char_score:10", "find_count:5"};
        if (*c.fadeParameter)
            game.parameters.push_back(c.fadeParameter);
        game.readWords.clear();
        Start();
        Arrange(0, U"bca");
        Arrange(1, U"ba");
        Frame(game, false);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"aBc", "ab"}));
        EXPECT_EQ(game.GetProgressText(), "(0/2)");

        // b then a: a c b.
        ClickTile(0, 0);
        EXPECT_EQ(game.selectedRow, 0);
        EXPECT_EQ(game.selectedColumn, 0);
        ClickTile(0, 2);
        EXPECT_EQ(Row(0), "acb");
        EXPECT_EQ(game.selectedRow, -1);
        EXPECT_EQ(game.swapRow, 0) << "the two tiles fly";
        Settle();
        // A tile of the second row moves the selection there without a swap; the same tile again
        // only deselects it.
        ClickTile(0, 1);
        ClickTile(1, 0);
        EXPECT_EQ(Row(0), "acb");
        EXPECT_EQ(game.selectedRow, 1);
        ClickTile(1, 0);
        EXPECT_EQ(game.selectedRow, -1);
        EXPECT_EQ(Row(1), "ba");
        // c then b: a b c reads "aBc" (the capital folded).
        ClickTile(0, 1);
        ClickTile(0, 2);
        EXPECT_EQ(Row(0), "abc");
        EXPECT_EQ(g_ScoreCounter.points, 30);
        EXPECT_EQ(game.fadingRow, 0);
        EXPECT_EQ(game.readWords, (std::set<std::string>{"aBc"}));
        EXPECT_EQ(game.GetProgressText(), "(1/3)") << "the read row is still on the board";
        // The row does not fade while its tiles fly.
        const float before = game.fadeAlpha;
        Frame(game, false);
        EXPECT_EQ(game.fadeAlpha, before);
        Settle();
        // Its tiles take no clicks while it fades, so the word cannot be read twice.
        ClickTile(0, 0);
        EXPECT_EQ(game.selectedRow, -1);
        int frames = 0;
        while (game.fadingRow != -1 && frames < 600) {
            Frame(game, false);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, c.fadeSeconds - 2.0f / 60.0f, 2.5f / 60.0f);
        EXPECT_EQ(game.fadingRow, -1);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"ab"}));
        EXPECT_EQ(game.rows.size(), 1u) << "the rows behind move up";
        EXPECT_EQ(game.GetProgressText(), "(1/2)");
        EXPECT_FALSE(game.IsCompleted());
        // The last word: solved once the list is empty.
        ClickTile(0, 0);
        ClickTile(0, 1);
        Settle();
        for (int i = 0; i < 600 && !game.IsCompleted(); ++i)
            Frame(game, false);
        EXPECT_TRUE(game.IsCompleted());
        EXPECT_TRUE(game.IsFinished());
        EXPECT_EQ(g_ScoreCounter.points, 50);
    }
}

// A saved text whose words lie inside elements nested `depth` deep below the root.
std::string Nested(int depth) {
    std::string text = "<Serialize><serialize_string size=\"1\">";
    text.reserve(text.size() + static_cast<size_t>(depth) * 7 + 64);
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "ab";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</serialize_string></Serialize>";
}

TEST_F(ReadWordsTest, TheReadWordsAreSavedAsUtf8AndRestoredWithoutTheirRows) {
    Describe(
        {"a|tile_a|tile_a|tile_a_lit", "b|tile_b|tile_b|tile_b_lit", "\xC3\xA6|tile_ae|tile_ae|tile_a_lit"},
        {"ab", "b\xC3\xA6", "ba"});
    ASSERT_TRUE(game.LoadInitialState(&record));
    game.readWords = {"b\xC3\xA6", "ab"};
    const std::string text = game.SerializeState();
    TSVecStringSerialize saved;
    ASSERT_TRUE(DeserializeRecord(text, saved, "test"));
    EXPECT_EQ(saved.serialize_string, (std::vector<std::string>{"ab", "b\xC3\xA6"}));

    struct Case {
        const char* what;
        std::string text;
        bool applied;
        std::set<std::string> words;
    } cases[] = {
        {"the saved words", text, true, {"ab", "b\xC3\xA6"}},
        {"a text that does not parse leaves the words", "<Serialize", false, {"ba"}},
        {"another root leaves them", "<?xml version=\"1.0\" ?><Other/>", false, {"ba"}},
        // Refused before the parser recurses into it, which ran out of stack.
        {"words nested a million deep leave them", Nested(1000000), false, {"ba"}},
        {"words nested past the limit leave them", Nested(kMaxXmlNesting), false, {"ba"}},
        {"an empty text leaves them", "", false, {"ba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.readWords = {"ba"};
        EXPECT_EQ(game.DeserializeState(c.text), c.applied);
        EXPECT_EQ(game.readWords, c.words);
    }
    // Restored through the save record: the read rows leave the board and the list.
    TSavedGameState state;
    state.scene_text = text;
    CReadWords restored;
    CBaseListBox restoredList;
    restored.listWidget = &restoredList;
    restored.SetSceneRecord(&record);
    ASSERT_TRUE(restored.LoadSavedState(&state, false));
    restored.Init();
    restored.listWidget = &restoredList;
    restored.BuildSearchList();
    ASSERT_EQ(restored.rows.size(), 1u);
    EXPECT_EQ(EncodeWord(restored.rows[0].word), "ba");
    ASSERT_EQ(restoredList.rows.size(), 1u);
    EXPECT_EQ(restoredList.rows[0].text, L"ba");
    EXPECT_EQ(restored.GetProgressText(), "(2/3)");
    restored.listWidget = nullptr;
    restored.rows.clear();
    restored.letterResources.reset();
}

} // namespace
