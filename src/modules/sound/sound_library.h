// Interface of the run-time-loaded sound library: the functions it exports by name and their types.
//
// Handles are 32-bit and never 0 or 1. Volumes run from 0 to 100, pans from -100 (left) to 100 (right),
// frequencies are in Hz. Byte positions and lengths count 16-bit PCM frames of the channel's own
// channel count (8-bit samples count one byte per value; music counts 16-bit stereo frames).
#pragma once

#include <cstdint>

extern "C" {

// Flags of samples, streams and channels.
constexpr uint32_t QS_SAMPLE_8BITS = 0x1; // sample data is unsigned 8-bit
constexpr uint32_t QS_SAMPLE_LOOP = 0x4;  // the channel restarts at its end
constexpr uint32_t QS_SAMPLE_OVER_VOL =
    0x10000; // a new playback of a full sample replaces its quietest playback
constexpr uint32_t QS_STREAM_DECODE =
    0x200000; // the stream is only read with BASS_ChannelGetData, never played

// Options of BASS_SetConfig: the global volumes of each class of channel.
constexpr uint32_t QS_CONFIG_GVOL_SAMPLE = 4;
constexpr uint32_t QS_CONFIG_GVOL_STREAM = 5;
constexpr uint32_t QS_CONFIG_GVOL_MUSIC = 6;

// Music attributes: amplification (0-100, 50 = unchanged level), tracker channel n volume and
// instrument n volume (0-100, both counted from 0).
constexpr uint32_t QS_MUSIC_ATTRIB_AMPLIFY = 0;
constexpr uint32_t QS_MUSIC_ATTRIB_VOL_CHAN = 0x100;
constexpr uint32_t QS_MUSIC_ATTRIB_VOL_INST = 0x200;

// Results of BASS_ChannelIsActive.
constexpr uint32_t QS_ACTIVE_STOPPED = 0;
constexpr uint32_t QS_ACTIVE_PLAYING = 1;
constexpr uint32_t QS_ACTIVE_PAUSED = 3;

// Bits of BASS_ChannelIsSliding.
constexpr uint32_t QS_SLIDE_FREQ = 1;
constexpr uint32_t QS_SLIDE_VOL = 2;
constexpr uint32_t QS_SLIDE_PAN = 4;

// Kinds reported in QelChannelInfo::ctype.
constexpr uint32_t QS_CTYPE_SAMPLE = 1;
constexpr uint32_t QS_CTYPE_STREAM = 0x10000;
constexpr uint32_t QS_CTYPE_MUSIC = 0x20000;

// The version word: high 16 bits 0x0203.
constexpr uint32_t QS_VERSION = 0x02030000;

struct QelSampleInfo {
    uint32_t freq;   // default playback frequency
    uint32_t volume; // default volume
    int32_t pan;     // default pan
    uint32_t flags;  // QS_SAMPLE_* bits
    uint32_t length; // data length in bytes
    uint32_t max;    // simultaneous playbacks
    uint32_t chans;  // 1 or 2
};

struct QelChannelInfo {
    uint32_t freq;  // default frequency of the channel's data (pitch 1.0)
    uint32_t chans; // channels of the data
    uint32_t flags; // QS_SAMPLE_* / QS_STREAM_* bits
    uint32_t ctype; // QS_CTYPE_*
};

// Function types, under the names the library exports them (BASS_GetVersion is PFN_BASS_GetVersion).
using PFN_BASS_GetVersion = uint32_t (*)();
using PFN_BASS_GetDeviceDescription = const char* (*)(uint32_t device);
// device -1 = default output, 0 = no sound (the mixer moves on by the clock given to QelSound_SetClock,
// and is rendered through QelSound_Render).
using PFN_BASS_Init = int (*)(int device, uint32_t freq, uint32_t flags, void* window, const void* clsid);
using PFN_BASS_Free = int (*)();
using PFN_BASS_Start = int (*)();
using PFN_BASS_Pause = int (*)();
using PFN_BASS_Stop = int (*)();
using PFN_BASS_SetConfig = int (*)(uint32_t option, uint32_t value);
// Loads a sample from memory (mem != 0; file names are refused), decoding WAV, Ogg Vorbis, FLAC or MP3.
using PFN_BASS_SampleLoad = uint32_t (*)(int mem, const void* file, uint64_t offset, uint32_t length,
                                         uint32_t max, uint32_t flags);
// Makes an empty sample of length bytes and returns its buffer; BASS_SampleCreateDone on the same thread
// then turns it into a sample handle.
using PFN_BASS_SampleCreate = void* (*)(uint32_t length, uint32_t freq, uint32_t chans, uint32_t max,
                                        uint32_t flags);
using PFN_BASS_SampleCreateDone = uint32_t (*)();
using PFN_BASS_SampleGetInfo = int (*)(uint32_t sample, QelSampleInfo* info);
using PFN_BASS_SampleGetChannel = uint32_t (*)(uint32_t sample, int onlyNew);
using PFN_BASS_SampleFree = int (*)(uint32_t sample);
using PFN_BASS_MusicLoad = uint32_t (*)(int mem, const void* file, uint64_t offset, uint32_t length,
                                        uint32_t flags, uint32_t freq);
using PFN_BASS_MusicFree = int (*)(uint32_t music);
using PFN_BASS_MusicGetOrders = uint32_t (*)(uint32_t music);
// Low word the order, high word the row; 0xFFFFFFFF for a bad handle.
using PFN_BASS_MusicGetOrderPosition = uint32_t (*)(uint32_t music);
using PFN_BASS_MusicSetAttribute = int (*)(uint32_t music, uint32_t attrib, uint32_t value);
using PFN_BASS_MusicGetAttribute = uint32_t (*)(uint32_t music, uint32_t attrib);
// Opens a stream over memory that stays the caller's and must live until BASS_StreamFree.
using PFN_BASS_StreamCreateFile = uint32_t (*)(int mem, const void* file, uint64_t offset, uint64_t length,
                                               uint32_t flags);
using PFN_BASS_StreamFree = int (*)(uint32_t stream);
using PFN_BASS_ChannelGetInfo = int (*)(uint32_t handle, QelChannelInfo* info);
using PFN_BASS_ChannelGetAttributes = int (*)(uint32_t handle, uint32_t* freq, uint32_t* volume, int* pan);
// freq -1 and volume -1 leave those unchanged, pan -101 leaves the pan; freq 0 = the default frequency.
using PFN_BASS_ChannelSetAttributes = int (*)(uint32_t handle, int freq, int volume, int pan);
// Same "unchanged" values as BASS_ChannelSetAttributes; the values move linearly over time milliseconds
// of mixed output.
using PFN_BASS_ChannelSlideAttributes = int (*)(uint32_t handle, int freq, int volume, int pan,
                                                uint32_t time);
using PFN_BASS_ChannelIsSliding = uint32_t (*)(uint32_t handle);
// Only QS_SAMPLE_LOOP can be changed; returns the channel's flags afterwards, 0xFFFFFFFF on a bad handle.
using PFN_BASS_ChannelSetFlags = uint32_t (*)(uint32_t handle, uint32_t flags);
using PFN_BASS_ChannelGetData = uint32_t (*)(uint32_t handle, void* buffer, uint32_t length);
using PFN_BASS_ChannelPlay = int (*)(uint32_t handle, int restart);
using PFN_BASS_ChannelPause = int (*)(uint32_t handle);
using PFN_BASS_ChannelStop = int (*)(uint32_t handle);
using PFN_BASS_ChannelIsActive = uint32_t (*)(uint32_t handle);
using PFN_BASS_ChannelGetLength = uint64_t (*)(uint32_t handle);
using PFN_BASS_ChannelGetPosition = uint64_t (*)(uint32_t handle);
// For music, a position with bit 31 set (and below 2^32) is an order and row: low word the order,
// high word the row + 0x8000.
using PFN_BASS_ChannelSetPosition = int (*)(uint32_t handle, uint64_t pos);
using PFN_BASS_ChannelSeconds2Bytes = uint64_t (*)(uint32_t handle, float seconds);
using PFN_BASS_ChannelBytes2Seconds = float (*)(uint32_t handle, uint64_t pos);

// Mixes the next frames into out (16-bit stereo, interleaved) without any device; the no-sound device
// uses this only. Returns the number of frames written (0 when the library is not initialised).
using PFN_QelSound_Render = uint32_t (*)(int16_t* out, uint32_t frames);

// A millisecond clock of the host (wrapping at 2^32).
using QelSoundClock = uint32_t (*)();
// Gives the no-sound device the clock by which it moves playing channels on: on every call that looks at
// or changes channels it first mixes, and drops, the output of the milliseconds passed since (at most
// ten seconds at a time). Null (the default) leaves it to QelSound_Render alone. Optional for hosts.
using PFN_QelSound_SetClock = void (*)(QelSoundClock clock);

} // extern "C"
