// The cursor set.
#include "support/cursor_set.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_control_manager.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "support/pointer_input.h"
#include "support/shell_state.h"
#include "support/view_transform.h"

#include <cstring>

// Keeps a table of cursor sprites looked up by name, picks one as current and draws it after the
// engine's controls. Load has to come first: it fills the table and creates the control manager,
// without which Render returns at once. SelectCursor then turns a table index into the current
// sprite, subject to the host's answers, and Render or RenderAt draws it.
CCursorSet g_CursorSet;

// A position here is the index that SelectCursor takes and FindCursor returns, and SelectCursor
// treats 0 and 1 specially, so reordering changes which picture callers get.
const char* const CCursorSet::kCursorNames[kCursorCount] = {
    "spt_cursor_default",     "spt_cursor_custom",     "spt_default_line", "spt_cursor_link",
    "spt_cursor_shot",        "spt_cursor_transition", "spt_cursor_hand",  "spt_cursor_lupa",
    "spt_cursor_hand-finger", "spt_cursor_lupa-shest", "spt_cursor_01",    "spt_cursor_02",
    "spt_cursor_03",          "spt_cursor_04",         "spt_cursor_05",    "spt_cursor_06",
    "spt_cursor_07",          "spt_cursor_08",         "spt_cursor_09",    "spt_cursor_10"};

CCursorSet::CCursorSet() = default;
CCursorSet::~CCursorSet() = default;

bool CCursorSet::Load(qelResourceManager* resources) {
    g_pResourceManager = resources;
    if (!resources)
        return false;
    for (int i = 0; i < kCursorCount; ++i) {
        cursors[i].sprite = resources->GetSprite(kCursorNames[i]);
        cursors[i].name = kCursorNames[i];
    }
    resources->GetFont("fnt_main");
    controls = std::make_unique<qelControlManager>();
    controls->SetFocus(0);
    controls->Enter();
    // No cursor is chosen yet: after a first Load current is still null, although currentIndex
    // starts at 0, until SelectCursor runs.
    return true;
}

void CCursorSet::Release() {
    controls.reset();
    current = nullptr;
    for (TCursorEntry& entry : cursors)
        entry.sprite = nullptr;
}

void CCursorSet::SelectCursor(int index) {
    if (locked)
        return;
    const int custom = host_ ? host_->CustomCursorSetting() : -1;
    if (index == 0 && custom == 0) {
        index = 1;
    } else if (index == -1) {
        // Returning here keeps the two overrides below from bringing back index 0 when the caller
        // asked for no cursor.
        current = nullptr;
        currentIndex = -1;
        return;
    }
    // These checks follow the custom setting and so win over it: a 0 turned into 1 above goes back
    // to 0.
    if (host_ && host_->TutorialSkipHovered())
        index = 0;
    if (host_ && host_->DialogDialogsVisible())
        index = 0;
    // Callers pass table indexes; anything else shows no cursor sprite rather than reading past the table.
    current = (index >= 0 && index < kCursorCount) ? cursors[index].sprite : nullptr;
    currentIndex = index;
}

void CCursorSet::Render() {
    if (!controls)
        return;
    // The control manager is given no cursor of its own: it would draw it at the engine's raw mouse
    // position, which in scaled full screen is not the picture position under the pointer.
    controls->Render();
    const bool over = EngineRef()->Input_IsMouseOver();
    if (!over)
        return;
    float x = 0.0f, y = 0.0f;
    FramePointer().GetPointer(&x, &y);
    RenderAt(x, y);
}

void CCursorSet::RenderAt(float x, float y) {
    if (current)
        current->Render(x, y);
}

int CCursorSet::FindCursor(const char* name) {
    if (!name || !*name)
        return -1;
    for (int i = 0; i < kCursorCount; ++i)
        if (std::strcmp(name, kCursorNames[i]) == 0)
            return i;
    return -1;
}
