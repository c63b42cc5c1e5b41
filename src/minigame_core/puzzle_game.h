// CPuzzleGame (game type 5): a picture cut into a square grid of scrambled pieces; two clicked pieces
// change places with an animated move, pieces in their own cell lock, swaps score with a combo and a
// quick finish earns a time bonus. The base of the word search and the template games.
#pragma once

#include "minigame_core/field_mini_game.h"

class CBaseGui;
class qelSprite;

// Reads a description file named by data: the name must stay inside the data root, the file must parse
// and its first element must carry exactly the root name. The root element, or null with a log line.
const class TiXmlElement* LoadDescriptionRoot(const std::string& path, const char* rootName,
                                              class TiXmlDocument& document);

class CPuzzleGame : public CFieldMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CPuzzleGame();
    ~CPuzzleGame() override;

    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override;
    bool IsCompleted() override { return solved; }
    bool LoadInitialState(TGame* record) override;
    bool GetTargetSprite(qelSprite** sprite, qelVector* position) override;
    bool SaveState(TSavedGameState& state) override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    std::string GetProgressText() override;
    void BuildField() override;
    // The saved field must place every piece of the grid in exactly one of its cells; any other list
    // (a piece twice, a cell off the grid, a cell left out) is refused with nothing changed.
    std::string SavedFieldFault(const std::vector<TMiniGameFieldSerialize>& record) const override;

    // Operations this class adds, in their order.
    virtual bool LoadDescription(const std::string& file);
    virtual bool IsPieceMisplaced(int cellIndex, int piece) { return cellIndex != piece; }
    virtual bool CanSwapWithSelected(int piece) { return selected != -1 && selected != piece; }
    virtual bool ScoresSwaps() { return true; }
    virtual void OnFieldBuilt() {}

    // The pieces lying in their own cell and not moving.
    int PiecesHome() const;
    // Makes the cell sprites again from the arrangement (inactive, active and over images).
    void PlaceAllPieceSprites();

    CBaseGui* placeDesc = nullptr;
    // The description file last read, named in the log when its saved field is refused.
    std::string descFile;
    TPuzzleDesc desc;
    int hovered = -1;
    bool buttonWasDown = false;
    int selected = -1;
    int doubleSwapBonus = 0;
    int bestTime = 0;
    int secondBestTime = 0;
    int bestBonus = 0;
    int secondBestBonus = 0;
    int noBonus = 0;
    int timePerClick = 0;
    float comboTimer = 0.0f;
    int clickScore = 0;
    int combo = 1;
    qelSprite* overBack = nullptr;
};
