// Sprite overlap tests and the colour-mask cutting of a picture into region sprites.
#include "world/sprite_overlap.h"

#include "engine/engine_ref.h"
#include "engine/image_codec.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "support/texture_pixels.h"
#include "world/polygon.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

bool Coloured(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 0 && ((pixel >> 8) & 0xFF) > 0 && (pixel & 0xFF) > 0;
}

// The marks a cutting keeps per mask pixel: the last region that queued it (a ring pixel between two
// regions belongs to both), 0 for none. A fill takes every pixel it queues, so a pixel some region queued
// is taken.
struct FillMarks {
    std::vector<int> queuedBy;
    // The pixels the last fill queued, by column and row.
    std::vector<std::pair<int, int>> queue;
    int region = 0;
    bool Taken(size_t at) const { return queuedBy[at] != 0; }
};

// One region of a mask: its bounds and the pixels it holds (its coloured pixels and the ring of
// uncoloured ones around them), each once, as its fill queued them.
struct Region {
    const std::vector<std::pair<int, int>>* pixels = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Fills the region of the mask (width x height, rows of `width` pixels) from a coloured pixel that no
// region has taken yet. The queue holds the region's pixels when it returns; its bounds are kept in locals
// and each pixel's neighbours are reached from its index. Kept out of line: inlined into the cut, its loop
// would share the registers of the cut's own loops and keep its bounds on the stack.
[[gnu::noinline]] void FloodFillMaskRegion(int x, int y, const uint32_t* mask, int width, int height,
                                           FillMarks& marks, Region& region) {
    const size_t start = static_cast<size_t>(y) * width + x;
    if (x < 0 || y < 0 || x >= width || y >= height || marks.Taken(start))
        return;
    const int mark = ++marks.region;
    int* queuedBy = marks.queuedBy.data();
    // The queue is worked on as a local (its ends stay in registers) and handed back with the pixels.
    std::vector<std::pair<int, int>> queue = std::move(marks.queue);
    queue.clear();
    queuedBy[start] = mark;
    queue.emplace_back(x, y);
    int left = x, top = y, right = x, bottom = y;
    for (size_t head = 0; head < queue.size(); ++head) {
        const auto [cx, cy] = queue[head];
        left = std::min(left, cx);
        top = std::min(top, cy);
        right = std::max(right, cx);
        bottom = std::max(bottom, cy);
        const size_t at = static_cast<size_t>(cy) * width + cx;
        if (!Coloured(mask[at]))
            continue;
        // The neighbours inside the mask that this region has not queued yet: right, left, below, above.
        if (cx + 1 < width && queuedBy[at + 1] != mark) {
            queuedBy[at + 1] = mark;
            queue.emplace_back(cx + 1, cy);
        }
        if (cx > 0 && queuedBy[at - 1] != mark) {
            queuedBy[at - 1] = mark;
            queue.emplace_back(cx - 1, cy);
        }
        if (cy + 1 < height && queuedBy[at + width] != mark) {
            queuedBy[at + width] = mark;
            queue.emplace_back(cx, cy + 1);
        }
        if (cy > 0 && queuedBy[at - width] != mark) {
            queuedBy[at - width] = mark;
            queue.emplace_back(cx, cy - 1);
        }
    }
    marks.queue = std::move(queue);
    region.pixels = &marks.queue;
    region.left = left;
    region.top = top;
    region.right = right;
    region.bottom = bottom;
}

qelSprite* MakeRegionSprite(Qel* qel, const Region& region, const uint32_t* picture, const uint32_t* alpha,
                            int pitch, int maskHeight) {
    int width = region.right - region.left, height = region.bottom - region.top;
    // A region 5 pixels across or less makes no piece (its texture, as wide as the region, would be
    // dropped below): no texture is made for it.
    if (!region.pixels || width + 1 <= 5 || height + 1 <= 5)
        return nullptr;
    HTEXTURE texture = qel->Texture_Create(width + 1, height + 1, 0);
    if (!texture)
        return nullptr;
    int tw = qel->Texture_GetWidth(&texture, false), th = qel->Texture_GetHeight(&texture, false);
    uint32_t* pixels = qel->Texture_Lock(texture, false, 0, 0, 0, 0);
    if (!pixels) {
        qel->Texture_Release(texture);
        return nullptr;
    }
    // The region's pixels, each written once at its place; the rest of the texture stays clear. The
    // texture is made as large as asked, so no pixel is clipped in practice.
    const bool clipped = tw <= width || th <= height;
    for (const auto& [x, y] : *region.pixels) {
        const int tx = x - region.left, ty = y - region.top;
        if (clipped && (tx >= tw || ty >= th))
            continue;
        const size_t at = static_cast<size_t>(y) * pitch + x;
        uint32_t p = picture[at];
        if (alpha)
            p = (p & 0x00FFFFFFu) | (((alpha[at] >> 16) & 0xFFu) << 24);
        pixels[static_cast<size_t>(ty) * tw + tx] = p;
    }
    // The region's shading takes its alpha from the alpha picture; without one the picture's own alpha stays.
    if (alpha)
        ShadeRegionPixels(pixels, tw, th, alpha, region.left, region.top, pitch, maskHeight);
    qel->Texture_Unlock(texture);
    if (tw <= 5 || th <= 5) {
        qel->Texture_Release(texture);
        return nullptr;
    }
    auto* sprite = new qelSprite(texture, 1.0f, 1.0f, static_cast<float>(tw - 2), static_cast<float>(th - 2));
    sprite->quad.blend = 2;
    sprite->hotX = sprite->hotY = 0.0f;
    return sprite;
}

} // namespace

bool TestSpritesOverlap(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb, float yb,
                        bool rectanglesOnly) {
    if (!a || !b)
        return false;
    EngineRef engine;
    if (!engine)
        return false;
    return engine->Texture_TestOverlap(a->quad.tex, static_cast<int>(xa), static_cast<int>(ya), b->quad.tex,
                                       static_cast<int>(xb), static_cast<int>(yb), rectanglesOnly);
}

bool TestSpritesOverlapPixels(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb, float yb,
                              float threshold) {
    if (!a || !b || !a->quad.tex || !b->quad.tex)
        return false;
    EngineRef engine;
    Qel* qel = engine.Get();
    if (!qel)
        return false;
    HTEXTURE ta = a->quad.tex, tb = b->quad.tex;
    int wa = qel->Texture_GetWidth(&ta, false), ha = qel->Texture_GetHeight(&ta, false);
    int wb = qel->Texture_GetWidth(&tb, false), hb = qel->Texture_GetHeight(&tb, false);
    float minX = std::min(xa, xb), minY = std::min(ya, yb);
    xa -= minX, xb -= minX, ya -= minY, yb -= minY;
    VMPolygon pa, pb;
    pa.AddPoint(xa, ya), pa.AddPoint(xa + wa, ya), pa.AddPoint(xa + wa, ya + ha), pa.AddPoint(xa, ya + ha);
    pb.AddPoint(xb, yb), pb.AddPoint(xb + wb, yb), pb.AddPoint(xb + wb, yb + hb), pb.AddPoint(xb, yb + hb);
    qelVector contact;
    if (!Intersects(pa, pb, &contact, true, nullptr))
        return false;
    const uint32_t* pixelsA = qel->Texture_Lock(ta, true, 0, 0, wa - 1, ha - 1);
    const uint32_t* pixelsB = ta == tb ? pixelsA : qel->Texture_Lock(tb, true, 0, 0, wb - 1, hb - 1);
    auto unlock = [&] {
        if (pixelsA)
            qel->Texture_Unlock(ta);
        if (tb != ta && pixelsB)
            qel->Texture_Unlock(tb);
    };
    if (!pixelsA || !pixelsB) {
        unlock();
        return false;
    }
    for (int x = 0; x < wa; ++x)
        for (int y = 0; y < ha; ++y) {
            if (static_cast<float>(pixelsA[static_cast<size_t>(y) * wa + x] >> 24) / 255.0f <= threshold)
                continue;
            int bx = static_cast<int>(static_cast<float>(x) + (xa - xb));
            int by = static_cast<int>(static_cast<float>(y) + (ya - yb));
            if (bx < 0 || by < 0 || bx >= wb || by >= hb)
                continue;
            if (static_cast<float>(pixelsB[static_cast<size_t>(by) * wb + bx] >> 24) / 255.0f > threshold) {
                unlock();
                return true;
            }
        }
    unlock();
    return false;
}

qelSprite*& GetOrAddCellSprite(TRegionSprites& regions, int x, int y) {
    return regions[{x, y}];
}

bool CutSpritesByColourMask(const void* mask, uint32_t maskSize, const void* picture, uint32_t pictureSize,
                            const void* alphaPicture, uint32_t alphaSize, TRegionSprites& regions) {
    EngineRef engine;
    Qel* qel = engine.Get();
    if (!qel || !qel->Gfx_GetDirect3D() || !mask || !picture)
        return false;
    // The pictures are only read: decoded to pixels, with no textures made of them.
    auto decode = [](const void* data, uint32_t size, qelimage::Image& image) {
        return qelimage::Decode(data, size, &image) && !image.pixels.empty() &&
               image.pixels.size() == static_cast<size_t>(image.info.width) * image.info.height;
    };
    qelimage::Image maskImage, pictureImage, alphaImage;
    if (!decode(mask, maskSize, maskImage) || !decode(picture, pictureSize, pictureImage))
        return false;
    // An alpha picture that does not decode is left out, as if none was given.
    const bool alpha = alphaPicture && decode(alphaPicture, alphaSize, alphaImage);
    // The three images are read with the mask's row length: pictures of another size are refused
    // rather than read past their end.
    const int width = maskImage.info.width, height = maskImage.info.height;
    auto sameSize = [&](const qelimage::Image& image) {
        return image.info.width == width && image.info.height == height;
    };
    if (!sameSize(pictureImage) || (alpha && !sameSize(alphaImage)))
        return false;
    return CutSpritesByColourMaskPixels(maskImage.pixels.data(), pictureImage.pixels.data(),
                                        alpha ? alphaImage.pixels.data() : nullptr, width, height, regions);
}

bool CutSpritesByColourMaskPixels(const uint32_t* maskPixels, const uint32_t* picturePixels,
                                  const uint32_t* alphaPixels, int width, int height,
                                  TRegionSprites& regions) {
    EngineRef engine;
    Qel* qel = engine.Get();
    if (!qel || !qel->Gfx_GetDirect3D() || !maskPixels || !picturePixels || width <= 0 || height <= 0)
        return false;
    FillMarks marks;
    marks.queuedBy.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (marks.Taken(at) || !Coloured(maskPixels[at]))
                continue;
            Region region;
            FloodFillMaskRegion(x, y, maskPixels, width, height, marks, region);
            if (qelSprite* sprite =
                    MakeRegionSprite(qel, region, picturePixels, alphaPixels, width, height)) {
                qelSprite*& slot = GetOrAddCellSprite(regions, region.left, region.top);
                slot = sprite;
            }
        }
    return true;
}
