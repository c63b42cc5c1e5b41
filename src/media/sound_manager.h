// Sounds by name: the sound settings file, five volume groups, samples loaded on first play and freed
// when their one-shot channels have ended, fade-outs, and the two background-music channels fed by the
// music loader thread.
#pragma once

#include "engine/engine_ref.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CMutex;

// The player's five volumes, 0 to 100.
struct TSoundVolumes {
    int music = 0;
    int sound = 0;
    int effects = 0;
    int environment = 0;
    int voice = 0;
};

// What the sound manager asks of the layers above it. The shell installs one; without it the manager
// behaves as when there is no profile, no dialog and no location.
class ISoundHost {
public:
    virtual ~ISoundHost() = default;
    // The current profile's volumes; false when there is no current profile.
    virtual bool GetProfileVolumes(TSoundVolumes& volumes) = 0;
    // The current GUI layer has a visible top-level widget "menu_dialog".
    virtual bool IsMenuDialogVisible() = 0;
    // The name of the GUI's top open dialog; empty when none is open.
    virtual std::string GetTopDialogName() = 0;
    // The current location's music tracks and the pause after each; empty without a location.
    virtual void GetLocationMusic(std::vector<std::string>& tracks, std::vector<float>& pauses) = 0;
};

// The sound lock (recursive): null until Load and again after StopAll.
extern CMutex* g_soundLock;
// The location track chosen last; the game controller clears it when a game is released.
extern std::string g_lastMusicTrack;

class CSoundManager {
public:
    CSoundManager() = default;
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    void SetHost(ISoundHost* host) { host_ = host; }
    ISoundHost* GetHost() const { return host_; }

    // Creates the sound lock and reads "Data/Scripts/Sounds/SettingsSounds.xml".
    void Load();
    // Reads a sound settings file; false when it is missing, does not parse or has no root "Settings".
    bool ReadSettingsFile(const char* path);

    int PlaySound(const char* name, bool loop);
    int PlayEffect(const char* name, bool loop, int volume, bool onlyFree);
    void StopChannel(int channel);
    void PauseChannel(int channel);
    void ResumeChannel(int channel);
    void SetChannelVolume(int channel, int volume);
    // The mixer's volume of a channel (0-100); -1 without sound output.
    int GetChannelVolume(int channel);
    bool IsChannelPlaying(int channel);
    bool IsChannelPaused(int channel);
    float GetChannelProgress(int channel);
    bool IsSoundPlaying(const char* name);
    const char* GetSoundFile(const char* name);
    // Stores the group volume of the channel's sound (the sound volume for a channel of no sound) as the
    // channel's volume.
    void UpdateChannelVolume(int channel);
    void SetGroupVolumes(int sound, int effects, int environment, int voice);
    void FadeOutChannel(int channel);
    // Shutdown: frees every sample, waits for the music loader thread and destroys the lock.
    void StopAll();
    void ReleaseFinishedSounds();
    void UpdateFadeOuts(float dt);

    std::string GetSoundNameOfChannel(int channel);
    int GetSoundGroup(const std::string& name);

    // Background music (music_loader.cpp).
    void Update(float dt);
    void UpdateMusicFade(float dt);
    void UnloadMusicTrack();
    int GetMusicChannel() const { return musicChannel; }
    int GetNextMusicChannel();
    void PauseNextMusic();
    void SwitchMusicChannel(int channel);
    bool ChooseNextMusicTrack(std::string& name, float& pause);
    // Scene music: frees the previous track's sample, plays the sound at the player's music volume on the
    // first channel (or on the second when first is false) and registers it as the current track.
    int StartSceneMusic(const char* name, bool loop, bool first = true);
    // Registers the name as the track whose sample the next UnloadMusicTrack frees.
    void SetCurrentMusicTrack(const std::string& name);
    std::string GetCurrentMusicTrack();
    bool IsMusicTrackReady();
    // True while a music loader thread has not been joined yet.
    bool HasMusicThread() const { return musicThread_.joinable(); }

    // Back to the state after construction (for tests); waits for a loader thread first.
    void Reset();

    // The player's volumes: the current profile's, else the game parameters' defaults. False without a
    // current profile.
    bool GetVolumes(TSoundVolumes& volumes);

    std::map<int, float> fadingChannels;
    std::map<std::string, uint32_t> samples;
    std::map<std::string, std::string> soundFiles;
    std::map<std::string, std::set<int>> channelsBySound;
    // How often each sound has been started (a play that got a channel), for the progress trace: a short
    // sound may have ended and let its channel go before anyone looks at the channels.
    std::map<std::string, unsigned> playsBySound;
    float musicFader = 0.0f;
    int musicChannel = 0;
    int nextMusicChannel = 0;
    std::map<std::string, std::list<int>> oneShotChannels;
    bool musicChannelActive = true;
    int switchedMusicChannel = -1;
    float nextTrackCountdown = 0.0f;
    std::map<std::string, int> soundGroups;

private:
    static void MusicLoaderThread(CSoundManager* manager, std::string track);
    Qel* Engine();

    ISoundHost* host_ = nullptr;
    EngineRef qel_ = EngineRef::Empty();
    std::thread musicThread_;
    bool musicTrackReady_ = true;
    std::string currentMusicTrack_;
    float lastFadeStamp_ = -1.0f;
};

// The one sound manager of the game.
extern CSoundManager g_SoundManager;

// Runs its body under the sound lock when the lock exists.
class CSoundLockGuard {
public:
    CSoundLockGuard();
    ~CSoundLockGuard();
    CSoundLockGuard(const CSoundLockGuard&) = delete;
    CSoundLockGuard& operator=(const CSoundLockGuard&) = delete;

private:
    CMutex* lock_;
};
