// Texture cache: records opened by name and realised on first use, CPU copies of the pixels, locks,
// alpha masks for pixel and overlap tests, and the sweep that gives back unused device textures.
#include "engine/gfx_area.h"
#include "engine/image_codec.h"
#include "engine/opaque_bits.h"
#include "engine/qel_impl.h"
#include "engine/texture_area.h"
#include "engine/texture_open.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kResultOk = 0;
constexpr auto kResultFail = static_cast<int32_t>(0x80004005u);
constexpr auto kResultInvalidCall = static_cast<int32_t>(0x8876086Cu);
// A texture not drawn for more passes than this gives back its device texture.
constexpr uint32_t kSweepPasses = 180;

bool BitSet(const qelTextureEntry* entry, int index) {
    int byte = index / 8;
    if (index < 0 || byte >= entry->maskSize)
        return false;
    return (entry->mask[byte] & (0x80 >> (index % 8))) != 0;
}

// One bit per pixel of the image, set where alpha is not 0.
void BuildMask(qelTextureEntry* entry) {
    entry->maskSize = entry->width * entry->height / 8 + 1;
    entry->mask = std::make_unique<uint8_t[]>(entry->maskSize);
    std::memset(entry->mask.get(), 0, entry->maskSize);
    const size_t w = static_cast<size_t>(std::max(0, std::min(entry->width, entry->surfaceWidth)));
    const int h = std::min(entry->height, entry->surfaceHeight);
    uint8_t* mask = entry->mask.get();
    // Bit i of the mask is pixel i of the image's rows laid end to end: whole bytes are made eight pixels
    // at a time, the bits before and after them one by one.
    auto setBit = [mask](size_t i, uint32_t pixel) {
        mask[i / 8] |= static_cast<uint8_t>(((pixel >> 24) != 0 ? 0x80u : 0u) >> (i % 8));
    };
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = entry->pixels.data() + static_cast<size_t>(y) * entry->surfaceWidth;
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(entry->width);
        size_t x = 0;
        for (; x < w && i % 8 != 0; ++x, ++i)
            setBit(i, row[x]);
        // From here on every byte of the row's run is whole and still clear.
        for (; x + 16 <= w; x += 16, i += 16)
            OpaqueBytesMsbFirst(row + x, mask + i / 8);
        for (; x + 8 <= w; x += 8, i += 8)
            mask[i / 8] |= OpaqueBitsMsbFirst(row + x);
        for (; x < w; ++x, ++i)
            setBit(i, row[x]);
    }
}

void FillInfo(const qelimage::ImageInfo& from, qelImageInfo* info) {
    if (!info)
        return;
    info->width = static_cast<uint32_t>(from.width);
    info->height = static_cast<uint32_t>(from.height);
    info->depth = 1;
    info->mipLevels = 1;
    info->format = from.format;
    info->fileFormat = from.fileFormat;
}

} // namespace

HTEXTURE Qel_Impl::Texture_AddRecord(int width, int height, const char* name, uint32_t flags) {
    auto* entry = new qelTextureEntry;
    entry->width = entry->surfaceWidth = width;
    entry->height = entry->surfaceHeight = height;
    entry->flags = flags;
    entry->name = name ? name : "";
    textures->List(entry);
    textures->Insert(entry);
    return entry;
}

void Qel_Impl::Texture_FreeAll() {
    std::vector<qelTextureEntry*> all = textures->UnlistAll();
    for (qelTextureEntry* entry : all) {
        if (gfx->device && entry->texture)
            gfx->device->DestroyTexture(entry->texture);
        textures->Retire(entry);
    }
    textures->decoded.clear();
    textures->lastBound = nullptr;
    gfx->curTexture = nullptr;
    for (qelTargetNode* node = gfx->targets; node; node = node->next)
        node->tex = nullptr;
}

HTEXTURE Qel_Impl::Texture_Create(int width, int height, int kind) {
    platform::GlTexture* texture = nullptr;
    std::vector<uint32_t> pixels;
    if (gfx->device && width > 0 && height > 0) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        // The device texture is made without pixels and its cleared copy waits: a texture filled through
        // a lock before it is drawn (a cut piece, a movie picture) goes to the device once, with its pixels.
        texture = gfx->device->CreateTexture(width, height, false, nullptr);
    }
    if (!texture) {
        PostError("Can't create static texture ");
        return nullptr;
    }
    HTEXTURE entry = Texture_AddRecord(width, height, nullptr, 0);
    entry->texture = texture;
    entry->pixels = std::move(pixels);
    entry->format = qelimage::kFormatA8R8G8B8;
    entry->systemMemory = kind == 1;
    entry->deviceStale = true;
    return entry;
}

HTEXTURE Qel_Impl::Texture_CreateFromMemory(const void* data, uint32_t size, qelImageInfo* info,
                                            const char* name) {
    if (name && *name) {
        if (qelTextureEntry* entry = textures->FindNamed(name)) {
            ++entry->refCount;
            return entry;
        }
    }
    qelimage::Image image;
    if (!qelimage::Decode(data, size, &image))
        return nullptr;
    FillInfo(image.info, info);
    if (!gfx->device)
        return nullptr;
    platform::GlTexture* texture =
        gfx->device->CreateTexture(image.info.width, image.info.height, false, image.pixels.data());
    if (!texture)
        return nullptr;
    HTEXTURE entry = Texture_AddRecord(image.info.width, image.info.height, name, 0);
    entry->texture = texture;
    entry->pixels = std::move(image.pixels);
    entry->format = qelimage::kFormatA8R8G8B8;
    return entry;
}

HTEXTURE Qel_Impl::Texture_Open(const char* filenameOrData, uint32_t size, bool mipmap) {
    if (!filenameOrData)
        return nullptr;
    if (size != 0) {
        qelimage::Image image;
        platform::GlTexture* texture = nullptr;
        if (qelimage::Decode(filenameOrData, size, &image) && gfx->device)
            texture =
                gfx->device->CreateTexture(image.info.width, image.info.height, mipmap, image.pixels.data());
        if (!texture) {
            PostError("Can't create texture from memory");
            return nullptr;
        }
        HTEXTURE entry = Texture_AddRecord(image.info.width, image.info.height, nullptr, 0);
        entry->texture = texture;
        entry->mipmap = mipmap;
        entry->pixels = std::move(image.pixels);
        entry->format = image.info.format;
        entry->blocks = std::move(image.blocks);
        if (!qelimage::IsDxt(entry->format))
            entry->format = qelimage::kFormatA8R8G8B8;
        return entry;
    }
    return Texture_OpenNamed(filenameOrData, mipmap, false, false);
}

HTEXTURE Qel_Impl::Texture_OpenNamed(const char* filename, bool mipmap, bool quietWhenMissing,
                                     bool withPixels) {
    if (qelTextureEntry* entry = textures->FindNamed(filename)) {
        ++entry->refCount;
        return entry;
    }
    uint32_t bytes = 0;
    void* data = Resource_ReadFile(filename, &bytes);
    if (!data && quietWhenMissing)
        return nullptr;
    qelimage::Image image;
    if (data && withPixels && gfx->device && qelimage::Decode(data, bytes, &image)) {
        // The CPU copy from the same read, as the first realisation would make it.
        Resource_FreeFile(data);
        HTEXTURE entry = Texture_AddRecord(image.info.width, image.info.height, filename, TEXTURE_UNLOADABLE);
        entry->mipmap = mipmap;
        entry->pixels = std::move(image.pixels);
        entry->blocks = std::move(image.blocks);
        entry->format = qelimage::IsDxt(image.info.format) ? image.info.format : qelimage::kFormatA8R8G8B8;
        return entry;
    }
    qelimage::ImageInfo info;
    HTEXTURE entry = nullptr;
    // A refused picture is named with the reason, so a damaged or foreign file is told from a missing one.
    std::string refusal;
    if (data && qelimage::ReadInfo(data, bytes, &info)) {
        entry = Texture_AddRecord(info.width, info.height, filename, TEXTURE_UNLOADABLE);
        entry->mipmap = mipmap;
    } else if (data) {
        refusal = ": " + qelimage::RefusalReason(data, bytes);
    }
    if (data)
        Resource_FreeFile(data);
    if (!entry)
        PostError(std::string("Can't create texture ") + filename + refusal);
    return entry;
}

HTEXTURE Texture_OpenIfPresent(Qel* qel, const char* filename, bool mipmap, bool withPixels) {
    if (!qel || !filename)
        return nullptr;
    return static_cast<Qel_Impl*>(qel)->Texture_OpenNamed(filename, mipmap, true, withPixels);
}

const uint32_t* Texture_LockWithFreshMask(Qel* qel, HTEXTURE texture, const uint8_t** alphaMask) {
    if (alphaMask)
        *alphaMask = nullptr;
    if (!qel)
        return nullptr;
    auto* engine = static_cast<Qel_Impl*>(qel);
    // Without a device texture and a mask, the lock reads the pixels and makes the mask from them.
    const bool firstRead =
        engine->textures->Contains(texture) && !texture->texture && !texture->mask && !texture->renderTarget;
    const uint32_t* pixels = engine->Texture_Lock(texture, true, 0, 0, 0, 0);
    if (pixels && firstRead && alphaMask && texture->mask && !qelimage::IsDxt(texture->format) &&
        texture->width == texture->surfaceWidth && texture->height == texture->surfaceHeight)
        *alphaMask = texture->mask.get();
    return pixels;
}

bool Qel_Impl::Texture_Realize(HTEXTURE entry) {
    if (!Texture_LoadPixels(entry))
        return false;
    if (entry->texture)
        return true;
    entry->texture = gfx->device->CreateTexture(entry->surfaceWidth, entry->surfaceHeight, entry->mipmap,
                                                entry->pixels.data());
    // Made from the CPU copy: nothing of it waits for the device any more.
    entry->deviceStale = false;
    if (!entry->texture) {
        PostError(std::string("Can't create texture ") + entry->name.c_str());
        return false;
    }
    if (!entry->mask)
        BuildMask(entry);
    return true;
}

bool Qel_Impl::Texture_LoadPixels(HTEXTURE entry) {
    if (!entry || !gfx->device)
        return false;
    if (entry->texture)
        return true;
    if (entry->pixels.empty()) {
        // First use: the image is read from its file once; from then on the CPU copy is kept, so edits
        // made through locks survive the sweep. A file that could not be read or decoded is refused once:
        // the texture is drawn and drawn again every frame, and each try would read and decode it anew.
        if (entry->name.empty() || (entry->flags & TEXTURE_UNREADABLE))
            return false;
        uint32_t bytes = 0;
        void* data = Resource_ReadFile(entry->name.c_str(), &bytes);
        if (!data) {
            entry->flags |= TEXTURE_UNREADABLE;
            PostError(std::string("Can't create texture ") + entry->name.c_str() +
                      ": the file could not be read");
            return false;
        }
        qelimage::Image image;
        bool decoded = qelimage::Decode(data, bytes, &image);
        const std::string refusal = decoded ? std::string() : qelimage::RefusalReason(data, bytes);
        Resource_FreeFile(data);
        if (!decoded) {
            entry->flags |= TEXTURE_UNREADABLE;
            PostError(std::string("Can't create texture ") + entry->name.c_str() + ": " + refusal);
            return false;
        }
        entry->surfaceWidth = image.info.width;
        entry->surfaceHeight = image.info.height;
        entry->pixels = std::move(image.pixels);
        entry->blocks = std::move(image.blocks);
        entry->format = qelimage::IsDxt(image.info.format) ? image.info.format : qelimage::kFormatA8R8G8B8;
    }
    return true;
}

bool Qel_Impl::Texture_Check(HTEXTURE entry, const char* operation) {
    bool firstRefusal = false;
    switch (textures->Classify(entry, &firstRefusal)) {
    case TextureArea::HandleKind::None:
        return false;
    case TextureArea::HandleKind::Live:
        return true;
    case TextureArea::HandleKind::Released:
        if (firstRefusal)
            WriteLogLine(std::string(operation) + ": refused the handle of a released texture '" +
                         textures->RetiredName(entry) + "'");
        return false;
    case TextureArea::HandleKind::Unknown:
        if (firstRefusal)
            WriteLogLine(std::string(operation) + ": refused a handle that is no texture of the engine");
        return false;
    }
    return false;
}

bool Qel_Impl::Texture_IsAlive(HTEXTURE texture) {
    return textures->Contains(texture);
}

void Qel_Impl::Texture_Bind(HTEXTURE entry) {
    // A handle that is not a live texture draws untextured, and says so once in the log.
    if (entry && !Texture_Check(entry, "Texture_Bind"))
        entry = nullptr;
    if (entry)
        entry->lastUse = loopCounter;
    if (!gfx->device) {
        textures->lastBound = entry;
        return;
    }
    if (entry && entry->deviceStale && entry->texture && !entry->locked) {
        entry->deviceStale = false;
        gfx->device->UploadTexture(entry->texture, 0, 0, entry->surfaceWidth, entry->surfaceHeight,
                                   entry->pixels.data(), entry->surfaceWidth);
    }
    if (entry == textures->lastBound)
        return;
    if (entry && !entry->texture)
        Texture_Realize(entry);
    gfx->device->SetTexture(entry ? entry->texture : nullptr);
    textures->lastBound = entry;
}

void Qel_Impl::Texture_Sweep(uint32_t counter) {
    if (!gfx->device)
        return;
    for (qelTextureEntry* entry : textures->list) {
        // A locked texture is in use: it keeps its device texture until a later sweep.
        if (!entry->texture || !(entry->flags & TEXTURE_UNLOADABLE) ||
            counter - entry->lastUse <= kSweepPasses || entry->locked || textures->decoded.count(entry))
            continue;
        if (entry->pixelsOnDevice) {
            entry->pixelsOnDevice = false;
            gfx->device->ReadTexture(entry->texture, entry->pixels.data());
        }
        if (gfx->curTexture == entry) {
            Gfx_FlushBatch(false);
            gfx->curTexture = nullptr;
        }
        if (textures->lastBound == entry)
            textures->lastBound = nullptr;
        gfx->device->DestroyTexture(entry->texture);
        entry->texture = nullptr;
    }
}

void Qel_Impl::Texture_Release(HTEXTURE entry) {
    // Releasing a stale handle twice, or one that was never made here, must never free another record.
    if (!Texture_Check(entry, "Texture_Release"))
        return;
    if (--entry->refCount >= 1)
        return;
    if (gfx->curTexture == entry) {
        Gfx_FlushBatch(false);
        gfx->curTexture = nullptr;
    }
    // A later record may be given the same address: the bound one must be forgotten.
    if (textures->lastBound == entry)
        textures->lastBound = nullptr;
    if (entry->texture && gfx->device)
        gfx->device->DestroyTexture(entry->texture);
    textures->Unlist(entry);
    textures->Retire(entry);
}

int Qel_Impl::Texture_GetWidth(HTEXTURE* texture, bool imageSize) {
    if (!texture || !textures->Contains(*texture))
        return 1;
    HTEXTURE entry = *texture;
    if (imageSize)
        return entry->width;
    if (entry->surfaceWidth == 0) {
        if (!entry->texture)
            Texture_Realize(entry);
        if (!entry->texture)
            return 1;
        entry->surfaceWidth = gfx->device->TextureWidth(entry->texture);
    }
    return entry->surfaceWidth ? entry->surfaceWidth : 1;
}

int Qel_Impl::Texture_GetHeight(HTEXTURE* texture, bool imageSize) {
    if (!texture || !textures->Contains(*texture))
        return 1;
    HTEXTURE entry = *texture;
    if (imageSize)
        return entry->height;
    if (entry->surfaceHeight == 0) {
        if (!entry->texture)
            Texture_Realize(entry);
        if (!entry->texture)
            return 1;
        entry->surfaceHeight = gfx->device->TextureHeight(entry->texture);
    }
    return entry->surfaceHeight ? entry->surfaceHeight : 1;
}

uint32_t* Qel_Impl::Texture_Lock(HTEXTURE entry, bool readOnly, int left, int top, int width, int height) {
    if (!textures->Contains(entry))
        return nullptr;
    // A read-only lock needs only the CPU copy: reading pixels (for a click mask, say) uploads nothing, and
    // the device texture is made from that copy when the texture is first drawn.
    if (!entry->texture) {
        if (readOnly && !entry->renderTarget ? !Texture_LoadPixels(entry) : !Texture_Realize(entry))
            return nullptr;
        if (!entry->mask)
            BuildMask(entry);
    }
    int sw = entry->surfaceWidth, sh = entry->surfaceHeight;
    if (width == 0 || height == 0) {
        left = top = 0;
        width = sw;
        height = sh;
    }
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > sw || top + height > sh) {
        PostError("Can't lock texture");
        return nullptr;
    }
    if (qelimage::IsDxt(entry->format)) {
        std::vector<uint32_t> whole(static_cast<size_t>(sw) * sh);
        if (!qelimage::DecodeDxtRgba(entry->blocks, entry->format, sw, sh,
                                     reinterpret_cast<uint8_t*>(whole.data()))) {
            PostError("Can't lock texture");
            return nullptr;
        }
        std::vector<uint32_t>& buffer = textures->decoded[entry];
        if (width == sw && height == sh) {
            buffer = std::move(whole);
        } else {
            buffer.assign(static_cast<size_t>(width) * height, 0);
            for (int y = 0; y < height; ++y)
                std::memcpy(&buffer[static_cast<size_t>(y) * width],
                            &whole[static_cast<size_t>(top + y) * sw + left], width * 4u);
        }
        return buffer.data();
    }
    if (entry->locked) {
        PostError("Can't lock texture");
        return nullptr;
    }
    if (entry->renderTarget || entry->pixelsOnDevice) {
        entry->pixelsOnDevice = false;
        entry->pixels.resize(static_cast<size_t>(sw) * sh);
        if (!gfx->device->ReadTexture(entry->texture, entry->pixels.data())) {
            PostError("Can't lock texture");
            return nullptr;
        }
    }
    entry->locked = true;
    entry->lockReadOnly = readOnly;
    entry->lockX = left;
    entry->lockY = top;
    entry->lockW = width;
    entry->lockH = height;
    return &entry->pixels[static_cast<size_t>(top) * sw + left];
}

void Qel_Impl::Texture_Unlock(HTEXTURE entry) {
    if (!textures->Contains(entry))
        return;
    if (qelimage::IsDxt(entry->format)) {
        textures->decoded.erase(entry); // edits of a decoded copy are not written back
        return;
    }
    if (!entry->locked)
        return;
    // The lock ends even when the device texture has gone meanwhile; the CPU copy keeps the edits and is
    // uploaded when the texture is realised again.
    entry->locked = false;
    // A system-memory texture that is not bound waits for its next bind; one being drawn uploads now, whole
    // when earlier edits are still waiting.
    if (!entry->lockReadOnly && entry->systemMemory && entry != gfx->curTexture &&
        entry != textures->lastBound) {
        entry->deviceStale = true;
        return;
    }
    if (entry->lockReadOnly || !gfx->device || !entry->texture)
        return;
    // A device texture still waiting for its copy (a new texture, or a system-memory one edited while
    // unbound) takes the whole copy, the earlier edits with this one.
    if (entry->deviceStale) {
        entry->deviceStale = false;
        entry->lockX = entry->lockY = 0;
        entry->lockW = entry->surfaceWidth;
        entry->lockH = entry->surfaceHeight;
    }
    gfx->device->UploadTexture(
        entry->texture, entry->lockX, entry->lockY, entry->lockW, entry->lockH,
        &entry->pixels[static_cast<size_t>(entry->lockY) * entry->surfaceWidth + entry->lockX],
        entry->surfaceWidth);
}

int32_t Qel_Impl::Texture_UploadBitmap(const void* bitmap, HTEXTURE entry, bool, const void* alphaSource) {
    if (!bitmap || !textures->Contains(entry) || !entry->texture)
        return kResultFail;
    int header[3];
    std::memcpy(header, bitmap, sizeof header);
    int width = header[1], height = header[2];
    if (header[0] < 0 || width <= 0 || height <= 0)
        return kResultFail;
    const auto* pixels = static_cast<const uint8_t*>(bitmap) + header[0];
    const auto* alpha = static_cast<const uint8_t*>(alphaSource);
    uint32_t* dest = Texture_Lock(entry, false, 0, 0, 0, 0);
    if (!dest)
        return kResultFail;
    int pitch = entry->surfaceWidth;
    // A bitmap larger than the texture writes only what lies inside it.
    int columns = std::min(width, entry->surfaceWidth);
    for (int i = 0; i < height; ++i) {
        int row = height - 1 - i;
        if (row >= entry->surfaceHeight)
            continue;
        for (int x = 0; x < columns; ++x) {
            size_t at = (static_cast<size_t>(i) * width + x) * 3;
            uint32_t a = alpha ? alpha[at] : 255u;
            dest[static_cast<size_t>(row) * pitch + x] =
                a << 24 | static_cast<uint32_t>(pixels[at + 2]) << 16 |
                static_cast<uint32_t>(pixels[at + 1]) << 8 | pixels[at];
        }
    }
    Texture_Unlock(entry);
    return kResultOk;
}

bool Qel_Impl::Texture_FillFromPixels(int width, int height, const uint32_t* pixels, HTEXTURE* texture,
                                      HTEXTURE* alphaTexture) {
    if (!pixels || !texture || !textures->Contains(*texture) || !(*texture)->texture)
        return false;
    HTEXTURE entry = *texture;
    HTEXTURE alphaEntry = alphaTexture && textures->Contains(*alphaTexture) && (*alphaTexture)->texture
                              ? *alphaTexture
                              : nullptr;
    const uint32_t* alpha = alphaEntry ? Texture_Lock(alphaEntry, true, 0, 0, 0, 0) : nullptr;
    uint32_t* dest = Texture_Lock(entry, false, 0, 0, 0, 0);
    if (!dest) {
        if (alpha)
            Texture_Unlock(alphaEntry);
        return false;
    }
    int rows = std::min(height, entry->surfaceHeight);
    int columns = std::min(width, entry->surfaceWidth);
    for (int y = 0; y < rows; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        uint32_t* out = dest + static_cast<size_t>(y) * entry->surfaceWidth;
        if (!alpha) {
            std::memcpy(out, src, columns * 4u);
            continue;
        }
        // The source pixels are 32-bit ARGB words (bytes B, G, R, A), as the texture's own: the colour
        // stays where it is and only the alpha byte is taken from the alpha texture.
        for (int x = 0; x < columns; ++x) {
            uint32_t a = 0;
            if (y < alphaEntry->surfaceHeight && x < alphaEntry->surfaceWidth)
                a = reinterpret_cast<const uint8_t*>(
                    alpha + static_cast<size_t>(y) * alphaEntry->surfaceWidth + x)[2];
            out[x] = a << 24 | (src[x] & 0x00FFFFFFu);
        }
    }
    Texture_Unlock(entry);
    if (alpha)
        Texture_Unlock(alphaEntry);
    return true;
}

bool Qel_Impl::Texture_TestPixel(HTEXTURE entry, int x, int y, bool boundsOnly) {
    if (!textures->Contains(entry))
        return false;
    if (x < 0 || y < 0 || x >= entry->width || y >= entry->height)
        return false;
    if (boundsOnly)
        return true;
    if (entry->mask)
        return BitSet(entry, y * entry->width + x);
    const uint32_t* pixels = Texture_Lock(entry, true, 0, 0, 0, 0);
    if (!pixels)
        return false;
    bool opaque = false;
    if (x < entry->surfaceWidth && y < entry->surfaceHeight)
        opaque = (pixels[static_cast<size_t>(y) * entry->surfaceWidth + x] >> 24) != 0;
    Texture_Unlock(entry);
    return opaque;
}

bool Qel_Impl::Texture_TestOverlap(HTEXTURE a, int xa, int ya, HTEXTURE b, int xb, int yb, bool boundsOnly) {
    if (!textures->Contains(a) || !textures->Contains(b))
        return false;
    int left = std::max(xa, xb), top = std::max(ya, yb);
    int right = std::min(xa + a->width, xb + b->width), bottom = std::min(ya + a->height, yb + b->height);
    if (left >= right || top >= bottom)
        return false;
    if (!a->mask || !b->mask)
        return false;
    if (boundsOnly)
        return true;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (BitSet(a, (y - ya) * a->width + (x - xa)) && BitSet(b, (y - yb) * b->width + (x - xb)))
                return true;
    return false;
}

int32_t Qel_Impl::Texture_CopyTo(HTEXTURE source, HTEXTURE destination) {
    if (!gfx->device || !textures->Contains(source) || !textures->Contains(destination) || !source->texture ||
        !destination->texture || source->surfaceWidth != destination->surfaceWidth ||
        source->surfaceHeight != destination->surfaceHeight || source->pixels.empty() ||
        destination->renderTarget || qelimage::IsDxt(destination->format))
        return kResultInvalidCall;
    if (source->renderTarget || source->pixelsOnDevice) {
        source->pixelsOnDevice = false;
        gfx->device->ReadTexture(source->texture, source->pixels.data());
    }
    if (!destination->systemMemory && !destination->locked) {
        // A device texture takes the pixels straight from the source's copy; its own CPU copy is read back
        // only if it is ever locked, so a movie picture is not copied a second time in memory.
        gfx->device->UploadTexture(destination->texture, 0, 0, destination->surfaceWidth,
                                   destination->surfaceHeight, source->pixels.data(), source->surfaceWidth);
        destination->pixelsOnDevice = true;
        destination->deviceStale = false;
        return kResultOk;
    }
    destination->pixels = source->pixels;
    gfx->device->UploadTexture(destination->texture, 0, 0, destination->surfaceWidth,
                               destination->surfaceHeight, destination->pixels.data(),
                               destination->surfaceWidth);
    destination->deviceStale = false;
    return kResultOk;
}
