// The global-object collection dialog.
#include "dialogs/global_object_dialog.h"

#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/scene_manager.h"
#include "support/shell_state.h"
#include "support/xml_loader.h"

// A part counts as found when its name stands in global_object_names or among the parts of at
// least one object in found_global_objects; which object holds it does not matter.
bool IsGlobalObjectPartFound(const TPlayerProgress& progress, const std::string& partName) {
    if (progress.global_object_names.count(partName))
        return true;
    for (const auto& [object, parts] : progress.found_global_objects)
        if (parts.count(partName))
            return true;
    return false;
}

// Init registered the menu click with this object as user data, so the entry has to go with it, or
// a later click would hand OnMenu a dead pointer.
CGlobalObjectDialog::~CGlobalObjectDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CGlobalObjectDialog::OnMenu(void*, void* dialog) {
    auto* self = static_cast<CGlobalObjectDialog*>(dialog);
    // On the main menu the way back is closing the dialog; elsewhere the main menu is started.
    if (g_SceneManager.GetCurrentType() == SCENE_MAIN_MENU)
        self->Close(true);
    else
        g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
}

bool CGlobalObjectDialog::LoadDescription(const char* path) {
    if (!path)
        return false;
    TGlobalObjectStr read;
    if (!XmlRecordRead(LoadXmlRecord(path, "Global_Object", read)))
        return false;
    // Replaces the images that shown points into, so entries gathered before this call are no
    // longer valid until Open gathers them again.
    description = std::move(read);
    return true;
}

bool CGlobalObjectDialog::Init() {
    CXDialog::Init();
    if (CBaseGui* menu = FindChild("button_Menu"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, menu, this, &OnMenu);
    LoadDescription(kGlobalObjectCollectionFile);
    return true;
}

void CGlobalObjectDialog::Open() {
    CXDialog::Open();
    // Emptied before the profile check, so without a current player no picture of an earlier
    // opening stays.
    shown.clear();
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    for (const TImage& image : description.Images)
        if (IsGlobalObjectPartFound(profile->progress, image.part_name)) {
            qelSprite* sprite = g_pResourceManager && !image.sprite.empty()
                                    ? g_pResourceManager->GetSprite(image.sprite.c_str())
                                    : nullptr;
            shown.push_back({&image, sprite});
        }
}

void CGlobalObjectDialog::Render() {
    CXDialog::Render();
    const float z = zoom / 100.0f;
    for (const TShown& entry : shown) {
        if (!entry.sprite)
            continue;
        // Zooms about the middle of the dialog: with zoom 50, width 800 and position.x 0, an image
        // at 100 lands at 100 * 0.5 + 400 * 0.5 = 250.
        const float x =
            entry.image->pos.x * z + static_cast<float>(rect.width) / 2.0f * (1.0f - z) + position.x;
        const float y =
            entry.image->pos.y * z + static_cast<float>(rect.height) / 2.0f * (1.0f - z) + position.y;
        gui::DrawSpriteEx(entry.sprite, x, y, 0.0f, z, z, nullptr);
    }
}
