// The object description balloon: its file, the text chosen, its flight in, showing time and flight out.
#include "dialogs/hint_object_dialog.h"

#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "schemas/game_params.h"
#include "support/localization.h"
#include "support/motion.h"
#include "support/xml_loader.h"

namespace {

// The widget shows the sprite (none for null) in place of whatever it showed.
void ShowSprite(CBaseGui* widget, qelSprite* sprite) {
    if (!widget)
        return;
    // Clearing comes before the null test, so passing no sprite still takes away the picture left
    // by an earlier description.
    widget->ClearAnimations();
    if (!sprite)
        return;
    widget->SetSprite(sprite);
    // Track and frame go back to zero because the indices left over belong to the sprite shown
    // before.
    widget->currentTrack = 0;
    widget->currentFrame = 0;
}

} // namespace

CHintObjectDialog::CHintObjectDialog() = default;
CHintObjectDialog::~CHintObjectDialog() = default;

bool CHintObjectDialog::HitTest(float, float) {
    return false;
}

bool CHintObjectDialog::IsModeless() {
    return true;
}

bool CHintObjectDialog::PlaysOpenSound() {
    return false;
}

bool CHintObjectDialog::Init() {
    CXDialog::Init();
    // Taken once the base Init is done and before a flight changes position; the flights leave
    // this copy alone.
    layoutPos = position;
    return true;
}

void CHintObjectDialog::Open() {
    CXDialog::Open();
    // A press held while the balloon opens is not a click that hides it.
    wasDown = true;
    g_SoundManager.PlaySound("hint_object_dialog", false);
}

void CHintObjectDialog::SetViewTimeForText(const std::wstring& text) {
    if (text.empty())
        return;
    // A coefficient of zero counts as unset. A text of 40 characters then shows for 40 * 0.1 = 4
    // seconds.
    const float perChar =
        g_GameParams.dialog_timeByText_coeff == 0.0f ? 0.1f : g_GameParams.dialog_timeByText_coeff;
    viewTime = static_cast<float>(text.size()) * perChar;
}

bool CHintObjectDialog::LoadDescription(const std::string& path) {
    // Both lists are emptied together because they run in parallel: spriteNames[i] belongs to
    // list_text[i].
    desc.Dialog.list_text.clear();
    spriteNames.clear();
    // The name comes from an object's state in the data: it must stay inside the data folder.
    if (!platform::IsDataPath(path)) {
        gui::WriteLog("Object balloon: refused the file name \"" + path +
                      "\": not a relative path inside the data folder");
        return false;
    }
    // Read into a local record first, so that a failed read leaves desc with the positions a
    // flight under way still steers by.
    TDialogHintObj read;
    const XmlLoadResult result = LoadXmlRecord(path.c_str(), "Desc", read);
    if (!XmlRecordRead(result)) {
        if (result == XmlLoadResult::WrongRoot)
            gui::WriteLog("Object balloon: refused \"" + path + "\": its root element is not \"Desc\"");
        return false;
    }
    desc = read;
    for (std::string& entry : desc.Dialog.list_text) {
        // Each entry holds a text key and a sprite name. The key replaces the entry in place, and
        // the sprite name goes to the same index of spriteNames.
        THintTextEntry split = SplitHintText(entry);
        entry = split.key;
        spriteNames.push_back(split.sprite);
    }
    // The back sprite came from the old resources, so its pointer is dropped along with them.
    resources.reset();
    backSprite = nullptr;
    if (platform::IsDataPath(desc.Resources))
        resources = std::make_unique<qelResourceManager>(desc.Resources.c_str());
    else if (!desc.Resources.empty())
        gui::WriteLog("Object balloon: refused the resource script \"" + desc.Resources + "\"");
    if (resources && !desc.Dialog.Sprite_Back.empty())
        backSprite = resources->GetSprite(desc.Dialog.Sprite_Back.c_str());
    ShowSprite(FindChild("MainBackGround"), backSprite);

    // The file's own time stands when there is no text to choose or the chosen one is empty;
    // otherwise SetViewTimeForText replaces it below.
    viewTime = desc.Dialog.time_view;
    if (auto* text = dynamic_cast<CText*>(FindChild("text_desc"))) {
        text->MoveTo(desc.Dialog.text_position.x, desc.Dialog.text_position.y);
        text->rect.width = static_cast<int>(desc.Dialog.width_text);
        text->rect.height = static_cast<int>(desc.Dialog.height_text);
        // Text and picture are both cleared first, so an empty list shows nothing from the
        // previous description.
        text->SetText(L"");
        ShowSprite(text, nullptr);
        const int count = static_cast<int>(desc.Dialog.list_text.size());
        if (count > 0) {
            const int index = gui::RandomInt(0, count - 1);
            // An index outside the list falls back to 0, which exists because count is above zero
            // here.
            const size_t at = static_cast<size_t>(index < 0 || index >= count ? 0 : index);
            const std::wstring shown = g_Localization.GetText(desc.Dialog.list_text[at].c_str());
            // The time follows the text's length even when a picture is shown in its place.
            SetViewTimeForText(shown);
            const std::string& spriteName = spriteNames[at];
            qelSprite* picture =
                resources && !spriteName.empty() ? resources->GetSprite(spriteName.c_str()) : nullptr;
            if (picture)
                ShowSprite(text, picture);
            else
                text->SetText(shown);
        }
    }
    // Only an idle balloon is placed anew. One in flight or showing keeps its place and heads for
    // the new view position from there.
    if (balloonState == BalloonIdle) {
        // A balloon already on screen starts where it shows; a hidden one at the start of its flight.
        const qelVector& at = visible && enabled ? desc.Dialog.view_position : desc.Dialog.first_position;
        MoveTo(at.x, at.y);
    }
    balloonState = BalloonFlyingIn;
    return true;
}

void CHintObjectDialog::UpdateEffects(float dt) {
    const bool down = g_GuiManager.Mouse().Down();
    CXDialog::UpdateEffects(dt);
    if (balloonState == BalloonIdle) {
        // The button is tracked while idle too, so a press already held when a flight starts is
        // not taken for a click.
        wasDown = down;
        return;
    }
    // Only the change from up to down counts: a button held for three frames gives one click, in
    // the first of them.
    const bool click = down && !wasDown && g_GameParams.allow_hide_object_dialog_by_lbm;
    switch (balloonState) {
    case BalloonFlyingIn:
        // A false result means the point has arrived; the showing time starts counting from there,
        // not from the load.
        if (!MovePointTowards(&position, &desc.Dialog.view_position, desc.Dialog.interpolate_coeff)) {
            balloonState = BalloonShowing;
            remaining = viewTime;
        }
        // Tested after the arrival, so a click in that same frame still sends the balloon out.
        if (click)
            balloonState = BalloonFlyingOut;
        break;
    case BalloonShowing:
        // With viewTime 4 and frames of 0.5 the balloon leaves on the eighth frame; with viewTime
        // 0 it leaves on the first.
        remaining -= dt;
        if (remaining <= 0.0f || click)
            balloonState = BalloonFlyingOut;
        break;
    case BalloonFlyingOut:
        if (!MovePointTowards(&position, &desc.Dialog.first_position, desc.Dialog.interpolate_coeff)) {
            Close(true);
            // Back to idle only after the flight out has ended, which lets the next
            // LoadDescription choose a starting place again.
            balloonState = BalloonIdle;
        }
        break;
    default:
        break;
    }
    // Stored last, because the click test above needs the state of the previous frame.
    wasDown = down;
}
