// Which widget holds a control: the owner the GUI manager answers, and with it a control's screen position
// and the interface it is found in, stay the widget whose child interface's control list holds the control
// through additions, state switches, removals, swaps, registrations and deletions.
#include "gui/base_gui.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui_fixture.h"

#include <algorithm>
#include <functional>

namespace {

// The answer by its definition: the first registered widget, by number, whose child interface's control
// list holds the control.
CBaseGui* OwnerByWalk(CBaseGui* w) {
    for (auto& [number, widget] : g_GuiManager.widgets) {
        CInterface* child = widget ? widget->GetChildInterface() : nullptr;
        if (child && std::find(child->controls.begin(), child->controls.end(), w) != child->controls.end())
            return widget;
    }
    return nullptr;
}

// Two registered panels with a child interface each, and three registered controls in none of them, on
// the current layer.
struct OwnerPanels {
    CInterface* layer = nullptr;
    CBaseGui* a = nullptr;
    CBaseGui* b = nullptr;
    CInterface* ia = nullptr;
    CInterface* ib = nullptr;
    CBaseGui* x = nullptr;
    CBaseGui* y = nullptr;
    CBaseGui* z = nullptr;

    CBaseGui* Registered(float px, float py) {
        auto* w = new CBaseGui;
        w->position = {px, py};
        g_GuiManager.RegisterWidget(w);
        return w;
    }
    CInterface* ChildOf(CBaseGui* w, float px, float py) {
        auto* iface = new CInterface;
        iface->type = GUI_INTERFACE_CHILD;
        iface->position = {px, py};
        const int id = g_GuiManager.NextInterfaceId();
        layer->children[id] = iface;
        w->AttachChildInterface(id, iface);
        return iface;
    }
    void Build() {
        g_GuiManager.currentLayer = GUI_LAYER_ADVENTURE;
        layer = g_GuiManager.CurrentInterface();
        a = Registered(100, 0);
        b = Registered(200, 0);
        ia = ChildOf(a, 1, 1);
        ib = ChildOf(b, 2, 2);
        x = Registered(5, 5);
        y = Registered(6, 6);
        z = Registered(7, 7);
        layer->controls = {a, b};
    }
    // Leaves every widget in the layer's list only, once, so that the layer frees each with itself.
    void HandOver() {
        for (auto& [id, child] : layer->children) {
            child->controls.clear();
            child->states.clear();
        }
        std::vector<CBaseGui*> all;
        for (CBaseGui* w : {a, b, x, y, z})
            if (w)
                all.push_back(w);
        layer->controls = all;
    }
};

class Owner : public GuiTest {};

struct OwnerCase {
    const char* name;
    // Steps taken one after the other; after each, the owners of x, y and z are asked (so that what was
    // found before the next step is remembered) and compared with the walk and with the expected names.
    std::vector<std::function<void(OwnerPanels&)>> steps;
    // The owner of x after the last step: 'a', 'b' or '-' (none).
    char expected;
};

TEST_F(Owner, TheOwnerIsTheWidgetWhoseShownListHoldsTheControl) {
    const std::vector<OwnerCase> cases = {
        {"added to a panel's list", {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); }}, 'a'},
        {"moved from one panel to the other",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) {
              p.ia->controls.Remove(p.x);
              p.ib->controls.push_back(p.x);
          }},
         'b'},
        {"removed from its list",
         {[](OwnerPanels& p) {
              p.ia->controls = {p.y, p.x};
          },
          [](OwnerPanels& p) { p.ia->controls.Remove(p.x); }},
         '-'},
        {"erased by position",
         {[](OwnerPanels& p) {
              p.ib->controls = {p.x, p.y};
          },
          [](OwnerPanels& p) { p.ib->controls.erase(p.ib->controls.begin()); }},
         '-'},
        {"its list cleared",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) { p.ia->controls.clear(); }},
         '-'},
        {"its list replaced by one without it",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) { p.ia->controls = {p.y}; }},
         '-'},
        {"listed by both panels: the lower number answers",
         {[](OwnerPanels& p) { p.ib->controls.push_back(p.x); },
          [](OwnerPanels& p) { p.ia->controls.push_back(p.x); }},
         'a'},
        {"in a saved state only, until the state is shown",
         {[](OwnerPanels& p) { p.ia->states[0] = {p.x}; },
          [](OwnerPanels& p) { EXPECT_EQ(g_GuiManager.FindOwnerOf(p.x), nullptr); },
          [](OwnerPanels& p) { p.ia->SetState(0); }},
         'a'},
        {"the shown state switched: the list keeps its entries",
         {[](OwnerPanels& p) {
              p.ia->states[0] = {p.x};
              p.ia->states[1] = {p.y};
              p.ia->SetState(0);
          },
          [](OwnerPanels& p) { p.ia->SetState(1); }},
         'a'},
        {"its panel unregistered",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) { g_GuiManager.UnregisterWidget(p.a->number); }},
         '-'},
        {"its panel registered again under a new number",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) { g_GuiManager.UnregisterWidget(p.a->number); },
          [](OwnerPanels& p) { g_GuiManager.RegisterWidget(p.a); }},
         'a'},
        {"its panel deleted, its child interface left",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) {
              delete p.a;
              p.a = nullptr;
          },
          [](OwnerPanels& p) {
              // The layer's list let go of the deleted panel only after the owner was asked for.
              p.layer->controls = {p.b};
          }},
         '-'},
        {"the panels swapped: the child interfaces go with the numbers",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); }, [](OwnerPanels& p) { p.a->Swap(p.b); }},
         'b'},
        {"its panel given another child interface",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) {
              auto* other = new CInterface;
              const int id = g_GuiManager.NextInterfaceId();
              p.layer->children[id] = other;
              p.a->AttachChildInterface(id, other);
          }},
         '-'},
        {"its panel's children destroyed, the control kept",
         {[](OwnerPanels& p) { p.ia->controls = {p.x}; },
          [](OwnerPanels& p) {
              p.ia->controls.clear();
              p.a->DestroyChildren();
          }},
         '-'},
        {"a copy of the control, carrying its remembered owner, in no list",
         {[](OwnerPanels& p) { p.ia->controls.push_back(p.x); },
          [](OwnerPanels& p) {
              CBaseGui* copy = p.x->CreateCopy();
              EXPECT_EQ(g_GuiManager.FindOwnerOf(copy), nullptr);
              delete copy;
          }},
         'a'},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_GuiManager.Reset();
        OwnerPanels p;
        p.Build();
        auto check = [&p](const char* when) {
            SCOPED_TRACE(when);
            for (CBaseGui* w : {p.x, p.y, p.z}) {
                EXPECT_EQ(g_GuiManager.FindOwnerOf(w), OwnerByWalk(w));
                // Asked twice: the second answer is the remembered one.
                EXPECT_EQ(g_GuiManager.FindOwnerOf(w), OwnerByWalk(w));
                CBaseGui* owner = OwnerByWalk(w);
                EXPECT_EQ(g_GuiManager.InterfaceHolding(w),
                          owner ? owner->GetChildInterface() : g_GuiManager.CurrentInterface());
                const qelVector expected = owner ? w->position + owner->GetScreenPos(true) +
                                                       owner->GetChildInterface()->GetScreenPos()
                                                 : w->position;
                EXPECT_EQ(w->GetScreenPos(true), expected);
            }
        };
        check("before the steps");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](p);
            check(("after step " + std::to_string(i + 1)).c_str());
        }
        CBaseGui* const want = c.expected == 'a' ? p.a : c.expected == 'b' ? p.b : nullptr;
        EXPECT_EQ(g_GuiManager.FindOwnerOf(p.x), want);
        p.HandOver();
    }
    g_GuiManager.Reset();
}

} // namespace
