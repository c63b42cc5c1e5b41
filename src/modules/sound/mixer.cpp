// Mixing of playback channels: linear-interpolated resampling, balance panning, slides and loops.
#include "modules/sound/mixer.h"

#include "modules/sound/sound_library.h"

#include <algorithm>
#include <cmath>

namespace qelsound {
namespace {

// Turns the source frames of playing channels into 16-bit stereo output. Render clears a float
// buffer, lets MixChannel add one channel after another, and rounds and clamps only the finished
// sum. MixChannel blends two neighbouring source frames, prev and next, by the fraction frac;
// Prime loads that pair and Fetch refills it through a small read-ahead buffer. Finish stops a
// channel whose source has run out, and Resync drops everything read ahead so that the next mix
// primes again.
constexpr size_t kReadAhead = 64;

bool AnySlide(const Channel& c) {
    return c.slideFreq.active || c.slideVolume.active || c.slidePan.active;
}

void StepSlide(Slide& slide, double& value, uint64_t frames) {
    if (!slide.active)
        return;
    slide.done = std::min(slide.total, slide.done + frames);
    if (slide.done >= slide.total) {
        // The exact target is stored at the end; before it, a slide from 100 to 0 over 4 frames
        // gives 75 after the first.
        value = slide.to;
        slide.active = false;
    } else {
        value = slide.from + (slide.to - slide.from) * static_cast<double>(slide.done) / slide.total;
    }
}

// Takes the next source frame (as stereo) into frame; at the end a looping channel starts over.
bool Fetch(Channel& c, float frame[2], uint64_t* index) {
    uint32_t chans = c.source->Channels();
    if (c.bufferPos >= c.bufferCount) {
        if (c.buffer.size() < kReadAhead * chans)
            c.buffer.resize(kReadAhead * chans);
        size_t got = c.source->Read(c.buffer.data(), kReadAhead);
        // Only an empty read counts as the end; a short one is used up first. A failed seek ends
        // the channel.
        if (got == 0 && (c.flags & QS_SAMPLE_LOOP) && c.source->Seek(0)) {
            c.readIndex = 0;
            got = c.source->Read(c.buffer.data(), kReadAhead);
        }
        if (got == 0)
            return false;
        c.bufferPos = 0;
        c.bufferCount = got;
    }
    const float* f = c.buffer.data() + c.bufferPos * chans;
    frame[0] = f[0];
    frame[1] = chans > 1 ? f[1] : f[0];
    ++c.bufferPos;
    *index = c.readIndex++;
    return true;
}

void Prime(Channel& c) {
    c.primed = true;
    c.frac = 0.0;
    c.prevValid = Fetch(c, c.prev, &c.prevIndex);
    if (!c.prevValid)
        return;
    c.nextValid = Fetch(c, c.next, &c.nextIndex);
    if (!c.nextValid) {
        // The last frame is held, so blending towards next stays valid until frac reaches 1.
        c.next[0] = c.prev[0];
        c.next[1] = c.prev[1];
    }
}

void Finish(Channel& c) {
    c.state = ChannelState::Stopped;
    c.ended = true;
    c.primed = false;
    // A finished channel reports its full length as its position.
    c.prevIndex = c.source->LengthFrames();
}

} // namespace

bool Channel::SeekFrame(uint64_t frame) {
    if (!source->Seek(frame))
        return false;
    Resync(frame);
    return true;
}

void Channel::Resync(uint64_t frame) {
    readIndex = prevIndex = frame;
    bufferPos = bufferCount = 0;
    primed = false;
    ended = false;
}

void Channel::SetSlide(Slide* slide, double current, double target, uint64_t frames) {
    slide->from = current;
    slide->to = target;
    slide->done = 0;
    slide->total = frames;
    // A slide of zero frames never starts, so the caller has to set the value itself.
    slide->active = frames > 0;
}

void AdvanceSlides(Channel& c, uint64_t frames) {
    StepSlide(c.slideFreq, c.freq, frames);
    StepSlide(c.slideVolume, c.volume, frames);
    StepSlide(c.slidePan, c.pan, frames);
}

void Mixer::MixChannel(Channel& c, float* mix, uint32_t frames) {
    uint32_t classVolume = c.kind == ChannelKind::Sample   ? volumeSample
                           : c.kind == ChannelKind::Stream ? volumeStream
                                                           : volumeMusic;
    bool sliding = AnySlide(c);
    for (uint32_t i = 0; i < frames; ++i) {
        if (!c.primed)
            Prime(c);
        if (!c.prevValid) {
            Finish(c);
            // Slides run on over the rest of the block although the sound has ended.
            if (sliding)
                AdvanceSlides(c, frames - i);
            return;
        }
        double gain = c.volume / 100.0 * classVolume / 100.0;
        // Pan only lowers the opposite side: 25 gives left 0.75 and right 1.
        double left = c.pan > 0 ? (100.0 - c.pan) / 100.0 : 1.0;
        double right = c.pan < 0 ? (100.0 + c.pan) / 100.0 : 1.0;
        double l = c.prev[0] + (c.next[0] - c.prev[0]) * c.frac;
        double r = c.prev[1] + (c.next[1] - c.prev[1]) * c.frac;
        mix[i * 2] += static_cast<float>(l * gain * left);
        mix[i * 2 + 1] += static_cast<float>(r * gain * right);

        // At 22050 Hz into 44100 the step is 0.5, so each source frame spans two outputs; at 88200
        // it is 2 and the loop takes two.
        c.frac += c.freq / rate;
        while (c.frac >= 1.0) {
            c.frac -= 1.0;
            if (!c.nextValid) {
                Finish(c);
                break;
            }
            c.prev[0] = c.next[0];
            c.prev[1] = c.next[1];
            c.prevIndex = c.nextIndex;
            c.nextValid = Fetch(c, c.next, &c.nextIndex);
            if (!c.nextValid) {
                c.next[0] = c.prev[0];
                c.next[1] = c.prev[1];
            }
        }
        if (sliding) {
            AdvanceSlides(c, 1);
            sliding = AnySlide(c);
        }
        if (c.state != ChannelState::Playing) {
            // Frame i has already moved the slides, hence the minus 1.
            if (sliding)
                AdvanceSlides(c, frames - i - 1);
            return;
        }
    }
}

void Mixer::Render(std::map<uint32_t, std::unique_ptr<Channel>>& channels, int16_t* out, uint32_t frames) {
    mix_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (!paused) {
        for (auto& [handle, channel] : channels) {
            Channel& c = *channel;
            // Slides of stopped, paused and decode-only channels advance too, but nothing moves
            // while the mixer is paused.
            if (c.state == ChannelState::Playing && !c.Decoding())
                MixChannel(c, mix_.data(), frames);
            else if (AnySlide(c))
                AdvanceSlides(c, frames);
        }
    }
    for (size_t i = 0; i < mix_.size(); ++i) {
        // Full scale 1.0 becomes 32768, which the clamp lowers to 32767.
        float v = std::nearbyint(mix_[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

} // namespace qelsound
