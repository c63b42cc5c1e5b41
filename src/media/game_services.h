// The game-side operations that media calls: world-object state events, the controller's toolbar and
// the current profile's music volume. The game implements them and the shell installs the object; while
// none is installed, media behaves as with no game running (no events, no toolbar, no profile).
#pragma once

#include <string>

class IGameServices {
public:
    virtual ~IGameServices() = default;

    // Fires a world-object state event (0 "BEGIN_MOVIE", 1 "END_MOVIE", ...) with its two parameters.
    virtual void FireStateEvent(int event, const std::string& first, const std::string& second) = 0;
    // Locks or unlocks the game controller's toolbar; nothing when no controller exists.
    virtual void LockToolbar(bool lock) = 0;
    // The current profile's music volume; false when there is no current profile.
    virtual bool GetMusicVolume(unsigned* volume) = 0;
    // Sets the current profile's music volume (and the playing music's); nothing without a profile.
    virtual void SetMusicVolume(unsigned volume) = 0;
};

// The installed game services, or null.
inline IGameServices* g_gameServices = nullptr;

inline void SetGameServices(IGameServices* services) {
    g_gameServices = services;
}
inline IGameServices* GetGameServices() {
    return g_gameServices;
}
