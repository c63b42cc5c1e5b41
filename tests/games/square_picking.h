// Test support for games played on a small play screen: picking is the world's business (and needs
// pictures), so here an object is hit inside the 40 x 40 square below and right of its position, and the
// game's search list is a list box of its own.
#pragma once

#include "games/find_object.h"
#include "gui/list_box.h"
#include "world/world_object_manager.h"

#include <string>

template <class TBase> class SquarePicking : public TBase {
public:
    SquarePicking() {
        this->listWidget = &list;
        list.maxVisible = 10;
    }
    ~SquarePicking() override { this->listWidget = nullptr; }
    CWorldObject* ObjectAtPoint(float x, float y, CBaseGame* game, bool) override {
        for (CWorldObject* o : g_worldObjectManager.ObjectsOf(game)) {
            const qelVector p = o->GetPosition();
            if (x >= p.x && x < p.x + 40 && y >= p.y && y < p.y + 40)
                return o;
        }
        return nullptr;
    }
    CBaseListBox list;
};

// One control of a layout file, placed and sized, with any further members after.
inline std::string Ctrl(const std::string& type, const std::string& name, int x, int y, int w, int h,
                        const std::string& extra = std::string()) {
    return "<ctrl><type>" + type + "</type><name>" + name + "</name><pos x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(w) + "</width><height>" +
           std::to_string(h) + "</height>" + extra + "</ctrl>";
}
