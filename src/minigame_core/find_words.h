// CFindWords (game type 11): a word search on a square grid of letters. The player clicks a first letter,
// draws a line in one of the eight directions and clicks again; the letters under the line are compared,
// forwards and backwards and ignoring case, with the words still to find. It also owns the "TWordsDesc"
// description, its loading and saving, for the template games built on it.
#pragma once

#include "minigame_core/puzzle_game.h"
#include "schemas/template_minigame.h"
#include "support/geometry.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class qelSprite;

// Whether a line at angle (radians) runs along a row, a column or a cell diagonal of cells of that size.
bool IsWordDirection(float angle, float cellWidth, float cellHeight);

class CFindWords : public CPuzzleGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CFindWords();
    ~CFindWords() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override { return solved; }
    bool IsCompleted() override { return solved; }
    std::string GetProgressText() override;
    void BuildSearchList() override;
    int SwapPieces(int, int, const TMiniGameField&) override { return 0; }
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool IsShuffled() override { return false; }
    std::string GetAuxText() override { return std::string(); }
    bool LoadDescription(const std::string& file) override;
    void OnFieldBuilt() override;

    // The game's own rules for its help page: the text of the location's texts named by the game's
    // parameter "help"; empty when the game has none.
    std::wstring HelpText() const;
    // The letter of a cell (none past the end of the letters), and the centre of a cell.
    std::wstring LetterAt(int cellIndex) const;
    qelVector CellCentre(int cellIndex) const;
    // Compares the selection with the listed words; true when it found one.
    bool JudgeSelection();
    // Recomputes the selection from the start cell to the cell under the point.
    void TraceSelection(const qelVector& point);

    TWordsDesc words;
    qelSprite* wordsMaskSprite = nullptr;
    qelSprite* lineSprite = nullptr;
    int charScore = 0;
    int selecting = 0;
    bool buttonWasDown = false;
    int startCell = -1;
    qelVector startPoint;
    std::vector<int> selection;
    std::map<std::string, std::set<int>> foundWords;
    struct TLetterCell {
        int index = -1;
        VMPolygon polygon;
    };
    std::vector<TLetterCell> letterCells;
    qelVector endPoint{-100.0f, -100.0f};
    unsigned foundLineColour = 0;
    unsigned selectionLineColour = 0;
    // The words to find (from "finds", in order) and those listed now.
    std::vector<std::wstring> wordList;
    std::vector<std::wstring> listedWords;
    int particleEffectEmitter = -1;
};
