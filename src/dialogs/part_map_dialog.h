// The part map of the mini-games mode: the mode's levels grouped into parts drawn as stations joined by
// dotted paths, clouds over the parts not reached yet, a cloud drifting off a part the player enters while
// the dots of the path to it appear, and a gauge of 14 segments over the part under the mouse.
#pragma once

#include "gui/xdialog.h"

#include <map>
#include <string>
#include <vector>

class qelSprite;

constexpr const char* kPartMapLevelsFile = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
constexpr int kPartMapParts = 5;
constexpr int kPartMapGaugeSegments = 14;

struct TMapPathPoint {
    float x = 0.0f;
    float y = 0.0f;
    int num = 0;
};

// The part's gauge: how many of the 14 segments are filled for the hovered part, given the current
// level's index among the unflagged levels and their count. A part already passed is full; the current
// part never shows all 14. With fewer than five unflagged levels each part holds one level; without a
// current level (index -1) nothing is filled.
int PartMapGaugeSegments(int levelIndex, int unflaggedCount, int hoveredPart);

class CGlobalMapDialog : public CXDialog {
public:
    CGlobalMapDialog() = default;
    CGlobalMapDialog(const CGlobalMapDialog&) = default;
    CGlobalMapDialog& operator=(const CGlobalMapDialog&) = default;
    ~CGlobalMapDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Takes the part to show and whether to animate from the opener's properties "part" and
    // "first_of_part" when it set them.
    void Open() override;

    // Shows a part (outside 0-5: part 0); gives the number of points of the path being revealed.
    int SetPart(int part);
    // Reads the paths; a missing file or another root leaves them empty (false).
    bool LoadPaths(const char* path);

    qelSprite* cloudSprite = nullptr;
    qelSprite* pointSprite = nullptr;
    qelSprite* smallPointSprite = nullptr;
    int currentPart = 0;
    bool cloudMoving = false;
    bool pathAnimating = false;
    float cloudX = -1000.0f;
    float cloudY = 0.0f;
    int cloudDirection = 0;
    int partToShow = 0;
    std::map<int, std::vector<TMapPathPoint>> paths;
    float shownPoints = 0.0f;
    float targetPoints = 0.0f;
    bool animateOnOpen = false;
    std::vector<CBaseGui*> partButtons;
    bool hovering = false;
    qelSprite* gaugeBack = nullptr;
    qelSprite* gaugeBlue = nullptr;
    qelSprite* gaugeRed = nullptr;
    int hoveredPart = -1;
    int gaugeSegments = -1;

private:
    static void OnHelp(void* source, void* dialog);
    static void OnMenu(void* source, void* dialog);
};

// The caption of "scores_text" as the layout gives it, taken once.
extern std::string GlobalMapScoreCaption;
