// The per-frame update of a scripted movie: the duration model (actions last coeff seconds and values are
// interpolated) and the speed model (values move towards their targets at coeff).
#include "media/movie_player.h"

#include "media/game_services.h"
#include "media/movie_layer_media.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/pointer_input.h"

namespace {

// Moves one value towards a target as a point on the x axis scaled by the factor; true while moving.
bool FadeValue(float& value, float target, float speed, float factor) {
    // Speed counts in scaled units, so a step of 30 with factor 10 changes the value by 3.
    // Dividing by the factor afterwards brings the value back to its own range.
    qelVector point(value * factor, 0.0f);
    qelVector goal(target * factor, 0.0f);
    bool moving = MovePointTowards(&point, &goal, speed);
    value = point.x / factor;
    return moving;
}

constexpr float kAlphaFactor = 10.0f;
// Rotation and scale are small numbers, so their speeds count in thousandths: a coeff of 500
// stands for 0.5.
constexpr float kTurnFactor = 1000.0f;

// start + (target - start) * percent / 100, along the normalised direction as the design forms it.
qelVector Interpolate(const qelVector& start, const qelVector& target, float percent) {
    qelVector delta = target - start;
    float distance = delta.Length();
    // Equal points have no direction to normalise, so this case has to leave first.
    if (distance == 0.0f)
        return start;
    qelVector direction = delta;
    direction.Normalize();
    // From (0, 0) to (30, 40) at 50 percent the distance is 50, the direction (0.6, 0.8) and along
    // 25, which gives (15, 20). The percentage is not limited here.
    float along = distance * percent / 100.0f;
    return qelVector(start.x + direction.x * along, start.y + direction.y * along);
}

} // namespace

// The choice also decides what an action's coeff means: seconds in the duration model, a speed in
// the other. Only the duration model handles the first-update effects, layer sounds, the exclusive
// movie and clicks.
void CVarlinMovie::Update(float dt) {
    if (g_GameParams.last_movie_system)
        UpdateBySpeed(dt);
    else
        UpdateByDuration(dt);
}

// Restores the three positions only. Rotation, scale and the state of the actions are left to the
// caller.
void CVarlinMovie::ResetLayerForLoop(TVarlinMovieLayer& layer) {
    layer.position = layer.initialPosition;
    layer.fxPosition = layer.initialFxPosition;
    layer.animPosition = layer.initialAnimPosition;
}

void CVarlinMovie::UpdateByDuration(float dt) {
    // Runs once per object, and Start does not clear the flag. A restart therefore neither fires
    // the begin event again nor lowers the music twice, which would overwrite the saved volume
    // with the reduced one.
    if (!firstUpdateDone_) {
        firstUpdateDone_ = true;
        IGameServices* game = GetGameServices();
        toolbarLocked_ = declaration_ && declaration_->hide_gui_element;
        if (toolbarLocked_ && game)
            game->LockToolbar(true);
        unsigned reduce = declaration_ ? declaration_->volume_back_music_reduce : 0;
        unsigned volume = 0;
        if (reduce != 0 && game && game->GetMusicVolume(&volume)) {
            // Saved before the change so that the destructor can restore it. A volume of 80 with a
            // reduction of 50 becomes 80 - 4000 / 100 = 40.
            savedMusicVolume_ = volume;
            musicReduced_ = true;
            game->SetMusicVolume(volume - (reduce * volume) / 100);
        }
        if (game)
            game->FireStateEvent(kMovieEventBegin, name_, std::string());
        if (declaration_ && declaration_->top_video)
            g_exclusiveMovie = this;
    }
    // Comes after the first-update block, so a movie held back here has already fired its begin
    // event and applied its effects.
    if (g_exclusiveMovie) {
        if (g_exclusiveMovie != this)
            return;
        // Lets the other movies go on shortly before this one ends: with a life time of 10, once
        // the clock has passed 9.5.
        if (clock_ > lifeTime_ - 0.5f)
            g_exclusiveMovie = nullptr;
    }
    if (finished_ && !(flags_ & kFlagRestart))
        return;
    // Handled before the clock advances, so a click that sends the movie to its end takes effect
    // in this same update.
    if (declaration_ && declaration_->Click_to_continue && engine_ && FramePointer().released)
        ClickToContinue();
    // Combined with the old value so that a movie without the wish does not cancel another's.
    g_hideMovieCloseButtons = g_hideMovieCloseButtons || hideButtonClose_;
    finished_ = false;
    clock_ += dt;
    // Past its life time the movie ends at once with fastStop_. Otherwise it keeps updating while
    // alpha_ fades, and finishes when the fade stops moving.
    if (clock_ >= lifeTime_) {
        if (fastStop_)
            finished_ = true;
        else if (!FadeValue(alpha_, 0.0f, 10.0f, kAlphaFactor))
            finished_ = true;
    }
    for (TVarlinMovieLayer& layer : layers_) {
        // The layer's share of this frame: all of it for a running layer, less for one that
        // becomes enabled below.
        float d = dt;
        if (layer.enabled && !layer.disabled) {
            // The flag keeps the sound from being started on every frame. As the layer is enabled
            // further down, its sound begins one update later.
            if (!layer.soundStarted) {
                movie_media::StartSound(layer.sound);
                layer.soundStarted = true;
            }
            movie_media::UpdateSound(layer.sound, dt);
        }
        movie_media::UpdateEmitter(dt, layer.particle);
        if (layer.animation == -1 && !layer.animationName.empty())
            layer.animation = movie_media::StartAnimation(layer.animationName, layer.anim_loop);
        // If the layer is not disabled and its wait is already over, the start block below opens
        // and plays the video again in this same pass.
        if (layer.video->IsClosed())
            layer.enabled = false;
        if (layer.enabled && !layer.disabled) {
            movie_media::UpdateAnimation(layer.animation, dt);
            layer.video->Update(dt);
        }
        // A looping layer goes back to its initial positions with a new life and resumes in the
        // next update. Any other one fades out, which Render keeps showing until alpha is zero.
        if (layer.disabled) {
            if (layer.loop) {
                ResetLayerForLoop(layer);
                layer.alive = 0.0f;
                layer.disabled = false;
            } else {
                FadeValue(layer.alpha, 0.0f, layer.alpha_disable_coeff, kAlphaFactor);
            }
            continue;
        }
        if (!layer.enabled) {
            layer.waited += dt;
            if (layer.waited < layer.enable_time)
                continue;
            if (!layer.videoName.empty()) {
                OpenLayerVideo(layer, nullptr);
                layer.video->SetLoop(layer.loop);
                layer.video->SetAlphaMaskSprite(layer.maskSprite.get());
            }
            layer.enabled = true;
            if (!layer.video->IsPlaying())
                layer.video->Play();
            // Only the time since the layer was due counts. If waited reaches 1.05 with an
            // enable_time of 1.0, d is 0.05, so start times do not depend on the frame length.
            d = layer.waited - layer.enable_time;
        }
        FadeValue(layer.alpha, layer.max_alpha, layer.alpha_enable_coeff, kAlphaFactor);
        layer.alive += d;
        if (layer.alive >= layer.life_time) {
            // The enabled flag stays set, because Render needs it to draw the fade-out.
            layer.disabled = true;
            movie_media::StopSound(layer.sound);
            continue;
        }
        StepActionsByDuration(layer, d);
    }
    // Done after the loop, when every layer has been stepped. Start clears finished_, so a
    // restarting movie with a declaration does not report itself finished after the update.
    if (finished_ && (flags_ & kFlagRestart))
        Start(false);
}

// Actions of different types run side by side, while those of one type run in list order. An
// unfinished action sets its type's block flag, which holds back the later ones for this step.
void CVarlinMovie::StepActionsByDuration(TVarlinMovieLayer& layer, float d) {
    bool blockMove = false, blockRotate = false, blockScale = false;
    bool allDone = true;
    for (TVarlinMovieAction& action : layer.actions) {
        if (action.done)
            continue;
        if (!action.started) {
            action.waited += d;
            if (action.waited < action.on_time)
                continue;
            action.started = true;
            action.startPosition = layer.position;
            action.startFxPosition = layer.fxPosition;
            action.startAnimPosition = layer.animPosition;
            action.startRotation = layer.rotation;
            action.startScale = layer.scale;
        }
        // An action of no length reaches its target at once instead of dividing by zero.
        float percent = action.coeff > 0.0f ? action.elapsed / action.coeff * 100.0f : 100.0f;
        // Stays null for an unrecognised type. Its elapsed time then never grows, so with a
        // positive coeff it never finishes and keeps the layer from looping.
        bool* blocker = nullptr;
        if (action.type == "move") {
            blocker = &blockMove;
            if (blockMove) {
                action.waited = action.on_time;
                continue;
            }
            action.elapsed += d;
            layer.position = Interpolate(action.startPosition, action.targetPosition, percent);
            layer.fxPosition = Interpolate(action.startFxPosition, action.targetFxPosition, percent);
            layer.animPosition = Interpolate(action.startAnimPosition, action.targetAnimPosition, percent);
        } else if (action.type == "rotate") {
            blocker = &blockRotate;
            if (blockRotate) {
                action.waited = action.on_time;
                continue;
            }
            action.elapsed += d;
            layer.rotation =
                action.startRotation + (action.targetRotation - action.startRotation) * percent / 100.0f;
        } else if (action.type == "scale") {
            blocker = &blockScale;
            if (blockScale) {
                action.waited = action.on_time;
                continue;
            }
            action.elapsed += d;
            layer.scale = action.startScale + (action.targetScale - action.startScale) * percent / 100.0f;
        }
        if (action.coeff <= action.elapsed) {
            action.done = true;
            // A later action of this type may have started while it was blocked and recorded a
            // value from the middle of this one. Giving it the current value lets it continue from
            // here without a jump.
            for (TVarlinMovieAction& other : layer.actions) {
                if (!blocker) {
                    break;
                } else if (blocker == &blockMove) {
                    other.startPosition = layer.position;
                    other.startFxPosition = layer.fxPosition;
                    other.startAnimPosition = layer.animPosition;
                } else if (blocker == &blockRotate) {
                    other.startRotation = layer.rotation;
                } else {
                    other.startScale = layer.scale;
                }
            }
        }
        if (!action.done) {
            allDone = false;
            if (blocker)
                *blocker = true;
        }
    }
    // Also true for an empty action list, so a looping layer without actions is reset on every
    // step, which changes nothing because nothing moved it.
    if (allDone && layer.loop) {
        ResetLayerForLoop(layer);
        layer.rotation = 0.0f;
        layer.scale = 1.0f;
        for (TVarlinMovieAction& action : layer.actions) {
            // The waited time is kept, so an on_time that has already passed is not waited for
            // again in later rounds.
            action.started = false;
            action.done = false;
            action.elapsed = 0.0f;
        }
    }
}

void CVarlinMovie::UpdateBySpeed(float dt) {
    if (finished_ && !(flags_ & kFlagRestart))
        return;
    finished_ = false;
    clock_ += dt;
    if (clock_ >= lifeTime_) {
        if (fastStop_)
            finished_ = true;
        else if (!FadeValue(alpha_, 0.0f, 2.0f, kAlphaFactor))
            finished_ = true;
    }
    for (TVarlinMovieLayer& layer : layers_) {
        // Emitter, animation and video advance here for waiting and disabled layers as well.
        movie_media::UpdateEmitter(dt, layer.particle);
        movie_media::UpdateAnimation(layer.animation, dt);
        layer.video->Update(dt);
        // The loop flag does not revive a disabled layer in this model; it only repeats the
        // actions during the layer's life.
        if (layer.disabled) {
            FadeValue(layer.alpha, 0.0f, layer.alpha_disable_coeff, kAlphaFactor);
            continue;
        }
        if (!layer.enabled) {
            layer.waited += dt;
            if (layer.waited < layer.enable_time)
                continue;
            layer.enabled = true;
        }
        FadeValue(layer.alpha, layer.max_alpha, layer.alpha_enable_coeff, kAlphaFactor);
        layer.alive += dt;
        if (layer.alive >= layer.life_time) {
            layer.disabled = true;
            continue;
        }
        StepActionsBySpeed(layer, dt);
    }
    if (finished_ && (flags_ & kFlagRestart))
        Start(false);
}

// The first started but unfinished action stops the pass, whatever its type. Actions behind it do
// not count their on_time meanwhile, whereas one that is still waiting lets later ones go ahead.
void CVarlinMovie::StepActionsBySpeed(TVarlinMovieLayer& layer, float dt) {
    bool running = true;
    for (TVarlinMovieAction& action : layer.actions) {
        if (!running)
            break;
        if (action.done)
            continue;
        if (!action.started) {
            action.waited += dt;
            if (action.waited < action.on_time)
                continue;
            action.started = true;
        }
        if (action.type == "move") {
            // Only the layer's own position decides when the move is done. BuildLayer gave the
            // other two targets the same displacement, so all three cover equal distances from
            // their initial places.
            action.done = !MovePointTowards(&layer.position, &action.targetPosition, action.coeff);
            MovePointTowards(&layer.fxPosition, &action.targetFxPosition, action.coeff);
            MovePointTowards(&layer.animPosition, &action.targetAnimPosition, action.coeff);
        } else if (action.type == "rotate") {
            action.done = !FadeValue(layer.rotation, action.targetRotation, action.coeff, kTurnFactor);
        } else if (action.type == "scale") {
            action.done = !FadeValue(layer.scale, action.targetScale, action.coeff, kTurnFactor);
        }
        if (!action.done)
            running = false;
    }
    if (running && layer.loop) {
        ResetLayerForLoop(layer);
        layer.rotation = 0.0f;
        layer.scale = 1.0f;
        // The actions stay started, so later rounds skip their delays. No start values are needed,
        // since each step moves from the current value.
        for (TVarlinMovieAction& action : layer.actions)
            action.done = false;
    }
}
