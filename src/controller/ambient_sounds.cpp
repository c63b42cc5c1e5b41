// Ambient sounds of the running game.
#include "controller/ambient_sounds.h"

#include "engine/qel.h"
#include "schemas/locations.h"
#include "support/text_format.h"

void IAmbientPlayer::Start(TSoundDesc& sound) {
    sound.Start();
}
void IAmbientPlayer::Update(TSoundDesc& sound, float dt) {
    sound.Update(dt);
}
bool IAmbientPlayer::IsActive(TSoundDesc& sound) {
    return sound.IsActive();
}
void IAmbientPlayer::Stop(TSoundDesc& sound) {
    // Handed over to the sound manager, the game's sounds fade out rather than break off.
    sound.StopShot(true);
    sound.StopLoop(true);
}

IAmbientPlayer& CAmbientSounds::Player() {
    static IAmbientPlayer standard;
    return player ? *player : standard;
}

void CAmbientSounds::Update(float dt) {
    if (!game)
        return;
    TSoundArray& set = game->SoundsBack;
    const int count = static_cast<int>(set.sounds.size());
    waitTimer -= dt;
    if (set.play_all) {
        for (TSoundDesc& sound : set.sounds) {
            Player().Update(sound, dt);
            if (!Player().IsActive(sound))
                Player().Start(sound);
        }
        return;
    }
    if (playing) {
        if (index >= 0 && index < count) {
            TSoundDesc& sound = set.sounds[static_cast<std::size_t>(index)];
            Player().Update(sound, dt);
            if (!Player().IsActive(sound)) {
                playing = false;
                index = -1;
            }
        }
        return;
    }
    if (waitTimer < 0.0f && index >= 0 && index < count) {
        Player().Start(set.sounds[static_cast<std::size_t>(index)]);
        playing = true;
    }
    if (count > 0 && index == -1) {
        waitTimer = RandomFloat(set.min_limit_time, set.max_limit_time);
        index = RandomInt(0, count - 1);
    }
}

void CAmbientSounds::Stop() {
    if (game)
        for (TSoundDesc& sound : game->SoundsBack.sounds)
            Player().Stop(sound);
    game = nullptr;
    index = -1;
    // The stopped sound no longer plays: left set, the flag would wait for ever on a sound that is gone,
    // and the next game's set (a loop ends only here) would never start.
    playing = false;
}
