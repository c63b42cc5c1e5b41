// The economy part of the progress trace.
#include "trace/economy_trace.h"

#include "dialogs/laboratory_dialog.h"
#include "dialogs/shop_dialog.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"

#include <cstdio>
#include <vector>

namespace {

// Turns the current player's economy into short texts and prints a line for a text that differs
// from the previous call's. TraceEconomy reads money, purchases and planted items from the
// profile, then the money counter, the shop and the laboratory from their widgets; ShopListing and
// ShopTip give an empty text when there is nothing to show. The last values live in g_economy,
// shared by successive calls. For the widget parts an empty text is stored but not printed, so
// closing a dialog is silent and opening it again repeats its line.
struct TEconomyTrace {
    // False until a profile has been seen, so the first money line appears even when the amount is
    // the 0 of a fresh record.
    bool known = false;
    int money = 0;
    std::string purchases;
    std::string garden;
    std::string shop;
    std::string tip;
    std::string laboratory;
    std::string animating;
    std::string particles;
    std::string hudMoney;
};
TEconomyTrace g_economy;

// Replaces one character by one: values below 0x80 stay and others become '?', so "Café" gives
// "Caf?".
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// "mode: 1 rose x3 sunflower x2 | 2 fountain x1 off": the rows with their articles, the open row's as the
// second-level list shows them.
std::string ShopListing(CShopDialog& shop) {
    auto* list = dynamic_cast<CBaseListBox*>(shop.FindChild("list_shop"));
    if (!list)
        return {};
    CBaseListBox* sub = list->SubList();
    std::string out = shop.mode == 0 ? "shop:" : "garden:";
    for (const CListBoxBaseElement& row : list->rows) {
        out += (out.back() == ':' ? " " : " | ") + std::to_string(row.value);
        // Pointers into whichever list holds the articles, so that one loop prints both cases;
        // they hold only while neither list is changed.
        std::vector<const CListBoxBaseElement*> articles;
        if (row.open && sub)
            for (const CListBoxBaseElement& entry : sub->rows)
                articles.push_back(&entry);
        else
            for (const CListBoxBaseElement& entry : row.subRows)
                articles.push_back(&entry);
        for (const CListBoxBaseElement* shown : articles) {
            const CListBoxBaseElement& entry = *shown;
            // The cast is unchecked: an entry of this list must carry a TShopArticle or null, and
            // null prints as "?".
            const auto* article = static_cast<const TShopArticle*>(entry.object);
            out += " " + (article ? article->name : std::string("?")) + " " + Narrow(entry.text);
            if (!entry.active)
                out += " off";
        }
    }
    return out;
}

// "tip Rose | Price: 30": the shop list's tip while it shows, its title and its description.
std::string ShopTip(CShopDialog& shop) {
    auto* list = dynamic_cast<CBaseListBox*>(shop.FindChild("list_shop"));
    CBaseListBox* sub = list ? list->SubList() : nullptr;
    // Each lookup passes null on to the next, so a missing list, sub-list or tip ends in the
    // single test below.
    auto* tip = sub ? dynamic_cast<CToolTip*>(sub->toolTip) : nullptr;
    if (!tip || !tip->visible)
        return {};
    return "tip " + (tip->titleText ? Narrow(tip->titleText->text) : std::string()) + " | " +
           (tip->descText ? Narrow(tip->descText->text) : std::string());
}

} // namespace

void TraceEconomy(long frame, void (*print)(long frame, const std::string& text)) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile) {
        // Forgetting the old values makes the next profile print its money and its non-empty lists
        // again, even if they equal those of the profile before.
        g_economy = TEconomyTrace();
        return;
    }
    const TPlayerProgress& progress = profile->progress;
    if (!g_economy.known || progress.money != g_economy.money)
        print(frame, "money " + std::to_string(progress.money));
    g_economy.known = true;
    g_economy.money = progress.money;
    // The play screen's money counter as the player reads it, while it shows.
    std::string hudMoney;
    CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    if (auto* counter = dynamic_cast<CText*>(menu ? menu->FindChild("text_money") : nullptr);
        counter && menu->visible && counter->visible && !counter->text.empty())
        hudMoney = Narrow(counter->text);
    if (hudMoney != g_economy.hudMoney && !hudMoney.empty())
        print(frame, "hud money " + hudMoney);
    g_economy.hudMoney = hudMoney;
    std::string purchases;
    for (const auto& [name, count] : progress.purchases)
        purchases += " " + name + "=" + std::to_string(count);
    // An empty list equals a fresh record, so "purchases none" is printed only after a call that
    // saw purchases. The garden below follows the same rule.
    if (purchases != g_economy.purchases)
        print(frame, "purchases" + (purchases.empty() ? std::string(" none") : purchases));
    g_economy.purchases = purchases;
    std::string garden;
    for (const TPlacedItem& item : progress.placed_items) {
        // Positions are rounded to whole numbers: 12.6 and 40.2 give " 13 40". A shift that leaves
        // both rounded numbers as they were prints no line.
        char place[64];
        std::snprintf(place, sizeof place, " %.0f %.0f", static_cast<double>(item.x),
                      static_cast<double>(item.y));
        garden += " " + item.name + place;
    }
    if (garden != g_economy.garden)
        print(frame, "planted" + (garden.empty() ? std::string(" none") : garden));
    g_economy.garden = garden;

    std::string shop, tip;
    if (auto* dialog =
            dynamic_cast<CShopDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "shop_dialog"));
        dialog && dialog->visible) {
        shop = ShopListing(*dialog);
        tip = ShopTip(*dialog);
    }
    if (shop != g_economy.shop && !shop.empty())
        print(frame, shop);
    g_economy.shop = shop;
    if (tip != g_economy.tip && !tip.empty())
        print(frame, tip);
    g_economy.tip = tip;

    // What the laboratory offers and shows: its list and what stands in it ("[lamp]"), the purchases still
    // animated and the running permanent particles of each element.
    std::string laboratory, animating, particles;
    if (auto* dialog = dynamic_cast<CLaboratoryDialog*>(
            g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "laboratory_dialog"));
        dialog && dialog->visible) {
        laboratory = "laboratory offers";
        if (auto* strip = dynamic_cast<CMultiElement*>(dialog->FindChild("shoping")))
            for (int i = 0; i < strip->GetElementCount(); ++i)
                laboratory += " " + strip->GetElementName(i);
        for (const std::string& name : dialog->bought)
            laboratory += " [" + name + "]";
        for (const TLabDesc& element : dialog->description.Objects_Descs) {
            if (dialog->IsPlaying(element.name))
                animating += " " + element.name;
            if (const int live = dialog->LiveParticles(element.name))
                particles += " " + element.name + "=" + std::to_string(live);
        }
        // The fixed words are added only while the dialog shows. "animates nothing" is therefore a
        // real state and gets a line, while an empty text means the dialog is not showing.
        animating = "laboratory animates" + (animating.empty() ? std::string(" nothing") : animating);
        particles = "laboratory particles" + (particles.empty() ? std::string(" none") : particles);
    }
    // Pairs of pointers let one loop compare, print and store the three laboratory texts; the
    // stored one is overwritten through its pointer.
    for (auto [line, last] :
         {std::pair{&laboratory, &g_economy.laboratory}, std::pair{&animating, &g_economy.animating},
          std::pair{&particles, &g_economy.particles}}) {
        if (*line != *last && !line->empty())
            print(frame, *line);
        *last = *line;
    }
}
