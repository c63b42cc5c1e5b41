// One top-level window over SDL2 with an OpenGL-capable surface, and its message source.
#pragma once

#include "platform/window_event.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

union SDL_Event;

namespace platform {

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Starts SDL's video (and events) once per process; false with a reason when there is no video driver.
bool InitVideo(std::string* error);
// Size of the desktop in pixels (1024 x 768 when the driver cannot tell).
void GetDesktopSize(int* width, int* height);
// The largest rectangle of a picture's aspect that fits an area, centred in it: the place of a picture
// shown letterboxed. A picture of the area's own size fills it exactly.
void FitPicture(int pictureW, int pictureH, int areaW, int areaH, int* x, int* y, int* w, int* h);

class Window {
public:
    // Creates a hidden window with a client area of rect's size; null with a reason on failure.
    static std::unique_ptr<Window> Create(const std::string& titleUtf8, const WindowRect& rect,
                                          bool fullScreen, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Show();
    void SetTitle(const std::string& titleUtf8);
    // Puts the window into full-screen or windowed mode with the given rectangle (client area). False, with
    // the reason, when the window system did not give the window the desktop's size for full screen (the
    // caller then puts it back into windowed mode).
    bool ApplyStyle(bool fullScreen, const WindowRect& rect, std::string* refusal = nullptr);
    void SetCursorVisible(bool visible);
    void TakeFocus();
    // Moves the system cursor to a position in window pixels.
    void WarpMouse(int x, int y);
    // Converts a desktop position to window pixels.
    void ScreenToClient(int* x, int* y) const;
    // Cursor position in window pixels.
    void GetMousePosition(int* x, int* y) const;
    // Whether the cursor lies over this window's client area.
    bool IsMouseOver() const;
    void CaptureMouse(bool capture);
    // Whether the key with this virtual-key number is down now.
    bool IsKeyDown(int vk) const;
    int ClientWidth() const;
    int ClientHeight() const;

    // Takes one message; false when none is waiting. Mouse moves queued one behind another come as one. A
    // termination signal or the display gone comes once as a close (platform/outside_end.h).
    bool PollEvent(WindowEvent* event);

    // The SDL window, for the render device only.
    void* NativeHandle() const { return window_; }

private:
    explicit Window(void* window) : window_(window) {}
    // Turns one SDL event (and what it pairs with) into a message; false when it gives none now.
    bool Translate(SDL_Event* event, WindowEvent* out);
    // A key-down that carries only a typed character.
    WindowEvent TypedCharacter(uint32_t chr, const KeyboardState& keys);

    void* window_;
    // The character each key produced when it went down, repeated on its key-up.
    uint32_t keyChars_[256] = {};
    // Messages made from one SDL event beyond the first (characters of a composed text).
    std::deque<WindowEvent> pending_;
    // The close made for an end asked from outside (platform/outside_end.h) was handed over.
    bool endSent_ = false;
};

} // namespace platform
