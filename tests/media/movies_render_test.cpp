// A declared movie with video, sprite, animation and effect layers loaded from its files, drawn and played
// through to its end on the offscreen OpenGL driver.
#include "engine/image_codec.h"
#include "media/game_services.h"
#include "media/movie_manager.h"
#include "movies_fixture.h"
#include "platform/system.h"
#include "schemas/game_params.h"

#include <unistd.h>

#include <fstream>

namespace {

class EndCounter : public IGameServices {
public:
    void FireStateEvent(int event, const std::string& first, const std::string&) override {
        if (event == kMovieEventEnd && first == "show")
            ++ends;
    }
    void LockToolbar(bool) override {}
    bool GetMusicVolume(unsigned*) override { return false; }
    void SetMusicVolume(unsigned) override {}
    int ends = 0;
};

// Movie files and pictures are data paths: the fixture is written into the program's folder.
class MovieRenderTest : public MovieEngineTest {
protected:
    void SetUp() override {
        MovieEngineTest::SetUp();
        SetVideoDataRoot("");
        g_GameParams = TGameParams();
        g_exclusiveMovie = nullptr;
        SetGameServices(&game);
        program = platform::ProgramFolder();
        folder = "qel-movie-render-" + std::to_string(::getpid());
        std::filesystem::create_directories(program + folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(program);
    }
    void TearDown() override {
        g_VarlinMovieManager.Reset();
        SetGameServices(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(program + folder);
        MovieEngineTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(program + folder + "/" + name) << text;
    }
    void Step(CVarlinMovie& movie, float dt) {
        engine->timers[0].delta = dt;
        movie.Update(dt);
    }
    std::vector<uint32_t> Draw(CVarlinMovie& movie) {
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(0xFF000000u);
        movie.Render();
        engine->Gfx_EndScene();
        return ReadScreen();
    }

    EndCounter game;
    std::string program;
    std::string folder;
    std::filesystem::path previous;
};

TEST_F(MovieRenderTest, DeclaredMoviePlaysThroughItsLayers) {
    // A 16 x 8 clip, red on the left, blue on the right; its companion makes the right half half-transparent.
    VideoSpec spec;
    spec.width = 16;
    spec.height = 8;
    spec.frames = 30;
    std::string error;
    ASSERT_TRUE(::WriteVideo(
        program + folder + "/clip.avi", spec, [](int, int x, int) { return x < 8 ? 0xFF0000u : 0x0000FFu; },
        &error))
        << error;
    ASSERT_TRUE(::WriteVideo(
        program + folder + "/clip_alpha.avi", spec,
        [](int, int x, int) { return x < 8 ? 0xFFFFFFu : 0x808080u; }, &error))
        << error;
    std::vector<uint8_t> png;
    ASSERT_TRUE(qelimage::EncodePng(8, 4, std::vector<uint32_t>(32, 0xFF00FF00u).data(), &png));
    std::ofstream(program + folder + "/plate.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string layerTail = "<enable_time>0</enable_time><life_time>1</life_time>"
                                  "<alpha_enable_coeff>100</alpha_enable_coeff>"
                                  "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha>";
    Write("show.xml", "<Scene><life_time>1</life_time><Layers>"
                      "<Layer><movie_avi>" +
                          folder + "/clip.avi</movie_avi><hot_spot>0</hot_spot>" + layerTail +
                          "</Layer>"
                          "<Layer><resource>" +
                          folder +
                          "/PLATE.png</resource>"
                          "<create_position><x>40</x><y>40</y></create_position>"
                          "<hot_spot>1</hot_spot><hot_spot_full>1</hot_spot_full>" +
                          layerTail +
                          "</Layer>"
                          "<Layer><animation>not_declared</animation><hot_spot>0</hot_spot>" +
                          layerTail +
                          "</Layer>"
                          "<Layer><particle>not_declared</particle><hot_spot>0</hot_spot>" +
                          layerTail +
                          "</Layer>"
                          "</Layers></Scene>");
    Write("Declared.xml", "<Movies><Movies_array><Movie><Name>show</Name><Dir>" + folder +
                              "/show.xml</Dir></Movie></Movies_array></Movies>");
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations((folder + "/Declared.xml").c_str()));
    CVarlinMovie* movie = g_VarlinMovieManager.OpenMovie("show");
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->Layers().size(), 4u);
    ASSERT_NE(movie->Layers()[1].sprite, nullptr);

    Step(*movie, 0.1f); // every layer appears and fades in fully (speed 100: about 3330 a second)
    std::vector<uint32_t> screen = Draw(*movie);
    EXPECT_TRUE(movie->Layers()[0].video->IsPlaying());
    EXPECT_EQ(movie->Layers()[2].animation, -1);
    EXPECT_EQ(movie->Layers()[3].particle, -1);
    // The video at the animation position (0, 0) with its alpha; the plate with its hot spot at its
    // bottom-right corner (hot_spot_full wins): it covers (32, 36) to (40, 40).
    EXPECT_EQ(ScreenPixel(screen, 2, 2), 0xFF0000u);
    EXPECT_NEAR(static_cast<int>(ScreenPixel(screen, 12, 2) & 0xFF), 128, 2);
    EXPECT_EQ(ScreenPixel(screen, 12, 2) & 0xFFFF00u, 0u);
    EXPECT_EQ(ScreenPixel(screen, 33, 37), 0x00FF00u);
    EXPECT_EQ(ScreenPixel(screen, 39, 39), 0x00FF00u);
    EXPECT_EQ(ScreenPixel(screen, 41, 41), 0u);
    EXPECT_EQ(ScreenPixel(screen, 31, 37), 0u);

    // The alpha cap of the owner bounds every layer.
    movie->SetAlphaCap(0);
    screen = Draw(*movie);
    EXPECT_EQ(ScreenPixel(screen, 2, 2), 0u);
    EXPECT_EQ(ScreenPixel(screen, 35, 38), 0u);
    movie->SetAlphaCap(255);

    int frames = 0;
    while (!movie->IsFinished() && frames < 100) {
        Step(*movie, 0.1f);
        ++frames;
    }
    ASSERT_TRUE(movie->IsFinished());
    screen = Draw(*movie);
    EXPECT_EQ(ScreenPixel(screen, 2, 2), 0u);
    EXPECT_EQ(ScreenPixel(screen, 35, 38), 0u);

    // Closed through the manager: its end event fires once and its video lets its textures go.
    EXPECT_FALSE(g_renderConditionList.empty());
    g_VarlinMovieManager.CloseMovie(movie);
    EXPECT_EQ(game.ends, 1);
    EXPECT_TRUE(g_renderConditionList.empty());
    g_VarlinMovieManager.CloseAll();
    EXPECT_EQ(game.ends, 1);
}

TEST_F(MovieRenderTest, MissingPicturesAndVideosLeaveEmptyLayers) {
    Write("broken.avi", "RIFF not really a video");
    Write("broken.xml",
          "<Scene><life_time>0.5</life_time><Layers>"
          "<Layer><resource>" +
              folder + "/none.png</resource><movie_avi>" + folder +
              "/broken.avi</movie_avi><movie_sprite_mask>../mask.png</movie_sprite_mask>"
              "<hot_spot>1</hot_spot><enable_time>0</enable_time><life_time>1</life_time>"
              "<alpha_enable_coeff>100</alpha_enable_coeff><alpha_disable_coeff>100</alpha_disable_coeff>"
              "<max_alpha>255</max_alpha></Layer></Layers></Scene>");
    Write("Declared.xml", "<Movies><Movies_array><Movie><Name>broken</Name><Dir>" + folder +
                              "/broken.xml</Dir></Movie></Movies_array></Movies>");
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations((folder + "/Declared.xml").c_str()));
    CVarlinMovie* movie = g_VarlinMovieManager.OpenMovie("broken");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Layers()[0].sprite, nullptr);
    EXPECT_EQ(movie->Layers()[0].maskSprite, nullptr);
    for (int i = 0; i < 20 && !movie->IsFinished(); ++i) {
        Step(*movie, 0.1f);
        std::vector<uint32_t> screen = Draw(*movie);
        EXPECT_EQ(ScreenPixel(screen, 10, 10), 0u);
    }
    EXPECT_TRUE(movie->IsFinished());
    EXPECT_FALSE(movie->Layers()[0].video->HasDecoder());
    g_VarlinMovieManager.CloseAll();
    EXPECT_TRUE(g_renderConditionList.empty());
}

} // namespace

namespace {

// The demo's intro as the game ships it beside the program.
TEST_F(MovieRenderTest, DemoIntroPlaysFromTheShippedData) {
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations());
    CVarlinMovie* intro = g_VarlinMovieManager.OpenMovie("intro");
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->Layers().size(), 2u);
    EXPECT_NE(intro->Layers()[1].sprite, nullptr);
    for (int i = 0; i < 12; ++i)
        Step(*intro, 0.1f);
    CAVIObject& video = *intro->Layers()[0].video;
    EXPECT_TRUE(video.HasDecoder());
    EXPECT_TRUE(video.HasAlphaCompanion());
    HTEXTURE frame = video.FrameTexture();
    EXPECT_EQ(engine->Texture_GetWidth(&frame, true), 640);
    // Opaque in the middle of the oval, transparent in the corners.
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 320, 240) >> 24, 0xFFu);
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 2, 2) >> 24, 0u);
    // The title plate is on its way up.
    EXPECT_TRUE(intro->Layers()[1].enabled);
    EXPECT_LT(intro->Layers()[1].position.y, 720.0f);
    g_VarlinMovieManager.CloseAll();
}

} // namespace

#include "media/movie_video_canvas.h"
#include "platform/module_loader.h"

extern "C" {
#include <libavutil/log.h>
}

#include <iterator>

namespace {

// The video plug-in module beside the program, its interface; null (with a failure) when it is missing.
IVideoModule* LoadVideoModule(const std::string& program) {
    void* module = platform::LoadModule(program + "libqel_video.so");
    EXPECT_NE(module, nullptr);
    if (!module)
        return nullptr;
    auto describe = reinterpret_cast<void* (*)()>(platform::GetModuleSymbol(module, "GetModuleDescription"));
    EXPECT_NE(describe, nullptr);
    return describe ? static_cast<IVideoModule*>(describe()) : nullptr;
}

// The video plug-in module beside the program plays the demo intro through the engine's canvas.
TEST_F(MovieRenderTest, VideoModulePlaysThroughTheEngineCanvas) {
    IVideoModule* video = LoadVideoModule(program);
    ASSERT_NE(video, nullptr);
    CEngineVideoCanvas canvas(engine);
    ASSERT_TRUE(video->Open(&canvas, nullptr, "Data/Movies/intro.avi"));
    engine->timers[0].delta = 0.04f;
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFFFF00FFu);
    video->Frame();
    engine->Gfx_EndScene();
    std::vector<uint32_t> screen = ReadScreen();
    // The whole screen shows the video's first pictures: a dark blue sky, nowhere the magenta clear colour.
    for (int y : {2, 32, 61})
        for (int x : {2, 32, 61})
            EXPECT_NE(ScreenPixel(screen, x, y), 0xFF00FFu) << x << "," << y;
    EXPECT_EQ(video->GetPosition(), 40);
    video->ReleaseDevice();
    EXPECT_FALSE(video->IsFinished());
}

// The module decodes with a copy of the game's video stream of its own, and the video library keeps one
// message callback for the whole process: a movie the module opens, before or after the game routes the
// library's messages to its log, leaves them going there.
TEST_F(MovieRenderTest, AMovieOfTheVideoModuleLeavesTheLibraryMessagesInTheGameLog) {
    const std::string log = program + folder + "/game.log";
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    IVideoModule* video = LoadVideoModule(program);
    ASSERT_NE(video, nullptr);
    CEngineVideoCanvas canvas(engine);
    for (const bool routedFirst : {true, false}) {
        if (routedFirst)
            RouteVideoMessagesToLog(engine, false);
        ASSERT_TRUE(video->Open(&canvas, nullptr, "Data/Movies/intro.avi"));
        if (!routedFirst)
            RouteVideoMessagesToLog(engine, false);
        av_log(nullptr, AV_LOG_ERROR, "message %d\n", routedFirst ? 1 : 2);
        video->ReleaseDevice();
        RouteVideoMessagesToLog(nullptr, false);
    }
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("Video error: message 1\n"), std::string::npos) << "routed before the movie\n"
                                                                        << text;
    EXPECT_NE(text.find("Video error: message 2\n"), std::string::npos) << "routed after the movie\n" << text;
}

} // namespace
