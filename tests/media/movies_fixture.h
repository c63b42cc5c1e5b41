// Fixtures of the movie tests: an initiated engine on the offscreen OpenGL driver, a temporary data root
// that the videos are written into, and small video makers.
#pragma once

#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "media/avi_object.h"
#include "media/video_decoder.h"
#include "video_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A temporary folder, removed with everything in it.
class MovieTempFolder {
public:
    MovieTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-movies-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            path_ = name.data();
    }
    ~MovieTempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    MovieTempFolder(const MovieTempFolder&) = delete;
    MovieTempFolder& operator=(const MovieTempFolder&) = delete;

    std::string Slash() const { return path_ + "/"; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// The colour of picture n of the cadence videos: red counts the pictures up, green down.
inline uint32_t FrameColor(int n) {
    return static_cast<uint32_t>(n * 20 % 256) << 16 | static_cast<uint32_t>(255 - n * 20 % 256) << 8 | 0x10u;
}

// The picture number a cadence colour stands for.
inline int FrameOf(uint32_t argb) {
    return static_cast<int>((argb >> 16) & 0xFFu) / 20;
}

class MovieEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(g_qelInstance, nullptr) << "an earlier test leaked the engine";
        engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
        ASSERT_NE(engine, nullptr);
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, kScreen);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, kScreen);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        SetVideoDataRoot(root.Slash());
    }
    void TearDown() override {
        SetVideoDataRoot("");
        while (g_qelInstance)
            g_qelInstance->Release();
    }

    // Writes a lossless video into the data root; the pictures come from the function.
    void WriteVideo(const std::string& name, int w, int h, int frames, const VideoPixelFunc& pixel,
                    int fps = 25) {
        VideoSpec spec;
        spec.width = w;
        spec.height = h;
        spec.frames = frames;
        spec.fps = fps;
        std::string error;
        ASSERT_TRUE(::WriteVideo(root / name, spec, pixel, &error)) << error;
    }
    // A video of one colour per picture (FrameColor).
    void WriteCadenceVideo(const std::string& name, int frames, int fps = 25) {
        WriteVideo(
            name, 16, 16, frames, [](int n, int, int) { return FrameColor(n); }, fps);
    }

    // The ARGB pixel of a texture's own pixels.
    uint32_t TexturePixel(HTEXTURE texture, int x, int y) {
        if (!texture)
            return 0xDEADBEEFu;
        int w = engine->Texture_GetWidth(&texture, false);
        uint32_t* pixels = engine->Texture_Lock(texture, true, 0, 0, 0, 0);
        if (!pixels)
            return 0xDEADBEEFu;
        uint32_t value = pixels[static_cast<size_t>(y) * w + x];
        engine->Texture_Unlock(texture);
        return value;
    }

    // A texture whose pixels all carry the alpha in byte 2 (red), as alpha sources do.
    HTEXTURE AlphaTexture(int w, int h, uint8_t alpha) {
        HTEXTURE texture = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(texture, false, 0, 0, 0, 0);
        for (int i = 0; i < w * h; ++i)
            p[i] = 0xFF000000u | static_cast<uint32_t>(alpha) << 16;
        engine->Texture_Unlock(texture);
        return texture;
    }

    // The screen as top-down ARGB rows.
    std::vector<uint32_t> ReadScreen() {
        int w = 0, h = 0;
        engine->gfx->device->GetScreenSize(&w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        engine->gfx->device->ReadPixels(0, 0, w, h, pixels.data());
        return pixels;
    }
    static uint32_t ScreenPixel(const std::vector<uint32_t>& screen, int x, int y) {
        return screen[static_cast<size_t>(y) * kScreen + x] & 0x00FFFFFFu;
    }

    static constexpr int kScreen = 64;
    MovieTempFolder root;
    Qel_Impl* engine = nullptr;
};
