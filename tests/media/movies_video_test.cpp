// Movie objects and the video decoder: cadence by time, loop and close, the alpha companion and mask,
// failures, and the textures around a device reset.
#include "engine/qel_sprite.h"
#include "movies_fixture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <tuple>

namespace {

using VideoTest = MovieEngineTest;

bool Listed(const CAVIObject& object) {
    return std::find(g_renderConditionList.begin(), g_renderConditionList.end(), &object) !=
           g_renderConditionList.end();
}

TEST_F(VideoTest, OpenShowsTheFirstPictureAndEachFortyMillisecondsTheNext) {
    WriteCadenceVideo("cadence.avi", 10);
    CAVIObject video;
    ASSERT_TRUE(video.Open("cadence.avi", nullptr));
    ASSERT_NE(video.FrameTexture(), nullptr);
    EXPECT_TRUE(Listed(video));
    HTEXTURE frame = video.FrameTexture();
    EXPECT_EQ(engine->Texture_GetWidth(&frame, true), 16);
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 3, 3), 0xFF000000u | FrameColor(0));
    for (int step = 1; step < 10; ++step) {
        video.Update(0.040f);
        EXPECT_EQ(FrameOf(TexturePixel(video.FrameTexture(), 3, 3)), step) << "after step " << step;
    }
}

TEST_F(VideoTest, DecodesByTimeNotByCall) {
    // Each entry: update step in seconds, the picture shown after each of the updates.
    struct Case {
        float dt;
        std::vector<int> pictures;
    };
    const Case cases[] = {
        {0.100f, {2, 5, 7, 10}}, // 100 ms of video per update: two or three pictures each
        {0.010f, {0, 0, 0, 1}},  // a picture every fourth update
        {0.0f, {0, 0, 0, 0}},    // the clock stands: nothing new
    };
    for (const Case& c : cases) {
        WriteCadenceVideo("time.avi", 12);
        CAVIObject video;
        ASSERT_TRUE(video.Open("time.avi", nullptr));
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            video.Update(c.dt);
            EXPECT_EQ(FrameOf(TexturePixel(video.FrameTexture(), 0, 0)), c.pictures[i])
                << "dt " << c.dt << " #" << i;
        }
        video.Close();
    }
}

TEST_F(VideoTest, DecoderReportsNothingNewUntilTheNextPictureIsDue) {
    WriteCadenceVideo("due.avi", 4);
    std::string real;
    ASSERT_TRUE(ResolveVideoPath("due.avi", &real));
    std::unique_ptr<CVideoDecoder> decoder(CVideoDecoder::Create(real, engine));
    ASSERT_NE(decoder, nullptr);
    EXPECT_DOUBLE_EQ(decoder->FrameRate(), 25.0);
    HTEXTURE upload = engine->Texture_Create(16, 16, 1);
    EXPECT_EQ(decoder->DecodeAt(0.0f, &upload, nullptr), CVideoDecoder::kNewFrame);
    EXPECT_DOUBLE_EQ(decoder->NextFrameTime(), 40.0);
    EXPECT_EQ(decoder->DecodeAt(0.0f, &upload, nullptr), CVideoDecoder::kNoNewFrame);
    EXPECT_EQ(decoder->DecodeAt(39.0f, &upload, nullptr), CVideoDecoder::kNoNewFrame);
    EXPECT_EQ(decoder->DecodeAt(40.0f, &upload, nullptr), CVideoDecoder::kNewFrame);
    EXPECT_EQ(decoder->DecodeAt(1000.0f, &upload, nullptr), CVideoDecoder::kEndOfStream);
    decoder->Rewind();
    EXPECT_EQ(decoder->DecodeAt(0.0f, &upload, nullptr), CVideoDecoder::kNewFrame);
    EXPECT_EQ(FrameOf(TexturePixel(upload, 1, 1)), 0);
    engine->Texture_Release(upload);
}

// Every pixel of the picture differs, so a row written at the wrong offset shows.
uint32_t Gradient(int, int x, int y) {
    return static_cast<uint32_t>(x * 15) << 16 | static_cast<uint32_t>(y * 30) << 8 | 0x40u;
}

TEST_F(VideoTest, DecoderWritesThePictureIntoTexturesOfAnySize) {
    WriteVideo("gradient.avi", 16, 8, 2, Gradient);
    std::string real;
    ASSERT_TRUE(ResolveVideoPath("gradient.avi", &real));
    struct Case {
        int w, h;
    };
    const Case cases[] = {
        {16, 8},  // the frame's size
        {40, 12}, // wider and taller: the picture in the top-left corner, rows at the texture's pitch
        {10, 5},  // smaller: the part of the picture that fits
    };
    for (const Case& c : cases) {
        std::unique_ptr<CVideoDecoder> decoder(CVideoDecoder::Create(real, engine));
        ASSERT_NE(decoder, nullptr);
        HTEXTURE upload = engine->Texture_Create(c.w, c.h, 1);
        ASSERT_EQ(decoder->DecodeAt(0.0f, &upload, nullptr), CVideoDecoder::kNewFrame);
        const uint32_t* pixels = engine->Texture_Lock(upload, true, 0, 0, 0, 0);
        ASSERT_NE(pixels, nullptr);
        int pitch = engine->Texture_GetWidth(&upload, false);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t expected = x < 16 && y < 8 ? 0xFF000000u | Gradient(0, x, y) : 0u;
                ASSERT_EQ(pixels[static_cast<size_t>(y) * pitch + x], expected)
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
        engine->Texture_Unlock(upload);
        engine->Texture_Release(upload);
    }
}

TEST_F(VideoTest, FourTwoZeroPicturesKeepTheirColoursAndOrder) {
    // MPEG-4 pictures are 4:2:0 and lossy: flat quarters come back within a small error, red, green and
    // blue each in their own place, opaque; a texture wider than the frame gets them at its own pitch.
    auto quarters = [](int, int x, int y) -> uint32_t {
        static const uint32_t colours[4] = {0xE02010u, 0x10C020u, 0x2020E0u, 0xF0F0F0u};
        return colours[(y >= 16 ? 2 : 0) + (x >= 32 ? 1 : 0)];
    };
    VideoSpec spec;
    spec.width = 64;
    spec.height = 32;
    spec.frames = 2;
    spec.codec = "mpeg4";
    spec.bitRate = 2000000;
    std::string error;
    ASSERT_TRUE(::WriteVideo(root / "quarters.avi", spec, quarters, &error)) << error;
    std::string real;
    ASSERT_TRUE(ResolveVideoPath("quarters.avi", &real));
    std::unique_ptr<CVideoDecoder> decoder(CVideoDecoder::Create(real, engine));
    ASSERT_NE(decoder, nullptr);
    HTEXTURE upload = engine->Texture_Create(80, 32, 1);
    ASSERT_EQ(decoder->DecodeAt(0.0f, &upload, nullptr), CVideoDecoder::kNewFrame);
    for (int y : {4, 8, 20, 28})
        for (int x : {4, 20, 40, 60}) {
            uint32_t got = TexturePixel(upload, x, y), want = quarters(0, x, y);
            EXPECT_EQ(got >> 24, 0xFFu) << x << "," << y;
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 12)
                    << x << "," << y << " byte " << shift / 8;
        }
    EXPECT_EQ(TexturePixel(upload, 70, 10), 0u);
    engine->Texture_Release(upload);
}

TEST_F(VideoTest, AtTheEndAVideoClosesOrStartsAgain) {
    WriteCadenceVideo("end.avi", 3);
    CAVIObject once;
    ASSERT_TRUE(once.Open("end.avi", nullptr));
    once.Play();
    EXPECT_TRUE(once.IsPlaying());
    for (int i = 0; i < 5 && !once.IsClosed(); ++i)
        once.Update(0.040f);
    EXPECT_TRUE(once.IsClosed());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.FrameTexture(), nullptr);
    EXPECT_EQ(once.Sprite(), nullptr);
    EXPECT_FALSE(Listed(once));

    CAVIObject looped;
    looped.SetLoop(true);
    ASSERT_TRUE(looped.Open("end.avi", nullptr));
    looped.Play();
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        looped.Update(0.040f);
        shown.push_back(FrameOf(TexturePixel(looped.FrameTexture(), 0, 0)));
    }
    EXPECT_FALSE(looped.IsClosed());
    EXPECT_TRUE(looped.IsPlaying());
    // Pictures 1 and 2, the end (time back to 0, the last picture stays), then pictures 0 and 1 are due
    // together 40 ms later.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 1, 2, 2, 1, 2}));
}

// The colour video is red on its left half and blue on its right; the alpha sources give the halves
// different alphas. The colours must stay where they are.
class AlphaVideoTest : public MovieEngineTest {
protected:
    static uint32_t Halves(int, int x, int) { return x < 8 ? 0xFF0000u : 0x0000FFu; }
    static uint32_t AlphaHalves(int, int x, int) { return x < 8 ? 0xFFFFFFu : 0x808080u; }
};

TEST_F(AlphaVideoTest, CompanionGivesTheAlphaAndKeepsRedAndBlue) {
    WriteVideo("pair.avi", 16, 8, 3, Halves);
    WriteVideo("pair_alpha.avi", 16, 8, 3, AlphaHalves);
    CAVIObject video;
    ASSERT_TRUE(video.Open("pair.avi", nullptr));
    EXPECT_TRUE(video.HasAlphaCompanion());
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 2, 4), 0xFFFF0000u);
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 12, 4), 0x800000FFu);

    // Drawn over black: the left half full red, the right half blue at half strength.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_Clear(0xFF000000u);
    video.SetPosition(8.0f, 8.0f);
    video.Render(255);
    engine->Gfx_EndScene();
    std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(ScreenPixel(screen, 10, 10), 0xFF0000u);
    uint32_t right = ScreenPixel(screen, 20, 10);
    EXPECT_EQ(right & 0xFFFF00u, 0u);
    EXPECT_NEAR(static_cast<int>(right & 0xFFu), 128, 2);
    EXPECT_EQ(ScreenPixel(screen, 40, 40), 0u);
}

TEST_F(AlphaVideoTest, MaskSpriteGivesTheAlphaWhenLargeEnough) {
    WriteVideo("masked.avi", 16, 8, 3, Halves);
    struct Case {
        int w, h;
        uint32_t alpha; // expected alpha of every pixel
    };
    const Case cases[] = {
        {16, 8, 0x40u},  // same size: used
        {32, 16, 0x40u}, // larger: used
        {8, 8, 0xFFu},   // narrower: refused, the video stays opaque
        {16, 4, 0xFFu},  // shorter: refused
    };
    for (const Case& c : cases) {
        HTEXTURE maskTexture = AlphaTexture(c.w, c.h, 0x40);
        qelSprite mask(maskTexture, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
        CAVIObject video;
        video.SetAlphaMaskSprite(&mask);
        ASSERT_TRUE(video.Open("masked.avi", nullptr));
        EXPECT_FALSE(video.HasAlphaCompanion());
        EXPECT_EQ(TexturePixel(video.FrameTexture(), 1, 1), c.alpha << 24 | 0xFF0000u) << c.w << "x" << c.h;
        EXPECT_EQ(TexturePixel(video.FrameTexture(), 15, 7), c.alpha << 24 | 0x0000FFu) << c.w << "x" << c.h;
        video.Close();
        engine->Texture_Release(maskTexture);
    }
}

TEST_F(AlphaVideoTest, SmallerCompanionIsRefused) {
    WriteVideo("big.avi", 16, 8, 3, Halves);
    WriteVideo("big_alpha.avi", 8, 8, 3, AlphaHalves);
    CAVIObject video;
    ASSERT_TRUE(video.Open("big.avi", nullptr));
    EXPECT_FALSE(video.HasAlphaCompanion());
    EXPECT_EQ(video.AlphaTexture(), nullptr);
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 12, 4), 0xFF0000FFu);
}

TEST_F(AlphaVideoTest, NameWithoutDotHasNoCompanion) {
    WriteVideo("plain.avi", 16, 8, 2, Halves);
    std::filesystem::rename(root / "plain.avi", root / "plain");
    WriteVideo("plain_alpha.avi", 16, 8, 2, AlphaHalves);
    CAVIObject video;
    ASSERT_TRUE(video.Open("plain", nullptr));
    EXPECT_FALSE(video.HasAlphaCompanion());
    EXPECT_EQ(TexturePixel(video.FrameTexture(), 12, 4), 0xFF0000FFu);
}

TEST_F(VideoTest, BadFilesFailCleanly) {
    WriteCadenceVideo("good.avi", 6);
    {
        std::ofstream junk(root / "junk.avi", std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            junk.put(static_cast<char>((i * 7919) & 0xFF));
    }
    WriteVideo("long.avi", 64, 64, 12, [](int n, int x, int y) { return FrameColor(n) ^ (x * 4 + y) << 8; });
    std::filesystem::copy_file(root / "long.avi", root / "cut.avi");
    std::filesystem::resize_file(root / "cut.avi", std::filesystem::file_size(root / "long.avi") * 3 / 5);
    std::filesystem::create_directories(root / "sub");

    // name, whether it opens
    const std::pair<const char*, bool> cases[] = {
        {"missing.avi", false}, {"junk.avi", false},        {"", false},
        {"../good.avi", false}, {"sub/../good.avi", false}, {"/etc/hostname", false},
        {"sub", false},         {"GOOD.AVI", true},         {"sub\\..\\good.avi", false},
    };
    for (const auto& [name, opens] : cases) {
        CAVIObject video;
        EXPECT_EQ(video.Open(name, nullptr), opens) << name;
        EXPECT_EQ(video.HasDecoder(), opens) << name;
        EXPECT_TRUE(video.IsOpened()) << name;
        video.Play();
        video.Update(0.5f);
        video.Render(255);
        video.Close();
        EXPECT_FALSE(Listed(video));
    }

    // A cut file plays what it holds and then ends as any video ends.
    CAVIObject cut;
    ASSERT_TRUE(cut.Open("cut.avi", nullptr));
    for (int i = 0; i < 20 && !cut.IsClosed(); ++i)
        cut.Update(0.040f);
    EXPECT_TRUE(cut.IsClosed());
}

TEST_F(VideoTest, SecondOpenKeepsTheFirstFile) {
    WriteCadenceVideo("first.avi", 4);
    WriteVideo("second.avi", 32, 32, 4, [](int, int, int) { return 0x00FF00u; });
    CAVIObject video;
    ASSERT_TRUE(video.Open("first.avi", nullptr));
    EXPECT_TRUE(video.Open("second.avi", nullptr));
    // The picture stays the first file's: its size, and its next picture after a frame's time.
    HTEXTURE frame = video.FrameTexture();
    EXPECT_EQ(engine->Texture_GetWidth(&frame, true), 16);
    video.Update(0.040f);
    EXPECT_EQ(FrameOf(TexturePixel(video.FrameTexture(), 3, 3)), 1);
}

TEST_F(VideoTest, TexturesFollowTheDevice) {
    WriteCadenceVideo("device.avi", 10);
    CAVIObject video;
    ASSERT_TRUE(video.Open("device.avi", nullptr));
    video.Update(0.040f);
    ASSERT_EQ(g_renderConditionList.size(), 1u);
    for (CRenderConditionListener* listener : g_renderConditionList)
        listener->OnDeviceLost();
    EXPECT_EQ(video.FrameTexture(), nullptr);
    EXPECT_EQ(video.UploadTexture(), nullptr);
    ASSERT_NE(video.Sprite(), nullptr);
    EXPECT_EQ(video.Sprite()->quad.tex, nullptr);
    float before = video.Time();
    for (CRenderConditionListener* listener : g_renderConditionList)
        listener->OnDeviceRestored();
    EXPECT_FLOAT_EQ(video.Time(), before + 10.0f);
    ASSERT_NE(video.FrameTexture(), nullptr);
    EXPECT_EQ(video.Sprite()->quad.tex, video.FrameTexture());
    // Decoding goes on from where it was: the next picture arrives at its own time.
    video.Update(0.030f);
    EXPECT_EQ(FrameOf(TexturePixel(video.FrameTexture(), 0, 0)), 2);
}

TEST(DeviceListenersTest, ListenersThatLeaveTheListWhileToldDoNotStopTheOthers) {
    // A movie that ends on the update of its restore closes and leaves the list in the middle of the walk;
    // one that removes a later listener keeps that one from being told.
    struct Listener : CRenderConditionListener {
        int lost = 0, restored = 0;
        Listener* removes = nullptr;
        void Leave(Listener* which) { g_renderConditionList.remove(which); }
        void OnDeviceLost() override { ++lost; }
        void OnDeviceRestored() override {
            ++restored;
            Leave(removes);
        }
    };
    Listener first, second, third, fourth;
    first.removes = &first;  // leaves on its own restore
    second.removes = &third; // takes a later one out before its turn
    g_renderConditionList = {&first, &second, &third, &fourth};
    NotifyDeviceLost();
    for (Listener* l : {&first, &second, &third, &fourth})
        EXPECT_EQ(l->lost, 1);
    NotifyDeviceRestored();
    EXPECT_EQ(first.restored, 1);
    EXPECT_EQ(second.restored, 1);
    EXPECT_EQ(third.restored, 0);
    EXPECT_EQ(fourth.restored, 1);
    EXPECT_EQ(g_renderConditionList, (std::list<CRenderConditionListener*>{&second, &fourth}));
    g_renderConditionList.clear();
}

TEST_F(VideoTest, AMovieEndingOnItsRestoreLeavesTheListAndTheNextIsRestored) {
    WriteCadenceVideo("ending.avi", 2);
    WriteCadenceVideo("going.avi", 10);
    CAVIObject ending, going;
    ASSERT_TRUE(ending.Open("ending.avi", nullptr));
    ASSERT_TRUE(going.Open("going.avi", nullptr));
    ending.Update(0.075f); // on its last picture: the restore's update ends it
    going.Update(0.040f);
    ASSERT_EQ(g_renderConditionList.size(), 2u);
    NotifyDeviceLost();
    NotifyDeviceRestored();
    EXPECT_EQ(going.Sprite()->quad.tex, going.FrameTexture());
    EXPECT_NE(going.FrameTexture(), nullptr);
}

// Lines the video stream and the video library hand to the log sink while a test runs.
std::mutex g_sinkMutex;
std::vector<std::string> g_sinkLines;
void CollectVideoLine(VideoLogLevel level, const char* line) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    const char* names[] = {"error", "warning", "info"};
    g_sinkLines.push_back(std::string(names[static_cast<int>(level)]) + ": " + line);
}
std::string SinkText() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    std::string text;
    for (const std::string& line : g_sinkLines)
        text += line + "\n";
    return text;
}

class VideoBoundsTest : public MovieEngineTest {
protected:
    void SetUp() override {
        MovieEngineTest::SetUp();
        g_sinkLines.clear();
        SetVideoLogSink(&CollectVideoLine);
    }
    void TearDown() override {
        SetVideoLogSink(nullptr);
        MovieEngineTest::TearDown();
    }
    // A raw 4:2:0 stream file written by hand: a header that declares the size, then the pictures (grey).
    void WriteY4m(const std::string& name, int w, int h, int pictures) {
        std::ofstream out(root / name, std::ios::binary);
        out << "YUV4MPEG2 W" << w << " H" << h << " F25:1 Ip A1:1 C420jpeg\n";
        size_t bytes = static_cast<size_t>(w) * h + 2 * (static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2));
        std::string picture(bytes, static_cast<char>(0x80));
        for (int i = 0; i < pictures; ++i)
            out << "FRAME\n" << picture;
    }
};

TEST_F(VideoBoundsTest, OversizedVideosAreRefusedAndNothingIsMadeBeforeAPictureDecodes) {
    struct Case {
        const char* name;
        int w, h, pictures;
        bool opens;
        bool picture; // textures exist after the open
    };
    const Case cases[] = {
        {"edge.y4m", kMaxVideoSide, 16, 1, true, true},
        {"wide.y4m", kMaxVideoSide + 1, 16, 1, false, false},
        {"tall.y4m", 16, kMaxVideoSide + 1, 1, false, false},
        {"huge.y4m", 16384, 16000, 0, false, false}, // a header alone, a hundred bytes
        {"declared.y4m", 64, 64, 0, true, false},    // a size but no picture: nothing of that size is made
    };
    for (const Case& c : cases) {
        WriteY4m(c.name, c.w, c.h, c.pictures);
        g_sinkLines.clear();
        CAVIObject video;
        EXPECT_EQ(video.Open(c.name, nullptr), c.opens) << c.name;
        EXPECT_EQ(video.FrameTexture() != nullptr, c.picture) << c.name;
        EXPECT_EQ(video.UploadTexture() != nullptr, c.picture) << c.name;
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        if (c.opens) {
            EXPECT_EQ(SinkText().find("refused"), std::string::npos) << c.name << "\n" << SinkText();
        } else {
            EXPECT_NE(SinkText().find("error: Video larger than 4096x4096 refused (" + size + ")"),
                      std::string::npos)
                << c.name << "\n"
                << SinkText();
        }
        if (c.opens && c.pictures == 0) {
            // The stream ends without a picture: the video closes having made nothing.
            video.Update(0.040f);
            EXPECT_TRUE(video.IsClosed()) << c.name;
            EXPECT_EQ(video.FrameTexture(), nullptr) << c.name;
        }
        video.Close();
    }
}

TEST_F(VideoBoundsTest, FrameRatesAreTheStreamsOwnWithinBounds) {
    struct Case {
        const char* rate; // as the file header writes it
        double expected;
    };
    const Case cases[] = {
        {"25:1", 25.0},
        {"30000:1001", 30000.0 / 1001.0},
        {"1000:1", 1000.0},
        {"1200:1", kMaxVideoFrameRate}, // beyond the bound: at the bound
        {"1:2", kMinVideoFrameRate},    // one picture in two seconds: at the lower bound
    };
    for (const Case& c : cases) {
        const std::string name = "rate.y4m";
        {
            std::ofstream out(root / name, std::ios::binary);
            out << "YUV4MPEG2 W8 H8 F" << c.rate << " Ip A1:1 C420jpeg\n";
            for (int i = 0; i < 2; ++i)
                out << "FRAME\n" << std::string(8 * 8 + 2 * 4 * 4, static_cast<char>(0x80));
        }
        std::unique_ptr<CVideoDecoder> decoder(CVideoDecoder::Create(root / name, engine));
        ASSERT_NE(decoder, nullptr) << c.rate;
        EXPECT_DOUBLE_EQ(decoder->FrameRate(), c.expected) << c.rate;
    }

    // A tenth of a second at 1000 pictures a second lasts a tenth of a second, not four.
    VideoSpec fast;
    fast.width = 8;
    fast.height = 8;
    fast.frames = 100;
    fast.fps = 1000;
    std::string error;
    ASSERT_TRUE(::WriteVideo(
        root / "fast.avi", fast, [](int n, int, int) { return FrameColor(n); }, &error))
        << error;
    CAVIObject video;
    ASSERT_TRUE(video.Open("fast.avi", nullptr));
    int steps = 0;
    while (!video.IsClosed() && steps < 1000) {
        video.Update(0.020f);
        ++steps;
    }
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 6);
}

TEST_F(VideoTest, AnHourOfFramesShowsThePictureDueAtTheEnd) {
    // An hour at 2.997 pictures a second (a tenth of television's rate, so the file stays small), each
    // picture carrying its number; played through 60 frames a second of float frame times.
    VideoSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.fps = 3000;
    spec.fpsBase = 1001;
    spec.frames = 3600 * 3000 / 1001 + 10;
    std::string error;
    ASSERT_TRUE(::WriteVideo(
        root / "hour.avi", spec,
        [](int n, int, int) {
            return static_cast<uint32_t>(n & 0xFF) << 16 | static_cast<uint32_t>(n >> 8) << 8;
        },
        &error))
        << error;
    CAVIObject video;
    ASSERT_TRUE(video.Open("hour.avi", nullptr));
    const float step = 1.0f / 60.0f;
    const int frames = 3600 * 60;
    for (int i = 0; i < frames; ++i)
        video.Update(step);
    ASSERT_FALSE(video.IsClosed());
    const uint32_t pixel = TexturePixel(video.FrameTexture(), 2, 2);
    const int shown = static_cast<int>((pixel >> 16 & 0xFFu) | (pixel >> 8 & 0xFFu) << 8);
    const double playedMs = static_cast<double>(frames) * static_cast<double>(step) * 1000.0;
    const int due = static_cast<int>(std::floor(playedMs * 3000.0 / 1001.0 / 1000.0));
    EXPECT_NEAR(video.Time(), playedMs, 1.0);
    EXPECT_LE(std::abs(shown - due), 1) << "shown " << shown << ", due " << due;
}

TEST_F(VideoTest, PictureTimesAreWholeFrameLengthsFromTheStart) {
    VideoSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.fps = 30000;
    spec.fpsBase = 1001;
    spec.frames = 60;
    std::string error;
    ASSERT_TRUE(::WriteVideo(
        root / "ntsc.avi", spec, [](int n, int, int) { return FrameColor(n); }, &error))
        << error;
    CVideoStream stream;
    ASSERT_TRUE(stream.Open(root / "ntsc.avi"));
    for (int n = 0; n < 60; ++n) {
        ASSERT_EQ(stream.DecodeAt(VideoPictureTimeMs(n, stream.FrameRate()), nullptr),
                  CVideoStream::kNewFrame)
            << n;
        EXPECT_DOUBLE_EQ(stream.NextFrameTime(), (n + 1) * 1001.0 / 30.0) << n;
    }
}

TEST_F(VideoTest, LibraryMessagesGoToTheGameLogAtTheirLevel) {
    const std::string log = root / "game.log";
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    auto readLog = [&log] {
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // A line of the log at a level, whatever the library puts between its prefix and the message.
    auto hasLine = [](const std::string& text, const std::string& level, const std::string& message) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(level + " [test", 0) == 0 && line.size() >= message.size() &&
                line.compare(line.size() - message.size(), message.size(), message) == 0)
                return true;
        return false;
    };
    struct Case {
        bool withInfo;
        // level prefix and message: written or not
        std::vector<std::tuple<std::string, std::string, bool>> lines;
    };
    const Case cases[] = {
        {false,
         {{"Video error:", "] broken 1", true},
          {"Video warning:", "] odd 1", true},
          {"Video:", "] note 1", false},
          {"Video:", "] verbose 1", false}}},
        {true,
         {{"Video error:", "] broken 2", true},
          {"Video:", "] note 2", true},
          {"Video:", "] verbose 2", false}}},
    };
    static const AVClass testClass = [] {
        AVClass c{};
        c.class_name = "test";
        c.item_name = av_default_item_name;
        c.version = LIBAVUTIL_VERSION_INT;
        return c;
    }();
    struct {
        const AVClass* cls = &testClass;
    } source;
    int round = 0;
    for (const Case& c : cases) {
        ++round;
        RouteVideoMessagesToLog(engine, c.withInfo);
        testing::internal::CaptureStderr();
        av_log(&source, AV_LOG_ERROR, "broken %d\n", round);
        av_log(&source, AV_LOG_WARNING, "odd %d\n", round);
        av_log(&source, AV_LOG_INFO, "note %d\n", round);
        av_log(&source, AV_LOG_VERBOSE, "verbose %d\n", round);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::string text = readLog();
        for (const auto& [level, message, written] : c.lines)
            EXPECT_EQ(hasLine(text, level, message), written) << level << message << "\n" << text;
    }
    // Once the routing stops (the shell stops it before the engine goes), nothing is written anywhere.
    RouteVideoMessagesToLog(nullptr, false);
    testing::internal::CaptureStderr();
    av_log(&source, AV_LOG_ERROR, "after %d\n", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readLog().find("after 3"), std::string::npos);
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
}

} // namespace
