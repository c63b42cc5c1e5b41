// CAnimWorldObject: animation instances per binding, a start delay, growth when appearing, and drawing.
#include "world/anim_world_object.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "support/motion.h"
#include "support/view_transform.h"
#include "world/world_services.h"
#include "world/world_view.h"

#include <algorithm>
#include <utility>
#include <vector>

// Gives a world object its animation instances and takes them through loading, a start delay,
// updating, drawing and deletion. MakeBindingInstances makes one binding's two lists and shares
// instances by name through `made`; LoadAnimations files the lists under the binding's name, and
// ReleaseAnimations deletes what is filed there. Render draws anim_main and anim_second, where -1
// means there is nothing to draw.
void MakeBindingInstances(const TWorldAnimBind& bind, TAnimInstanceNames& made, std::vector<int>& first,
                          std::vector<int>& second, int& animMain, int& animSecond) {
    // A description names a handful of animations, so a list is searched.
    auto instance = [&](const std::string& name) {
        for (const auto& [madeName, id] : made)
            if (*madeName == name)
                return id;
        const int id = g_AnimationManager.CreateAnimation(name.c_str());
        // Keeps the address of the binding's string, so `made` must not outlive the bindings it
        // was filled from.
        made.emplace_back(&name, id);
        return id;
    };
    const bool main = IsMainLookName(bind.name);
    auto makeList = [&](const std::vector<std::string>& names, std::vector<int>& ids, int& mainId) {
        for (const std::string& name : names) {
            const int id = instance(name);
            ids.push_back(id);
            if (main) {
                g_AnimationManager.SetAnimationLoop(id, true);
                // Each pass overwrites the id, so for an idle list {a, b} the instance of b
                // becomes the main one.
                mainId = id;
            }
            g_AnimationManager.PlayAnimation(id, true, false, false);
        }
    };
    makeList(bind.states, first, animMain);
    makeList(bind.states_second, second, animSecond);
}

CAnimWorldObject::~CAnimWorldObject() {
    ReleaseAnimations();
}

bool CAnimWorldObject::InitFromDesc(TObjectDesc* d) {
    if (!d)
        return false;
    BindDesc(d);
    LoadAnimations();
    // Only the first list of a main look sets anim_main, so a description with other bindings
    // alone gives false even though its instances were made.
    return anim_main != -1;
}

void CAnimWorldObject::LoadAnimations() {
    TObjectDesc* d = GetDesc();
    if (!d)
        return;
    // Must come before the loop, which writes over the ids and lists that the old instances are
    // deleted by.
    ReleaseAnimations();
    // Shared by all bindings of this load, so a name used in several of them gets a single
    // instance.
    TAnimInstanceNames made;
    for (const TWorldAnimBind& bind : d->animation_descs) {
        TAnimStateInstances lists;
        MakeBindingInstances(bind, made, lists.first, lists.second, anim_main, anim_second);
        state_instances[bind.name] = lists;
    }
}

void CAnimWorldObject::ReleaseAnimations() {
    // Each instance once, in the order of its number.
    std::vector<int> ids;
    for (const auto& [name, lists] : state_instances) {
        ids.insert(ids.end(), lists.first.begin(), lists.first.end());
        ids.insert(ids.end(), lists.second.begin(), lists.second.end());
    }
    // Bindings can share an instance, and std::unique drops only neighbouring repeats, so the ids
    // are sorted first: 5, 3, 5 becomes 3, 5.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::erase(ids, -1);
    for (int id : ids) {
        int handle = id;
        g_AnimationManager.DeleteAnimation(&handle, true);
    }
    state_instances.clear();
    anim_main = anim_second = -1;
}

void CAnimWorldObject::Update(float dt) {
    CWorldObject::Update(dt);
    if (phase == 0) {
        // anim_begin is the delay left, run down to 0 at 1 per second; the main animation is first
        // updated on the call after it ends.
        float target = 0.0f;
        delaying = 1;
        if (!MoveValueTowards(anim_begin, target, 1.0f, &dt))
            phase = 1;
    } else if (phase == 1 && HasAnimation() && anim_main != -1) {
        g_AnimationManager.UpdateAnimation(anim_main, dt);
    }
    // Outside the phase test, so the emitter also runs during the start delay.
    if (particle != -1)
        g_particleManager.UpdateEmitter(dt, particle);
}

void CAnimWorldObject::Render() {
    IWorldGame& game = WorldGame();
    float ox = g_viewTransform.offsetX, oy = g_viewTransform.offsetY;
    if (particle != -1) {
        const int alphaLimit = 255;
        // The view offset is subtracted from x but added to y, here and for the animations below;
        // draw_offset does not move the emitter.
        g_particleManager.SetEmitterPosition(particle, qelVector(position.x - ox, position.y + oy), true);
        g_particleManager.RenderEmitter(particle, &alphaLimit, true);
    }
    if (appearing) {
        // Worked in thousandths: towards 1000 at 2000 per second.
        float grown = scale * 1000.0f;
        float target = 1000.0f;
        // Stays 0 without an engine, so the growth then stands still.
        float dt = 0.0f;
        if (EngineRef qel; qel)
            dt = qel->Timer_GetDelta(0);
        bool moving = MoveValueTowards(grown, target, 2000.0f, &dt);
        scale = grown / 1000.0f;
        // Opacity follows the size: a scale of 0.5 gives 127.5, cut to 127 below, and full size
        // gives about 255.
        alpha = scale * 100.0f * 2.55f;
        if (!moving)
            appearing = false;
    }
    int a = static_cast<int>(alpha);
    // The window's alpha is a cap, not a factor: 127 under a window alpha of 100 is drawn at 100.
    if (game.RenderingInWindow())
        a = std::min(a, static_cast<int>(game.WindowAlpha()));
    float x = position.x + draw_offset.x - ox, y = position.y + draw_offset.y + oy;
    const float drawScale = GetScale(), drawAlpha = static_cast<float>(a);
    if (anim_main != -1)
        g_AnimationManager.RenderAnimation(anim_main, x, y, rotation, &drawScale, &drawAlpha);
    if (anim_second != -1)
        g_AnimationManager.RenderAnimation(anim_second, x, y, rotation, &drawScale, &drawAlpha);
}
