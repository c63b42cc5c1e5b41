// The interface object of the video plug-in module, with its operations in their fixed positions, and the
// drawing device the caller hands it.
#pragma once

#include <cstdint>

// What the module draws with, in place of the render device of the design: the caller implements it over
// its engine (pictures are textures, drawn over the whole screen).
class IVideoCanvas {
public:
    virtual ~IVideoCanvas() = default;
    // A picture of width x height 32-bit pixels; null when it cannot be made.
    virtual void* CreatePicture(int width, int height) = 0;
    // Replaces the picture's pixels (width x height ARGB words, rows without gaps).
    virtual void UpdatePicture(void* picture, const uint32_t* pixels) = 0;
    // Draws the picture over the whole screen; called inside the frame's drawing.
    virtual void DrawPicture(void* picture) = 0;
    virtual void FreePicture(void* picture) = 0;
    // Seconds the last frame lasted (the engine's frame timer).
    virtual float FrameSeconds() = 0;
};

class IVideoModule {
public:
    // 0: opens a movie named from the data and starts it, drawing with the canvas given as the device
    // (IVideoCanvas*); the window is not used. False when it cannot play.
    virtual bool Open(void* device, void* window, const char* fileName) = 0;
    // 1: once per frame, inside the frame's drawing: advances the movie by the canvas's frame time and
    // draws its current picture over the whole screen.
    virtual void Frame() = 0;
    // 2: before a device reset: closes the movie and frees its picture.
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
