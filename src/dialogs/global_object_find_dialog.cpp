// The global object found window and its two-second effect.
#include "dialogs/global_object_find_dialog.h"

#include "gui/gui_services.h"
#include "media/particle_manager.h"

CGlobalObjectFindDialog::~CGlobalObjectFindDialog() {
    if (emitter != -1)
        g_particleManager.DestroyEmitter(emitter);
}

void CGlobalObjectFindDialog::Open() {
    CXDialog::Open();
    // The picture is set by the game before the window opens; one set on a picture widget that had none
    // yet still has to be the frame it shows.
    if (CBaseGui* picture = FindChild("Data_Spt");
        picture && !picture->tracks.empty() && picture->currentFrame < 0) {
        picture->currentTrack = 0;
        picture->currentFrame = 0;
    }
    if (emitter != -1)
        g_particleManager.DestroyEmitter(emitter);
    emitter = -1;
}

void CGlobalObjectFindDialog::StartEffect(const std::string& effect, const qelVector& offset) {
    if (emitter != -1)
        g_particleManager.DestroyEmitter(emitter);
    emitter = effect.empty() ? -1 : g_particleManager.CreateEmitter(effect.c_str());
    effectTimer = kEffectTime;
    stopped = false;
    if (emitter == -1)
        return;
    g_particleManager.StartEmitter(emitter);
    g_particleManager.SetEmitterPosition(emitter, position + offset, false);
}

void CGlobalObjectFindDialog::Update(float dt) {
    CXDialog::Update(dt);
    if (emitter == -1)
        return;
    g_particleManager.UpdateEmitter(dt, emitter);
    effectTimer -= dt;
    if (effectTimer <= 0.0f && !stopped) {
        // The particles already out live their life; no new ones come.
        g_particleManager.StopEmitter(emitter, false);
        stopped = true;
    }
    if (stopped && !g_particleManager.IsEmitterActive(emitter))
        g_particleManager.DestroyEmitter(emitter);
}

void CGlobalObjectFindDialog::Render() {
    CXDialog::Render();
    if (CBaseGui* picture = FindChild("Data_Spt")) {
        const qelVector saved = picture->position;
        picture->position = picture->position + position;
        picture->Render();
        picture->position = saved;
    }
    if (emitter != -1) {
        const int alpha = static_cast<int>(dialogAlpha);
        g_particleManager.RenderEmitter(emitter, &alpha, false);
    }
}
