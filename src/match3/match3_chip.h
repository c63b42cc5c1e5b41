// CMatch3WorldObject: a chip of a match-3 board (or a special object waiting under a cell's layers), an
// animated world object with a machine of named looks, an idle variant at random intervals, a hover
// zoom, a delayed special-bonus effect and a teleport effect. The world-object manager owns it.
#pragma once

#include "engine/qel_vector.h"
#include "world/anim_world_object.h"
#include "world/object_desc.h"

#include <cstdint>
#include <string>
#include <vector>

// Look numbers of a chip.
enum EMatch3ChipState : int {
    kChipPlain = 0,
    kChipBlock = 1,
    kChipBlockNoImage = 2,
    kChipIdle = 3,
    kChipOver = 4,
    kChipFall = 5,
    kChipOverArtefact = 6,
    kChipSelected = 7,
    kChipBlockedIdle = 8,
    kChipBlockedFree = 9,
    kChipBlockedNoImageIdle = 10,
    kChipBlockedNoImageFree = 11,
    kChipAccepted = 12,
    kChipBackToPlain = 13
};

struct TChipStateAnims {
    std::vector<int> a;
    std::vector<int> b;
};

// The animation lists of a chip's looks, by look number: the lists in the order they were bound, and a
// table from look number to its entry. A look without an entry has empty lists.
class TChipLooks {
public:
    static constexpr int kCount = 13;
    // The entry of the look; null when the look has none or the number is no look.
    const TChipStateAnims* Find(int look) const {
        return look >= 0 && look < kCount && at_[look] >= 0 ? &lists_[static_cast<size_t>(at_[look])]
                                                            : nullptr;
    }
    // The entry of the look, made empty when it has none (a number that is no look gets a scratch entry).
    TChipStateAnims& operator[](int look);
    void Reserve(size_t looks) { lists_.reserve(looks); }
    void clear();

private:
    std::vector<TChipStateAnims> lists_;
    int8_t at_[kCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

class CMatch3WorldObject : public CAnimWorldObject {
public:
    CMatch3WorldObject() = default;
    ~CMatch3WorldObject() override;

    bool InitFromDesc(TObjectDesc* desc) override;
    void Render() override;
    void Update(float dt) override;
    void FireParticle() override;
    void SetActionTime(float seconds) override;
    bool HasAnimation() const override { return !a_done; }
    float GetScale() const override;
    void LoadAnimations() override;
    void ReleaseAnimations() override;

    // The number of a look name; -1 for a name the chip does not use.
    static int StateIndexByName(const std::string& name);
    void SetMatchState(int requested, int layerCount, bool keepB = false, bool keepA = false);
    // Makes the state current and returns the animation of its list A (or B) for the layer count.
    int GetStateAnimation(int stateNumber, int layerCount, bool listB);
    void RandomizeIdleDelay();
    void ClearHover() { hovered = false; }

    // The description's flags that keep a chip out of runs and groups.
    bool IsArtefact() const { return desc && desc->artefact; }
    bool IsFallenDown() const { return desc && desc->fallen_down; }
    int Mutex() const { return desc ? desc->mutex : 0; }
    const std::string& Type() const;

    bool special_active = false;
    bool idle_pending = false;
    float idle_delay = 0.0f;
    float idle_min = 0.0f;
    float idle_max = 0.0f;
    int base_look = 3;
    bool accepted = false;
    int layers = 0;
    bool hovered = false;
    bool a_done = false;
    bool b_done = false;
    float display_scale = 0.0f;
    bool drawn_by_board = false;
    bool draw_self = false;
    bool draw_effect = true;
    bool was_drawn_by_board = false;
    // -1 stands for no emitter, as everywhere else; a chip never owns emitter 0 by default.
    int bonus_emitter = -1;
    qelVector bonus_emitter_offset;
    float start_delay = 0.0f;
    int state = 3;
    int teleport_emitter = -1;
    bool freed_no_image = false;
    int freed_no_image_layers = -1;
    // The chip's kind: the index of its object in the level's object list (-1 matches nothing).
    int colour = -1;
    // Set on the special objects placed under layers.
    bool under_layer = false;
    // A hidden object the chip took along when its cell lost its last layer.
    CMatch3WorldObject* carried = nullptr;
    // The animations of each look, read when the look changes.
    TChipLooks state_anims;

private:
    void DeleteAnimations();
    // Every animation instance the chip made, each once: deleted when the chip lets its looks go.
    std::vector<int> instances_;
};

// Installs the chip as the world-object manager's object of kind 2.
void RegisterMatch3ChipFactory();
