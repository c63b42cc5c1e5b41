// Emitter simulation: emission along the timeline, motion under gravity, size, colour and alpha over life.
#include "modules/particles/mp_emitter.h"

#include "modules/particles/mp_device.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles are kept in degrees, while std::cos and std::sin take radians.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Mixes the blue, green and red bytes one by one, rounding to the nearest step: 0x000000 to
// 0xFF0000 at t = 0.5 gives 127.5 + 0.5 = 128, so 0x800000. The top byte stays 0; ColorAt puts the
// alpha there.
uint32_t MixRgb(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        const int c = static_cast<int>(ca + (cb - ca) * t + 0.5f);
        out |= static_cast<uint32_t>(std::clamp(c, 0, 255)) << shift;
    }
    return out;
}

// The share of its life a particle has lived, in [0, 1].
float LifeShare(const MP_Particle& p) {
    // A life of zero or less counts as fully lived, which also avoids dividing by zero.
    return p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
}

} // namespace

// The settings are shared and read-only, and desc must not be null because it is read at once. The
// last position starts equal to the current one, so the first particles have no trail to fill.
MP_Emitter::MP_Emitter(HM_EMITTER handle, std::shared_ptr<const MP_EmitterDesc> desc)
    : handle_(handle), desc_(std::move(desc)) {
    x_ = lastX_ = desc_->x;
    y_ = lastY_ = desc_->y;
    positionMode_ = desc_->positionMode;
    directionMode_ = desc_->directionMode;
    direction_ = desc_->direction;
    SetRandomSeed(desc_->seed);
}

// Delegates to the member-by-member copy, so the timeline position, the owed fraction and the
// atlas frame come along too; the settings object itself is shared, not cloned.
MP_Emitter::MP_Emitter(HM_EMITTER handle, const MP_Emitter& other) : MP_Emitter(other) {
    handle_ = handle;
    // Copies of one effect side by side must not sparkle in step: each handle draws its own numbers,
    // still the same ones on every run.
    SetRandomSeed(desc_->seed * 2654435761u + static_cast<uint32_t>(handle) * 40503u + 1u);
}

// The generator state must never be 0, since xorshift would then return 0 for good; SetRandomSeed
// replaces a zero seed with 1.
float MP_Emitter::Random() {
    // xorshift32: fast, and the same sequence on every platform.
    uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    // The top 24 bits over 2^24 fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void MP_Emitter::SetState(int state) {
    switch (state) {
    case MAGIC_STATE_STOP:
        particles_.clear();
        state_ = MAGIC_STATE_STOP;
        break;
    case MAGIC_STATE_UPDATE:
        // Only a start from the stopped state rewinds the timeline; an interrupted emitter set
        // running again goes on from where it was.
        if (state_ == MAGIC_STATE_STOP) {
            time_ = 0.0f;
            residue_ = 0.0f;
            // MoveWithTail may have moved the emitter while it was stopped; without this the first
            // births would be strung out from the old place.
            lastX_ = x_;
            lastY_ = y_;
        }
        emitting_ = true;
        state_ = MAGIC_STATE_UPDATE;
        break;
    case MAGIC_STATE_INTERRUPT:
        if (state_ != MAGIC_STATE_STOP)
            state_ = MAGIC_STATE_INTERRUPT;
        break;
    default:
        break;
    }
}

bool MP_Emitter::Update(double ms) {
    if (state_ != MAGIC_STATE_UPDATE && state_ != MAGIC_STATE_INTERRUPT)
        return false;
    // A zero or negative step becomes 0: nothing ages, moves or is emitted.
    const float dt = ms > 0.0 ? static_cast<float>(ms / 1000.0) : 0.0f;

    // Age and move the live particles; the dead ones leave.
    const MP_EmitterDesc& d = *desc_;
    const float gx = d.gravityX * scale_ * dt;
    const float gy = d.gravityY * scale_ * dt;
    // Survivors are packed to the front in place, in their old order. kept never passes i, so no
    // particle is overwritten before it has been read.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        MP_Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life)
            continue;
        // The velocity changes before the position, so this step's gravity already counts: from
        // rest, with a scaled pull of 100 and dt = 0.1, vy becomes 10 and y grows by 1.
        p.vx += gx;
        p.vy += gy;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.rotation += p.spin * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Emission along the timeline: a pass lasts the file's duration; a looping emitter starts the next.
    if (state_ == MAGIC_STATE_UPDATE && emitting_ && dt > 0.0f) {
        float emitTime = dt;
        time_ += dt;
        if (time_ >= d.duration) {
            if (loopMode_ != 0) {
                // The overshoot carries into the next pass: 2.1 s of a 2 s pass becomes 0.1 s.
                // fmod also copes with a step longer than several passes.
                time_ = std::fmod(time_, d.duration);
            } else {
                // Only the part of the step inside the pass emits: with a duration of 2 and dt =
                // 0.25 ending at 2.1, that is 0.25 - 0.1 = 0.15 s.
                emitTime = std::max(0.0f, dt - (time_ - d.duration));
                emitting_ = false;
            }
        }
        // Fractions are carried over so that slow rates still emit: at 30 per second and steps of
        // 0.016 s the sum runs 0.48, 0.96, 1.44, and the third update emits one particle and keeps
        // 0.44.
        residue_ += d.rate * emitTime;
        const float whole = std::floor(residue_);
        residue_ -= whole;
        // The cap keeps the conversion to int in range. Emission comes after the ageing loop, so
        // newborn particles start at age 0 and are not moved in this step.
        Emit(static_cast<int>(std::min(whole, 1.0e7f)), lastX_, lastY_);
    }
    lastX_ = x_;
    lastY_ = y_;

    // A single pass that has ended keeps the running state until its last particle dies; a looping
    // emitter stays active even with no particles alive.
    const bool more = state_ == MAGIC_STATE_UPDATE && emitting_;
    if (!more && particles_.empty())
        state_ = MAGIC_STATE_STOP;
    return state_ != MAGIC_STATE_STOP;
}

// Births beyond maxParticles are dropped, not postponed, as Update has already taken them off the
// owed amount. The order of the Random calls matters: changing it changes the particles a given
// seed produces.
void MP_Emitter::Emit(int count, float fromX, float fromY) {
    const MP_EmitterDesc& d = *desc_;
    const int room = d.maxParticles - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // With four births the shares are 0.25, 0.5, 0.75 and 1, so the last one sits at the
        // emitter's present place; a single birth goes there directly.
        MP_Particle p;
        // Spread the births along the way the emitter moved since the last update: a trail.
        const float share = count > 1 ? static_cast<float>(i + 1) / static_cast<float>(count) : 1.0f;
        p.x = fromX + (x_ - fromX) * share;
        p.y = fromY + (y_ - fromY) * share;
        if (d.radius > 0.0f) {
            const float a = Between(0.0f, 360.0f) * kDegrees;
            // The square root spreads births evenly over the disc's area; a plain random radius
            // would crowd them at the centre.
            const float r = d.radius * scale_ * std::sqrt(Random());
            p.x += r * std::cos(a);
            p.y -= r * std::sin(a);
        }
        // The spread is the full width of the fan: direction 90 with spread 40 gives angles from
        // 70 to 110.
        const float angle = (direction_ + Between(-d.spread * 0.5f, d.spread * 0.5f)) * kDegrees;
        const float speed = Between(d.speedMin, d.speedMax) * scale_;
        p.vx = speed * std::cos(angle);
        // Screen y grows downwards, so the minus sign makes 90 degrees point up.
        p.vy = -speed * std::sin(angle);
        p.life = Between(d.lifeMin, d.lifeMax);
        p.spin = Between(d.spinMin, d.spinMax);
        p.rotation = 0.0f;
        particles_.push_back(p);
    }
}

void MP_Emitter::GetPosition(MAGIC_POSITION* position) const {
    position->x = x_;
    position->y = y_;
    position->z = 0.0f;
}

void MP_Emitter::Move(const MAGIC_POSITION& position) {
    if (positionMode_) {
        const float dx = position.x - x_;
        const float dy = position.y - y_;
        for (MP_Particle& p : particles_) {
            p.x += dx;
            p.y += dy;
        }
        // The emitter jumped with its particles: no trail between the old and the new place.
        lastX_ += dx;
        lastY_ += dy;
    }
    x_ = position.x;
    y_ = position.y;
}

// The last position is left alone on purpose: the next Update spreads its births from there to the
// new place.
void MP_Emitter::MoveWithTail(const MAGIC_POSITION& position) {
    x_ = position.x;
    y_ = position.y;
}

// With the direction mode off, only particles born later take the new direction. With it on,
// positions turn around the emitter and velocities turn by the same angle.
void MP_Emitter::SetDirection(float degrees) {
    if (directionMode_ && degrees != direction_) {
        const float turn = (degrees - direction_) * kDegrees;
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        // Screen y grows downwards, so a turn up the screen is a turn by -angle in screen terms.
        for (MP_Particle& p : particles_) {
            // For a turn of 90 degrees c is 0 and s is 1, so a particle 10 to the right of the
            // emitter ends up 10 above it.
            const float rx = p.x - x_;
            const float ry = p.y - y_;
            p.x = x_ + rx * c + ry * s;
            p.y = y_ - rx * s + ry * c;
            const float vx = p.vx;
            p.vx = vx * c + p.vy * s;
            p.vy = -vx * s + p.vy * c;
        }
    }
    direction_ = degrees;
}

float MP_Emitter::ParticleSize(const MP_Particle& p) const {
    return SizeAt(LifeShare(p));
}

uint32_t MP_Emitter::ParticleColor(const MP_Particle& p) const {
    return ColorAt(LifeShare(p));
}

void MP_Emitter::ParticleLook(const MP_Particle& p, float* size, uint32_t* color) const {
    const float t = LifeShare(p);
    *size = SizeAt(t);
    *color = ColorAt(t);
}

float MP_Emitter::SizeAt(float t) const {
    return (desc_->sizeStart + (desc_->sizeEnd - desc_->sizeStart) * t) * scale_;
}

// Both key lists need at least one entry, and the search expects them in rising order of at.
// Before the first key its value holds; from the last key on, the last value holds.
uint32_t MP_Emitter::ColorAt(float t) const {
    const std::vector<MP_ColorKey>& colors = desc_->colors;
    uint32_t rgb = colors.front().rgb;
    if (t >= colors.back().at) {
        rgb = colors.back().rgb;
    } else {
        for (size_t i = 1; i < colors.size(); ++i) {
            if (t < colors[i].at) {
                const float span = colors[i].at - colors[i - 1].at;
                const float share = span > 0.0f ? (t - colors[i - 1].at) / span : 1.0f;
                rgb = t <= colors[i - 1].at ? colors[i - 1].rgb
                                            : MixRgb(colors[i - 1].rgb, colors[i].rgb, share);
                break;
            }
        }
    }
    const std::vector<MP_AlphaKey>& alphas = desc_->alphas;
    float alpha = alphas.front().alpha;
    if (t >= alphas.back().at) {
        alpha = alphas.back().alpha;
    } else {
        for (size_t i = 1; i < alphas.size(); ++i) {
            if (t < alphas[i].at) {
                const float span = alphas[i].at - alphas[i - 1].at;
                const float share = span > 0.0f ? std::max(0.0f, t - alphas[i - 1].at) / span : 1.0f;
                // Linear between two keys: alpha 200 at 0.5 and 0 at 1 gives 100 at t = 0.75.
                alpha = alphas[i - 1].alpha + (alphas[i].alpha - alphas[i - 1].alpha) * share;
                break;
            }
        }
    }
    const uint32_t a = static_cast<uint32_t>(std::clamp(static_cast<int>(alpha + 0.5f), 0, 255));
    return a << 24 | (rgb & 0xFFFFFFu);
}

// A null page takes the frame away: HasFrame turns false and Render draws nothing until a page is
// set again.
void MP_Emitter::SetFrame(MP_Atlas* page, float u0, float v0, float u1, float v1) {
    page_ = page;
    u0_ = u0;
    v0_ = v0;
    u1_ = u1;
    v1_ = v1;
}

void MP_Emitter::Render(const int* alphaLimit) const {
    if (!page_ || particles_.empty())
        return;
    page_->SetIntense(desc_->additive);
    page_->BeginDrawing();
    static const float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    // Texture corners run in the same order as kCornerX and kCornerY: top-left, top-right,
    // bottom-right, bottom-left.
    const float us[4] = {u0_, u1_, u1_, u0_}, vs[4] = {v0_, v0_, v1_, v1_};
    // With a limit, no particle is drawn more opaque than it.
    const uint32_t limit = alphaLimit ? static_cast<uint32_t>(std::clamp(*alphaLimit, 0, 255)) : 255u;
    // Each particle's quad: its size and colour worked out once, its corners unturned or turned.
    auto corners = [&](const MP_Particle& p, float* xs, float* ys, uint32_t* color) {
        float size = 0.0f;
        ParticleLook(p, &size, color);
        const float half = size * 0.5f;
        if (p.rotation == 0.0f) {
            for (int i = 0; i < 4; ++i) {
                xs[i] = p.x + kCornerX[i] * half;
                ys[i] = p.y + kCornerY[i] * half;
            }
        } else {
            // Half the size is folded into c and s. At size 20 and rotation 90, c is 0 and s is
            // 10, so the top-left corner lands at (+10, -10): positive rotation is clockwise on
            // screen.
            const float c = std::cos(p.rotation * kDegrees) * half;
            const float s = std::sin(p.rotation * kDegrees) * half;
            for (int i = 0; i < 4; ++i) {
                xs[i] = p.x + kCornerX[i] * c - kCornerY[i] * s;
                ys[i] = p.y + kCornerX[i] * s + kCornerY[i] * c;
            }
        }
    };
    // Straight into the page's drawing batch, as much as each batch takes.
    size_t next = 0;
    // With 250 particles and room for 100 quads, the rounds write 100, 100 and 50. If a batch is
    // refused midway, next keeps its place and the loop below draws the rest.
    while (next < particles_.size()) {
        int room = 0;
        MP_QUAD_VERTEX* out = page_->BeginQuads(&room);
        if (!out || room <= 0)
            break;
        const size_t count = std::min(particles_.size() - next, static_cast<size_t>(room));
        for (size_t k = 0; k < count; ++k, out += 4) {
            float xs[4], ys[4];
            uint32_t color = 0;
            corners(particles_[next + k], xs, ys, &color);
            // Only the alpha byte is lowered: with a limit of 128, alpha 200 becomes 128 and alpha
            // 50 stays.
            if ((color >> 24) > limit)
                color = (color & 0x00FFFFFFu) | limit << 24;
            for (int i = 0; i < 4; ++i)
                out[i] = {xs[i], ys[i], 0.5f, color, us[i], vs[i]};
        }
        page_->EndQuads(static_cast<int>(count));
        next += count;
    }
    // A page without such a batch draws them one by one.
    MP_VERTEX_RECORD q;
    for (; next < particles_.size(); ++next) {
        float xs[4], ys[4];
        corners(particles_[next], xs, ys, &q.color);
        for (int i = 0; i < 4; ++i)
            q.corner[i] = {xs[i], ys[i], us[i], vs[i]};
        page_->DrawParticle(q, alphaLimit);
    }
    page_->EndDrawing();
}
