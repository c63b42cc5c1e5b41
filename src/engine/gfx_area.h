// Engine state of the gfx area: drawing device, batch, matrices and render targets.
#pragma once

#include "engine/qel_types.h"
#include "platform/gl/render_device.h"

#include <memory>
#include <string>
#include <vector>

// A render target: its size, its texture record, and the next node of the engine's list.
struct qelTargetNode {
    int width = 0;
    int height = 0;
    HTEXTURE tex = nullptr;
    void* depth = nullptr; // never made: render targets have no depth buffer
    qelTargetNode* next = nullptr;
};

struct GfxArea {
    static constexpr int kMaxVertices = platform::RenderDevice::kMaxVertices;

    std::unique_ptr<platform::RenderDevice> device;
    // What Gfx_GetDevice hands out; Gfx_SetDevice replaces only this.
    void* handedDevice = nullptr;
    bool waitForDisplay = false;

    int frameWidth = 0;
    int frameHeight = 0;

    // The batch: the vertex array is non-null only while a scene is open.
    qelVertex vertices[kMaxVertices];
    qelVertex* vertArray = nullptr;
    int primCount = 0;
    int primType = QELPRIM_QUADS;
    int curBlend = BLEND_DEFAULT;
    HTEXTURE curTexture = nullptr;

    qelTargetNode* targets = nullptr;
    qelTargetNode* curTarget = nullptr;

    // Row-vector view matrix and the size the projection maps onto the target.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projWidth = 800.0f;
    float projHeight = 600.0f;
    // The last clip rectangle set (the whole target after a target switch).
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;

    // Screenshots taken outside a scene read the picture kept at the last screen present. Copying the whole
    // picture costs a large share of a frame, so with shotsAnnounced a present keeps it only when
    // keepNextPicture was set before it; a screenshot that finds the last present not kept waits in
    // pendingShots and is written from the next screen frame just before it is presented. Guarded by the
    // device lock.
    struct PendingShot {
        std::string pathOrFolder;
        bool unnamed = false;
    };
    bool shotsAnnounced = false;
    bool keepNextPicture = false;
    bool lastPresentKept = false;
    std::vector<PendingShot> pendingShots;
    // With drawKeptOnly (and shotsAnnounced), a screen scene that nothing will read (not kept, no shot
    // waiting) makes every call but fills no pixels: sceneDiscarded says the open scene is such a one.
    bool drawKeptOnly = false;
    bool sceneDiscarded = false;
};
