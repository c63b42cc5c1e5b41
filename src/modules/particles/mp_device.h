// The drawing and file side the particle library calls: a device that makes atlases, the atlas pages
// that hold texture frames and draw particles, and the platform that knows the data folders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MP_Atlas;

// A texture frame to be placed into an atlas page: the target rectangle and the image that fills it,
// given either as bytes in memory (data and size) or by file name.
struct MP_ATLAS_CHANGE {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* file = nullptr;
    const void* data = nullptr;
    size_t size = 0;
};

// One particle quad: corners top-left, top-right, bottom-right, bottom-left, then the ARGB colour.
struct MP_VERTEX_RECORD {
    struct Corner {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
    } corner[4];
    uint32_t color = 0xFFFFFFFFu;
};

// One corner of a particle quad as it goes to the drawing batch: position, depth, ARGB colour, texture
// coordinates (24 bytes, the batch's own vertex layout).
struct MP_QUAD_VERTEX {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(MP_QUAD_VERTEX) == 24, "MP_QUAD_VERTEX is the batch's vertex layout");

// The operations are declared in their slot order.
class MP_Device {
public:
    MP_Device(int width, int height) : width_(width), height_(height) {}
    virtual ~MP_Device() = default;        // 1
    virtual bool Create() { return true; } // 2
    virtual void Destroy() {}              // 3
    // When IsLost reports a loss: Create again and let the manager reload and rebuild every atlas.
    virtual bool Restore();                 // 4
    virtual bool IsLost() { return false; } // 5
    // A new atlas page of the size given, empty or over an image file; null when none can be made.
    virtual MP_Atlas* NewAtlas(int width, int height, const char* file) = 0; // 6

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    int width_;
    int height_;
};

// The operations are declared in their slot order.
class MP_Atlas {
public:
    MP_Atlas(int width, int height, const char* file)
        : width_(width), height_(height), file_(file ? file : "") {}
    virtual ~MP_Atlas() = default;                                        // 1
    virtual void Destroy() {}                                             // 2
    virtual void LoadFrame(const MP_ATLAS_CHANGE& change) = 0;            // 3
    virtual void CleanRectangle(int x, int y, int width, int height) = 0; // 4
    virtual void BeginDrawing() {}                                        // 5
    virtual void EndDrawing() {}                                          // 6
    // Draws one particle; with a limit, no particle is drawn more opaque than it.
    virtual void DrawParticle(const MP_VERTEX_RECORD& vertices, const int* alphaLimit) = 0; // 7
    // Additive glow when intense, alpha blending otherwise.
    virtual void SetIntense(bool intense) = 0; // 8
    // Room for quads written straight into the drawing batch, four corners each, with the page's texture
    // and blend: the corners of up to *room quads; null when the page has no such batch, and particles are
    // drawn one by one instead. EndQuads says how many were written.
    virtual MP_QUAD_VERTEX* BeginQuads(int* room) {
        (void)room;
        return nullptr;
    }                                                 // 9
    virtual void EndQuads(int count) { (void)count; } // 10

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::string& GetFile() const { return file_; }

private:
    int width_;
    int height_;
    std::string file_;
};

// Where the library's files live. The working folder of the process is never changed: every name is
// taken relative to the data root, and names that would leave it are refused.
class MP_Platform {
public:
    virtual ~MP_Platform() = default;
    // Kept for the callers' order of operations: there is no changed folder to restore.
    virtual void RestoreCurrentFolder() {}
};

// The platform of this system.
class MP_Platform_LINUX : public MP_Platform {};
