// The library manager: loading from memory, handles, duplication, deletion, atlas pages and the plain
// functions, including the walk over live particles.
#include "modules/particles/magic.h"
#include "modules/particles_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs the particle manager, one object shared by the whole process, against a recording device,
// so that handles and packed frames can be checked without drawing. Each test starts from an
// emptied and freshly initialised manager, loads effect text from memory and then works through
// the returned handles, by way of the manager or of the plain functions. The manager is given the
// addresses of the fixture's platform and device, so it is emptied again while both still exist. A
// handle names one emitter for that emitter's life: its slot may be used again, but the old handle
// then finds nothing.
class ParticleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager outlives each test, so whatever an earlier one left is dropped first. Tests
        // rely on the empty table: one expects its first handle to be 0.
        MP_Manager::GetInstance().Destroy();
        manager().Initialization(&platform, 1, 1, 2, 256, 256, 1, 1.0f, 0.1f, true);
        manager().SetDevice(&device);
    }
    // Runs before the fixture's members are destroyed, so the manager lets go of its emitters and
    // pages while the platform and device it points to are still alive.
    void TearDown() override { MP_Manager::GetInstance().Destroy(); }
    static MP_Manager& manager() { return MP_Manager::GetInstance(); }

    // Returns -1 when the text does not load, so callers check for a handle of at least 0. On
    // success the atlas is refreshed before the handle is returned, which puts the new frames into
    // pages; the atlas test counts on that. With several emitters in the text, the handle is that
    // of the last.
    HM_EMITTER Load(const std::string& text) {
        if (manager().LoadEmittersFromFileInMemory(text.data(), text.size()) != MAGIC_SUCCESS)
            return -1;
        manager().RefreshAtlas();
        return manager().GetLoadedEmitter();
    }

    MP_Platform_LINUX platform;
    RecordingDevice device;
};

} // namespace

TEST_F(ParticleLibraryTest, LoadsEveryEmitterAndNamesTheLast) {
    const std::string text =
        "particles 1\nemitter a\ntexture a.png 8 8\nend\nemitter b\ntexture b.png 8 8\nend\n";
    ASSERT_EQ(manager().LoadEmittersFromFileInMemory(text.data(), text.size()), MAGIC_SUCCESS);
    const HM_EMITTER last = manager().GetLoadedEmitter();
    ASSERT_NE(manager().GetEmitter(last), nullptr);
    EXPECT_EQ(manager().GetEmitter(last)->GetDesc().name, "b");
    // Handles are consecutive here only because the table was empty and both emitters took new
    // slots. An emitter in a reused slot has a handle that cannot be reached by counting back.
    EXPECT_EQ(manager().GetEmitter(last - 1)->GetDesc().name, "a");
    EXPECT_EQ(manager().GetEmitter(last)->GetState(), MAGIC_STATE_STOP);
    EXPECT_EQ(manager().GetEmitterCount(), 2);

    // A bad file adds nothing and says why.
    const std::string bad = "particles 1\nemitter c\n";
    // The text stops inside emitter c, with neither a texture nor an end line. The failed load
    // must leave the last loaded handle and the count as they were.
    EXPECT_EQ(manager().LoadEmittersFromFileInMemory(bad.data(), bad.size()), MAGIC_ERROR);
    EXPECT_FALSE(manager().GetLastError().empty());
    EXPECT_EQ(manager().GetLoadedEmitter(), last);
    EXPECT_EQ(manager().GetEmitterCount(), 2);
}

TEST_F(ParticleLibraryTest, DuplicatesRunIndependently) {
    const HM_EMITTER master = Load(EffectText("rate 10\nlife 5 5\nspeed 0 0"));
    ASSERT_GE(master, 0);
    const HM_EMITTER a = manager().DuplicateEmitter(master);
    const HM_EMITTER b = manager().DuplicateEmitter(master);
    EXPECT_NE(a, b);
    EXPECT_NE(a, master);
    manager().GetEmitter(a)->SetState(MAGIC_STATE_UPDATE);
    manager().GetEmitter(a)->Update(500.0);
    // At 10 particles a second, 500 ms make 10 * 0.5 = 5. None has reached the end of its life
    // yet, so the count is exact.
    EXPECT_EQ(manager().GetEmitter(a)->Particles().size(), 5u);
    EXPECT_EQ(manager().GetEmitter(b)->Particles().size(), 0u);
    EXPECT_EQ(manager().GetEmitter(master)->GetState(), MAGIC_STATE_STOP);
    // The copies come from one master, so a scale kept in shared data would show up in b as well.
    Magic_SetScale(a, 3.0f);
    EXPECT_EQ(manager().GetEmitter(b)->GetScale(), 1.0f);

    EXPECT_TRUE(manager().DeleteEmitter(a));
    EXPECT_EQ(manager().GetEmitter(a), nullptr);
    EXPECT_FALSE(manager().DeleteEmitter(a));
    ASSERT_NE(manager().GetEmitter(b), nullptr);
    // A deleted handle and one that never existed both give -1, the same failure value that Load
    // uses.
    EXPECT_EQ(manager().DuplicateEmitter(a), -1);
    EXPECT_EQ(manager().DuplicateEmitter(-1), -1);
    EXPECT_EQ(manager().GetEmitter(-1), nullptr);
    EXPECT_EQ(manager().GetEmitter(1000), nullptr);
}

TEST_F(ParticleLibraryTest, DeletedSlotsAreUsedAgainUnderNewHandles) {
    // Reduces a handle to its place in the table. Two handles with the same slot can still differ,
    // and that difference is what tells a stale handle from a live one.
    const auto slot = [](HM_EMITTER h) { return MP_Manager::SlotOf(h); };
    const HM_EMITTER master = Load(EffectText("rate 10\nlife 5 5\nspeed 0 0"));
    ASSERT_EQ(master, 0);
    // Many short-lived copies live in the same slot, each under a handle of its own.
    std::set<HM_EMITTER> handles;
    // With the master in slot 0, each copy must land in slot 1, or deletion would be leaking
    // slots. Every handle must also stay non-negative however often the slot is reused, since
    // negative values mean failure.
    for (int i = 0; i < 10000; ++i) {
        const HM_EMITTER copy = manager().DuplicateEmitter(master);
        ASSERT_GE(copy, 0) << i;
        ASSERT_EQ(slot(copy), 1u) << i;
        // Distinct handles are demanded of the first 100 copies only; a repeat further on would
        // not fail this test.
        if (i < 100) {
            EXPECT_TRUE(handles.insert(copy).second) << i;
        }
        ASSERT_TRUE(manager().DeleteEmitter(copy)) << i;
    }
    // Several freed slots are all used before the table grows; a reused slot holds a fresh copy.
    const HM_EMITTER a = manager().DuplicateEmitter(master);
    const HM_EMITTER b = manager().DuplicateEmitter(master);
    const HM_EMITTER c = manager().DuplicateEmitter(master);
    ASSERT_EQ(manager().GetEmitterCount(), 4);
    // Compared as sets, because the order in which free slots are handed out is not part of what
    // is checked.
    EXPECT_EQ(std::set<std::size_t>({slot(a), slot(b), slot(c)}), (std::set<std::size_t>{1, 2, 3}));
    // Gives b a running state and five particles before its deletion, so that anything left behind
    // in the slot would show in the checks on d and e.
    manager().GetEmitter(b)->SetState(MAGIC_STATE_UPDATE);
    manager().GetEmitter(b)->Update(500.0);
    ASSERT_TRUE(manager().DeleteEmitter(a));
    ASSERT_TRUE(manager().DeleteEmitter(b));
    const HM_EMITTER d = manager().DuplicateEmitter(master);
    const HM_EMITTER e = manager().DuplicateEmitter(master);
    EXPECT_EQ(std::set<std::size_t>({slot(d), slot(e)}), std::set<std::size_t>({slot(a), slot(b)}));
    for (HM_EMITTER h : {d, e}) {
        ASSERT_NE(manager().GetEmitter(h), nullptr);
        // The emitter must carry its new handle itself, not the one its slot had before.
        EXPECT_EQ(manager().GetEmitter(h)->GetEmitter(), h);
        EXPECT_EQ(manager().GetEmitter(h)->GetState(), MAGIC_STATE_STOP);
        EXPECT_TRUE(manager().GetEmitter(h)->Particles().empty());
    }
    // A handle kept past its emitter's deletion names nothing, though its slot holds another emitter.
    for (HM_EMITTER stale : {a, b}) {
        EXPECT_EQ(manager().GetEmitter(stale), nullptr);
        EXPECT_FALSE(manager().DeleteEmitter(stale));
        EXPECT_EQ(manager().DuplicateEmitter(stale), -1);
        MAGIC_POSITION untouched{7.0f, 8.0f, 0.0f};
        EXPECT_EQ(Magic_GetEmitterPosition(stale, &untouched), MAGIC_ERROR);
    }
    EXPECT_EQ(manager().GetEmitterCount(), 4);
    // Slots 0 to 3 are all taken by the master, c, d and e, so only now does the table grow, to
    // slot 4.
    EXPECT_EQ(slot(manager().DuplicateEmitter(master)), 4u);
    EXPECT_NE(manager().GetEmitter(c), nullptr);

    // Emitters loaded from a file take freed slots too.
    ASSERT_TRUE(manager().DeleteEmitter(c));
    const HM_EMITTER loaded = Load(EffectText("rate 1"));
    EXPECT_EQ(slot(loaded), slot(c));
    EXPECT_NE(loaded, c);
    EXPECT_EQ(manager().GetEmitter(loaded)->GetEmitter(), loaded);
    EXPECT_EQ(manager().GetEmitter(c), nullptr);
}

TEST_F(ParticleLibraryTest, PositionModesOfTheManager) {
    const std::string text = EffectText("follow no\nturn no");
    const struct {
        int mode;
        bool position, direction;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, false}};
    // The file text says no to both settings. Mode 1 overrides that and turns both on, while modes
    // 0 and 2 leave them off. The third argument of Initialization is 0 here, which is why the
    // loop mode is expected to be 0.
    for (const auto& c : cases) {
        manager().Initialization(&platform, 1, 0, c.mode, 256, 256, 1, 1.0f, 0.1f, true);
        const HM_EMITTER h = Load(text);
        ASSERT_GE(h, 0);
        EXPECT_EQ(manager().GetEmitter(h)->GetPositionMode(), c.position) << c.mode;
        EXPECT_EQ(manager().GetEmitter(h)->GetDirectionMode(), c.direction) << c.mode;
        EXPECT_EQ(manager().GetEmitter(h)->GetLoopMode(), 0);
    }
}

TEST_F(ParticleLibraryTest, FramesArePackedOncePerTextureIntoPages) {
    // 256 x 256 pages, one pixel between frames: three 100-wide frames need a second shelf.
    const HM_EMITTER a = Load(EffectText("", "one.png 100 50"));
    const HM_EMITTER b = Load(EffectText("", "two.png 100 50"));
    const HM_EMITTER c = Load(EffectText("", "three.png 100 80"));
    const HM_EMITTER again = Load(EffectText("", "one.png 100 50"));
    ASSERT_GE(again, 0);
    ASSERT_EQ(device.pages.size(), 1u);
    RecordingAtlas& page = *device.pages[0];
    ASSERT_EQ(page.files.size(), 3u);
    EXPECT_EQ(page.files[0], "one.png");
    // The first frame covers x 0 to 99, so the next starts at 101 after the gap. A third would
    // start at 202 and end past 256, so it goes to a new shelf at y = 50 + 1 = 51. The fourth
    // emitter names one.png again and adds no frame.
    const struct { int x, y, w, h; } expected[] = {{0, 0, 100, 50}, {101, 0, 100, 50}, {0, 51, 100, 80}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page.frames[i].x, expected[i].x) << i;
        EXPECT_EQ(page.frames[i].y, expected[i].y) << i;
        EXPECT_EQ(page.frames[i].width, expected[i].w) << i;
        EXPECT_EQ(page.frames[i].height, expected[i].h) << i;
    }
    (void)a;
    (void)b;
    (void)c;
    // A frame too tall for what is left opens a second page; one larger than a page shrinks to fit.
    Load(EffectText("", "tall.png 200 200"));
    // The second shelf ends at 51 + 80 = 131, which leaves fewer than 125 rows below it, too few
    // for a frame 200 high.
    ASSERT_EQ(device.pages.size(), 2u);
    Load(EffectText("", "huge.png 1000 1000"));
    ASSERT_GE(device.pages.size(), 3u);
    const MP_ATLAS_CHANGE& huge = device.pages.back()->frames.back();
    EXPECT_LE(huge.width, 255);
    EXPECT_LE(huge.height, 255);

    // A lost device: new pages and every frame loaded again.
    device.lost = true;
    const size_t before = device.pages.size();
    // Restore finds the device lost, calls Create once and has the pages made anew. The device's
    // list still holds the old pointers, whose pages belong to the manager, so only its size is
    // read from here on.
    EXPECT_TRUE(device.Restore());
    EXPECT_EQ(device.created, 1);
    EXPECT_GT(device.pages.size(), before);
    EXPECT_TRUE(manager().GetEmitter(again)->HasFrame());
}

TEST_F(ParticleLibraryTest, PlainFunctionsActOnHandles) {
    const HM_EMITTER h = Load(EffectText("position 5 6"));
    MAGIC_POSITION p{-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(Magic_GetEmitterPosition(h, &p), MAGIC_SUCCESS);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 6.0f);
    const MAGIC_POSITION to{7.0f, 8.0f, 0.0f};
    EXPECT_EQ(Magic_SetEmitterPositionWithTail(h, &to), MAGIC_SUCCESS);
    Magic_GetEmitterPosition(h, &p);
    EXPECT_EQ(p.x, 7.0f);
    Magic_SetLoopMode(h, 0);
    EXPECT_EQ(manager().GetEmitter(h)->GetLoopMode(), 0);

    // A handle without an emitter: errors, outputs untouched, nothing crashes.
    MAGIC_POSITION untouched{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(Magic_GetEmitterPosition(999, &untouched), MAGIC_ERROR);
    EXPECT_EQ(untouched.x, 1.0f);
    EXPECT_EQ(Magic_SetEmitterPositionWithTail(-1, &to), MAGIC_ERROR);
    // These calls return nothing to check; the test passes if they come back without touching an
    // emitter that is not there.
    Magic_SetLoopMode(-1, 1);
    Magic_SetScale(-1, 2.0f);
    Magic_CloseAllFiles();
}

TEST_F(ParticleLibraryTest, ParticleWalkReadsAndMovesLiveParticles) {
    const HM_EMITTER h = Load(EffectText("rate 10\nlife 5 5\nspeed 0 0\nposition 10 20"));
    MP_Emitter* e = manager().GetEmitter(h);
    e->SetState(MAGIC_STATE_UPDATE);
    // 300 ms at 10 a second make three particles, and with speed 0 they all stay at the emitter's
    // position, 10, 20.
    e->Update(300.0);
    ASSERT_EQ(e->Particles().size(), 3u);

    ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
    MAGIC_PARTICLE particle;
    int read = 0;
    while (Magic_GetNextParticle(&particle) == MAGIC_SUCCESS) {
        EXPECT_EQ(particle.position.x, 10.0f);
        EXPECT_EQ(particle.position.y, 20.0f);
        // Moves the particle read last, here index 1, by an offset: 10 + 99990 and 20 + 99980 both
        // give 100000. The walk must still go on to the third particle.
        if (read == 1)
            Magic_MoveParticle(99990.0f, 99980.0f); // far out of view
        ++read;
    }
    Magic_UnlockParticlesType();
    EXPECT_EQ(read, 3);
    EXPECT_EQ(e->Particles()[1].x, 100000.0f);
    EXPECT_EQ(e->Particles()[1].y, 100000.0f);
    EXPECT_EQ(e->Particles()[0].x, 10.0f);

    // After the unlock, and for other types or handles, there is nothing to walk.
    EXPECT_EQ(Magic_GetNextParticle(&particle), MAGIC_ERROR);
    Magic_MoveParticle(1.0f, 1.0f);
    EXPECT_EQ(e->Particles()[2].x, 10.0f);
    // The effect has a single particle type, number 0, so type 1 is refused.
    EXPECT_EQ(Magic_LockParticlesType(h, 1), MAGIC_ERROR);
    EXPECT_EQ(Magic_LockParticlesType(-1, 0), MAGIC_ERROR);
    // The walked emitter deleted mid-walk ends the walk.
    ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
    // From here on e points to a deleted emitter and must not be used. The walk has to notice the
    // deletion by itself, and the unlock after it must still be harmless.
    manager().DeleteEmitter(h);
    EXPECT_EQ(Magic_GetNextParticle(&particle), MAGIC_ERROR);
    Magic_UnlockParticlesType();
}
