// Termination signals and a lost X display, noted for the frame loop.
#include "platform/outside_end.h"
#include "platform/x11_window.h"

#include <SDL.h>

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<int> g_endSignal{0};

extern "C" void OnEndSignal(int signal) {
    int none = 0;
    if (g_endSignal.compare_exchange_strong(none, signal))
        return;
    // Asked again while the first is still waiting for the frame loop: the default action ends it now.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void WatchEndSignals() {
    // SDL would put its own handlers in when its video starts (they post a quit event, which a run that
    // stands still never reads).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int EndSignal() {
    return g_endSignal.load();
}

void WatchDisplays() {
    // A write on the X connection after its server has gone raises SIGPIPE, whose default action ends the
    // process at once, before the library can report the broken connection: ignored, the write fails and
    // the library reports it, so a lost display ends the run as it should.
    std::signal(SIGPIPE, SIG_IGN);
    X11WatchConnections();
}

void WatchWindowDisplay(void* sdlWindow) {
    X11WatchDisplay(sdlWindow);
}

void NoteFramesRunning() {
    X11NoteFramesRunning();
}

bool DisplayLost() {
    return X11DisplayLost();
}

void SetLostDisplayEnd(void (*end)()) {
    X11SetLostDisplayEnd(end);
}

} // namespace platform
