// CClassicPuzzle (game type 13): a jigsaw. The picture is cut into pieces along the coloured regions of a
// mask (one of four mask pairs, chosen by the player's profile); the pieces lie scattered and turned, are
// dragged, turned by the wheel or the right button, and snap onto their places when dropped upright near
// them. Complete when no loose piece is left. The pieces placed under a cut pattern the player left are
// kept in the saved state and come back when that pattern is chosen again.
#pragma once

#include "minigame_core/field_mini_game.h"
#include "schemas/minigame_saves.h"
#include "schemas/puzzles.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class qelSprite;

class CClassicPuzzle : public CFieldMiniGame {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    // A loose piece: its centre on the screen and its quarter turns (4 upright).
    struct TLoose {
        float x = 0.0f;
        float y = 0.0f;
        int rotation = 4;
    };
    using TKey = std::pair<int, int>; // a piece's home offset: its region's corner in the mask

    ~CClassicPuzzle() override;
    bool Init() override;
    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override { return IsCompleted(); }
    bool IsCompleted() override { return loose.empty() && !pieces.empty(); }
    bool LoadInitialState(TGame* record) override;
    // The placed pieces (SerializeState) go into the save record, as the board puzzles' do.
    bool SaveState(TSavedGameState& state) override;
    bool LoadSavedState(TSavedGameState* state, bool flag) override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;

    bool LoadPuzzle(const std::string& file);
    bool BuildPuzzle();
    void FreePuzzle();
    // Rebuilds for the profile's cut pattern when it changed; the placed pieces of the pattern left are
    // kept, and those kept for the new one are placed again.
    void OnSettingsClosed();
    // The loose piece under a screen point (the last drawn first), or none (key (-1, -1)).
    TKey LoosePieceAtPoint(const qelVector& point);
    void MoveLoosePiece(const TKey& piece, float dx, float dy);
    void TryPlacePiece();
    // The profile's cut pattern (0 without a profile).
    static int ProfilePattern();
    // Places the pieces named by the pairs that exist; answers how many.
    int PlacePieces(const std::vector<TPairStr>& pairs);

    std::map<TKey, qelSprite*> pieces;
    std::map<TKey, qelSprite*> placed;
    std::map<TKey, TLoose> loose;
    std::map<int, std::vector<TPairStr>> otherPatterns; // placed pieces of the patterns left
    TClassicPuzzleDesc puzzle;
    TKey held{-1, -1};
    qelVector previousMouse;
    bool leftWasHeld = false;
    bool rightWasHeld = false;
    qelSprite* pictureSprite = nullptr;
    qelSprite* outlineSprite = nullptr;
    qelSprite* backSprite = nullptr;
    qelVector effectPosition;
    float effectTimer = 0.0f;
    int bonusScore = 0;
    int mode = 0;
    int dragState = 0;
    bool showImage = false;
    bool showPicture = false;
    bool showCells = false;
};
