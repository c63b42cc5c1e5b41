// The plan of a description's animation bindings, and the instances made by it.
#include "world/anim_bind_plan.h"

#include "media/animation_manager.h"
#include "world/object_desc.h"

#include <memory>

// Turns a description's animation bindings into a plan of indices, so that its objects can make
// their instances without comparing names. AnimBindPlanOf returns the plan kept in the description
// and builds it again when it was made from other bindings or another look numbering.
// MakePlannedInstances then replays one binding of that plan. Bindings must be replayed in plan
// order with the same `made` list, because a later binding reuses ids that an earlier one created.
bool IsMainLookName(const std::string& name) {
    return name == "idle" || name == "selected" || name == "over_artefact" || name == "over";
}

namespace {

// The plan of the bindings, made as MakeBindingInstances goes through them: a name is made the first time
// any binding's list names it.
std::unique_ptr<TAnimBindPlan> MakePlan(const TObjectDesc& desc, int (*lookOf)(const std::string& name)) {
    auto plan = std::make_unique<TAnimBindPlan>();
    plan->source = desc.animation_descs.data();
    plan->sourceCount = desc.animation_descs.size();
    plan->lookOf = lookOf;
    auto use = [&](const std::string& name, bool main) {
        TAnimBindPlan::TUse entry;
        entry.main = main;
        // For lists {a, b} and then {b, c} the uses are 0 and 1, both created, then 1 reused and 2
        // created.
        for (size_t i = 0; i < plan->names.size(); ++i)
            if (*plan->names[i] == name) {
                entry.made = static_cast<int>(i);
                return entry;
            }
        entry.made = static_cast<int>(plan->names.size());
        entry.create = true;
        // Stores a pointer to the description's own string, so the plan holds only while those
        // bindings stay in place.
        plan->names.push_back(&name);
        return entry;
    };
    const auto& binds = desc.animation_descs;
    plan->bindings.reserve(binds.size());
    for (size_t b = 0; b < binds.size(); ++b) {
        const TWorldAnimBind& bind = binds[b];
        TAnimBindPlan::TBinding binding;
        const bool main = IsMainLookName(bind.name);
        for (const std::string& name : bind.states)
            binding.first.push_back(use(name, main));
        for (const std::string& name : bind.states_second)
            binding.second.push_back(use(name, main));
        binding.look = lookOf ? lookOf(bind.name) : -1;
        // A replaced binding stays in the plan, since it may be the one that creates an instance
        // later bindings reuse.
        for (size_t later = b + 1; later < binds.size() && binding.kept; ++later)
            binding.kept = binds[later].name != bind.name;
        plan->bindings.push_back(std::move(binding));
    }
    return plan;
}

} // namespace

const TAnimBindPlan& AnimBindPlanOf(TObjectDesc& desc, int (*lookOf)(const std::string& name)) {
    const TAnimBindPlan* plan = desc.bind_plan.get();
    // Compares the array's address, its length and the look function, not the names.
    if (!plan || plan->source != desc.animation_descs.data() ||
        plan->sourceCount != desc.animation_descs.size() || plan->lookOf != lookOf)
        desc.bind_plan = MakePlan(desc, lookOf);
    return *desc.bind_plan;
}

void MakePlannedInstances(const TAnimBindPlan& plan, const TAnimBindPlan::TBinding& binding,
                          std::vector<int>& made, std::vector<int>& first, std::vector<int>& second,
                          int& animMain, int& animSecond) {
    auto makeList = [&](const std::vector<TAnimBindPlan::TUse>& uses, std::vector<int>& ids, int& mainId) {
        ids.reserve(uses.size());
        for (const TAnimBindPlan::TUse& use : uses) {
            // A reference into `made`, so a created id is there for later uses; `made` needs a
            // slot for each of the plan's names.
            int& id = made[static_cast<size_t>(use.made)];
            if (use.create)
                id = g_AnimationManager.CreateAnimation(plan.names[static_cast<size_t>(use.made)]->c_str());
            ids.push_back(id);
            if (use.main) {
                g_AnimationManager.SetAnimationLoop(id, true);
                // The last name of a main look's list wins; an empty list or another binding
                // leaves the caller's id as it was.
                mainId = id;
            }
            g_AnimationManager.PlayAnimation(id, true, false, false);
        }
    };
    makeList(binding.first, first, animMain);
    makeList(binding.second, second, animSecond);
}
