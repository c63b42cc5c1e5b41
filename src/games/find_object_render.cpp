// CFindObject: the game's drawing: the window's background, the scene, the developer's lists over it, and
// the cursor the game asks for.
#include "games/find_object.h"

#include "support/cursor_set.h"

void CFindObject::Render() {
    RenderWindowBackground();
    CBaseGame::Render();
    // The cheat mode's lists of the location's games, while its debug overlay is on.
    RenderDebugObjectList();
    if (!draggedObject)
        g_CursorSet.SelectCursor(cursor);
}
