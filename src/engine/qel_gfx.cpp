// Drawing operations: the render device's life cycle, quad batching, clip rectangle, view transform,
// render targets and screenshots.
#include "engine/gfx_area.h"
#include "engine/image_codec.h"
#include "engine/qel_impl.h"
#include "engine/texture_area.h"
#include "engine/utf8.h"
#include "platform/system.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

static_assert(sizeof(qelVertex) == sizeof(platform::DeviceVertex), "vertex layouts must agree");
static_assert(offsetof(qelVertex, col) == offsetof(platform::DeviceVertex, color),
              "vertex layouts must agree");
static_assert(offsetof(qelVertex, tx) == offsetof(platform::DeviceVertex, u), "vertex layouts must agree");

namespace {

constexpr int kJpegQuality = 90;
// Unnamed screenshots are numbered from 0 up to this (exclusive).
constexpr int kMaxShotNumber = 100000;

void WriteShot(Qel_Impl* engine, const std::string& pathOrFolder, bool unnamed, bool fromBackBuffer);

void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Multiply(const float a[16], const float b[16], float out[16]) {
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    std::memcpy(out, r, sizeof r);
}

void Translation(float m[16], float x, float y) {
    Identity(m);
    m[12] = x;
    m[13] = y;
}

void Scaling(float m[16], float x, float y) {
    Identity(m);
    m[0] = x;
    m[5] = y;
}

// Rotation about z for row vectors: (x, y) becomes (x cos a - y sin a, x sin a + y cos a).
void RotationZ(float m[16], float angle) {
    Identity(m);
    float c = std::cos(angle), s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

} // namespace

bool Qel_Impl::Gfx_HasDevice() const {
    return gfx->device != nullptr;
}
bool Qel_Impl::Gfx_IsDrawingScene() const {
    return gfx->vertArray != nullptr;
}
uint64_t Qel_Impl::Gfx_GetDrawCalls() const {
    return gfx->device ? gfx->device->DrawCalls() : 0;
}

bool Qel_Impl::Gfx_Init() {
    std::string reason;
    if (!window) {
        PostError("Can't create D3D device");
        return false;
    }
    gfx->device = platform::RenderDevice::Create(window->NativeHandle(), &reason);
    if (!gfx->device) {
        PostError("Can't create D3D device");
        if (!reason.empty())
            WriteLogLine(reason);
        return false;
    }
    gfx->handedDevice = gfx->device.get();
    System_WriteLog("Render device: %s", gfx->device->Describe().c_str());
    screenBpp = 32;
    gfx->frameWidth = screenWidth;
    gfx->frameHeight = screenHeight;
    gfx->waitForDisplay = fps == QEL_FPS_VSYNC;
    gfx->device->SetSwapInterval(gfx->waitForDisplay);
    ApplyWindowStyle();
    System_WriteLog("Mode: %d x %d x %s\n", screenWidth, screenHeight, "X8R8G8B8");

    gfx->vertArray = nullptr;
    // Records opened before the graphics started (fonts, pictures fetched by name while the game sets
    // itself up) hold no device texture yet: they are kept and realised on their first use, so handles
    // handed out before the start stay valid.
    Gfx_SetProjection(screenWidth, screenHeight);
    Identity(gfx->view);
    if (!Gfx_InitBuffers())
        return false;
    Gfx_Clear(0);
    return true;
}

bool Qel_Impl::Gfx_InitBuffers() {
    platform::RenderDevice* device = gfx->device.get();
    platform::RenderDeviceLock lock(device);
    for (qelTargetNode* node = gfx->targets; node; node = node->next) {
        if (node->tex)
            continue;
        platform::GlTexture* texture = device->CreateRenderTarget(node->width, node->height);
        if (!texture) {
            PostError("Can't create render target texture");
            continue;
        }
        node->tex = Texture_AddRecord(node->width, node->height, nullptr, 0);
        node->tex->texture = texture;
        node->tex->renderTarget = true;
        node->tex->format = qelimage::kFormatA8R8G8B8;
    }
    if (!device->CreateBuffers()) {
        PostError("Can't create D3D vertex buffer");
        return false;
    }
    device->SetScreenPicture(gfx->frameWidth, gfx->frameHeight);
    device->SetAlphaBlend(true);
    device->SetColorAdd(false);
    device->SetDepthWrite(false);
    device->SetLinearFilter(textureFilter);
    device->SetTexture(nullptr);
    gfx->primCount = 0;
    gfx->primType = QELPRIM_QUADS;
    gfx->curBlend = BLEND_DEFAULT;
    gfx->curTexture = nullptr;
    gfx->curTarget = nullptr;
    device->SetRenderTarget(nullptr);
    device->SetDepthTest(zBuffer);
    device->SetTransform(gfx->view, gfx->projWidth, gfx->projHeight);
    device->ResetClip();
    gfx->viewX = gfx->viewY = 0;
    gfx->viewW = gfx->frameWidth;
    gfx->viewH = gfx->frameHeight;
    return true;
}

void Qel_Impl::Gfx_Done() {
    if (!gfx->device) {
        Texture_FreeAll();
        return;
    }
    if (gfx->vertArray) {
        gfx->vertArray = nullptr;
        gfx->device->Unlock();
    }
    Texture_FreeAll();
    while (gfx->targets) {
        qelTargetNode* next = gfx->targets->next;
        delete gfx->targets;
        gfx->targets = next;
    }
    gfx->curTarget = nullptr;
    gfx->curTexture = nullptr;
    gfx->lastPresentKept = false;
    gfx->pendingShots.clear();
    gfx->device.reset();
    gfx->handedDevice = nullptr;
}

bool Qel_Impl::Gfx_Restore() {
    if (!gfx->device)
        return false;
    if (beforeRestoreFunc)
        beforeRestoreFunc();
    {
        platform::RenderDeviceLock lock(gfx->device.get());
        // Render targets get new textures and new records; the old records are freed only once the new
        // ones exist, so that no new handle can equal an old one.
        std::vector<HTEXTURE> old;
        for (qelTargetNode* node = gfx->targets; node; node = node->next) {
            if (node->tex) {
                if (gfx->curTexture == node->tex)
                    gfx->curTexture = nullptr;
                gfx->device->DestroyTexture(node->tex->texture);
                node->tex->texture = nullptr;
                old.push_back(node->tex);
            }
            node->tex = nullptr;
        }
        gfx->device->DestroyBuffers();
        // The record bound last may be gone or hold a new texture: the next bind must reach the device.
        textures->lastBound = nullptr;
        bool ready = Gfx_InitBuffers();
        for (HTEXTURE entry : old)
            Texture_Release(entry);
        if (!ready)
            return false;
    }
    return gfxRestoreFunc ? gfxRestoreFunc() : true;
}

void Qel_Impl::Gfx_Resize(int width, int height) {
    if (!parentWindow || !gfx->device)
        return;
    screenWidth = gfx->frameWidth = width;
    screenHeight = gfx->frameHeight = height;
    Gfx_SetProjection(width, height);
    Gfx_Restore();
}

void Qel_Impl::Gfx_ApplyTextureFilter() {
    if (!gfx->device)
        return;
    Gfx_FlushBatch(false);
    gfx->device->SetLinearFilter(textureFilter);
}

void Qel_Impl::Gfx_SetPresentInterval(bool waitForDisplay) {
    if (!gfx->device)
        return;
    gfx->waitForDisplay = waitForDisplay;
    gfx->device->SetSwapInterval(waitForDisplay);
    Gfx_Restore();
}

void Qel_Impl::Gfx_SwitchMode(bool) {
    if (!gfx->device)
        return;
    gfx->frameWidth = screenWidth;
    gfx->frameHeight = screenHeight;
    Gfx_SetProjection(screenWidth, screenHeight);
    Gfx_Restore();
}

void Qel_Impl::Gfx_SetProjection(int width, int height) {
    gfx->projWidth = static_cast<float>(width);
    gfx->projHeight = static_cast<float>(height);
}

void Qel_Impl::Gfx_ResetProjection() {
    Gfx_SetProjection(screenWidth, screenHeight);
}

bool Qel_Impl::Gfx_BeginScene(HTARGET target) {
    if (!gfx->device)
        return false;
    platform::RenderDevice* device = gfx->device.get();
    // The device lock is taken first: a scene another thread has open ends before this one is tested and
    // begun, and two threads never find "no scene" at once.
    device->Lock();
    if (gfx->vertArray) {
        device->Unlock();
        PostError("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    if (target != gfx->curTarget) {
        platform::GlTexture* surface = nullptr;
        if (target) {
            surface = target->tex ? target->tex->texture : nullptr;
            if (!surface || !device->SetRenderTarget(surface)) {
                PostError("Gfx_BeginScene: Can't set render target");
                device->Unlock();
                return false;
            }
        } else {
            device->SetRenderTarget(nullptr);
            device->SetDepthTest(zBuffer);
        }
        if (target)
            Gfx_SetProjection(target->width, target->height);
        else
            Gfx_SetProjection(gfx->frameWidth, gfx->frameHeight);
        Identity(gfx->view);
        device->SetTransform(gfx->view, gfx->projWidth, gfx->projHeight);
        // A new target is drawn whole until a clip rectangle is set.
        device->ResetClip();
        gfx->viewX = gfx->viewY = 0;
        gfx->viewW = target ? target->width : gfx->frameWidth;
        gfx->viewH = target ? target->height : gfx->frameHeight;
        gfx->curTarget = target;
    }
    // A screen frame nothing will read fills no pixels when only kept frames are drawn: not kept for a
    // screenshot after its present and no screenshot waiting to be written from it.
    gfx->sceneDiscarded = !target && gfx->drawKeptOnly && gfx->shotsAnnounced && !gfx->keepNextPicture &&
                          gfx->pendingShots.empty();
    device->SetPixelsDiscarded(gfx->sceneDiscarded);
    if (!target) {
        // The window may have a new size since the last frame (after a mode switch the size arrives
        // late): viewport and clip rectangle are taken from the drawable every frame, by the screen
        // frame's start; the picture's size is given first.
        device->SetScreenPicture(gfx->frameWidth, gfx->frameHeight, false);
        device->BeginScreenFrame();
    }
    gfx->vertArray = gfx->vertices;
    return true;
}

void Qel_Impl::Gfx_EndScene() {
    if (!gfx->device || !gfx->vertArray)
        return;
    Gfx_FlushBatch(true);
    if (!gfx->curTarget && gfx->sceneDiscarded) {
        // A frame that filled no pixels is neither read nor kept: a screenshot asked for while it was
        // drawn, and a keep announced meanwhile, go to the next frame, which is drawn for them.
        gfx->lastPresentKept = false;
        gfx->device->Present();
    } else if (!gfx->curTarget) {
        // Screenshots waiting for a frame read this one before it goes; what screenshots read once it has
        // been presented is kept unless screenshots are announced and none was.
        std::vector<GfxArea::PendingShot> shots;
        shots.swap(gfx->pendingShots);
        for (const GfxArea::PendingShot& shot : shots)
            WriteShot(this, shot.pathOrFolder, shot.unnamed, true);
        const bool keep = !gfx->shotsAnnounced || gfx->keepNextPicture;
        gfx->keepNextPicture = false;
        if (keep)
            gfx->device->KeepPicture();
        gfx->lastPresentKept = keep;
        gfx->device->Present();
    }
    gfx->sceneDiscarded = false;
    gfx->device->SetPixelsDiscarded(false);
    gfx->device->Unlock();
}

void Qel_Impl::Gfx_Clear(uint32_t color) {
    if (!gfx->device)
        return;
    gfx->device->Clear(color, !gfx->curTarget && zBuffer);
}

void Qel_Impl::Gfx_FlushBatch(bool endScene) {
    if (!gfx->vertArray)
        return;
    if (gfx->primCount > 0) {
        gfx->device->Draw(gfx->primType, reinterpret_cast<const platform::DeviceVertex*>(gfx->vertices),
                          gfx->primCount);
        gfx->primCount = 0;
    }
    if (endScene)
        gfx->vertArray = nullptr;
}

void Qel_Impl::Gfx_SetBlendMode(int mode) {
    platform::RenderDevice* device = gfx->device.get();
    int changed = mode ^ gfx->curBlend;
    if (changed & BLEND_ALPHABLEND)
        device->SetAlphaBlend((mode & BLEND_ALPHABLEND) != 0);
    if (changed & BLEND_ZWRITE)
        device->SetDepthWrite((mode & BLEND_ZWRITE) != 0);
    if (changed & BLEND_COLORADD)
        device->SetColorAdd((mode & BLEND_COLORADD) != 0);
    gfx->curBlend = mode;
}

void Qel_Impl::Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    if (!gfx->vertArray)
        return;
    if (gfx->primType != QELPRIM_LINES || gfx->primCount >= GfxArea::kMaxVertices / QELPRIM_LINES ||
        gfx->curTexture || gfx->curBlend != BLEND_DEFAULT) {
        Gfx_FlushBatch(false);
        gfx->primType = QELPRIM_LINES;
        if (gfx->curBlend != BLEND_DEFAULT)
            Gfx_SetBlendMode(BLEND_DEFAULT);
        if (gfx->curTexture) {
            Texture_Bind(nullptr);
            gfx->curTexture = nullptr;
        }
    }
    qelVertex* v = &gfx->vertArray[gfx->primCount * QELPRIM_LINES];
    v[0] = {x1, y1, z, color, 0.0f, 0.0f};
    v[1] = {x2, y2, z, color, 0.0f, 0.0f};
    ++gfx->primCount;
}

void Qel_Impl::StampLastUse(HTEXTURE texture) {
    // Only through the record the bind found alive: a handle kept past its texture's end (a render
    // target's before a restore) must not be written through.
    if (texture && texture == textures->lastBound)
        textures->lastBound->lastUse = loopCounter;
}

void Qel_Impl::Gfx_DrawTriple(const qelTriple* triple) {
    if (!gfx->vertArray || !triple)
        return;
    if (gfx->primType != QELPRIM_TRIPLES || gfx->primCount >= GfxArea::kMaxVertices / QELPRIM_TRIPLES ||
        gfx->curTexture != triple->tex || gfx->curBlend != triple->blend) {
        Gfx_FlushBatch(false);
        gfx->primType = QELPRIM_TRIPLES;
        if (gfx->curBlend != triple->blend)
            Gfx_SetBlendMode(triple->blend);
        if (gfx->curTexture != triple->tex) {
            Texture_Bind(triple->tex);
            gfx->curTexture = triple->tex;
        }
    }
    StampLastUse(triple->tex);
    std::memcpy(&gfx->vertArray[gfx->primCount * QELPRIM_TRIPLES], triple->v, sizeof triple->v);
    ++gfx->primCount;
}

qelVertex* Qel_Impl::QuadRoom(HTEXTURE texture, int blend) {
    GfxArea& g = *gfx;
    // Nearly every quad continues the open batch: that way makes no call, so it saves no registers and
    // sets up no frame; a quad that starts a batch (or is refused) goes the long way.
    if (!g.vertArray || g.primType != QELPRIM_QUADS || g.primCount >= GfxArea::kMaxVertices / QELPRIM_QUADS ||
        g.curTexture != texture || g.curBlend != blend) [[unlikely]]
        return Gfx_StartQuadBatch(texture, blend);
    return TakeQuadRoom(g, texture);
}

void Qel_Impl::Gfx_DrawQuad(const qelQuad* quad) {
    if (!quad) [[unlikely]]
        return;
    if (qelVertex* room = QuadRoom(quad->tex, quad->blend))
        std::memcpy(room, quad->v, sizeof quad->v);
}

qelVertex* Qel_Impl::Gfx_QuadSlot(HTEXTURE texture, int blend) {
    return QuadRoom(texture, blend);
}

qelVertex* Qel_Impl::TakeQuadRoom(GfxArea& g, HTEXTURE texture) {
    // The quad's texture is stamped as used this frame, as StampLastUse does, in place: this runs for
    // every quad drawn.
    if (texture && texture == textures->lastBound)
        texture->lastUse = loopCounter;
    const int count = g.primCount;
    g.primCount = count + 1;
    return &g.vertArray[count * QELPRIM_QUADS];
}

qelVertex* Qel_Impl::Gfx_StartQuadBatch(HTEXTURE texture, int blend) {
    GfxArea& g = *gfx;
    if (!g.vertArray)
        return nullptr;
    if (g.primType != QELPRIM_QUADS || g.primCount >= GfxArea::kMaxVertices / QELPRIM_QUADS ||
        g.curTexture != texture || g.curBlend != blend) {
        Gfx_FlushBatch(false);
        g.primType = QELPRIM_QUADS;
        if (g.curBlend != blend)
            Gfx_SetBlendMode(blend);
        if (g.curTexture != texture) {
            Texture_Bind(texture);
            g.curTexture = texture;
        }
    }
    return TakeQuadRoom(g, texture);
}

qelVertex* Qel_Impl::Gfx_BeginBatch(int primType, HTEXTURE* texture, int blend, int* maxPrim) {
    if (!gfx->vertArray ||
        (primType != QELPRIM_LINES && primType != QELPRIM_TRIPLES && primType != QELPRIM_QUADS))
        return nullptr;
    Gfx_FlushBatch(false);
    gfx->primType = primType;
    if (gfx->curBlend != blend)
        Gfx_SetBlendMode(blend);
    HTEXTURE tex = texture ? *texture : nullptr;
    if (gfx->curTexture != tex) {
        Texture_Bind(tex);
        gfx->curTexture = tex;
    }
    StampLastUse(tex);
    if (maxPrim)
        *maxPrim = GfxArea::kMaxVertices / primType;
    return gfx->vertArray;
}

void Qel_Impl::Gfx_EndBatch(int numPrims) {
    if (!gfx->vertArray)
        return;
    int max = GfxArea::kMaxVertices / gfx->primType;
    gfx->primCount = numPrims < 0 ? 0 : numPrims > max ? max : numPrims;
}

void Qel_Impl::Gfx_SetClipRect(int x, int y, int w, int h) {
    if (!gfx->device)
        return;
    int targetW = 0, targetH = 0;
    if (!gfx->curTarget) {
        targetW = screenWidth;
        targetH = screenHeight;
    } else {
        targetW = Texture_GetWidth(&gfx->curTarget->tex, false);
        targetH = Texture_GetHeight(&gfx->curTarget->tex, false);
    }
    if (x >= targetW || y >= targetH)
        return;
    if (w == 0) {
        x = y = 0;
        w = targetW;
        h = targetH;
    } else {
        if (x < 0) {
            w += x;
            x = 0;
        }
        if (y < 0) {
            h += y;
            y = 0;
        }
        if (x + w > targetW)
            w = targetW - x;
        if (y + h > targetH)
            h = targetH - y;
    }
    if (x == gfx->viewX && y == gfx->viewY && w == gfx->viewW && h == gfx->viewH)
        return;
    Gfx_FlushBatch(false);
    gfx->viewX = x;
    gfx->viewY = y;
    gfx->viewW = w;
    gfx->viewH = h;
    // Coordinates stay those of the whole target; only the pixels outside the rectangle are kept.
    if (x == 0 && y == 0 && w >= targetW && h >= targetH)
        gfx->device->ResetClip();
    else
        gfx->device->SetClip(x, y, w, h);
    gfx->device->SetTransform(gfx->view, gfx->projWidth, gfx->projHeight);
}

void Qel_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) {
    if (vscale == 0.0f) {
        Identity(gfx->view);
    } else {
        float m[16];
        Translation(gfx->view, -x, -y);
        Scaling(m, hscale, vscale);
        Multiply(gfx->view, m, gfx->view);
        RotationZ(m, -rot);
        Multiply(gfx->view, m, gfx->view);
        Translation(m, x + dx, y + dy);
        Multiply(gfx->view, m, gfx->view);
    }
    if (!gfx->device)
        return;
    Gfx_FlushBatch(false);
    gfx->device->SetTransform(gfx->view, gfx->projWidth, gfx->projHeight);
}

HTARGET Qel_Impl::Target_Create(int width, int height, bool, bool) {
    if (!gfx->device)
        return nullptr;
    platform::GlTexture* texture = gfx->device->CreateRenderTarget(width, height);
    if (!texture) {
        PostError("Can't create render target texture");
        return nullptr;
    }
    auto* node = new qelTargetNode;
    node->width = gfx->device->TextureWidth(texture);
    node->height = gfx->device->TextureHeight(texture);
    node->tex = Texture_AddRecord(node->width, node->height, nullptr, 0);
    node->tex->texture = texture;
    node->tex->renderTarget = true;
    node->tex->format = qelimage::kFormatA8R8G8B8;
    node->next = gfx->targets;
    gfx->targets = node;
    return node;
}

void Qel_Impl::Target_Release(HTARGET target) {
    qelTargetNode** link = &gfx->targets;
    while (*link && *link != target)
        link = &(*link)->next;
    if (!target || !*link)
        return;
    *link = target->next;
    if (gfx->curTarget == target) {
        // Its framebuffer goes away: later scenes must switch target again.
        gfx->curTarget = nullptr;
        if (gfx->device)
            gfx->device->SetRenderTarget(nullptr);
    }
    if (target->tex)
        Texture_Release(target->tex);
    delete target;
}

HTEXTURE Qel_Impl::Target_GetTexture(HTARGET target) {
    return target ? target->tex : nullptr;
}

void Qel_Impl::Gfx_SetDevice(void* device) {
    gfx->handedDevice = device;
}
void* Qel_Impl::Gfx_GetDevice() {
    return gfx->handedDevice;
}
void* Qel_Impl::Gfx_GetDirect3D() {
    return gfx->device.get();
}

namespace {

// Writes the centred column of the snapshot aspect of the frame as JPEG, read from the screen's back buffer
// (a scene on the screen with its batch drawn, or a frame about to be presented) or from the picture kept
// at the last present. With unnamed set, the file is the first free "shot%03d.jpg" in the folder and an
// existing file is never replaced.
void WriteShot(Qel_Impl* engine, const std::string& pathOrFolder, bool unnamed, bool fromBackBuffer) {
    platform::RenderDevice* device = engine->gfx->device.get();
    int x = 0, y = 0, width = 0, height = 0;
    if (fromBackBuffer)
        device->GetPictureRect(&x, &y, &width, &height);
    else
        device->GetKeptPictureSize(&width, &height);
    if (width <= 0 || height <= 0 || engine->snapshotAspectHeight == 0)
        return;
    double crop = static_cast<double>(engine->snapshotAspectWidth * height) / engine->snapshotAspectHeight;
    if (crop > width)
        crop = width; // a wider aspect than the frame saves the whole frame
    if (crop < 1.0)
        return;
    int left = static_cast<int>((width - crop) / 2);
    int cropWidth = static_cast<int>(left + crop) - left;
    std::vector<uint32_t> pixels(static_cast<size_t>(cropWidth) * height);
    bool read = fromBackBuffer ? device->ReadPixels(x + left, y, cropWidth, height, pixels.data())
                               : device->ReadKeptPicture(left, 0, cropWidth, height, pixels.data());
    if (!read)
        return;
    if (!unnamed) {
        qelimage::WriteJpeg(pathOrFolder, cropWidth, height, pixels.data(), kJpegQuality);
        return;
    }
    for (int number = 0; number < kMaxShotNumber; ++number) {
        char shot[32];
        std::snprintf(shot, sizeof shot, "shot%03d.jpg", number);
        std::string path = pathOrFolder + "/" + shot;
        FILE* file = std::fopen(path.c_str(), "wbx"); // made new, or not at all
        if (!file) {
            if (errno == EEXIST)
                continue;
            return;
        }
        bool written = qelimage::WriteJpeg(file, cropWidth, height, pixels.data(), kJpegQuality);
        if (std::fclose(file) != 0 || !written)
            std::remove(path.c_str());
        return;
    }
}

// Inside a scene on the screen the back buffer is read after what is batched has been drawn (a scene that
// fills no pixels leaves the shot to the next frame, which is drawn for it). Otherwise the
// picture kept at the last present is read, since a presented back buffer holds nothing defined; when that
// present kept nothing (screenshots are announced and none was), the shot is written from the next screen
// frame just before it is presented.
void SaveScreenRect(Qel_Impl* engine, const std::string& pathOrFolder, bool unnamed) {
    GfxArea* gfx = engine->gfx.get();
    platform::RenderDeviceLock lock(gfx->device.get());
    if (gfx->vertArray && !gfx->curTarget && gfx->sceneDiscarded) {
        gfx->pendingShots.push_back({pathOrFolder, unnamed});
    } else if (gfx->vertArray && !gfx->curTarget) {
        engine->Gfx_FlushBatch(false);
        WriteShot(engine, pathOrFolder, unnamed, true);
    } else if (gfx->lastPresentKept) {
        WriteShot(engine, pathOrFolder, unnamed, false);
    } else {
        gfx->pendingShots.push_back({pathOrFolder, unnamed});
    }
}

} // namespace

void Qel_Impl::System_SaveScreenshotW(const wchar_t* filename) {
    if (!gfx->device || !filename)
        return;
    SaveScreenRect(this, EncodeUtf8(filename), false);
}

void Qel_Impl::System_SaveScreenshot(const char* filename) {
    if (!gfx->device)
        return;
    if (filename) {
        SaveScreenRect(this, filename, false);
        return;
    }
    // Unnamed shots go to the user's documents folder (nothing is written into the program's folder),
    // under the first number not taken there.
    std::string folder = platform::DocumentsFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SaveScreenRect(this, folder, true);
}
