// The hint effect: phases, the flight walking the live particles of the move emitter, arrival, the end
// event, fades, the focus-loss fade and the target point of a hinted object.
#include "controller/hint_particle.h"
#include "controller/null_adventure_game.h"
#include "controller/play_state.h"
#include "engine/qel_sprite.h"
#include "fixtures/play_state_reset.h"
#include "gui/gui_event_registry.h"
#include "media/particles_fixture.h"
#include "modules/particles/magic.h"
#include "schemas/game_params.h"
#include "world/object_desc.h"
#include "world/world_object.h"

#include <cmath>

namespace {

// Flies along its direction at 400 px/s for a tenth of a second of emission; the particles live 2 s.
const char* const kMove = "particles 1\nemitter move\ntexture spark.png 8 8\nrate 100\nduration 0.1\n"
                          "life 2 2\nspeed 400 400\nspread 0\nend\n";
// Emission lasts 0.3 s and a particle 0.2 s, so the sparkle is over about half a second after it
// starts and the wait for the end phase stays short.
const char* const kHint = "particles 1\nemitter hint\ntexture spark.png 8 8\nrate 20\nduration 0.3\n"
                          "life 0.2 0.2\nend\n";

class HintZoomGame : public NullAdventureGame {
public:
    float zoom = 1.0f;
    CBaseGame* WorldKey() override { return nullptr; }
    float GetZoom() override { return zoom; }
};

class PlainObject : public CWorldObject {
public:
    void Render() override {}
    bool HitTest(float, float) override { return false; }
};

// userData is the vector given at registration. Keeping the sources shows both how often an end
// was reported and by which effect.
void CountEnd(void* source, void* userData) {
    auto* ends = static_cast<std::vector<void*>*>(userData);
    ends->push_back(source);
}

class HintParticleTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        ResetPlayState();
        // Handlers left from earlier are dropped here, before the end handler is registered below;
        // the other order would remove that one too.
        g_GuiEventRegistry.ClearAll();
        savedParams = g_GameParams;
        g_GameParams.hint_radius = 20.0f;
        Write("Data/Particles/move.ptc", kMove);
        Write("Data/Particles/hint.ptc", kHint);
        // The list names the two particle files, which are written before it is loaded.
        Write("Data/Scripts/Particles/magic.xml",
              "<magic_particles><array><particle><name>Get_Hint_Move</name><dir>Data/Particles/move.ptc</dir>"
              "<loop>0</loop></particle><particle><name>Get_Hint</name><dir>Data/Particles/hint.ptc</dir>"
              "<loop>0</loop></particle></array></magic_particles>");
        ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/magic.xml"));
        g_GuiEventRegistry.RegisterAnySource(1, HintEventEnded, &ends, CountEnd);
    }
    void TearDown() override {
        // Destroyed first, while the event registry and the particle fixture it works with are
        // still up.
        hint.Destroy();
        g_GuiEventRegistry.ClearAll();
        g_GameParams = savedParams;
        ResetPlayState();
        EffectsTest::TearDown();
    }
    // Live particles of an emitter.
    static std::vector<MAGIC_PARTICLE> Particles(int emitter) {
        std::vector<MAGIC_PARTICLE> out;
        // A failed lock returns an empty list without unlocking; after a successful one the
        // particles are copied out and the lock is released before the return.
        if (Magic_LockParticlesType(emitter, 0) != MAGIC_SUCCESS)
            return out;
        MAGIC_PARTICLE p;
        while (Magic_GetNextParticle(&p) == MAGIC_SUCCESS)
            out.push_back(p);
        Magic_UnlockParticlesType();
        return out;
    }

    TGameParams savedParams;
    HintZoomGame game;
    // Declared after game, so it is destroyed before the game it points to.
    CParticleHint hint{&game};
    std::vector<void*> ends;
};

TEST_F(HintParticleTest, FlightArrivesByItsParticlesThenSparklesAndEnds) {
    hint.Create();
    ASSERT_NE(hint.moveEmitter, -1);
    ASSERT_NE(hint.hintEmitter, -1);
    g_PlayState.drawOffset = {10.0f, 0.0f};
    const qelVector from{90.0f, 300.0f};
    hint.SetFlight({300.0f, 300.0f}, &from); // start at (100, 300): the target lies 200 px to the right
    EXPECT_FLOAT_EQ(hint.startPos.x, 100.0f);
    EXPECT_NEAR(hint.direction, 0.0f, 1e-3f);
    hint.SetPhase(1);
    EXPECT_EQ(hint.GetPhase(), 1);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(hint.hintEmitter));
    int frames = 0;
    // At 0.02 s a frame the limit of 100 frames is 2 s, which keeps a flight that never arrives
    // from hanging the test. The expected 0.5 s is 25 frames, and the check for more than 20
    // leaves some room for an early arrival.
    while (hint.GetPhase() == 1 && frames < 100) {
        hint.Update(0.02f);
        ++frames;
    }
    ASSERT_EQ(hint.GetPhase(), 3) << "a flight particle reached the target";
    EXPECT_GT(frames, 20) << "200 px at 400 px/s take half a second";
    EXPECT_TRUE(g_particleManager.IsEmitterActive(hint.hintEmitter));
    int outOfView = 0;
    for (const MAGIC_PARTICLE& p : Particles(hint.moveEmitter))
        outOfView += p.position.x > 90000.0f && p.position.y > 90000.0f;
    EXPECT_GT(outOfView, 0) << "arrived particles are moved out of view";
    // The frame count runs on from the flight, so 400 bounds both parts together at 8 s.
    while (hint.GetPhase() != 0 && frames < 400) {
        hint.Update(0.02f);
        ++frames;
    }
    EXPECT_EQ(hint.GetPhase(), 0);
    // The vector must hold exactly one entry, so a second end event would fail here as well as a
    // missing one.
    EXPECT_EQ(ends, std::vector<void*>{&hint});
}

TEST_F(HintParticleTest, WithoutAFlightEmitterThePhaseGoesStraightToTheObject) {
    hint.Create();
    // Removed through the manager and not through the hint, so SetPhase(1) finds no flight to play
    // and moves on to phase 2 at once.
    g_particleManager.DestroyEmitter(hint.moveEmitter);
    hint.SetPhase(1);
    EXPECT_EQ(hint.GetPhase(), 2);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(hint.hintEmitter));
    // Has no game and never had Create called. With the phase set by hand, a single update must
    // bring it back to 0.
    CParticleHint orphan(nullptr);
    orphan.phase = 2;
    orphan.Update(0.1f);
    EXPECT_EQ(orphan.GetPhase(), 0);
}

TEST_F(HintParticleTest, FadesAndTheirSpeeds) {
    hint.Create();
    hint.FadeOut(1.0f);
    EXPECT_FALSE(hint.fading) << "phase 0 does not fade";
    // The speed is 255 alpha steps divided by the seconds: 255 / 0.5 = 510. Zero seconds cannot be
    // divided by and gives the fixed speed 3000.
    const std::vector<std::pair<float, float>> table = {{0.0f, 3000.0f}, {1.0f, 255.0f}, {0.5f, 510.0f}};
    for (const auto& [seconds, speed] : table) {
        // Going through phase 0 starts the effect afresh, as a fade already under way would make
        // FadeOut ignore the new time.
        hint.SetPhase(0);
        hint.SetPhase(2);
        hint.FadeOut(seconds);
        EXPECT_TRUE(hint.fading);
        EXPECT_FLOAT_EQ(hint.fadeSpeed, speed);
        hint.FadeOut(5.0f);
        EXPECT_FLOAT_EQ(hint.fadeSpeed, speed) << "a second fade changes nothing";
    }
    hint.SetPhase(0);
    hint.SetPhase(2);
    // At speed 3000 an update of 0.05 s takes off 150: 255 becomes 105, and the next step would
    // give -45 but stops at 0. The emitter is stopped then, while the phase ends only in the
    // update after that.
    hint.FadeOut(0.0f);
    hint.Update(0.05f);
    EXPECT_FLOAT_EQ(hint.alpha, 105.0f);
    hint.Update(0.05f);
    EXPECT_FLOAT_EQ(hint.alpha, 0.0f);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(hint.hintEmitter));
    hint.Update(0.01f);
    EXPECT_EQ(hint.GetPhase(), 0) << "stopped emitters end the effect";
}

TEST_F(HintParticleTest, LosingTheFocusFadesEveryLiveHintWithinOneSecond) {
    hint.Create();
    CParticleHint other(&game);
    other.Create();
    // One effect is showing and the other is idle; both listen, but only the showing one may start
    // to fade.
    hint.SetPhase(2);
    other.SetPhase(0);
    g_GuiEventRegistry.Fire(1, HintEventFocusLost, nullptr);
    EXPECT_TRUE(hint.fading);
    EXPECT_FLOAT_EQ(hint.fadeSpeed, 255.0f);
    EXPECT_FALSE(other.fading);
    other.Destroy();
    hint.Destroy();
    // Phase and flag are set again after Destroy, so only a handler that is still registered could
    // turn fading on.
    hint.SetPhase(2);
    hint.fading = false;
    g_GuiEventRegistry.Fire(1, HintEventFocusLost, nullptr);
    EXPECT_FALSE(hint.fading) << "a destroyed effect no longer listens";
}

TEST_F(HintParticleTest, DirectionIsTheUnsignedAngleToTheTarget) {
    // Targets at y -100 and y 100 both give 90, so the sign of the angle is lost. A target equal
    // to the start has no direction and gives 90 too.
    const std::vector<std::tuple<qelVector, float>> table = {
        {{100.0f, 0.0f}, 0.0f},    {{0.0f, -100.0f}, 90.0f}, {{0.0f, 100.0f}, 90.0f},
        {{-100.0f, 0.0f}, 180.0f}, {{0.0f, 0.0f}, 90.0f},
    };
    const qelVector origin{0.0f, 0.0f};
    for (const auto& [target, angle] : table) {
        hint.SetFlight(target, &origin);
        EXPECT_NEAR(hint.direction, angle, 1e-3f) << target.x << "," << target.y;
    }
}

TEST_F(HintParticleTest, HintedObjectPointIsTheSizingSpriteCentrePlusTheStateOffset) {
    qelSprite small(nullptr, 0, 0, 20, 10), big(nullptr, 0, 0, 100, 60), whole(nullptr, 0, 0, 40, 40);
    TObjectDesc desc;
    desc.states.resize(1);
    TStateHidingObjDesc& state = desc.states[0];
    state.hint_delta = {1.0f, 2.0f};
    PlainObject object;
    object.desc = &desc;
    object.state_index = 0;
    object.position = {50.0f, 60.0f};
    game.zoom = 2.0f;
    // Each sprite comes with a name because both count: a null pointer or the name "spt_f-empty"
    // rules a sprite out.
    struct Case {
        qelSprite* mask;
        std::string maskName;
        qelSprite* sprite;
        std::string spriteName;
        qelSprite* descSprite;
        std::string descName;
        qelVector expected;
    };
    // The first usable one of mask, state sprite and object sprite sets the size. Half of it times
    // the zoom is added to the position, then the hint offset unscaled: for the 20 x 10 mask 50 +
    // 10 * 2 + 1 = 71 and 60 + 5 * 2 + 2 = 72. With none usable only the offset is added, giving
    // 51 and 62.
    const std::vector<Case> cases = {
        {&small, "m", &big, "s", &whole, "d", {71.0f, 72.0f}},
        {&small, "spt_f-empty", &big, "s", &whole, "d", {151.0f, 122.0f}},
        {nullptr, "m", nullptr, "s", &whole, "d", {91.0f, 102.0f}},
        {nullptr, "m", &big, "spt_f-empty", &whole, "spt_f-empty", {51.0f, 62.0f}},
    };
    for (const Case& c : cases) {
        state.mask_sprite_ptr = c.mask;
        state.mask_sprite = c.maskName;
        state.sprite_ptr = c.sprite;
        state.sprite = c.spriteName;
        desc.sprite_ptr = c.descSprite;
        desc.sprite = c.descName;
        const qelVector from{0.0f, 0.0f};
        hint.HintObject(&object, &from);
        EXPECT_EQ(hint.GetObject(), &object);
        EXPECT_FLOAT_EQ(hint.GetTargetPos().x, c.expected.x);
        EXPECT_FLOAT_EQ(hint.GetTargetPos().y, c.expected.y);
    }
    // The sprites and the description are locals, so the pointers to them are cleared before the
    // object and the description are torn down.
    state.mask_sprite_ptr = state.sprite_ptr = desc.sprite_ptr = nullptr;
    object.desc = nullptr;
}

} // namespace
