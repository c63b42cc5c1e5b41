// The game's mouse-cursor sprites and the choice of the one drawn, with the overrides of the profile's
// cursor setting, the tutorial's skip button and the character-dialogue window.
#pragma once

#include <memory>
#include <string>

class qelControlManager;
class qelResourceManager;
class qelSprite;

// What the cursor choice asks of the layers above; installed by the shell, null answers "no profile, no
// widgets".
class ICursorHost {
public:
    virtual ~ICursorHost() = default;
    // -1 without a current profile; else whether its custom-cursor setting is on (1) or off (0).
    virtual int CustomCursorSetting() = 0;
    // The tutorial runs and the adventure layer's "hint_splash" has a "button_skip" in state 1 (hover).
    virtual bool TutorialSkipHovered() = 0;
    // The adventure layer's widget "dialog_dialogs" exists and is visible.
    virtual bool DialogDialogsVisible() = 0;
};

class CCursorSet {
public:
    static constexpr int kCursorCount = 20;
    static const char* const kCursorNames[kCursorCount];

    struct TCursorEntry {
        std::string name;
        qelSprite* sprite = nullptr;
    };

    CCursorSet();
    ~CCursorSet();
    CCursorSet(const CCursorSet&) = delete;
    CCursorSet& operator=(const CCursorSet&) = delete;

    void SetHost(ICursorHost* host) { host_ = host; }
    // Takes the cursor sprites from the manager (which stays their owner) and creates the control manager
    // of the engine's controls; false for a null manager.
    bool Load(qelResourceManager* resources);
    void Release();
    // -1 for none, or 0 to 19; nothing changes while locked.
    void SelectCursor(int index);
    // Draws the control manager's controls, then the current cursor sprite at the pointer while the
    // pointer is over the window. The cursor goes through the same mapping as every widget's pointer
    // (the frame's record, FramePointer), so that in scaled full screen it sits where clicks land.
    void Render();
    // The current cursor sprite at a picture position (the loading screen's pointer, read from the window).
    void RenderAt(float x, float y);
    // The table index of a cursor name (exact, case-sensitive), -1 for an empty or unknown name.
    static int FindCursor(const char* name);

    std::unique_ptr<qelControlManager> controls;
    qelSprite* current = nullptr;
    TCursorEntry cursors[kCursorCount];
    int currentIndex = 0;
    bool locked = false;

private:
    ICursorHost* host_ = nullptr;
};

extern CCursorSet g_CursorSet;
