// The laboratory: a workshop in which the player buys its elements with the money earned in play. An
// element is offered once everything it depends on is bought; a bought element stands at its place in
// the laboratory's picture, an artefact goes into the inventory instead and can be bought again. The
// elements and their pictures are data; what is bought lives in the saved progress, written at once.
#pragma once

#include "gui/xdialog.h"
#include "media/sprite_effect.h"
#include "schemas/shop.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CMultiElement;
class qelResourceManager;
class qelSprite;
struct TPlayerProgress;

constexpr const char* kLaboratoryFile = "Data/Scripts/Game/Laboratory/Laboratory.xml";

// Whether the element is offered to a player with these purchases: not bought yet (or an artefact) and
// everything it depends on bought.
bool IsLaboratoryElementOffered(const TLabDesc& element, const TPlayerProgress& progress);

// What runs for one element while the laboratory shows it: the animation of its purchase and its permanent
// particles.
struct TLabElementRun {
    // The purchase's animation while it plays: the picture pops up at its place with the purchase's
    // particle, pulses, then settles there (an artefact flies off towards the inventory instead).
    std::optional<CScaleFadeEffect> effect;
    // The permanent particles' emitters, in the element's order (-1: the effect is not available); made the
    // first time the element shows and kept while it does.
    std::vector<int> emitters;
    bool particlesMade = false;
};

// Where an artefact's picture flies once it has popped up at its place: past the lower right corner of the
// screen, towards the inventory.
constexpr float kArtefactFlightX = 1124.0f;
constexpr float kArtefactFlightY = 868.0f;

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

    // Whether the element's purchase is still being animated.
    bool IsPlaying(const std::string& name) const;
    // The running emitters of the element's permanent particles.
    int LiveParticles(const std::string& name) const;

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
    void StartPurchaseEffect(const TLabDesc& element);
    // Makes, restarts and advances the permanent particles of the elements shown (bought or animating) and
    // lets go of those of the others.
    void UpdateParticles(float dt);
    void RenderElements();
    void StopAll();
    // A point of the laboratory's picture on the screen.
    qelVector OnScreen(const qelVector& point) const;

    std::map<std::string, TLabElementRun> running;

    std::shared_ptr<qelResourceManager> resources;
    qelSprite* background = nullptr;
};
