// The toolbar lock: during scripted moments the right-hand menu's buttons, the search-list and lock buttons,
// the inventory's scroll buttons and background and the crucible are switched off, and switched back on
// with the values they had.
#pragma once

// The play screen's widgets as the lock sees them. The controller installs an implementation over the GUI;
// tests install fakes. Missing widgets are skipped.
class IToolbarWidgets {
public:
    virtual ~IToolbarWidgets() = default;
    virtual bool HasRightMenu() = 0;
    virtual bool Exists(const char* name) = 0;
    virtual bool IsEnabled(const char* name) = 0;
    virtual bool IsVisible(const char* name) = 0;
    // enabled and visible set together.
    virtual void Set(const char* name, bool enabled, bool visible) = 0;
    virtual int GetButtonState(const char* name) = 0;
    virtual void SetButtonState(const char* name, int state) = 0;
    virtual void Check(const char* name) = 0;
    virtual void SetHintButtonMode(int mode) = 0;
    virtual void SetCrucible(bool active) = 0;
    virtual void SetToolbarEnabled(bool enabled) = 0;
};

// The lock's widgets over the GUI: the right-hand menu's children, the toolbar panel's search-list and lock
// buttons, the inventory widget's parts, the adventure layer's background, the crucible and the game-screen
// state. The hint button belongs to the shell, which hands in its mode setter (none: the mode is left alone).
class CGuiToolbarWidgets : public IToolbarWidgets {
public:
    explicit CGuiToolbarWidgets(void (*setHintButtonMode)(int) = nullptr) : hintMode(setHintButtonMode) {}
    bool HasRightMenu() override;
    bool Exists(const char* name) override;
    bool IsEnabled(const char* name) override;
    bool IsVisible(const char* name) override;
    void Set(const char* name, bool enabled, bool visible) override;
    int GetButtonState(const char* name) override;
    void SetButtonState(const char* name, int state) override;
    void Check(const char* name) override;
    void SetHintButtonMode(int mode) override;
    void SetCrucible(bool active) override;
    void SetToolbarEnabled(bool enabled) override;

private:
    void (*hintMode)(int);
};

class CToolbarLock {
public:
    void Lock(bool lock, IToolbarWidgets& widgets);

    bool searchListEnabled = false;
    bool searchListVisible = false;
    int lockButtonState = 0;
};

// Widget names the lock uses; the inventory's own are looked up in the inventory widget by the host.
constexpr const char* kToolbarRightMenuButtons[] = {"NotepadBtn",    "NotepadBtnReading", "ButtonMenu",
                                                    "ButtonPlayer1", "ButtonPlayer2",     "MapLevelsBtn"};
constexpr const char* kToolbarInventoryParts[] = {"back_inv", "Buttonleft", "Buttonright",
                                                  "MainBackGround_1"};
