// Device and atlas adapters between the particle library and the engine's textures and quads.
#include "media/particle_adapters.h"

#include "engine/qel.h"
#include "platform/data_paths.h"
#include "schemas/game_params.h"

#include <algorithm>
#include <cstddef>

namespace {

// Puts the particle library's drawing on top of the engine: the device hands out atlas pages, and
// a page holds at most one engine texture until it is destroyed. Frames are copied into that
// texture through texture locks, and particles then reach the engine's quad batch either one at a
// time or through a vertex range the library fills itself. Both drawing routes use the page's
// current texture and blend, so a blend change affects only what is drawn after it. The effect
// folder is state shared by the whole process and has to be set before a page opens its image by
// name.
constexpr const char* kTexturesFolder = "Data/Sprites/fx_textures";

} // namespace

std::string& CurrentEffectFolder() {
    static std::string folder;
    return folder;
}

void SetCurrentEffectFolderFromPath(const std::string& path) {
    // A backslash wins even over a later forward slash: "fx\a/b" gives "fx".
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    CurrentEffectFolder() = cut == std::string::npos ? std::string() : path.substr(0, cut);
}

MP_Atlas_WRAP::MP_Atlas_WRAP(int width, int height, const char* file, Qel* qel)
    : MP_Atlas(width, height, file), qel_(qel) {
    if (!qel_)
        return;
    if (!file || !*file) {
        texture_ = qel_->Texture_Create(width, height, 0);
    } else if (platform::IsDataPath(file)) {
        const std::string folder =
            g_GameParams.particle_texture_new ? CurrentEffectFolder() : std::string(kTexturesFolder);
        // An empty folder leaves the bare file name, so the path never gains a leading '/'.
        const std::string path = folder.empty() ? std::string(file) : folder + "/" + file;
        texture_ = qel_->Texture_Open(path.c_str(), 0, false);
    }
    // Depth is set once here because CleanRectangle rewrites positions, colours and texture
    // coordinates but not z.
    for (qelVertex& v : quad_.v)
        v.z = 0.0f;
    quad_.tex = texture_;
    quad_.blend = blend_;
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() {
    Destroy();
}

void MP_Atlas_WRAP::Destroy() {
    if (texture_ && qel_)
        qel_->Texture_Release(texture_);
    // Clearing both handles lets the destructor call this again after an explicit Destroy without
    // releasing the texture twice.
    texture_ = nullptr;
    quad_.tex = nullptr;
}

void MP_Atlas_WRAP::LoadFrame(const MP_ATLAS_CHANGE& change) {
    if (!qel_ || !texture_ || change.width <= 0 || change.height <= 0)
        return;
    HTEXTURE source = nullptr;
    // Pixels in memory take precedence over a file name. The size limit keeps the cast to 32 bits
    // from cutting the length short.
    if (change.data && change.size > 0 && change.size <= 0xFFFFFFFFu) {
        source = qel_->Texture_Open(static_cast<const char*>(change.data), static_cast<uint32_t>(change.size),
                                    false);
    } else if (change.file && platform::IsDataPath(change.file)) {
        const std::string path = std::string(kTexturesFolder) + "/" + change.file;
        source = qel_->Texture_Open(path.c_str(), 0, false);
    }
    if (!source) {
        qel_->System_WriteLog("Particle texture \"%s\" cannot be read",
                              change.file ? change.file : "(memory)");
        return;
    }
    // The sizes asked for with true bound the source pixels that are read; those asked for with
    // false serve as row strides and page limits.
    const int sw = qel_->Texture_GetWidth(&source, true);
    const int sh = qel_->Texture_GetHeight(&source, true);
    const int sourcePitch = qel_->Texture_GetWidth(&source, false);
    const int atlasPitch = qel_->Texture_GetWidth(&texture_, false);
    const int atlasHeight = qel_->Texture_GetHeight(&texture_, false);
    // The rectangle must lie inside the page; a frame the library placed wrongly is cut, never overrun.
    const int w = std::min(change.width, atlasPitch - change.x);
    // With x at 1000 and a width of 64 on a 1024-wide page, only 24 columns are copied.
    const int h = std::min(change.height, atlasHeight - change.y);
    if (sw > 0 && sh > 0 && change.x >= 0 && change.y >= 0 && w > 0 && h > 0) {
        uint32_t* dst = qel_->Texture_Lock(texture_, false, change.x, change.y, w, h);
        if (dst) {
            const uint32_t* src = qel_->Texture_Lock(source, true, 0, 0, 0, 0);
            if (src) {
                // The scale comes from the requested size, not the cut one, so a cut frame loses
                // its edge instead of being squeezed. A 64-pixel source row shown 32 wide gives
                // 0.5, and column 10 reads source column 20.
                const float fx = static_cast<float>(change.width) / static_cast<float>(sw);
                const float fy = static_cast<float>(change.height) / static_cast<float>(sh);
                for (int j = 0; j < h; ++j) {
                    // Picks the nearest lower source row; the minimum catches a float division
                    // that rounds up to sh.
                    const int sy = std::min(sh - 1, static_cast<int>(static_cast<float>(j) / fy));
                    for (int i = 0; i < w; ++i) {
                        const int sx = std::min(sw - 1, static_cast<int>(static_cast<float>(i) / fx));
                        dst[static_cast<size_t>(j) * atlasPitch + i] =
                            src[static_cast<size_t>(sy) * sourcePitch + sx];
                    }
                }
                qel_->Texture_Unlock(source);
            }
            qel_->Texture_Unlock(texture_);
        }
    }
    // Reached also when the rectangle was rejected or a lock failed, so the temporary source is
    // released on each path that opened it.
    qel_->Texture_Release(source);
}

void MP_Atlas_WRAP::CleanRectangle(int x, int y, int width, int height) {
    if (!qel_)
        return;
    const float xs[4] = {static_cast<float>(x), static_cast<float>(x + width - 1),
                         static_cast<float>(x + width - 1), static_cast<float>(x)};
    const float ys[4] = {static_cast<float>(y), static_cast<float>(y), static_cast<float>(y + height - 1),
                         static_cast<float>(y + height - 1)};
    for (int i = 0; i < 4; ++i) {
        quad_.v[i].x = xs[i];
        quad_.v[i].y = ys[i];
        quad_.v[i].col = 0;
        quad_.v[i].tx = 0.0f;
        quad_.v[i].ty = 0.0f;
    }
    quad_.tex = nullptr;
    // SetIntense changes only blend_, so the quad's own copy is brought up to date before drawing.
    quad_.blend = blend_;
    qel_->Gfx_DrawQuad(&quad_);
    quad_.tex = texture_;
}

void MP_Atlas_WRAP::DrawParticle(const MP_VERTEX_RECORD& vertices, const int* alphaLimit) {
    if (!qel_)
        return;
    uint32_t color = vertices.color;
    if (alphaLimit) {
        // The limit caps alpha and does not scale it: at 128, an alpha of 200 becomes 128 and one
        // of 90 stays. Clamping keeps the value inside the byte it is shifted into.
        const int limit = std::clamp(*alphaLimit, 0, 255);
        if (static_cast<uint32_t>(limit) < (color >> 24))
            color = (color & 0x00FFFFFFu) | static_cast<uint32_t>(limit) << 24;
    }
    // Written into the quad's room in the open batch, without a quad of its own to copy.
    qelVertex* room = qel_->Gfx_QuadSlot(texture_, blend_);
    if (!room)
        return;
    for (int i = 0; i < 4; ++i)
        room[i] = {vertices.corner[i].x, vertices.corner[i].y, 0.5f, color,
                   vertices.corner[i].u, vertices.corner[i].v};
}

// BeginQuads reinterprets engine vertices as the library's type, so a mismatch in these sizes or
// offsets must stop the build.
static_assert(sizeof(MP_QUAD_VERTEX) == sizeof(qelVertex) &&
                  offsetof(MP_QUAD_VERTEX, color) == offsetof(qelVertex, col) &&
                  offsetof(MP_QUAD_VERTEX, u) == offsetof(qelVertex, tx),
              "particle quads are written straight into the engine's vertex batch");

MP_QUAD_VERTEX* MP_Atlas_WRAP::BeginQuads(int* room) {
    if (!qel_ || !texture_)
        return nullptr;
    HTEXTURE texture = texture_;
    int maxPrim = 0;
    qelVertex* vertices = qel_->Gfx_BeginBatch(QELPRIM_QUADS, &texture, blend_, &maxPrim);
    // The room is written only on success, so the caller has to test the returned pointer before
    // reading it.
    if (!vertices)
        return nullptr;
    *room = maxPrim;
    return reinterpret_cast<MP_QUAD_VERTEX*>(vertices);
}

void MP_Atlas_WRAP::EndQuads(int count) {
    // The count is forwarded as given and has to stay within the room BeginQuads reported.
    if (qel_)
        qel_->Gfx_EndBatch(count);
}

void MP_Atlas_WRAP::SetIntense(bool intense) {
    blend_ = intense ? (BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE)
                     : (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE);
}

MP_Device_WRAP::MP_Device_WRAP(int width, int height, Qel* qel) : MP_Device(width, height), qel_(qel) {}

MP_Device_WRAP::~MP_Device_WRAP() = default;

bool MP_Device_WRAP::IsLost() {
    const bool lost = lost_;
    lost_ = false;
    return lost;
}

MP_Atlas* MP_Device_WRAP::NewAtlas(int width, int height, const char* file) {
    // This class keeps no record of the page; the raw pointer passes to the caller.
    return new MP_Atlas_WRAP(width, height, file, qel_);
}
