// What a movie layer asks of the other media managers: its animation, its particle effect and its sound.
#pragma once

#include "engine/qel_vector.h"

#include <string>

struct TSoundDesc;

namespace movie_media {

// A new animation instance of the name, playing from its start with the loop flag; -1 when none.
int StartAnimation(const std::string& name, bool loop);
void UpdateAnimation(int id, float dt);
void RewindAnimation(int id);
void RenderAnimation(int id, float x, float y, float rotation, float scale, int alpha);
// Deletes the instance and its resources; the id becomes -1.
void DeleteAnimation(int& id);

// A new emitter of the effect, started and placed; -1 when the effect is not declared.
int StartEmitter(const std::string& name, const qelVector& position);
void UpdateEmitter(float dt, int handle);
void RenderEmitter(int handle, const qelVector& position, float scale, int alphaLimit);
// Destroys the emitter; the handle becomes -1.
void DestroyEmitter(int& handle);

void StartSound(TSoundDesc& sound);
void UpdateSound(TSoundDesc& sound, float dt);
// Ends the sound's looped and one-shot channels.
void StopSound(TSoundDesc& sound);

} // namespace movie_media
