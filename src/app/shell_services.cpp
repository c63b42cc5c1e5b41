// The stand-ins the shell uses while the GUI manager or the profiles are not part of the build: a GUI
// that only remembers which layer was loaded, and no profile at all.
#include "app/shell_services.h"

namespace {

// Keeps the two pointers through which the shell reaches its GUI and its profiles, so that there
// is an object behind each. Both begin at do-nothing objects held here; the setters swap in
// another implementation or return to these on null, which is why the accessors dereference
// without a check. The GUI object has one piece of state, the layer number, so a layer loaded
// through it can be read back, while its queries answer false and leave their output arguments as
// they were.
class CNoGui final : public IShellGui {
public:
    bool IsAvailable() override { return false; }
    int CurrentLayer() override { return layer_; }
    void LoadLayer(int layer) override { layer_ = layer; }
    void DestroyCurrentLayer() override { layer_ = GUI_LAYER_NONE; }
    bool FindWidget(int, const char*, TWidgetState*) override { return false; }
    void SetWidgetShown(int, const char*, bool, bool) override {}
    void SetWidgetText(int, const char*, const std::wstring&) override {}
    void DrawWidget(int, const char*) override {}
    void OpenDialog(int, const char*) override {}
    void CloseDialog(int, const char*, bool) override {}
    void SetDrawOrder(int, const char*, int) override {}
    void HideOpenDialogs() override {}
    bool HasOpenDialogs() override { return false; }
    bool TopDialog(std::string*, bool*) override { return false; }
    bool DialogOpening() override { return false; }
    void FocusTopDialog() override {}
    void Update(float, TFrameInput&) override {}
    void Render() override {}
    void RenderDialogs(bool, bool) override {}
    void OnChar(int) override {}
    void OnKeyDown(int) override {}
    void FireEvent(int, int, const void*) override {}
    void ClearEvents() override {}
    bool WidgetAt(float, float, std::string*, float*, float*) override { return false; }
    void MoveWidget(const std::string&, float, float, float*, float*) override {}

private:
    int layer_ = GUI_LAYER_NONE;
};

// Current answers false without writing to the profile, so a caller that ignores the result goes
// on with whatever it put there.
class CNoProfiles final : public IShellProfiles {
public:
    bool IsAvailable() override { return false; }
    void LoadAll() override {}
    bool Current(TShellProfile*) override { return false; }
    void SetFullScreen(bool) override {}
    void ApplySettings() override {}
};

CNoGui g_noGui;
CNoProfiles g_noProfiles;
IShellGui* g_shellGui = &g_noGui;
IShellProfiles* g_shellProfiles = &g_noProfiles;

} // namespace

IShellGui& ShellGui() {
    return *g_shellGui;
}

IShellProfiles& ShellProfiles() {
    return *g_shellProfiles;
}

// The pointer is kept, not owned: the object must outlive its use here, and the one it replaces is
// not deleted.
void SetShellGui(IShellGui* gui) {
    g_shellGui = gui ? gui : &g_noGui;
}

void SetShellProfiles(IShellProfiles* profiles) {
    g_shellProfiles = profiles ? profiles : &g_noProfiles;
}
