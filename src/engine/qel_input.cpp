// Per-frame input: the event queue, the key table, mouse, wheel, last key and character, key labels.
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using LabelTable = std::array<const char*, 256>;

// Indices follow the Windows virtual-key numbering, and each run of neighbouring codes is filled
// from an array whose order must match the codes: navigation[3], "End", lands on 0x23.
LabelTable BuildKeyLabels() {
    LabelTable labels;
    // Filling first means a code without a name, such as 0x6C, still yields a printable string
    // instead of an indeterminate pointer.
    labels.fill("?");
    labels[0x01] = "Left Mouse Button";
    labels[0x02] = "Right Mouse Button";
    labels[0x04] = "Middle Mouse Button";
    labels[0x08] = "Backspace";
    labels[0x09] = "Tab";
    labels[0x0D] = "Enter";
    const char* modifiers[] = {"Shift", "Ctrl", "Alt", "Pause", "Caps Lock"};
    for (int i = 0; i < 5; ++i)
        labels[0x10 + i] = modifiers[i];
    labels[0x1B] = "Escape";
    const char* navigation[] = {"Space",      "Page Up",  "Page Down",   "End",       "Home",
                                "Left Arrow", "Up Arrow", "Right Arrow", "Down Arrow"};
    for (int i = 0; i < 9; ++i)
        labels[0x20 + i] = navigation[i];
    labels[0x2D] = "Insert";
    labels[0x2E] = "Delete";
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i)
        labels[0x30 + i] = digits[i];
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i)
        labels[0x41 + i] = letters[i];
    labels[0x5B] = "Left Win";
    labels[0x5C] = "Right Win";
    labels[0x5D] = "Application";
    static const char* numPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3", "NumPad 4",
                                   "NumPad 5", "NumPad 6", "NumPad 7", "NumPad 8", "NumPad 9"};
    for (int i = 0; i < 10; ++i)
        labels[0x60 + i] = numPad[i];
    labels[0x6A] = "Multiply";
    labels[0x6B] = "Add";
    labels[0x6D] = "Subtract";
    labels[0x6E] = "Decimal";
    labels[0x6F] = "Divide";
    static const char* functionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                         "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i)
        labels[0x70 + i] = functionKeys[i];
    labels[0x90] = "Num Lock";
    labels[0x91] = "Scroll Lock";
    const char* punctuation[] = {"Semicolon", "Equals", "Comma", "Minus", "Period", "Slash", "Grave"};
    for (int i = 0; i < 7; ++i)
        labels[0xBA + i] = punctuation[i];
    const char* brackets[] = {"Left bracket", "Backslash", "Right bracket", "Apostrophe"};
    for (int i = 0; i < 4; ++i)
        labels[0xDB + i] = brackets[i];
    return labels;
}

const LabelTable& KeyLabels() {
    // Built on the first call and kept for the life of the program, so returned label pointers
    // never need freeing.
    static const LabelTable labels = BuildKeyLabels();
    return labels;
}

// Guards indexing by caller-supplied codes: a negative code or one from 256 up is rejected.
bool ValidKey(int key) {
    return key >= 0 && key < 256;
}

} // namespace

namespace {

// The picture's place in the window: false when the picture fills the window pixel for pixel.
bool PictureInWindow(const Qel_Impl* engine, int* x, int* y, int* w, int* h) {
    if (!engine->window || !engine->gfx->device)
        return false;
    int windowW = engine->window->ClientWidth(), windowH = engine->window->ClientHeight();
    int pictureW = engine->gfx->frameWidth, pictureH = engine->gfx->frameHeight;
    // Equal sizes need no conversion, so callers treat false as "coordinates are already the
    // same".
    if (windowW == pictureW && windowH == pictureH)
        return false;
    platform::FitPicture(pictureW, pictureH, windowW, windowH, x, y, w, h);
    // An empty fitted area also gives false, which keeps Input_WindowToPicture from dividing by
    // zero.
    return *w > 0 && *h > 0;
}

} // namespace

// Converts in place and leaves the values alone when no mapping applies. With an 800-wide picture
// drawn 1600 wide at px 0, window x 101 gives 101.5 * 800 / 1600 = 50.75, so pixel 50. Flooring
// instead of truncating keeps points just left of or above the picture negative rather than
// folding them onto pixel 0.
void Qel_Impl::Input_WindowToPicture(int* x, int* y) {
    int px = 0, py = 0, pw = 0, ph = 0;
    if (!PictureInWindow(this, &px, &py, &pw, &ph))
        return;
    // The picture pixel under the window pixel's centre.
    *x = static_cast<int>(std::floor((*x - px + 0.5) * gfx->frameWidth / pw));
    *y = static_cast<int>(std::floor((*y - py + 0.5) * gfx->frameHeight / ph));
}

// The inverse of Input_WindowToPicture: with that same doubled picture, x 50.9 is floored to 50
// and gives 50.5 * 1600 / 800 = 101, which converts back to 50.
void Qel_Impl::Input_PictureToWindow(float x, float y, int* windowX, int* windowY) {
    int px = 0, py = 0, pw = 0, ph = 0;
    if (!PictureInWindow(this, &px, &py, &pw, &ph)) {
        *windowX = static_cast<int>(x);
        *windowY = static_cast<int>(y);
        return;
    }
    // The window pixel under the picture pixel's centre, which maps back onto the same picture pixel.
    *windowX = px + static_cast<int>(std::floor((std::floor(x) + 0.5) * pw / gfx->frameWidth));
    *windowY = py + static_cast<int>(std::floor((std::floor(y) + 0.5) * ph / gfx->frameHeight));
}

void Qel_Impl::Input_Init() {
    int x = 0, y = 0;
    if (window)
        window->GetMousePosition(&x, &y);
    Input_WindowToPicture(&x, &y);
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    std::fill(std::begin(keyTable), std::end(keyTable), 0);
}

void Qel_Impl::Input_UpdateMouseOver() {
    // While a button holds the capture, the mouse counts as over the window even when dragged
    // outside it.
    if (mouseCaptured) {
        mouseOver = true;
        return;
    }
    mouseOver = window && window->IsMouseOver();
}

void Qel_Impl::Input_QueueEvent(int type, int key, int /*scan*/, int flags, int x, int y, int chr,
                                const platform::KeyboardState& keys) {
    // An inactive engine drops the event entirely: neither the key table nor the last key changes.
    if (!active)
        return;
    qelInputEvent event;
    event.type = type;
    switch (type) {
    case INPUT_KEYDOWN:
    case INPUT_KEYUP:
        if (ValidKey(key)) {
            // Bit 1 means pressed and bit 2 released. They are ORed in, so a quick tap between two
            // clears reports both. Auto-repeat sets no pressed bit, yet its event is still queued
            // and still becomes the last key.
            if (type == INPUT_KEYDOWN && !(flags & INPUT_FLAG_REPEAT))
                keyTable[key] |= 1;
            if (type == INPUT_KEYUP)
                keyTable[key] |= 2;
        }
        event.key = key;
        event.chr = chr;
        break;
    case INPUT_MOUSEWHEEL:
        event.key = 0;
        // For wheel events the key argument carries the wheel movement, not a key code.
        event.wheel = key;
        break;
    case INPUT_MBUTTONDOWN:
    case INPUT_MBUTTONUP:
        if (ValidKey(key))
            keyTable[key] |= type == INPUT_MBUTTONDOWN ? 1 : 2;
        if (type == INPUT_MBUTTONDOWN) {
            if (window)
                window->CaptureMouse(true);
            mouseCaptured = true;
        } else {
            if (window)
                window->CaptureMouse(false);
            // On release the pointer is put back at the engine's own position, and the event
            // reports that position instead of the caller's, since the two can differ when
            // mouseScale is not 1.
            Input_SetMousePos(mouseX, mouseY);
            x = static_cast<int>(mouseX);
            y = static_cast<int>(mouseY);
            mouseCaptured = false;
        }
        event.key = key;
        break;
    default:
        event.key = 0;
        break;
    }

    event.flags = flags;
    if (keys.shift)
        event.flags |= INPUT_FLAG_SHIFT;
    if (keys.ctrl)
        event.flags |= INPUT_FLAG_CTRL;
    if (keys.alt)
        event.flags |= INPUT_FLAG_ALT;
    if (keys.capsLock)
        event.flags |= INPUT_FLAG_CAPSLOCK;
    if (keys.scrollLock)
        event.flags |= INPUT_FLAG_SCROLLLOCK;
    if (keys.numLock)
        event.flags |= INPUT_FLAG_NUMLOCK;

    // An x of -1 means the caller has no position, whatever y holds, so the current mouse position
    // is used.
    if (x == -1) {
        event.x = mouseX;
        event.y = mouseY;
    } else {
        // With a width of 800, x 812 becomes 799. The inner max keeps the upper bound from
        // dropping below 0 when the screen size is still 0, as std::clamp requires ordered bounds.
        event.x = static_cast<float>(std::clamp(x, 0, std::max(0, screenWidth - 1)));
        event.y = static_cast<float>(std::clamp(y, 0, std::max(0, screenHeight - 1)));
    }

    eventQueue.push_back(event);

    if (type == INPUT_KEYDOWN || type == INPUT_MBUTTONDOWN) {
        lastKey = event.key;
        lastChar = event.chr;
    } else if (type == INPUT_MOUSEMOVE) {
        // Moves only a share of the way: from 100 towards 110 at scale 0.5 gives 105. The queued
        // event keeps the unscaled 110. RunPass then warps the pointer to the scaled position, so
        // the next move is measured from there.
        mouseX += (event.x - mouseX) * mouseScale;
        mouseY += (event.y - mouseY) * mouseScale;
    } else if (type == INPUT_MOUSEWHEEL) {
        // Movements add up until Input_ClearQueue, so opposite turns within one frame cancel out.
        wheel += event.wheel;
    }
}

// RunPass calls this after a completed frame, not on passes that return early to wait for the
// fixed step, so input arriving meanwhile survives until the next frame.
void Qel_Impl::Input_ClearQueue() {
    std::fill(std::begin(keyTable), std::end(keyTable), 0);
    eventQueue.clear();
    lastKey = 0;
    lastChar = 0;
    wheel = 0;
}

void Qel_Impl::Input_GetMousePos(float* x, float* y) {
    if (x)
        *x = mouseX;
    if (y)
        *y = mouseY;
}

// Only warps the window's pointer; mouseX and mouseY change later, when a move event is queued.
void Qel_Impl::Input_SetMousePos(float x, float y) {
    if (!window)
        return;
    int windowX = 0, windowY = 0;
    Input_PictureToWindow(x, y, &windowX, &windowY);
    window->WarpMouse(windowX, windowY);
}

void Qel_Impl::Input_SetMouseScale(float scale) {
    mouseScale = scale;
}

int Qel_Impl::Input_GetWheel() {
    return wheel;
}

bool Qel_Impl::Input_IsMouseOver() {
    return mouseOver;
}

// Tells whether the press happened since the table was last cleared, not whether the key is down
// now. Mouse buttons share the table, so disabling the keyboard silences them here too.
bool Qel_Impl::Input_KeyPressed(int key) {
    return keyboardEnabled && ValidKey(key) && (keyTable[key] & 1);
}

bool Qel_Impl::Input_KeyReleased(int key) {
    return keyboardEnabled && ValidKey(key) && (keyTable[key] & 2);
}

// Asks the window for the present state instead of the table, so clearing the keys does not affect
// it.
bool Qel_Impl::Input_KeyHeld(int key) {
    return active && keyboardEnabled && ValidKey(key) && window && window->IsKeyDown(key);
}

const char* Qel_Impl::Input_GetKeyLabel(int key) {
    return ValidKey(key) ? KeyLabels()[key] : "?";
}

int Qel_Impl::Input_GetLastKey() {
    return lastKey;
}

int Qel_Impl::Input_GetLastChar() {
    return lastChar;
}

// Hands out events oldest first. A null pointer discards the front event, and an empty queue
// leaves the caller's event untouched.
bool Qel_Impl::Input_PopEvent(qelInputEvent* event) {
    if (eventQueue.empty())
        return false;
    if (event)
        *event = eventQueue.front();
    eventQueue.pop_front();
    return true;
}

// Forgets presses and releases but keeps queued events, the last key and character, and the wheel
// total.
void Qel_Impl::Input_ClearKeys() {
    std::fill(std::begin(keyTable), std::end(keyTable), 0);
}

// Gates only the pressed, released and held queries; events are still queued and recorded while it
// is off.
void Qel_Impl::Input_EnableKeyboard(bool enable) {
    keyboardEnabled = enable;
}

bool Qel_Impl::Input_IsKeyboardEnabled() {
    return keyboardEnabled;
}
