// What a mixer channel plays: in-memory PCM samples, streams decoded from memory, tracker music.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qelsound {

// Frequencies a channel may play at; sound data of another rate is refused.
constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 200000;
// Most bytes of 16-bit PCM that decoding one sound file may produce.
constexpr size_t kMaxDecodedBytes = 256u * 1024u * 1024u;
// Decoded values beyond this magnitude are clipped long before output; larger ones are held to it,
// infinities included, so that sums in the mixer stay numbers.
constexpr float kSampleBound = 16.0f;

// Makes decoded float samples safe to mix: NaN becomes silence (0), values beyond the bound (infinities
// included) take the bound with their sign.
void SanitizeSamples(float* values, size_t count);

// A sound that produces interleaved float frames at its own rate, from a position that can be moved.
class Source {
public:
    virtual ~Source() = default;
    virtual uint32_t Channels() const = 0;
    virtual uint64_t LengthFrames() const = 0;
    // Reads up to frames frames from the current position; fewer only at the end.
    virtual size_t Read(float* out, size_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;
    // Sources that loop by themselves (music, to its restart position) are told so; others do nothing.
    virtual void SetLooping(bool) {}
};

// PCM data of a sample, shared by every playback of it.
struct SampleData {
    uint32_t freq = 44100;
    uint32_t chans = 1;
    bool eightBit = false;
    std::vector<uint8_t> bytes; // 16-bit native-endian or unsigned 8-bit values, interleaved

    uint32_t BytesPerFrame() const { return chans * (eightBit ? 1 : 2); }
    uint64_t Frames() const { return bytes.size() / BytesPerFrame(); }
};

// Decodes a whole sound file held in memory (any format libsndfile reads) into 16-bit PCM.
// Null when the data is not a sound file, has more than two channels or a rate outside the channel
// frequencies, decodes to more than kMaxDecodedBytes, or memory runs out.
std::shared_ptr<SampleData> DecodeSoundFile(const void* data, size_t size);
// As DecodeSoundFile, letting std::bad_alloc through.
std::shared_ptr<SampleData> DecodeSoundFileOrThrow(const void* data, size_t size);

class SampleSource final : public Source {
public:
    explicit SampleSource(std::shared_ptr<const SampleData> data) : data_(std::move(data)) {}
    uint32_t Channels() const override { return data_->chans; }
    uint64_t LengthFrames() const override { return data_->Frames(); }
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    std::shared_ptr<const SampleData> data_;
    uint64_t pos_ = 0;
};

// A sound file decoded from memory while it plays; the memory stays the caller's.
class StreamSource final : public Source {
public:
    static std::unique_ptr<StreamSource> Open(const void* data, size_t size);
    ~StreamSource() override;
    uint32_t Channels() const override { return chans_; }
    uint32_t Rate() const { return rate_; }
    uint64_t LengthFrames() const override { return frames_; }
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;
    // Reads 16-bit frames for decode-only streams.
    size_t ReadShorts(int16_t* out, size_t frames);

    struct Memory {
        const uint8_t* data = nullptr;
        int64_t size = 0;
        int64_t pos = 0;
    };

private:
    StreamSource() = default;
    Memory memory_;
    void* file_ = nullptr; // SNDFILE*
    uint32_t chans_ = 0;
    uint32_t rate_ = 0;
    uint64_t frames_ = 0;
};

// A tracker module rendered as stereo at a fixed rate, with amplification and per-channel and
// per-instrument volumes.
class MusicSource final : public Source {
public:
    static std::unique_ptr<MusicSource> Open(const void* data, size_t size, uint32_t rate);
    ~MusicSource() override;
    uint32_t Channels() const override { return 2; }
    uint32_t Rate() const { return rate_; }
    uint64_t LengthFrames() const override { return lengthFrames_; }
    size_t Read(float* out, size_t frames) override;
    bool Seek(uint64_t frame) override;
    void SetLooping(bool looping) override;

    uint32_t Orders() const;
    // Order in the low word, row in the high word.
    uint32_t OrderPosition() const;
    bool SetOrderRow(uint32_t order, uint32_t row);
    // The frame the module is at now.
    uint64_t PositionFrame() const;
    bool SetAttribute(uint32_t attrib, uint32_t value);
    bool GetAttribute(uint32_t attrib, uint32_t* value) const;

private:
    MusicSource() = default;
    void ApplyChannelVolumes();
    void AfterJump();
    void TrackRow();

    struct Module;
    std::unique_ptr<Module> module_;
    uint32_t rate_ = 44100;
    uint64_t lengthFrames_ = 0;
    uint32_t amplify_ = 50;
    std::vector<uint32_t> channelVolume_;
    std::vector<uint32_t> instrumentVolume_;
    std::vector<int32_t> channelInstrument_; // last instrument (0-based, -1 none) started in each channel
    int32_t lastPattern_ = -1;
    int32_t lastRow_ = -1;
};

} // namespace qelsound
