// The tutorial cards: reading them, choosing and filling one, its animation, and the first-play rule.
#include "dialogs/tutorial_dialog.h"

#include "engine/qel_resource_manager.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "media/animation_manager.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/text_format.h"
#include "support/xml_loader.h"

#include <algorithm>

CTutorialDialog::~CTutorialDialog() {
    ReleaseCards();
}

// The three lists run in parallel by card index and are emptied together. An id of -1 marks a card
// without an animation. Resetting current stops Update and Render from using the old index. The
// background sprites are only forgotten here, not deleted.
void CTutorialDialog::ReleaseCards() {
    for (int& id : animations)
        if (id != -1)
            g_AnimationManager.DeleteAnimation(&id, true);
    animations.clear();
    backSprites.clear();
    cards.Array.clear();
    current = -1;
}

bool CTutorialDialog::IsModeless() {
    return modeless;
}

bool CTutorialDialog::Init() {
    modeless = gui::ToInt(GetProperty("modeless")) != 0;
    CXDialog::Init();
    LoadCards(kTutorialCardsFile);
    return true;
}

bool CTutorialDialog::LoadCards(const char* path) {
    ReleaseCards();
    if (!path)
        return false;
    // Reads into a local record, so a failed read leaves the dialog with no cards, not half-read
    // ones.
    TTutorialDesc read;
    if (!XmlRecordRead(LoadXmlRecord(path, "Tutorial_Desc", read)))
        return false;
    cards = std::move(read);
    for (const TTutorial& card : cards.Array) {
        qelSprite* back = nullptr;
        if (g_GuiGlobalResources && !card.sprite_back.empty())
            back = g_GuiGlobalResources->GetSprite(card.sprite_back.c_str());
        // Pushed even when null, as is an id of -1 below, so that one index fits the card, its
        // sprite and its animation.
        backSprites.push_back(back);
        int id = card.anim_name.empty() ? -1 : g_AnimationManager.CreateAnimation(card.anim_name.c_str());
        // Every animation is started at load, but Update advances only the shown card's.
        if (id != -1)
            g_AnimationManager.PlayAnimation(id);
        animations.push_back(id);
    }
    return true;
}

bool CTutorialDialog::ShowForGameType(int type) {
    for (size_t i = 0; i < cards.Array.size(); ++i)
        if (cards.Array[i].game_type == type) {
            Fill(static_cast<int>(i));
            return true;
        }
    return false;
}

// An empty name is refused, since it would match the first card that names no object.
bool CTutorialDialog::ShowForInventoryObject(const std::string& name) {
    for (size_t i = 0; i < cards.Array.size(); ++i)
        if (!name.empty() && cards.Array[i].inventory_obj == name) {
            Fill(static_cast<int>(i));
            return true;
        }
    return false;
}

// The index must be valid for the cards and the sprites; both callers take it from their search
// loop. A card without a sprite leaves the background as it is.
void CTutorialDialog::Fill(int index) {
    current = index;
    const TTutorial& card = cards.Array[static_cast<size_t>(index)];
    if (CBaseGui* back = FindChild("MainBackGround"); back && backSprites[static_cast<size_t>(index)]) {
        // The old animations are cleared before the sprite is set, and track and frame go back to
        // 0 so that no index from the earlier picture remains.
        back->ClearAnimations();
        back->SetSprite(backSprites[static_cast<size_t>(index)]);
        back->currentTrack = 0;
        back->currentFrame = 0;
    }
    if (auto* caption = dynamic_cast<CText*>(FindChild("text_caption")))
        caption->SetText(WidenUtf8(card.text_caption));
    if (auto* text = dynamic_cast<CText*>(FindChild("text_desc")))
        text->SetText(WidenUtf8(card.text_description));
}

void CTutorialDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (current >= 0 && current < static_cast<int>(animations.size()))
        g_AnimationManager.UpdateAnimation(animations[static_cast<size_t>(current)], dt);
}

void CTutorialDialog::Render() {
    CXDialog::Render();
    if (current < 0 || current >= static_cast<int>(animations.size()))
        return;
    const int id = animations[static_cast<size_t>(current)];
    if (id == -1)
        return;
    // zoom is a percentage. The offset is half of the size lost, which keeps the animation in line
    // with a dialog scaled about its middle: at zoom 50 and a width of 400, x moves right by 100.
    const float z = zoom / 100.0f;
    const float x = position.x + (1.0f - z) * static_cast<float>(rect.width) * 0.5f;
    const float y = position.y + (1.0f - z) * static_cast<float>(rect.height) * 0.5f;
    // The alpha is cut to a whole number, then passed by address from this local.
    const float animAlpha = static_cast<float>(static_cast<int>(dialogAlpha));
    g_AnimationManager.RenderAnimation(id, x, y, 0.0f, nullptr, &animAlpha);
}

namespace {

// The card that waits for the game's title card to close: one card at a time, the title first.
struct TWaitingCard {
    bool waiting = false;
    int type = 0;
    bool onlyWithTutorialOn = true;
};
// There is a single slot, so a newer request replaces the one waiting. Its address also serves as
// the listener in the registry, which is why it has static lifetime.
TWaitingCard g_waitingCard;

void OnTitleCardClosed(void*, void*) {
    if (!g_waitingCard.waiting)
        return;
    // Cleared before the call, because the call may set it again through WaitForTitleCard. The
    // registration stays in place, so this flag is what makes later closings of the title card do
    // nothing.
    g_waitingCard.waiting = false;
    ShowGameTypeTutorial(g_waitingCard.type, g_waitingCard.onlyWithTutorialOn);
}

// True when the game's title card is up: the card is then shown once the title card closes, whichever way.
bool WaitForTitleCard(int type, bool onlyWithTutorialOn) {
    CBaseGui* title = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "title_game_dialog");
    if (!title || !title->visible)
        return false;
    // Both arguments are kept because ShowGameTypeTutorial runs again from the start after the
    // wait, with all its checks against the state at that time.
    g_waitingCard = {true, type, onlyWithTutorialOn};
    // Registered once: the registry keeps one entry per callback and listener.
    for (int event : {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL})
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, event, title, &g_waitingCard, &OnTitleCardClosed);
    return true;
}

} // namespace

bool ShowGameTypeTutorial(int type, bool onlyWithTutorialOn) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || (onlyWithTutorialOn && !profile->progress.tutorial_on))
        return false;
    if (CBaseGui* balloon = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash");
        balloon && balloon->visible)
        return false;
    // A reference, not a copy: the push_back below must reach the profile's own list.
    std::vector<int>& shown = profile->progress.shown_tutorial_splashes;
    if (std::find(shown.begin(), shown.end(), type) != shown.end())
        return false;
    auto* card =
        dynamic_cast<CTutorialDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "tutorial_splash"));
    // The order counts. Without a tutorial dialog nothing is left waiting, and while the title
    // card is up the shown card is not changed yet.
    if (!card || WaitForTitleCard(type, onlyWithTutorialOn) || !card->ShowForGameType(type))
        return false;
    // Noted only once a card was found, so a type that is waiting or has no card can still be
    // shown later.
    shown.push_back(type);
    card->Open();
    return true;
}
