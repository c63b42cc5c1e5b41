// The achievements gallery.
#include "dialogs/achievements_dialog.h"

#include "dialogs/achievement_popup.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/tool_tip.h"
#include "profiles/achievements.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/view_transform.h"

// Builds the gallery from the current profile and draws it with a tool tip. Open reloads the
// profile's achievements and collects pointers to the records, Render draws them in name order,
// and Update looks for the record under the mouse each frame to fill the tip. Closing takes two
// steps: Close only starts the fade, and the fade's black event, registered in Init, runs the base
// class's close.
int AchievementPictureKind(const std::string& name) {
    if (name.find("medal") != std::string::npos)
        return 1;
    if (name.find("statue") != std::string::npos)
        return 2;
    if (name.find("wincup") != std::string::npos)
        return 3;
    return 0;
}

CAchievementsDialog::~CAchievementsDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

void CAchievementsDialog::OnFadeBlack(void*, void* dialog) {
    // The base version is named explicitly, because the dialog's own Close would only start the
    // fade again.
    static_cast<CAchievementsDialog*>(dialog)->CXDialog::Close(true);
}

bool CAchievementsDialog::Init() {
    CXDialog::Init();
    fade.ClearAlpha();
    toolTip = dynamic_cast<CToolTip*>(FindChild("tool_tip"));
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, &fade, this,
                                &OnFadeBlack);
    return true;
}

void CAchievementsDialog::Close(bool) {
    fade.Start(false, false, false, nullptr);
}

void CAchievementsDialog::Open() {
    CXDialog::Open();
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile)
        profile->LoadGame();
    // Must come before the lookups below, since the earned list and the picture map keep raw
    // pointers to the manager's records.
    g_AchievementManager.LoadFromProfile();
    earned.clear();
    // Being listed in the profile is what counts as earned; the stored value is ignored, so even
    // an entry of 0 qualifies.
    if (profile)
        for (const auto& [name, value] : profile->progress.achievement_values) {
            (void)value;
            if (TAchievementDesc* found = g_AchievementManager.FindAchievement(name))
                earned.push_back(found);
        }
    pictures.clear();
    for (const TAchievementDesc& record : g_AchievementManager.GetAchievements())
        if (record.sprite)
            pictures[record.name] = {0, const_cast<TAchievementDesc*>(&record)};
    // The second pass overwrites the unearned entries made above under the same name.
    for (TAchievementDesc* record : earned)
        if (record->sprite)
            pictures[record->name] = {1, record};
}

void CAchievementsDialog::Render() {
    CXDialog::Render();
    int lastKind = 0;
    for (const auto& [name, picture] : pictures) {
        TAchievementDesc* a = picture.achievement;
        if (!a || !a->sprite)
            continue;
        const int kind = AchievementPictureKind(name);
        // The map is sorted by name, so pictures of one kind with neighbouring names form a run.
        // If medal_1 and medal_2 are not earned and medal_3 is, the first is drawn as missing, the
        // second skipped and the third drawn in colour. Kind 0 is never skipped.
        if (kind != 0 && kind == lastKind) {
            if (!picture.earned)
                continue;
            gui::DrawSpriteEx(a->sprite, a->position.x, a->position.y, 0.0f, 1.0f, 1.0f, nullptr);
        } else if (picture.earned) {
            gui::DrawSpriteEx(a->sprite, a->position.x, a->position.y, 0.0f, 1.0f, 1.0f, nullptr);
        } else if (a->sprite_not_recieved) {
            gui::DrawSpriteEx(a->sprite_not_recieved, a->position.x, a->position.y, 0.0f, 1.0f, 1.0f,
                              nullptr);
        } else {
            // Keeps the sprite's colour and sets its alpha to 0x80, about half: 0xFFFFFFFF becomes
            // 0x80FFFFFF.
            const uint32_t grey = (gui::SpriteColour(a->sprite) & 0x00FFFFFFu) | 0x80000000u;
            gui::DrawSpriteEx(a->sprite, a->position.x, a->position.y, 0.0f, 1.0f, 1.0f, &grey);
        }
        lastKind = kind;
    }
    if (toolTip && toolTip->visible)
        toolTip->Render();
    fade.Render();
}

TAchievementDesc* CAchievementsDialog::AchievementAt(float x, float y) {
    auto hits = [x, y](const TAchievementDesc& a) {
        const qelSprite* sprite = a.sprite_mask ? a.sprite_mask : a.sprite;
        if (!sprite)
            return false;
        // Converts the point to sprite pixels by undoing the hot spot. With the picture at 200 and
        // a hot spot of 50, a pointer at 170 falls on pixel column 20.
        const float px = x - (a.position.x - sprite->hotX);
        const float py = y - (a.position.y - sprite->hotY);
        return gui::TestSpritePixelAt(sprite, px, py, false);
    };
    for (TAchievementDesc* a : earned)
        if (hits(*a))
            return a;
    for (const TAchievementDesc& a : g_AchievementManager.GetAchievements())
        if (hits(a))
            return const_cast<TAchievementDesc*>(&a);
    return nullptr;
}

void CAchievementsDialog::Update(float dt) {
    CXDialog::Update(dt);
    fade.Update(dt);
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    TAchievementDesc* under = AchievementAt(x, y);
    if (!toolTip)
        return;
    // The tip is shown and hidden as a modeless dialog: it never joins the open-dialog list.
    toolTip->Close(false);
    if (!under)
        return;
    toolTip->Open();
    toolTip->SetDescriptionLineSpacing(under->delta_h);
    toolTip->SetPosition(x + 40.0f, y + 40.0f);
    toolTip->SetTitle(under->desc_name);
    toolTip->SetDescription(under->desc_dialog);
    // The counter text is data: it is a format only with exactly one integer placeholder.
    toolTip->SetExtraText(under->text_parts.empty() ? std::wstring()
                                                    : FormatCounterText(under->text_parts, under->count));
}
