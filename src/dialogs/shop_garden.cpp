// The garden mode of the shop dialog: the bed, the test whether the dragged article may be put down,
// planting, the killer's removal and the pictures of the planted articles.
#include "dialogs/shop_dialog.h"

#include "engine/qel_sprite.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/geometry.h"
#include "world/polygon.h"

namespace {

// The rectangle (x, y) to (x + w, y + h), its corners added top-left, top-right, bottom-right, bottom-left.
VMPolygon Rectangle(float x, float y, float w, float h) {
    VMPolygon polygon;
    polygon.AddPoint(x, y);
    polygon.AddPoint(x + w, y);
    polygon.AddPoint(x + w, y + h);
    polygon.AddPoint(x, y + h);
    return polygon;
}

} // namespace

const TGardenField* CShopDialog::GetCurrentBed() const {
    for (const TGardenField& field : garden.fields)
        if (field.n == currentBed)
            return &field;
    return nullptr;
}

bool CShopDialog::IsKiller() const {
    return selected && selected->name == kGardenKiller;
}

bool CShopDialog::CanPlace() {
    targetPlant = -1;
    if (!selected || !selected->gardenSprite)
        return false;
    const qelVector at = GetDragPosition();
    const float w = selected->gardenSprite->width;
    const float h = selected->gardenSprite->height;
    const TGardenField* bed = GetCurrentBed();
    if (!bed)
        return false;
    // Inside the bed, its edges included.
    if (at.x < static_cast<float>(bed->rect.left) || at.y < static_cast<float>(bed->rect.top) ||
        at.x + w > static_cast<float>(bed->rect.right) || at.y + h > static_cast<float>(bed->rect.bottom))
        return false;
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile) {
        const VMPolygon dragged = Rectangle(at.x, at.y, w, h);
        const std::vector<TPlacedItem>& planted = profile->progress.placed_items;
        for (size_t i = 0; i < planted.size(); ++i) {
            const TPlacedItem& entry = planted[i];
            const TShopArticle* article = FindArticle(entry.name);
            if (entry.state != currentBed || !article || !article->gardenSprite)
                continue;
            const VMPolygon other =
                Rectangle(entry.x, entry.y, article->gardenSprite->width, article->gardenSprite->height);
            // Corners inside the other only: rectangles that share an edge or a corner, or cross without a
            // corner inside, do not overlap.
            qelVector contact;
            if (!Intersects(dragged, other, &contact, false, nullptr))
                continue;
            if (IsKiller()) {
                targetPlant = static_cast<int>(i);
                return true;
            }
            return false;
        }
    }
    return !IsKiller();
}

void CShopDialog::Plant() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!selected || !profile)
        return;
    TPlayerProgress& progress = profile->progress;
    TPlacedItem entry;
    entry.name = selected->name;
    const qelVector at = GetDragPosition();
    entry.x = at.x;
    entry.y = at.y;
    entry.state = currentBed;
    if (!IsKiller()) {
        progress.placed_items.push_back(entry);
    } else if (targetPlant >= 0 && targetPlant < static_cast<int>(progress.placed_items.size())) {
        // The plant goes back into the purchases.
        ++progress.purchases[progress.placed_items[static_cast<size_t>(targetPlant)].name];
        progress.placed_items.erase(progress.placed_items.begin() + targetPlant);
    }
    targetPlant = -1;
    if (const auto found = progress.purchases.find(selected->name); found != progress.purchases.end())
        if (--found->second <= 0)
            progress.purchases.erase(found);
    profile->SaveGame();
    AttachGardenSprites();
    RefillList();
}

void CShopDialog::AttachGardenSprites() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    const std::vector<TPlacedItem>& planted = profile->progress.placed_items;
    plantSprites.resize(planted.size(), nullptr);
    for (size_t i = 0; i < planted.size(); ++i) {
        const TShopArticle* article = FindArticle(planted[i].name);
        plantSprites[i] = article ? article->gardenSprite : nullptr;
    }
}
