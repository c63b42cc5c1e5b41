// The view transform (scroll offset and zoom of the logical picture), the screen scale of full-screen
// mode, and the conversion of the mouse into picture coordinates.
#pragma once

#include "engine/qel_vector.h"

// Scroll and zoom of the picture: view x = (screen x + offsetX) / scale, view y = (screen y - offsetY) /
// scale.
struct TViewTransform {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float effectsWidth = 10000.0f;
    float scrollWidth = 10000.0f;
    float scrollHeight = 10000.0f;

    qelVector* ScreenToView(qelVector* out, const qelVector* in) const;
    qelVector* ViewToScreen(qelVector* out, const qelVector* in) const;
    void Init(int w, int h);
};

extern TViewTransform g_viewTransform;

// A rectangle of four floats in picture coordinates.
struct TBarRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

// Picture-to-screen factors of full-screen mode (0 when windowed) and the letterbox bars.
struct TScreenScale {
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    TBarRect leftBar;
    TBarRect rightBar;
    float lastPictureWidth = 0.0f;
    float lastPictureHeight = 0.0f;
    // The game's picture size whatever the mode (1024 x 768, or 1280 x 800 wide), kept by the shell.
    float pictureWidth = 1024.0f;
    float pictureHeight = 768.0f;
    // The shell keeps this true while a current profile exists; the mouse is converted only then.
    bool profilePresent = false;
};

extern TScreenScale g_screenScale;

// The picture position of an engine mouse position (the frame's record, support/pointer_input.h, reads the
// pointer through it): in scaled full-screen mode the screen scale and the left bar are undone, else it
// stays as it is.
void EngineToVirtualMouse(float* x, float* y);
// Moves the mouse to a picture position; in scaled full-screen mode both variables receive the screen
// position.
void SetVirtualMousePos(float* x, float* y);

// What edge scrolling asks of the game flow and the GUI; installed by the shell, null answers "nothing
// scrolls" (no match-3 game, scrolling locked out).
class IViewScrollHost {
public:
    virtual ~IViewScrollHost() = default;
    virtual bool IsScrollLocked() = 0;
    virtual bool IsScrollEnabled() = 0;
    // The screen backdrop's zoom (1 when none).
    virtual float BackdropZoom() = 0;
    virtual bool IsCurrentGameMatch3() = 0;
    // The current game's snap offset; false without one.
    virtual bool GetScrollSnap(qelVector* offset) = 0;
    virtual bool IsDialogOpen() = 0;
    // False without a current profile; else its wide-screen setting.
    virtual bool CurrentProfile(bool* wideScreen) = 0;
};

struct TPointerInput;

// Scrolling of pictures larger than the view: edge zones, right-button drag and the game's snap offsets,
// with inertia, kept inside the picture.
class CViewScroller {
public:
    void SetHost(IViewScrollHost* host) { host_ = host; }
    IViewScrollHost* Host() const { return host_; }
    // The scroll the pointer at (mx, my) asks for, with the frame's buttons (a held button drags).
    qelVector ComputeEdgeScroll(float mx, float my, const TPointerInput& mouse);
    void Update(const TPointerInput& mouse);

    float margin = 25.0f;
    float step = 10.0f;
    qelVector velocity;
    float velocityLength = 0.0f;
    bool moved = false;
    bool snapping = false;
    qelVector lastMouse;
    float dragSpeed = 1000.0f;
    bool movedBefore = false;
    qelVector lastDirection;
    // The speed shared by every update.
    float scrollSpeed = 1.0f;

private:
    void TakeDirection(const qelVector& v);
    IViewScrollHost* host_ = nullptr;
};

extern CViewScroller g_viewScroller;

bool CanScrollLeft();
bool CanScrollUp();
bool CanScrollRight();
bool CanScrollDown();
