// CFindObject: the close-up "Get_Object" of a picked object: its picture large on the dialog with its title
// and text; closing the dialog (its picture clicked, or a click beside it) takes the object into the
// inventory.
#include "games/find_object.h"

#include "controller/play_state.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "schemas/game_params.h"
#include "support/localization.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <cstdlib>

// Raised by ShowObjectCloseUp and lowered by CloseObjectCloseUp, so the two have to stay paired.
int g_openCloseUps = 0;

namespace {

CXDialog* CloseUpDialog() {
    return dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "Get_Object"));
}

qelSprite* LocationSprite(const std::string& name) {
    return name.empty() ? nullptr : g_worldObjectManager.GetLocationSprite(name.c_str());
}

void ShowText(CBaseGui* widget, const std::string& token) {
    // A null widget, or one that is not a text, is passed over, so callers may hand in the result
    // of FindChild unchecked. An empty token clears the text left by the previous object.
    if (auto* text = dynamic_cast<CText*>(widget))
        text->SetText(token.empty() ? std::wstring() : g_Localization.GetText(token.c_str()));
}

} // namespace

void CFindObject::RegisterCloseUpCallbacks() {
    CXDialog* dialog = CloseUpDialog();
    if (!dialog)
        return;
    // The captureless callbacks get this game back through the void pointer registered with them,
    // so the pointer must stay a CFindObject.
    g_GuiEventRegistry.Register(
        GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, dialog, this,
        [](void*, void* game) { static_cast<CFindObject*>(game)->CloseObjectCloseUp(); });
    // The setting chooses whether a click must hit a pixel of the picture or just its rectangle.
    const int imageEvent = g_GameParams.object_pickup_dialog_mask_test ? GUI_EVENT_RELEASED_ON_PIXEL
                                                                       : GUI_EVENT_RELEASED_IN_RECT;
    if (CBaseGui* image = dialog->FindChild("MainImage"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, imageEvent, image, this, [](void*, void* game) {
            static_cast<CFindObject*>(game)->OnCloseUpImageClicked();
        });
}

// closeUpDesc must be set beforehand, while object may be null. A false result comes before
// anything is changed, so the dialog, the object and the counter are as they were.
bool CFindObject::ShowObjectCloseUp(CWorldObject* object) {
    const TObjectDesc* desc = closeUpDesc;
    CXDialog* dialog = CloseUpDialog();
    if (!desc || !dialog || !g_GameParams.show_object_pickup_dialog)
        return false;
    // The picture is looked for in order: the window sprite, the icon, then the object's own
    // sprite.
    qelSprite* sprite = LocationSprite(desc->window_spt);
    if (!sprite)
        sprite = LocationSprite(desc->sprite_icon);
    if (!sprite && object)
        sprite = object->GetSprite();
    if (!sprite)
        return false;

    // The picture is centred on the dialog's backdrop.
    if (CBaseGui* image = dialog->FindChild("MainImage")) {
        image->SetSprite(sprite);
        image->currentFrame = 0;
        // Without a backdrop the dialog's middle is used: a dialog of 800 by 600 gives (400, 300),
        // and a sprite of 200 by 100 then stands at (300, 250).
        qelVector centre(static_cast<float>(dialog->rect.width) / 2.0f,
                         static_cast<float>(dialog->rect.height) / 2.0f);
        if (CBaseGui* back = dialog->FindChild("MainBackGround"))
            centre = back->position + qelVector(static_cast<float>(back->rect.width) / 2.0f,
                                                static_cast<float>(back->rect.height) / 2.0f);
        image->position = centre - qelVector(sprite->width / 2.0f, sprite->height / 2.0f);
        // Read after the picture is placed, as CloseObjectCloseUp starts the flight to the
        // inventory from this point.
        closeUpPosition = image->GetScreenPos(true);
    } else {
        closeUpPosition = dialog->position;
    }
    if (object)
        object->SetVisible(false);

    CBaseGui* title = dialog->FindChild("title_desc");
    // A title picture replaces the title text, which is emptied first so that both do not show
    // together.
    if (qelSprite* titleSprite = LocationSprite(desc->on_get_desc_sprite); titleSprite && title) {
        ShowText(title, std::string());
        title->SetSprite(titleSprite);
        title->currentFrame = 0;
    } else {
        ShowText(title, desc->on_get_title);
    }
    ShowText(dialog->FindChild("text_desc"), desc->on_get_desc);

    // Kept for the closing, which takes this object; when it is null, closeUpDesc alone decides
    // what flies to the inventory.
    closeUpObject = object;
    dialog->Open();
    ++g_openCloseUps;
    g_PlayState.closeUpClick = g_GuiManager.Mouse().Down();
    return true;
}

void CFindObject::CloseObjectCloseUp() {
    if (g_openCloseUps > 0)
        --g_openCloseUps;
    if (closeUpObject) {
        // The object leaves from where its picture was shown.
        const qelVector at = WorldScreenToView(closeUpPosition);
        // closeUpPosition is a screen point and the object's position a view point.
        // TakeCloseUpObject reads the position back and converts it to the screen for the flight.
        closeUpObject->SetPosition(at.x, at.y);
        TakeCloseUpObject();
    } else if (closeUpDesc) {
        const qelVector from = closeUpPosition;
        // With no scene object there is no state to apply and nothing to delete; only the
        // described type flies.
        FlyObjectToInventory(closeUpDesc->type, this, &from, 0, false,
                             LocationSprite(closeUpDesc->window_spt), 0, false, true);
        closeUpDesc = nullptr;
    }
    g_PlayState.closeUpClick = false;
}

void CFindObject::TakeCloseUpObject() {
    CWorldObject* object = closeUpObject;
    // Both fields are cleared before anything else, so another close finds nothing to take a
    // second time.
    closeUpObject = nullptr;
    closeUpDesc = nullptr;
    // The kept pointer may have outlived its object while the dialog was open, so it is looked up
    // before it is used.
    if (!object || !g_worldObjectManager.LookupLiveObject(object))
        return;
    const TObjectDesc* desc = object->GetDesc();
    // What the state the object is taken in records in the profile, read before it moves on: its
    // "mode_param" type under the game "mode_param2".
    const std::string name = object->GetStateModeParam();
    // A parameter that is empty or not a number gives game 0.
    const int gameN = std::atoi(object->GetStateModeParam2().c_str());
    const bool active = object->IsStateActiveObj();
    const bool iterate = object->IsStateIterateObj();
    const bool accept = object->IsStateAcceptObj();
    ApplyObjectState(object);
    if (desc) {
        const qelVector from = WorldViewToScreen(object->GetPosition());
        FlyObjectToInventory(desc->type, this, &from, object->state_index, true,
                             LocationSprite(desc->window_spt), 0, false, true);
    }
    // From here on only the copied name, number and flags are used, not the object.
    g_worldObjectManager.QueueDelete(object);
    // The three flags are tested independently, so one state can be recorded in several ways at
    // once.
    if (active)
        AddActivatedObject(gameN, name);
    if (iterate)
        AddIteratedObject(gameN, name, 0);
    if (accept)
        AddAcceptedObject(gameN, name);
}

void CFindObject::OnCloseUpImageClicked() {
    CXDialog* dialog = CloseUpDialog();
    // A click while the dialog is still fading in is ignored. The object is not taken here: that
    // is left to CloseObjectCloseUp, registered for the dialog's OK event.
    if (dialog && dialog->visible && dialog->GetAlpha() >= 255)
        dialog->Close(true);
    g_PlayState.closeUpClick = false;
}
