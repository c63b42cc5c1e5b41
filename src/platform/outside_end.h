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

// Keeps the X library from ending the process when a connection to the X server breaks (its default
// calls exit() from inside whatever call found the break, with the sound thread still mixing) or when an
// error is reported about a request (its default prints it and calls exit()), and a write to a server that
// has gone from ending the process by SIGPIPE (ignored: the write fails). To be called first thing on
// the main thread, before anything connects to a server, so that a display lost at any moment of the
// start-up is caught.
void WatchDisplays();
// Once the window is made: a break of its connection is noted, and the library's later calls on the dead
// connection do nothing. Does nothing for a window that is not on X.
void WatchWindowDisplay(void* sdlWindow);
// The frame loop runs from now on (the window's first event poll): a break of the window's display from
// now on is only noted, for the loop to end the run in order.
void NoteFramesRunning();
// True once the window's display went away.
bool DisplayLost();
// A break found on the main thread before the frames run (while the desktop is measured, the window and its
// drawing context are made and shown: SDL and the OpenGL driver would go on calling into the dead
// connection, crash in it or wait on it for ever), or a break of SDL's second connection of its own,
// whose exit handler cannot be reached: this end runs first, from inside the X library's call. It is the
// shell's in-order end, which saves what a quit saves, shuts down, logs and ends the process itself. It
// must not return.
void SetLostDisplayEnd(void (*end)());

// True when either end was asked: the run stops waiting for anything (the followed script's next lines).
inline bool OutsideEndAsked() {
    return EndSignal() != 0 || DisplayLost();
}

} // namespace platform
