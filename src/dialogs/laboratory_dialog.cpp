// The laboratory dialog.
#include "dialogs/laboratory_dialog.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/data_xml.h"
#include "support/shell_state.h"
#include "support/text_format.h"
#include "support/xml_loader.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

void OnBuy(void*, void* dialog) {
    static_cast<CLaboratoryDialog*>(dialog)->Buy();
}

bool Bought(const TPlayerProgress& progress, const std::string& name) {
    return progress.purchases.count(name) != 0;
}

} // namespace

bool IsLaboratoryElementOffered(const TLabDesc& element, const TPlayerProgress& progress) {
    if (Bought(progress, element.name) && !element.artefact)
        return false;
    return std::all_of(element.dependes_objects.begin(), element.dependes_objects.end(),
                       [&](const std::string& name) { return Bought(progress, name); });
}

CLaboratoryDialog::~CLaboratoryDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

CMultiElement* CLaboratoryDialog::Strip() {
    return dynamic_cast<CMultiElement*>(FindChild("shoping"));
}

TPlayerProgress* CLaboratoryDialog::Progress() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

bool CLaboratoryDialog::LoadDescription(const char* path) {
    description = TLaboratoryDesc();
    selected = nullptr;
    resources.reset();
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document) || !document.FirstChildElement())
        return false;
    TLaboratoryDesc read;
    ReadXmlStruct(*document.FirstChildElement(), read);
    description = std::move(read);
    // The pictures of the elements come from the laboratory's own resources, read only inside the data.
    if (!description.Resources.empty() && platform::IsDataPath(description.Resources))
        resources = std::make_shared<qelResourceManager>(description.Resources.c_str());
    else if (!description.Resources.empty())
        gui::WriteLog("laboratory: the resources \"" + description.Resources + "\" are not a data file");
    return true;
}

const TLabDesc* CLaboratoryDialog::FindElement(const std::string& name) const {
    for (const TLabDesc& element : description.Objects_Descs)
        if (element.name == name)
            return &element;
    return nullptr;
}

qelSprite* CLaboratoryDialog::IconOf(const TLabDesc& element) const {
    return resources ? resources->GetSprite(element.icon_spt.c_str()) : nullptr;
}

qelSprite* CLaboratoryDialog::PictureOf(const TLabDesc& element) const {
    return resources ? resources->GetSprite(element.element_spt.c_str()) : nullptr;
}

bool CLaboratoryDialog::Init() {
    CXDialog::Init();
    LoadDescription(kLaboratoryFile);
    if (CBaseGui* buy = FindChild("button_buy"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, buy, this, &OnBuy);
    background = g_pResourceManager ? g_pResourceManager->GetSprite("spt_back_lab") : nullptr;
    if (!background && GetChildInterface() && GetChildInterface()->resources)
        background = GetChildInterface()->resources->GetSprite("spt_back_lab");
    return true;
}

void CLaboratoryDialog::Open() {
    CXDialog::Open();
    FillList();
}

void CLaboratoryDialog::FillList() {
    bought.clear();
    const TPlayerProgress* progress = Progress();
    CMultiElement* strip = Strip();
    const int kept = strip ? strip->pressedIndex : -1;
    if (strip)
        strip->ClearElements();
    for (const TLabDesc& element : description.Objects_Descs) {
        if (progress && IsLaboratoryElementOffered(element, *progress)) {
            if (!strip)
                continue;
            TMultiElementFrame frame;
            frame.normal = IconOf(element);
            frame.caption = FormatWString(L"%d", element.money);
            frame.captionX = -15.0f;
            frame.captionY = 20.0f;
            strip->AddElement(frame, element.name, -1, "", "", 1, false, false, 0, 0);
        } else if (progress && Bought(*progress, element.name) && !element.artefact) {
            bought.insert(element.name);
        }
    }
    if (strip) {
        const int count = strip->GetElementCount();
        strip->pressedIndex = count == 0 ? -1 : std::min(kept, count - 1);
    }
}

void CLaboratoryDialog::Update(float dt) {
    CXDialog::Update(dt);
    const TPlayerProgress* progress = Progress();
    const int money = progress ? progress->money : 0;
    if (auto* text = dynamic_cast<CText*>(FindChild("money_text")))
        text->SetText(FormatWString(L"%d", money));
    auto* need = dynamic_cast<CText*>(FindChild("money_need_text"));
    if (need)
        need->SetText(L"");
    selected = nullptr;
    const TLabDesc* chosen = nullptr;
    if (CMultiElement* strip = Strip())
        if (TMultiElementItem* item = strip->GetCurrentElement())
            chosen = FindElement(item->name);
    if (chosen && chosen->money <= money)
        selected = chosen;
    if (CBaseGui* buy = FindChild("button_buy"))
        buy->SetEnabled(selected != nullptr);
    if (need && chosen) {
        need->UsePrimaryFont(selected != nullptr);
        need->SetText(FormatWString(L"%d", chosen->money));
    }
}

void CLaboratoryDialog::Buy() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!selected || !profile)
        return;
    const TLabDesc element = *selected;
    CMultiElement* strip = Strip();
    if (!element.artefact && strip)
        strip->RemoveElement(element.name);
    TPlayerProgress& progress = profile->progress;
    // Paid and counted in the progress together; the one saved file holds both.
    progress.money -= element.money;
    ++progress.purchases[element.name];
    if (element.artefact) {
        if (TInventoryItemList* items = GetCurrentInventoryList()) {
            auto found = std::find_if(items->begin(), items->end(),
                                      [&](const TInventoryItem& item) { return item.name == element.name; });
            if (found != items->end()) {
                ++found->count;
            } else {
                TInventoryItem item;
                item.name = element.name;
                item.count = 1;
                items->push_back(item);
            }
            if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
                inventory->RebuildItems();
        }
        g_SoundManager.PlaySound("buy_shop_artefact", false);
    } else {
        bought.insert(element.name);
        g_SoundManager.PlaySound("buy_shop", false);
    }
    profile->SaveGame();
    selected = nullptr;
    FillList();
}

void CLaboratoryDialog::Render() {
    if (background)
        gui::DrawSpriteEx(background, position.x, position.y, 0.0f, 1.0f, 1.0f, nullptr);
    for (const TLabDesc& element : description.Objects_Descs)
        if (bought.count(element.name))
            if (qelSprite* picture = PictureOf(element))
                gui::DrawSpriteEx(picture, element.position.x, element.position.y, 0.0f, 1.0f, 1.0f, nullptr);
    CXDialog::Render();
}
