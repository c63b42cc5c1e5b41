// The notepad button's flash, open and close animations.
#include "controller/notepad_button.h"

#include "controller/play_state.h"

// Runs one notepad animation at a time: animKind says which, flashing says that it still runs.
// FlashNotepadButton, OnNotepadOpening and ShowNotepadReadingButton start an animation and hide or
// swap the two buttons that share its place. UpdateNotepadAnimation advances it by the frame time
// and shows a button again when it ends. The host is reached through Host(), which falls back to a
// shared do-nothing host, so the methods need no null check.
INotepadButtonHost& CNotepadButton::Host() {
    static INotepadButtonHost none;
    return host ? *host : none;
}

void CNotepadButton::FlashNotepadButton() {
    INotepadButtonHost& h = Host();
    animKind = KindAdd;
    // The drawn flag has to be read before both buttons are hidden below; read afterwards it would
    // be false and pick animAdd.
    if (h.ButtonExists("NotepadBtnReading"))
        animKind = h.IsDrawn("NotepadBtnReading") ? KindAdd2 : KindAdd;
    const int id = animKind == KindAdd ? animAdd : animAdd2;
    if (id == -1)
        return;
    h.RewindAndPlay(id);
    flashing = true;
    h.Show("NotepadBtnReading", false);
    h.Show("NotepadBtn", false);
    h.PlaySound("add_to_notebook");
}

void CNotepadButton::UpdateNotepadAnimation(float dt) {
    // While the toolbar is locked the animation is not advanced here, and flashing stays set so
    // that it goes on after the unlock.
    if (!flashing || g_PlayState.toolbarLocked)
        return;
    INotepadButtonHost& h = Host();
    switch (animKind) {
    case KindAdd:
    case KindAdd2: {
        const int id = animKind == KindAdd ? animAdd : animAdd2;
        // The add animations end with the first finished pass that Advance reports; opening and
        // closing wait until IsPlaying turns false.
        if (h.Advance(id, dt)) {
            h.Stop(id);
            flashing = false;
            h.Show("NotepadBtn", true);
        }
        break;
    }
    case KindOpen:
        h.Advance(animOpen, dt);
        if (!h.IsPlaying(animOpen)) {
            h.Stop(animOpen);
            flashing = false;
            if (h.DialogExists() && h.ButtonExists("NotepadBtn")) {
                if (h.DialogHasOwnButton())
                    h.SetShowOwnButton();
                else
                    h.Show("NotepadBtn", true);
            }
        }
        break;
    case KindClose:
        h.Advance(animClose, dt);
        if (!h.IsPlaying(animClose)) {
            h.Stop(animClose);
            flashing = false;
            h.Show("NotepadBtnReading", true);
        }
        break;
    default:
        break;
    }
}

void CNotepadButton::OnNotepadOpening() {
    INotepadButtonHost& h = Host();
    const bool dialog = h.DialogExists();
    const bool ownButton = dialog && h.DialogHasOwnButton();
    if (h.IsDrawn("NotepadBtn")) {
        if (ownButton)
            h.SetShowOwnButton();
        return;
    }
    h.Show("NotepadBtnReading", false);
    if (ownButton && h.ButtonExists("NotepadBtn"))
        h.Show("NotepadBtn", false);
    if (animOpen == -1 && h.ButtonExists("NotepadBtn")) {
        if (!dialog) {
            h.Show("NotepadBtn", false);
        } else if (ownButton) {
            h.Show("NotepadBtn", false);
            h.SetShowOwnButton();
            return;
        } else {
            h.Show("NotepadBtn", true);
            return;
        }
    } else if (animOpen != -1) {
        h.Show("NotepadBtn", false);
    }
    h.Stop(animClose);
    UpdateNotepadAnimation(0.0f);
    h.RewindAndPlay(animOpen);
    flashing = true;
    animKind = KindOpen;
}

void CNotepadButton::ShowNotepadReadingButton() {
    INotepadButtonHost& h = Host();
    h.Stop(animOpen);
    // With animOpen stopped, a zero-time update lets an unfinished opening run its end branch
    // while animKind still names it. That branch may show NotepadBtn, so the hiding below must
    // come after it.
    UpdateNotepadAnimation(0.0f);
    if (animClose == -1) {
        h.Show("NotepadBtnReading", true);
        h.Show("NotepadBtn", false);
        return;
    }
    h.RewindAndPlay(animClose);
    flashing = true;
    animKind = KindClose;
}
