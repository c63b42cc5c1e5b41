// The adventure's closing message.
#include "dialogs/final_dialog.h"

#include "gui/gui_env.h"
#include "gui/gui_manager.h"

namespace {

constexpr int kKeyEnter = 13;

} // namespace

void CFinalDialog::Update(float dt) {
    CXDialog::Update(dt);
    timer += dt;
    // The timer also runs while the dialog is hidden; Open sets it back to zero.
    if (!shown)
        return;
    if (timer >= timeLimit || g_GuiManager.Mouse().pressed || gui::KeyPressed(kKeyEnter))
        Close(true);
}

void CFinalDialog::Close(bool ok) {
    CXDialog::Close(ok);
    // Without this the next Open would return early and do nothing.
    shown = false;
}

void CFinalDialog::Open() {
    if (shown)
        return;
    CXDialog::Open();
    timer = 0.0f;
    shown = true;
}
