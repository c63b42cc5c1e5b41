// CFindObject: the toolbar's search-list button: it ends the hint's hold on the panel and, where the hint had
// put the inventory in the search list's place, shows the list again.
#include "games/find_object.h"

#include "gui/check_box.h"
#include "gui/game_screen.h"
#include "gui/toolbar_panel.h"

void CFindObject::OnSearchListButton() {
    CToolbarPanel* panel = GetToolbarPanel();
    if (panel)
        panel->SetHintHold(false);
    if (searchListMode != 1)
        return;
    if (panel) {
        panel->SetChildVisible(0, false, true);
        panel->SetChildVisible(1, true, true);
        if (panel->listBtn)
            panel->listBtn->SetChecked(true);
    }
    searchListMode = -1;
}
