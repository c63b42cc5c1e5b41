// Copies of the empty-click effect: spawned at the cursor, faded when superseded, removed when done.
#include "media/cursor_trail.h"

#include "engine/qel_vector.h"
#include "media/particle_manager.h"
#include "media/particle_view.h"
#include "modules/particles/mp_manager.h"
#include "schemas/game_params.h"
#include "support/motion.h"

// Keeps a list of running copies of one template emitter. CreateTemplate has to succeed before
// SpawnAtCursor does anything; each spawn sets the older records fading, and Update then removes
// those that have faded out or stopped. Destruction goes through Clear, which deletes the copies
// and the template.
CCursorTrail::~CCursorTrail() {
    Clear();
}

void CCursorTrail::CreateTemplate() {
    if (!g_GameParams.void_click_fx.empty())
        template_ = g_particleManager.CreateEmitter(g_GameParams.void_click_fx.c_str());
}

void CCursorTrail::SpawnAtCursor() {
    if (template_ == -1)
        return;
    EffectView().GetVirtualMousePos(&lastX, &lastY);
    // The older records are marked before the new one is added, so the newest copy alone keeps its
    // full alpha.
    for (auto& record : records_)
        record->fading = true;
    auto record = std::make_unique<TTrailRecord>();
    record->x = lastX;
    record->y = lastY;
    record->emitter = MP_Manager::GetInstance().DuplicateEmitter(template_);
    g_particleManager.SeedCopy(record->emitter, g_GameParams.void_click_fx);
    g_particleManager.StartEmitter(record->emitter);
    records_.push_back(std::move(record));
}

void CCursorTrail::Update(float dt) {
    for (size_t i = 0; i < records_.size();) {
        TTrailRecord& record = *records_[i];
        // Fading takes 255 / 200 = 1.275 s from full alpha. The step is not given dt, which serves
        // only the emitter update below.
        if (record.fading)
            MoveValueTowards(record.alpha, 0.0f, 200.0f);
        if (!g_particleManager.IsEmitterActive(record.emitter) || record.alpha == 0.0f) {
            MP_Manager::GetInstance().DeleteEmitter(record.emitter);
            // The next record moves into slot i, so the loop continues without advancing the
            // index.
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        g_particleManager.UpdateEmitter(dt, record.emitter);
        ++i;
    }
}

void CCursorTrail::Render() {
    for (auto& record : records_) {
        // The stored spawn point is applied at every draw, which holds each copy in place while
        // the cursor moves on.
        g_particleManager.SetEmitterPosition(record->emitter, qelVector(record->x, record->y), true);
        const int alpha = static_cast<int>(record->alpha);
        g_particleManager.RenderEmitter(record->emitter, &alpha, false);
    }
}

void CCursorTrail::Clear() {
    for (auto& record : records_)
        MP_Manager::GetInstance().DeleteEmitter(record->emitter);
    records_.clear();
    g_particleManager.DestroyEmitter(template_);
}
