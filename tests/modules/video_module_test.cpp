// The video plug-in module: its export, and a movie played through its six operations as the splash
// scene calls them, drawn over the screen and timed by the engine's frame timer.
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "modules/video/video_interface.h"
#include "platform/module_loader.h"
#include "video_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the video module end to end: each test writes a five-picture movie of plain greys, opens
// it by name and reads one screen pixel to learn which picture is showing. The module draws
// through a canvas backed by engine textures and takes its time from that same canvas, so setting
// the engine timer's delta by hand decides how far the movie moves. The canvas counts pictures and
// uploads, which exposes leaks and needless work. The module must let go of its picture before the
// canvas goes, and the canvas before the engine.
constexpr int kScreen = 32;

// The caller's drawing device, over the engine: one texture per picture, drawn over the screen.
class TestCanvas : public IVideoCanvas {
public:
    explicit TestCanvas(Qel* engine) : engine_(engine) {}
    void* CreatePicture(int width, int height) override {
        width_ = width;
        height_ = height;
        ++live;
        ++created;
        return engine_->Texture_Create(width, height, 0);
    }
    // The size comes from the last CreatePicture call, so this canvas serves one picture at a
    // time.
    void UpdatePicture(void* picture, const uint32_t* pixels) override {
        HTEXTURE texture = static_cast<HTEXTURE>(picture);
        engine_->Texture_FillFromPixels(width_, height_, pixels, &texture, nullptr);
        ++updates;
    }
    void DrawPicture(void* picture) override {
        qelQuad quad;
        const float xs[4] = {0.0f, kScreen, kScreen, 0.0f};
        const float ys[4] = {0.0f, 0.0f, kScreen, kScreen};
        const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        // Corners run clockwise from the top left in opaque white, so the 16 x 16 movie is
        // stretched over the whole 32 x 32 screen with its colours unchanged.
        for (int i = 0; i < 4; ++i)
            quad.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
        quad.tex = static_cast<HTEXTURE>(picture);
        engine_->Gfx_DrawQuad(&quad);
    }
    void FreePicture(void* picture) override {
        engine_->Texture_Release(static_cast<HTEXTURE>(picture));
        --live;
    }
    // Timer 0 is the one the fixture's Frame writes, which is how a test's dt reaches the module.
    float FrameSeconds() override { return engine_->Timer_GetDelta(0); }

    int live = 0;
    int created = 0;
    int updates = 0;

private:
    Qel* engine_;
    int width_ = 0;
    int height_ = 0;
};

// Picture n is grey level n * 40 (exact with a lossless encoder).
uint32_t Grey(int n) {
    // Picture 2 gives 80, hence 0x505050. One byte holds n up to 6; the movie's last picture, 4,
    // gives 160.
    uint32_t v = static_cast<uint32_t>(n * 40);
    return v << 16 | v << 8 | v;
}

class VideoModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_qelInstance, nullptr);
        engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, kScreen);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, kScreen);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        canvas = std::make_unique<TestCanvas>(engine);
        module = platform::LoadModule(std::string(QEL_VIDEO_MODULE_DIR) + "libqel_video.so");
        ASSERT_NE(module, nullptr);
        auto describe =
            reinterpret_cast<void* (*)()>(platform::GetModuleSymbol(module, "GetModuleDescription"));
        ASSERT_NE(describe, nullptr);
        video = static_cast<IVideoModule*>(describe());
        ASSERT_NE(video, nullptr);
        // Videos are named from the data, inside the program's folder: the fixture goes there.
        folder = std::string("qel-video-module-test-") + std::to_string(::getpid());
        // The process id in the folder name keeps test programs running at the same time out of
        // each other's files.
        std::filesystem::create_directories(std::string(QEL_VIDEO_MODULE_DIR) + folder);
        VideoSpec spec;
        spec.width = 16;
        spec.height = 16;
        spec.frames = 5;
        std::string error;
        ASSERT_TRUE(WriteVideo(
            std::string(QEL_VIDEO_MODULE_DIR) + folder + "/menu_rolik.avi", spec,
            [](int n, int, int) { return Grey(n); }, &error))
            << error;
    }
    // Runs even when SetUp stopped at a failed assertion, hence the null checks. The module
    // releases its picture through the canvas first, so a live count other than zero means a leak.
    void TearDown() override {
        if (video)
            video->ReleaseDevice();
        if (canvas) {
            EXPECT_EQ(canvas->live, 0);
        }
        canvas.reset();
        std::filesystem::remove_all(std::string(QEL_VIDEO_MODULE_DIR) + folder);
        // Releases until the global pointer is null, whatever the number of references, because
        // the next SetUp asserts that no engine is left.
        while (g_qelInstance)
            g_qelInstance->Release();
    }
    // One frame of dt seconds through operation 1; the middle pixel of the screen afterwards.
    uint32_t Frame(float dt) {
        engine->timers[0].delta = dt;
        EXPECT_TRUE(engine->Gfx_BeginScene(nullptr));
        // The magenta background is no grey, so a pixel still reading FF00FF proves that nothing
        // was drawn.
        engine->Gfx_Clear(0xFFFF00FFu);
        video->Frame();
        engine->Gfx_EndScene();
        std::vector<uint32_t> pixels(kScreen * kScreen);
        engine->gfx->device->ReadPixels(0, 0, kScreen, kScreen, pixels.data());
        // Row 16, column 16 is index 528; the mask drops alpha so the result compares directly
        // with Grey.
        return pixels[kScreen / 2 * kScreen + kScreen / 2] & 0xFFFFFFu;
    }

    Qel_Impl* engine = nullptr;
    std::unique_ptr<TestCanvas> canvas;
    void* module = nullptr;
    IVideoModule* video = nullptr;
    std::string folder;
};

TEST_F(VideoModuleTest, PlaysAMovieOverTheScreenAtItsRateToItsEnd) {
    // The name is in capitals while the file on disk is in lower case, so opening must ignore
    // case.
    ASSERT_TRUE(video->Open(canvas.get(), nullptr, (folder + "/MENU_ROLIK.AVI").c_str()));
    EXPECT_FALSE(video->IsFinished());
    EXPECT_EQ(Frame(0.0f), Grey(0));
    EXPECT_EQ(Frame(0.040f), Grey(1));
    // At 60 ms picture 1, which spans 40 to 80 ms, is still due; the next 20 ms reach picture 2.
    EXPECT_EQ(Frame(0.020f), Grey(1));
    EXPECT_EQ(Frame(0.020f), Grey(2));
    EXPECT_EQ(video->GetPosition(), 80);
    // Four frames but three uploads: the one at 60 ms redraws the picture it already has.
    EXPECT_EQ(canvas->updates, 3);
    // Four more steps take the clock from 80 to 240 ms, past the end of five 40 ms pictures at 200
    // ms.
    for (int i = 0; i < 4; ++i)
        Frame(0.040f);
    EXPECT_TRUE(video->IsFinished());
}

TEST_F(VideoModuleTest, DeviceResetKeepsThePosition) {
    ASSERT_TRUE(video->Open(canvas.get(), nullptr, (folder + "/menu_rolik.avi").c_str()));
    Frame(0.040f);
    Frame(0.040f);
    intptr_t kept = video->GetPosition();
    video->ReleaseDevice();
    ASSERT_TRUE(video->Open(canvas.get(), nullptr, (folder + "/menu_rolik.avi").c_str()));
    video->RestorePosition(kept);
    EXPECT_EQ(video->GetPosition(), kept);
    // A frame of no length shows the picture at the restored 80 ms, so the reopened movie did not
    // start again from picture 0.
    EXPECT_EQ(Frame(0.0f), Grey(2));
}

TEST_F(VideoModuleTest, MissingOrRefusedMoviesAreFinishedAtOnce) {
    // In turn: a file that does not exist, a path that climbs out of the folder, and an absolute
    // path.
    for (const std::string& name :
         {folder + "/none.avi", std::string("../menu_rolik.avi"), std::string("/etc/hostname")}) {
        EXPECT_FALSE(video->Open(canvas.get(), nullptr, name.c_str())) << name;
        EXPECT_TRUE(video->IsFinished()) << name;
        EXPECT_EQ(Frame(0.040f), 0xFF00FFu) << name; // nothing drawn
    }
    EXPECT_FALSE(video->Open(nullptr, nullptr, (folder + "/menu_rolik.avi").c_str()));
    EXPECT_FALSE(video->Open(canvas.get(), nullptr, nullptr));

    // Files that declare a picture size but hold no picture, or one beyond the bound, make no picture.
    const std::pair<int, int> sizes[] = {{64, 64}, {16384, 16000}};
    for (const auto& [w, h] : sizes) {
        const std::string name = folder + "/declared" + std::to_string(w) + ".y4m";
        std::ofstream(std::string(QEL_VIDEO_MODULE_DIR) + name, std::ios::binary)
            << "YUV4MPEG2 W" << w << " H" << h << " F25:1 Ip A1:1 C420jpeg\n";
        EXPECT_FALSE(video->Open(canvas.get(), nullptr, name.c_str())) << name;
        EXPECT_TRUE(video->IsFinished()) << name;
    }
    // Covers every Open in this test, so the refused names made no picture either.
    EXPECT_EQ(canvas->created, 0);
}

} // namespace
