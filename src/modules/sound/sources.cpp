// Sound sources: PCM samples in memory, libsndfile streams over memory, libopenmpt music.
#include "modules/sound/sources.h"

#include "modules/sound/sound_library.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace qelsound {
namespace {

using Memory = StreamSource::Memory;

sf_count_t MemLength(void* user) {
    return static_cast<Memory*>(user)->size;
}

// The new position is checked before it is stored, so a refused seek leaves pos where it was. The
// end itself is a valid target: with a size of 100, SEEK_END and -10 give 90, and 100 is accepted,
// but 101 returns -1.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    Memory* m = static_cast<Memory*>(user);
    int64_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    int64_t target = base + offset;
    if (target < 0 || target > m->size)
        return -1;
    m->pos = target;
    return m->pos;
}

// Copies what is left when fewer than count bytes remain: with size 100, pos 96 and count 10 it
// copies 4 bytes and returns 4, and the next call returns 0, which libsndfile takes as the end of
// the file.
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    Memory* m = static_cast<Memory*>(user);
    if (count <= 0)
        return 0;
    sf_count_t n = std::min<sf_count_t>(count, m->size - m->pos);
    if (n <= 0)
        return 0;
    std::memcpy(ptr, m->data + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

// The table below needs an entry for writing, but OpenMemory opens files with SFM_READ only; 0
// means nothing was written.
sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<Memory*>(user)->pos;
}

// The order of the entries is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. One table
// serves every open file because the state of each is in the Memory passed as user data.
SF_VIRTUAL_IO g_memoryIo = {MemLength, MemSeek, MemRead, MemWrite, MemTell};

// Opens a file over memory and returns null if libsndfile or the checks below refuse it. The
// SNDFILE keeps the Memory pointer for its callbacks, so the Memory must stay at the same address
// until sf_close. The caller closes the returned file.
SNDFILE* OpenMemory(Memory* memory, SF_INFO* info) {
    // libsndfile requires the format field to be 0 when a file is opened for reading, except for
    // raw data.
    std::memset(info, 0, sizeof(*info));
    SNDFILE* file = sf_open_virtual(&g_memoryIo, SFM_READ, info, memory);
    if (!file)
        return nullptr;
    // A rate outside what a channel may be set to would make the mixer fetch thousands of source frames
    // for each frame it outputs: such files are refused.
    if (info->channels < 1 || info->channels > 2 || info->samplerate < static_cast<int>(kMinFrequency) ||
        info->samplerate > static_cast<int>(kMaxFrequency) || info->frames < 0) {
        sf_close(file);
        return nullptr;
    }
    return file;
}

// Decoded values are read as floats (-1.0 to 1.0 in every format) and made 16-bit here, so that
// floating-point files keep their level. They are sanitised first.
void FloatsToShorts(float* in, int16_t* out, size_t count) {
    // lrint has no defined result for NaN or infinity, so this has to come before the conversion.
    // Bounded values reach at most 16 * 32768 = 524288, which fits a long; the clamp then limits
    // them to 16 bits. 0.5 becomes 16384, 1.0 gives 32768 and is held to 32767, and -1.0 gives
    // exactly -32768.
    SanitizeSamples(in, count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(in[i] * 32768.0f), -32768L, 32767L));
}

// Discards libopenmpt's log text.
class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

} // namespace

void SanitizeSamples(float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        float v = values[i];
        // NaN needs a test of its own: it compares false with everything, so both bound checks
        // would let it through.
        if (std::isnan(v))
            values[i] = 0.0f;
        else if (v > kSampleBound)
            values[i] = kSampleBound;
        else if (v < -kSampleBound)
            values[i] = -kSampleBound;
    }
}

std::shared_ptr<SampleData> DecodeSoundFile(const void* data, size_t size) {
    try {
        return DecodeSoundFileOrThrow(data, size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Decodes block by block into pcm and copies the result into the sample's byte vector. The result
// is 16-bit whatever the file's format was, so eightBit keeps its default of false.
std::shared_ptr<SampleData> DecodeSoundFileOrThrow(const void* data, size_t size) {
    if (!data || size == 0)
        return nullptr;
    Memory memory{static_cast<const uint8_t*>(data), static_cast<int64_t>(size), 0};
    SF_INFO info;
    SNDFILE* file = OpenMemory(&memory, &info);
    if (!file)
        return nullptr;
    auto sample = std::make_shared<SampleData>();
    sample->freq = static_cast<uint32_t>(info.samplerate);
    sample->chans = static_cast<uint32_t>(info.channels);
    // The frame count in a header may be wrong (or unknown for some formats): read until the decoder stops.
    std::vector<int16_t> pcm;
    std::vector<float> block(4096 * sample->chans);
    bool tooLong = false;
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0)
            break;
        size_t first = pcm.size();
        // Decoded data has a bound whatever the file claims or holds: a few kilobytes of damaged
        // compressed data can decode to gigabytes.
        if ((first + static_cast<size_t>(got) * sample->chans) * sizeof(int16_t) > kMaxDecodedBytes) {
            tooLong = true;
            break;
        }
        pcm.resize(first + static_cast<size_t>(got) * sample->chans);
        FloatsToShorts(block.data(), pcm.data() + first, static_cast<size_t>(got) * sample->chans);
    }
    sf_close(file);
    // A file that is too long is refused as a whole, not cut short, and one that yields no frames
    // counts as a failure too.
    if (pcm.empty() || tooLong)
        return nullptr;
    sample->bytes.resize(pcm.size() * sizeof(int16_t));
    std::memcpy(sample->bytes.data(), pcm.data(), sample->bytes.size());
    return sample;
}

size_t SampleSource::Read(float* out, size_t frames) {
    uint64_t total = data_->Frames();
    // Besides reporting the end, this keeps the unsigned subtraction total - pos_ below from
    // wrapping.
    if (pos_ >= total)
        return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(frames, total - pos_));
    size_t values = n * data_->chans;
    size_t first = static_cast<size_t>(pos_) * data_->chans;
    if (data_->eightBit) {
        const uint8_t* src = data_->bytes.data() + first;
        // Unsigned 8-bit silence is 128: 128 becomes 0.0, 0 becomes -1.0 and 255 becomes about
        // 0.992.
        for (size_t i = 0; i < values; ++i)
            out[i] = (static_cast<int>(src[i]) - 128) / 128.0f;
    } else {
        const uint8_t* src = data_->bytes.data() + first * 2;
        for (size_t i = 0; i < values; ++i) {
            int16_t v;
            // The data is stored as bytes, so each value is copied out instead of being read
            // through an int16_t pointer, which would break the aliasing rules.
            std::memcpy(&v, src + i * 2, 2);
            out[i] = v / 32768.0f;
        }
    }
    pos_ += n;
    return n;
}

// Seeking to exactly the end is allowed, and the next Read then returns 0. A refused seek keeps
// the old position.
bool SampleSource::Seek(uint64_t frame) {
    if (frame > data_->Frames())
        return false;
    pos_ = frame;
    return true;
}

std::unique_ptr<StreamSource> StreamSource::Open(const void* data, size_t size) {
    if (!data || size == 0)
        return nullptr;
    std::unique_ptr<StreamSource> stream(new StreamSource());
    // The Memory is a member of the heap object, so its address, which libsndfile keeps, stays
    // valid when the unique_ptr is moved. Only the description is stored here; the caller's bytes
    // are not copied.
    stream->memory_ = Memory{static_cast<const uint8_t*>(data), static_cast<int64_t>(size), 0};
    SF_INFO info;
    SNDFILE* file = OpenMemory(&stream->memory_, &info);
    if (!file)
        return nullptr;
    stream->file_ = file;
    stream->chans_ = static_cast<uint32_t>(info.channels);
    stream->rate_ = static_cast<uint32_t>(info.samplerate);
    // This count comes from the file's header. It serves as the reported length and as the limit
    // in Seek, while reading goes on until the decoder stops.
    stream->frames_ = static_cast<uint64_t>(info.frames);
    return stream;
}

StreamSource::~StreamSource() {
    if (file_)
        sf_close(static_cast<SNDFILE*>(file_));
}

size_t StreamSource::Read(float* out, size_t frames) {
    sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), out, static_cast<sf_count_t>(frames));
    if (got <= 0)
        return 0;
    // libsndfile counts frames here, so the number of values is got times the channel count: 100
    // stereo frames are 200 floats.
    SanitizeSamples(out, static_cast<size_t>(got) * chans_);
    return static_cast<size_t>(got);
}

// Converts through a float block of at most 4096 frames, so memory use does not grow with the
// request: 10000 frames are asked for as 4096, 4096 and 1808. A short block does not end the loop;
// only a read that gives nothing does. The result counts frames, not values.
size_t StreamSource::ReadShorts(int16_t* out, size_t frames) {
    std::vector<float> block(std::min<size_t>(frames, 4096) * chans_);
    size_t done = 0;
    while (done < frames) {
        size_t want = std::min<size_t>(frames - done, 4096);
        sf_count_t got =
            sf_readf_float(static_cast<SNDFILE*>(file_), block.data(), static_cast<sf_count_t>(want));
        if (got <= 0)
            break;
        FloatsToShorts(block.data(), out + done * chans_, static_cast<size_t>(got) * chans_);
        done += static_cast<size_t>(got);
    }
    return done;
}

bool StreamSource::Seek(uint64_t frame) {
    if (frame > frames_)
        return false;
    return sf_seek(static_cast<SNDFILE*>(file_), static_cast<sf_count_t>(frame), SEEK_SET) >= 0;
}

// The order of the members matters: nullLog writes to nullBuffer and the module is given nullLog,
// so the module must be destroyed first, which reverse order of declaration ensures. The
// interactive pointer is an interface of mod, must not be deleted, and is valid only while mod
// lives.
struct MusicSource::Module {
    NullBuffer nullBuffer;
    std::ostream nullLog{&nullBuffer};
    std::unique_ptr<openmpt::module_ext> mod;
    openmpt::ext::interactive* interactive = nullptr;
};

// Data that libopenmpt cannot load makes the module_ext constructor throw, which is turned into
// null here.
std::unique_ptr<MusicSource> MusicSource::Open(const void* data, size_t size, uint32_t rate) {
    if (!data || size == 0)
        return nullptr;
    std::unique_ptr<MusicSource> music(new MusicSource());
    music->module_ = std::make_unique<Module>();
    try {
        music->module_->mod = std::make_unique<openmpt::module_ext>(data, size, music->module_->nullLog);
        music->module_->interactive = static_cast<openmpt::ext::interactive*>(
            music->module_->mod->get_interface(openmpt::ext::interactive_id));
    } catch (...) {
        return nullptr;
    }
    openmpt::module_ext& mod = *music->module_->mod;
    music->rate_ = std::clamp<uint32_t>(rate, 8000, 192000);
    double seconds = mod.get_duration_seconds();
    // Adding 0.5 rounds to the nearest frame: 2.5 seconds at 44100 Hz are 110250 frames.
    music->lengthFrames_ = seconds > 0 ? static_cast<uint64_t>(seconds * music->rate_ + 0.5) : 0;
    music->channelVolume_.assign(static_cast<size_t>(std::max(0, mod.get_num_channels())), 100);
    music->channelInstrument_.assign(music->channelVolume_.size(), -1);
    // The table must cover whichever numbering the patterns use, since in modules without
    // instruments the instrument column names samples. A module with 0 instruments and 31 samples
    // gets 31 entries.
    music->instrumentVolume_.assign(
        static_cast<size_t>(std::max({0, mod.get_num_instruments(), mod.get_num_samples()})), 100);
    return music;
}

// Defaulted here, where Module is a complete type, because the unique_ptr in the header cannot
// delete an incomplete one.
MusicSource::~MusicSource() = default;

size_t MusicSource::Read(float* out, size_t frames) {
    // Rendered in short pieces so that instrument volumes follow the rows closely.
    constexpr size_t kPiece = 64;
    size_t done = 0;
    // An amplification of 50 gives a gain of 1.0, 100 gives 2.0 and 0 gives silence. It is taken
    // once per call, so a change is heard from the next Read.
    float gain = amplify_ / 50.0f;
    while (done < frames) {
        size_t want = std::min(kPiece, frames - done);
        size_t got = 0;
        try {
            got = module_->mod->read_interleaved_stereo(static_cast<int32_t>(rate_), want, out + done * 2);
        } catch (...) {
            // A failure while rendering looks like the end of the music to the caller, who still
            // gets the frames done so far.
            got = 0;
        }
        SanitizeSamples(out + done * 2, got * 2);
        for (size_t i = 0; i < got * 2; ++i)
            out[done * 2 + i] *= gain;
        done += got;
        // The row is looked at after its first piece has been rendered, so a change of instrument
        // volume can come up to 64 frames late, about 1.5 ms at 44100 Hz.
        TrackRow();
        if (got < want)
            break;
    }
    return done;
}

// After a jump no row has been played yet and no channel holds a known instrument.
void MusicSource::AfterJump() {
    lastPattern_ = lastRow_ = -1;
    std::fill(channelInstrument_.begin(), channelInstrument_.end(), -1);
    // With the instruments forgotten, this sets each channel back to its own volume alone until
    // TrackRow sees an instrument start.
    ApplyChannelVolumes();
}

// Converts the frame to seconds at the render rate: frame 88200 at 44100 Hz is 2.0 seconds. The
// tracking state is reset only if the jump succeeds.
bool MusicSource::Seek(uint64_t frame) {
    try {
        module_->mod->set_position_seconds(static_cast<double>(frame) / rate_);
    } catch (...) {
        return false;
    }
    AfterJump();
    return true;
}

void MusicSource::SetLooping(bool looping) {
    try {
        // For libopenmpt, -1 repeats forever and 0 plays once.
        module_->mod->set_repeat_count(looping ? -1 : 0);
    } catch (...) {
    }
}

uint32_t MusicSource::Orders() const {
    return static_cast<uint32_t>(std::max(0, module_->mod->get_num_orders()));
}

uint32_t MusicSource::OrderPosition() const {
    uint32_t order = static_cast<uint32_t>(std::max(0, module_->mod->get_current_order()));
    uint32_t row = static_cast<uint32_t>(std::max(0, module_->mod->get_current_row()));
    // Order 3, row 16 gives 0x00100003.
    return (order & 0xFFFF) | (row << 16);
}

bool MusicSource::SetOrderRow(uint32_t order, uint32_t row) {
    openmpt::module_ext& mod = *module_->mod;
    if (order >= Orders())
        return false;
    // An order list can hold entries that are not patterns, so the entry is checked against the
    // pattern count before its rows are. In a pattern of 64 rows, row 63 is accepted and row 64
    // refused.
    int32_t pattern = mod.get_order_pattern(static_cast<int32_t>(order));
    if (pattern < 0 || pattern >= mod.get_num_patterns() ||
        row >= static_cast<uint32_t>(std::max(0, mod.get_pattern_num_rows(pattern))))
        return false;
    try {
        mod.set_position_order_row(static_cast<int32_t>(order), static_cast<int32_t>(row));
    } catch (...) {
        return false;
    }
    AfterJump();
    return true;
}

uint64_t MusicSource::PositionFrame() const {
    double seconds = module_->mod->get_position_seconds();
    return seconds > 0 ? static_cast<uint64_t>(seconds * rate_ + 0.5) : 0;
}

// Values above 100 are stored as 100, and GetAttribute returns the stored value. Amplification is
// only stored, for Read to use, while the other volumes are passed to the module at once.
bool MusicSource::SetAttribute(uint32_t attrib, uint32_t value) {
    if (value > 100)
        value = 100;
    if (attrib == QS_MUSIC_ATTRIB_AMPLIFY) {
        amplify_ = value;
        return true;
    }
    // The first comparison keeps the unsigned subtraction from wrapping for smaller attributes.
    // Attribute 0x103 is channel 3, and in the next range 0x20A is instrument 10.
    if (attrib >= QS_MUSIC_ATTRIB_VOL_CHAN && attrib - QS_MUSIC_ATTRIB_VOL_CHAN < channelVolume_.size()) {
        channelVolume_[attrib - QS_MUSIC_ATTRIB_VOL_CHAN] = value;
        ApplyChannelVolumes();
        return true;
    }
    if (attrib >= QS_MUSIC_ATTRIB_VOL_INST && attrib - QS_MUSIC_ATTRIB_VOL_INST < instrumentVolume_.size()) {
        instrumentVolume_[attrib - QS_MUSIC_ATTRIB_VOL_INST] = value;
        ApplyChannelVolumes();
        return true;
    }
    return false;
}

// For an unknown attribute or an index past the table it returns false and leaves *value
// untouched.
bool MusicSource::GetAttribute(uint32_t attrib, uint32_t* value) const {
    if (attrib == QS_MUSIC_ATTRIB_AMPLIFY) {
        *value = amplify_;
        return true;
    }
    if (attrib >= QS_MUSIC_ATTRIB_VOL_CHAN && attrib - QS_MUSIC_ATTRIB_VOL_CHAN < channelVolume_.size()) {
        *value = channelVolume_[attrib - QS_MUSIC_ATTRIB_VOL_CHAN];
        return true;
    }
    if (attrib >= QS_MUSIC_ATTRIB_VOL_INST && attrib - QS_MUSIC_ATTRIB_VOL_INST < instrumentVolume_.size()) {
        *value = instrumentVolume_[attrib - QS_MUSIC_ATTRIB_VOL_INST];
        return true;
    }
    return false;
}

// Sends every channel the product of its own volume and that of the instrument it last started: 50
// and 40 give 0.5 * 0.4 = 0.2. A channel with no known instrument (-1) uses its own volume alone.
// Without the interactive interface the volumes are stored but have no effect.
void MusicSource::ApplyChannelVolumes() {
    if (!module_->interactive)
        return;
    for (size_t ch = 0; ch < channelVolume_.size(); ++ch) {
        double volume = channelVolume_[ch] / 100.0;
        int32_t instrument = channelInstrument_[ch];
        if (instrument >= 0 && static_cast<size_t>(instrument) < instrumentVolume_.size())
            volume *= instrumentVolume_[static_cast<size_t>(instrument)] / 100.0;
        // Caught per channel, so that a failure on one does not keep the rest from being set.
        try {
            module_->interactive->set_channel_volume(static_cast<int32_t>(ch), volume);
        } catch (...) {
        }
    }
}

// Follows which instrument each tracker channel last started, so that instrument volumes apply to
// the channels playing them.
void MusicSource::TrackRow() {
    openmpt::module_ext& mod = *module_->mod;
    int32_t pattern = mod.get_current_pattern();
    int32_t row = mod.get_current_row();
    // Read calls this after every piece, and a row usually spans many: one of 5292 frames covers
    // about 83. Only the first of them scans the channels.
    if (pattern == lastPattern_ && row == lastRow_)
        return;
    lastPattern_ = pattern;
    lastRow_ = row;
    if (pattern < 0 || pattern >= mod.get_num_patterns() || row < 0 ||
        row >= mod.get_pattern_num_rows(pattern))
        return;
    bool changed = false;
    for (size_t ch = 0; ch < channelInstrument_.size(); ++ch) {
        int instrument = mod.get_pattern_row_channel_command(pattern, row, static_cast<int32_t>(ch),
                                                             openmpt::module::command_instrument);
        // Pattern cells count instruments from 1, and 0 means the cell names none, in which case
        // the channel keeps its last one. Cell value 5 is stored as 4, the index into
        // instrumentVolume_.
        if (instrument > 0 && channelInstrument_[ch] != instrument - 1) {
            channelInstrument_[ch] = instrument - 1;
            changed = true;
        }
    }
    if (changed)
        ApplyChannelVolumes();
}

} // namespace qelsound
