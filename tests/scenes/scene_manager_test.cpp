// Scene manager: immediate and deferred changes, the last request winning, unknown types, failed
// initialisation; the scene base's animation list; the splash without pictures.
#include "fixtures/engine_fixture.h"

#include "engine/qel_resource_manager.h"
#include "media/animation_manager.h"
#include "scenes/base_scene.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "scenes/splash_scene.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"

#include "platform/system.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Contents that LoadHook serves, keyed by path. The lookup is exact, so "data/..." and "Data/..."
// are different keys and an entry must be spelled just as the engine asks for it.
std::map<std::string, std::string>& Files() {
    static std::map<std::string, std::string> files;
    return files;
}
// Hands out a fresh copy for each load, so the buffer can be released through FreeHook without
// touching the map. A path with no entry gives null, and a null name is looked up as "".
void* LoadHook(const char* name, uint32_t* size) {
    auto it = Files().find(name ? name : "");
    if (it == Files().end())
        return nullptr;
    // The extra byte keeps the request above zero for an empty entry, since malloc(0) may return
    // null and look like a failed load. It is not counted in the reported size.
    void* buffer = std::malloc(it->second.size() + 1);
    std::memcpy(buffer, it->second.data(), it->second.size());
    if (size)
        *size = static_cast<uint32_t>(it->second.size());
    return buffer;
}
void FreeHook(void* buffer) {
    std::free(buffer);
}

// What happened to the test scenes, in order: "<type>:<event>".
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
// While true, Init of a JournalScene of any type returns false. It is read at each call, so a test
// can raise it around a single ChangeScene.
bool g_failInit = false;

// The type is a template argument so that each registered number has its own class and journal
// prefix. The overrides write their entry before forwarding to CBaseScene.
template <int Type> class JournalScene : public CBaseScene {
public:
    bool Init(const char* script) override {
        Journal().push_back(std::to_string(Type) + ":init " + (script ? script : ""));
        // The entry above is already written when this fails, so a refused init still shows in the
        // journal; the short circuit then skips the base initialisation.
        return !g_failInit && CBaseScene::Init(script);
    }
    void Update(float dt, TFrameInput& input) override {
        Journal().push_back(std::to_string(Type) + ":update");
        CBaseScene::Update(dt, input);
    }
    void Release() override {
        Journal().push_back(std::to_string(Type) + ":release");
        CBaseScene::Release();
    }
    ~JournalScene() override { Journal().push_back(std::to_string(Type) + ":destroy"); }
};

// Gives each type a plain function to register as its factory. The scene is made with new and
// handed over to the manager, whose deletion of it shows as ":destroy".
template <int Type> CBaseScene* Make() {
    return new JournalScene<Type>();
}

// Counts the calls the tests ask about. The layer starts at -1 so that a loaded layer can be told
// from none.
struct FakeGui : ISceneGui {
    int clears = 0, forgets = 0, layer = -1;
    void ClearEvents() override { ++clears; }
    void ForgetEditedWidget() override { ++forgets; }
    void LoadLayer(int l) override { layer = l; }
    void DestroyCurrentLayer() override {}
    void SetWidgetShown(int, const char*, bool, bool) override {}
};

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the hooks below are set through its engine.
        EngineTest::SetUp();
        engine->System_SetLoadHook(QEL_LOADHOOK, &LoadHook);
        engine->System_SetFreeHook(QEL_FREEHOOK, &FreeHook);
        Files().clear();
        Journal().clear();
        g_failInit = false;
        CSceneManager::RegisterSceneType(1, &Make<1>);
        CSceneManager::RegisterSceneType(2, &Make<2>);
        CSceneManager::RegisterSceneType(4, &Make<4>);
        // Type 5 gets a null factory on purpose, for the test of a type without a class. Type 3 is
        // left to the splash test, which registers its own.
        CSceneManager::RegisterSceneType(5, nullptr);
        g_sceneServices.gui = &gui;
    }
    void TearDown() override {
        // The scene goes first, while the gui, the services and the engine it may use are still
        // there; the base fixture is torn down last.
        g_SceneManager.Reset();
        g_AnimationManager.Reset();
        g_sceneServices = TSceneServices();
        // Covers type 3 and the replaced type 4 as well, so no test's factories reach the next
        // one.
        for (int type = 1; type <= 5; ++type)
            CSceneManager::RegisterSceneType(type, nullptr);
        g_pResourceManager = nullptr;
        EngineTest::TearDown();
    }
    void Frame(float dt) {
        // The engine's timer is moved by the same step that Update receives, so code reading
        // either one sees the same time pass.
        engine->timers[0].delta = dt;
        engine->timers[0].time += dt;
        g_SceneManager.Update(dt, input);
    }
    FakeGui gui;
    TFrameInput input;
};

TEST_F(SceneManagerTest, ImmediateRequestCreatesTheSceneInsideTheCall) {
    CBaseScene* scene = g_SceneManager.ChangeScene(1, true);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 1);
    // The whole journal is compared, so this also shows that the request itself runs no update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:init Data/Scripts/Scenes/AuthorizeScene.res"}));
    EXPECT_EQ(gui.clears, 1) << "the event registry is emptied for every new scene";
    EXPECT_NE(scene->resources, nullptr);
}

TEST_F(SceneManagerTest, DeferredRequestLandsOnTheSecondUpdate) {
    g_SceneManager.ChangeScene(1, true);
    Journal().clear();
    EXPECT_EQ(g_SceneManager.ChangeScene(4, false), nullptr);
    Frame(0.016f); // the wait: the old scene is not updated
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 1);
    EXPECT_TRUE(Journal().empty());
    Frame(0.016f); // the change
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 4);
    // The old scene is released and destroyed before the new one's init. There is no "4:update"
    // here: the new scene gets its first update in the next frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"1:release", "1:destroy",
                                                   "4:init Data/Scripts/Scenes/HidingObjectsScene.res"}));
    Journal().clear();
    Frame(0.016f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"4:update"}));
}

TEST_F(SceneManagerTest, LastRequestWins) {
    g_SceneManager.ChangeScene(2, true);
    // Both requests are made before any frame runs, so the second replaces the first while it is
    // still pending.
    g_SceneManager.ChangeScene(1, false);
    g_SceneManager.ChangeScene(4, false);
    Frame(0.016f);
    Frame(0.016f);
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 4);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "1:init Data/Scripts/Scenes/AuthorizeScene.res"),
              0);
}

TEST_F(SceneManagerTest, UnknownOrUnbuiltTypeKeepsTheScene) {
    CBaseScene* scene = g_SceneManager.ChangeScene(2, true);
    EXPECT_EQ(g_SceneManager.ChangeScene(6, true), scene);
    // The refused number stays in requestedType although the current type does not change.
    EXPECT_EQ(g_SceneManager.requestedType, 6);
    EXPECT_EQ(g_SceneManager.ChangeScene(5, true), scene) << "no class registered for the type";
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 2);
}

TEST_F(SceneManagerTest, FailedInitFreesTheSceneAndKeepsAWorkingOne) {
    g_SceneManager.ChangeScene(2, true);
    // Cleared so that the indices below count from the failing change: 0 and 1 are scene 2's
    // release and destroy, 2 is scene 1's init, 3 and 4 are scene 1's release and destroy.
    Journal().clear();
    g_failInit = true;
    EXPECT_EQ(g_SceneManager.ChangeScene(1, true), nullptr);
    g_failInit = false;
    // The failed scene was released and destroyed; without any scene at all the forwarders do nothing.
    EXPECT_EQ(Journal()[3], "1:release");
    EXPECT_EQ(Journal()[4], "1:destroy");
    g_SceneManager.RenderBack();
    Frame(0.016f);
    // Its init failed again for the previous type too, so no scene is left; a later request recovers.
    g_SceneManager.ChangeScene(1, false);
    // Two frames, as for any deferred request: one for the wait, one for the change.
    Frame(0.016f);
    Frame(0.016f);
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 1);
    ASSERT_NE(g_SceneManager.GetCurrentScene(), nullptr);
}

TEST_F(SceneManagerTest, FailedInitFallsBackToThePreviousScene) {
    g_SceneManager.ChangeScene(2, true);
    // Only type 4 fails here, unlike with g_failInit, so the fallback can initialise type 2 again.
    CSceneManager::RegisterSceneType(4, []() -> CBaseScene* {
        struct Failing : JournalScene<4> {
            bool Init(const char*) override { return false; }
        };
        return new Failing();
    });
    CBaseScene* kept = g_SceneManager.ChangeScene(4, true);
    EXPECT_EQ(kept, g_SceneManager.GetCurrentScene());
    EXPECT_NE(g_SceneManager.GetCurrentScene(), nullptr);
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 2) << "the type keeps its old value";
}

TEST_F(SceneManagerTest, AnimationListStartsAnimationsAfterTheirDelay) {
    // The name leads through three entries: blink to a.xml, a.xml to a.res, and a.res to the
    // animation b.
    Files()["data/Scripts/Animations/Animations.xml"] =
        "<Animations><Animation><name>blink</name><path>a.xml</path></Animation></Animations>";
    Files()["a.xml"] =
        R"(<Animation><Resource path="a.res"><part><name>b</name></part></Resource></Animation>)";
    Files()["a.res"] =
        "Animation b { texture = t.png rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD, NOLOOP }";
    const char* place = "<position><x>10</x><y>20</y></position><rotation>0</rotation><hide>0</hide>";
    // Of the four objects only the first and the last make instances, with delays of 0.5 and 3
    // seconds. The second has an unknown name and the third has type 2.
    Files()["Data/Scripts/Scenes/AuthorizeAnim.xml"] =
        std::string("<Animations><Objects>") + "<object><name>blink</name>" + place +
        "<type>1</type><anim_begin>0.5</anim_begin></object>" + "<object><name>nothing</name>" + place +
        "<type>1</type></object>" + "<object><name>blink</name>" + place + "<type>2</type></object>" +
        "<object><name>blink</name>" + place + "<type>1</type><anim_begin>3</anim_begin></object>" +
        "</Objects></Animations>";
    // Has to follow the entries above, since LoadHook finds only what is there when it is called,
    // and precede the scene, which looks the names up as it is created.
    g_AnimationManager.LoadDefinitions();
    CBaseScene* scene = g_SceneManager.ChangeScene(1, true);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->animationInstances.size(), 2u) << "unknown names and other types make no instance";
    Frame(0.1f);
    EXPECT_EQ(scene->animationInstances[0].phase, 1) << "a wait within one second snaps at once";
    EXPECT_EQ(scene->animationInstances[1].phase, 0);
    // Starts at 1 for the frame already run above.
    int frames = 1;
    // The limit of 100 frames, ten seconds, ends the loop if the animation never starts.
    while (scene->animationInstances[1].phase == 0 && frames < 100) {
        Frame(0.1f);
        ++frames;
    }
    // The last second of the wait is cut short: 3 - 1 = 2 seconds, about 20 frames of 0.1. The
    // tolerance allows for one frame more or less.
    EXPECT_NEAR(frames * 0.1f, 2.0f, 0.15f) << "a three-second wait stands about two seconds";
}

TEST_F(SceneManagerTest, SplashWithoutPicturesAsksForTheMainMenu) {
    CSceneManager::RegisterSceneType(3, []() -> CBaseScene* { return new CSplashScene(); });
    EXPECT_EQ(g_SceneManager.ChangeScene(3, true), nullptr) << "no main resources yet";
    qelResourceManager main;
    // The same request that has just returned null succeeds once this pointer is set.
    g_pResourceManager = &main;
    // A folder that does not exist leaves the splash with no pictures to show.
    g_GameParams.branding_folder = "/nonexistent-branding-folder";
    CBaseScene* scene = g_SceneManager.ChangeScene(3, true);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(gui.layer, 3);
    Frame(0.016f);
    EXPECT_EQ(static_cast<CSplashScene*>(scene)->splashState, 6);
    Frame(0.016f);
    // The splash makes a deferred request, so it is still the current scene here and the change
    // takes the two frames that follow.
    EXPECT_EQ(g_SceneManager.changeState, 2);
    EXPECT_EQ(g_SceneManager.requestedType, 1);
    Frame(0.016f);
    Frame(0.016f);
    EXPECT_EQ(g_SceneManager.GetCurrentType(), 1);
    // The parameters are global, so the defaults are put back for the tests that follow.
    g_GameParams = TGameParams();
}

TEST_F(SceneManagerTest, BrandingFolderStaysInsideTheData) {
    // The process number keeps the folders of test runs going on at the same time apart.
    const std::string pid = std::to_string(::getpid());
    const std::string inside = "qel-branding-" + pid;
    const std::filesystem::path program = platform::ProgramFolder();
    const std::filesystem::path outside =
        std::filesystem::temp_directory_path() / ("qel-branding-out-" + pid);
    // The subfolder must not appear in the expected list, which names the two files only.
    std::filesystem::create_directories(program / inside / "sub");
    std::filesystem::create_directories(outside);
    for (const char* name : {"a.png", "b.txt"})
        std::ofstream(program / inside / name) << "x";
    std::ofstream(outside / "secret.txt") << "x";
    const std::string log = (outside / "game.log").string();
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());

    const std::string climbing = std::filesystem::relative(outside, program).string();
    // Makes sure the path really begins with "..", without which the climbing case would prove
    // nothing.
    ASSERT_EQ(climbing.rfind("..", 0), 0u) << climbing;
    // folder named by data, the files the splash may open
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {inside, {inside + "/a.png", inside + "/b.txt"}},
        {climbing, {}},
        {outside.string(), {}},
        {inside + "/../" + inside, {}},
        {inside + "\\..\\..\\" + climbing, {}},
    };
    // An accepted folder gives paths relative to the program folder, in the order listed. The
    // others give none, even the one whose ".." leads back inside, and backslashes count as
    // separators too.
    for (const auto& [folder, files] : cases)
        EXPECT_EQ(CSplashScene::BrandingFiles(folder), files) << folder;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Branding folder outside the data refused: " + climbing), std::string::npos) << text;
    // The log lies in the outside folder, so the engine is turned away from it before that folder
    // is removed.
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::filesystem::remove_all(program / inside);
    std::filesystem::remove_all(outside);
}

} // namespace
