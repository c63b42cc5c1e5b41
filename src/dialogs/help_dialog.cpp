// The help pages dialog.
#include "dialogs/help_dialog.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "support/data_xml.h"
#include "support/motion.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

namespace {

// Null both for a missing child and for one without text, so callers test the result before using
// it.
const char* ChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

// Init registers the clicks with the dialog itself as user data, which is what makes the cast back
// from void* valid here and in OnPrev.
void OnNext(void*, void* dialog) {
    static_cast<CHelpDialog*>(dialog)->TurnPage(true);
}
void OnPrev(void*, void* dialog) {
    static_cast<CHelpDialog*>(dialog)->TurnPage(false);
}

void ShowButton(CBaseGui* button, bool on) {
    if (button) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

} // namespace

CHelpDialog::~CHelpDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
    pages.clear();
    resources.reset();
}

bool CHelpDialog::Init() {
    CXDialog::Init();
    // A failed load does not stop Init: the list stays empty, and TurnPage, ShowPage and
    // UpdateButtons all cope with that.
    LoadPages(kPagesFile);
    if (CBaseGui* next = FindChild("button_next"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, next, this, &OnNext);
    if (CBaseGui* prev = FindChild("button_prev"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, prev, this, &OnPrev);
    return true;
}

bool CHelpDialog::LoadPages(const char* file) {
    // Cleared before the first check, so a failed reload cannot leave the old pages or an index
    // into them.
    pages.clear();
    turnedPage = nullptr;
    pageIndex = 0;
    if (!file || !*file)
        return false;
    TiXmlDocument document;
    if (!LoadXmlData(file, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "pages")
        return false;
    const char* script = ChildText(root, "resources");
    if (!script || !*script)
        return false;
    // The resources are made once; the pages point into them.
    if (!resources)
        resources = std::make_unique<qelResourceManager>(script);
    for (const TiXmlElement* page = root->FirstChildElement("page"); page;
         page = page->NextSiblingElement("page")) {
        const char* spriteName = ChildText(page, "name");
        if (qelSprite* sprite = spriteName ? resources->GetSprite(spriteName) : nullptr)
            pages.push_back(sprite);
    }
    return true;
}

void CHelpDialog::Open() {
    CXDialog::Open();
    ShowPage();
    UpdateButtons();
    for (const char* layer : {"BgBackGround", "MainBackGround"})
        if (CBaseGui* back = FindChild(layer))
            back->SetAlpha(0);
}

void CHelpDialog::Close(bool) {
    CXDialog::Close(true);
}

void CHelpDialog::Release() {
    CXDialog::Release();
    // The sprites come from resources, so the pointers to them are dropped before the manager that
    // handed them out.
    pages.clear();
    turnedPage = nullptr;
    resources.reset();
}

void CHelpDialog::TurnPage(bool forward) {
    // A running fade blocks further turns, since there is only one turnedPage to fade out.
    if (turnAlpha > 0.0f || pages.empty())
        return;
    turnAlpha = 255.0f;
    // Remembered before the index moves: going forward from page 0 of 3 fades out pages[0] while
    // ShowPage puts up pages[1].
    turnedPage = pages[static_cast<std::size_t>(pageIndex)];
    const int last = static_cast<int>(pages.size()) - 1;
    if (forward && pageIndex < last)
        ++pageIndex;
    else if (!forward && pageIndex > 0)
        --pageIndex;
    ShowPage();
    UpdateButtons();
}

void CHelpDialog::ShowPage() {
    CBaseGui* main = FindChild("MainBackGround");
    if (!main || pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()))
        return;
    qelSprite* page = pages[static_cast<std::size_t>(pageIndex)];
    // The page becomes the widget's only frame (a widget the layout gave no picture has none selected).
    main->ClearAnimations();
    main->AddSprite(page);
    main->currentFrame = 0;
}

void CHelpDialog::UpdateButtons() {
    // Computed as int, so an empty list gives -1 and hides both buttons; with three pages, index 0
    // shows only next, 1 shows both and 2 only previous.
    const int last = static_cast<int>(pages.size()) - 1;
    ShowButton(FindChild("button_next"), pageIndex < last);
    ShowButton(FindChild("button_prev"), pageIndex > 0);
}

void CHelpDialog::Update(float dt) {
    CXDialog::Update(dt);
    // At 500 units a second the fade from 255 lasts about half a second; once the move returns
    // false, the old page is dropped.
    if (turnAlpha > 0.0f && !MoveFloatTowards(&turnAlpha, 0.0f, kTurnSpeed))
        turnedPage = nullptr;
}

void CHelpDialog::Render() {
    // The two picture layers are drawn by hand under the dialog's own widgets.
    qelVector origin = position;
    if (CInterface* child = GetChildInterface())
        origin = origin + child->position;
    CBaseGui* main = FindChild("MainBackGround");
    for (CBaseGui* layer : {FindChild("BgBackGround"), main}) {
        if (!layer || !layer->visible)
            continue;
        const qelVector saved = layer->position;
        // Shifted by the origin only for this draw and put back below, otherwise the layer would
        // wander further with each frame.
        layer->position = saved + origin;
        layer->Render();
        if (layer == main && turnedPage && turnAlpha > 0.0f) {
            // The page turned away from fades out over the new one.
            const auto a = static_cast<uint32_t>(std::lround(turnAlpha * static_cast<float>(alpha) / 255.0f));
            // The fade is scaled by the dialog's own alpha: turnAlpha 200 with alpha 128 gives
            // 100, so the colour is 0x64FFFFFF.
            turnedPage->SetColor((a << 24) | 0x00FFFFFFu);
            turnedPage->Render(layer->position.x, layer->position.y);
            // The sprite is the same object that pages holds, so the tint must not stay on it for
            // when the page is shown again.
            turnedPage->SetColor(0xFFFFFFFFu);
        }
        layer->position = saved;
    }
    CXDialog::Render();
}
