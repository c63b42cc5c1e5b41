// Resource descriptions of engine helper objects: sprites, animations, fonts, particle systems, meshes,
// tables.
#include "engine/res_desc.h"

#include "engine/qel_animation.h"
#include "engine/qel_distortion_mesh.h"
#include "engine/qel_font.h"
#include "engine/qel_particle_system.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/qel_string_table.h"

namespace {

// Colour, depth, blend mode, hot spot and mirroring as a sprite block gives them.
void ApplySpriteLook(qelSprite* spr, const RSprite* rc) {
    spr->SetColor(rc->color, -1);
    spr->SetZ(rc->z, -1);
    spr->quad.blend = rc->blend;
    spr->hotX = rc->hotx;
    spr->hotY = rc->hoty;
    spr->SetFlip(rc->bXFlip, rc->bYFlip, false);
}

} // namespace

uintptr_t RSprite::Get(qelResourceManager* rm) {
    if (!handle) {
        auto* spr = new qelSprite(rm->GetTexture(texname.c_str(), resgroup), tx, ty, w, h);
        ApplySpriteLook(spr, this);
        handle = reinterpret_cast<uintptr_t>(spr);
    }
    return handle;
}

void RSprite::Free() {
    delete reinterpret_cast<qelSprite*>(handle);
    handle = 0;
}

uintptr_t RAnimation::Get(qelResourceManager* rm) {
    if (!handle) {
        auto* anim = new qelAnimation(rm->GetTexture(texname.c_str(), resgroup), frames, fps, tx, ty, w, h);
        ApplySpriteLook(anim, this);
        anim->SetDelayRange(delayMin, delayMax);
        anim->SetMode(mode, true);
        handle = reinterpret_cast<uintptr_t>(anim);
    }
    return handle;
}

void RAnimation::Free() {
    delete reinterpret_cast<qelAnimation*>(handle);
    handle = 0;
}

uintptr_t RFont::Get(qelResourceManager*) {
    if (!handle) {
        auto* font = new qelFont(filename.c_str(), mipmap);
        font->SetColor(color);
        font->SetZ(z);
        font->SetBlendMode(blend);
        font->scale = scale;
        font->proportion = proportion;
        font->tracking = tracking;
        font->spacing = spacing;
        font->rotation = rotation;
        handle = reinterpret_cast<uintptr_t>(font);
    }
    return handle;
}

void RFont::Free() {
    delete reinterpret_cast<qelFont*>(handle);
    handle = 0;
}

uintptr_t RParticle::Get(qelResourceManager* rm) {
    if (!handle)
        handle = reinterpret_cast<uintptr_t>(
            new qelParticleSystem(filename.c_str(), rm->GetSprite(spritename.c_str())));
    return handle;
}

void RParticle::Free() {
    delete reinterpret_cast<qelParticleSystem*>(handle);
    handle = 0;
}

uintptr_t RDistort::Get(qelResourceManager* rm) {
    if (!handle) {
        auto* mesh = new qelDistortionMesh(cols, rows);
        mesh->SetTexture(rm->GetTexture(texname.c_str(), resgroup));
        mesh->SetTextureRect(tx, ty, w, h);
        mesh->SetBlendMode(blend);
        mesh->Clear(color, z);
        handle = reinterpret_cast<uintptr_t>(mesh);
    }
    return handle;
}

void RDistort::Free() {
    delete reinterpret_cast<qelDistortionMesh*>(handle);
    handle = 0;
}

uintptr_t RStringTable::Get(qelResourceManager*) {
    if (!handle)
        handle = reinterpret_cast<uintptr_t>(new qelStringTable(filename.c_str()));
    return handle;
}

void RStringTable::Free() {
    delete reinterpret_cast<qelStringTable*>(handle);
    handle = 0;
}
