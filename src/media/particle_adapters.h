// The game's side of the particle library: a device that makes atlas pages over engine textures, and an
// atlas page that blits texture frames through the engine's texture lock and draws particles as quads.
#pragma once

#include "engine/qel_types.h"
#include "modules/particles/mp_device.h"

#include <string>

class Qel;

// The folder part of the effect file being loaded (everything before its last '\' or, without one, its
// last '/'); empty between loads.
std::string& CurrentEffectFolder();
// Sets the current effect folder from an effect file's path.
void SetCurrentEffectFolderFromPath(const std::string& path);

class MP_Atlas_WRAP : public MP_Atlas {
public:
    // Without a file name: a new empty engine texture of the page's size. With one: the image of that
    // name in the effect's own folder (Game_Param "particle_texture_new") or in "Data/Sprites/fx_textures".
    MP_Atlas_WRAP(int width, int height, const char* file, Qel* qel);
    ~MP_Atlas_WRAP() override;

    void Destroy() override;
    void LoadFrame(const MP_ATLAS_CHANGE& change) override;
    void CleanRectangle(int x, int y, int width, int height) override;
    void DrawParticle(const MP_VERTEX_RECORD& vertices, const int* alphaLimit) override;
    void SetIntense(bool intense) override;
    // The engine's batch of quads with the page's texture and blend.
    MP_QUAD_VERTEX* BeginQuads(int* room) override;
    void EndQuads(int count) override;

    HTEXTURE GetTexture() const { return texture_; }
    int GetBlend() const { return blend_; }

private:
    Qel* qel_;
    HTEXTURE texture_ = nullptr;
    qelQuad quad_;
    int blend_ = BLEND_ALPHABLEND;
};

class MP_Device_WRAP : public MP_Device {
public:
    MP_Device_WRAP(int width, int height, Qel* qel);
    ~MP_Device_WRAP() override;

    bool Create() override { return true; }
    // Returns the lost flag and clears it; nothing sets it on this system, so restoring never runs.
    bool IsLost() override;
    MP_Atlas* NewAtlas(int width, int height, const char* file) override;

private:
    Qel* qel_;
    bool lost_ = false;
};
