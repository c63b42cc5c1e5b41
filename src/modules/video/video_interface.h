// The interface object of the video plug-in module, with its operations in their fixed positions.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>

class IVideoModule {
public:
    // 0: opens a movie named from the data and starts it. On this platform the engine draws, so the
    // device argument is the engine interface (Qel*); the window is not used. False when it cannot play.
    virtual bool Open(void* device, qelHwnd window, const char* fileName) = 0;
    // 1: once per frame, inside the scene: advances the movie by the frame time of engine timer 0 and
    // draws its current picture over the whole screen.
    virtual void Frame() = 0;
    // 2: before a device reset: closes the movie and lets its textures go.
    virtual void ReleaseDevice() = 0;
    // 3: true once the movie has played to its end (or nothing plays).
    virtual bool IsFinished() = 0;
    // 4: after the movie was opened again following a reset: goes on from the value of operation 5.
    virtual void RestorePosition(intptr_t position) = 0;
    // 5: the position to keep across a device reset (milliseconds played).
    virtual intptr_t GetPosition() = 0;

protected:
    // Not virtual: the operations above must keep their positions. The module owns the object.
    ~IVideoModule() = default;
};
