// The location map dialog's drawing: the map, its spots in their looks, the ways between rooms, the hovered
// spot's caption, the hint overlay and the fade.
#include "dialogs/global_map_dialog.h"

#include "controller/play_state.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "media/animation_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"

#include <string>

namespace {

// The alpha of a fully opaque animation draw.
const float kOpaqueAlpha = 255.0f;

} // namespace

void CGlobalMapHidingDialog::Render() {
    CXDialog::Render();
    if (!visible)
        return;
    std::wstring text;
    // A card shown over the map (why a spot is locked, that a room is searched) takes the pointer: the spot
    // last under it keeps neither its hover look, its caption nor the hand cursor while the card is up.
    const bool onTop = GetTopDialog() == this;
    for (size_t i = 0; i < room.location.size() && i < spotStates.size(); ++i) {
        const TGlobalMapSub& spot = room.location[i];
        const TGlobalMapSpotState state = EffectiveSpotState(i);
        const bool isHovered = onTop && static_cast<int>(i) == hovered;
        if (state.emotionOk) {
            qelSprite* look = state.looks[LocationLook(state, isHovered)];
            if (!look)
                look = state.looks[LOOK_GENERAL];
            gui::DrawSpriteEx(look, spot.position.x, spot.position.y, 0.0f, 1.0f, 0.0f, nullptr);
            if (state.finished && finishSprite)
                gui::DrawSpriteEx(finishSprite, spot.position.x, spot.position.y, 0.0f, 1.0f, 0.0f, nullptr);
        }
        if (i < spotEmitters.size() && spotEmitters[i] != -1)
            g_particleManager.RenderEmitter(spotEmitters[i], nullptr, false);
        if (isHovered) {
            gui::SelectCursor(gui::FindCursor("spt_cursor_hand"));
            if (state.emotionOk && !state.finished) {
                text = state.description;
                if (!state.extraText.empty())
                    text += L" " + state.extraText;
            }
        }
    }
    if (descName)
        descName->SetText(text);
    for (size_t i = 0; i < wayEmitters.size() && i < transitionEnabled.size(); ++i)
        if (transitionEnabled[i] && wayEmitters[i] != -1)
            g_particleManager.RenderEmitter(wayEmitters[i], nullptr, false);
    for (const TLevelSprite& sprite : levelSprites)
        gui::DrawSpriteEx(sprite.sprite, sprite.coord.x, sprite.coord.y, 0.0f, 1.0f, 0.0f, nullptr);
    if (arrowAnimation != -1) {
        bool hasState = false;
        TProfile* profile = g_ProfileManager.GetCurrentProfile();
        const int level =
            profile ? GetGlobalMapLevel(profile->progress, g_PlayState.currentPlayer, &hasState) : -1;
        const qelVector arrow = GetGlobalMapArrowPos(level);
        g_AnimationManager.RenderAnimation(arrowAnimation, arrow.x, arrow.y, 0.0f, nullptr, &kOpaqueAlpha);
    }
    if (hintAnimation != -1)
        g_AnimationManager.RenderAnimation(hintAnimation, g_GameParams.pos_anim_hint.x,
                                           g_GameParams.pos_anim_hint.y, 0.0f, nullptr, &kOpaqueAlpha);
    if (levelMovie)
        levelMovie->Render();
    if (hintOverlay) {
        hintShade.alpha = hintOverlayAlpha;
        hintShade.Render();
        qelVector at;
        if (currentAnimation != -1 && CurrentLocationPos(&at))
            g_AnimationManager.RenderAnimation(currentAnimation, at.x, at.y, 0.0f, nullptr, &kOpaqueAlpha);
        if (hintSprite)
            gui::DrawSpriteEx(hintSprite, g_GameParams.pos_spt_hint.x, g_GameParams.pos_spt_hint.y, 0.0f,
                              1.0f, 0.0f, nullptr);
    }
    fade.Render();
}
