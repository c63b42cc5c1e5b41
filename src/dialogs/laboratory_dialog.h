// The laboratory: a workshop in which the player buys its elements with the money earned in play. An
// element is offered once everything it depends on is bought; a bought element stands at its place in
// the laboratory's picture, an artefact goes into the inventory instead and can be bought again. The
// elements and their pictures are data; what is bought lives in the saved progress, written at once.
#pragma once

#include "gui/xdialog.h"
#include "schemas/shop.h"

#include <memory>
#include <set>
#include <string>

class CMultiElement;
class qelResourceManager;
class qelSprite;
struct TPlayerProgress;

constexpr const char* kLaboratoryFile = "Data/Scripts/Game/Laboratory/Laboratory.xml";

// Whether the element is offered to a player with these purchases: not bought yet (or an artefact) and
// everything it depends on bought.
bool IsLaboratoryElementOffered(const TLabDesc& element, const TPlayerProgress& progress);

class CLaboratoryDialog : public CXDialog {
public:
    CLaboratoryDialog() = default;
    CLaboratoryDialog(const CLaboratoryDialog&) = default;
    CLaboratoryDialog& operator=(const CLaboratoryDialog&) = default;
    ~CLaboratoryDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Open() override;

    // Reads the elements (the file's first element, any name) and builds the resources their pictures come
    // from (the file's "Resources" script). False, with no elements, when the file cannot be read.
    bool LoadDescription(const char* path);
    // Fills the list "shoping" with the elements offered, keeping its place.
    void FillList();
    // Buys the selected element.
    void Buy();

    const TLabDesc* FindElement(const std::string& name) const;
    qelSprite* IconOf(const TLabDesc& element) const;
    qelSprite* PictureOf(const TLabDesc& element) const;

    TLaboratoryDesc description;
    const TLabDesc* selected = nullptr;
    // The elements drawn at their places (bought, and not artefacts).
    std::set<std::string> bought;

private:
    CMultiElement* Strip();
    TPlayerProgress* Progress() const;

    std::shared_ptr<qelResourceManager> resources;
    qelSprite* background = nullptr;
};
