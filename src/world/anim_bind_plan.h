// The plan of a description's animation bindings: which instances each binding makes, worked out from the
// names once per description instead of once per object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct TObjectDesc;
struct TWorldAnimBind;

// Whether a binding name is a main look (idle, selected, over): its instances loop.
bool IsMainLookName(const std::string& name);

// What a description's bindings make, worked out from their names once per description: MakeBindingInstances
// for every binding in turn makes the same calls in the same order, and a later binding of a name replaces
// an earlier one. Each object of the description then makes its instances without comparing a name.
struct TAnimBindPlan {
    // One name of a binding's list: the animation it makes (an index into `names`), whether that name is
    // made here for the first time, and whether the binding is a main look (its instances loop).
    struct TUse {
        int made = 0;
        bool create = false;
        bool main = false;
    };
    struct TBinding {
        std::vector<TUse> first;
        std::vector<TUse> second;
        // The number the plan's owner gives the binding's name (-1: none).
        int look = -1;
        // False when a later binding of the same name replaces this one's lists.
        bool kept = true;
    };
    // Every animation name made, in the order it is first made.
    std::vector<const std::string*> names;
    // The bindings in the description's order.
    std::vector<TBinding> bindings;
    // What the plan was made from: a description's bindings are read once, so these only tell a plan made
    // for other bindings or by another look numbering.
    const TWorldAnimBind* source = nullptr;
    size_t sourceCount = 0;
    int (*lookOf)(const std::string& name) = nullptr;
};

// The description's plan of its bindings, made on first use with the looks numbered by `lookOf`.
const TAnimBindPlan& AnimBindPlanOf(TObjectDesc& desc, int (*lookOf)(const std::string& name));

// Makes and plays the instances of one planned binding's two lists as MakeBindingInstances does for the
// binding, with `made` the instances of the plan's names so far (-1 before a name is made).
void MakePlannedInstances(const TAnimBindPlan& plan, const TAnimBindPlan::TBinding& binding,
                          std::vector<int>& made, std::vector<int>& first, std::vector<int>& second,
                          int& animMain, int& animSecond);
