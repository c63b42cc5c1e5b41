// CReadWords (game type 12): each word of the description is a row of letter tiles in shuffled order; the
// player selects a tile and then another of the same row to exchange them, and a row that spells its word
// (letters A to Z compared without regard to case) is read: it scores per letter, fades out and leaves the
// board. The words still to read are the toolbar's list; the game is solved when the list is empty. The
// letter sprites come from a resource script named by a letters file. Text is UTF-8 in the files and the
// saved state; a letter is one Unicode code point (char32_t).
#pragma once

#include "minigame_core/field_mini_game.h"
#include "schemas/puzzles.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBaseGui;
class qelResourceManager;
class qelSprite;

// The sprites of one letter: its tile, a second look (read but not drawn) and its highlighted tile.
struct TLetterTile {
    qelSprite* normal = nullptr;
    qelSprite* second = nullptr;
    qelSprite* highlight = nullptr;
    char32_t letter = 0;
};

// One word on the board and its tiles in their current order.
struct TWordRow {
    std::u32string word;
    std::vector<TLetterTile*> tiles;
};

// The fade speed of a read row (alpha units per second) when the game parameters give none.
constexpr float kDefaultWordFadeSpeed = 1000.0f;

// Lower case for A to Z only; every other character stays as it is.
char32_t FoldLetter(char32_t c);
std::u32string FoldWord(std::u32string word);
std::u32string DecodeWord(const std::string& utf8);
std::string EncodeWord(const std::u32string& word);

class CReadWords : public CFieldMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CReadWords();
    ~CReadWords() override;

    bool Init() override;
    bool InitCompleted() override {
        CFieldMiniGame::Init();
        return true;
    }
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override { return solved; }
    bool IsCompleted() override { return solved; }
    bool LoadInitialState(TGame* record) override;
    bool SaveState(TSavedGameState& state) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    std::string GetProgressText() override;
    void BuildSearchList() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    void OnMoveEffectsFinished() override;

    // The game's own operation: the cursor over a letter tile.
    virtual void ApplyCursorAt(float x, float y);

    // Reads the description (root "TReadWordsDesc") and builds the board; false when it cannot be read.
    bool LoadDescriptionFile(const std::string& path);
    // Reads the letters file (root "Letters_Desc") and its resource script; false when it cannot be read.
    bool LoadLetters();
    void BuildRows();
    void ShuffleWord(std::u32string& word);
    TLetterTile* FindLetter(char32_t c);
    std::u32string GetRowText(int row) const;
    int RowAtY(float y) const;
    int LetterAtPoint(float x, float y, int* column) const;
    // The top-left corner of a tile relative to the field's position.
    qelVector LetterPosition(int row, int column) const;
    void HandleLetterRelease();
    void SwapLetters(int row, int a, int b);
    // Adds every row that already spells its word to the words read.
    void CollectSpelledWords();
    // Whether the game counts as active in the player's progress (always in free-search mode).
    bool IsActiveInProfile();
    // The number of rows taking part: the first find_count.
    int ShownRows() const;
    // The sprite a tile is drawn with: its highlight while hovered or selected.
    qelSprite* TileSprite(int row, int column) const;
    bool IsFlyingTile(int row, int column) const;

    TReadWordsDesc desc;
    std::unique_ptr<qelResourceManager> letterResources;
    std::map<char32_t, TLetterTile> letters;
    std::vector<TWordRow> rows;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    int hoverRow = -1;
    int hoverColumn = -1;
    int selectedRow = -1;
    int selectedColumn = -1;
    bool mouseWasDown = false;
    int swapRow = -1;
    int swapColumnA = -1;
    int swapColumnB = -1;
    std::set<std::string> readWords;
    int charScore = 0;
    CBaseGui* placeDescWidget = nullptr;
    int fadingRow = -1;
    float fadeAlpha = 0.0f;
    float fadeOutCoeff = kDefaultWordFadeSpeed;
};
