// The frame's input record: the mouse as the shell read it when the frame began (both buttons, the tap,
// the wheel and the pointer: support/pointer_input.h), and the left button's click with its one owner. The
// shell makes the record once per frame and hands it down the update calls, first to the GUI manager's update
// (the widgets, then the top open dialog), then to the scene manager's (the scene, the game controller and
// its games); whoever acts on the click takes it on the record it was handed, so who took a click is found by
// following those calls.
#pragma once

#include "support/pointer_input.h"

#include <string>

// Who took a click.
enum class EClickOwner {
    None,   // nobody yet
    Widget, // a button, a check box or an inventory strip
    Dialog, // the top open dialog: while one is open, every click made on the screen is its own
    Scene,  // the game controller or its game, which acted on the click in the room
};

// The left button's click, from its press to its release, and the one owner that took it. The GUI updates
// before the scene, so the widgets and the top dialog take a click before the game controller and its games
// see it. The first owner keeps the click until the frame after the button went up; whoever acts on a
// click takes it first, and acts only when it is free or already its own.
class TFrameClick {
public:
    // The start of a frame, with the left button's edges in it: a press starts a new click, and so does
    // the first frame after a release.
    void BeginFrame(bool pressed, bool released) {
        if (pressed || ended_)
            Clear();
        ended_ = released;
    }
    // Takes the click for the owner (the name tells who, for a reader of the state; a widget may also give
    // itself, as the one widget that took it); true when the click is now the owner's, false when another
    // owner has it.
    bool Take(EClickOwner owner, const std::string& name = std::string(), const void* widget = nullptr) {
        if (owner_ == EClickOwner::None) {
            owner_ = owner;
            takenBy_ = name;
            widget_ = widget;
        }
        return owner_ == owner;
    }
    bool Free() const { return owner_ == EClickOwner::None; }
    // The room may act on the click: nobody took it, or the room did.
    bool ForScene() const { return owner_ == EClickOwner::None || owner_ == EClickOwner::Scene; }
    EClickOwner Owner() const { return owner_; }
    const std::string& TakenBy() const { return takenBy_; }
    // The widget that took the click, when it gave itself.
    const void* TakenByWidget() const { return widget_; }
    // No click at all (a new run, a test's first frame).
    void Clear() {
        owner_ = EClickOwner::None;
        takenBy_.clear();
        widget_ = nullptr;
        ended_ = false;
    }

private:
    EClickOwner owner_ = EClickOwner::None;
    std::string takenBy_;
    const void* widget_ = nullptr;
    // The button went up in the frame before.
    bool ended_ = false;
};

// One frame's input as the update calls hand it down. The click outlives the frame (its owner keeps it
// until the frame after the release), so the shell keeps one record for the run and begins it every frame.
struct TFrameInput : TPointerInput {
    TFrameClick click;

    // The frame's mouse as the shell read it; the left button's edges begin the click's frame.
    void BeginFrame(const TPointerInput& mouse) {
        static_cast<TPointerInput&>(*this) = mouse;
        click.BeginFrame(mouse.pressed, mouse.released);
    }
};
