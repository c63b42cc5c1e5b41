// Background music of the sound manager: the cross-fade of the two music channels, the choice of the
// next location track and the loader thread that loads and starts it while the frame loop goes on.
#include "media/sound_manager.h"

#include "engine/qel.h"
#include "platform/clock.h"
#include "support/motion.h"

void CSoundManager::Update(float dt) {
    if (host_ && host_->IsMenuDialogVisible())
        return;
    bool ready;
    {
        CSoundLockGuard guard;
        ready = musicTrackReady_;
    }
    // On frames of a fixed step the loader is waited for, so the track starts at the same frame in every
    // run rather than whenever the thread happened to finish.
    if (musicThread_.joinable() && (ready || platform::CurrentClock().FollowsFrames())) {
        musicThread_.join();
        CSoundLockGuard guard;
        ready = musicTrackReady_;
    }
    TSoundVolumes volumes;
    const bool profile = host_ && host_->GetProfileVolumes(volumes);
    if ((ready || !musicThread_.joinable()) && profile) {
        // No loader runs here, so the second channel is stable; the lock is taken all the same.
        const int next = GetNextMusicChannel();
        Qel* qel = Engine();
        const bool sounding = next != 0 && qel &&
                              (qel->Channel_IsPlaying(static_cast<HCHANNEL>(next)) ||
                               qel->Channel_IsPaused(static_cast<HCHANNEL>(next)));
        if (!sounding) {
            nextTrackCountdown -= dt;
            std::string track;
            if (nextTrackCountdown < 0.0f && ChooseNextMusicTrack(track, nextTrackCountdown)) {
                UnloadMusicTrack();
                {
                    CSoundLockGuard guard;
                    musicTrackReady_ = false;
                    currentMusicTrack_ = track;
                }
                // The thread gets its own copy of the name, so a scene that registers other music
                // before the thread has taken the lock cannot change what it loads.
                musicThread_ = std::thread(&CSoundManager::MusicLoaderThread, this, track);
                // On frames of a fixed step the track starts within the frame that chose it: the sound
                // library moves its channels on by the frame clock, and a loader still running when the
                // next frame moves the clock on would start the track a frame later in some runs. It would
                // then end, and the next track be drawn from the game's random sequence, at another frame.
                if (platform::CurrentClock().FollowsFrames())
                    musicThread_.join();
            }
        }
    }
    ReleaseFinishedSounds();
    UpdateMusicFade(dt);
    UpdateFadeOuts(dt);
}

void CSoundManager::MusicLoaderThread(CSoundManager* manager, std::string track) {
    CSoundLockGuard guard;
    manager->nextMusicChannel = manager->PlayEffect(track.c_str(), false, 0, false);
    manager->musicTrackReady_ = true;
}

void CSoundManager::UpdateMusicFade(float) {
    TSoundVolumes volumes;
    if (!host_ || !host_->GetProfileVolumes(volumes))
        return;
    // The frame callback and the scene manager both ask for a fade step; the fader moves once a frame.
    if (Qel* qel = Engine()) {
        const float stamp = qel->Timer_GetTime(0);
        if (stamp == lastFadeStamp_)
            return;
        lastFadeStamp_ = stamp;
    }
    const float speed = host_->GetTopDialogName() == "setting_dialog" ? 300.0f : 30.0f;
    const float target = musicChannelActive ? static_cast<float>(volumes.music) : 0.0f;
    MoveFloatTowards(&musicFader, target, speed);
    const int first = musicChannel;
    const int next = GetNextMusicChannel();
    const int firstVolume = static_cast<int>(musicFader);
    SetChannelVolume(first, firstVolume);
    SetChannelVolume(next, volumes.music - firstVolume);
}

void CSoundManager::UnloadMusicTrack() {
    CSoundLockGuard guard;
    auto sample = samples.find(currentMusicTrack_);
    if (sample != samples.end() && sample->second != 0) {
        if (Qel* qel = Engine())
            qel->Effect_Close(sample->second);
        sample->second = 0;
    }
    currentMusicTrack_.clear();
    nextMusicChannel = 0;
}

int CSoundManager::GetNextMusicChannel() {
    CSoundLockGuard guard;
    return nextMusicChannel;
}

void CSoundManager::PauseNextMusic() {
    const int next = GetNextMusicChannel();
    PauseChannel(next);
}

void CSoundManager::SwitchMusicChannel(int channel) {
    PauseChannel(switchedMusicChannel);
    if (channel == -1)
        return;
    switchedMusicChannel = channel;
    ResumeChannel(channel);
}

bool CSoundManager::ChooseNextMusicTrack(std::string& name, float& pause) {
    name.clear();
    pause = 0.0f;
    std::vector<std::string> tracks;
    std::vector<float> pauses;
    if (host_)
        host_->GetLocationMusic(tracks, pauses);
    std::vector<std::pair<std::string, float>> candidates;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const float trackPause = i < pauses.size() ? pauses[i] : 0.0f;
        if (tracks.size() > 1 && tracks[i] == g_lastMusicTrack)
            continue;
        candidates.emplace_back(tracks[i], trackPause);
    }
    if (candidates.empty())
        return false;
    int k = 0;
    if (Qel* qel = Engine())
        k = qel->Random_NextInt(0, static_cast<int>(candidates.size()) - 1);
    if (k < 0 || k >= static_cast<int>(candidates.size()))
        k = 0;
    name = candidates[static_cast<size_t>(k)].first;
    g_lastMusicTrack = name;
    pause = candidates[static_cast<size_t>(k)].second;
    return true;
}

int CSoundManager::StartSceneMusic(const char* name, bool loop, bool first) {
    UnloadMusicTrack();
    musicChannelActive = first;
    TSoundVolumes volumes;
    GetVolumes(volumes);
    const int channel = PlayEffect(name, loop, volumes.music, true);
    {
        CSoundLockGuard guard;
        if (first)
            musicChannel = channel;
        else
            nextMusicChannel = channel;
        currentMusicTrack_ = name ? name : "";
    }
    return channel;
}

void CSoundManager::SetCurrentMusicTrack(const std::string& name) {
    CSoundLockGuard guard;
    currentMusicTrack_ = name;
}

std::string CSoundManager::GetCurrentMusicTrack() {
    CSoundLockGuard guard;
    return currentMusicTrack_;
}

bool CSoundManager::IsMusicTrackReady() {
    CSoundLockGuard guard;
    return musicTrackReady_;
}
