// SDL2 window: creation, styles, cursor, and translation of SDL events into window messages.
#include "platform/window.h"

#include "platform/desktop_size.h"
#include "platform/key_map.h"
#include "platform/outside_end.h"
#include "platform/sdl_window_handle.h"
#include "platform/synthetic_input.h"
#include "platform/x11_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

KeyboardState KeyboardStateFromMod(unsigned mod) {
    KeyboardState keys;
    keys.shift = (mod & KMOD_SHIFT) != 0;
    keys.ctrl = (mod & KMOD_CTRL) != 0;
    keys.alt = (mod & KMOD_ALT) != 0;
    keys.capsLock = (mod & KMOD_CAPS) != 0;
    keys.scrollLock = (mod & KMOD_SCROLL) != 0;
    keys.numLock = (mod & KMOD_NUM) != 0;
    return keys;
}

// The modifiers now, for messages that carry none of their own.
KeyboardState ReadKeyboardState() {
    return KeyboardStateFromMod(SDL_GetModState());
}

// The code points of a UTF-8 text; a malformed sequence ends it.
std::vector<uint32_t> CodePoints(const char* utf8) {
    std::vector<uint32_t> points;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        int extra = s[0] < 0x80 ? 0 : s[0] >= 0xF0 ? 3 : s[0] >= 0xE0 ? 2 : s[0] >= 0xC0 ? 1 : -1;
        if (extra < 0)
            break;
        uint32_t cp = extra == 0 ? s[0] : s[0] & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return points;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        points.push_back(cp);
        s += extra + 1;
    }
    return points;
}

// Whether the next queued event is of this type (SDL_PollEvent has already pumped the queue).
bool NextEventIs(uint32_t type) {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == type;
}

// The control characters a keyboard gives for keys that type no text.
uint32_t ControlCharacter(int vk, const KeyboardState& keys) {
    switch (vk) {
    case 0x08:
    case 0x09:
    case 0x0D:
    case 0x1B:
        return static_cast<uint32_t>(vk);
    default:
        break;
    }
    if (keys.ctrl && vk >= 'A' && vk <= 'Z')
        return static_cast<uint32_t>(vk - 'A' + 1);
    return 0;
}

int ButtonFromSdl(uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool InitVideo(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    return true;
}

void GetDesktopSize(int* width, int* height) {
    if (DesktopSizeOverride(width, height))
        return;
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 1024;
        *height = 768;
    }
}

void FitPicture(int pictureW, int pictureH, int areaW, int areaH, int* x, int* y, int* w, int* h) {
    *x = *y = *w = *h = 0;
    if (pictureW <= 0 || pictureH <= 0 || areaW <= 0 || areaH <= 0)
        return;
    long long pw = pictureW, ph = pictureH, aw = areaW, ah = areaH;
    if (aw * ph <= ah * pw) { // the width limits
        *w = areaW;
        *h = static_cast<int>((aw * ph + pw / 2) / pw);
    } else {
        *h = areaH;
        *w = static_cast<int>((ah * pw + ph / 2) / ph);
    }
    *x = (areaW - *w) / 2;
    *y = (areaH - *h) / 2;
}

std::unique_ptr<Window> Window::Create(const std::string& titleUtf8, const WindowRect& rect, bool fullScreen,
                                       std::string* error) {
    if (!InitVideo(error))
        return nullptr;
    // The render device draws through an OpenGL 3.3 core context on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    int desktopW = 0, desktopH = 0;
    const bool setDesktop = DesktopSizeOverride(&desktopW, &desktopH);
    if (fullScreen && setDesktop) {
        x = y = 0;
        w = desktopW;
        h = desktopH;
    } else if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    WindowSizeOverride(&w, &h);
    // Some drivers (the offscreen one) keep the drawing surface a window was made with, so a window that
    // may grow later up to a set desktop is made at the larger size and then given its own.
    const int madeW = setDesktop ? std::max(w, desktopW) : w;
    const int madeH = setDesktop ? std::max(h, desktopH) : h;
    SDL_Window* window = SDL_CreateWindow(titleUtf8.c_str(), x, y, madeW, madeH, flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    if (madeW != w || madeH != h)
        SDL_SetWindowSize(window, w, h);
    WatchWindowDisplay(window);
    SDL_StartTextInput();
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    // With the display gone the window is left to the process's end: SDL's teardown of a shown window
    // withdraws it and then waits for the server's unmap notice, and on the dead connection that wait
    // reads no event for ever while each read returns at once (whether it waits at all depends on the
    // window attributes the dead connection could not fill in).
    if (DisplayLost())
        return;
    SDL_DestroyWindow(SdlWindowOf(window_));
}

void Window::Show() {
    SDL_ShowWindow(SdlWindowOf(window_));
}

void Window::SetTitle(const std::string& titleUtf8) {
    SDL_SetWindowTitle(SdlWindowOf(window_), titleUtf8.c_str());
}

bool Window::ApplyStyle(bool fullScreen, const WindowRect& rect, std::string* refusal) {
    SDL_Window* window = SdlWindowOf(window_);
    int desktopW = 0, desktopH = 0;
    const bool setDesktop = DesktopSizeOverride(&desktopW, &desktopH);
    // Full screen is the window manager's to give: on an X server without one nobody answers the request
    // (SDL still reports the size it asked for), so there the window itself is made to cover the desktop.
    const bool cover = fullScreen && !setDesktop && X11WindowManagerRunning(window_) == 0;
    SDL_SetWindowFullscreen(window, fullScreen && !setDesktop && !cover ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowAlwaysOnTop(window, fullScreen ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(window, cover ? SDL_FALSE : SDL_TRUE);
    if (WindowSizeOverride(nullptr, nullptr))
        return true;
    if (cover) {
        GetDesktopSize(&desktopW, &desktopH);
        SDL_SetWindowPosition(window, 0, 0);
        SDL_SetWindowSize(window, desktopW, desktopH);
        int w = 0, h = 0;
        if (X11WindowSize(window_, &w, &h) && (w != desktopW || h != desktopH)) {
            if (refusal)
                *refusal = "the window system kept the window at " + std::to_string(w) + " x " +
                           std::to_string(h) + " instead of the desktop's " + std::to_string(desktopW) +
                           " x " + std::to_string(desktopH);
            return false;
        }
    } else if (fullScreen && setDesktop) {
        SDL_SetWindowSize(window, desktopW, desktopH);
        SDL_SetWindowPosition(window, 0, 0);
    } else if (!fullScreen) {
        SDL_SetWindowSize(window, rect.Width(), rect.Height());
        SDL_SetWindowPosition(window, rect.left, rect.top);
    }
    return true;
}

void Window::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::TakeFocus() {
    SDL_RaiseWindow(SdlWindowOf(window_));
}

void Window::WarpMouse(int x, int y) {
    SDL_WarpMouseInWindow(SdlWindowOf(window_), x, y);
}

void Window::ScreenToClient(int* x, int* y) const {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(SdlWindowOf(window_), &wx, &wy);
    *x -= wx;
    *y -= wy;
}

void Window::GetMousePosition(int* x, int* y) const {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(SdlWindowOf(window_), &wx, &wy);
    *x = gx - wx;
    *y = gy - wy;
}

bool Window::IsMouseOver() const {
    return SDL_GetMouseFocus() == SdlWindowOf(window_);
}

void Window::CaptureMouse(bool capture) {
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

bool Window::IsKeyDown(int vk) const {
    // Buttons and keys that an unattended run holds down through its own events.
    if (SyntheticKeyHeld(vk))
        return true;
    if (vk == 1 || vk == 2 || vk == 4) {
        Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        Uint32 mask = vk == 1 ? SDL_BUTTON_LMASK : vk == 2 ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
        return (buttons & mask) != 0;
    }
    int scancode = SdlScancodeFromVirtualKey(vk);
    if (scancode == 0)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return scancode < count && state[scancode] != 0;
}

int Window::ClientWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(SdlWindowOf(window_), &w, &h);
    return w;
}

int Window::ClientHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(SdlWindowOf(window_), &w, &h);
    return h;
}

bool Window::PollEvent(WindowEvent* out) {
    NoteFramesRunning();
    // A termination signal or the display gone closes the window once, as the player's close does: the
    // run ends through its frame loop and shutdown, never from inside the call that found it.
    if (!endSent_ && OutsideEndAsked()) {
        endSent_ = true;
        *out = WindowEvent();
        out->type = WindowEventType::Close;
        return true;
    }
    if (!pending_.empty()) {
        *out = pending_.front();
        pending_.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(&e, out))
            return true;
        if (!pending_.empty()) {
            *out = pending_.front();
            pending_.pop_front();
            return true;
        }
    }
    return false;
}

bool Window::Translate(SDL_Event* event, WindowEvent* out) {
    SDL_Event& e = *event;
    WindowEvent ev;
    switch (e.type) {
    case SDL_QUIT:
        ev.type = WindowEventType::Close;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            ev.type = WindowEventType::Close;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: {
            Uint32 flags = SDL_GetWindowFlags(SdlWindowOf(window_));
            ev.type = WindowEventType::Activate;
            ev.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0 || e.window.event == SDL_WINDOWEVENT_MINIMIZED;
            ev.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                        (e.window.event == SDL_WINDOWEVENT_RESTORED && (flags & SDL_WINDOW_INPUT_FOCUS));
            ev.active = ev.active && !ev.minimized;
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.type = WindowEventType::Size;
            ev.width = e.window.data1;
            ev.height = e.window.data2;
            break;
        default:
            return false;
        }
        ev.keys = ReadKeyboardState();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The modifiers as they were when the key changed, not as they are when the queue is read.
        ev.keys = KeyboardStateFromMod(e.key.keysym.mod);
        ev.vk = VirtualKeyFromSdlKey(e.key.keysym.sym);
        if (ev.vk == 0)
            ev.vk = VirtualKeyFromSdlScancode(e.key.keysym.scancode);
        ev.scan = e.key.keysym.scancode;
        bool down = e.type == SDL_KEYDOWN;
        // Keys pressed while Alt is held arrive as system keys, as the game's key handling expects.
        bool system = ev.keys.alt;
        if (down) {
            ev.type = system ? WindowEventType::SysKeyDown : WindowEventType::KeyDown;
            ev.repeat = e.key.repeat != 0;
            // The typed character is the text SDL queued directly behind this key, never a later one.
            std::vector<uint32_t> text;
            SDL_Event typed;
            if (NextEventIs(SDL_TEXTINPUT) &&
                SDL_PeepEvents(&typed, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
                text = CodePoints(typed.text.text);
            if (ev.vk == 0) {
                // A key without a code of its own still delivers what it typed.
                if (text.empty())
                    return false;
                ev.vk = kVirtualKeyPacket;
            }
            ev.chr = text.empty() ? ControlCharacter(ev.vk, ev.keys) : text[0];
            keyChars_[ev.vk & 0xFF] = ev.chr;
            // The release of the same key queued directly behind the press (after its text) goes with it, so
            // that a key struck faster than the frames is never split over two frames of a loop that takes
            // one message a pass.
            SDL_Event next;
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_KEYUP && next.key.keysym.scancode == e.key.keysym.scancode &&
                next.key.windowID == e.key.windowID) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_KEYUP, SDL_KEYUP);
                ev.releasedToo = true;
            }
            // Further characters of the same text (a composed sequence) follow as keys of their own.
            for (size_t i = 1; i < text.size(); ++i)
                pending_.push_back(TypedCharacter(text[i], ev.keys));
        } else {
            if (ev.vk == 0)
                ev.vk = kVirtualKeyPacket;
            ev.type = system ? WindowEventType::SysKeyUp : WindowEventType::KeyUp;
            ev.chr = keyChars_[ev.vk & 0xFF];
        }
        break;
    }
    case SDL_TEXTINPUT: {
        // Text that no key-down took (an input method's composed text) arrives as keys of its own.
        KeyboardState keys = ReadKeyboardState();
        for (uint32_t cp : CodePoints(e.text.text))
            pending_.push_back(TypedCharacter(cp, keys));
        return false;
    }
    case SDL_MOUSEMOTION:
        // Moves queued one behind another are one move to where the last one ended, so a click behind
        // a long movement (or everything moved during a loading screen) is not delayed by the moves.
        while (NextEventIs(SDL_MOUSEMOTION))
            SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        ev.type = WindowEventType::MouseMove;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        ev.keys = ReadKeyboardState();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        ev.button = ButtonFromSdl(e.button.button);
        if (ev.button == 0)
            return false;
        if (e.type == SDL_MOUSEBUTTONUP)
            ev.type = WindowEventType::ButtonUp;
        else
            ev.type = e.button.clicks == 2 ? WindowEventType::DoubleClick : WindowEventType::ButtonDown;
        ev.x = e.button.x;
        ev.y = e.button.y;
        ev.keys = ReadKeyboardState();
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            // The release of the same button queued directly behind the press goes with it, so that a
            // tap is never split over two frames of a loop that takes one message a pass.
            SDL_Event next;
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_MOUSEBUTTONUP && next.button.button == e.button.button &&
                next.button.windowID == e.button.windowID) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONUP);
                ev.releasedToo = true;
            }
        }
        break;
    case SDL_MOUSEWHEEL: {
        ev.type = WindowEventType::Wheel;
        // Positive away from the user, whatever way the system is set to scroll.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        ev.wheelDelta = notches * 120;
        // Where the pointer was when the wheel turned.
        ev.x = e.wheel.mouseX;
        ev.y = e.wheel.mouseY;
        ev.keys = ReadKeyboardState();
        break;
    }
    default:
        return false;
    }
    *out = ev;
    return true;
}

WindowEvent Window::TypedCharacter(uint32_t chr, const KeyboardState& keys) {
    WindowEvent ev;
    ev.type = keys.alt ? WindowEventType::SysKeyDown : WindowEventType::KeyDown;
    ev.vk = kVirtualKeyPacket;
    ev.chr = chr;
    ev.keys = keys;
    keyChars_[kVirtualKeyPacket] = chr;
    return ev;
}

} // namespace platform
