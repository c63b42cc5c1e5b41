// Input made by the program itself for unattended runs: queued as the windowing system's own events, so
// that they take the same way into the engine as a real mouse and keyboard; the buttons and keys it holds
// down count as held until it lets them go.
#pragma once

#include <string>

namespace platform {

class Window;

// Moves the pointer to a position in window pixels (the system moves it and reports the move).
void SyntheticMouseMove(const Window& window, int x, int y);
// A mouse button (1 left, 2 right, 4 middle) going down or up at a position in window pixels.
void SyntheticMouseButton(const Window& window, int button, bool down, int x, int y);
// A key, by virtual-key number, going down or up; false when the key has no place on the keyboard.
bool SyntheticKey(const Window& window, int vk, bool down);
// Text typed into the window (UTF-8, at most one character is sensible per event).
void SyntheticText(const Window& window, const std::string& utf8);
// Whether a button or key (virtual-key number) is held down by synthetic input.
bool SyntheticKeyHeld(int vk);
// Lets go of every synthetic button and key (without events).
void ResetSyntheticInput();
// Whether window events wait in the queue to be taken.
bool WindowEventsPending();

} // namespace platform
