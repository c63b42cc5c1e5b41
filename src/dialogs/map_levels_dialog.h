// The level map of the play screen: the games of the current sub-location drawn as a picture map cut into
// pages. Game spots show whether their game is reached or being played and, under the pointer, a frame
// with a miniature and the player's open tasks for that game; pressing a reached spot switches play to its
// game, pressing an arrow turns the page. The layout is read from data at every opening.
#pragma once

#include "engine/qel_resource_manager.h"
#include "gui/xdialog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class qelSprite;

struct TMapLevelCtrl {
    enum : int { TypeSprite = 0, TypeGame = 1, TypeArrow = 2 };
    enum : int { StateOpen = 0, StateHover = 1, StatePlaying = 2, StateLocked = 3 };

    int type = TypeSprite;
    int game = -1;
    int layer = -1;
    qelSprite* sprite = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<qelSprite*> stateSprites;
    int state = StateOpen;
    qelSprite* miniFrame = nullptr;
    float miniFrameX = 0.0f;
    float miniFrameY = 0.0f;
    int emitter = -1;
    float particleX = 0.0f;
    float particleY = 0.0f;
};

class CMapLevels : public CXDialog {
public:
    static constexpr const char* kLevelsFile = "Data/Gui/Dialogs/MapLevels/MapLevels.xml";

    CMapLevels();
    CMapLevels(const CMapLevels&) = delete;
    CMapLevels& operator=(const CMapLevels&) = delete;
    ~CMapLevels() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // Reads a levels file; false, changing nothing, for a missing or unreadable file, and false with the
    // levels emptied for a file without the root "MapLevels".
    bool LoadLevels(const char* path);
    // Sets the states of a level's controls and starts their emitters.
    void ShowLevel(int level);
    // Hover, press and emitter update of the current level.
    void UpdateControls(float dt);
    // Whether a state of the game is stored in the current sub-location's progress.
    bool IsGameOpen(int game) const;
    // Keeps the first text given for a game and task number.
    void AddTask(int game, int number, const std::string& text);
    // The text key of a task, empty when none was read.
    std::string GetTaskText(int game, int number) const;
    void CloseAfterChoice();

    std::unique_ptr<qelResourceManager> resources;
    CBaseGui* menuButton = nullptr;
    std::map<int, std::vector<TMapLevelCtrl>> levels;
    int currentLevel = 0;
    TMapLevelCtrl* hovered = nullptr;
    TMapLevelCtrl* previousHovered = nullptr;
    float frameProgress = 1.0f;
    qelSprite* frameTop = nullptr;
    qelSprite* frameCenter = nullptr;
    qelSprite* frameBottom = nullptr;
    float frameX = 0.0f;
    float frameY = 0.0f;
    std::map<int, std::map<int, std::string>> tasks;
    std::string pressSound;
    std::string showFrameSound;
    // A spot was pressed: the map closes at its next update.
    bool closePending = false;

private:
    // Drops the controls, destroying the emitters made for them.
    void ClearLevels();
    void RenderTaskFrame(uint32_t colour);
};

// The current profile's open tasks: a text "game|task" adds the task to the game's set, or takes it out
// (the game's entry stays, even empty). A missing number reads as -1; an empty text or no profile changes
// nothing.
void AddProfileGamePair(const std::string& text);
void RemoveProfileGamePair(const std::string& text);
