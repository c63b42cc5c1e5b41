// The random ambient sounds of a game: after a random wait one sound of the game's "SoundsBack" plays out,
// then the next is chosen with a new wait; with "play_all" every sound of the list runs at once.
#pragma once

struct TGame;
struct TSoundDesc;

// How the ambient sounds play a sound record. The default goes through the sound manager; tests install
// fakes.
class IAmbientPlayer {
public:
    virtual ~IAmbientPlayer() = default;
    virtual void Start(TSoundDesc& sound);
    virtual void Update(TSoundDesc& sound, float dt);
    // False once the sound has nothing left to play: no loop runs, no armed play waits and its last play
    // has ended (a sound that never played is not active).
    virtual bool IsActive(TSoundDesc& sound);
    virtual void Stop(TSoundDesc& sound);
};

class CAmbientSounds {
public:
    explicit CAmbientSounds(IAmbientPlayer* player = nullptr) : player(player) {}
    void Update(float dt);
    // Stops every sound of the set and forgets it.
    void Stop();

    TGame* game = nullptr;
    int index = -1;
    float waitTimer = 0.0f;
    bool playing = false;

private:
    IAmbientPlayer& Player();
    IAmbientPlayer* player;
};
