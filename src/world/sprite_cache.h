// The shared, reference-counted caches of object textures and sprites, the lazy loading of a
// description's sprites, and the click masks of its states.
#pragma once

#include <string>

class qelResourceManager;
class qelSprite;
struct TObjectDesc;
struct TStateHidingObjDesc;
struct TStateRuntime;

// The resource manager whose sprite and texture resources name object images (the game's main
// resources); null until the shell sets it, and then AcquireCachedSprite answers false.
extern qelResourceManager* g_worldSpriteResources;

// Puts a sprite for the name into *slot (one more reference of it and of its texture); optionally gives
// the texture's file name. False without resources, slot or name, or when the image cannot be opened.
bool AcquireCachedSprite(const std::string& name, qelSprite** slot, bool clip, std::string* textureFile);
// Gives one reference back and nulls *slot; the last reference deletes the sprite, and every loaded
// description forgets it.
void ReleaseCachedSprite(const std::string& name, qelSprite** slot);
// Loads the description's sprite and its states' sprites and masks that are not loaded yet.
void LoadObjectStateSprites(TObjectDesc* desc);
// Builds the click mask of a state from its mask file, mask sprite or sprite.
void BuildStateMask(TStateHidingObjDesc& state, TStateRuntime& runtime, const std::string& textureFile);
// The text before the last '.', empty without a '.'.
std::string StripExtension(const std::string& name);

// Reference count of a cached sprite, 0 when absent.
int CachedSpriteRefs(const std::string& name);
// Gives back every reference still held on a cached sprite, one at a time as their holders would (the
// last one deletes the sprite and every loaded description forgets it).
void ReleaseAllCachedSprites();
