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
#include "media/particle_manager.h"
#include "media/particle_view.h"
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
    // The pointer is the one Init registered as user data, so the cast gives back the same dialog.
    static_cast<CLaboratoryDialog*>(dialog)->Buy();
}

bool Bought(const TPlayerProgress& progress, const std::string& name) {
    // Being listed is what counts, not the number stored; Buy adds the entry with the first
    // purchase.
    return progress.purchases.count(name) != 0;
}

} // namespace

bool IsLaboratoryElementOffered(const TLabDesc& element, const TPlayerProgress& progress) {
    if (Bought(progress, element.name) && !element.artefact)
        return false;
    // An element with no dependencies passes at once. One that depends on two others, with only
    // the first bought, stays out of the list.
    return std::all_of(element.dependes_objects.begin(), element.dependes_objects.end(),
                       [&](const std::string& name) { return Bought(progress, name); });
}

namespace {

// The purchase's animation: the picture grows to this scale and pulses this many percent below it.
constexpr float kPopScale = 1.1f;
constexpr float kPulseDepth = 10.0f;
constexpr int kOpaqueByte = 255;

} // namespace

CLaboratoryDialog::~CLaboratoryDialog() {
    // The registry holds a bare pointer to this dialog, so the click handler must go before the
    // dialog does.
    g_GuiEventRegistry.UnregisterUserData(this);
    StopAll();
}

void CLaboratoryDialog::StopAll() {
    for (auto& [name, run] : running) {
        if (run.effect)
            run.effect->Stop();
        // The emitters live in the global particle manager and would outlast their entries here if
        // they were not destroyed first.
        for (int& emitter : run.emitters)
            g_particleManager.DestroyEmitter(emitter);
    }
    running.clear();
}

qelVector CLaboratoryDialog::OnScreen(const qelVector& point) const {
    return {position.x + point.x, position.y + point.y};
}

bool CLaboratoryDialog::IsPlaying(const std::string& name) const {
    auto found = running.find(name);
    // An entry alone is not enough: elements that merely show their permanent particles have one
    // too, without an effect.
    return found != running.end() && found->second.effect.has_value();
}

int CLaboratoryDialog::LiveParticles(const std::string& name) const {
    auto found = running.find(name);
    if (found == running.end())
        return 0;
    return static_cast<int>(
        std::count_if(found->second.emitters.begin(), found->second.emitters.end(),
                      [](int emitter) { return g_particleManager.IsEmitterActive(emitter); }));
}

CMultiElement* CLaboratoryDialog::Strip() {
    // Null when the child is absent or of another type; the callers test for it and carry on
    // without the list.
    return dynamic_cast<CMultiElement*>(FindChild("shoping"));
}

TPlayerProgress* CLaboratoryDialog::Progress() const {
    // Looked up on each call instead of being kept, so a change of player is picked up the next
    // time it is asked for.
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

bool CLaboratoryDialog::LoadDescription(const char* path) {
    // The running effects use pictures from the resources, so they are stopped before those
    // resources are released.
    StopAll();
    description = TLaboratoryDesc();
    // This points into the description just replaced and would dangle if it were kept.
    selected = nullptr;
    resources.reset();
    TiXmlDocument document;
    if (!path || !LoadXmlData(path, document) || !document.FirstChildElement())
        return false;
    TLaboratoryDesc read;
    ReadXmlStruct(*document.FirstChildElement(), read);
    // Only a file that was read gets here; after a failure the description stays empty, and so
    // does the laboratory.
    description = std::move(read);
    // The pictures of the elements come from the laboratory's own resources, read only inside the data.
    if (!description.Resources.empty() && platform::IsDataPath(description.Resources))
        resources = std::make_shared<qelResourceManager>(description.Resources.c_str());
    else if (!description.Resources.empty())
        gui::WriteLog("laboratory: the resources \"" + description.Resources + "\" are not a data file");
    return true;
}

const TLabDesc* CLaboratoryDialog::FindElement(const std::string& name) const {
    // With duplicate names the first one wins. The pointer returned is good until the description
    // is loaded again.
    for (const TLabDesc& element : description.Objects_Descs)
        if (element.name == name)
            return &element;
    return nullptr;
}

qelSprite* CLaboratoryDialog::IconOf(const TLabDesc& element) const {
    // Without resources there is no picture, and the element still works: it can be listed and
    // bought all the same.
    return resources ? resources->GetSprite(element.icon_spt.c_str()) : nullptr;
}

qelSprite* CLaboratoryDialog::PictureOf(const TLabDesc& element) const {
    return resources ? resources->GetSprite(element.element_spt.c_str()) : nullptr;
}

bool CLaboratoryDialog::Init() {
    CXDialog::Init();
    LoadDescription(kLaboratoryFile);
    // The dialog passes itself as user data, which OnBuy casts back and the destructor uses to
    // unregister.
    if (CBaseGui* buy = FindChild("button_buy"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, buy, this, &OnBuy);
    // The shared resources are asked first, and those of the dialog's own interface only when they
    // have no such sprite.
    background = g_pResourceManager ? g_pResourceManager->GetSprite("spt_back_lab") : nullptr;
    if (!background && GetChildInterface() && GetChildInterface()->resources)
        background = GetChildInterface()->resources->GetSprite("spt_back_lab");
    return true;
}

void CLaboratoryDialog::Open() {
    CXDialog::Open();
    // Filled at each opening, because the purchases may have changed since the last one or belong
    // to another player.
    FillList();
}

void CLaboratoryDialog::FillList() {
    bought.clear();
    const TPlayerProgress* progress = Progress();
    CMultiElement* strip = Strip();
    // Read before the list is cleared, so that the player's place can be restored at the end.
    const int kept = strip ? strip->pressedIndex : -1;
    if (strip)
        strip->ClearElements();
    for (const TLabDesc& element : description.Objects_Descs) {
        // An element goes one of three ways: offered ones enter the list, bought ones that are not
        // artefacts enter the set drawn in the picture, and those still waiting for a dependency
        // appear in neither.
        if (progress && IsLaboratoryElementOffered(element, *progress)) {
            if (!strip)
                continue;
            TMultiElementFrame frame;
            frame.normal = IconOf(element);
            frame.caption = FormatWString(L"%d", element.money);
            frame.captionX = -15.0f;
            frame.captionY = 20.0f;
            // The item carries the element's name, by which Update finds the description of the
            // pressed item.
            strip->AddElement(frame, element.name, -1, "", "", 1, false, false, 0, 0);
        } else if (progress && Bought(*progress, element.name) && !element.artefact) {
            bought.insert(element.name);
        }
    }
    if (strip) {
        const int count = strip->GetElementCount();
        // The place is cut to the new length: index 4 with four elements left becomes 3. An index
        // of -1 stays -1, and an empty list gives -1.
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
    // Worked out afresh every frame. The pressed item becomes the selection only when the money
    // covers its price: at price 300 with 250 in hand, chosen is set, selected stays null and the
    // button is disabled.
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
        // The price is shown even when it is too high; the font tells the two cases apart.
        need->UsePrimaryFont(selected != nullptr);
        need->SetText(FormatWString(L"%d", chosen->money));
    }
    for (auto& [name, run] : running)
        if (run.effect)
            run.effect->Update(dt);
    UpdateParticles(dt);
}

void CLaboratoryDialog::UpdateParticles(float dt) {
    for (const TLabDesc& element : description.Objects_Descs) {
        // An artefact never enters the bought set, so its particles last only as long as its
        // purchase animation.
        const bool shown = bought.count(element.name) != 0 || IsPlaying(element.name);
        auto found = running.find(element.name);
        if (!shown) {
            // An element no longer shown (another player's laboratory) lets its particles go.
            if (found != running.end() && !found->second.effect) {
                for (int& emitter : found->second.emitters)
                    g_particleManager.DestroyEmitter(emitter);
                running.erase(found);
            }
            continue;
        }
        // The first showing creates the entry; later frames find it again with its emitters.
        TLabElementRun& run = running[element.name];
        if (!run.particlesMade) {
            // An effect that is not available gives -1 once: it is not asked for again every frame.
            run.particlesMade = true;
            for (const TParticleConst& particle : element.const_particles) {
                const int emitter = g_particleManager.CreateEmitter(particle.particle_constantly.c_str());
                g_particleManager.SetEmitterPosition(emitter, OnScreen(particle.particle_constantly_pos),
                                                     true);
                g_particleManager.StartEmitter(emitter);
                // Stored even when it is -1, because RenderElements pairs emitters with
                // const_particles by index.
                run.emitters.push_back(emitter);
            }
        }
        for (int emitter : run.emitters) {
            // An effect that has run its course starts again: the particles are permanent.
            if (emitter != -1 && !g_particleManager.IsEmitterActive(emitter))
                g_particleManager.StartEmitter(emitter);
            g_particleManager.UpdateEmitter(dt, emitter);
        }
    }
}

void CLaboratoryDialog::StartPurchaseEffect(const TLabDesc& element) {
    TLabElementRun& run = running[element.name];
    // An artefact can be bought again while its last flight is still running; that flight ends
    // before the new one begins.
    if (run.effect)
        run.effect->Stop();
    run.effect.reset();
    qelSprite* picture = PictureOf(element);
    // Only the animation is skipped without a picture; Buy has already made the purchase.
    if (!picture)
        return;
    // The effect works in view coordinates, which it draws through the view: the laboratory's screen
    // places stay put over a scrolled or zoomed room. A bought element settles at its own place; an
    // artefact flies off towards the inventory.
    IEffectView& view = EffectView();
    const qelVector screen = OnScreen(element.position);
    // For an element that stays, the target equals the starting place, so the picture pops and
    // pulses without travelling.
    const qelVector target = element.artefact ? qelVector(kArtefactFlightX, kArtefactFlightY) : screen;
    run.effect.emplace(picture, kPopScale, 350.5f, 500.0f,
                       element.particle.empty() ? nullptr : element.particle.c_str(), this, &target,
                       kPulseDepth, 255.0f, element.particle_delta.x, element.particle_delta.y, true,
                       999999.0f, 3.0f, false);
    run.effect->position = view.ScreenToView(screen);
    // The burst starts where the picture's middle is: the effect moves its emitter there leaving a trail,
    // which from the emitter's first place would strew the burst across the screen.
    const qelVector middle(screen.x + picture->width * 0.5f + element.particle_delta.x,
                           screen.y + picture->height * 0.5f + element.particle_delta.y);
    g_particleManager.SetEmitterPosition(run.effect->emitter, middle, true);
}

void CLaboratoryDialog::Buy() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    // The price is not compared again here: Update selects an element only when the money it saw
    // covered it.
    if (!selected || !profile)
        return;
    // A copy, so the rest of the purchase does not depend on the selected pointer, which is
    // cleared below.
    const TLabDesc element = *selected;
    CMultiElement* strip = Strip();
    // The chosen item is the strip's pressed one (the element Update took it for); a bought element
    // leaves the offer, an artefact stays to be bought again.
    if (!element.artefact && strip)
        strip->RemoveCurrentElement();
    TPlayerProgress& progress = profile->progress;
    // Paid and counted in the progress together; the one saved file holds both.
    progress.money -= element.money;
    // A missing entry starts from zero, so the first purchase gives 1 and an artefact bought again
    // gives 2.
    ++progress.purchases[element.name];
    if (element.artefact) {
        if (TInventoryItemList* items = GetCurrentInventoryList()) {
            // An artefact already owned raises its count; a new one is added at the end of the
            // list.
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
            // The widget is rebuilt after the list has changed, so that it shows the new count or
            // item.
            if (auto* inventory = dynamic_cast<CMultiElement*>(GetInventoryWidget()))
                inventory->RebuildItems();
        }
        g_SoundManager.PlaySound("buy_shop_artefact", false);
    } else {
        bought.insert(element.name);
        g_SoundManager.PlaySound("buy_shop", false);
    }
    StartPurchaseEffect(element);
    // Saved after money, purchases and inventory have all been changed, so the file does not hold
    // half a purchase.
    profile->SaveGame();
    // A second click before the next Update finds nothing selected and buys nothing.
    selected = nullptr;
    // The purchase may be the last dependency of another element, which joins the list here at
    // once.
    FillList();
}

void CLaboratoryDialog::Render() {
    // Drawn from back to front: background, elements with their particles, then the widgets on
    // top.
    if (background)
        gui::DrawSpriteEx(background, position.x, position.y, 0.0f, 1.0f, 1.0f, nullptr);
    RenderElements();
    CXDialog::Render();
}

void CLaboratoryDialog::RenderElements() {
    IEffectView& view = EffectView();
    for (const TLabDesc& element : description.Objects_Descs) {
        auto found = running.find(element.name);
        TLabElementRun* run = found != running.end() ? &found->second : nullptr;
        if (run && run->effect) {
            // Converted anew each frame, because the view may have scrolled or zoomed since the
            // effect began.
            const qelVector at = view.ScreenToView(OnScreen(element.position));
            run->effect->Render(at.x, at.y, 0.0f, nullptr, 1.0f, 255.0f);
            if (run->effect->IsFinished()) {
                run->effect->Stop();
                run->effect.reset();
            }
        }
        // Decided after a finished effect has been dropped, so the still picture is drawn in that
        // same frame and the element does not blink.
        const bool playing = run && run->effect;
        if (bought.count(element.name) && !playing)
            if (qelSprite* picture = PictureOf(element)) {
                const qelVector at = OnScreen(element.position);
                gui::DrawSpriteEx(picture, at.x, at.y, 0.0f, 1.0f, 1.0f, nullptr);
            }
        // An artefact whose flight has just ended stops here; the next UpdateParticles destroys
        // its emitters.
        if (!run || (!playing && !bought.count(element.name)))
            continue;
        // The emitters may still be missing in the first frame after a purchase, since
        // UpdateParticles makes them; both lengths bound the loop.
        for (size_t i = 0; i < run->emitters.size() && i < element.const_particles.size(); ++i) {
            // Placed again before each drawing, so the particles follow the dialog when its
            // position changes.
            g_particleManager.SetEmitterPosition(
                run->emitters[i], OnScreen(element.const_particles[i].particle_constantly_pos), true);
            g_particleManager.RenderEmitter(run->emitters[i], &kOpaqueByte, false);
        }
    }
}
