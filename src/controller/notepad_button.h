// The notepad button of the right-hand menu: it flashes when a page is added and animates the notepad's
// opening and closing. "NotepadBtn" (nothing new) and "NotepadBtnReading" (unread pages) share its place.
#pragma once

// What the notepad button needs of the screen and the animations. The controller installs an
// implementation; tests install fakes. A missing button, dialog or animation (id -1) is skipped.
class INotepadButtonHost {
public:
    virtual ~INotepadButtonHost() = default;
    virtual bool ButtonExists(const char* /*name*/) { return false; }
    // The button's drawn flag; showing sets drawn, enabled and visible, hiding clears all three.
    virtual bool IsDrawn(const char* /*name*/) { return false; }
    virtual void Show(const char* /*name*/, bool /*shown*/) {}
    // "notepad_dialog" and its two flags: it has a button of its own; it shall show that button.
    virtual bool DialogExists() { return false; }
    virtual bool DialogHasOwnButton() { return false; }
    virtual void SetShowOwnButton() {}
    virtual void RewindAndPlay(int /*id*/) {}
    virtual void Stop(int /*id*/) {}
    // Advances the animation; true when a pass of its parts ended in this update.
    virtual bool Advance(int /*id*/, float /*dt*/) { return false; }
    virtual bool IsPlaying(int /*id*/) { return false; }
    virtual void PlaySound(const char* /*name*/) {}
};

class CNotepadButton {
public:
    enum : int { KindAdd = 1, KindAdd2 = 2, KindOpen = 3, KindClose = 4 };

    explicit CNotepadButton(INotepadButtonHost* host = nullptr) : host(host) {}
    void FlashNotepadButton();
    void UpdateNotepadAnimation(float dt);
    void OnNotepadOpening();
    void ShowNotepadReadingButton();

    int animAdd = -1;
    int animAdd2 = -1;
    int animOpen = -1;
    int animClose = -1;
    int animKind = 0;
    bool flashing = false;

private:
    INotepadButtonHost& Host();
    INotepadButtonHost* host;
};
