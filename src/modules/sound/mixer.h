// The mixer: playback channels with volume, pan, frequency, slides and loops, mixed into 16-bit stereo.
#pragma once

#include "modules/sound/sources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qelsound {

enum class ChannelKind { Sample, Stream, Music };
enum class ChannelState { Stopped, Playing, Paused };

// One attribute moving linearly from one value to another over a number of output frames.
struct Slide {
    bool active = false;
    double from = 0.0;
    double to = 0.0;
    uint64_t done = 0;
    uint64_t total = 0;
};

struct Channel {
    uint32_t handle = 0;
    ChannelKind kind = ChannelKind::Sample;
    uint32_t sample = 0; // the sample a sample channel plays
    std::unique_ptr<Source> source;
    StreamSource* stream = nullptr; // source as a stream, for streams
    MusicSource* music = nullptr;   // source as music, for music
    uint32_t flags = 0;
    uint32_t defaultFreq = 44100;
    uint32_t bytesPerFrame = 4;
    ChannelState state = ChannelState::Stopped;
    bool ended = false;   // stopped by reaching its end
    bool reading = false; // a decode-only stream being read without the library lock
    double freq = 44100.0;
    double volume = 100.0;
    double pan = 0.0;
    Slide slideFreq, slideVolume, slidePan;
    uint64_t startSerial = 0;

    // Resampling: the two source frames around the output position, and a small read-ahead buffer.
    bool primed = false;
    bool prevValid = false;
    bool nextValid = false;
    float prev[2] = {0, 0};
    float next[2] = {0, 0};
    double frac = 0.0;
    uint64_t prevIndex = 0; // source frame of prev: the channel's position
    uint64_t nextIndex = 0;
    uint64_t readIndex = 0; // source frame the next fetched frame has
    std::vector<float> buffer;
    size_t bufferPos = 0;
    size_t bufferCount = 0;

    bool Decoding() const { return (flags & 0x200000) != 0; }
    // Music that loops by itself keeps counting frames: its position is taken within its length.
    uint64_t PositionFrame() const {
        uint64_t length = source->LengthFrames();
        return kind == ChannelKind::Music && length > 0 ? prevIndex % length : prevIndex;
    }
    // Moves the source to a frame and forgets what was read ahead.
    bool SeekFrame(uint64_t frame);
    // The position was moved inside the source (music order and row): start reading from there.
    void Resync(uint64_t frame);
    void SetSlide(Slide* slide, double current, double target, uint64_t frames);
};

class Mixer {
public:
    uint32_t rate = 44100;
    bool paused = false;
    uint32_t volumeSample = 100;
    uint32_t volumeStream = 100;
    uint32_t volumeMusic = 100;

    // Mixes frames of 16-bit stereo into out, moving every playing channel and every slide on.
    void Render(std::map<uint32_t, std::unique_ptr<Channel>>& channels, int16_t* out, uint32_t frames);

private:
    void MixChannel(Channel& channel, float* mix, uint32_t frames);
    std::vector<float> mix_;
};

// Moves the channel's slides on by frames output frames.
void AdvanceSlides(Channel& channel, uint64_t frames);

} // namespace qelsound
