// Animation manager, black fade and translation table.
#include "shell_media_fixture.h"

#include "engine/qel_animation.h"
#include "media/animation_manager.h"
#include "media/black_blender.h"
#include "media/translate_table.h"

#include <utility>
#include <vector>

namespace {

// --- animations ---

class AnimationManagerTest : public MediaTest {
protected:
    // The files must be in the map before LoadDefinitions runs, and the base SetUp must come
    // before both because it installs the memory file hook.
    void SetUp() override {
        MediaTest::SetUp();
        auto& files = mediatest::Files();
        // Of these five entries only two survive loading: the second walk repeats a name, broken
        // names a file that is not in the map, and noparts names a file whose resource lists no
        // parts.
        files["data/Scripts/Animations/Animations.xml"] = R"(<Animations>
  <Animation><name>walk</name><path>anim/walk.xml</path></Animation>
  <Animation><name>spin</name><path>anim/spin.xml</path></Animation>
  <Animation><name>walk</name><path>anim/spin.xml</path></Animation>
  <Animation><name>broken</name><path>anim/none.xml</path></Animation>
  <Animation><name>noparts</name><path>anim/noparts.xml</path></Animation>
</Animations>)";
        // The middle part has no name and is dropped without leaving a gap, so walk_a gets index 0
        // and walk_b index 1.
        files["anim/walk.xml"] = R"(<Animation><Resource path="anim/walk.res">
  <part><name>walk_a</name></part><part></part><part><name>walk_b</name></part>
</Resource></Animation>)";
        files["anim/spin.xml"] =
            R"(<Animation><Resource path="anim/walk.res"><part><name>spin</name></part></Resource></Animation>)";
        files["anim/noparts.xml"] = R"(<Animation><Resource path="anim/walk.res"></Resource></Animation>)";
        // At 10 frames a second walk_a lasts 0.4 s, walk_b 0.2 s and spin 0.2 s. The step lengths
        // in the tests are chosen against the 0.1 s that one frame takes.
        files["anim/walk.res"] =
            "Animation walk_a { texture = t.png rect = 0,0,16,16 frames = 4 fps = 10 mode = FORWARD, NOLOOP "
            "}\n"
            "Animation walk_b { texture = t.png rect = 0,16,16,16 frames = 2 fps = 10 mode = FORWARD, NOLOOP "
            "}\n"
            "Animation spin { texture = t.png rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD, LOOP }\n";
        g_AnimationManager.LoadDefinitions();
    }
    // The manager is a global, so it is emptied here to keep its instances out of the next test,
    // and before the base class takes the engine down.
    void TearDown() override {
        g_AnimationManager.Reset();
        MediaTest::TearDown();
    }
    // Advances an instance in steps of 0.05 s until the condition holds; the number of steps taken.
    template <class Condition> int AdvanceUntil(int id, Condition condition, int limit = 200) {
        // The condition is tested only after an update, so a success returns at least 1 even if it
        // held beforehand. The default limit covers 200 * 0.05 = 10 s of animation, and -1 means
        // it was not reached.
        for (int i = 1; i <= limit; ++i) {
            g_AnimationManager.UpdateAnimation(id, 0.05f);
            if (condition())
                return i;
        }
        return -1;
    }
};

TEST_F(AnimationManagerTest, DefinitionsKeepTheFirstOfANameAndNeedParts) {
    EXPECT_EQ(g_AnimationManager.definitions.size(), 2u);
    EXPECT_EQ(g_AnimationManager.definitions["walk"].parts, (std::vector<std::string>{"walk_a", "walk_b"}));
    // A name without a usable definition, an empty name and a null name all give -1, the same
    // value that marks an id as holding no instance.
    EXPECT_EQ(g_AnimationManager.CreateAnimation("broken"), -1);
    EXPECT_EQ(g_AnimationManager.CreateAnimation("noparts"), -1);
    EXPECT_EQ(g_AnimationManager.CreateAnimation(""), -1);
    EXPECT_EQ(g_AnimationManager.CreateAnimation(nullptr), -1);
}

TEST_F(AnimationManagerTest, InstancesAdvanceIndependentlyThroughTheirParts) {
    int a = g_AnimationManager.CreateAnimation("walk");
    int b = g_AnimationManager.CreateAnimation("walk");
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    // The count is kept on the definition and covers both instances, since they share its loaded
    // resources.
    EXPECT_EQ(g_AnimationManager.definitions["walk"].useCount, 2);
    EXPECT_TRUE(g_AnimationManager.PlayAnimation(a));
    EXPECT_TRUE(g_AnimationManager.PlayAnimation(b));
    TAnimationInstance* ia = g_AnimationManager.GetInstanceEntry(a)->instance;
    TAnimationInstance* ib = g_AnimationManager.GetInstanceEntry(b)->instance;
    // Only a is updated here. Both instances were started from the same definition, so any
    // movement in b would mean that playback state is shared.
    const int steps = AdvanceUntil(a, [&] { return ia->part == 1; });
    ASSERT_GT(steps, 0) << "the first part hands over to the second";
    EXPECT_EQ(ib->part, 0);
    EXPECT_EQ(ib->frame, 0) << "the other instance did not move";
    g_AnimationManager.UpdateAnimation(b, 0.15f); // the first advance only starts the frame timer
    g_AnimationManager.UpdateAnimation(b, 0.15f);
    EXPECT_GT(ib->frame, 0);
    EXPECT_EQ(ia->part, 1);
    // Without the loop bit the sequence stays on the last frame of its last part.
    AdvanceUntil(a, [] { return g_AnimationManager.passEnded; });
    // passEnded belongs to the manager and not to an instance, so it tells about the update just
    // made. Whether a given instance is through is asked by its id.
    EXPECT_TRUE(g_AnimationManager.IsAnimationFinished(a));
    EXPECT_FALSE(g_AnimationManager.IsAnimationFinished(b));
    // One second is longer than the whole 0.6 s sequence, so a restart from the first part would
    // show up here.
    g_AnimationManager.UpdateAnimation(a, 1.0f);
    EXPECT_EQ(ia->part, 1);
}

TEST_F(AnimationManagerTest, PartsAreFoundByDefinitionNameAndInstancesByKey) {
    // The definition is already known at this point, but its resources stay unloaded until the
    // first CreateAnimation for it.
    EXPECT_EQ(g_AnimationManager.GetPartAnimation("walk", 0), nullptr) << "resources load with an instance";
    const int id = g_AnimationManager.CreateAnimation("walk");
    ASSERT_GE(id, 0);
    qelAnimation* first = g_AnimationManager.GetPartAnimation("walk", 0);
    qelAnimation* second = g_AnimationManager.GetPartAnimation("walk", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // A new instance stands in part 0 even before it is played.
    EXPECT_EQ(first, g_AnimationManager.GetCurrentAnimation(id));
    // These are the indexes just outside the valid range 0 to 1.
    for (int part : {-1, 2})
        EXPECT_EQ(g_AnimationManager.GetPartAnimation("walk", part), nullptr) << part;
    EXPECT_EQ(g_AnimationManager.GetPartAnimation("nothing", 0), nullptr);
    EXPECT_EQ(g_AnimationManager.GetPartAnimation(nullptr, 0), nullptr);

    // The instance's key gives the engine animation of the part it stands in.
    const TAnimationKey key = g_AnimationManager.GetInstanceEntry(id)->key;
    EXPECT_EQ(g_AnimationManager.GetInstanceAnimation(key), first);
    g_AnimationManager.PlayAnimation(id);
    TAnimationInstance* instance = g_AnimationManager.GetInstanceEntry(id)->instance;
    ASSERT_GT(AdvanceUntil(id, [&] { return instance->part == 1; }), 0);
    EXPECT_EQ(g_AnimationManager.GetInstanceAnimation(key), second);
    TAnimationKey unknown = key;
    unknown.id = key.id + 100;
    EXPECT_EQ(g_AnimationManager.GetInstanceAnimation(unknown), nullptr);
}

TEST_F(AnimationManagerTest, LoopingFirstPartRestartsAndReportsTheEndOfAPass) {
    int id = g_AnimationManager.CreateAnimation("spin");
    g_AnimationManager.PlayAnimation(id);
    // spin has a single part of two frames with the loop bit, so the pass ends after about 0.2 s
    // of frame time and the instance goes on playing in part 0.
    const int steps = AdvanceUntil(id, [] { return g_AnimationManager.passEnded; });
    ASSERT_GT(steps, 0);
    TAnimationInstance* instance = g_AnimationManager.GetInstanceEntry(id)->instance;
    EXPECT_EQ(instance->part, 0);
    EXPECT_TRUE(instance->playing);
    // The flag holds for one update only: 0.01 s is too short to finish another pass, so it drops
    // again. Code that wants the end of a pass has to look after each update.
    g_AnimationManager.UpdateAnimation(id, 0.01f);
    EXPECT_FALSE(g_AnimationManager.passEnded);
}

TEST_F(AnimationManagerTest, PlayStopAndOperationsOnUnknownIds) {
    int id = g_AnimationManager.CreateAnimation("walk");
    TAnimationInstance* instance = g_AnimationManager.GetInstanceEntry(id)->instance;
    g_AnimationManager.PlayAnimation(id);
    // The first update only starts the frame timer; the second, at 0.15 s, exceeds the 0.1 s of a
    // frame and moves the instance off frame 0. Without that the checks for a restart below would
    // prove nothing.
    g_AnimationManager.UpdateAnimation(id, 0.05f);
    g_AnimationManager.UpdateAnimation(id, 0.15f);
    const int frame = instance->frame;
    ASSERT_GT(frame, 0);
    g_AnimationManager.PlayAnimation(id, true, false, false);
    EXPECT_EQ(instance->frame, frame) << "playing an instance that plays changes nothing";
    g_AnimationManager.StopAnimation(id);
    EXPECT_FALSE(instance->playing);
    // The same call that was ignored while the instance played now starts it over at part 0, frame
    // 0, because it had been stopped.
    g_AnimationManager.PlayAnimation(id, true, false, false);
    EXPECT_TRUE(instance->playing);
    EXPECT_EQ(instance->part, 0);
    EXPECT_EQ(instance->frame, 0);

    EXPECT_FALSE(g_AnimationManager.PlayAnimation(-1));
    EXPECT_FALSE(g_AnimationManager.PlayAnimation(999));
    // An id of -1 counts as finished, so a wait for the end of an animation that was never created
    // does not hang.
    EXPECT_TRUE(g_AnimationManager.IsAnimationFinished(-1));
    EXPECT_FALSE(g_AnimationManager.IsAnimationPlaying(999));
    // DeleteAnimation takes the id by pointer because it writes -1 back. An id that is already -1
    // gives false; 999 gives true and is reset although no instance has it.
    int none = -1;
    EXPECT_FALSE(g_AnimationManager.DeleteAnimation(&none, true));
    int unknown = 999;
    EXPECT_TRUE(g_AnimationManager.DeleteAnimation(&unknown, true));
    EXPECT_EQ(unknown, -1);
}

TEST_F(AnimationManagerTest, DeletingTheLastCountedInstanceFreesEveryInstanceOfIt) {
    int a = g_AnimationManager.CreateAnimation("walk");
    int b = g_AnimationManager.CreateAnimation("walk");
    int other = g_AnimationManager.CreateAnimation("spin");
    // The count of walk goes from 2 to 1, so the resources must stay for b.
    EXPECT_TRUE(g_AnimationManager.DeleteAnimation(&a, true));
    EXPECT_EQ(a, -1);
    EXPECT_NE(g_AnimationManager.definitions["walk"].resources, nullptr) << "b still counts";
    // An instance that is no longer counted (as after a release of the game) still holds an id; deleting
    // the last counted one frees the resources with every id of them.
    int c = g_AnimationManager.CreateAnimation("walk");
    // With b and c alive the count would be 2. Setting it to 1 makes the deletion of c bring it to
    // 0 while b is still listed, which is the case where b has to go along with the resources.
    g_AnimationManager.definitions["walk"].useCount = 1;
    EXPECT_TRUE(g_AnimationManager.DeleteAnimation(&c, true));
    EXPECT_EQ(g_AnimationManager.definitions["walk"].resources, nullptr);
    EXPECT_EQ(g_AnimationManager.GetInstanceEntry(b), nullptr);
    // The instance of spin stays, although its definition names the same walk.res: only ids of the
    // definition being freed are removed.
    EXPECT_NE(g_AnimationManager.GetInstanceEntry(other), nullptr);
    // The variable b still holds its old number, which now behaves like any unknown id.
    EXPECT_FALSE(g_AnimationManager.PlayAnimation(b));
    // The next creation loads the resources again.
    int d = g_AnimationManager.CreateAnimation("walk");
    EXPECT_TRUE(g_AnimationManager.PlayAnimation(d));
    EXPECT_NE(g_AnimationManager.definitions["walk"].resources, nullptr);
}

// --- black fade ---

struct RecordingSink : IBlenderEventSink {
    std::vector<std::pair<int, int>> events; // (update number, event)
    // Set by the test before it calls Update. An event recorded with 0 was sent from inside Start,
    // before the first update.
    int update = 0;
    const void* source = nullptr;
    void Fire(int channel, int event, const void* from) override {
        EXPECT_EQ(channel, 1);
        source = from;
        events.emplace_back(update, event);
    }
};

class BlackBlenderTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The sink is registered by pointer and is a member of the fixture, so TearDown has to
        // unregister it before the fixture is destroyed.
        SetBlackBlenderEventSink(&sink);
    }
    void TearDown() override {
        SetBlackBlenderEventSink(nullptr);
        MediaTest::TearDown();
    }
    // Moves the engine's timer and the blender by the same time, timer first. Updates are numbered
    // from 1 again on each call.
    void Run(CBlackBlender& blender, int updates, float dt) {
        for (int i = 1; i <= updates; ++i) {
            sink.update = i;
            Frame(dt);
            blender.Update(dt);
        }
    }
    RecordingSink sink;
};

TEST_F(BlackBlenderTest, EventsArriveOnTheFramesAfterBlackAndClear) {
    struct Case {
        bool fromBlack, silent, keepAlpha;
        float startAlpha, dt;
        std::vector<std::pair<int, int>> events;
        int idleAfter;
    };
    // Alpha runs from 0 (clear) to 255 (black), and one update moves it by 300 * 0.5 = 150.
    // Darkening goes 0, 150, 255 and lightening 255, 105, 0, each clamped at its end. An event
    // follows one update after its end is reached, and the update that sends event 0 already
    // lightens to 105.
    const Case cases[] = {
        // 300 a second, 0.5 s frames: black on update 2, event 0 on 3, clear on 4, event 1 on 5.
        {false, false, false, 0.0f, 0.5f, {{3, 0}, {5, 1}}, 5},
        // From black: event 0 at once (update 0), clear on 2, event 1 on 3.
        {true, false, false, 0.0f, 0.5f, {{0, 0}, {3, 1}}, 3},
        // Silent from a clear picture, alpha kept: only event 1, after two updates.
        {true, true, true, 0.0f, 0.5f, {{2, 1}}, 2},
    };
    for (const Case& c : cases) {
        // The sink is shared by all cases, so the events and the update number of the previous
        // case must be cleared before Start, which may itself send an event.
        sink.events.clear();
        sink.update = 0;
        CBlackBlender blender;
        blender.alpha = c.startAlpha;
        blender.Start(c.fromBlack, c.silent, c.keepAlpha, nullptr);
        // Eight updates are more than the longest case needs, so an event sent twice would also be
        // caught.
        Run(blender, 8, c.dt);
        EXPECT_EQ(sink.events, c.events) << "from black " << c.fromBlack << " silent " << c.silent;
        EXPECT_EQ(sink.source, &blender);
        EXPECT_EQ(blender.state, 0);
        EXPECT_FLOAT_EQ(blender.alpha, 0.0f);
    }
}

TEST_F(BlackBlenderTest, ZeroSpeedNeverArrives) {
    CBlackBlender blender;
    // The speed is passed by pointer: null selects the default of 300 a second, while a pointer to
    // 0 is taken as a real speed of 0, and the fade stays in its darkening state 1.
    const float speed = 0.0f;
    blender.Start(false, false, false, &speed);
    Run(blender, 5, 0.5f);
    EXPECT_EQ(blender.state, 1);
    EXPECT_TRUE(sink.events.empty());
    blender.Reset();
    EXPECT_EQ(blender.state, 0);
}

// Another thread keeps a fade moving with its own time while the main thread is busy: such steps never
// send an event, whatever the engine's frame time; the main thread's next Update sends what is due.
TEST_F(BlackBlenderTest, StepsWithoutEventsMoveByTheirOwnTimeAndLeaveTheEventsToUpdate) {
    Frame(0.0f); // the engine's frame time stands (the frame loop waits)
    CBlackBlender darkening;
    darkening.Start(false, false, false, nullptr);
    EXPECT_TRUE(darkening.StepWithoutEvents(0.5f));
    EXPECT_FLOAT_EQ(darkening.alpha, 150.0f);
    // Black: lightening starts with the black event due, which only Update sends.
    EXPECT_TRUE(darkening.StepWithoutEvents(0.5f));
    // 150 + 150 passes 255, so alpha is clamped there and the state changes from 1 (darkening) to
    // 2 (lightening).
    EXPECT_EQ(darkening.state, 2);
    EXPECT_TRUE(darkening.pendingBlackEvent);
    // The pending black event blocks further steps: the result is false and alpha stays at 255, so
    // the picture cannot lighten before the event has been sent.
    EXPECT_FALSE(darkening.StepWithoutEvents(0.5f));
    EXPECT_FLOAT_EQ(darkening.alpha, 255.0f);
    EXPECT_TRUE(sink.events.empty());
    sink.update = 7;
    // Zero time is enough, since a due event does not depend on the fade moving.
    darkening.Update(0.0f);
    EXPECT_EQ(sink.events, (std::vector<std::pair<int, int>>{{7, 0}}));

    // The loading screen's fade from black, silent: lightens by the steps' own time, then stops short of
    // its end event.
    sink.events.clear();
    CBlackBlender lightening;
    // A silent start leaves no black event pending, so unlike the fade above this one can lighten
    // from its first step.
    lightening.Start(true, true, false, nullptr);
    // Each 0.25 s step takes off 75: 255, 180, 105. The 1 s step would take off 300 and is clamped
    // at 0, which gives state 3, clear with the end event still due. From there a step is refused.
    const struct {
        float dt;
        bool stepped;
        float alpha;
        int state;
    } steps[] = {
        {0.25f, true, 180.0f, 2}, {0.25f, true, 105.0f, 2}, {1.0f, true, 0.0f, 3}, {0.25f, false, 0.0f, 3}};
    for (const auto& step : steps) {
        EXPECT_EQ(lightening.StepWithoutEvents(step.dt), step.stepped) << step.alpha;
        EXPECT_FLOAT_EQ(lightening.alpha, step.alpha);
        EXPECT_EQ(lightening.state, step.state);
    }
    EXPECT_TRUE(sink.events.empty());
    sink.update = 9;
    lightening.Update(0.0f);
    EXPECT_EQ(sink.events, (std::vector<std::pair<int, int>>{{9, 1}}));
    EXPECT_EQ(lightening.state, 0);
    // An idle fade does not step.
    EXPECT_FALSE(lightening.StepWithoutEvents(0.5f));
}

// --- translation table ---

TEST_F(MediaTest, TranslationTableReadsWordsWithBothTexts) {
    // Load takes no argument and reads this path. The last word uses character references, 233 for
    // é and 8364 for €, to check that text outside ASCII arrives as the right wide characters.
    mediatest::Files()["Data/Scripts/System/Translate.xml"] = R"(<?xml version="1.0" encoding="utf-8"?>
<Translates>
  <Word><title>GameTitle</title><value>Qel Adventure</value></Word>
  <Word><title>Novalue</title></Word>
  <Word><title>Twice</title><value>first</value></Word>
  <Word><title>Twice</title><value>second</value></Word>
  <Word><title>Wide</title><value>Caf&#233; &#8364;</value></Word>
</Translates>)";
    // Well-formed and with a complete word inside; only the root element differs from Translates,
    // and that alone makes the load fail.
    mediatest::Files()["wrong.xml"] = "<Words><Word><title>a</title><value>b</value></Word></Words>";
    CTranslateTable table;
    EXPECT_TRUE(table.Load());
    EXPECT_EQ(table.GetText("GameTitle"), L"Qel Adventure");
    // A word without a value reads the same as a missing title, so the caller cannot tell the two
    // apart from the text.
    EXPECT_EQ(table.GetText("Novalue"), L"");
    // The last entry of a repeated title wins here, the opposite of the animation definitions,
    // where the first one is kept.
    EXPECT_EQ(table.GetText("Twice"), L"second");
    EXPECT_EQ(table.GetText("Wide"), L"Caf\u00e9 \u20ac");
    EXPECT_EQ(table.GetText("Missing"), L"") << "a missing title gives an empty text, not the title";
    EXPECT_EQ(table.GetText(nullptr), L"");
    CTranslateTable other;
    EXPECT_FALSE(other.LoadFile("wrong.xml"));
    EXPECT_FALSE(other.LoadFile("missing.xml"));
}

} // namespace
