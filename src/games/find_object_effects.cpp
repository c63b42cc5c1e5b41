// CFindObject: the per-frame effects of the game (misclick effect, hint flights) and their drawing.
#include "games/find_object.h"

#include "controller/game_controller_state.h"
#include "controller/hint_behavior_manager.h"
#include "controller/hint_particle.h"
#include "engine/qel_impl.h"
#include "games/sub_location_conditions.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/text_format.h"
#include "support/view_transform.h"
#include "world/object_desc.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_view.h"

#include <cstdlib>

void CFindObject::UpdateEffects(float dt) {
    CBaseGame::UpdateEffects(dt);
    if (g_misclickEmitter != -1)
        g_particleManager.UpdateEmitter(dt, g_misclickEmitter);
    bool flying = false;
    for (auto& hint : hintParticles)
        if (hint && hint->GetPhase() != 0) {
            hint->Update(dt);
            flying = true;
        }
    if (flying)
        hintTime -= dt;
}

void CFindObject::RenderEffects() {
    if (g_misclickEmitter != -1)
        g_particleManager.RenderEmitter(g_misclickEmitter, nullptr, false);
    if (endEmitter != -1)
        g_particleManager.RenderEmitter(endEmitter, nullptr, false);
    RenderAttachedSprites();
}

void CFindObject::RenderAttachedSprites() {
    CBaseGame::RenderAttachedSprites();
    for (auto& hint : hintParticles)
        if (hint && hint->GetPhase() != 0)
            hint->Render();
}
