// The mini-games menu.
#include "dialogs/mini_game_dialog.h"

#include "controller/game_factory.h"
#include "controller/location_sequence.h"
#include "gui/button.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/mini_game_session.h"
#include "scenes/scene_manager.h"
#include "support/text_format.h"

#include <string>
#include <vector>

namespace {

// Passes a click on to the dialog that Init registered as user data. The cast from void* is valid
// only because Init hands over a CMiniGameDialog pointer, so both have to change together.
void OnButton(void* button, void* dialog) {
    static_cast<CMiniGameDialog*>(dialog)->OnGameButton(static_cast<CBaseGui*>(button));
}

// A level's place among the flagged levels of its slot (from 1), and their count.
void PlaceInSlot(const TMiniGameLevel* level, int* number, int* count) {
    *number = 0;
    *count = 0;
    std::vector<TMiniGameLevel*> flagged;
    g_MiniGameLevelList.CollectFlagged(flagged);
    for (const TMiniGameLevel* l : flagged) {
        if (l->key != level->key)
            continue;
        // Counted before the comparison, so places start at 1: the second of three levels with the
        // same key gives 2 and 3. A level that is not in the collected list leaves the number at
        // 0.
        ++*count;
        if (l == level)
            *number = *count;
    }
}

} // namespace

TMiniGameLevel* CurrentMiniGameLevel(const TProfile& profile) {
    return g_MiniGameLevelList.PlaceOf(profile.GetMiniGameEntry());
}

CMiniGameDialog::~CMiniGameDialog() {
    // The click registrations hold this dialog as user data and must not outlive it.
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CMiniGameDialog::Init() {
    CXDialog::Init();
    // Starts at 0 to include "G0", unlike the slot loops elsewhere, which start at 1. A layout may
    // leave buttons out.
    for (int j = 0; j <= kMiniGameSlots; ++j)
        if (CBaseGui* button = FindChild(FormatString("G%d", j)))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, this, &OnButton);
    return true;
}

void CMiniGameDialog::Open() {
    CXDialog::Open();
    // The slots point into the level list and depend on the current profile, so they are worked
    // out again at each opening.
    for (int j = 1; j <= kMiniGameSlots; ++j)
        slots[j] = nullptr;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    TMiniGameLevel* current = profile ? CurrentMiniGameLevel(*profile) : nullptr;
    place = current;
    if (CBaseGui* button = FindChild("G0")) {
        // Animation 0 stands for an open entry and 1 for a locked one, here and for the slots
        // below.
        button->SetAnimation(place ? 0 : 1);
        button->SetEnabled(place != nullptr);
    }
    if (auto* caption = dynamic_cast<CText*>(FindChild("GT0")))
        caption->SetText(place ? WidenUtf8(place->title) : std::wstring());
    if (current) {
        // The slots a game already took, even one that cannot be played yet.
        std::map<int, bool> taken;
        // Walks the list up to and including the player's level, as the break comes after the slot
        // test. The first flagged level of a key claims its slot: if levels 1 and 3 share key 2,
        // slot 2 gets level 1.
        for (TMiniGameLevel& level : g_MiniGameLevelList.levels) {
            if (level.flag && level.key >= 1 && level.key <= kMiniGameSlots && !taken[level.key]) {
                taken[level.key] = true;
                // A level with game type -1 is accepted without asking the registry.
                if (level.game_type == -1 || IsGameTypeRegistered(level.game_type))
                    slots[level.key] = &level;
                else
                    gui::WriteLog("mini-games menu: \"" + level.title + "\" is a game of type " +
                                  std::to_string(level.game_type) + ", which this build cannot play; slot " +
                                  std::to_string(level.key) + " stays locked");
            }
            if (&level == current)
                break;
        }
    }
    // Button and caption are handled separately, so a slot lacking one of them still gets the
    // other set.
    for (int j = 1; j <= kMiniGameSlots; ++j) {
        TMiniGameLevel* level = slots[j];
        if (CBaseGui* button = FindChild(FormatString("G%d", j))) {
            button->SetAnimation(level ? 0 : 1);
            button->SetEnabled(level != nullptr);
        }
        auto* caption = dynamic_cast<CText*>(FindChild(FormatString("GT%d", j)));
        if (!caption)
            continue;
        if (!level) {
            caption->SetText(L"");
            continue;
        }
        int number = 0, count = 0;
        PlaceInSlot(level, &number, &count);
        caption->SetText(WidenUtf8(level->title) + L" (" + std::to_wstring(number) + L"/" +
                         std::to_wstring(count) + L")");
    }
}

void CMiniGameDialog::OnGameButton(CBaseGui* button) {
    if (!button)
        return;
    if (button->name == "G0") {
        // Repeats the lock set in Open, so a click that arrives without a place changes no scene.
        if (!place)
            return;
        // The whole list in order: no slot chosen, the mode starts where the player stands.
        g_SceneManager.ChangeScene(SCENE_MINI_GAMES, false);
        g_miniGamesChoice = -1;
        g_miniGamesChosenLevel = nullptr;
        Close(true);
        return;
    }
    int slot = 0;
    // The slot is recognised by the button's name. 0 means no match, and the test below then
    // avoids looking up slots[0], which would add an entry to the map.
    for (int j = 1; j <= kMiniGameSlots; ++j)
        if (button->name == FormatString("G%d", j))
            slot = j;
    TMiniGameLevel* level = slot ? slots[slot] : nullptr;
    if (!level)
        return;
    g_SceneManager.ChangeScene(SCENE_MINI_GAMES, false);
    // Both globals are set as a pair in either branch, so that no choice from an earlier visit
    // remains.
    g_miniGamesChoice = slot;
    g_miniGamesChosenLevel = level;
    Close(true);
}
