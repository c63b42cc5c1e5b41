// The particle manager: declarations, the creation rule, load-once masters and their copies, emitter
// operations by handle, groups that die out, and bad or unsafe effect files.
#include "media/particles_fixture.h"
#include "modules/particles/mp_manager.h"
#include "platform/system.h"
#include "support/random_sequence.h"

#include <vector>

namespace {

// Ten particles a second, each living exactly 0.5 s and standing still, so the tests can work out
// counts by hand: 0.3 s of running gives 3 particles, 0.2 s gives 2. With no speed a particle
// stays where it was born, which makes moves easy to check.
const char* const kSparkle = "particles 1\nemitter sparkle\ntexture spark.png 16 16\nrate 10\nduration 1\n"
                             "life 0.5 0.5\nspeed 0 0\nend\n";

// The extra tags go in as raw text after the dir tag. Leaving them out is how the tests reach the
// loader's default values.
std::string Particle(const std::string& name, const std::string& dir, const std::string& extra = "") {
    return "<particle><name>" + name + "</name><dir>" + dir + "</dir>" + extra + "</particle>";
}

std::string List(const std::string& particles) {
    return "<magic_particles><array>" + particles + "</array></magic_particles>";
}

class ParticleManagerTest : public EffectsTest {
protected:
    // Declares the effects and writes the sparkle effect file they use.
    void Declare(const std::string& particles) {
        Write("Data/Particles/sparkle.ptc", kSparkle);
        Write("Data/Scripts/Particles/magic.xml", List(particles));
        // ASSERT_TRUE returns from the function it stands in, so it needs a void helper. Effect
        // files named in the list need not exist yet; the list loads without opening them.
        ASSERT_TRUE(manager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
    }
    // Counts what the engine holds, so cached masters are included along with the copies handed
    // out by CreateEmitter.
    int EmitterCount() const { return MP_Manager::GetInstance().GetEmitterCount(); }

    // A reference to the global manager, not an instance of the test's own, so declarations,
    // handles and counters seen here are those any other user of the global sees.
    CParticleManager& manager = g_particleManager;
};

} // namespace

TEST_F(ParticleManagerTest, ReadsTheDeclarations) {
    // Seven entries go in and four names come out: the one without a dir and the one without a
    // name are skipped, and the two called "twice" share one place.
    Declare(Particle("plain", "Data/Particles/sparkle.ptc") +
            Particle("full", "Data\\Particles\\sparkle.ptc",
                     "<loop>0</loop><need_level>1</need_level><type>3</type><hide_on_active_hint>7</"
                     "hide_on_active_hint>") +
            Particle("numbers", "x.ptc", "<need_level>-2abc</need_level><type>oops</type><loop>12</loop>") +
            "<particle><name>nodir</name></particle><particle><dir>noname.ptc</dir></particle>" +
            Particle("twice", "first.ptc", "<type>2</type>") + Particle("twice", "second.ptc"));
    const auto& d = manager.Declarations();
    ASSERT_EQ(d.size(), 4u);
    const TParticleEffectDesc& plain = d.at("plain");
    EXPECT_EQ(plain.dir, "Data/Particles/sparkle.ptc");
    EXPECT_TRUE(plain.loop);
    // No optional tag was given, so these are the defaults: looping, level 2, type 0 and not
    // hidden on a hint.
    EXPECT_EQ(plain.need_level, 2);
    EXPECT_EQ(plain.type, 0);
    EXPECT_FALSE(plain.hide_on_active_hint);
    const TParticleEffectDesc& full = d.at("full");
    EXPECT_FALSE(full.loop);
    EXPECT_EQ(full.need_level, 1);
    EXPECT_EQ(full.type, 3);
    // The tag holds 7, so a number other than 1 also counts as true. The same goes for the loop
    // value 12 further down.
    EXPECT_TRUE(full.hide_on_active_hint);
    // Numbers are read as far as they go: "-2abc" gives -2, and "oops", which has no digits, gives
    // 0 without the entry being rejected.
    EXPECT_EQ(d.at("numbers").need_level, -2);
    EXPECT_EQ(d.at("numbers").type, 0);
    EXPECT_TRUE(d.at("numbers").loop);
    // A later declaration of a name replaces the earlier one as a whole.
    EXPECT_EQ(d.at("twice").dir, "second.ptc");
    // The first "twice" had type 2. Finding the default 0 here shows that the two entries are not
    // merged tag by tag.
    EXPECT_EQ(d.at("twice").type, 0);

    // Wrong root, missing or unparsable file: false and no declarations left.
    Write("wrong.xml", "<particles><array>" + Particle("a", "b") + "</array></particles>");
    Write("broken.xml", "<magic_particles><array>");
    // The order matters: "wrong.xml" comes first, while four declarations are still loaded, so
    // that pass shows a failed load emptying a filled list. The later paths then check that the
    // list stays empty.
    for (const char* path : {"wrong.xml", "missing.xml", "broken.xml", "../outside.xml"}) {
        EXPECT_FALSE(manager.LoadEffectList(path)) << path;
        EXPECT_TRUE(manager.Declarations().empty()) << path;
    }
}

// Type 0 weighs the profile's difficulty against need_level: level 1 passes at difficulty 1 and
// fails at 2, while difficulty 3 passes even with level -1. Types 1, 2 and 3 follow the active,
// hidden and special switches instead, and type 5 depends on neither.
TEST_F(ParticleManagerTest, CreationRule) {
    // Types 1, 2 and 5 carry level -5, which type 0 would refuse at the difficulties used for
    // them, so their passing rows prove that the level is ignored there.
    Declare(Particle("t0n2", "Data/Particles/sparkle.ptc") +
            Particle("t0n1", "Data/Particles/sparkle.ptc", "<need_level>1</need_level>") +
            Particle("t0n0", "Data/Particles/sparkle.ptc", "<need_level>0</need_level>") +
            Particle("t0neg", "Data/Particles/sparkle.ptc", "<need_level>-1</need_level>") +
            Particle("t1", "Data/Particles/sparkle.ptc", "<type>1</type><need_level>-5</need_level>") +
            Particle("t2", "Data/Particles/sparkle.ptc", "<type>2</type><need_level>-5</need_level>") +
            Particle("t3", "Data/Particles/sparkle.ptc", "<type>3</type>") +
            Particle("t5", "Data/Particles/sparkle.ptc", "<type>5</type><need_level>-5</need_level>"));
    // One row's player settings. When exists is false the loop clears the settings instead of
    // setting them, and the other fields are not passed on.
    struct Profile {
        bool exists;
        int difficulty;
        bool active, hidden, special;
    };
    const Profile none{false, 0, false, false, false};
    // For the switch types, the passing and the failing row set the three switches to opposite
    // values, so only the switch that belongs to the type can explain both results.
    const struct {
        const char* name;
        Profile profile;
        // The single expected answer that the availability query, the description lookup, the
        // level query and the creation must all agree on.
        bool available;
    } cases[] = {
        {"t0n2", {true, 2, true, true, true}, true},
        {"t0n1", {true, 1, true, true, true}, true},
        {"t0n1", {true, 2, true, true, true}, false},
        {"t0n1", {true, 3, true, true, true}, true},
        {"t0n0", {true, 0, true, true, true}, true},
        {"t0n0", {true, 1, true, true, true}, false},
        {"t0neg", {true, 0, true, true, true}, false},
        {"t0neg", {true, 3, true, true, true}, true},
        {"t1", {true, 0, true, false, false}, true},
        {"t1", {true, 0, false, true, true}, false},
        {"t2", {true, 2, false, true, false}, true},
        {"t2", {true, 0, true, false, true}, false},
        {"t3", {true, 0, false, false, true}, true},
        {"t3", {true, 0, true, true, false}, false},
        {"t5", {true, 2, false, false, false}, true},
        // No profile yet: the settings' defaults (easy, every switch on).
        {"t0n0", none, true},
        {"t0neg", none, false},
        {"t1", none, true},
        {"t2", none, true},
        {"t3", none, true},
        {"undeclared", {true, 0, true, true, true}, false},
        {"", {true, 0, true, true, true}, false},
    };
    // Each pass sets or clears the profile before asking anything, so no row depends on the
    // settings left by the row before it.
    for (const auto& c : cases) {
        if (c.profile.exists)
            manager.SetProfileSettings(c.profile.difficulty, c.profile.active, c.profile.hidden,
                                       c.profile.special);
        else
            manager.ClearProfileSettings();
        const std::string what = std::string(c.name) + " difficulty " + std::to_string(c.profile.difficulty) +
                                 (c.profile.exists ? "" : " without profile");
        EXPECT_EQ(manager.IsEffectAvailable(c.name), c.available) << what;
        EXPECT_EQ(manager.FindEffectDesc(c.name) != nullptr, c.available) << what;
        // The level is -1 for an effect that is not available, but "t0neg" also declares -1 and
        // reports it at difficulty 3, so -1 alone does not mean unavailable. The lookup with at()
        // runs only for available names, since it would throw for "undeclared".
        const int expectedLevel = c.available ? manager.Declarations().at(c.name).need_level : -1;
        EXPECT_EQ(manager.GetEffectNeedLevel(c.name), expectedLevel) << what;
        int handle = manager.CreateEmitter(c.name);
        EXPECT_EQ(handle != -1, c.available) << what;
        // Also reached with -1 for the refused rows, which has to be harmless.
        manager.DestroyEmitter(handle);
    }
    // A null name gets the same answers as an undeclared one, so callers may pass a name they do
    // not have.
    EXPECT_FALSE(manager.IsEffectAvailable(nullptr));
    EXPECT_EQ(manager.CreateEmitter(nullptr), -1);
}

TEST_F(ParticleManagerTest, EffectsLoadOnceAndCopiesRunIndependently) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc") +
            Particle("once", "Data/Particles/sparkle.ptc", "<loop>0</loop>"));
    // The first request reads the file into a master and returns a copy of it. The second request
    // only makes another copy, which the emitter count below confirms.
    int a = manager.CreateEmitter("sparkle");
    int b = manager.CreateEmitter("sparkle");
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    EXPECT_NE(a, b);
    const int master = manager.LoadedHandle("sparkle");
    EXPECT_NE(master, a);
    EXPECT_NE(master, b);
    EXPECT_EQ(EmitterCount(), 3);             // the master and two copies: the file was read once
    EXPECT_FALSE(manager.IsEmitterActive(a)); // stopped until started
    EXPECT_FALSE(manager.IsEmitterActive(master));

    manager.StartEmitter(a);
    manager.StartEmitter(b);
    // Only the first copy is advanced: 10 a second for 0.3 s gives 3 particles, while the second
    // copy, though started, still has none.
    manager.UpdateEmitter(0.3f, a);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(a)->Particles().size(), 3u);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(b)->Particles().size(), 0u);
    // DestroyEmitter takes the handle by reference and sets it to -1, so the old number must be
    // saved to ask about it afterwards.
    int kept = a;
    manager.DestroyEmitter(a);
    EXPECT_EQ(a, -1);
    EXPECT_FALSE(manager.IsEmitterActive(kept));
    EXPECT_TRUE(manager.IsEmitterActive(b));
    // The second copy gets its 2 particles after the first is destroyed, so copies do not depend
    // on one another for their lifetime.
    manager.UpdateEmitter(0.2f, b);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(b)->Particles().size(), 2u);
    EXPECT_EQ(manager.LoadedHandle("sparkle"), master); // masters stay cached

    // The declaration's loop flag reaches the copies through the master.
    int once = manager.CreateEmitter("once");
    manager.StartEmitter(once);
    // The pass of 1 s is over, but particles born near its end live 0.5 s and keep the emitter
    // active. One more second outlasts them, and without looping nothing new is born.
    manager.UpdateEmitter(1.2f, once);
    EXPECT_TRUE(manager.IsEmitterActive(once));
    manager.UpdateEmitter(1.0f, once);
    EXPECT_FALSE(manager.IsEmitterActive(once));
    // This copy has now run 0.2 + 0.5 + 1.0 = 1.7 s, past its duration of 1 s, and goes on only
    // because its declaration loops by default.
    manager.UpdateEmitter(0.5f, b);
    manager.UpdateEmitter(1.0f, b);
    EXPECT_TRUE(manager.IsEmitterActive(b));

    // Preloading records a master without the creation rule and only once.
    Write("Data/Scripts/Particles/magic.xml",
          List(Particle("hidden", "Data/Particles/sparkle.ptc", "<type>2</type>")));
    ASSERT_TRUE(manager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
    // Switches the hidden setting off, so the creation rule refuses the type 2 effect while
    // preloading it is still possible.
    manager.SetProfileSettings(0, true, false, true);
    // Taken after the list is loaded again, so only the emitters added by preloading count in the
    // comparison.
    const int before = EmitterCount();
    manager.PreloadEffect("hidden");
    manager.PreloadEffect("hidden");
    manager.PreloadEffect("undeclared");
    manager.PreloadEffect(nullptr);
    // Four calls add one emitter: the repeat finds the master already there, and the undeclared
    // and null names add nothing.
    EXPECT_EQ(EmitterCount(), before + 1);
    EXPECT_NE(manager.LoadedHandle("hidden"), -1);
    // A cached master does not get round the creation rule; it only saves reading the file later.
    EXPECT_EQ(manager.CreateEmitter("hidden"), -1);

    int none = -1;
    manager.DestroyEmitter(none);
    EXPECT_EQ(none, -1);
}

// Checks that activity follows the live particles as well as the running state: an emitter told to
// die out stays active until its last particle is gone, while one stopped at once loses its
// particles immediately.
TEST_F(ParticleManagerTest, StartStopAndActivity) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc"));
    const struct {
        const char* name;
        bool start;
        int stop; // -1 none, 0 die out, 1 at once
        bool active;
        size_t particles;
    } cases[] = {
        {"created", false, -1, false, 0},
        {"started", true, -1, true, 3},
        {"stopped to die out", true, 0, true, 3},
        {"stopped at once", true, 1, false, 0},
        {"stopping a stopped one", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        int h = manager.CreateEmitter("sparkle");
        if (c.start) {
            manager.StartEmitter(h);
            manager.UpdateEmitter(0.3f, h);
        }
        // The second argument of StopEmitter is true for stopping at once. A stop value of -1
        // means that the row makes no call.
        if (c.stop >= 0)
            manager.StopEmitter(h, c.stop == 1);
        EXPECT_EQ(manager.IsEmitterActive(h), c.active) << c.name;
        EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(h)->Particles().size(), c.particles) << c.name;
        // State 2 is the dying-out state. No particles are born in it and the living ones have at
        // most 0.5 s left, so 0.6 s is enough to end it.
        if (c.stop == 0 && c.start) {
            EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(h)->GetState(), 2) << c.name;
            manager.UpdateEmitter(0.6f, h);
            EXPECT_FALSE(manager.IsEmitterActive(h)) << c.name;
        }
        manager.DestroyEmitter(h);
    }
    // Handles without an emitter: every operation does nothing.
    for (int h : {-1, 4242}) {
        manager.StartEmitter(h);
        manager.StopEmitter(h, true);
        manager.UpdateEmitter(1.0f, h);
        manager.SetEmitterPosition(h, qelVector(1, 2), true);
        manager.SetEmitterDirection(h, 5.0f);
        manager.SetEmitterScale(h, 2.0f);
        manager.SetEmitterLoopMode(h, false);
        manager.RenderEmitter(h, nullptr, true);
        // Starts with a recognisable value, because the getter must leave the output alone when
        // the handle names no emitter. Callers therefore have to initialise the variable they
        // pass.
        qelVector untouched(7, 8);
        manager.GetEmitterPosition(h, &untouched);
        EXPECT_EQ(untouched, qelVector(7, 8));
        EXPECT_FALSE(manager.IsEmitterActive(h));
    }
}

// Runs the same move twice. The particles were born at the origin with no speed, so afterwards
// their x is either 100 or still 0, depending only on the last argument of SetEmitterPosition.
TEST_F(ParticleManagerTest, MovingWithAndWithoutTheLiveParticles) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc"));
    for (bool moveParticles : {true, false}) {
        int h = manager.CreateEmitter("sparkle");
        MP_Emitter* e = MP_Manager::GetInstance().GetEmitter(h);
        e->SetPositionMode(false); // the file's own mode must not matter for a move with particles
        manager.StartEmitter(h);
        manager.UpdateEmitter(0.3f, h);
        manager.SetEmitterPosition(h, qelVector(100, 50), moveParticles);
        qelVector at;
        manager.GetEmitterPosition(h, &at);
        EXPECT_EQ(at, qelVector(100, 50));
        EXPECT_EQ(e->Particles()[0].x, moveParticles ? 100.0f : 0.0f);
        EXPECT_FALSE(e->GetPositionMode()) << "the mode is put back after the call";
        manager.SetEmitterDirection(h, 33.0f);
        EXPECT_EQ(e->GetDirection(), 33.0f);
        manager.SetEmitterScale(h, 0.5f);
        EXPECT_EQ(e->GetScale(), 0.5f);
        manager.DestroyEmitter(h);
    }
}

// Uses a scale of 2 and an offset of 30 so that screen and logical coordinates differ. If drawing
// left the emitter at its screen place, the position read back would no longer be (40, 60).
TEST_F(ParticleManagerTest, DrawingLeavesTheLogicalPositionUnchanged) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc"));
    RecordingEffectView view;
    view.scale = 2.0f;
    view.offsetX = 30.0f;
    SetEffectView(&view);
    int h = manager.CreateEmitter("sparkle");
    manager.StartEmitter(h);
    // The move comes before the update, so the particles are born at the new place.
    manager.SetEmitterPosition(h, qelVector(40, 60), true);
    manager.UpdateEmitter(0.3f, h);
    const float particleX = MP_Manager::GetInstance().GetEmitter(h)->Particles()[0].x;
    for (bool inView : {true, false}) {
        const int limit = 128;
        manager.RenderEmitter(h, &limit, inView);
        qelVector at;
        manager.GetEmitterPosition(h, &at);
        EXPECT_EQ(at, qelVector(40, 60)) << inView;
        EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(h)->Particles()[0].x, particleX) << inView;
    }
}

// Handing an emitter to a group stops it in the dying-out way and leaves its destruction to
// UpdateGroups. The local handles keep their numbers after the hand-over, which is how the test
// can still look the emitters up.
TEST_F(ParticleManagerTest, GroupsOwnTheirEmittersUntilTheyDieOut) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc"));
    int running = manager.CreateEmitter("sparkle");
    int stopped = manager.CreateEmitter("sparkle");
    int other = manager.CreateEmitter("sparkle");
    manager.StartEmitter(running);
    manager.UpdateEmitter(0.3f, running); // three particles, 0.5 s life
    manager.StartEmitter(other);
    manager.UpdateEmitter(0.1f, other);
    manager.InterruptToGroup(running, 1);
    manager.InterruptToGroup(stopped, 1);
    manager.InterruptToGroup(other, 7);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(running)->GetState(), 2);
    // This one was never started, so it stays in state 0 instead of entering the dying-out state,
    // and it has nothing to wait for.
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(stopped)->GetState(), 0);
    // The list keeps the order in which the handles were handed over.
    EXPECT_EQ(manager.Groups().at(1), (std::vector<int>{running, stopped}));

    // The stopped one goes in the next update; the dying ones once their particles are gone.
    manager.UpdateGroups(0.1f);
    EXPECT_EQ(manager.Groups().at(1), (std::vector<int>{running}));
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(stopped), nullptr);
    EXPECT_EQ(manager.Groups().at(7), (std::vector<int>{other}));
    manager.RenderGroup(1);
    // Group 99 was never filled; drawing it must be harmless.
    manager.RenderGroup(99);
    // Now 0.4 s have passed since the hand-over, less than the 0.5 s life of the youngest
    // particle, so the emitter must still be there. The next step makes it 0.55 s and ends it.
    manager.UpdateGroups(0.3f);
    EXPECT_EQ(manager.Groups().at(1), (std::vector<int>{running}));
    manager.UpdateGroups(0.15f);
    EXPECT_TRUE(manager.Groups().at(1).empty()); // empty lists stay
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(running), nullptr);
    EXPECT_TRUE(manager.Groups().at(7).empty()); // its one particle, born later, died in the same step

    // A handle without an emitter handed over is dropped at the next update.
    manager.InterruptToGroup(-1, 1);
    // A step of zero time is enough, because dropping a dead handle does not depend on particles
    // ageing.
    manager.UpdateGroups(0.0f);
    EXPECT_TRUE(manager.Groups().at(1).empty());
}

TEST_F(ParticleManagerTest, BadMissingOrUnsafeEffectFilesLogAndGiveNoEmitter) {
    // The word where the rate needs a number stands on the fourth line of the file, which is the
    // line the log has to name.
    Write("Data/Particles/bad.ptc", "particles 1\nemitter x\ntexture a.png 8 8\nrate lots\nend\n");
    // The "climbing" and "absolute" entries point outside the data folder and are declared without
    // complaint; the refusal comes when an emitter is requested.
    Declare(Particle("bad", "Data/Particles/bad.ptc") + Particle("missing", "Data/Particles/none.ptc") +
            Particle("climbing", "../../etc/passwd") + Particle("absolute", "/etc/passwd") +
            Particle("later", "Data/Particles/later.ptc"));
    for (const char* name : {"bad", "missing", "climbing", "absolute", "later"}) {
        EXPECT_EQ(manager.CreateEmitter(name), -1) << name;
        EXPECT_EQ(manager.LoadedHandle(name), -1) << name;
    }
    const std::string log = Log();
    EXPECT_NE(log.find("\"bad\": line 4"), std::string::npos) << log;
    EXPECT_NE(log.find("\"missing\": file \"Data/Particles/none.ptc\" cannot be read"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"climbing\""), std::string::npos) << log;
    // The failed loads must not leave half-made masters behind.
    EXPECT_EQ(EmitterCount(), 0);
    // Nothing was cached: once the file is there, the next request loads it.
    Write("Data/Particles/later.ptc", kSparkle);
    // The list is not loaded again; the declaration alone is enough for a new attempt.
    EXPECT_NE(manager.CreateEmitter("later"), -1);
}

// The bundled demo data, as installed beside the program: every declared effect loads, and the light and
// the wind are declared under the names the main menu asks for.
TEST_F(EngineTest, DemoEffectsLoad) {
    // This test uses the plain engine fixture, so it clears the global effect managers itself,
    // here and again at the end.
    ResetEffectGlobals();
    // Has to come before the loads, whose relative paths are meant for the program's own folder.
    CWorkingFolder programFolder(platform::ProgramFolder());
    ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
    ASSERT_GE(g_particleManager.Declarations().size(), 4u);
    // CreateEmitter also returns -1 when the creation rule refuses, so each bundled effect has to
    // pass with the settings in force here as well as have a readable file.
    for (const auto& [name, desc] : g_particleManager.Declarations()) {
        int h = g_particleManager.CreateEmitter(name.c_str());
        EXPECT_NE(h, -1) << name;
        g_particleManager.DestroyEmitter(h);
    }
    g_lightsManager.Load();
    EXPECT_EQ(g_lightsManager.Declarations().count("menu_lamp"), 1u);
    g_windManager.Load();
    EXPECT_EQ(g_windManager.Declarations().count("leafs1"), 1u) << "the main menu's leaves";
    ResetEffectGlobals();
}

TEST_F(ParticleManagerTest, DiagnosticsCountDrawsOfLiveEmittersAndDestructionsOfDeadHandles) {
    Declare(Particle("sparkle", "Data/Particles/sparkle.ptc"));
    EXPECT_EQ(manager.EmitterDraws(), 0u);
    EXPECT_EQ(manager.LastDrawnEmitter(), -1);
    EXPECT_EQ(manager.StaleDestroys(), 0u);
    int first = manager.CreateEmitter("sparkle");
    int second = manager.CreateEmitter("sparkle");
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    manager.RenderEmitter(first, nullptr, true);
    EXPECT_EQ(manager.EmitterDraws(), 1u);
    EXPECT_EQ(manager.LastDrawnEmitter(), first);
    // A draw asked for with the last argument false counts like the other one.
    manager.RenderEmitter(second, nullptr, false);
    EXPECT_EQ(manager.EmitterDraws(), 2u);
    EXPECT_EQ(manager.LastDrawnEmitter(), second);

    // A destroyed emitter's handle names nothing: drawing it draws nothing, destroying it again counts.
    const int kept = first;
    manager.DestroyEmitter(first);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(manager.StaleDestroys(), 0u);
    // The stale values are running totals, so the order of the rows matters: -1 adds nothing, the
    // destroyed handle makes it 1 and the unknown number makes it 2.
    const struct {
        const char* what;
        int handle;
        unsigned stale;
    } cases[] = {
        {"no handle", -1, 0u},
        {"a destroyed emitter's handle", kept, 1u},
        {"a handle never given out", 4242, 2u},
    };
    for (const auto& c : cases) {
        manager.RenderEmitter(c.handle, nullptr, true);
        EXPECT_EQ(manager.EmitterDraws(), 2u) << c.what;
        EXPECT_EQ(manager.LastDrawnEmitter(), second) << c.what;
        // A copy is needed because the row is const and DestroyEmitter writes -1 into its
        // argument, even when the handle was already dead.
        int handle = c.handle;
        manager.DestroyEmitter(handle);
        EXPECT_EQ(handle, -1) << c.what;
        EXPECT_EQ(manager.StaleDestroys(), c.stale) << c.what;
    }
    manager.DestroyEmitter(second);
    EXPECT_EQ(manager.StaleDestroys(), 2u) << "a live emitter's destruction is not stale";

    manager.Reset();
    EXPECT_EQ(manager.EmitterDraws(), 0u);
    EXPECT_EQ(manager.LastDrawnEmitter(), -1);
    EXPECT_EQ(manager.StaleDestroys(), 0u);
}

// A room's copies of an effect draw their particles from the room's own random sequence: the same whatever
// effects were made, run and destroyed before the room started (the menu's, another room's), and different
// from another room's copies of the same effect.
TEST_F(ParticleManagerTest, ARoomsCopiesDrawTheSameWhateverEffectsCameBeforeIt) {
    // Speed and direction vary here, unlike in the sparkle, so the particles' places reveal which
    // random numbers were drawn.
    Write("Data/Particles/spray.ptc",
          "particles 1\nemitter spray\ntexture spark.png 16 16\nrate 40\nduration 1\n"
          "life 1 1\nspeed 10 90\nspread 360\nend\n");
    // A fixed seed leaves the room's name and the earlier effects as the only things that differ
    // between the runs.
    SetRunRandomSeed(77);
    // The particles' places half a second on, of two copies of the spray made in the room `room`, with
    // `before` copies of the sparkle and the spray made, run and destroyed ahead of the room.
    const auto roomSpray = [&](int before, const char* room) {
        ResetEffects();
        Write("Data/Scripts/Particles/magic.xml", List(Particle("sparkle", "Data/Particles/sparkle.ptc") +
                                                       Particle("spray", "Data/Particles/spray.ptc")));
        EXPECT_TRUE(manager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
        StartRandomSequence("menu");
        // The earlier copies run for 0.2 s and so use up random numbers. If the room went on with
        // that sequence, its particles would land elsewhere.
        for (int i = 0; i < before; ++i)
            for (const char* name : {"sparkle", "spray"}) {
                int earlier = manager.CreateEmitter(name);
                manager.StartEmitter(earlier);
                manager.UpdateEmitter(0.2f, earlier);
                manager.DestroyEmitter(earlier);
            }
        StartRandomSequence(room);
        std::vector<float> places;
        for (int copy = 0; copy < 2; ++copy) {
            const int handle = manager.CreateEmitter("spray");
            manager.StartEmitter(handle);
            // Five steps of 0.1 s at 40 a second give about 20 particles a copy, and none has
            // reached its life of 1 s, so no place is missing from the list.
            for (int step = 0; step < 5; ++step)
                manager.UpdateEmitter(0.1f, handle);
            for (const MP_Particle& p : MP_Manager::GetInstance().GetEmitter(handle)->Particles()) {
                places.push_back(p.x);
                places.push_back(p.y);
            }
        }
        return places;
    };
    const std::vector<float> alone = roomSpray(0, "attic");
    // Guards the comparisons below: two empty lists would be equal and prove nothing.
    ASSERT_GE(alone.size(), 20u);
    EXPECT_EQ(roomSpray(1, "attic"), alone);
    EXPECT_EQ(roomSpray(3, "attic"), alone);
    EXPECT_NE(roomSpray(0, "hall"), alone);
    // The two copies in one room do not sparkle in step.
    const size_t half = alone.size() / 2;
    // The list holds the first copy's places and then the second's, so cutting it in the middle
    // separates the two.
    EXPECT_NE(std::vector<float>(alone.begin(), alone.begin() + half),
              std::vector<float>(alone.begin() + half, alone.end()));
    // The seed is global, so 77 must not stay set for the tests that follow.
    SetRunRandomSeed(0);
}
