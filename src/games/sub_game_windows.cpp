// Opening a scene object's sub-game in a mini-game window, and the window's area over the scene.
#include "games/sub_game_windows.h"

#include "controller/mini_game_windows.h"
#include "controller/play_state.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "schemas/locations.h"
#include "world/world_object_manager.h"

#include <map>
#include <string>
#include <vector>

bool CFindObject::BuildButtonLook(CBaseGui* button, qelSprite* normal, qelSprite* over, qelSprite* pressed,
                                  qelSprite* pressedAgain, qelSprite* fifth) {
    if (!button || !normal)
        return false;
    button->ClearAnimations();
    // The tracks are the button's states by number: a missing sprite shows the normal one.
    for (qelSprite* sprite : {normal, over, pressed, pressedAgain})
        button->AddAnimation({sprite ? sprite : normal, 0.0f, 0.0f}, nullptr);
    if (fifth)
        button->AddAnimation({fifth, 0.0f, 0.0f}, nullptr);
    button->SetRect(static_cast<int>(normal->tx), static_cast<int>(normal->ty),
                    static_cast<int>(normal->width), static_cast<int>(normal->height));
    button->SetAnimation(0);
    return true;
}

namespace {

// The look a window button has in the play screen's layout, kept the first time a window gives it its own,
// so that a window without sprites of its own shows the layout's button again.
struct TLayoutLook {
    CBaseGui* button = nullptr;
    std::vector<TAnimTrack> tracks;
    TGuiRect rect;
    int track = 0;
};

// A window's sprites are the location's.
qelSprite* LookSprite(const std::string& name) {
    if (name.empty())
        return nullptr;
    if (qelSprite* sprite = g_worldObjectManager.GetLocationSprite(name.c_str()))
        return sprite;
    return g_PlayState.locationResources ? g_PlayState.locationResources->GetSprite(name.c_str()) : nullptr;
}

const char* const kKeptLookMark = "window_look_kept";

TLayoutLook& KeptLook(const char* name) {
    static std::map<std::string, TLayoutLook> looks;
    return looks[name];
}

void DressWindowButton(const char* name, const std::string& normal, const std::string& over,
                       const std::string& pressed, const std::string& disabled) {
    CBaseGui* button = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
    if (!button)
        return;
    // A play screen loaded anew has new buttons, possibly at an old one's address: the mark set on a button
    // whose look was kept goes with that button.
    TLayoutLook& kept = KeptLook(name);
    if (kept.button != button || button->GetProperty(kKeptLookMark).empty()) {
        kept = {button, button->tracks, button->rect, button->currentTrack};
        button->SetProperty(kKeptLookMark, "1");
    }
    if (!CFindObject::BuildButtonLook(button, LookSprite(normal), LookSprite(over), LookSprite(pressed),
                                      LookSprite(pressed), LookSprite(disabled))) {
        button->tracks = kept.tracks;
        button->rect = kept.rect;
        button->currentTrack = kept.track;
    }
}

} // namespace

bool OpenSubGameWindowOf(CFindObject& game, CWorldObject* object) {
    const TSubGameDesc* entry = nullptr;
    const int n = game.FindSubGameForObject(object, nullptr, &entry);
    if (n == -1 || !entry || !entry->mini_window || entry->inventory_link || g_PlayState.windowOpen)
        return false;
    if (!g_MiniGameWindows.OpenMiniGameWindow(n, entry, false))
        return false;
    // The window's close and skip buttons take the look its block gives them.
    const TSubGameBlock& look = entry->sub_game_block;
    DressWindowButton("CloseMiniWindowBtn", look.button_spt_active, look.button_spt_over,
                      look.button_spt_press, look.button_spt_disable);
    DressWindowButton("SkipMiniWindowBtn", look.button_skip_spt_active, look.button_skip_spt_over,
                      look.button_skip_spt_press, look.button_skip_spt_disable);
    return true;
}

bool IsPointInOpenMiniWindow(const CFindObject& host, float x, float y) {
    if (!g_PlayState.windowOpen)
        return false;
    CBaseGame* window = GameOf(g_MiniGameWindows.lastWindowGame);
    if (!window || window == &host)
        return false;
    const qelSprite* back = window->backgroundSprite;
    if (!back)
        return false;
    const qelVector at = window->windowPosition;
    return x >= at.x - back->hotX && y >= at.y - back->hotY && x < at.x - back->hotX + back->width &&
           y < at.y - back->hotY + back->height;
}
