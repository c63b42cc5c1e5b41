// The adventure scene's loading screen and thread, the next-location scene and the main menu's way into
// the adventure, without a window or data: every missing widget, sprite and location is skipped.
#include "controller/controller_host.h"
#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/play_state_reset.h"
#include "fixtures/registry_sink.h"
#include "gui/gui_event_registry.h"
#include "profiles/profile_manager.h"
#include "scenes/adventure_scenes.h"
#include "scenes/authorize_scene.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/next_location_scene.h"
#include "scenes/scene_manager.h"
#include "support/player_notice.h"
#include "world/world_object_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AdventureScenesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetPlayState();
        g_LocationSequence.Clear();
        g_ProfileManager.Reset();
        g_GuiEventRegistry.ClearAll();
        g_SceneManager.Reset();
        SetSceneLoadingFlags(&sceneReady, &loadingFinished);
    }
    void TearDown() override {
        g_SceneManager.Reset();
        SetSceneLoadingFlags(nullptr, nullptr);
        SetControllerHost(nullptr);
        ResetPlayState();
        g_worldObjectManager.Reset();
        g_GuiEventRegistry.ClearAll();
        EngineTest::TearDown();
    }
    void SetShares(float scene, float objects, float extra) {
        std::lock_guard<std::recursive_mutex> guard(g_loadProgressLock);
        g_loadProgressScene = scene;
        g_loadProgressObjects = objects;
        g_loadProgressExtra = extra;
    }
    bool sceneReady = true;
    bool loadingFinished = true;
    TFrameInput input;
};

TEST_F(AdventureScenesTest, TheLoadingBarShowsTheSumOfTheSharesClamped) {
    const float cases[][4] = {
        {10.0f, 20.0f, 7.5f, 37.5f}, {60.0f, 50.0f, 0.0f, 100.0f}, {-30.0f, 5.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SetShares(c[0], c[1], c[2]);
        EXPECT_FLOAT_EQ(CHidingObjectsScene::LoadingPercent(), c[3]);
    }
}

TEST_F(AdventureScenesTest, InitLoadsBehindTheLoadingThreadAndEndsReady) {
    RegisterAdventureScenes();
    SetShares(40.0f, 40.0f, 0.0f);
    CHidingObjectsScene scene;
    ASSERT_TRUE(scene.Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
    // The thread has been joined; the flags say the load is over; the shares were reset for the load.
    EXPECT_FALSE(scene.loadingThreadRunning);
    EXPECT_FALSE(sceneReady);
    EXPECT_TRUE(loadingFinished);
    EXPECT_FLOAT_EQ(CHidingObjectsScene::LoadingPercent(), 0.0f);
    EXPECT_TRUE(g_PlayState.adventureReady);
    // Without a location sequence no location is loaded and the controller stays in its first state.
    EXPECT_FALSE(scene.Controller().locationLoaded);
    scene.Update(0.1f, input);
    scene.Release();
    EXPECT_FALSE(g_PlayState.adventureReady);
    scene.Release();
}

// The loading screen fades in from black; when the load outlasts that fade, the fade's end reaches its
// listeners once the loading thread is joined, and the fade stands reset for the next load. A load shorter
// than the fade leaves it running, untold.
TEST_F(AdventureScenesTest, TheLoadingScreensFadeEndIsToldWhenTheLoadOutlastsIt) {
    struct Case {
        float frameStep; // the loading thread's fixed frame step; it takes at most 50 of them
        int endsTold;
        int stateAfter;
    };
    const Case cases[] = {{0.02f, 1, 0}, {0.002f, 0, 2}};
    RegistrySink sink;
    SetBlackBlenderEventSink(&sink);
    RegisterAdventureScenes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameStep);
        CHidingObjectsScene::SetLoadingFrameStep(c.frameStep);
        CHidingObjectsScene scene;
        auto* fade = static_cast<CBlackBlender*>(&scene);
        int ends = 0;
        g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventFinished, fade, &ends,
                                    [](void*, void* count) { ++*static_cast<int*>(count); });
        ASSERT_TRUE(scene.Init("Data/Scripts/Scenes/HidingObjectsScene.res"));
        EXPECT_EQ(ends, c.endsTold);
        EXPECT_EQ(fade->state, c.stateAfter);
        if (c.stateAfter == 0)
            EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
        else
            EXPECT_GT(fade->alpha, 0.0f);
        scene.Release();
        g_GuiEventRegistry.ClearAll();
    }
    CHidingObjectsScene::SetLoadingFrameStep(0.0f);
    SetBlackBlenderEventSink(nullptr);
}

TEST_F(AdventureScenesTest, AFailedLocationLoadSendsThePlayerBackToTheMenu) {
    RegisterAdventureScenes();
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Nowhere</name></Level></Levels>"));
    CHidingObjectsScene scene;
    ASSERT_TRUE(scene.Init(""));
    EXPECT_FALSE(scene.Controller().locationLoaded);
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_MAIN_MENU);
    EXPECT_EQ(g_SceneManager.changeState, 2);
    scene.Release();
}

// Started through the scene manager as the game starts it, a location that fails to load still leads
// to the main menu: the request made while the scene starts outlives the change that made the scene,
// and the player is told why.
TEST_F(AdventureScenesTest, AFailedLocationLoadThroughTheSceneManagerReachesTheMenu) {
    struct RecordingNotices : IPlayerNoticeSink {
        std::vector<std::string> texts;
        void ShowNotice(const std::string& text) override { texts.push_back(text); }
    } notices;
    SetPlayerNoticeSink(&notices);
    RegisterAdventureScenes();
    ASSERT_TRUE(g_LocationSequence.ParseText("<Levels><Level><name>Nowhere</name></Level></Levels>"));
    g_SceneManager.ChangeScene(SCENE_ADVENTURE, false);
    for (int frame = 0; frame < 100 && g_SceneManager.GetCurrentType() != SCENE_ADVENTURE; ++frame)
        g_SceneManager.Update(0.1f, input);
    ASSERT_EQ(g_SceneManager.GetCurrentType(), SCENE_ADVENTURE);
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_MAIN_MENU);
    EXPECT_EQ(g_SceneManager.changeState, 2);
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_NE(notices.texts[0].find("Nowhere"), std::string::npos);
    SetPlayerNoticeSink(nullptr);
}

TEST_F(AdventureScenesTest, TheNextLocationSceneAsksForTheAdventureAtOnce) {
    CNextLocationScene scene;
    ASSERT_TRUE(scene.Init("Data/Scripts/Scenes/SplashScene.res"));
    EXPECT_EQ(scene.alpha, 255.0f);
    engine->timers[0].delta = 0.016f;
    scene.Update(0.016f, input);
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_ADVENTURE);
    EXPECT_EQ(g_SceneManager.changeState, 2);
    scene.Release();
}

TEST_F(AdventureScenesTest, TheMenuGoesToTheAdventureWhenItsFadeIsBlack) {
    g_introShown = true;
    CAuthorizeScene scene;
    ASSERT_TRUE(scene.Init("Data/Scripts/Scenes/AuthorizeScene.res"));
    EXPECT_EQ(scene.menuMode, 1);
    // Without a profile Play does nothing.
    scene.RequestPlay();
    EXPECT_EQ(scene.pendingAction, -1);
    scene.pendingAction = 0;
    scene.OnMenuFaded();
    EXPECT_TRUE(scene.leavingToGame);
    EXPECT_EQ(g_SceneManager.requestedType, SCENE_ADVENTURE);
    scene.Release();
}

} // namespace
