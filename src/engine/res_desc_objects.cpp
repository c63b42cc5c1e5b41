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

#include <memory>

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

// The object is built on the first call only; later calls return the same handle until Free clears
// it. The handle is a bare address that owns nothing: the shared pointer put in made keeps the
// sprite alive, so the two are set and cleared together.
uintptr_t RSprite::Get(qelResourceManager* rm) {
    if (!handle) {
        auto spr = std::make_shared<qelSprite>(rm->GetTexture(texname.c_str(), resgroup), tx, ty, w, h);
        ApplySpriteLook(spr.get(), this);
        made.Set(spr);
        handle = reinterpret_cast<uintptr_t>(spr.get());
    }
    return handle;
}

// The sprite is deleted here unless a particle system still draws with it; it then goes with the system.
void RSprite::Free() {
    made.Reset();
    handle = 0;
}

// Works as RSprite::Get does, with the animation kept in the inherited made and handle, so the
// address returned is that of a qelAnimation.
uintptr_t RAnimation::Get(qelResourceManager* rm) {
    if (!handle) {
        auto anim = std::make_shared<qelAnimation>(rm->GetTexture(texname.c_str(), resgroup), frames, fps, tx,
                                                   ty, w, h);
        ApplySpriteLook(anim.get(), this);
        anim->SetDelayRange(delayMin, delayMax);
        anim->SetMode(mode, true);
        made.Set(anim);
        handle = reinterpret_cast<uintptr_t>(anim.get());
    }
    return handle;
}

// The sprite's Free is enough: make_shared recorded the real type, so the last share to go
// destroys a whole qelAnimation.
void RAnimation::Free() {
    RSprite::Free();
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
    // The handle itself owns the font, unlike a sprite's. Deleting a zero handle does nothing, so
    // Free may run before Get or twice in a row.
    delete reinterpret_cast<qelFont*>(handle);
    handle = 0;
}

uintptr_t RParticle::Get(qelResourceManager* rm) {
    if (!handle) {
        // Clears any earlier share first, so a failed lookup below gives the system no sprite
        // rather than an old one.
        sprite.Reset();
        if (auto* desc = dynamic_cast<RSprite*>(rm->FindResource(RES_SPRITE, spritename.c_str()))) {
            // The sprite block has to build its sprite before a share of it can be taken.
            desc->Get(rm);
            sprite.Set(desc->Shared());
        }
        handle = reinterpret_cast<uintptr_t>(new qelParticleSystem(filename.c_str(), sprite.Get().get()));
    }
    return handle;
}

void RParticle::Free() {
    // The system was given the sprite as a bare pointer, so it goes before the share that keeps
    // that sprite alive.
    delete reinterpret_cast<qelParticleSystem*>(handle);
    handle = 0;
    sprite.Reset();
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
