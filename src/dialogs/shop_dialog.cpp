// The shop and garden dialog: the catalogue, the counts, the list, dragging out of it, the purchase and
// the two modes. The garden's placement test, planting and drawing are in shop_garden.cpp.
#include "dialogs/shop_dialog.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "media/translate_table.h"
#include "platform/data_paths.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/data_xml.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "support/xml_loader.h"

#include <tinyxml.h>

#include <set>

namespace {

// Below the in-game menu's order (100): the menu still opens over the shop.
constexpr int kShopDrawOrder = 50;

// Runs the buying and planting of articles for the current profile. LoadPurchases builds the
// catalogue from data files, and RefillList turns it into category rows with the counts of the
// current mode, 0 for the shop and 1 for the garden. A drag passes from the list's events through
// BeginDrag to Drop, which plants the article or opens the confirmation, whose answer arrives in
// Buy or CancelPurchase. The selected article is carried across these steps as a pointer into the
// catalogue, so it is dropped when the catalogue is rebuilt. Render also ends a drag when the
// mouse button is no longer held.
CShopDialog* ShopOf(void* dialog) {
    return static_cast<CShopDialog*>(dialog);
}
void OnSwitch(void*, void* dialog) {
    ShopOf(dialog)->SwitchMode();
}
void OnListDrag(void* list, void* dialog) {
    ShopOf(dialog)->BeginDrag(static_cast<CBaseListBox*>(list));
}
void OnListDrop(void* list, void* dialog) {
    ShopOf(dialog)->Drop(static_cast<CBaseListBox*>(list));
}
void OnRowHovered(void* sub, void* dialog) {
    auto* row = static_cast<CBaseListBox*>(sub);
    // The event value is the address of a catalogue entry, put into the row as a number by
    // RefillList.
    ShopOf(dialog)->ShowPriceTip(reinterpret_cast<const TShopArticle*>(row->eventValue));
}
void OnBuyConfirmed(void*, void* dialog) {
    ShopOf(dialog)->Buy();
}
void OnBuyCancelled(void*, void* dialog) {
    ShopOf(dialog)->CancelPurchase();
}

// Whether the pointer lies over the widget's rectangle.
bool PointerOver(CBaseGui* widget) {
    if (!widget)
        return false;
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    return widget->HitTest(x, y);
}

} // namespace

// Does not compare the price with the money; Buy does that before calling. A first purchase
// creates the count at 0 and raises it to 1, so 500 in money and a price of 120 leave 380 and one
// article.
void PayForArticle(TPlayerProgress& progress, const std::string& name, int price) {
    progress.money -= price;
    ++progress.purchases[name];
}

CShopDialog::~CShopDialog() {
    // Removes the callbacks that carry this dialog as user data, so that no later event reaches a
    // destroyed shop.
    g_GuiEventRegistry.UnregisterUserData(this);
}

CBaseListBox* CShopDialog::List() {
    return dynamic_cast<CBaseListBox*>(FindChild("list_shop"));
}

CText* CShopDialog::TextChild(const char* name) {
    return dynamic_cast<CText*>(FindChild(name));
}

// The pointer leads into the current profile, so callers fetch it for each use instead of keeping
// it; null means there is no current profile.
TPlayerProgress* CShopDialog::Progress() const {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

void CShopDialog::SaveProgress() {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->SaveGame();
}

bool CShopDialog::Init() {
    CXDialog::Init();
    // Both buttons toggle the mode through the same handler. This works because Update shows only
    // the one that leads to the other mode.
    for (const char* name : {"button_in_shop", "button_in_garden"})
        if (CBaseGui* button = FindChild(name))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, this, &OnSwitch);
    if (CBaseListBox* list = List()) {
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_DROPPED, list, this, &OnListDrop);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_DRAGGED, list, this, &OnListDrag);
        // Hovering is bound to the sub list, where the article rows are, while dragging and
        // dropping are reported by the outer list.
        if (CBaseListBox* sub = list->SubList())
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_HOVERED, sub, this, &OnRowHovered);
    }
    // Neither result is checked: without readable files the dialog still initialises, with an
    // empty catalogue or garden.
    LoadPurchases(kShopArticlesFile);
    LoadGarden(kGardenFile);
    if (CBaseGui* confirm = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "cast_shop_dialog")) {
        // The confirmation stands before the shop in the layout (the shop finds it here), so it would be
        // drawn under the full-screen shop: the two are drawn in an order of their own, the question last.
        if (confirm->GetDrawOrder() == -1 && GetDrawOrder() == -1) {
            SetDrawOrder(kShopDrawOrder);
            confirm->SetDrawOrder(kShopDrawOrder + 1);
        }
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, confirm, this, &OnBuyConfirmed);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_CANCEL, confirm, this,
                                    &OnBuyCancelled);
    }
    return true;
}

// Rebuilds the catalogue from a list that names one article file per "Object". An unusable entry
// is skipped and the rest go on loading, so true means only that the list was read and had an
// "Objects" element, even if no article was accepted.
bool CShopDialog::LoadPurchases(const char* listPath, const char* resourceScript) {
    catalogue.clear();
    // The selection points at an entry of the catalogue just emptied, so it has to go as well.
    selected = nullptr;
    plantSprites.clear();
    resources = std::make_shared<qelResourceManager>(resourceScript);
    TiXmlDocument document;
    const bool read = listPath && LoadXmlData(listPath, document);
    const TiXmlElement* objects = nullptr;
    // "Objects" may be a top-level element or a direct child of one; the first one found ends the
    // search.
    if (read)
        for (const TiXmlElement* e = document.FirstChildElement(); e && !objects; e = e->NextSiblingElement())
            objects = e->ValueStr() == "Objects" ? e : e->FirstChildElement("Objects");
    for (const TiXmlElement* object = objects ? objects->FirstChildElement("Object") : nullptr; object;
         object = object->NextSiblingElement("Object")) {
        const std::string path = object->GetText() ? object->GetText() : "";
        // The list is data: an article file is read only inside the data folder.
        if (path.empty() || !platform::IsDataPath(path)) {
            gui::WriteLog("shop: the article file \"" + path + "\" is not a data file; left out");
            continue;
        }
        TiXmlDocument articleDocument;
        TShopArticle article;
        if (!LoadXmlData(path, articleDocument) || !articleDocument.FirstChildElement() ||
            !ReadXmlStruct(*articleDocument.FirstChildElement(), static_cast<TShopingObjectDesc&>(article)))
            continue;
        if (article.name.empty() || (article.sprite.empty() && article.sprite_icon.empty()) || !resources)
            continue;
        article.gardenSprite = resources->GetSprite(article.sprite.c_str());
        article.icon = resources->GetSprite(article.sprite_icon.c_str());
        // Both pictures are required: the icon stands in the list, and the garden sprite follows
        // the pointer during a drag.
        if (!article.gardenSprite || !article.icon)
            continue;
        // Articles are keyed by name, so a second file with the same name replaces the first.
        catalogue[article.name] = article;
    }
    RefillList();
    return read && objects != nullptr;
}

bool CShopDialog::LoadGarden(const char* path) {
    // The garden is emptied first and the file is read into a local record, so a failed read
    // leaves an empty garden and never the old one or half of a new one.
    garden = TGardenDesc();
    TGardenDesc read;
    if (!path || !XmlRecordRead(LoadXmlRecord(path, "garden", read)))
        return false;
    garden = std::move(read);
    return true;
}

const TShopArticle* CShopDialog::FindArticle(const std::string& name) const {
    const auto found = catalogue.find(name);
    return found == catalogue.end() ? nullptr : &found->second;
}

int CShopDialog::GetGardenCount(const std::string& name) const {
    const TPlayerProgress* progress = Progress();
    if (!progress)
        return 0;
    const auto found = progress->purchases.find(name);
    return found == progress->purchases.end() ? 0 : found->second;
}

int CShopDialog::GetShopCount(const std::string& name) const {
    const TPlayerProgress* progress = Progress();
    const TShopArticle* article = FindArticle(name);
    if (!progress || !article)
        return 0;
    // Each comparison adds 0 or 1, which counts the planted items of this name.
    int planted = 0;
    for (const TPlacedItem& item : progress->placed_items)
        planted += item.name == name;
    // With a stock of 5, 2 bought and waiting and 1 planted, 2 are left to buy. The result may
    // fall below zero if the stock in the data shrinks; RefillList lists only counts above zero.
    return article->shop_cnt - GetGardenCount(name) - planted;
}

int CShopDialog::GetCountForMode(const std::string& name) const {
    return mode == 0 ? GetShopCount(name) : GetGardenCount(name);
}

qelVector CShopDialog::GetDragPosition() const {
    if (!selected || !selected->gardenSprite)
        return {0.0f, 0.0f};
    float x = 0.0f, y = 0.0f;
    g_GuiManager.Mouse().GetPointer(&x, &y);
    // Centres the picture on the pointer: a sprite of 64 by 40 with the pointer at (200, 100) is
    // drawn from (168, 80).
    return {x - selected->gardenSprite->width / 2.0f, y - selected->gardenSprite->height / 2.0f};
}

void CShopDialog::RefillList() {
    CBaseListBox* list = List();
    if (!list)
        return;
    list->Clear();
    if (CBaseListBox* sub = list->SubList())
        sub->Clear();
    // One row for each category that has an article to list, in ascending order of the numbers.
    std::map<int, CListBoxBaseElement> rows;
    for (const auto& [name, article] : catalogue) {
        const int count = GetCountForMode(name);
        if (!article.icon || count <= 0)
            continue;
        // The map creates a category's row at its first listed article, so a category with nothing
        // to show gets no row.
        CListBoxBaseElement& row = rows[article.category];
        // The entry's address is stored twice: as the row's value for the price tip, and as its
        // object for BeginDrag and Update. The rows therefore depend on the catalogue, and
        // LoadPurchases refills the list after rebuilding it.
        CListBoxBaseElement* sub = row.AddSubRow(
            article.icon, reinterpret_cast<intptr_t>(static_cast<const TShopArticle*>(&article)));
        sub->object = const_cast<TShopArticle*>(&article);
        sub->text = FormatWString(L"x%d", count);
        sub->textOffset = {60.0f, 25.0f};
        sub->active = true;
    }
    // A category's row reads the category's own name from the texts ("Category_<number>"); without one it
    // reads the word "Category" and the number.
    std::wstring category = g_TranslateTable.GetText("Category");
    if (category.empty())
        category = L"Category";
    int index = 0, chosenRow = -1, firstFilled = -1;
    for (auto& [number, row] : rows) {
        row.text = g_TranslateTable.GetText(("Category_" + std::to_string(number)).c_str());
        if (row.text.empty())
            row.text = category + L" " + std::to_wstring(number);
        row.value = number;
        list->AppendRow(row);
        if (number == chosenCategory)
            chosenRow = index;
        if (firstFilled == -1 && !row.subRows.empty())
            firstFilled = index;
        ++index;
    }
    const bool chosenKnown = rows.count(chosenCategory) != 0;
    // The category of the last drag is picked again if it is still listed, otherwise the first row
    // with articles. With categories 1, 3 and 4 listed and 3 remembered, row 1 is picked; an empty
    // list gives -1.
    const int pick = chosenKnown ? chosenRow : firstFilled;
    list->selected = pick;
    if (CListBoxBaseElement* row = list->GetRow(pick); row && list->SubList()) {
        row->open = !row->open;
        if (row->open)
            row->FillListBox(list->SubList());
    }
    // The remembered category serves a single refill; the next one starts at the first row unless
    // another drag sets it.
    chosenCategory = -1;
}

void CShopDialog::SwitchMode() {
    mode = mode == 0 ? 1 : 0;
    // A selection made in one mode must not be dropped in the other, where the same drop would
    // plant instead of buy, or the reverse.
    selected = nullptr;
    dragging = false;
    targetPlant = -1;
    RefillList();
}

void CShopDialog::Open() {
    CXDialog::Open();
    // The dialog opens in the shop whatever mode it was left in. The mode is set before the refill
    // because the counts depend on it.
    mode = 0;
    selected = nullptr;
    dragging = false;
    targetPlant = -1;
    RefillList();
    AttachGardenSprites();
}

void CShopDialog::BeginDrag(CBaseListBox* list) {
    // Later drag events for the same article only repeat the placement test. In the garden the
    // flag therefore means that the article can be planted at this spot, and Render colours it
    // accordingly.
    if (selected) {
        if (mode == 1)
            dragging = CanPlace();
        return;
    }
    // Nothing is picked up while the pointer is still over the list; the drag starts once it has
    // left.
    if (!list || !list->eventRow || !list->eventRow->object || PointerOver(list))
        return;
    const auto* article = static_cast<const TShopArticle*>(list->eventRow->object);
    dragging = true;
    list->eventRow->text = FormatWString(L"%d", GetCountForMode(article->name));
    // Remembered so that the refill after the purchase or its cancelling opens the same category
    // again.
    chosenCategory = article->category;
    selected = article;
    if (mode == 1)
        dragging = CanPlace();
}

void CShopDialog::Drop(CBaseListBox* list) {
    if (!list || !selected)
        return;
    dragging = false;
    // Bringing the article back over the list calls the drag off, in either mode.
    if (PointerOver(list)) {
        selected = nullptr;
        return;
    }
    if (mode == 1) {
        // Tested again at the drop itself, because the pointer may have moved since the last drag
        // event.
        if (CanPlace())
            Plant();
        selected = nullptr;
        targetPlant = -1;
        return;
    }
    targetPlant = -1;
    // The selection is kept while the question is open, since Buy takes the article and its price
    // from it. Without a confirmation dialog there is no one to answer, so it is dropped at once.
    auto* confirm = dynamic_cast<CXDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "cast_shop_dialog"));
    if (!confirm) {
        selected = nullptr;
        return;
    }
    // The list reports the drop a frame after the release that ended the drag: one question is enough.
    if (!(confirm->visible && confirm->enabled))
        confirm->Open();
}

void CShopDialog::Buy() {
    TPlayerProgress* progress = Progress();
    if (!selected || !progress) {
        selected = nullptr;
        return;
    }
    // A price above the money is never paid (the row was enabled when the drag began).
    if (progress->money >= selected->price) {
        // The payment and the new count are saved together, straight after the change.
        PayForArticle(*progress, selected->name, selected->price);
        SaveProgress();
    }
    // The selection ends whether or not the article was paid for, and the refill shows the new
    // count: the purchase lowers the shop's by one.
    selected = nullptr;
    RefillList();
}

void CShopDialog::CancelPurchase() {
    selected = nullptr;
    RefillList();
}

std::wstring CShopDialog::PriceText(int price) const {
    std::wstring label = g_TranslateTable.GetText("Price");
    if (label.empty())
        label = L"Price";
    return label + L": " + std::to_wstring(price);
}

void CShopDialog::ShowPriceTip(const TShopArticle* article) {
    CBaseListBox* list = List();
    CBaseListBox* sub = list ? list->SubList() : nullptr;
    auto* tip = sub ? dynamic_cast<CToolTip*>(sub->toolTip) : nullptr;
    // The tip is filled only when the sub list has a tool tip of this kind and the article's name
    // is in the catalogue.
    if (!tip || !article || !FindArticle(article->name))
        return;
    tip->SetTitle(WidenUtf8(article->name_desc));
    tip->SetDescription(PriceText(article->price));
}

void CShopDialog::Update(float dt) {
    CXDialog::Update(dt);
    const bool shop = mode == 0;
    if (CBaseGui* toShop = FindChild("button_in_shop")) {
        toShop->SetVisible(!shop);
        toShop->SetEnabled(!shop);
    }
    if (CBaseGui* toGarden = FindChild("button_in_garden")) {
        toGarden->SetVisible(shop);
        toGarden->SetEnabled(shop);
    }
    const TPlayerProgress* progress = Progress();
    CBaseListBox* list = List();
    CBaseListBox* sub = list ? list->SubList() : nullptr;
    // The rows follow the money at each update: a price of 100 is active with 100 and inactive
    // with 99, and without a profile no article row is active. In the garden they stay active as
    // RefillList made them.
    if (shop && sub)
        for (CListBoxBaseElement& row : sub->rows)
            if (const auto* article = static_cast<const TShopArticle*>(row.object))
                row.active = progress && progress->money >= article->price;
}

void CShopDialog::Render() {
    CXDialog::Render();
    if (mode == 1) {
        const TPlayerProgress* progress = Progress();
        // Items and sprites are matched by index, so the loop stops at the shorter of the two.
        if (progress)
            for (size_t i = 0; i < progress->placed_items.size() && i < plantSprites.size(); ++i) {
                const TPlacedItem& item = progress->placed_items[i];
                // Only the items whose state equals the current bed are drawn.
                if (!plantSprites[i] || item.state != currentBed)
                    continue;
                const uint32_t colour = static_cast<int>(i) == targetPlant ? 0xFF00FF00u : 0xFFFFFFFFu;
                gui::DrawSpriteEx(plantSprites[i], item.x, item.y, 0.0f, 1.0f, 1.0f, &colour);
            }
    }
    if (selected && selected->gardenSprite) {
        // In the shop the half-transparent picture follows the pointer only during the drag;
        // afterwards it stays where it was last drawn while the question is open.
        qelVector at = lastDrawn;
        uint32_t colour = 0x80FFFFFFu;
        if (mode == 1) {
            at = GetDragPosition();
            // Green where the last placement test succeeded, red where it failed.
            colour = dragging ? 0x8000FF00u : 0x80FF0000u;
        } else if (dragging) {
            at = GetDragPosition();
        }
        gui::DrawSpriteEx(selected->gardenSprite, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour);
        lastDrawn = at;
    }
    // The flag is cleared before Drop runs, so this happens once per release. The list's own
    // report may come later: in the garden it finds no selection and returns, and in the shop it
    // does not reopen a question that is already showing.
    if (!g_GuiManager.Mouse().held && dragging) {
        dragging = false;
        Drop(List());
    }
    const TPlayerProgress* progress = Progress();
    // Money and score are read again at each drawing, after any drop handled above, and show 0
    // without a profile.
    if (CText* money = TextChild("money_text"))
        money->SetText(FormatWString(L"%d", progress ? progress->money : 0));
    if (CText* score = TextChild("scores_text"))
        score->SetText(FormatWString(L"%d", progress ? progress->score : 0));
}
