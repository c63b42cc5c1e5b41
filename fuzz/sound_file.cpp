// Sounds: a sound file decoded whole from memory (as samples are loaded), the same file decoded while it
// plays (as streams are), and tracker music. Byte 0 picks the reader; the rest is the file.
// Properties: decoded sound data has one or two channels, a rate a channel may play at and whole frames,
// no more than kMaxDecodedBytes; every value a source hands the mixer is a number within kSampleBound;
// a stream never reads more frames than asked.
#include "fuzz_support.h"
#include "modules/sound/sources.h"

#include <cmath>
#include <vector>

namespace {

// A rate a channel may play at.
bool PlayableRate(uint32_t rate) {
    return rate >= qelsound::kMinFrequency && rate <= qelsound::kMaxFrequency;
}

// Reads up to a few blocks from the source, from its start and again after a seek to its middle.
void Play(qelsound::Source& source) {
    FUZZ_CHECK(source.Channels() >= 1 && source.Channels() <= 2);
    constexpr size_t kFrames = 1024;
    std::vector<float> block(kFrames * source.Channels());
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            source.Seek(source.LengthFrames() / 2);
        for (int i = 0; i < 4; ++i) {
            const size_t got = source.Read(block.data(), kFrames);
            FUZZ_CHECK(got <= kFrames);
            for (size_t k = 0; k < got * source.Channels(); ++k)
                FUZZ_CHECK(std::isfinite(block[k]) && std::fabs(block[k]) <= qelsound::kSampleBound);
            if (got < kFrames)
                break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t* file = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0:
        if (auto decoded = qelsound::DecodeSoundFile(file, length)) {
            FUZZ_CHECK(decoded->chans >= 1 && decoded->chans <= 2);
            FUZZ_CHECK(PlayableRate(decoded->freq));
            FUZZ_CHECK(decoded->bytes.size() % decoded->BytesPerFrame() == 0);
            FUZZ_CHECK(decoded->bytes.size() <= qelsound::kMaxDecodedBytes);
            qelsound::SampleSource source(decoded);
            Play(source);
        }
        break;
    case 1:
        if (auto stream = qelsound::StreamSource::Open(file, length)) {
            FUZZ_CHECK(PlayableRate(stream->Rate()));
            Play(*stream);
        }
        break;
    case 2:
        if (auto music = qelsound::MusicSource::Open(file, length, 44100)) {
            FUZZ_CHECK(PlayableRate(music->Rate()));
            Play(*music);
        }
        break;
    }
    return 0;
}
