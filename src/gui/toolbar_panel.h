// CToolbarPanel: the panel at the bottom of the adventure screen with three exchangeable views (the
// inventory, the list of objects to find, the description panel) and four buttons; it chooses the view
// for the game in play, opens the inventory under the pointer and closes it again, and pins it open.
#pragma once

#include "gui/base_gui.h"

class CCheckBox;
class IGameScreenServices;
class IToolbarGame;
struct TGame;

// View kinds.
enum : int { TOOLBAR_INVENTORY = 0, TOOLBAR_LIST = 1, TOOLBAR_DESCRIPTION = 2 };

class CToolbarPanel : public CBaseGui {
public:
    CToolbarPanel() = default;
    CToolbarPanel(const CToolbarPanel&) = default;
    CToolbarPanel& operator=(const CToolbarPanel&) = default;
    ~CToolbarPanel() override;

    void Release() override;
    void Update(float dt) override;
    bool Init() override;
    CBaseGui* CreateCopy() override;
    virtual void RenderPanel();

    CBaseGui* GetPanelChild(int kind);
    void AttachGame(IToolbarGame* game);
    void SetupForGame(IToolbarGame* game);
    bool SetupDescriptionGame(IToolbarGame* game);
    bool SetupListGame(IToolbarGame* game, int state);
    bool ShowGameDescription(IToolbarGame* game, int state);
    void SwitchToInventory(const TGame* record);
    void SwitchToObjectList();
    void ResetForLocation();
    void MoveChildToSecondPos(int kind, bool instant);
    void MoveChildToHomePos(int kind, bool instant);
    bool IsChildVisible(int kind);
    void SetChildVisible(int kind, bool on, bool fade);
    bool IsPointOverPanel(const qelVector& point);
    bool IsPointerOverInventory();
    void AutoHideInventory();
    void SetAutoHide(bool on) { autoHide = on; }
    void SetHintHold(bool on) { hintHold = on; }
    void SetController(IGameScreenServices* c) { controller = c; }

    void OnInventoryBtn2();
    void OnInventoryBtn();
    void OnSearchListBtn();
    void OnLockChanged();
    void OnObjectIntoInventory();
    void OnListRequested();
    void OnTutorialStepEvent();
    void OnHintClosed();

    IGameScreenServices* controller = nullptr;
    CBaseGui* inventoryBtn2 = nullptr;
    CCheckBox* inventoryBtn = nullptr;
    CCheckBox* listBtn = nullptr;
    CCheckBox* lockBtn = nullptr;
    CBaseGui* remainingCounter = nullptr;
    IToolbarGame* attachedGame = nullptr;
    bool firstOpeningPending = false;
    bool autoHide = true;
    bool hintHold = false;
    bool descriptionMode = true;
    bool pinned = false;
    bool pinPending = false;

private:
    int AttachedGameType();
    // The shown view the Pin stands beside: one at its home place before one put away at its second; null
    // when no view shows.
    CBaseGui* PinView();
    bool IsDescriptionType(int type) const { return type == 3 || type == 4 || type == 8; }
    void ShowDescription(bool instantSlide);
    void DescribeWith(const std::string& key, bool spriteFirst);
};
