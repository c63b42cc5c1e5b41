// Sound operations. Until the sound library is loaded every operation answers "not loaded".
#include "engine/qel_impl.h"
#include "engine/sound_area.h"

bool Qel_Impl::Sound_Init() { return true; }
void Qel_Impl::Sound_Done() {}
bool Qel_Impl::Sound_IsLoaded() const { return false; }
void Qel_Impl::Sound_ApplyVolume(int) {}

HEFFECT Qel_Impl::Effect_Open(const char*, uint32_t) { return 0; }
void Qel_Impl::Effect_Close(HEFFECT) {}
HCHANNEL Qel_Impl::Effect_Play(HEFFECT) { return 0; }
HCHANNEL Qel_Impl::Effect_PlayAdjusted(HEFFECT, int, int, float, bool) { return 0; }
HMUSIC Qel_Impl::Music_Open(const char*, uint32_t) { return 0; }
void Qel_Impl::Music_Close(HMUSIC) {}
HCHANNEL Qel_Impl::Music_Play(HMUSIC, bool, int, int, int) { return 0; }
void Qel_Impl::Music_SetAmplify(HMUSIC, int) {}
int Qel_Impl::Music_GetAmplify(HMUSIC) { return -1; }
int Qel_Impl::Music_GetLength(HMUSIC) { return -1; }
void Qel_Impl::Music_SetPosition(HMUSIC, int, int) {}
bool Qel_Impl::Music_GetPosition(HMUSIC, int*, int*) { return false; }
void Qel_Impl::Music_SetInstrumentVolume(HMUSIC, int, int) {}
int Qel_Impl::Music_GetInstrumentVolume(HMUSIC, int) { return -1; }
void Qel_Impl::Music_SetChannelVolume(HMUSIC, int, int) {}
int Qel_Impl::Music_GetChannelVolume(HMUSIC, int) { return -1; }
HSTREAM Qel_Impl::Stream_Open(const char*, uint32_t) { return 0; }
void Qel_Impl::Stream_Close(HSTREAM) {}
HCHANNEL Qel_Impl::Stream_Play(HSTREAM, bool, int) { return 0; }
HEFFECT Qel_Impl::Effect_OpenSample(const char*) { return 0; }
HCHANNEL Qel_Impl::Effect_PlayLooping(HEFFECT, bool, int, bool) { return 0; }
void Qel_Impl::Channel_SetPan(HCHANNEL, int) {}
void Qel_Impl::Channel_SetVolume(HCHANNEL, int) {}
int Qel_Impl::Channel_GetVolume(HCHANNEL) { return -1; }
void Qel_Impl::Channel_SetPitch(HCHANNEL, float) {}
void Qel_Impl::Channel_Pause(HCHANNEL) {}
void Qel_Impl::Channel_Resume(HCHANNEL) {}
void Qel_Impl::Channel_Rewind(HCHANNEL) {}
void Qel_Impl::Channel_Stop(HCHANNEL) {}
void Qel_Impl::Channel_PauseAll() {}
void Qel_Impl::Channel_ResumeAll() {}
void Qel_Impl::Channel_StopAll() {}
bool Qel_Impl::Channel_IsPlaying(HCHANNEL) { return false; }
bool Qel_Impl::Channel_IsPaused(HCHANNEL) { return false; }
float Qel_Impl::Channel_GetLength(HCHANNEL) { return -1.0f; }
float Qel_Impl::Channel_GetPosition(HCHANNEL) { return -1.0f; }
void Qel_Impl::Channel_SetPosition(HCHANNEL, float) {}
void Qel_Impl::Channel_SlideAttributes(HCHANNEL, float, int, int, float) {}
bool Qel_Impl::Channel_IsSliding(HCHANNEL) { return false; }
