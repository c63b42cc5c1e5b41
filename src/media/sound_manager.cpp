// The sound manager: settings file, named sounds with their volume groups, lazily loaded samples,
// one-shot bookkeeping, fade-outs; and the sound descriptions that objects and scenes play through it.
#include "media/sound_manager.h"

#include "engine/mutex.h"
#include "engine/qel.h"
#include "schemas/game_params.h"
#include "schemas/shared_values.h"
#include "support/data_xml.h"
#include "support/motion.h"

#include <tinyxml.h>

#include <cstdlib>
#include <vector>

// Plays sounds by name and keeps track of the channels they run on. The settings file fills the
// maps of samples, files and groups; PlaySound picks a volume by group, and PlayEffect opens the
// sample if needed and records the channel. Later calls find a channel's sound again through
// channelsBySound. UpdateFadeOuts and ReleaseFinishedSounds have to be called repeatedly to
// advance fades and free ended one-shots. Load comes first, since it supplies the engine reference
// and the lock. TSoundDesc sits on top and times looped, single or repeating plays.
CSoundManager g_SoundManager;
CMutex* g_soundLock = nullptr;
std::string g_lastMusicTrack;

namespace {

constexpr const char* kSettingsFile = "Data/Scripts/Sounds/SettingsSounds.xml";

// A missing element and an empty one both give null, so callers need a single test.
const char* NonEmptyChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
        return nullptr;
    const char* text = child->GetText();
    return (text && *text) ? text : nullptr;
}

HCHANNEL AsHandle(int channel) {
    return static_cast<HCHANNEL>(channel);
}

} // namespace

// The guard keeps its own copy of the pointer, so it unlocks exactly what it locked. One made
// before the lock exists does nothing at either end.
CSoundLockGuard::CSoundLockGuard() : lock_(g_soundLock) {
    if (lock_)
        lock_->Lock();
}

CSoundLockGuard::~CSoundLockGuard() {
    if (lock_)
        lock_->Unlock();
}

// Destroying a std::thread that is still joinable ends the program, so the loader is waited for.
CSoundManager::~CSoundManager() {
    if (musicThread_.joinable())
        musicThread_.join();
}

Qel* CSoundManager::Engine() {
    return qel_.Get();
}

void CSoundManager::Load() {
    if (!qel_)
        qel_ = EngineRef();
    // A repeated Load keeps the existing lock.
    if (!g_soundLock) {
        g_soundLock = CreateMutexWin();
        if (g_soundLock)
            g_soundLock->Init();
    }
    ReadSettingsFile(kSettingsFile);
}

bool CSoundManager::ReadSettingsFile(const char* path) {
    {
        // The samples go before the file is read. PlayEffect looks names up there, so after a
        // failed read no sound can be played by name.
        CSoundLockGuard guard;
        samples.clear();
    }
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "Settings")
        return false;
    for (const TiXmlElement* item = root->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        const char* name = NonEmptyChildText(item, "Name");
        const char* value = NonEmptyChildText(item, "Value");
        if (!name || !value)
            continue;
        uint32_t sample = 0;
        // Only this sound is opened at once. The others keep sample 0, which means "not loaded",
        // until PlayEffect needs them.
        if (std::string(name) == "DefaultBackMusic" && qel_)
            sample = qel_->Effect_OpenSample(value);
        CSoundLockGuard guard;
        samples[name] = sample;
        soundFiles[name] = value;
        // A sound without a group gets no entry here, and GetSoundGroup reports 0 for it.
        if (const char* group = NonEmptyChildText(item, "Group"))
            soundGroups[name] = std::atoi(group);
    }
    return true;
}

bool CSoundManager::GetVolumes(TSoundVolumes& volumes) {
    // The result tells a profile's volumes from the defaults. PlaySound takes either, while
    // FadeOutChannel goes on only with a profile.
    if (host_ && host_->GetProfileVolumes(volumes))
        return true;
    const TDefSettings& defaults = g_GameParams.default_settings;
    volumes.music = defaults.music_volume;
    volumes.sound = defaults.sound_volume;
    volumes.effects = defaults.sound_effects_volume;
    volumes.environment = defaults.sound_envirinment_volume;
    volumes.voice = defaults.sound_voice_volume;
    return false;
}

int CSoundManager::PlaySound(const char* name, bool loop) {
    if (!name)
        return -1;
    TSoundVolumes volumes;
    GetVolumes(volumes);
    int volume = volumes.sound;
    auto group = soundGroups.find(name);
    if (group != soundGroups.end()) {
        // No group, or one outside 1 to 4, keeps the plain sound volume. Music gets its own volume
        // here, unlike in SettledGroupVolume.
        switch (group->second) {
        case 1:
            volume = volumes.effects;
            break;
        case 2:
            volume = volumes.environment;
            break;
        case 3:
            volume = volumes.voice;
            break;
        case 4:
            volume = volumes.music;
            break;
        default:
            break;
        }
    }
    return PlayEffect(name, loop, volume, true);
}

// Returns -1 for a null or unknown name, 0 when no channel was obtained, and otherwise the
// channel.
int CSoundManager::PlayEffect(const char* name, bool loop, int volume, bool onlyFree) {
    if (!name)
        return -1;
    // Held through the open, the play and the bookkeeping, so ReleaseFinishedSounds on another
    // thread cannot close the sample in between.
    CSoundLockGuard guard;
    auto sample = samples.find(name);
    if (sample == samples.end())
        return -1;
    Qel* qel = Engine();
    // If the open yields 0, the sound still counts as not loaded and the next play tries again.
    if (sample->second == 0 && qel)
        sample->second = qel->Effect_OpenSample(soundFiles[name].c_str());
    int channel = 0;
    if (qel) {
        channel = static_cast<int>(qel->Effect_PlayLooping(sample->second, loop, volume, onlyFree));
        // The first attempt follows the caller's onlyFree; if that yields no channel, the second
        // drops the restriction.
        if (channel == 0)
            channel = static_cast<int>(qel->Effect_PlayLooping(sample->second, loop, volume, false));
    }
    // Loops are left out of this list, which ReleaseFinishedSounds uses to decide when a sample
    // can be closed.
    if (channel != 0 && !loop)
        oneShotChannels[name].push_back(channel);
    if (channel != 0)
        ++playsBySound[name];
    channelsBySound[name].insert(channel);
    return channel;
}

void CSoundManager::StopChannel(int channel) {
    CSoundLockGuard guard;
    // Once the channel is out of every set, its number no longer leads back to a sound. Its
    // oneShotChannels entry stays until ReleaseFinishedSounds finds it ended.
    for (auto& entry : channelsBySound)
        entry.second.erase(channel);
    if (Qel* qel = Engine())
        qel->Channel_Stop(AsHandle(channel));
}

void CSoundManager::PauseChannel(int channel) {
    if (Qel* qel = Engine())
        qel->Channel_Pause(AsHandle(channel));
}

void CSoundManager::ResumeChannel(int channel) {
    if (Qel* qel = Engine())
        qel->Channel_Resume(AsHandle(channel));
}

void CSoundManager::SetChannelVolume(int channel, int volume) {
    if (Qel* qel = Engine())
        qel->Channel_SetVolume(AsHandle(channel), volume);
}

int CSoundManager::GetChannelVolume(int channel) {
    Qel* qel = Engine();
    return qel ? qel->Channel_GetVolume(AsHandle(channel)) : -1;
}

bool CSoundManager::IsChannelPlaying(int channel) {
    Qel* qel = Engine();
    return qel && channel != -1 && qel->Channel_IsPlaying(AsHandle(channel));
}

bool CSoundManager::IsChannelPaused(int channel) {
    Qel* qel = Engine();
    return qel && channel != -1 && qel->Channel_IsPaused(AsHandle(channel));
}

float CSoundManager::GetChannelProgress(int channel) {
    if (channel == -1)
        return -1.0f;
    Qel* qel = Engine();
    if (!qel)
        return -1.0f;
    const float length = qel->Channel_GetLength(AsHandle(channel));
    const float position = qel->Channel_GetPosition(AsHandle(channel));
    // A percentage: position 10 in a length of 40 gives 25.
    return position * 100.0f / length;
}

bool CSoundManager::IsSoundPlaying(const char* name) {
    if (!name)
        return false;
    CSoundLockGuard guard;
    auto entry = channelsBySound.find(name);
    if (entry == channelsBySound.end())
        return false;
    Qel* qel = Engine();
    if (!qel)
        return false;
    for (int channel : entry->second)
        if (qel->Channel_IsPlaying(AsHandle(channel)))
            return true;
    return false;
}

const char* CSoundManager::GetSoundFile(const char* name) {
    if (!name)
        return nullptr;
    auto entry = soundFiles.find(name);
    return entry == soundFiles.end() ? nullptr : entry->second.c_str();
}

std::string CSoundManager::GetSoundNameOfChannel(int channel) {
    CSoundLockGuard guard;
    // Should several sounds list the channel, the first in name order wins. An empty result leads
    // to group 0 and so to the plain sound volume.
    for (const auto& entry : channelsBySound)
        if (entry.second.count(channel))
            return entry.first;
    return std::string();
}

int CSoundManager::GetSoundGroup(const std::string& name) {
    auto entry = soundGroups.find(name);
    return entry == soundGroups.end() ? 0 : entry->second;
}

namespace {

// The volume that re-applied settings and fade-outs give a group: music (4) counts as a plain sound.
int SettledGroupVolume(int group, int sound, int effects, int environment, int voice) {
    switch (group) {
    case 1:
        return effects;
    case 2:
        return environment;
    case 3:
        return voice;
    default:
        return sound;
    }
}

} // namespace

void CSoundManager::UpdateChannelVolume(int channel) {
    TSoundVolumes volumes;
    GetVolumes(volumes);
    const int group = GetSoundGroup(GetSoundNameOfChannel(channel));
    SetChannelVolume(channel, SettledGroupVolume(group, volumes.sound, volumes.effects, volumes.environment,
                                                 volumes.voice));
}

void CSoundManager::SetGroupVolumes(int sound, int effects, int environment, int voice) {
    CSoundLockGuard guard;
    const int next = nextMusicChannel;
    std::vector<int> channels;
    for (const auto& entry : channelsBySound)
        for (int channel : entry.second)
            channels.push_back(channel);
    for (int channel : channels) {
        // The current and the next music channel are passed over, since none of the four volumes
        // given here is the music volume.
        if (channel == musicChannel || channel == next)
            continue;
        const int group = GetSoundGroup(GetSoundNameOfChannel(channel));
        SetChannelVolume(channel, SettledGroupVolume(group, sound, effects, environment, voice));
    }
}

void CSoundManager::FadeOutChannel(int channel) {
    TSoundVolumes volumes;
    // Without a current profile no fade is registered and the channel is left as it is.
    if (!GetVolumes(volumes))
        return;
    CSoundLockGuard guard;
    const int group = GetSoundGroup(GetSoundNameOfChannel(channel));
    // The fade starts from the group's volume, not from the channel's present one, which is why
    // EndDescChannel applies the group volume first. A second call for the same channel starts the
    // fade again.
    fadingChannels[channel] = static_cast<float>(
        SettledGroupVolume(group, volumes.sound, volumes.effects, volumes.environment, volumes.voice));
}

void CSoundManager::UpdateFadeOuts(float) {
    CSoundLockGuard guard;
    std::vector<int> ended;
    for (auto& entry : fadingChannels) {
        MoveFloatTowards(&entry.second, 0.0f, 50.0f);
        SetChannelVolume(entry.first, static_cast<int>(entry.second));
        // The fade ends only at exactly 0, so the step has to land on its target.
        if (entry.second == 0.0f) {
            // StopChannel takes the sound lock again while it is held here, which works only
            // because the lock is recursive.
            StopChannel(entry.first);
            // Erasing the entry inside this loop would invalidate its iterator, so ended channels
            // are collected and removed afterwards.
            ended.push_back(entry.first);
        }
    }
    for (int channel : ended)
        fadingChannels.erase(channel);
}

void CSoundManager::ReleaseFinishedSounds() {
    CSoundLockGuard guard;
    Qel* qel = Engine();
    if (!qel)
        return;
    for (auto entry = oneShotChannels.begin(); entry != oneShotChannels.end(); ++entry) {
        std::list<int>& channels = entry->second;
        for (auto it = channels.begin(); it != channels.end();) {
            const HCHANNEL handle = AsHandle(*it);
            // A paused channel is not playing but may be resumed, so it keeps its sample open.
            if (!qel->Channel_IsPlaying(handle) && !qel->Channel_IsPaused(handle)) {
                // The channel has already ended; this call serves to take it out of
                // channelsBySound.
                StopChannel(*it);
                channels.erase(it);
                // The erased iterator is invalid, so the scan starts over. With ended channels 5
                // and 7, 5 is removed, then 7, and the empty list lets the sample be closed.
                it = channels.begin();
            } else {
                ++it;
            }
        }
        if (!channels.empty())
            continue;
        auto sample = samples.find(entry->first);
        if (sample != samples.end() && sample->second != 0) {
            qel->Effect_Close(sample->second);
            // Back to "not loaded", so the next PlayEffect opens the file again.
            sample->second = 0;
        }
        oneShotChannels.erase(entry);
        // The erase invalidated the loop's iterator, so the scan ends here. Each call therefore
        // unloads at most one sound, and further ones wait for later calls.
        return;
    }
}

void CSoundManager::StopAll() {
    {
        // The guard has its own scope because its destructor must unlock before the lock is
        // deleted below.
        CSoundLockGuard guard;
        if (Qel* qel = Engine())
            for (const auto& sample : samples)
                qel->Effect_Close(sample.second);
        samples.clear();
    }
    if (musicThread_.joinable())
        musicThread_.join();
    // Destroyed only after the join, when the loader thread can no longer be using it.
    if (g_soundLock) {
        g_soundLock->Destroy();
        delete g_soundLock;
        g_soundLock = nullptr;
    }
    musicTrackReady_ = true;
    qel_.Reset();
}

void CSoundManager::Reset() {
    // Comes first because it joins the loader thread; the maps below are then cleared without a
    // lock, which no longer exists.
    StopAll();
    fadingChannels.clear();
    soundFiles.clear();
    channelsBySound.clear();
    playsBySound.clear();
    oneShotChannels.clear();
    soundGroups.clear();
    musicFader = 0.0f;
    musicChannel = 0;
    nextMusicChannel = 0;
    musicChannelActive = true;
    switchedMusicChannel = -1;
    nextTrackCountdown = 0.0f;
    currentMusicTrack_.clear();
    g_lastMusicTrack.clear();
    lastFadeStamp_ = -1.0f;
    host_ = nullptr;
}

// --- sound descriptions ---

void TSoundDesc::Start() {
    started = true;
    if (loop) {
        // Here -1 means no loop is running, so a repeated Start does not stack a second one.
        if (loopChannel == -1)
            loopChannel = g_SoundManager.PlaySound(name.c_str(), true);
        return;
    }
    // The first play waits for a random delay as well: with a period of 2 to 5 and a draw of 3,
    // Update plays once its dt values add up to 3.
    countdown = EngineRef()->Random_NextFloat(period_min, period_max);
    active = true;
    shotPending = true;
}

void TSoundDesc::Update(float dt) {
    if (loop)
        return;
    countdown -= dt;
    // The countdown goes on falling while inactive, which does no harm because Start draws a new
    // one.
    if (countdown > 0.0f || name.empty() || !active)
        return;
    shotChannel = g_SoundManager.PlaySound(name.c_str(), false);
    shotPending = false;
    countdown = EngineRef()->Random_NextFloat(period_min, period_max);
    // Without a period, one Start gives one play. With it, the sound stays active and the delay
    // just drawn times the next play.
    if (!period)
        active = false;
}

namespace {

void EndDescChannel(int channel, bool release) {
    if (release) {
        // Handed back at its group's volume, the channel fades out to silence and stops.
        g_SoundManager.UpdateChannelVolume(channel);
        g_SoundManager.FadeOutChannel(channel);
    } else {
        g_SoundManager.SetChannelVolume(channel, 0);
        g_SoundManager.StopChannel(channel);
    }
}

} // namespace

void TSoundDesc::StopLoop(bool release) {
    if (loopChannel == -1)
        return;
    EndDescChannel(loopChannel, release);
    countdown = 500000.0f;
    // Lets the next Start play the loop again.
    loopChannel = -1;
}

// Ends only the play in progress. The active flag and the countdown are untouched, so a periodic
// sound plays again when its delay runs out.
void TSoundDesc::StopShot(bool release) {
    if (shotChannel == -1)
        return;
    EndDescChannel(shotChannel, release);
    shotChannel = -1;
}

bool TSoundDesc::IsShotPlaying() const {
    // Channel 0 means no play was made yet, -1 that the last one was stopped: neither sounds.
    if (shotChannel <= 0)
        return false;
    return g_SoundManager.IsChannelPlaying(shotChannel);
}

bool TSoundDesc::IsActive() const {
    // A loop is judged by its stored channel alone; the mixer is not asked whether it still
    // sounds.
    if (loop)
        return loopChannel != -1;
    // A play armed by Start counts from the Start on: the earlier play, long ended, is not its end.
    return shotPending || IsShotPlaying();
}
