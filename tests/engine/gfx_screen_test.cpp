// The screen: viewport and clip rectangle after size switches, the letterboxed picture and the mouse mapped
// onto it, screenshots of the presented frame and of an open scene, stale texture handles, and scenes
// begun from two threads.
#include "engine/image_codec.h"
#include "gfx_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << ")";
}

class ScreenTest : public GfxTest {
protected:
    Box Viewport() {
        int box[4] = {};
        engine->gfx->device->ReadViewport(box);
        return {box[0], box[1], box[2], box[3]};
    }
    // The scissor box, or (-1, -1, -1, -1) while the scissor test is off.
    Box Scissor() {
        int box[4] = {};
        if (!engine->gfx->device->ReadScissor(box))
            return {-1, -1, -1, -1};
        return {box[0], box[1], box[2], box[3]};
    }
    void SwitchTo(int width, int height) {
        engine->System_SetStateInt(QEL_SCREENWIDTH, width);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, height);
        engine->System_SetStateBool(QEL_WINDOWED, true);
    }
    static std::vector<uint8_t> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static qelimage::Image ReadJpeg(const std::string& path) {
        std::vector<uint8_t> bytes = ReadFile(path);
        qelimage::Image image;
        EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &image)) << path;
        return image;
    }
};

TEST_F(ScreenTest, ViewportAndClipFollowTheWindowAfterASizeSwitch) {
    // The window takes its new size after the device was restored: the next scene must draw into it.
    struct Step {
        int width, height;
    };
    for (Step step : {Step{100, 80}, Step{64, 64}, Step{48, 96}}) {
        SCOPED_TRACE(std::to_string(step.width) + " x " + std::to_string(step.height));
        SwitchTo(step.width, step.height);
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        EXPECT_EQ(Viewport(), (Box{0, 0, step.width, step.height}));
        EXPECT_EQ(Scissor(), (Box{-1, -1, -1, -1}));
        engine->Gfx_SetClipRect(10, 20, 30, 40);
        EXPECT_EQ(Scissor(), (Box{10, step.height - 60, 30, 40}));
        engine->Gfx_SetClipRect(0, 0, 0, 0);
        engine->Gfx_EndScene();
    }
}

TEST_F(ScreenTest, APictureOfAnotherSizeIsLetterboxedAndTheMouseMappedOntoIt) {
    // A 64 x 64 game in a 128 x 96 window (as on a full-screen desktop of that size): the picture is
    // scaled by 1.5 into the middle 96 x 96, with black bars of 16 pixels left and right.
    engine->window->ApplyStyle(false, {0, 0, 128, 96});
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_EQ(Viewport(), (Box{16, 0, 96, 96}));
    EXPECT_EQ(Scissor(), (Box{16, 0, 96, 96})); // clearing leaves the bars alone
    engine->Gfx_SetClipRect(0, 0, 32, 32);      // the top-left quarter of the picture
    EXPECT_EQ(Scissor(), (Box{16, 48, 48, 48}));
    engine->Gfx_SetClipRect(32, 32, 32, 32);
    EXPECT_EQ(Scissor(), (Box{64, 0, 48, 48}));
    engine->Gfx_SetClipRect(0, 0, 0, 0);
    EXPECT_EQ(Scissor(), (Box{16, 0, 96, 96}));
    engine->Gfx_EndScene();

    engine->active = true;
    struct Point {
        int windowX, windowY, x, y;
    };
    const Point points[] = {
        {64, 48, 32, 32},  // the middle
        {16, 0, 0, 0},     // the picture's first pixel
        {111, 95, 63, 63}, // its last
        {0, 10, 0, 7},     // on the left bar: held at the edge (row centre 10.5 / 1.5)
        {127, 95, 63, 63}, // on the right bar
    };
    for (const Point& p : points) {
        platform::WindowEvent move;
        move.type = platform::WindowEventType::MouseMove;
        move.x = p.windowX;
        move.y = p.windowY;
        engine->WindowProc(move);
        float x = 0, y = 0;
        engine->Input_GetMousePos(&x, &y);
        EXPECT_EQ(static_cast<int>(x), p.x) << p.windowX << ", " << p.windowY;
        EXPECT_EQ(static_cast<int>(y), p.y) << p.windowX << ", " << p.windowY;
    }
    // Placing the cursor goes the other way, onto a window pixel that maps back to the same place.
    for (int v = 0; v < 64; v += 7) {
        int wx = 0, wy = 0;
        engine->Input_PictureToWindow(static_cast<float>(v), static_cast<float>(63 - v), &wx, &wy);
        engine->Input_WindowToPicture(&wx, &wy);
        EXPECT_EQ(wx, v);
        EXPECT_EQ(wy, 63 - v);
    }

    // Back at the picture's own size nothing is scaled.
    engine->window->ApplyStyle(false, {0, 0, 64, 64});
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_EQ(Viewport(), (Box{0, 0, 64, 64}));
    EXPECT_EQ(Scissor(), (Box{-1, -1, -1, -1}));
    engine->Gfx_EndScene();
    int x = 40, y = 50;
    engine->Input_WindowToPicture(&x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
}

TEST_F(ScreenTest, ScreenshotsReadThePresentedFrameOrTheOpenSceneWithItsBatch) {
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, 1);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, 1);
    const std::string path = testing::TempDir() + "qel_presented_" + std::to_string(::getpid()) + ".jpg";
    // Outside a scene: the frame presented last, whatever the back buffer holds since.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFFFF0000);
    engine->Gfx_EndScene();
    engine->gfx->device->Clear(0xFF00FF00, false); // what a real display may leave behind a present
    engine->System_SaveScreenshot(path.c_str());
    qelimage::Image shot = ReadJpeg(path);
    ASSERT_EQ(shot.pixels.size(), 64u * 64u);
    EXPECT_GT((shot.pixels[32 * 64 + 32] >> 16) & 0xFF, 200u);
    EXPECT_LT((shot.pixels[32 * 64 + 32] >> 8) & 0xFF, 60u);

    // Inside a scene: what is batched is drawn before the back buffer is read.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF0000FF);
    qelQuad q = Quad(0, 0, 64, 32, nullptr, 0xFFFFFFFF);
    engine->Gfx_DrawQuad(&q);
    engine->System_SaveScreenshot(path.c_str());
    engine->Gfx_EndScene();
    shot = ReadJpeg(path);
    ASSERT_EQ(shot.pixels.size(), 64u * 64u);
    EXPECT_GT(shot.pixels[8 * 64 + 32] & 0xFF, 200u); // the quad: white
    EXPECT_GT((shot.pixels[8 * 64 + 32] >> 16) & 0xFF, 200u);
    EXPECT_LT((shot.pixels[48 * 64 + 32] >> 16) & 0xFF, 60u); // below it: blue
    EXPECT_GT(shot.pixels[48 * 64 + 32] & 0xFF, 200u);
    std::remove(path.c_str());
}

TEST_F(ScreenTest, ThePresentedFrameIsKeptWholeDespiteAClipLeftOn) {
    // A clip rectangle still set when the frame ends does not cut the copy kept for screenshots.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF0000FF);
    qelQuad left = Quad(0, 0, 32, 64, nullptr, 0xFFFF0000);
    engine->Gfx_DrawQuad(&left);
    engine->Gfx_SetClipRect(0, 0, 16, 16);
    engine->Gfx_EndScene();
    engine->gfx->device->Clear(0xFF00FF00, false);

    int width = 0, height = 0;
    engine->gfx->device->GetKeptPictureSize(&width, &height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 64);
    std::vector<uint32_t> kept(64u * 64u);
    ASSERT_TRUE(engine->gfx->device->ReadKeptPicture(0, 0, 64, 64, kept.data()));
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5)
            ASSERT_EQ(kept[y * 64 + x] & 0xFFFFFF, x < 32 ? 0xFF0000u : 0x0000FFu) << x << ", " << y;
    // A rectangle of it reads as top-down rows from its own corner; one beyond the picture is refused.
    uint32_t corner[2 * 3] = {};
    ASSERT_TRUE(engine->gfx->device->ReadKeptPicture(31, 60, 2, 3, corner));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(corner[row * 2 + column], kept[(60 + row) * 64 + 31 + column]);
    EXPECT_EQ(corner[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(corner[1] & 0xFFFFFF, 0x0000FFu);
    EXPECT_FALSE(engine->gfx->device->ReadKeptPicture(60, 60, 10, 10, corner));
}

TEST_F(ScreenTest, AnnouncedScreenshotsKeepOnlyTheirFramesAndAnUnannouncedOneTakesTheNextFrame) {
    // The game announces its screenshots: a frame is kept only when one was announced before its present,
    // and a shot outside a scene that finds the last present not kept is written from the next frame.
    engine->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
    EXPECT_TRUE(engine->System_GetStateBool(QEL_SHOTSANNOUNCED));
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, 1);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, 1);
    const std::string path = testing::TempDir() + "qel_announced_" + std::to_string(::getpid()) + ".jpg";
    std::remove(path.c_str());
    const auto frame = [this](uint32_t colour) {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        engine->Gfx_Clear(colour);
        engine->Gfx_EndScene();
        engine->gfx->device->Clear(0xFF00FF00, false); // what a real display may leave behind a present
    };
    // The middle pixel of the shot as 0xRRGGBB, each channel rounded to 0 or 0xFF (the file is a JPEG).
    const auto shotColour = [&path]() -> uint32_t {
        qelimage::Image shot = ReadJpeg(path);
        if (shot.pixels.size() != 64u * 64u)
            return 0xDEADu;
        uint32_t colour = 0;
        for (int shift : {16, 8, 0})
            colour |= (((shot.pixels[32 * 64 + 32] >> shift) & 0xFF) > 128 ? 0xFFu : 0u) << shift;
        return colour;
    };

    // Nothing announced: the present keeps no copy, and a shot after it waits for the next frame.
    frame(0xFFFF0000);
    int width = -1, height = -1;
    engine->gfx->device->GetKeptPictureSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    engine->System_SaveScreenshot(path.c_str());
    EXPECT_FALSE(std::filesystem::exists(path)) << "no kept frame to read: nothing undefined is written";
    frame(0xFF0000FF);
    ASSERT_TRUE(std::filesystem::exists(path)) << "written from the next frame";
    EXPECT_EQ(shotColour(), 0x0000FFu);
    std::remove(path.c_str());

    // Announced: that frame is kept, the announcement is used up, and the shot reads the frame at once.
    engine->System_SetStateBool(QEL_KEEPNEXTFRAME, true);
    EXPECT_TRUE(engine->System_GetStateBool(QEL_KEEPNEXTFRAME));
    frame(0xFFFFFF00);
    EXPECT_FALSE(engine->System_GetStateBool(QEL_KEEPNEXTFRAME));
    engine->System_SaveScreenshot(path.c_str());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(shotColour(), 0xFFFF00u);
    std::remove(path.c_str());

    // The next frame is not kept: its kept predecessor is never read in its place.
    frame(0xFFFFFFFF);
    engine->System_SaveScreenshot(path.c_str());
    EXPECT_FALSE(std::filesystem::exists(path));
    frame(0xFFFF00FF);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(shotColour(), 0xFF00FFu);
    std::remove(path.c_str());

    // A shot inside a scene reads that scene, announced or not.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF00FFFF);
    engine->System_SaveScreenshot(path.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
    engine->Gfx_EndScene();
    EXPECT_EQ(shotColour(), 0x00FFFFu);
    std::remove(path.c_str());
}

TEST_F(ScreenTest, UnnamedScreenshotsTakeTheFirstFreeNumberAndReplaceNothing) {
    std::string folder = testing::TempDir() + "qel_shot_gap_" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"/shot000.jpg", "/shot002.jpg"})
        std::ofstream(folder + name) << "keep";
    const char* saved = std::getenv("XDG_DOCUMENTS_DIR");
    std::string previous = saved ? saved : "";
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF404040);
    engine->Gfx_EndScene();
    engine->System_SaveScreenshot(nullptr);
    engine->System_SaveScreenshot(nullptr);
    if (saved)
        setenv("XDG_DOCUMENTS_DIR", previous.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    for (const char* name : {"/shot000.jpg", "/shot002.jpg"}) {
        std::vector<uint8_t> bytes = ReadFile(folder + name);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep") << name;
    }
    for (const char* name : {"/shot001.jpg", "/shot003.jpg"})
        EXPECT_EQ(ReadJpeg(folder + name).pixels.size(), 64u * 64u) << name;
    std::filesystem::remove_all(folder);
}

TEST_F(ScreenTest, DrawingWithATextureHandleFromBeforeARestoreTouchesNoFreedRecord) {
    HTARGET target = engine->Target_Create(8, 8, false, false);
    HTEXTURE stale = engine->Target_GetTexture(target);
    HTEXTURE live = SolidTexture(4, 4, 0xFF00FF00);
    ASSERT_TRUE(engine->Gfx_Restore());
    ASSERT_FALSE(engine->textures->Contains(stale));
    engine->loopCounter = 77;
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000);
    // The stale handle draws nothing and is never written through (the sanitizer build sees any write).
    qelQuad q = Quad(0, 0, 32, 32, stale);
    engine->Gfx_DrawQuad(&q);
    qelTriple t;
    for (int i = 0; i < 3; ++i)
        t.v[i] = q.v[i];
    t.tex = stale;
    t.blend = BLEND_DEFAULT;
    engine->Gfx_DrawTriple(&t);
    int max = 0;
    EXPECT_NE(engine->Gfx_BeginBatch(QELPRIM_QUADS, &stale, BLEND_DEFAULT, &max), nullptr);
    engine->Gfx_EndBatch(0);
    // A live texture is still marked as used in this pass.
    qelQuad l = Quad(32, 32, 8, 8, live);
    engine->Gfx_DrawQuad(&l);
    engine->Gfx_EndScene();
    EXPECT_EQ(live->lastUse, 77u);
    EXPECT_EQ(Pixel(ReadScreen(), 36, 36), 0x00FF00u);
    engine->Texture_Release(live);
    engine->Target_Release(target);
}

TEST_F(ScreenTest, ASceneBegunOnAnotherThreadWaitsForTheOpenOne) {
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000080);
    std::atomic<bool> calling{false}, returned{false}, begun{false};
    std::thread other([&] {
        calling = true;
        begun = engine->Gfx_BeginScene(nullptr);
        returned = true;
        if (begun) {
            engine->Gfx_Clear(0xFF008000);
            engine->Gfx_EndScene();
        }
    });
    while (!calling)
        std::this_thread::yield();
    // The other thread is held at the device lock while this scene is open; give it time to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);
    engine->Gfx_EndScene();
    other.join();
    EXPECT_TRUE(begun);
    EXPECT_EQ(Pixel(ReadScreen(), 10, 10), 0x008000u);
    // The same thread opening a second scene is still refused.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_STREQ(engine->System_GetErrorText(), "Gfx_BeginScene: Scene is already being rendered");
    engine->Gfx_EndScene();
}

} // namespace

TEST_F(ScreenTest, WithOnlyKeptFramesDrawnAFrameNobodyReadsFillsNothingAndItsShotGoesToTheNextFrame) {
    engine->System_SetStateBool(QEL_SHOTSANNOUNCED, true);
    engine->System_SetStateBool(QEL_DRAWKEPTONLY, true);
    EXPECT_TRUE(engine->System_GetStateBool(QEL_DRAWKEPTONLY));
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_W, 1);
    engine->System_SetStateInt(QEL_SNAPSHOT_ASPECT_H, 1);
    const std::string path = testing::TempDir() + "qel_kept_only_" + std::to_string(::getpid()) + ".jpg";
    std::remove(path.c_str());
    // The middle pixel of the screen as the device reads it now (0xRRGGBB).
    const auto middle = [this]() {
        uint32_t pixel = 0;
        EXPECT_TRUE(engine->gfx->device->ReadPixels(32, 32, 1, 1, &pixel));
        return pixel & 0xFFFFFFu;
    };

    // A frame nothing reads: its clear and its quad fill no pixel, though every call is made.
    engine->gfx->device->Clear(0xFF00FF00, false);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    const uint64_t drawsBefore = engine->gfx->device->DrawCalls();
    engine->Gfx_Clear(0xFFFF0000);
    qelQuad quad = Quad(0, 0, 64, 64, nullptr, 0xFF0000FF);
    engine->Gfx_DrawQuad(&quad);
    engine->Gfx_FlushBatch(false);
    EXPECT_GT(engine->gfx->device->DrawCalls(), drawsBefore);
    EXPECT_EQ(middle(), 0x00FF00u);
    // A shot asked for inside it is not read from it: it waits for the next frame, which is drawn for it.
    engine->System_SaveScreenshot(path.c_str());
    engine->Gfx_EndScene();
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF0000FF);
    EXPECT_EQ(middle(), 0x0000FFu);
    engine->Gfx_EndScene();
    ASSERT_TRUE(std::filesystem::exists(path));
    const qelimage::Image shot = ReadJpeg(path);
    ASSERT_EQ(shot.pixels.size(), 64u * 64u);
    EXPECT_GT(shot.pixels[32 * 64 + 32] & 0xFF, 200u);
    EXPECT_LT((shot.pixels[32 * 64 + 32] >> 16) & 0xFF, 60u);
    std::remove(path.c_str());

    // Render targets are drawn whatever the screen's frames do.
    HTARGET target = engine->Target_Create(8, 8, false, false);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFFFF0000);
    engine->Gfx_EndScene();
    const uint32_t* pixels = engine->Texture_Lock(engine->Target_GetTexture(target), true, 0, 0, 0, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[4 * 8 + 4], 0xFFFF0000u);
    engine->Texture_Unlock(engine->Target_GetTexture(target));
    engine->Target_Release(target);

    // A frame announced for a screenshot is drawn and kept.
    engine->System_SetStateBool(QEL_KEEPNEXTFRAME, true);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFFFFFF00);
    EXPECT_EQ(middle(), 0xFFFF00u);
    engine->Gfx_EndScene();
    uint32_t kept = 0;
    ASSERT_TRUE(engine->gfx->device->ReadKeptPicture(32, 32, 1, 1, &kept));
    EXPECT_EQ(kept & 0xFFFFFFu, 0xFFFF00u);
}
