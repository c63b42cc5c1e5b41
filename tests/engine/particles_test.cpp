// Particle systems: emission timing, lifetimes, the particle limit, motion and reproducible random draws.
#include "engine/qel_particle_system.h"
#include "resmgr_test_files.h"

#include <cmath>
#include <cstring>

using ParticleSystemTest = ResFilesTest;

namespace {

// Equal minimum and maximum values take the chance out of life and speed, so tests can work out
// counts and velocities by hand. The lifetime of -1 means emission without end.
qelParticleSystemInfo SimpleInfo() {
    qelParticleSystemInfo info;
    info.emission = 10;
    info.lifetime = -1.0f;
    info.particleLifeMin = info.particleLifeMax = 5.0f;
    info.speedMin = info.speedMax = 100.0f;
    info.sizeStart = info.sizeEnd = 1.0f;
    info.colorStart = info.colorEnd = qelColor(1, 1, 1, 1);
    return info;
}

// Overwrites four bytes in the machine's own byte order. The string must already reach offset + 4,
// as nothing here makes it longer.
void PutFloat(std::string& data, size_t offset, float value) {
    std::memcpy(&data[offset], &value, 4);
}

} // namespace

// The age doubles as a state: -2 is stopped, -1 runs without end, and from 0 up it counts towards
// the lifetime.
TEST_F(ParticleSystemTest, EmissionCarriesFractionsAndStopsWithLifetime) {
    qelParticleSystemInfo info = SimpleInfo();
    qelParticleSystem ps(&info);
    EXPECT_EQ(ps.age, -2.0f);
    ps.Update(1.0f);
    EXPECT_EQ(ps.particlesAlive, 0); // not fired

    ps.Fire();
    EXPECT_EQ(ps.age, -1.0f);
    // 10 a second for 0.05 s is half a particle, kept as residue; the second such step completes
    // it.
    ps.Update(0.05f);
    EXPECT_EQ(ps.particlesAlive, 0);
    EXPECT_FLOAT_EQ(ps.emissionResidue, 0.5f);
    ps.Update(0.05f);
    EXPECT_EQ(ps.particlesAlive, 1);
    // Twenty steps of one particle each join the first. Only 2.1 s have passed since firing, so
    // none has reached its life of 5 s.
    for (int i = 0; i < 20; ++i)
        ps.Update(0.1f);
    EXPECT_EQ(ps.age, -1.0f); // without end
    EXPECT_EQ(ps.particlesAlive, 21);

    info.lifetime = 1.0f;
    qelParticleSystem timed(&info);
    timed.Fire();
    EXPECT_EQ(timed.age, 0.0f);
    timed.Update(0.6f);
    EXPECT_EQ(timed.particlesAlive, 6);
    // The age would become 1.2, past the lifetime of 1, so this step stops the system and emits
    // nothing: the six from before stay alive.
    timed.Update(0.6f);
    EXPECT_EQ(timed.age, -2.0f);
    EXPECT_EQ(timed.particlesAlive, 6);

    timed.Stop(true);
    EXPECT_EQ(timed.particlesAlive, 0);
}

TEST_F(ParticleSystemTest, LimitDropsExtraParticlesAndParticlesDieAtTheirAge) {
    qelParticleSystemInfo info = SimpleInfo();
    info.emission = 20010;
    info.particleLifeMin = info.particleLifeMax = 0.5f;
    qelParticleSystem ps(&info);
    ps.Fire();
    ps.Update(0.05f); // 1000.5 wanted
    EXPECT_EQ(ps.particlesAlive, MAX_PARTICLES);
    // The 1000 whole particles leave the residue even where there is no room for them, so dropped
    // ones are not made up for later. Near 1000 a float is coarse, hence the tolerance.
    EXPECT_NEAR(ps.emissionResidue, 0.5f, 1e-3);

    info.emission = 4;
    qelParticleSystem few(&info);
    few.Fire();
    few.Update(0.25f); // one particle, age 0
    // Stopping without killing lets the particle age on. Otherwise the next quarter second would
    // emit another and spoil the count.
    few.Stop(false);
    few.Update(0.25f);
    EXPECT_EQ(few.particlesAlive, 1);
    // 0.25 and 0.5 are exact in binary, so the age equals the life here and shows that a particle
    // dies on reaching it, not after passing it.
    few.Update(0.25f); // its age reaches 0.5
    EXPECT_EQ(few.particlesAlive, 0);
}

// The y axis points down, so up is a negative y velocity, and a direction of a quarter turn points
// right.
TEST_F(ParticleSystemTest, DirectionZeroIsUpAndMotionIsStraight) {
    qelParticleSystemInfo info = SimpleInfo();
    info.emission = 1;
    qelParticleSystem up(&info);
    up.FireAt(100.0f, 100.0f);
    up.Update(1.0f);
    ASSERT_EQ(up.particlesAlive, 1);
    const qelParticle& p = up.particles[0];
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(p.velocity.y, -100.0f);
    // Copied by value, because p refers to the live particle, which the next Update moves.
    const qelVector start = p.location;
    EXPECT_NEAR(start.x, 100.0f, 2.0f);
    EXPECT_NEAR(start.y, 100.0f, 2.0f);
    // Half a second at speed 100 is 50 units. It adds only half a particle to the residue, so
    // index 0 is still the same one.
    up.Update(0.5f);
    EXPECT_NEAR(up.particles[0].location.x, start.x, 1e-3);
    EXPECT_NEAR(up.particles[0].location.y, start.y - 50.0f, 1e-3);

    info.direction = 1.5707964f;
    qelParticleSystem right(&info);
    right.Fire();
    right.Update(1.0f);
    EXPECT_FLOAT_EQ(right.particles[0].velocity.x, 100.0f);
    EXPECT_NEAR(right.particles[0].velocity.y, 0.0f, 1e-3);
}

TEST_F(ParticleSystemTest, SameSeedGivesSameParticlesWithFifteenDrawsEach) {
    qelParticleSystemInfo info = SimpleInfo();
    info.emission = 50;
    info.particleLifeMin = 0.5f;
    info.particleLifeMax = 2.0f;
    info.spread = 1.0f;
    info.speedMin = 10.0f;
    info.gravityMax = 30.0f;
    info.radialAccelMin = -5.0f;
    info.tangentialAccelMax = 5.0f;
    info.sizeEnd = 3.0f;
    info.sizeVar = 0.5f;
    info.spinEnd = 2.0f;
    info.spinVar = 1.0f;
    info.colorEnd = qelColor(0, 0.5f, 0.25f, 0);
    info.colorVar = 0.5f;
    info.alphaVar = 0.5f;
    info.relative = true;
    info.lifetime = 3.0f;

    // The seed is set before the system exists, so whatever it draws comes from the same point in
    // the engine's sequence. The 30 steps last 1.5 s, inside the lifetime of 3, and emit 2.5
    // particles each, so residue and motion along the path take part too.
    auto run = [&](int seed) {
        engine->Random_SetSeed(seed);
        auto ps = std::make_unique<qelParticleSystem>(&info);
        ps->FireAt(10.0f, 20.0f);
        for (int i = 0; i < 30; ++i) {
            ps->MoveTo(10.0f + i * 3.0f, 20.0f, false);
            ps->Update(0.05f);
        }
        return ps;
    };
    auto a = run(1234);
    auto b = run(1234);
    auto c = run(99);
    // Without enough live particles the byte comparisons below would prove little.
    ASSERT_GT(a->particlesAlive, 30);
    ASSERT_EQ(a->particlesAlive, b->particlesAlive);
    EXPECT_EQ(std::memcmp(a->particles.data(), b->particles.data(), sizeof(qelParticle) * a->particlesAlive),
              0);
    EXPECT_NE(std::memcmp(a->particles.data(), c->particles.data(), sizeof(qelParticle) * a->particlesAlive),
              0);

    // One particle takes exactly fifteen draws, in the documented order (life first, then position).
    engine->Random_SetSeed(77);
    info.emission = 1;
    qelParticleSystem one(&info);
    one.Fire();
    one.Update(1.0f);
    // This is the sixteenth draw if the particle took fifteen. The replay from the same seed makes
    // the life draw and 14 more, so one draw too many or too few in the system would make the last
    // comparison fail.
    const float after = engine->Random_NextFloat(0.0f, 1.0f);
    engine->Random_SetSeed(77);
    const float life = engine->Random_NextFloat(0.5f, 2.0f);
    for (int i = 0; i < 14; ++i)
        engine->Random_NextFloat(0.0f, 1.0f);
    EXPECT_EQ(one.particles[0].terminalAge, life);
    EXPECT_EQ(engine->Random_NextFloat(0.0f, 1.0f), after);
}

TEST_F(ParticleSystemTest, MovingWithAndWithoutParticles) {
    qelParticleSystemInfo info = SimpleInfo();
    info.emission = 100;
    // Without speed the particles stay where they were emitted, so their places show the emission
    // path itself.
    info.speedMin = info.speedMax = 0.0f;
    qelParticleSystem ps(&info);
    ps.trackBoundingBox = true;
    ps.FireAt(0.0f, 0.0f);
    ps.MoveTo(100.0f, 0.0f, false);
    ps.Update(0.1f); // ten particles spread along the path from 0 to 100
    ASSERT_EQ(ps.particlesAlive, 10);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < ps.particlesAlive; ++i) {
        minX = std::min(minX, ps.particles[i].location.x);
        maxX = std::max(maxX, ps.particles[i].location.x);
    }
    EXPECT_GT(maxX - minX, 20.0f);
    EXPECT_GE(minX, -2.0f);
    EXPECT_LE(maxX, 102.0f);
    EXPECT_EQ(ps.prevLocation, qelVector(100.0f, 0.0f));

    // Saved before the move, which with true carries live particles along by the same offset as
    // the system: from (100, 0) to (150, 50) is 50 on both axes.
    const qelVector first = ps.particles[0].location;
    ps.MoveTo(150.0f, 50.0f, true);
    EXPECT_EQ(ps.particles[0].location, qelVector(first.x + 50.0f, first.y + 50.0f));
    EXPECT_EQ(ps.prevLocation, qelVector(150.0f, 50.0f));

    ps.scale = 2.0f;
    qelRect box;
    ps.GetBoundingBox(&box);
    // The scale is applied to the box handed out, while the stored box stays unscaled.
    EXPECT_FALSE(box.clean);
    EXPECT_FLOAT_EQ(box.x1, ps.boundingBox.x1 * 2.0f);
    EXPECT_FLOAT_EQ(box.y2, ps.boundingBox.y2 * 2.0f);

    ps.Stop(false);
    // With no system running, the previous location jumps along, so a later firing would not
    // spread particles from the old place.
    ps.MoveTo(5.0f, 6.0f, false);
    EXPECT_EQ(ps.prevLocation, qelVector(5.0f, 6.0f));

    qelParticleSystem copy(ps);
    EXPECT_EQ(copy.particlesAlive, ps.particlesAlive);
    EXPECT_EQ(copy.particles[3].location, ps.particles[3].location);
}

// The record is 128 bytes long and its last float starts at 124, so a file of 127 bytes cuts into
// that value and is refused as a whole.
TEST_F(ParticleSystemTest, ReadsTheRecordAndRejectsShortFiles) {
    std::string record(128, '\0');
    int32_t emission = 25;
    std::memcpy(&record[4], &emission, 4);
    PutFloat(record, 8, -1.0f);
    PutFloat(record, 16, 3.0f);
    record[28] = 1;
    PutFloat(record, 36, 70.0f);
    PutFloat(record, 88, -1.0f);
    PutFloat(record, 116, 0.5f);
    PutFloat(record, 124, 0.25f);
    Files()["good.psi"] = record;
    Files()["short.psi"] = record.substr(0, 127);

    qelParticleSystem good("good.psi", nullptr);
    EXPECT_EQ(good.info.emission, 25);
    EXPECT_EQ(good.info.lifetime, -1.0f);
    EXPECT_EQ(good.info.particleLifeMax, 3.0f);
    EXPECT_TRUE(good.info.relative);
    EXPECT_EQ(good.info.speedMax, 70.0f);
    EXPECT_EQ(good.info.colorStart.r, -1.0f);
    EXPECT_EQ(good.info.colorEnd.a, 0.5f);
    EXPECT_EQ(good.info.alphaVar, 0.25f);

    // A short file and a missing one both leave zeroed settings, so firing such a system is
    // allowed and simply emits nothing.
    for (const char* name : {"short.psi", "missing.psi"}) {
        qelParticleSystem bad(name, nullptr);
        EXPECT_EQ(bad.info.emission, 0) << name;
        EXPECT_EQ(bad.info.lifetime, 0.0f) << name;
        EXPECT_EQ(bad.age, -2.0f) << name;
        bad.Fire();
        bad.Update(1.0f);
        EXPECT_EQ(bad.particlesAlive, 0) << name;
        bad.Render(); // no sprite: nothing to draw with
    }
}
