// Emitter simulation: states, timeline and loop, determinism, motion, trails, direction and colours.
#include "modules/particles/mp_emitter.h"
#include "modules/particles_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs emitters through fixed time steps and compares their state, particles and drawn quads with
// values worked out by hand or taken from a second emitter. Make turns setting lines into a
// description and builds an emitter on it; the tests then adjust modes, start it with SetState(1),
// advance it with Update in milliseconds and read Particles. The render tests also call SetFrame
// before Render, so that the quads end up in a recording atlas where they can be inspected.
MP_Emitter Make(const std::string& settings, HM_EMITTER handle = 0) {
    auto desc = EffectDesc(settings);
    EXPECT_NE(desc, nullptr) << settings;
    return MP_Emitter(handle, desc);
}

// Compares floats exactly, not within a tolerance: equal seeds and equal steps must repeat the
// same arithmetic. Position, horizontal speed and lifetime stand for the whole particle.
bool SameParticles(const std::vector<MP_Particle>& a, const std::vector<MP_Particle>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].vx != b[i].vx || a[i].life != b[i].life)
            return false;
    return true;
}

} // namespace

// At rate 10 a particle is born every 100 ms, none at time 0, so 500 ms give 5. Emission ends at
// 1000 ms, but the state stays 1 while particles live: it is still 1 at 1400 ms and 0 at 1600 ms,
// after the last ones have died. In the interrupt case the count stays 3 over another 100 ms,
// where a running emitter would have added a fourth. In the restart case, 5 particles after 500 ms
// show that the timeline began again, since 1200 ms was already past the duration.
TEST(ParticleEmitterTest, StateTransitions) {
    // rate 10 for 1 s, particles live 0.5 s; the emitter is stopped until started.
    struct Step {
        int setState;  // -1: none
        double ms;     // update after it
        int state;     // expected state
        int particles; // expected live count, -1: any
    };
    const struct {
        const char* name;
        int loop;
        std::vector<Step> steps;
    } cases[] = {
        {"stopped emitters do not move", 0, {{-1, 500, 0, 0}}},
        {"runs, then finishes by itself",
         0,
         {{1, 0, 1, 0}, {-1, 500, 1, 5}, {-1, 500, 1, -1}, {-1, 400, 1, -1}, {-1, 200, 0, 0}}},
        {"a looping emitter never finishes", 1, {{1, 1000, 1, -1}, {-1, 1000, 1, -1}, {-1, 5000, 1, -1}}},
        {"interrupt lets the particles die out", 1, {{1, 300, 1, 3}, {2, 100, 2, 3}, {-1, 600, 0, 0}}},
        {"stop at once empties", 1, {{1, 300, 1, 3}, {0, 100, 0, 0}}},
        {"interrupting a stopped emitter changes nothing", 1, {{2, 100, 0, 0}}},
        {"starting again restarts the timeline", 0, {{1, 1200, 1, -1}, {0, 0, 0, 0}, {1, 500, 1, 5}}},
    };
    for (const auto& c : cases) {
        MP_Emitter e = Make("rate 10\nduration 1\nlife 0.5 0.5\nspeed 0 0");
        e.SetLoopMode(c.loop);
        int index = 0;
        for (const Step& s : c.steps) {
            // With -1 the state is left alone, so the step shows what time by itself does to the
            // emitter.
            if (s.setState >= 0)
                e.SetState(s.setState);
            e.Update(s.ms);
            EXPECT_EQ(e.GetState(), s.state) << c.name << " step " << index;
            if (s.particles >= 0) {
                EXPECT_EQ(static_cast<int>(e.Particles().size()), s.particles) << c.name << " step " << index;
            }
            ++index;
        }
    }
}

TEST(ParticleEmitterTest, SameSeedSameParticlesEveryRun) {
    const std::string settings =
        "rate 200\nlife 0.2 1.5\nspeed 10 90\nspread 360\nradius 4\nspin -50 50\nseed 9";
    MP_Emitter a = Make(settings);
    MP_Emitter b = Make(settings);
    // The settings already contain "seed 9"; the appended line has to win for this emitter to
    // differ.
    MP_Emitter other = Make(settings + "\nseed 10");
    for (MP_Emitter* e : {&a, &b, &other}) {
        e->SetState(1);
        for (int i = 0; i < 20; ++i)
            e->Update(16.0);
    }
    // Without enough particles, the comparisons below could pass on empty or nearly empty lists.
    ASSERT_GT(a.Particles().size(), 10u);
    EXPECT_TRUE(SameParticles(a.Particles(), b.Particles()));
    EXPECT_FALSE(SameParticles(a.Particles(), other.Particles()));
    // Copies draw their own numbers: two sparkles side by side are not identical.
    MP_Emitter master = Make(settings);
    // The first argument is the handle, the one thing that differs between these copies: the same
    // handle repeats the same particles, another handle gives others.
    MP_Emitter copy1(1, master), copy1Again(1, master), copy2(2, master);
    for (MP_Emitter* e : {&copy1, &copy1Again, &copy2}) {
        e->SetState(1);
        e->Update(100.0);
    }
    EXPECT_TRUE(SameParticles(copy1.Particles(), copy1Again.Particles()));
    EXPECT_FALSE(SameParticles(copy1.Particles(), copy2.Particles()));
}

TEST(ParticleEmitterTest, MotionUnderSpeedDirectionAndGravity) {
    // Direction 0 points along +x, 90 up the screen (towards -y); gravity pulls towards +y.
    const struct {
        float direction;
        float vx, vy;
    } cases[] = {
        {0.0f, 100.0f, 0.0f}, {90.0f, 0.0f, -100.0f}, {180.0f, -100.0f, 0.0f}, {270.0f, 0.0f, 100.0f}};
    for (const auto& c : cases) {
        // At rate 1000 the first 1 ms brings one particle, and max_particles 1 prevents more
        // during the long second update, so index 0 stays the same particle throughout.
        MP_Emitter e = Make("rate 1000\nmax_particles 1\nlife 10 10\nspeed 100 100\nspread 0\ngravity 0 50");
        e.SetDirection(c.direction);
        e.SetState(1);
        e.Update(1.0); // one particle is born at the emitter
        ASSERT_EQ(e.Particles().size(), 1u);
        // A copy, because the next Update changes the particle in place.
        const MP_Particle p0 = e.Particles()[0];
        // Gravity has not acted on a newborn particle: 1 ms of it would add 0.05 to vy, far
        // outside the tolerance.
        EXPECT_NEAR(p0.vx, c.vx, 1e-3) << c.direction;
        EXPECT_NEAR(p0.vy, c.vy, 1e-3) << c.direction;
        e.Update(1000.0);
        const MP_Particle& p = e.Particles()[0];
        EXPECT_NEAR(p.x - p0.x, c.vx, 1e-2) << c.direction;
        // Gravity adds the full 50, not the 25 of exact motion (half of 50 times 1 s squared). The
        // 1000 ms are taken as one step in which the speed changes first and the new speed then
        // moves the particle. Splitting the update into smaller steps would change this result.
        EXPECT_NEAR(p.y - p0.y, c.vy + 50.0f, 1e-2) << c.direction;
    }
}

TEST(ParticleEmitterTest, MovingWithAndWithoutParticles) {
    const std::string settings = "rate 100\nlife 5 5\nspeed 0 0\nfollow yes";
    const struct {
        const char* name;
        bool positionMode;
        bool tail;
        bool particlesMove;
    } cases[] = {
        {"follow mode moves particles along", true, false, true},
        {"fixed mode leaves them", false, false, false},
        {"a tail move always leaves them", true, true, false},
    };
    for (const auto& c : cases) {
        MP_Emitter e = Make(settings);
        // Set by call for each case, overriding the "follow yes" in the settings.
        e.SetPositionMode(c.positionMode);
        e.SetState(1);
        e.Update(100.0);
        // Copied before the move. No Update follows and the speed is 0, so any difference
        // afterwards comes from the move itself.
        const std::vector<MP_Particle> before = e.Particles();
        ASSERT_EQ(before.size(), 10u);
        MAGIC_POSITION to{300.0f, 200.0f, 0.0f};
        if (c.tail)
            e.MoveWithTail(to);
        else
            e.Move(to);
        MAGIC_POSITION at;
        e.GetPosition(&at);
        EXPECT_EQ(at.x, 300.0f) << c.name;
        EXPECT_EQ(at.y, 200.0f) << c.name;
        // The emitter starts at the origin, so particles that go along shift by the full 300 and
        // 200.
        EXPECT_EQ(e.Particles()[0].x, before[0].x + (c.particlesMove ? 300.0f : 0.0f)) << c.name;
        EXPECT_EQ(e.Particles()[0].y, before[0].y + (c.particlesMove ? 200.0f : 0.0f)) << c.name;
    }
}

TEST(ParticleEmitterTest, TailMovesSpreadNewParticlesAlongTheWay) {
    MP_Emitter e = Make("rate 100\nlife 5 5\nspeed 0 0");
    e.SetState(1);
    e.Update(10.0);
    const size_t first = e.Particles().size();
    // This leaves the live particles alone; the path from x 0 to x 100 takes effect on the births
    // of the next Update.
    e.MoveWithTail({100.0f, 0.0f, 0.0f});
    e.Update(100.0); // ten new particles between x 0 and x 100
    ASSERT_EQ(e.Particles().size(), first + 10);
    for (size_t i = first; i < e.Particles().size(); ++i) {
        // Births come 10 ms apart within the 100 ms step, each a tenth of the way further: the
        // first new one at x 10, the last at x 100, none at x 0.
        EXPECT_NEAR(e.Particles()[i].x, 10.0f * static_cast<float>(i - first + 1), 1e-3);
        EXPECT_EQ(e.Particles()[i].y, 0.0f);
    }
}

TEST(ParticleEmitterTest, DirectionModeTurnsLiveParticles) {
    for (bool mode : {true, false}) {
        MP_Emitter e = Make("rate 1000\nmax_particles 1\nlife 10 10\nspeed 100 100\nspread 0\ndirection 0");
        e.SetDirectionMode(mode);
        e.SetState(1);
        e.Update(1.0);
        e.Update(1000.0);
        // Copied, because SetDirection may rewrite the particle that q refers to below.
        const MP_Particle p = e.Particles()[0]; // about 100 to the right
        e.SetDirection(90.0f);
        const MP_Particle& q = e.Particles()[0];
        if (mode) {
            // Position and speed both turn around the emitter at the origin. A quarter turn up the
            // screen takes (100, 0) to (0, -100), as y grows downwards.
            EXPECT_NEAR(q.x, 0.0f, 0.5f);
            EXPECT_NEAR(q.y, -p.x, 0.5f);
            EXPECT_NEAR(q.vy, -100.0f, 1e-2);
        } else {
            // With the mode off the live particle keeps its course, though GetDirection reports
            // the new angle in both cases.
            EXPECT_EQ(q.x, p.x);
            EXPECT_EQ(q.vx, p.vx);
        }
        EXPECT_EQ(e.GetDirection(), 90.0f);
    }
}

// Values run linearly between neighbouring keys and are rounded to whole bytes, with alpha in the
// top byte. At age 0.25 the size is 17.5 times scale 2 = 35, the colour is halfway from red to
// green (127.5 becomes 0x80), and alpha is 200 = 0xC8. At 0.5 alpha has gone a third of the way
// from 200 to 100: 166.7 becomes 167 = 0xA7.
TEST(ParticleEmitterTest, SizeColourAndAlphaOverLife) {
    MP_Emitter e =
        Make("size 20 10\ncolor 0 FF0000\ncolor 0.5 00FF00\ncolor 1 0000FF\nalpha 0 0\nalpha 0.25 200\n"
             "alpha 1 100");
    e.SetScale(2.0f);
    const struct {
        float age;
        float size;
        uint32_t color;
    } cases[] = {
        {0.0f, 40.0f, 0x00FF0000u},  {0.25f, 35.0f, 0xC8808000u}, {0.5f, 30.0f, 0xA700FF00u},
        {0.75f, 25.0f, 0x85008080u}, {1.0f, 20.0f, 0x640000FFu},
    };
    for (const auto& c : cases) {
        MP_Particle p;
        // With a lifetime of 1 the age is also the fraction of life that the keys refer to.
        p.life = 1.0f;
        p.age = c.age;
        EXPECT_FLOAT_EQ(e.ParticleSize(p), c.size) << c.age;
        EXPECT_EQ(e.ParticleColor(p), c.color) << std::hex << e.ParticleColor(p) << " at " << c.age;
    }
}

// An atlas page that takes quads straight into a batch of a few quads at a time.
class BatchingAtlas : public RecordingAtlas {
public:
    explicit BatchingAtlas(int room) : RecordingAtlas(256, 256, nullptr), room_(room) {}
    MP_QUAD_VERTEX* BeginQuads(int* room) override {
        // Four vertices per quad, cleared for each batch. The returned pointer lasts until the
        // next BeginQuads, which may refill or move the storage.
        batch_.assign(static_cast<size_t>(room_) * 4, MP_QUAD_VERTEX{});
        *room = room_;
        ++batches;
        return batch_.data();
    }
    void EndQuads(int count) override {
        // The count may be below the room offered, as in a last, partly filled batch, so just that
        // many quads are read back.
        for (int q = 0; q < count; ++q) {
            MP_VERTEX_RECORD r;
            // The first corner's colour stands for the quad; the loop checks that the other
            // corners agree with it.
            r.color = batch_[static_cast<size_t>(q) * 4].color;
            for (int i = 0; i < 4; ++i) {
                const MP_QUAD_VERTEX& v = batch_[static_cast<size_t>(q) * 4 + i];
                r.corner[i] = {v.x, v.y, v.u, v.v};
                EXPECT_EQ(v.z, 0.5f);
                EXPECT_EQ(v.color, r.color) << "corner " << i;
            }
            quads.push_back(r);
        }
    }
    std::vector<MP_VERTEX_RECORD> quads;
    int batches = 0;

private:
    int room_;
    std::vector<MP_QUAD_VERTEX> batch_;
};

// The quads written straight into a batch are the quads drawn one by one, the limit applied to their alpha,
// over as many batches as they need: unturned and turned particles, several colour and alpha keys.
TEST(ParticleEmitterTest, QuadsIntoTheBatchAreTheQuadsDrawnOneByOne) {
    const char* const effects[] = {
        "rate 40\nlife 1 3\nspeed 10 80\nspread 360\nsize 8 30\ncolor 0 FF8000\ncolor 1 0080FF\n"
        "alpha 0 250\nalpha 1 20",
        "rate 40\nlife 1 3\nspeed 10 80\nspread 360\nspin -90 90\nsize 30 4\ncolor 0 FF0000\n"
        "color 0.4 00FF00\ncolor 1 0000FF\nalpha 0 0\nalpha 0.3 255\nalpha 1 60",
    };
    // A limit of -1 stands for passing no limit at all, while 0 is a real limit that makes the
    // quads fully transparent but still expects them to be drawn.
    for (const char* effect : effects)
        for (const int limit : {-1, 255, 120, 0}) {
            RecordingAtlas single(256, 256, nullptr);
            BatchingAtlas batched(3);
            // Same settings and same handle, so both emitters hold identical particles and their
            // quads can be compared by index.
            MP_Emitter a = Make(effect), b = Make(effect);
            a.SetFrame(&single, 0.125f, 0.25f, 0.5f, 0.625f);
            b.SetFrame(&batched, 0.125f, 0.25f, 0.5f, 0.625f);
            for (MP_Emitter* e : {&a, &b}) {
                e->Move({100.0f, 80.0f, 0.0f});
                e->SetState(1);
                e->Update(700.0);
            }
            a.Render(limit < 0 ? nullptr : &limit);
            b.Render(limit < 0 ? nullptr : &limit);
            ASSERT_GT(single.drawn.size(), 10u) << effect;
            ASSERT_EQ(batched.quads.size(), single.drawn.size()) << effect;
            // Rounds up to whole batches of three: 28 quads take (28 + 2) / 3 = 10, the last
            // holding one quad.
            EXPECT_EQ(batched.batches, static_cast<int>((single.drawn.size() + 2) / 3));
            // Once the atlas offers room for a batch, no quad may also go through the one-by-one
            // path, or it would be drawn twice.
            EXPECT_TRUE(batched.drawn.empty());
            for (size_t q = 0; q < single.drawn.size(); ++q) {
                uint32_t color = single.drawn[q].color;
                // The one-by-one path records the colour unlimited, so the limit is applied here
                // before comparing. With limit 120 an alpha of 200 becomes 120, while 50 stays as
                // it is.
                if (limit >= 0 && (color >> 24) > static_cast<uint32_t>(limit))
                    color = (color & 0xFFFFFFu) | static_cast<uint32_t>(limit) << 24;
                EXPECT_EQ(batched.quads[q].color, color) << effect << " quad " << q;
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(batched.quads[q].corner[i].x, single.drawn[q].corner[i].x) << q << " " << i;
                    EXPECT_EQ(batched.quads[q].corner[i].y, single.drawn[q].corner[i].y) << q << " " << i;
                    EXPECT_EQ(batched.quads[q].corner[i].u, single.drawn[q].corner[i].u) << q << " " << i;
                    EXPECT_EQ(batched.quads[q].corner[i].v, single.drawn[q].corner[i].v) << q << " " << i;
                }
            }
        }
}

// Size and colour worked out together are those worked out one by one.
TEST(ParticleEmitterTest, LookIsSizeAndColour) {
    MP_Emitter e = Make("size 20 10\ncolor 0 FF0000\ncolor 0.5 00FF00\ncolor 1 0000FF\nalpha 0 0\n"
                        "alpha 0.25 200\nalpha 1 100");
    e.SetScale(1.5f);
    // The ages -0.5 and 2.0 lie outside the life of 1, so both ways must also agree beyond the
    // first and last keys.
    for (const float age : {-0.5f, 0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 1.0f, 2.0f}) {
        MP_Particle p;
        p.life = 1.0f;
        p.age = age;
        float size = 0.0f;
        uint32_t color = 0;
        e.ParticleLook(p, &size, &color);
        EXPECT_EQ(size, e.ParticleSize(p)) << age;
        EXPECT_EQ(color, e.ParticleColor(p)) << age;
    }
}

TEST(ParticleEmitterTest, RenderDrawsOneQuadPerParticleWithItsFrameAndLimit) {
    RecordingAtlas atlas(1024, 1024, nullptr);
    MP_Emitter e = Make("rate 10\nlife 5 5\nspeed 0 0\nsize 10 10\nblend alpha");
    e.SetFrame(&atlas, 0.25f, 0.5f, 0.5f, 0.75f);
    e.Move({50.0f, 60.0f, 0.0f});
    e.SetState(1);
    // Rate 10 over 300 ms gives the three quads expected below.
    e.Update(300.0);
    const int limit = 99;
    e.Render(&limit);
    ASSERT_EQ(atlas.drawn.size(), 3u);
    const MP_VERTEX_RECORD& q = atlas.drawn[0];
    // A size of 10 around the centre (50, 60) reaches 5 each way: corner 0 is the top left at (45,
    // 55), corner 2 the bottom right at (55, 65). The frame's texture coordinates follow the same
    // order.
    EXPECT_FLOAT_EQ(q.corner[0].x, 45.0f);
    EXPECT_FLOAT_EQ(q.corner[0].y, 55.0f);
    EXPECT_FLOAT_EQ(q.corner[2].x, 55.0f);
    EXPECT_FLOAT_EQ(q.corner[2].y, 65.0f);
    EXPECT_FLOAT_EQ(q.corner[0].u, 0.25f);
    EXPECT_FLOAT_EQ(q.corner[2].v, 0.75f);
    // Here the limit arrives beside the quad as its own value, not merged into the colour.
    EXPECT_EQ(atlas.limits[0], 99);
    EXPECT_FALSE(atlas.blends[0]);
}
