// The shop and the garden: one dialog over one list. In the shop the player drags an article out of the
// list and confirms to buy it with the money earned in play; in the garden the player drags a bought
// article onto the garden bed, where it stays, and the "killer" takes a planted article back into the
// purchases. The articles, their pictures and the beds are data; purchases and planted articles live in
// the player's saved progress, written at once after each purchase, planting or removal.
#pragma once

#include "engine/qel_vector.h"
#include "gui/xdialog.h"
#include "schemas/shop.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseListBox;
class CText;
class qelResourceManager;
class qelSprite;
struct TPlayerProgress;

constexpr const char* kShopArticlesFile = "Data/Scripts/Shoping/Purchases.xml";
constexpr const char* kShopResourcesFile = "Data/Scripts/Shoping/Purchases.res";
constexpr const char* kGardenFile = "Data/Scripts/Shoping/Garden.xml";
// The article that removes a planted article instead of being planted.
constexpr const char* kGardenKiller = "killer";

// An article of the catalogue with its two pictures from the shop's resources.
struct TShopArticle : TShopingObjectDesc {
    qelSprite* gardenSprite = nullptr;
    qelSprite* icon = nullptr;
};

// Pays an article and records it in one step of the progress: the money falls by the price and the
// purchases count of the name grows by one (a first purchase enters it with 1). Both live in the one
// saved-game file that the caller writes after, so no saved state has the one without the other.
void PayForArticle(TPlayerProgress& progress, const std::string& name, int price);

class CShopDialog : public CXDialog {
public:
    CShopDialog() = default;
    CShopDialog(const CShopDialog&) = default;
    CShopDialog& operator=(const CShopDialog&) = default;
    ~CShopDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Open() override;

    // Reads the catalogue with its pictures from the resource script: the article files the list names
    // (inside the data folder), each taken when it has a name and both its pictures; a later article of a
    // name replaces an earlier one. Refills the list.
    bool LoadPurchases(const char* listPath, const char* resourceScript = kShopResourcesFile);
    // Reads the beds (root "garden"); a missing file or another root leaves none.
    bool LoadGarden(const char* path);

    const TShopArticle* FindArticle(const std::string& name) const;
    // Pieces bought and not planted.
    int GetGardenCount(const std::string& name) const;
    // Pieces the shop still offers: its "shop_cnt" less those bought and those planted (may be 0 or less).
    int GetShopCount(const std::string& name) const;
    int GetCountForMode(const std::string& name) const;
    // Where the selected article's garden picture is drawn (and would be planted): centred on the pointer.
    qelVector GetDragPosition() const;
    void RefillList();
    void SwitchMode();
    // The list's drag (event 18) and drop (event 17).
    void BeginDrag(CBaseListBox* list);
    void Drop(CBaseListBox* list);
    // The purchase confirmed.
    void Buy();
    void CancelPurchase();
    // The tool tip of the article under the pointer: its caption and price.
    void ShowPriceTip(const TShopArticle* article);
    std::wstring PriceText(int price) const;

    // The garden.
    const TGardenField* GetCurrentBed() const;
    bool IsKiller() const;
    // Whether the selected article may be put down at the drag position; sets the target plant for the
    // killer (the first planted article of the bed it overlaps).
    bool CanPlace();
    void Plant();
    void AttachGardenSprites();

    int mode = 0; // 0 shop, 1 garden
    std::map<std::string, TShopArticle> catalogue;
    int chosenCategory = 0;
    const TShopArticle* selected = nullptr;
    bool dragging = false;
    qelVector lastDrawn;
    int currentBed = 0;
    TGardenDesc garden;
    // Index of the planted entry the killer would remove; -1 none.
    int targetPlant = -1;
    // The garden picture of each planted entry, by its place in the progress's list.
    std::vector<qelSprite*> plantSprites;

private:
    CBaseListBox* List();
    CText* TextChild(const char* name);
    TPlayerProgress* Progress() const;
    void SaveProgress();

    std::shared_ptr<qelResourceManager> resources;
};
