// Circle slots: loading from the description, blinking lights, the delayed open circles; and the finished
// game's object lists.
#include "controller/circles.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "media/animation_manager.h"
#include "schemas/locations.h"
#include "support/motion.h"
#include "support/xml_loader.h"

// Runs the play screen's blinking lights and open circles from slots built out of an XML
// description. Load creates the slots; Update then takes the lights through dark and lit spells of
// random length and animates the open circles once a start delay has passed. PrepareOpenCircles
// marks the taken circles and has to follow Load, which builds fresh slots. The last function
// passes a finished game's object lists on.
CCircles g_Circles;

namespace {

// A whole number of seconds between the whole parts of the two limits.
float RandomWholeBetween(float min, float max) {
    // Without an engine there is no random source, so the lower limit serves with its fraction cut
    // off: 2.7 gives 2.
    EngineRef qel;
    if (!qel)
        return static_cast<float>(static_cast<int>(min));
    const int value = qel->Random_NextInt(static_cast<int>(min), static_cast<int>(max));
    return static_cast<float>(value);
}

} // namespace

bool CCircles::Load(const char* path) {
    openDelay = 3.0f;
    if (!path || !*path)
        return false;
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = XmlRootNamed(document, "Circles_desc");
    if (!root)
        return false;
    // A failed load has returned by now with the old slots intact. The new description must be in
    // place before AddSlots, which takes the timer limits from it.
    desc = TCirclesDesc{};
    ReadXmlStruct(*root, desc);
    Clear();
    AddSlots(desc.Circles1_pos, desc.Circle_Light1, lights1);
    AddSlots(desc.Circles2_pos, desc.Circle_Light2, lights2);
    AddSlots(desc.Open_Pos, desc.Circle_Open, open);
    return true;
}

void CCircles::AddSlots(const std::vector<qelVector>& positions, const std::string& animation,
                        std::vector<TCircleSlot>& slots) {
    for (const qelVector& pos : positions) {
        TCircleSlot slot;
        slot.animation = g_AnimationManager.CreateAnimation(animation.c_str());
        g_AnimationManager.PlayAnimation(slot.animation, true, true);
        slot.pos = pos;
        // The slot is dark but its alpha starts at 255, so a new light begins by fading out.
        slot.state = 1;
        slot.timer = RandomWholeBetween(desc.min_random_limit_wait, desc.max_random_limit_wait);
        slots.push_back(slot);
    }
}

void CCircles::Clear() {
    for (std::vector<TCircleSlot>* list : {&lights1, &lights2, &open}) {
        for (TCircleSlot& slot : *list)
            if (slot.animation != -1)
                g_AnimationManager.DeleteAnimation(&slot.animation, false);
        list->clear();
    }
}

void CCircles::UpdateLights(std::vector<TCircleSlot>& slots, float dt) {
    for (TCircleSlot& slot : slots) {
        if (slot.animation != -1)
            g_AnimationManager.UpdateAnimation(slot.animation, dt);
        slot.timer -= dt;
        MoveValueTowards(slot.alpha, slot.state == 0 ? 255.0f : 0.0f, 500.0f, &dt);
        // The new spell replaces the timer, so overshoot is dropped: 0.01 left and a step of 0.05
        // give -0.04, and a drawn 3 starts at exactly 3.
        if (slot.timer <= 0.0f) {
            if (slot.state == 0) {
                slot.state = 1;
                slot.timer = RandomWholeBetween(desc.min_random_limit_wait, desc.max_random_limit_wait);
            } else {
                slot.state = 0;
                slot.timer = RandomWholeBetween(desc.min_random_limit_play, desc.max_random_limit_play);
            }
        }
    }
}

void CCircles::Update(float dt, bool dialogOpen) {
    UpdateLights(lights1, dt);
    UpdateLights(lights2, dt);
    // Lights go on blinking behind a dialog, while the delay stands still. From 3.0 with steps of
    // 0.5, the sixth call reaches 0 and already animates.
    if (dialogOpen)
        return;
    openDelay -= dt;
    if (openDelay > 0.0f)
        return;
    for (TCircleSlot& slot : open)
        if (slot.shown && !slot.free && slot.animation != -1)
            g_AnimationManager.UpdateAnimation(slot.animation, dt);
}

void CCircles::PrepareOpenCircles(const std::set<int>& usedIds) {
    for (std::size_t i = 0; i < open.size(); ++i) {
        open[i].shown = true;
        // Ids are slot indexes: with four slots and used ids 0 and 2, slots 1 and 3 become free.
        open[i].free = usedIds.count(static_cast<int>(i)) == 0;
    }
}

bool CCircles::GetOpenPosition(int i, qelVector* out) const {
    if (!out || i < 0 || i >= static_cast<int>(desc.Open_Pos.size()))
        return false;
    // A position of (100, 50) with a delta of (5, -10) gives (105, 40).
    const qelVector& pos = desc.Open_Pos[static_cast<std::size_t>(i)];
    out->x = pos.x + desc.counters_delta.x;
    out->y = pos.y + desc.counters_delta.y;
    return true;
}

bool GetCircleOpenPosition(int i, qelVector* out) {
    return g_Circles.GetOpenPosition(i, out);
}

void ApplyGameObjectLists(IGameObjectLists* game, TGame* record) {
    if (!game || !record)
        return;
    for (const TActivateObj& object : record->activated_objects)
        game->AddActivatedObject(object.game_n, object);
    for (const TActivateObj& object : record->iterated_objects)
        game->AddIteratedObject(object.game_n, object, object.special_iter);
    for (const TActivateObj& object : record->accepted_objects)
        game->AddAcceptedObject(object.game_n, object);
    // Emptied only after the last call, because the game is handed references into these lists.
    record->activated_objects.clear();
    record->iterated_objects.clear();
    record->accepted_objects.clear();
}
