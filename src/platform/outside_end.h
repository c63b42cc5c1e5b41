// Ends asked of the program from outside the game: a termination signal (SIGTERM from a session that
// logs out, SIGINT from Ctrl+C in a terminal) and the display going away under the window (the X server
// ends, the session closes). Both are only noted here, where they happen; the frame loop reads them and
// ends the run in order, as the game's own Quit does.
#pragma once

namespace platform {

// Takes SIGTERM and SIGINT from the default action (SDL's own handlers are kept off): the first one is
// noted; a second one while the first is still noted ends the process at once, as the default would, so
// a run that cannot reach its frame loop any more still ends.
void WatchEndSignals();
// The signal noted (SIGTERM or SIGINT), 0 when none came.
int EndSignal();

// Keeps the X library from ending the process when the window's connection to the X server breaks (its
// default calls exit() from inside whatever call found the break, with the sound thread still mixing):
// the break is noted instead, and the library's later calls on the dead connection do nothing. Does
// nothing for a window that is not on X.
void WatchWindowDisplay(void* sdlWindow);
// True once the window's display went away.
bool DisplayLost();
// SDL keeps a second connection to the X server that the window does not use, whose break the X library
// still ends the process on (from inside the call that found it). When that happens on the main thread,
// this end runs first: the shell's in-order end, which saves what a quit saves, shuts down, logs and ends
// the process itself. It must not return.
void SetLostDisplayEnd(void (*end)());

// True when either end was asked: the run stops waiting for anything (the followed script's next lines).
inline bool OutsideEndAsked() {
    return EndSignal() != 0 || DisplayLost();
}

} // namespace platform
