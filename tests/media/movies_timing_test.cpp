// Scripted movies without drawing: the duration and speed models, click-to-continue, the effects on the
// game (events, toolbar, music, exclusivity) and the manager's use counts.
#include "engine/qel_impl.h"
#include "media/game_services.h"
#include "media/movie_manager.h"
#include "schemas/game_params.h"
#include "support/pointer_input.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Events and toolbar locks are kept in the order of the calls, and the music volume is a plain
// number that a test can read back. An event is stored as "number:first:second", so the start and
// the end of a movie named intro read "0:intro:" and "1:intro:".
class FakeGame : public IGameServices {
public:
    void FireStateEvent(int event, const std::string& first, const std::string& second) override {
        events.push_back(std::to_string(event) + ":" + first + ":" + second);
    }
    void LockToolbar(bool lock) override { locks.push_back(lock); }
    // Without a profile this returns false and leaves *volume untouched, and SetMusicVolume drops
    // its value, so music stays at 80 through such a case.
    bool GetMusicVolume(unsigned* volume) override {
        if (!hasProfile)
            return false;
        *volume = music;
        return true;
    }
    void SetMusicVolume(unsigned volume) override {
        if (hasProfile)
            music = volume;
    }

    std::vector<std::string> events;
    std::vector<bool> locks;
    bool hasProfile = true;
    unsigned music = 80;
};

// The meaning of coeff depends on the timing model under test: in the duration model it is the
// length of the action in seconds, in the speed model it is a factor of its speed.
TAffineBehavior Action(const char* type, float coeff, float onTime = 0.0f) {
    TAffineBehavior action;
    action.type = type;
    action.coeff = coeff;
    action.on_time = onTime;
    return action;
}

TLayerMovie Layer(float enable, float life) {
    TLayerMovie layer;
    layer.enable_time = enable;
    layer.life_time = life;
    return layer;
}

// The engine is created but not initiated, so these tests need no window or drawing device. Time
// moves only through Step, which makes the results independent of the real clock.
class MovieTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_qelInstance, nullptr) << "an earlier test leaked the engine";
        engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
        g_GameParams = TGameParams();
        g_exclusiveMovie = nullptr;
        g_hideMovieCloseButtons = false;
        SetGameServices(&game);
    }
    void TearDown() override {
        // The manager is reset while the game services and the engine still exist, because a movie
        // that ends here reports to the game. Swapping these steps would lose that report or leave
        // a movie without its engine.
        g_VarlinMovieManager.Reset();
        SetGameServices(nullptr);
        g_GameParams = TGameParams();
        // The engine counts its references, so it is released until the global pointer is null. A
        // reference left over would fail the first check of the next SetUp.
        while (g_qelInstance)
            g_qelInstance->Release();
    }
    // One frame of dt seconds: the engine's frame time (which drives the fades) and the movie's update.
    void Step(CVarlinMovie& movie, float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            engine->timers[0].delta = dt;
            movie.Update(dt);
        }
    }
    // The movie gets the address of the declaration and writes to it (the music reduction is
    // capped in place), so the declaration has to outlive the movie. The tests declare it first,
    // which destroys it last.
    std::unique_ptr<CVarlinMovie> Make(TVarlinMovie& declaration, const char* name = "test") {
        auto movie = std::make_unique<CVarlinMovie>(&declaration);
        movie->SetName(name);
        movie->Start(true);
        return movie;
    }

    Qel_Impl* engine = nullptr;
    FakeGame game;
};

TEST_F(MovieTimingTest, DurationModelMoveIsLinearAndOneStepShort) {
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    TLayerMovie layer = Layer(0.0f, 50.0f);
    layer.create_position = qelVector(0.0f, 0.0f);
    // The move lasts 2 s, and an update places the layer by the time run before that update. After
    // n updates x is 100 * (n - 1) * 0.25 / 2, so 5 updates give 50. The eighth completes the 2 s
    // and marks the action done while x is still 87.5.
    TAffineBehavior move = Action("move", 2.0f);
    move.move_position = qelVector(100.0f, 0.0f);
    layer.affine_behavior = {move};
    declaration.Layers = {layer};
    auto movie = Make(declaration);
    // Each entry: updates of 0.25 s done so far, expected x (the value of the step before).
    const std::pair<int, float> table[] = {{1, 0.0f}, {4, 37.5f}, {5, 50.0f}, {8, 87.5f}};
    // Counts the updates already made, so that the table can hold totals. Its rows must therefore
    // stay in rising order, or the difference passed to Step would be negative.
    int done = 0;
    for (const auto& [updates, x] : table) {
        Step(*movie, 0.25f, updates - done);
        done = updates;
        EXPECT_NEAR(movie->Layers()[0].position.x, x, 0.2f) << "after " << updates << " updates";
        EXPECT_EQ(movie->Layers()[0].actions[0].done, updates == 8) << "after " << updates << " updates";
    }
    // Done one step short of the target; it stays there.
    Step(*movie, 0.25f, 2);
    EXPECT_NEAR(movie->Layers()[0].position.x, 87.5f, 0.2f);
}

TEST_F(MovieTimingTest, AnHourOfFrameStepsKeepsTheClockAndTheEnd) {
    // Both timing models: the clock after an hour less a second of 60 frames a second is that time, and the
    // movie ends after its hour (and its closing fade), not before.
    for (bool speedModel : {false, true}) {
        g_GameParams.last_movie_system = speedModel;
        TVarlinMovie declaration;
        declaration.life_time = 3600.0f;
        declaration.Layers = {Layer(0.0f, 3600.0f)};
        auto movie = Make(declaration);
        // This length exposes rounding. Above 2048 s neighbouring floats lie 1/4096 s apart, and a
        // step of 1/60 s is 68.27 of those. A plain float sum would add 68 and lose about 6 s over
        // the 93,060 frames of that stretch alone, far beyond the one step allowed below.
        const float step = 1.0f / 60.0f;
        const int frames = 3599 * 60;
        Step(*movie, step, frames);
        EXPECT_NEAR(movie->GetClock(), static_cast<double>(frames) * step, step) << speedModel;
        EXPECT_FALSE(movie->IsFinished()) << speedModel;
        // The clock stands one second before the end, so at least 60 more frames must pass. The
        // limit of ten seconds turns a movie that does not finish into a failure instead of an
        // endless loop.
        int more = 0;
        while (!movie->IsFinished() && more < 10 * 60) {
            Step(*movie, step);
            ++more;
        }
        EXPECT_GE(more, 60) << speedModel;
        EXPECT_TRUE(movie->IsFinished()) << speedModel;
    }
}

TEST_F(MovieTimingTest, DurationModelRunsTypesInParallelAndSameTypesInTurn) {
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    TLayerMovie layer = Layer(0.0f, 50.0f);
    TAffineBehavior first = Action("move", 1.0f);
    first.move_position = qelVector(40.0f, 0.0f);
    TAffineBehavior second = Action("move", 1.0f);
    second.move_position = qelVector(40.0f, 80.0f);
    TAffineBehavior turn = Action("rotate", 1.0f);
    turn.rotation = 2.0f;
    // The rotation stands between the two moves on purpose: it must neither wait for the first
    // move nor hold up the second.
    layer.affine_behavior = {first, turn, second};
    declaration.Layers = {layer};
    auto movie = Make(declaration);
    TVarlinMovieLayer& l = movie->Layers()[0];
    Step(*movie, 0.25f, 2); // percent of the second update: 25
    EXPECT_NEAR(l.position.x, 10.0f, 0.05f);
    EXPECT_NEAR(l.rotation, 0.5f, 1e-5f);  // the rotation runs beside the first move
    EXPECT_EQ(l.actions[2].elapsed, 0.0f); // the second move waits for the first
    Step(*movie, 0.25f, 2);
    // Both end in the update in which they have run 1 s, at 75 %: one step short of their targets.
    EXPECT_TRUE(l.actions[0].done);
    EXPECT_TRUE(l.actions[1].done);
    EXPECT_NEAR(l.position.x, 30.0f, 0.05f);
    EXPECT_NEAR(l.rotation, 1.5f, 1e-5f);
    // The second move starts from where the first one ended, towards (40, 80).
    Step(*movie, 0.25f);
    // The second move is a quarter of the way from (30, 0) to (40, 80): 30 + 0.25 * 10 = 32.5 and
    // 0.25 * 80 = 20. Had it started from the first move's target (40, 0), x would be 40.
    EXPECT_NEAR(l.position.x, 32.5f, 0.05f);
    EXPECT_NEAR(l.position.y, 20.0f, 0.05f);
}

TEST_F(MovieTimingTest, DurationModelTable) {
    struct Case {
        const char* name;
        float enable;      // layer enable time
        float dt;          // step
        int steps;         // updates
        float expectAlive; // alive of the layer afterwards
        bool enabled;
    };
    // The time left over in the update that enables a layer counts towards its life. Six steps of
    // 0.25 s reach 1.5 s, which leaves 0.5 s for a layer enabled at 1 s. Quarters are exact in
    // binary, so the row that lands on enable_time does not depend on rounding.
    const Case cases[] = {
        {"enabled at once", 0.0f, 0.25f, 1, 0.25f, true},
        {"enabled exactly at enable_time", 1.0f, 0.25f, 4, 0.0f, true},
        {"lives on after", 1.0f, 0.25f, 6, 0.5f, true},
        {"not yet", 1.0f, 0.25f, 3, 0.0f, false},
    };
    for (const Case& c : cases) {
        TVarlinMovie declaration;
        declaration.life_time = 100.0f;
        declaration.Layers = {Layer(c.enable, 10.0f)};
        auto movie = Make(declaration);
        Step(*movie, c.dt, c.steps);
        EXPECT_EQ(movie->Layers()[0].enabled, c.enabled) << c.name;
        EXPECT_NEAR(movie->Layers()[0].alive, c.expectAlive, 1e-5f) << c.name;
    }
    // Enabled at 1.0 with the clock at 0.9 and a step of 0.25: life starts at 0.15.
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    declaration.Layers = {Layer(1.0f, 10.0f)};
    // Here the enable time falls inside a step: the clock goes from 0.9 to 1.15, and the layer
    // must get the 0.15 past its enable time, not the whole 0.25 and not zero.
    auto movie = Make(declaration);
    Step(*movie, 0.3f, 3);
    ASSERT_FALSE(movie->Layers()[0].enabled);
    Step(*movie, 0.25f);
    EXPECT_TRUE(movie->Layers()[0].enabled);
    EXPECT_NEAR(movie->Layers()[0].alive, 0.15f, 1e-5f);
}

TEST_F(MovieTimingTest, EndOfTheMovieWithAndWithoutFastStop) {
    struct Case {
        bool fastStop;
        bool speedModel;
        float fadeSeconds; // about how long the final fade lasts
    };
    // With fast_stop the movie finishes as soon as its time is up; otherwise its alpha first fades
    // to zero. A fade from 255 in 0.77 s runs at about 331 units a second, and one in 3.83 s at
    // about 67, so the speed model fades about five times slower.
    const Case cases[] = {
        {true, false, 0.0f}, {false, false, 0.77f}, {true, true, 0.0f}, {false, true, 3.83f}};
    for (const Case& c : cases) {
        g_GameParams.last_movie_system = c.speedModel;
        TVarlinMovie declaration;
        declaration.life_time = 1.0f;
        declaration.fast_stop = c.fastStop;
        auto movie = Make(declaration);
        // A hundred additions of 0.01f need not give exactly 1, so the movie may end a frame
        // earlier or later. The tolerance of 0.03 s, three frames, takes that up.
        Step(*movie, 0.01f, 100); // the clock reaches life_time
        int frames = 0;
        while (!movie->IsFinished() && frames < 1000) {
            Step(*movie, 0.01f);
            ++frames;
        }
        EXPECT_TRUE(movie->IsFinished());
        EXPECT_NEAR(frames * 0.01f, c.fadeSeconds, 0.03f) << c.fastStop << c.speedModel;
        if (!c.fastStop) {
            EXPECT_EQ(movie->GetAlpha(), 0.0f);
        }
        float clock = movie->GetClock();
        Step(*movie, 0.5f); // a finished movie stands still
        EXPECT_EQ(movie->GetClock(), clock);
    }
}

TEST_F(MovieTimingTest, FinishedMovieWithRestartFlagStartsAgain) {
    TVarlinMovie declaration;
    declaration.life_time = 0.5f;
    declaration.fast_stop = true;
    declaration.Layers = {Layer(0.0f, 10.0f)};
    auto movie = Make(declaration);
    // The second step carries the clock from 0.3 to 0.6, past life_time 0.5. As fast_stop leaves
    // out the fade, the end and the restart fall into the same update, so the movie is back at
    // zero with its layer off and does not show as finished.
    movie->SetFlags(CVarlinMovie::kFlagRestart);
    Step(*movie, 0.3f);
    EXPECT_TRUE(movie->Layers()[0].enabled);
    Step(*movie, 0.3f);
    EXPECT_FALSE(movie->IsFinished());
    EXPECT_EQ(movie->GetClock(), 0.0f);
    EXPECT_FALSE(movie->Layers()[0].enabled);
}

TEST_F(MovieTimingTest, ActionOfNoLengthReachesItsTarget) {
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    TLayerMovie layer = Layer(0.0f, 10.0f);
    // An action of zero length has no usable fraction of time run, since that would be a division
    // by zero. It has to land on its target in its first update and leave a finite scale.
    TAffineBehavior grow = Action("scale", 0.0f);
    grow.scale = 3.0f;
    // An unknown type with no length counts as done too, whereas the one-second rotation is still
    // running after 0.1 s.
    TAffineBehavior unknown = Action("wobble", 0.0f);
    TAffineBehavior later = Action("rotate", 1.0f);
    later.rotation = 1.0f;
    layer.affine_behavior = {grow, unknown, later};
    declaration.Layers = {layer};
    auto movie = Make(declaration);
    Step(*movie, 0.1f);
    TVarlinMovieLayer& l = movie->Layers()[0];
    EXPECT_TRUE(l.actions[0].done);
    EXPECT_FLOAT_EQ(l.scale, 3.0f);
    EXPECT_TRUE(std::isfinite(l.scale));
    EXPECT_TRUE(l.actions[1].done);
    EXPECT_FALSE(l.actions[2].done);
}

TEST_F(MovieTimingTest, SpeedModelUnknownActionBlocksTheRestButTheLayerStillEnds) {
    g_GameParams.last_movie_system = true;
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    TLayerMovie layer = Layer(0.0f, 1.0f);
    TAffineBehavior move = Action("move", 1.0f);
    move.move_position = qelVector(10.0f, 0.0f);
    // The speed model runs the actions of a layer strictly in turn, whatever their types. It does
    // not complete a type it does not know, so the move behind "spin" does not start, although the
    // duration model would run both side by side.
    layer.affine_behavior = {Action("spin", 1.0f), move};
    declaration.Layers = {layer};
    auto movie = Make(declaration);
    // The two checks are at 0.9 s and 1.1 s, on either side of the layer's life of 1 s, so the
    // rounding of 0.1f cannot decide them. The layer ends by its own time, even with actions
    // unfinished.
    Step(*movie, 0.1f, 9);
    TVarlinMovieLayer& l = movie->Layers()[0];
    EXPECT_FALSE(l.actions[0].done);
    EXPECT_FALSE(l.actions[1].started);
    EXPECT_EQ(l.position.x, 0.0f);
    EXPECT_FALSE(l.disabled);
    Step(*movie, 0.1f, 2);
    EXPECT_TRUE(l.disabled);
}

TEST_F(MovieTimingTest, SpeedModelMovesTowardsTargetsAtTheirSpeed) {
    g_GameParams.last_movie_system = true;
    TVarlinMovie declaration;
    declaration.life_time = 100.0f;
    TLayerMovie layer = Layer(0.0f, 100.0f);
    TAffineBehavior move = Action("move", 0.3f); // 0.3 x 333 = about 100 pixels a second
    move.move_position = qelVector(50.0f, 0.0f);
    TAffineBehavior after = Action("scale", 1.0f);
    after.scale = 2.0f;
    layer.affine_behavior = {move, after};
    declaration.Layers = {layer};
    auto movie = Make(declaration);
    Step(*movie, 0.1f, 2);
    TVarlinMovieLayer& l = movie->Layers()[0];
    // One step moves 0.3 * 333 * 0.1 = 9.99 pixels, so two steps give 19.98. The sixth step would
    // reach 59.94, past the target, and must stop at exactly 50. Unlike in the duration model, the
    // layer does arrive.
    EXPECT_NEAR(l.position.x, 19.98f, 0.1f);
    EXPECT_FALSE(l.actions[1].started);
    Step(*movie, 0.1f, 4);
    EXPECT_TRUE(l.actions[0].done);
    EXPECT_EQ(l.position.x, 50.0f);
}

TEST_F(MovieTimingTest, EffectsOnTheGameFollowTheMovieLife) {
    struct Case {
        const char* name;
        bool speedModel;
        bool hasProfile;
        unsigned reduce;
        bool updated; // destroyed after updates, or before its first one
        unsigned musicWhilePlaying;
        std::vector<bool> locks;
        std::vector<std::string> events;
    };
    // A reduction of 25 leaves 75 % of 80, which is 60. One of 150 is capped at 99, and the 1 %
    // left of 80 is 0.8, for which the volume 1 is expected, not 0. The start event, the toolbar
    // lock and the quieter music belong to the first update in the duration model; the end event
    // comes in both models, even with no update made.
    const Case cases[] = {
        {"duration model", false, true, 25, true, 60, {true, false}, {"0:intro:", "1:intro:"}},
        {"reduction capped at 99", false, true, 150, true, 1, {true, false}, {"0:intro:", "1:intro:"}},
        {"no profile", false, false, 25, true, 80, {true, false}, {"0:intro:", "1:intro:"}},
        {"destroyed before its first update", false, true, 25, false, 80, {}, {"1:intro:"}},
        {"speed model", true, true, 25, true, 80, {}, {"1:intro:"}},
    };
    for (const Case& c : cases) {
        // The assignment replaces the contents but keeps the object's address, which
        // SetGameServices was given in SetUp, so the services need not be set again.
        game = FakeGame();
        game.hasProfile = c.hasProfile;
        g_GameParams.last_movie_system = c.speedModel;
        TVarlinMovie declaration;
        declaration.life_time = 10.0f;
        declaration.hide_gui_element = true;
        declaration.volume_back_music_reduce = c.reduce;
        auto movie = Make(declaration, "intro");
        // The cap is written into the declaration itself while the movie is made, before its first
        // update.
        EXPECT_LE(declaration.volume_back_music_reduce, 99u) << c.name;
        if (c.updated)
            Step(*movie, 0.1f, 3);
        EXPECT_EQ(game.music, c.hasProfile ? c.musicWhilePlaying : 80u) << c.name;
        // Destroying the movie has to undo its effects: the old volume comes back, a locked
        // toolbar is unlocked and the end event fires. Three updates must still give one lock and
        // one start event.
        movie.reset();
        EXPECT_EQ(game.music, 80u) << c.name;
        EXPECT_EQ(game.locks, c.locks) << c.name;
        EXPECT_EQ(game.events, c.events) << c.name;
    }
}

TEST_F(MovieTimingTest, WithoutGameServicesNothingIsCalled) {
    // The declaration asks for the toolbar and the music, and three steps of 0.5 s go past its
    // life_time of 1 s, so the start, the end and the destructor each meet the null services.
    SetGameServices(nullptr);
    TVarlinMovie declaration;
    declaration.life_time = 1.0f;
    declaration.hide_gui_element = true;
    declaration.volume_back_music_reduce = 50;
    auto movie = Make(declaration);
    Step(*movie, 0.5f, 3);
    movie.reset();
    EXPECT_TRUE(game.events.empty());
    EXPECT_TRUE(game.locks.empty());
}

TEST_F(MovieTimingTest, ExclusiveMovieHoldsTheOthersUntilHalfASecondBeforeItsEnd) {
    TVarlinMovie topDeclaration;
    topDeclaration.life_time = 2.0f;
    topDeclaration.top_video = true;
    TVarlinMovie otherDeclaration;
    otherDeclaration.life_time = 10.0f;
    auto other = Make(otherDeclaration, "other");
    auto top = Make(topDeclaration, "top");
    // The other movie gets one update before the top movie takes the slot in its own first update.
    // Its clock of 0.1 is then the mark that shows whether it was held.
    Step(*other, 0.1f);
    Step(*top, 0.1f);
    EXPECT_EQ(g_exclusiveMovie, top.get());
    for (int i = 0; i < 10; ++i) {
        Step(*other, 0.1f);
        Step(*top, 0.1f);
    }
    EXPECT_NEAR(other->GetClock(), 0.1f, 1e-5f); // stood still
    // The other movie is stepped first in each round, so it is still held in the round that takes
    // the top movie past 1.5 s. Its one free update comes after the slot is empty, which gives
    // exactly 0.1 + 0.1.
    while (top->GetClock() <= 1.5f) {
        Step(*other, 0.1f);
        Step(*top, 0.1f);
    }
    Step(*top, 0.1f); // the top movie's clock is past life_time - 0.5: it lets go
    EXPECT_EQ(g_exclusiveMovie, nullptr);
    Step(*other, 0.1f);
    EXPECT_NEAR(other->GetClock(), 0.2f, 1e-5f);
    // Destroying an exclusive movie frees the slot too.
    auto again = Make(topDeclaration, "again");
    Step(*again, 0.1f);
    EXPECT_EQ(g_exclusiveMovie, again.get());
    again.reset();
    EXPECT_EQ(g_exclusiveMovie, nullptr);
}

class ClickToContinueTest : public MovieTimingTest {
protected:
    // Layer 0 waits for a click (parent 1); layer 1 is linked to it (child 1) and already on; layer 2
    // comes after the click; layer 3 is linked through child_second and not yet on.
    void SetUp() override {
        MovieTimingTest::SetUp();
        declaration.life_time = 20.0f;
        declaration.Click_to_continue = true;
        TLayerMovie waiting = Layer(0.0f, 10.0f);
        waiting.parent = 1;
        TLayerMovie linked = Layer(0.0f, 10.0f);
        linked.child = 1;
        TLayerMovie after = Layer(10.0f, 5.0f);
        TLayerMovie linkedLater = Layer(12.0f, 5.0f);
        linkedLater.child = 7;
        linkedLater.child_second = 1;
        // A layer is linked to the waiting one when its child or its child_second equals that
        // layer's parent number. The 7 in the last layer matches nothing, so its link rests on
        // child_second alone.
        declaration.Layers = {waiting, linked, after, linkedLater};
    }
    TVarlinMovie declaration;
};

TEST_F(ClickToContinueTest, ClickEndsTheWaitingLayerAndResynchronisesTheOthers) {
    auto movie = Make(declaration);
    Step(*movie, 0.5f, 2);
    ASSERT_TRUE(movie->Layers()[0].enabled);
    EXPECT_TRUE(movie->ClickToContinue());
    // The click moves the clock from 1 to 10, the end of the waiting layer (enabled at 0, living
    // for 10). Layers already on get 10 as their time alive, and those still to come get 10 as
    // their time waited, so the next step ends the first two and enables the third, while the
    // fourth still waits for 12.
    EXPECT_FLOAT_EQ(movie->GetClock(), 10.0f);
    auto& layers = movie->Layers();
    EXPECT_EQ(movie->GetClickedLayer(), &layers[0]);
    EXPECT_FLOAT_EQ(layers[0].alive, 10.0f);
    EXPECT_FLOAT_EQ(layers[1].alive, 10.0f);
    EXPECT_FLOAT_EQ(layers[2].waited, 10.0f);
    EXPECT_FLOAT_EQ(layers[3].waited, 10.0f);
    // The second click on the same waiting layer changes nothing.
    EXPECT_FALSE(movie->ClickToContinue());
    EXPECT_FLOAT_EQ(movie->GetClock(), 10.0f);
    Step(*movie, 0.1f);
    EXPECT_TRUE(layers[0].disabled);
    EXPECT_TRUE(layers[1].disabled);
    EXPECT_TRUE(layers[2].enabled);
}

TEST_F(ClickToContinueTest, ClickWithNothingWaitingEndsTheMovieUnlessATargetIsToCome) {
    declaration.Layers[0].enable_time = 3.0f;
    auto movie = Make(declaration);
    Step(*movie, 0.5f);
    EXPECT_TRUE(movie->ClickToContinue()); // the waiting layer has not appeared yet
    EXPECT_FLOAT_EQ(movie->GetClock(), 0.5f);
    // With parent 0 no layer waits for a click, now or later, so the click is taken as a wish to
    // end the movie: the clock jumps to life_time 20. In the first half a target was still to come
    // at 3 s, which left the clock alone.
    declaration.Layers[0].parent = 0;
    auto plain = Make(declaration, "plain");
    Step(*plain, 0.5f);
    EXPECT_FALSE(plain->ClickToContinue());
    EXPECT_FLOAT_EQ(plain->GetClock(), 20.0f);
}

TEST_F(ClickToContinueTest, ReleasedLeftButtonClicksOnlyInTheDurationModel) {
    for (bool speedModel : {false, true}) {
        g_GameParams.last_movie_system = speedModel;
        auto movie = Make(declaration);
        Step(*movie, 0.5f);
        // The frame's record: the left button went up in this frame.
        TPointerInput frame;
        frame.released = true;
        // The record is a local of this loop and is passed by address, so it is taken back with a
        // null pointer before it goes out of scope.
        SetFramePointer(&frame);
        Step(*movie, 0.1f);
        SetFramePointer(nullptr);
        EXPECT_EQ(movie->GetClickedLayer() != nullptr, !speedModel) << speedModel;
    }
}

// The manager, over a catalogue and movie files written into a temporary data folder.
class MovieManagerTest : public MovieTimingTest {
protected:
    void SetUp() override {
        MovieTimingTest::SetUp();
        // The process number in the name keeps test programs running at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() / ("qel-movie-manager-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Movies");
        previous = std::filesystem::current_path();
        // The catalogue and the movie files are named by relative paths, so the current folder has
        // to be the temporary one. TearDown goes back to the old folder before it deletes this
        // one.
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        MovieTimingTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager reads it. The subfolder in a name such as Movies/a.xml must already exist; the
    // stream does not create it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // The smallest scene used here: one layer with no picture, video or animation, so opening it
    // needs no drawing device. The layer itself is needed, as a scene without layers is refused.
    static std::string Scene(float life) {
        return "<Scene><life_time>" + std::to_string(life) +
               "</life_time><Layers><Layer><hot_spot>1</hot_spot><enable_time>0</enable_time>"
               "<life_time>1</life_time><alpha_enable_coeff>100</alpha_enable_coeff>"
               "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha></Layer></Layers></"
               "Scene>";
    }
    std::filesystem::path folder;
    std::filesystem::path previous;
};

TEST_F(MovieManagerTest, CatalogueLoadsTheMoviesThatRead) {
    Write("Movies/a.xml", Scene(3.0f));
    Write("Movies/b.xml", Scene(4.0f));
    Write("Movies/wrong_root.xml", "<Movie><life_time>1</life_time></Movie>");
    Write("Movies/no_layers.xml", "<Scene><life_time>1</life_time></Scene>");
    // An entry that cannot be read is left out without failing the catalogue. Of two entries with
    // the same name the later one counts, hence the 4 s of b.xml for "twice". Its path is written
    // with a backslash and in capitals and must still find the file.
    Write("Declared.xml", "<Movies><Movies_array>"
                          "<Movie><Name>a</Name><Dir>Movies/a.xml</Dir></Movie>"
                          "<Movie><Name>twice</Name><Dir>Movies/a.xml</Dir></Movie>"
                          "<Movie><Name>twice</Name><Dir>Movies\\B.XML</Dir></Movie>"
                          "<Movie><Name>missing</Name><Dir>Movies/none.xml</Dir></Movie>"
                          "<Movie><Name>root</Name><Dir>Movies/wrong_root.xml</Dir></Movie>"
                          "<Movie><Name>bare</Name><Dir>Movies/no_layers.xml</Dir></Movie>"
                          "<Movie><Name>outside</Name><Dir>../Movies/a.xml</Dir></Movie>"
                          "</Movies_array></Movies>");
    Write("Other.xml", "<Films/>");
    // Loading fails as a whole when the catalogue itself is absent or has another root element.
    // Neither failure may keep the next load from working.
    EXPECT_FALSE(g_VarlinMovieManager.LoadDeclarations("Missing.xml"));
    EXPECT_FALSE(g_VarlinMovieManager.LoadDeclarations("Other.xml"));
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations("Declared.xml"));
    ASSERT_NE(g_VarlinMovieManager.FindDeclaration("a"), nullptr);
    EXPECT_FLOAT_EQ(g_VarlinMovieManager.FindDeclaration("a")->life_time, 3.0f);
    ASSERT_NE(g_VarlinMovieManager.FindDeclaration("twice"), nullptr);
    EXPECT_FLOAT_EQ(g_VarlinMovieManager.FindDeclaration("twice")->life_time, 4.0f);
    for (const char* name : {"missing", "root", "bare", "outside"})
        EXPECT_EQ(g_VarlinMovieManager.FindDeclaration(name), nullptr) << name;
    EXPECT_EQ(g_VarlinMovieManager.OpenMovie(""), nullptr);
    EXPECT_EQ(g_VarlinMovieManager.OpenMovie("missing"), nullptr);
}

TEST_F(MovieManagerTest, UseCountsShareOneMovieAndTheLastCloseEndsIt) {
    Write("Movies/a.xml", Scene(3.0f));
    Write("Declared.xml", "<Movies><Movies_array><Movie><Name>a</Name><Dir>Movies/a.xml</Dir></Movie>"
                          "</Movies_array></Movies>");
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations("Declared.xml"));
    CVarlinMovie* first = g_VarlinMovieManager.OpenMovie("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "a");
    EXPECT_EQ(first->Layers().size(), 1u);
    Step(*first, 0.5f);
    CVarlinMovie* second = g_VarlinMovieManager.OpenMovie("a");
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetUseCount(), 2);
    EXPECT_FLOAT_EQ(first->GetClock(), 0.5f); // it keeps playing where it is
    g_VarlinMovieManager.CloseMovie(first);
    EXPECT_EQ(g_VarlinMovieManager.FindLiveMovie("a"), first);
    EXPECT_EQ(first->GetUseCount(), 1);
    // The update above has already reported the start of the movie, so the list is emptied to
    // leave just what the last close adds.
    game.events.clear();
    g_VarlinMovieManager.CloseMovie(first);
    // The last close has ended the movie, so the pointer in first must not be used from here on;
    // the checks go through the manager by name.
    EXPECT_EQ(g_VarlinMovieManager.FindLiveMovie("a"), nullptr);
    EXPECT_EQ(game.events, (std::vector<std::string>{"1:a:"}));

    // By name: the same counting; unknown and empty names do nothing.
    g_VarlinMovieManager.OpenMovie("a");
    g_VarlinMovieManager.OpenMovie("a");
    g_VarlinMovieManager.CloseMovieByName("a");
    g_VarlinMovieManager.CloseMovieByName("nothing");
    g_VarlinMovieManager.CloseMovieByName("");
    g_VarlinMovieManager.CloseMovie(nullptr);
    // Two opens less one close by name leave one use. The unknown name, the empty name and the
    // null pointer must not have taken it away.
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 1u);
    g_VarlinMovieManager.CloseMovieByName("a");
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 0u);
}

// A game whose end handler opens and closes movies while the manager is closing one.
class ReentrantGame : public FakeGame {
public:
    void FireStateEvent(int event, const std::string& first, const std::string& second) override {
        // The event is recorded before the handler acts on it. If "b" were opened or closed first,
        // a nested end event could enter the list ahead of the one that caused it.
        FakeGame::FireStateEvent(event, first, second);
        if (event == kMovieEventEnd && first == "a")
            g_VarlinMovieManager.OpenMovie("b");
        if (event == kMovieEventEnd && first == "b")
            g_VarlinMovieManager.CloseMovieByName("a");
    }
};

TEST_F(MovieManagerTest, CloseAllEndsEveryMovieOnceEvenWhenEndEventsOpenMore) {
    Write("Movies/a.xml", Scene(3.0f));
    Write("Declared.xml", "<Movies><Movies_array><Movie><Name>a</Name><Dir>Movies/a.xml</Dir></Movie>"
                          "<Movie><Name>b</Name><Dir>Movies/a.xml</Dir></Movie></Movies_array></Movies>");
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations("Declared.xml"));
    ReentrantGame reentrant;
    SetGameServices(&reentrant);
    // Opened twice, so "a" holds two uses, which CloseAll must end as one movie with a single
    // event.
    g_VarlinMovieManager.OpenMovie("a");
    g_VarlinMovieManager.OpenMovie("a");
    // Ending "a" makes the handler open "b" while the manager is still closing. CloseAll has to
    // end that newcomer too, so a list of movies taken at the start would not be enough. The end
    // of "b" then asks to close "a", which must neither fire a second event nor touch a movie
    // already ended.
    g_VarlinMovieManager.CloseAll();
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 0u);
    EXPECT_EQ(reentrant.events, (std::vector<std::string>{"1:a:", "1:b:"}));
}

} // namespace
