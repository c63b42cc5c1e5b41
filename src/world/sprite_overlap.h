// Sprite overlap tests (engine masks, or alpha with a threshold) and the cutting of a picture into one
// sprite per coloured region of a mask image.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class qelSprite;

// Region sprites keyed by the region's top-left corner (x, y) in mask pixels; the caller owns the sprites.
using TRegionSprites = std::map<std::pair<int, int>, qelSprite*>;

bool TestSpritesOverlap(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb, float yb,
                        bool rectanglesOnly);
bool TestSpritesOverlapPixels(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb, float yb,
                              float threshold);
// The place of a key's sprite pointer, added as null when missing.
qelSprite*& GetOrAddCellSprite(TRegionSprites& regions, int x, int y);
// Makes one sprite per 4-connected coloured region of the mask (with its ring of uncoloured pixels); the
// alpha picture, when given, supplies the alpha from its red channel. False without device or images.
bool CutSpritesByColourMask(const void* mask, uint32_t maskSize, const void* picture, uint32_t pictureSize,
                            const void* alphaPicture, uint32_t alphaSize, TRegionSprites& regions);
// The same cut from images already decoded: three width x height ARGB images, row by row (the alpha
// picture may be null). False without device or images.
bool CutSpritesByColourMaskPixels(const uint32_t* mask, const uint32_t* picture, const uint32_t* alphaPicture,
                                  int width, int height, TRegionSprites& regions);
