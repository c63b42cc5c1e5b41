// The cheat mode: debug keys that set flags for the game flow, the games and the dialogs, the frame-rate
// display, screenshots, awarding every achievement, and moving a widget picked with the right mouse button.
#include "app/shell.h"

#include "app/shell_services.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "profiles/achievements.h"
#include "support/text_format.h"

// Reads the debug keys and turns them into flags in g_debug and g_shell for other code to act on.
// UpdateDebugOverlay refreshes the frame-rate text and handles the keys, using g_debug.keyHeld to
// carry the held state from one call to the next, so that a long press acts once.
// UpdateWidgetEditing picks a widget with the right button, nudges it with the arrow keys and
// shows its name and position.
TDebugFlags g_debug;

namespace {

enum : int {
    kKeyTab = 9,
    kKeyShift = 0x10,
    kKeyCtrl = 0x11,
    kKeyAlt = 0x12,
    kKeyLeft = 0x25,
    kKeyUp = 0x26,
    kKeyRight = 0x27,
    kKeyDown = 0x28,
    kKeyF1 = 0x70,
    kKeyRightButton = 2,
};

bool Held(const EngineRef& qel, int key) {
    return qel->Input_KeyHeld(key);
}

} // namespace

void UpdateDebugOverlay(bool altF) {
    if (!g_shell.cheats)
        return;
    EngineRef qel;
    // These four flags last for a single call: they are cleared here and set again only by a new
    // press. M is not cleared with them and stays set.
    g_debug.F4 = g_debug.F5 = g_debug.F2 = g_debug.L = false;
    IShellGui& gui = ShellGui();
    TWidgetState fps;
    if (gui.FindWidget(kCurrentGuiLayer, "fps", &fps)) {
        gui.SetWidgetText(kCurrentGuiLayer, "fps", FormatWString(L"FPS: %d", qel->Timer_GetFps()));
        gui.SetWidgetShown(kCurrentGuiLayer, "fps", fps.visible, g_debug.showFps);
    }
    const bool alt = Held(qel, kKeyAlt);
    // Alt+F is taken from the F key's own event, which tells whether Alt was down with it: a press and
    // release between two frames counts, which polling the held keys would miss.
    if (altF)
        g_debug.showFps = !g_debug.showFps;
    // One latch serves all the keys below except Tab: while any key of the list further down is
    // held, no other acts. Without it the toggles would flip on every call.
    if (!g_debug.keyHeld) {
        if (Held(qel, kKeyF1 + 3) && !alt)
            g_debug.F4 = true;
        if (Held(qel, kKeyF1 + 4))
            g_debug.F5 = true;
        if (qel->Input_KeyPressed(kKeyTab))
            g_debug.toggleTab = !g_debug.toggleTab;
        if (Held(qel, kKeyF1 + 1))
            g_debug.F2 = true;
        if (Held(qel, kKeyF1 + 6))
            g_debug.toggleF7 = !g_debug.toggleF7;
        if (Held(qel, kKeyF1 + 7))
            g_debug.toggleF8 = !g_debug.toggleF8;
        if (Held(qel, 'L'))
            g_debug.L = true;
        if (Held(qel, 'M'))
            g_debug.M = true;
        if (Held(qel, 'S') && Held(qel, kKeyCtrl))
            g_shell.screenshotRequest = true;
        if (Held(qel, 'F'))
            g_debug.toggleF = !g_debug.toggleF;
        if (Held(qel, 'A'))
            g_debug.toggleA = !g_debug.toggleA;
        if (Held(qel, 'V'))
            g_AchievementManager.AwardAll();
    }
    bool held = false;
    // Covers F1 to F11. Alt+F4 is left out, as it is in the F4 test above, so it neither sets the
    // flag nor blocks the other keys.
    for (int f = 0; f < 11; ++f)
        if (Held(qel, kKeyF1 + f) && !(f == 3 && alt))
            held = true;
    // A letter that acts through Held above must also be listed here, or holding it would repeat
    // its action on every call.
    for (int key : {'H', 'J', 'L', 'M', 'S', 'F', 'A', 'V'})
        if (Held(qel, key))
            held = true;
    g_debug.keyHeld = held;
}

void UpdateWidgetEditing() {
    EngineRef qel;
    IShellGui& gui = ShellGui();
    float mx = 0.0f, my = 0.0f;
    g_shell.input.GetPointer(&mx, &my);
    std::string name;
    float wx = 0.0f, wy = 0.0f;
    if (g_shell.cheats && Held(qel, kKeyRightButton) && gui.WidgetAt(mx, my, &name, &wx, &wy))
        g_shell.editedWidget = name;
    if (!g_shell.editedWidget.empty()) {
        // The step applies per call: 100 calls move the widget 3 units, or 100 with Shift.
        // Opposite arrows cancel out.
        const float step = Held(qel, kKeyShift) ? 1.0f : 0.03f;
        float dx = 0.0f, dy = 0.0f;
        if (Held(qel, kKeyLeft))
            dx -= step;
        if (Held(qel, kKeyRight))
            dx += step;
        if (Held(qel, kKeyUp))
            dy -= step;
        if (Held(qel, kKeyDown))
            dy += step;
        // Runs even with a zero step, since wx and wy are also passed to it for the text below.
        gui.MoveWidget(g_shell.editedWidget, dx, dy, &wx, &wy);
    }
    TWidgetState state;
    if (gui.FindWidget(kCurrentGuiLayer, "text_debug_gui_int", &state)) {
        const bool selected = !g_shell.editedWidget.empty();
        gui.SetWidgetShown(kCurrentGuiLayer, "text_debug_gui_int", selected, selected);
        if (selected) {
            std::wstring wideName;
            Utf8ToWide(g_shell.editedWidget, wideName);
            gui.SetWidgetText(kCurrentGuiLayer, "text_debug_gui_int",
                              FormatWString(L"Debug Gui: %ls, coord X: %d, Y: %d", wideName.c_str(),
                                            static_cast<int>(wx), static_cast<int>(wy)));
        }
    }
}
