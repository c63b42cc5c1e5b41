// Engine state of the sound area: the loaded sound library, its functions, and the open streams.
#pragma once

#include "engine/qel_types.h"
#include "modules/sound/sound_library.h"

#include <list>
#include <string>

// The sound library's functions, looked up by name when it is loaded.
struct qelSoundFunctions {
    PFN_BASS_GetVersion GetVersion = nullptr;
    PFN_BASS_GetDeviceDescription GetDeviceDescription = nullptr;
    PFN_BASS_Init Init = nullptr;
    PFN_BASS_Free Free = nullptr;
    PFN_BASS_Start Start = nullptr;
    PFN_BASS_Pause Pause = nullptr;
    PFN_BASS_Stop Stop = nullptr;
    PFN_BASS_SetConfig SetConfig = nullptr;
    PFN_BASS_SampleLoad SampleLoad = nullptr;
    PFN_BASS_SampleCreate SampleCreate = nullptr;
    PFN_BASS_SampleCreateDone SampleCreateDone = nullptr;
    PFN_BASS_SampleGetInfo SampleGetInfo = nullptr;
    PFN_BASS_SampleGetChannel SampleGetChannel = nullptr;
    PFN_BASS_SampleFree SampleFree = nullptr;
    PFN_BASS_MusicLoad MusicLoad = nullptr;
    PFN_BASS_MusicFree MusicFree = nullptr;
    PFN_BASS_MusicGetOrders MusicGetOrders = nullptr;
    PFN_BASS_MusicGetOrderPosition MusicGetOrderPosition = nullptr;
    PFN_BASS_MusicSetAttribute MusicSetAttribute = nullptr;
    PFN_BASS_MusicGetAttribute MusicGetAttribute = nullptr;
    PFN_BASS_StreamCreateFile StreamCreateFile = nullptr;
    PFN_BASS_StreamFree StreamFree = nullptr;
    PFN_BASS_ChannelGetInfo ChannelGetInfo = nullptr;
    PFN_BASS_ChannelGetAttributes ChannelGetAttributes = nullptr;
    PFN_BASS_ChannelSetAttributes ChannelSetAttributes = nullptr;
    PFN_BASS_ChannelSlideAttributes ChannelSlideAttributes = nullptr;
    PFN_BASS_ChannelIsSliding ChannelIsSliding = nullptr;
    PFN_BASS_ChannelSetFlags ChannelSetFlags = nullptr;
    PFN_BASS_ChannelGetData ChannelGetData = nullptr;
    PFN_BASS_ChannelPlay ChannelPlay = nullptr;
    PFN_BASS_ChannelPause ChannelPause = nullptr;
    PFN_BASS_ChannelStop ChannelStop = nullptr;
    PFN_BASS_ChannelIsActive ChannelIsActive = nullptr;
    PFN_BASS_ChannelGetLength ChannelGetLength = nullptr;
    PFN_BASS_ChannelGetPosition ChannelGetPosition = nullptr;
    PFN_BASS_ChannelSetPosition ChannelSetPosition = nullptr;
    PFN_BASS_ChannelSeconds2Bytes ChannelSeconds2Bytes = nullptr;
    PFN_BASS_ChannelBytes2Seconds ChannelBytes2Seconds = nullptr;
    // Optional: the clock the no-sound device moves channels on by (null in libraries without it).
    PFN_QelSound_SetClock SetClock = nullptr;
};

// A stream whose file the engine read itself; the library plays from this buffer until Stream_Close.
struct qelStreamNode {
    HSTREAM stream = 0;
    void* data = nullptr;
};

struct SoundArea {
    // The library file; empty means "libqel_sound.so" in the program's folder.
    std::string libraryPath;
    void* module = nullptr;
    bool silent = false;
    qelSoundFunctions bass;
    std::list<qelStreamNode> streams;
};
