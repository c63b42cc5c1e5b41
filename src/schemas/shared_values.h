// Small value records that recur inside most data files (vector, rectangle, colour, sound descriptions)
// and the generic saved states of mini-games (root "Serialize").
#pragma once

#include "engine/qel_vector.h"
#include "xmlbind/xmlbind.h"

#include <string>
#include <vector>

// Integer rectangle, elements in the order left, top, right, bottom.
struct TRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A colour of three float components.
struct ColorKey {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// One sound with its timing: a loop, or a one-shot repeated after random pauses.
struct TSoundDesc {
    std::string name;
    bool loop = false;
    bool period = false;
    float period_min = 0.0f;
    float period_max = 0.0f;

    // Run-time state, not bound.
    int loopChannel = -1;
    float countdown = 0.0f;
    bool active = true;
    int shotChannel = 0;
    bool started = false;
    // Set by Start on a one-shot sound until the play it armed has sounded.
    bool shotPending = false;

    // Played through the sound manager; defined beside it.
    void Start();
    void Update(float dt);
    void StopLoop(bool release);
    void StopShot(bool release);
    // Whether the last one-shot play still sounds; false while none was made.
    bool IsShotPlaying() const;
    // Whether the sound still has something to play: its loop runs, the play armed by the last Start has
    // not sounded yet, or its last play still sounds. A sound that never played is not active.
    bool IsActive() const;
};

// A set of background sounds.
struct TSoundArray {
    std::vector<TSoundDesc> sounds;
    float min_limit_time = 0.0f;
    float max_limit_time = 0.0f;
    bool play_all = false;
};

// Saved state of a mini-game: a list of integers.
struct TSerializeIntArray {
    std::vector<int> int_array;
};

// Saved state of a mini-game: a list of positions.
struct TSerializeQelVectorArray {
    std::vector<qelVector> qel_vec_array;
};

// Saved state of a mini-game: a list of floats.
struct TSerializeFloatArray {
    std::vector<float> float_array;
};

// One state number with a position; a saved state is a list of them read straight from the root.
struct TIntAndQelVector {
    int value = 0;
    qelVector coord;
};

template <> const TiXmlBinding<qelVector>* BindingOf<qelVector>();
template <> const TiXmlBinding<TRECT>* BindingOf<TRECT>();
template <> const TiXmlBinding<ColorKey>* BindingOf<ColorKey>();
template <> const TiXmlBinding<TSoundDesc>* BindingOf<TSoundDesc>();
template <> const TiXmlBinding<TSoundArray>* BindingOf<TSoundArray>();
template <> const TiXmlBinding<TSerializeIntArray>* BindingOf<TSerializeIntArray>();
template <> const TiXmlBinding<TSerializeQelVectorArray>* BindingOf<TSerializeQelVectorArray>();
template <> const TiXmlBinding<TSerializeFloatArray>* BindingOf<TSerializeFloatArray>();
template <> const TiXmlBinding<TIntAndQelVector>* BindingOf<TIntAndQelVector>();

template <> struct XmlItemTag<qelVector> { static constexpr const char* value = "qel_vector"; };
template <> struct XmlItemTag<TRECT> { static constexpr const char* value = "rect"; };
template <> struct XmlItemTag<TSoundDesc> { static constexpr const char* value = "sound"; };
template <> struct XmlItemTag<TIntAndQelVector> { static constexpr const char* value = "intAndQelVector"; };
