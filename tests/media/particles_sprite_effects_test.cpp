// Sprite effects and the cursor trail: the blinking ping-pong, the pick-up effect's states, the curve
// flight's arc, line and icon phases, and the empty-click copies.
#include "engine/qel_sprite.h"
#include "media/cursor_trail.h"
#include "media/particles_fixture.h"
#include "media/sprite_effect.h"
#include "modules/particles/mp_manager.h"
#include "schemas/game_params.h"

#include <cmath>

namespace {

// Stands in for the toolbar and inventory. The answers come from public fields, so a test changes
// the situation between two flights by assigning to them.
class FakeServices : public ISpriteEffectServices {
public:
    bool IsToolbarLocked() override { return locked; }
    bool IsCurrentGameMatch3() override { return match3; }
    // The strip is 36 x 30. Its width against the test sprite's 40 gives the slot scale of 0.9
    // that the straight flight expects. Without a strip the outputs are left as they were.
    bool GetInventoryStrip(float* w, float* h, float* a) override {
        if (!strip)
            return false;
        *w = 36.0f;
        *h = 30.0f;
        *a = stripAlpha;
        return true;
    }
    // Slots lie 40 apart starting from x 500, so slot 2 is at (580, 700).
    bool GetInventorySlotPosition(int slot, qelVector* screen) override {
        *screen = qelVector(500.0f + 40.0f * static_cast<float>(slot), 700.0f);
        return strip;
    }
    // Only "key" can have an icon; another type such as "coin" gets null, which is how a test
    // reaches the case without an icon.
    qelSprite* GetInventoryIcon(const std::string& type) override { return type == "key" ? icon : nullptr; }
    bool GetProfileInventoryOpened(bool* opened) override {
        *opened = inventoryOpened;
        return hasProfile;
    }
    bool locked = false, match3 = false, strip = true, hasProfile = true, inventoryOpened = true;
    float stripAlpha = 255.0f;
    qelSprite* icon = nullptr;
};

// Adds a mouse position that the test can set to the recording view, for the cursor trail.
class MouseView : public RecordingEffectView {
public:
    void GetVirtualMousePos(float* x, float* y) override {
        *x = mouseX;
        *y = mouseY;
    }
    float mouseX = 0.0f, mouseY = 0.0f;
};

class SpriteEffectsTest : public EffectsTest {
protected:
    // The base set-up runs first because the sprite needs the engine. The view and the services
    // are members of the fixture and are registered by pointer, so they must outlive their use.
    void SetUp() override {
        EffectsTest::SetUp();
        SetEffectView(&view);
        SetSpriteEffectServices(&services);
        g_GameParams = TGameParams();
        owned = std::make_unique<qelSprite>(nullptr, 0.0f, 0.0f, 40.0f, 20.0f);
        sprite = owned.get();
    }
    // Takes things down in the opposite order: the services pointer is cleared before the member
    // it points to goes away, and the sprite is freed while the base fixture is still up.
    void TearDown() override {
        SetSpriteEffectServices(nullptr);
        g_GameParams = TGameParams();
        owned.reset();
        EffectsTest::TearDown();
    }
    // The trail gives 20 still particles a second, each living 0.5 s. Loop and duration are pasted
    // in as text, so a test can ask for a trail that ends by itself.
    void DeclareTrail(const char* loop = "1", const char* duration = "1") {
        Write("fx/trail.ptc", std::string("particles 1\nemitter t\ntexture t.png 8 8\nrate 20\nduration ") +
                                  duration + "\nlife 0.5 0.5\nspeed 0 0\nend\n");
        Write("magic.xml",
              std::string("<magic_particles><array><particle><name>trail</name><dir>fx/trail.ptc</dir>"
                          "<loop>") +
                  loop + "</loop></particle></array></magic_particles>");
        ASSERT_TRUE(g_particleManager.LoadEffectList("magic.xml"));
    }
    // Sets only the frame time that the engine reports and advances nothing. The tests pass the
    // same step to Update themselves.
    void Step(float dt) { engine->timers[0].delta = dt; }

    MouseView view;
    FakeServices services;
    std::unique_ptr<qelSprite> owned;
    qelSprite* sprite = nullptr; // 40 x 20, made once the engine exists
};

} // namespace

TEST_F(SpriteEffectsTest, BaseAndWinkingEffects) {
    CSpriteEffect plain(sprite);
    // The alpha here is 0xC0, or 192, so 255 lies above it and 100.9 below.
    sprite->SetColor(0xC0123456u);
    TSpriteEffectDraw out;
    plain.Render(10, 20, 0.5f, &out, 2.0f, 255.0f); // a higher alpha never raises the sprite's own
    EXPECT_EQ(sprite->quad.v[0].col, 0xC0123456u);
    // The fraction is cut off: 100.9 becomes 100, which is 0x64. The colour bits below the alpha
    // stay untouched.
    plain.Render(10, 20, 0.5f, &out, 2.0f, 100.9f); // a lower one lowers it for good
    EXPECT_EQ(sprite->quad.v[0].col, 0x64123456u);
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.rotation, 0.5f);
    EXPECT_EQ(out.color, 0x64123456u);
    ASSERT_EQ(view.draws.size(), 2u);
    EXPECT_TRUE(view.draws[1].inView);
    EXPECT_EQ(view.draws[1].hscale, 2.0f);
    // The base effect has no course of its own and reports being finished from the start.
    EXPECT_TRUE(plain.IsFinished());

    // Bounds 0 and 255 at 300 per second: starts at 0, rises to 255 and falls again, forever.
    CWinkingEffect wink(sprite);
    Step(0.1f);
    std::vector<float> alphas;
    // Each step changes the alpha by 300 * 0.1 = 30. The first update still shows 0, and the step
    // from 240 would reach 270, so it is held at 255 before the fall begins; 15 is held at 0 in
    // the same way.
    for (int i = 0; i < 22; ++i) {
        wink.Update(0.1f);
        alphas.push_back(wink.currentAlpha);
        EXPECT_EQ(sprite->quad.v[0].col >> 24, static_cast<uint32_t>(wink.currentAlpha));
        EXPECT_EQ(sprite->quad.v[0].col & 0xFFFFFFu, 0x123456u);
    }
    const std::vector<float> expected = {0,   30,  60,  90,  120, 150, 180, 210, 240, 255, 225,
                                         195, 165, 135, 105, 75,  45,  15,  0,   30,  60,  90};
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-3) << i;
    // Finished is reported although the blinking goes on, so a caller cannot use it to wait for an
    // end.
    EXPECT_TRUE(wink.IsFinished());
}

// Runs the effect frame by frame and compares the states it enters. States 3 and 4 are the growing
// and shrinking pulse, 8 is the end, and the ones between depend on whether the item flies off,
// vanishes or goes into a slot.
TEST_F(SpriteEffectsTest, PickUpStateMachine) {
    struct Case {
        const char* name;
        float targetScale;
        bool vanish;
        bool fit;
        std::vector<int> states; // distinct states in the order they are first entered
    } cases[] = {
        {"fly away", 1.2f, false, false, {0, 3, 4, 1, 8}},
        {"vanish in place", 1.2f, true, false, {0, 3, 4, 7, 8}},
        {"fit into a slot", 1.2f, false, true, {0, 3, 4, 6, 2, 8}},
        {"no growth: the pulse is left at once", 1.0f, false, false, {0, 3, 1, 8}},
    };
    for (const Case& c : cases) {
        const qelVector target(300, 400);
        CScaleFadeEffect e(sprite, c.targetScale, 350.5f, 500.0f, nullptr, nullptr, &target, 10.0f, 255.0f, 0,
                           0, true, 999999.0f, 3.0f, c.fit);
        e.vanishInPlace = c.vanish;
        // The cases share one sprite, so each new effect has to begin from opaque white whatever
        // alpha the case before left in it.
        EXPECT_EQ(sprite->quad.v[0].col, 0xFFFFFFFFu);
        std::vector<int> seen = {e.state};
        Step(0.02f);
        // The limit of 2000 frames turns a state that is never left into a failed check instead of
        // an endless loop.
        for (int frame = 0; frame < 2000 && !e.IsFinished(); ++frame) {
            e.Update(0.02f);
            e.Render(50, 60, 0.0f, nullptr, 1.0f, 255.0f);
            if (e.state != seen.back())
                seen.push_back(e.state);
        }
        // The pulse swings 3 <-> 4 several times; keep the first visit of each state.
        std::vector<int> firstVisits;
        for (int s : seen)
            if (std::find(firstVisits.begin(), firstVisits.end(), s) == firstVisits.end())
                firstVisits.push_back(s);
        EXPECT_EQ(firstVisits, c.states) << c.name;
        EXPECT_TRUE(e.IsFinished()) << c.name;
        if (!c.vanish) {
            // A fitted item ends with its centre on the target, so half of its 40 x 20 size is
            // taken off: (280, 390) instead of (300, 400).
            const float tx = c.fit ? 300.0f - 20.0f : 300.0f;
            const float ty = c.fit ? 400.0f - 10.0f : 400.0f;
            EXPECT_NEAR(e.position.x, tx, 1e-3) << c.name;
            EXPECT_NEAR(e.position.y, ty, 1e-3) << c.name;
            EXPECT_LT(e.currentScale, 2.0f) << c.name << ": shrinks to a hundredth on arrival";
        } else {
            // An item that vanishes does not travel; it fades out at the place passed to Render.
            EXPECT_EQ(e.alpha, 0.0f);
            EXPECT_EQ(e.position, qelVector(50, 60));
        }
    }
    // Without a sprite the effect ends at once.
    CScaleFadeEffect none(nullptr, 1.2f, 350.5f, 500.0f, nullptr, nullptr, nullptr, 10.0f, 255.0f, 0, 0, true,
                          999999.0f, 3.0f, false);
    none.Update(0.02f);
    EXPECT_TRUE(none.IsFinished());
    // No target was passed, so this is the effect's own default point.
    EXPECT_EQ(none.targetPoint, qelVector(-60, 680));

    CScaleEffect scale(sprite, 120.0f, 700.0f);
    EXPECT_FALSE(scale.IsFinished());
    // A single update ends this effect, however short the step.
    scale.Update(0.02f);
    EXPECT_TRUE(scale.IsFinished());
}

TEST_F(SpriteEffectsTest, PickUpEffectOwnsItsEmitterUntilTheEnd) {
    DeclareTrail();
    int owner = 0;
    CScaleFadeEffect e(sprite, 1.0f, 350.5f, 500.0f, "trail", &owner, nullptr, 10.0f, 255.0f, 0, 0, true,
                       999999.0f, 50.0f, false);
    ASSERT_NE(e.emitter, -1);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(e.emitter));
    // The same effect name without an owner gives no emitter, so the owner pointer is a condition
    // for having one.
    CScaleFadeEffect noOwner(sprite, 1.0f, 350.5f, 500.0f, "trail", nullptr, nullptr, 10.0f, 255.0f, 0, 0,
                             true, 999999.0f, 50.0f, false);
    EXPECT_EQ(noOwner.emitter, -1);
    Step(0.02f);
    int frames = 0;
    while (!e.IsFinished() && frames++ < 1000) {
        e.Update(0.02f);
        e.Render(50, 60, 0.0f, nullptr, 1.0f, 255.0f);
    }
    ASSERT_TRUE(e.IsFinished());
    // Saved now because the effect sets its own field to -1 when it lets the emitter go.
    const int handle = e.emitter;
    ASSERT_NE(handle, -1);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(handle)->GetState(), 2); // dying out
    // 149 steps of 0.02 s make 2.98 s, just short of the three seconds. Whoever holds the effect
    // has to keep updating it after IsFinished, since these updates are what destroy the emitter.
    for (int i = 0; i < 149; ++i)
        e.Update(0.02f);
    EXPECT_NE(e.emitter, -1);
    e.Update(0.03f); // three seconds after the end
    EXPECT_EQ(e.emitter, -1);
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitter(handle), nullptr);
}

TEST_F(SpriteEffectsTest, CurveFlightSwingsThenFliesStraight) {
    // Target straight to the right: counter-clockwise, upwards first, then a line into the target.
    CSpriteEffectCurveFly fly(sprite, qelVector(100, 300), qelVector(600, 300), 80.0f, nullptr);
    // Mode 1 is the arc, 2 the straight line, 3 the icon phase and 0 the end.
    EXPECT_EQ(fly.mode, 1);
    EXPECT_FALSE(fly.clockwise);
    EXPECT_EQ(fly.trailEmitter, -1);
    // No slot, and fading switched on, so the flight ends right after the line and its alpha falls
    // on the way.
    fly.SetSlot(-1, true);
    float highest = 300.0f;
    int frames = 0;
    while (fly.mode == 1 && frames++ < 500) {
        fly.Update(0.02f);
        // The y axis points down, so the highest point is the smallest y.
        highest = std::min(highest, fly.position.y);
        EXPECT_LE(fly.position.y, 300.0f);
    }
    ASSERT_EQ(fly.mode, 2);
    // The flight was made with 80, so the top should lie near y 220; the bound of 230 leaves room
    // for the coarse steps of 0.02 s.
    EXPECT_LT(highest, 300.0f - 70.0f); // about the top of the arc
    EXPECT_NEAR(fly.direction.y, 0.0f, 0.35f) << "the line starts heading at the target";
    EXPECT_GT(fly.direction.x, 0.0f);
    while (fly.mode == 2 && frames++ < 2000)
        fly.Update(0.02f);
    EXPECT_EQ(fly.mode, 0); // fading flights end without the icon phase
    EXPECT_EQ(fly.position, qelVector(600, 300));
    EXPECT_LT(fly.alpha, 255.0f * 0.1f); // faded with the distance left

    // A target to the left swings clockwise.
    CSpriteEffectCurveFly back(sprite, qelVector(600, 300), qelVector(100, 300), 80.0f, nullptr);
    EXPECT_TRUE(back.clockwise);
}

TEST_F(SpriteEffectsTest, TheFlightsSpeedSetsHowFastItSwingsAndFlies) {
    // The arc turns by speed * dt a frame; the straight line starts at 100 times the speed.
    for (float speed : {5.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        CSpriteEffectCurveFly fly(sprite, qelVector(100, 300), qelVector(600, 300), 80.0f, nullptr);
        // 5 is the default speed, so the first pass leaves it alone and checks the default, and
        // only the second goes through SetSpeed.
        if (speed != 5.0f)
            fly.SetSpeed(speed);
        const float before = fly.angle;
        fly.Update(0.02f);
        EXPECT_NEAR(fly.angle - before, speed * 0.02f, 1e-4f);
        // Goes to the straight line without waiting for the arc to end.
        fly.Start(2);
        const qelVector from = fly.position;
        // The step is tiny so that the measured distance reflects the starting speed: 5 * 100 *
        // 0.001 = 0.5 and 1.2 for speed 12.
        fly.Update(0.001f);
        EXPECT_NEAR(std::hypot(fly.position.x - from.x, fly.position.y - from.y), speed * 100.0f * 0.001f,
                    0.05f);
    }
}

// The icon phase needs a slot, an icon for the type, no fading and an inventory that was already
// opened. Each row takes away one of these, and the match-3 row shows that game's own scale and
// its shortened ending.
TEST_F(SpriteEffectsTest, StraightFlightEndsInTheIconPhase) {
    qelSprite icon(nullptr, 0, 0, 16, 16);
    services.icon = &icon;
    const struct {
        const char* name;
        bool match3;
        bool fade;
        int slot;
        bool inventoryOpened;
        const char* type;
        bool iconPhase;
        // 36 / 40 is the strip's width over the sprite's. It applies even to the rows without a
        // slot or icon, while match-3 uses a fixed 0.3.
        float scaleTarget;
    } cases[] = {
        {"slot and icon", false, false, 2, true, "key", true, 36.0f / 40.0f},
        {"fading item", false, true, 2, true, "key", false, 36.0f / 40.0f},
        {"no slot", false, false, -1, true, "key", false, 36.0f / 40.0f},
        {"no icon for the type", false, false, 2, true, "coin", false, 36.0f / 40.0f},
        {"first inventory not yet opened", false, false, 2, false, "key", false, 36.0f / 40.0f},
        {"match-3", true, false, 2, true, "key", true, 0.3f},
    };
    for (const auto& c : cases) {
        services.match3 = c.match3;
        services.inventoryOpened = c.inventoryOpened;
        g_GameParams.first_inventory_kill = true;
        CSpriteEffectCurveFly fly(sprite, qelVector(100, 100), qelVector(400, 500), 50.0f, nullptr);
        fly.name = c.type;
        fly.SetSlot(c.slot, c.fade);
        fly.Start(2);
        EXPECT_TRUE(fly.scaleToSlot) << c.name;
        EXPECT_FLOAT_EQ(fly.scaleTarget, c.scaleTarget) << c.name;
        Step(0.02f);
        int frames = 0;
        while (fly.mode == 2 && frames++ < 1000)
            fly.Update(0.02f);
        EXPECT_EQ(fly.position, qelVector(400, 500)) << c.name;
        EXPECT_NEAR(fly.currentScale, c.scaleTarget, 0.05f) << c.name;
        EXPECT_EQ(fly.mode, c.iconPhase ? 3 : 0) << c.name;
        if (!c.iconPhase)
            continue;
        // Drops the draws recorded for earlier cases, so the indexes below refer to this one
        // Render call.
        view.draws.clear();
        fly.Render(0, 0, 0, nullptr, 1, 255);
        EXPECT_EQ(view.draws.size(), c.match3 ? 1u : 2u) << c.name; // item, then the icon at its slot
        if (!c.match3) {
            EXPECT_EQ(view.draws[1].sprite, &icon);
            // Slot 2 is at 500 + 40 * 2 = 580. The icon goes there although Render was given 0, 0.
            EXPECT_EQ(view.draws[1].x, 580.0f);
            EXPECT_EQ(view.draws[1].color >> 24, 0u); // the item is still opaque
            // Fading at 450 per second: gone in about 0.57 s.
            int steps = 0;
            while (fly.mode == 3 && steps++ < 100)
                fly.Update(0.02f);
            // 255 / 450 is about 0.567 s, or 28.3 steps of 0.02 s; the bounds allow for a frame on
            // either side.
            EXPECT_GE(steps, 27) << c.name;
            EXPECT_LE(steps, 30) << c.name;
        } else {
            fly.Update(0.02f);
            EXPECT_EQ(fly.mode, 0) << c.name << ": the icon phase ends at once";
        }
    }
    // A locked toolbar hides the flight.
    services.locked = true;
    CSpriteEffectCurveFly fly(sprite, qelVector(100, 100), qelVector(400, 500), 50.0f, nullptr);
    view.draws.clear();
    fly.Render(0, 0, 0, nullptr, 1, 255);
    EXPECT_TRUE(view.draws.empty());
}

TEST_F(SpriteEffectsTest, CurveFlightTrailDiesOutInGroupOne) {
    DeclareTrail();
    {
        CSpriteEffectCurveFly fly(sprite, qelVector(100, 100), qelVector(400, 500), 50.0f, "trail");
        ASSERT_NE(fly.trailEmitter, -1);
        // 2.98 s after the flight was made the trail is still its own. The next step passes three
        // seconds and hands it to group 1, where it dies out without the flight.
        for (int i = 0; i < 149; ++i)
            fly.Update(0.02f);
        EXPECT_NE(fly.trailEmitter, -1);
        fly.Update(0.03f);
        EXPECT_EQ(fly.trailEmitter, -1);
        ASSERT_EQ(g_particleManager.Groups().at(1).size(), 1u);
    }
    {
        // Destroyed at the end of the block without a single update, so the hand-over must come
        // from the destructor.
        CSpriteEffectCurveFly fly(sprite, qelVector(100, 100), qelVector(400, 500), 50.0f, "trail");
    } // a flight dropped early hands its trail over too
    // The groups are not updated in this test, so the first trail is still listed beside the
    // second.
    EXPECT_EQ(g_particleManager.Groups().at(1).size(), 2u);
}

TEST_F(SpriteEffectsTest, CursorTrailCopies) {
    CCursorTrail none;
    none.CreateTemplate(); // "void_click_fx" empty: no template, and spawning does nothing
    EXPECT_EQ(none.GetTemplate(), -1);
    none.SpawnAtCursor();
    EXPECT_TRUE(none.Records().empty());

    DeclareTrail();
    // CreateTemplate looks up the effect named here, so the parameter has to be set before the
    // call.
    g_GameParams.void_click_fx = "trail";
    CCursorTrail trail;
    trail.CreateTemplate();
    ASSERT_NE(trail.GetTemplate(), -1);
    // The template is only there to be copied and is never started itself.
    EXPECT_FALSE(g_particleManager.IsEmitterActive(trail.GetTemplate()));
    Step(0.1f);
    // Three quick clicks: the first fades from the second on, the second from the third on.
    for (int click = 0; click < 3; ++click) {
        view.mouseX = 100.0f * static_cast<float>(click + 1);
        view.mouseY = 50.0f;
        // Each spawn reads the mouse position of that moment and sets the previous copy fading, so
        // only the newest stays at full strength.
        trail.SpawnAtCursor();
        trail.Update(0.1f);
    }
    ASSERT_EQ(trail.Records().size(), 3u);
    EXPECT_EQ(trail.lastX, 300.0f);
    const auto& r = trail.Records();
    EXPECT_TRUE(r[0]->fading);
    EXPECT_TRUE(r[1]->fading);
    EXPECT_FALSE(r[2]->fading);
    // The fade takes 200 a second, or 20 a step. The first copy has faded for two steps and the
    // second for one.
    EXPECT_FLOAT_EQ(r[0]->alpha, 255.0f - 40.0f);
    EXPECT_FLOAT_EQ(r[1]->alpha, 255.0f - 20.0f);
    EXPECT_EQ(r[2]->alpha, 255.0f);
    EXPECT_EQ(r[1]->x, 200.0f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(r[2]->emitter));

    // Drawing puts each copy where it was started.
    trail.Render();
    qelVector at;
    g_particleManager.GetEmitterPosition(r[0]->emitter, &at);
    EXPECT_EQ(at, qelVector(100, 50));

    // The faded copies go once their alpha reaches 0; the last one stays.
    for (int i = 0; i < 20; ++i)
        trail.Update(0.1f);
    // Fading from 255 takes about 1.3 s, so 2 s are enough for the first two. The last was never
    // told to fade, and its effect loops.
    ASSERT_EQ(trail.Records().size(), 1u);
    EXPECT_EQ(trail.Records()[0]->x, 300.0f);

    const int before = MP_Manager::GetInstance().GetEmitterCount();
    trail.Clear();
    EXPECT_TRUE(trail.Records().empty());
    EXPECT_EQ(trail.GetTemplate(), -1);
    // Two emitters go, the remaining copy and the template; the master stays cached in the
    // particle manager.
    EXPECT_EQ(MP_Manager::GetInstance().GetEmitterCount(), before - 2);
}

// A trail that does not loop and emits for only 0.2 s runs out without a second click, so the
// record has to be dropped because its emitter is no longer active.
TEST_F(SpriteEffectsTest, CursorTrailCopyEndingByItselfIsRemoved) {
    DeclareTrail("0", "0.2");
    g_GameParams.void_click_fx = "trail";
    CCursorTrail trail;
    trail.CreateTemplate();
    trail.SpawnAtCursor();
    trail.Update(0.3f); // the pass of 0.2 s is over; its particles live 0.5 s
    ASSERT_EQ(trail.Records().size(), 1u);
    trail.Update(0.6f);
    // The record is kept for one more update, because the check for an ended emitter does not see
    // the end reached in the same call.
    EXPECT_EQ(trail.Records().size(), 1u); // its emitter ended during this update
    trail.Update(0.1f);
    EXPECT_TRUE(trail.Records().empty()); // removed in the next one, never having faded
}
