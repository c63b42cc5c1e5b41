// CFindObject: the hint and the choice of its target.
#include "games/find_object.h"

#include "controller/game_controller_state.h"
#include "controller/hint_particle.h"
#include "engine/qel_sprite.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/hint_button.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "media/particle_manager.h"
#include "profiles/player_progress.h"
#include "support/shell_state.h"
#include "world/object_desc.h"
#include "world/scene_description.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <memory>

namespace {

bool Hintable(const CWorldObject* o) {
    const TStateHidingObjDesc* state = o->GetCurrentState();
    return state && !state->no_hint;
}

bool IsEmptySprite(const CWorldObject* o) {
    const TStateHidingObjDesc* state = o->GetCurrentState();
    return state && state->sprite == "spt_f-empty";
}

int ActionKind(const TStateHidingObjDesc& state) {
    if (state.mode == "PersDialog")
        return 1;
    if (state.mode == "ToInventory")
        return 2;
    if (state.mode == "Click")
        return 3;
    if (state.mode == "AddToNotepad")
        return 4;
    return 0;
}

} // namespace

CWorldObject* CFindObject::FindHintTarget(CWorldObject** second, int gameN) {
    if (second)
        *second = nullptr;
    std::vector<CWorldObject*> candidates;
    for (auto& [index, field] : g_worldObjectManager.fields)
        if (field.owner == this)
            candidates.insert(candidates.end(), field.objects.begin(), field.objects.end());

    // Listed objects first, in the order of the candidates.
    if (listWidget)
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || !Hintable(o) || IsEmptySprite(o))
                continue;
            for (const CListBoxBaseElement& row : listWidget->rows) {
                auto* listed = static_cast<const THidingObjectDesc*>(row.object);
                if (listed && listed->type == desc->type && IsInVisibleSearchList(desc))
                    return o;
            }
        }

    // Then the scenario actions: a conversation before taking, clicking and noting.
    CWorldObject* best = nullptr;
    int bestKind = 0;
    for (CWorldObject* o : candidates) {
        if (!Hintable(o))
            continue;
        int kind = ActionKind(*o->GetCurrentState());
        if (kind > 0 && (bestKind == 0 || kind < bestKind)) {
            best = o;
            bestKind = kind;
        }
    }
    if (best)
        return best;

    // Then the triggers of sub-games that are hidden-object scenes themselves.
    const TGame* host = record;
    if (gameN != -1 && currentSubLocation)
        host = currentSubLocation->FindGame(gameN);
    if (!host)
        return nullptr;
    for (const TSubGameDesc& entry : host->subgames) {
        if (entry.mini_window)
            continue;
        for (CWorldObject* o : candidates) {
            const TObjectDesc* desc = o->GetDesc();
            if (!desc || o->state_index != entry.state || desc->type != entry.clk_object)
                continue;
            const TGame* target = currentSubLocation ? currentSubLocation->FindGame(entry.game) : nullptr;
            if (!target)
                continue;
            int t = target->game_type;
            if ((!target->Location && (t == 0 || t == 3 || t == 4 || t == 6 || t == 8)) || target->sub_game)
                return o;
        }
    }
    return nullptr;
}

CWorldObject* CFindObject::FindHintTargetNearCentre(int*) {
    return FindHintTarget(nullptr, -1);
}

qelVector CFindObject::HintStartPoint() {
    CButton* button = GetHintButton();
    if (!button)
        return qelVector(-1.0f, -1.0f);
    const qelVector at = button->GetScreenPos(true);
    return at + qelVector(static_cast<float>(button->rect.width) * 0.5f,
                          static_cast<float>(button->rect.height) * 0.5f);
}

namespace {

// Whether a screen point lies on the visible picture.
bool InVisibleSpan(const qelVector& p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(g_screenWidth) &&
           p.y <= static_cast<float>(g_screenHeight);
}

} // namespace

void CFindObject::UseHint() {
    for (auto& hint : hintParticles)
        if (hint) {
            hint->SetPhase(0);
            hint->SetTag(0);
        }
    for (int e : hintEmitters)
        if (e != -1)
            g_particleManager.StopEmitter(e, true);
    hintTarget = nullptr;
    hintSecondTarget = nullptr;
    g_hintInProgress = true;
    if (IsSolved())
        return;
    hintTime = 3.0f;
    hintLookupRunning = true;
    hintInventoryText.clear();
    hintShowFlight = true;
    hintTarget = FindHintTarget(&hintSecondTarget, -1);

    if (hintTarget) {
        // A target off the visible picture gets no flight.
        qelVector first = WorldViewToScreen(hintTarget->GetPosition());
        qelVector last = first;
        if (const TStateHidingObjDesc* state = hintTarget->GetCurrentState(); state && state->sprite_ptr) {
            first = first - qelVector(state->sprite_ptr->hotX, state->sprite_ptr->hotY);
            last = first + qelVector(state->sprite_ptr->width, state->sprite_ptr->height);
        }
        if (!InVisibleSpan(first) && !InVisibleSpan(last)) {
            hintShowFlight = false;
            hintInventoryText.clear();
        }
    }

    const qelVector start = HintStartPoint();
    CWorldObject* targets[2] = {hintTarget, hintSecondTarget};
    for (int i = 0; i < 2; ++i)
        if (targets[i] && hintShowFlight && hintParticles[i]) {
            hintParticles[i]->HintObject(targets[i], &start);
            hintParticles[i]->SetPhase(1);
        }
    if (!hintTarget && !hintInventoryText.empty() && hintParticles[1])
        if (auto* inventory = dynamic_cast<CInventory*>(GetInventoryWidget())) {
            // The hint points at the inventory item that can be used now.
            const qelVector centre = inventory->GetElementCentre(hintInventoryText);
            hintParticles[1]->SetFlight(centre, &start);
            hintParticles[1]->SetPhase(1);
            hintParticles[1]->SetTag(1);
        }
    hintLookupRunning = false;
}
