// The black screen fade: darkens the picture to black and lightens it again, telling its owner through
// the GUI event registry when the picture is black (event 0) and when the fade is over (event 1).
#pragma once

// Where the blender's events go. The shell installs the GUI event registry's adapter; without one the
// events are dropped.
class IBlenderEventSink {
public:
    virtual ~IBlenderEventSink() = default;
    // Fires event on channel with the blender as source.
    virtual void Fire(int channel, int event, const void* source) = 0;
};

void SetBlackBlenderEventSink(IBlenderEventSink* sink);

class CBlackBlender {
public:
    enum : int { kEventBlack = 0, kEventFinished = 1, kEventChannel = 1 };

    CBlackBlender() = default;

    // Starts a fade: from black (lighten only; event 0 at once unless silent; alpha kept when keepAlpha),
    // else darken first. A null speed means 300 alpha units a second.
    void Start(bool fromBlack, bool silent, bool keepAlpha, const float* speed);
    // One step; the owner calls it every frame. Steps by the engine's frame time.
    void Update(float dt);
    // One step of dt seconds (a fade timed by another clock than the engine's frame time).
    void UpdateBy(float dt);
    // One step of dt seconds, taken only when it cannot send an event (darkening, or lightening with no
    // black event due); false and nothing done otherwise. For a thread that keeps a fade moving while the
    // main thread, which owns the events, is busy: the main thread's next Update sends what is due.
    bool StepWithoutEvents(float dt);
    // Draws the black overlay over the whole window and raises the frame's darkest-overlay value.
    void Render();
    void Reset();
    // Clears the darkness when the game's main resources exist; false (and nothing changed) otherwise.
    bool ClearAlpha();

    int state = 0;
    bool pendingBlackEvent = false;
    float alpha = 0.0f;
    float speed = 300.0f;

private:
    void Fire(int event);
    // The step of Update, timed by dt (null: the engine's frame time).
    void Step(const float* dt);
};
