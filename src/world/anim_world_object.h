// CAnimWorldObject: an object drawn by sprite animations chosen per state; never picked.
#pragma once

#include "world/anim_bind_plan.h"
#include "world/world_object.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The animation instances made for one binding name: the first and the second list.
struct TAnimStateInstances {
    std::vector<int> first;
    std::vector<int> second;
};

struct TWorldAnimBind;

// The instances made so far for a description's bindings, one per animation name.
using TAnimInstanceNames = std::vector<std::pair<const std::string*, int>>;

// Makes and plays the instances of one binding's two lists, one instance per animation name across the
// description's bindings (`made`); a main look's (idle, selected, over) instances loop and become
// `animMain` and `animSecond`.
void MakeBindingInstances(const TWorldAnimBind& bind, TAnimInstanceNames& made, std::vector<int>& first,
                          std::vector<int>& second, int& animMain, int& animSecond);

class CAnimWorldObject : public CWorldObject {
public:
    CAnimWorldObject() = default;
    ~CAnimWorldObject() override;

    bool InitFromDesc(TObjectDesc* desc) override;
    float GetAnimIdle() const override { return anim_idle; }
    float GetAnimBegin() const override { return anim_begin; }
    // Animation objects keep their shared state media when released.
    void Release() override {}
    void Render() override;
    void Update(float dt) override;
    void SetAnimBegin(float seconds) override { anim_begin = seconds; }
    void SetAnimIdle(float seconds) override { anim_idle = seconds; }
    bool HitTest(float, float) override { return false; }

    virtual bool HasAnimation() const { return true; }
    virtual float GetScale() const { return scale; }
    virtual void LoadAnimations();
    virtual void ReleaseAnimations();

    uint8_t delaying = 0;
    int phase = 0;
    float anim_idle = 0.0f;
    float anim_begin = 0.0f;
    int anim_main = -1;
    int anim_second = -1;
    std::map<std::string, TAnimStateInstances> state_instances;
};
