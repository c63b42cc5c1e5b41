// Decoding the demo's 640 x 480, 25 fps intro into the engine texture against a reference that does the
// same work with the plain libraries, both with the decoder's default single thread.
// The engine side is the movie object's path: the video stream decodes a picture, converts it to 32-bit
// pixels straight into the upload texture's locked buffer, the unlock uploads it, and the upload texture
// is copied into the drawn texture. Its conversion is libyuv's I420ToARGB arithmetic: on processors with
// AVX-512 (F, BW and VL) the engine's own 512-bit version of it, which writes the same pixels; on any
// other processor libyuv's I420ToARGB itself (libswscale only for pictures that are not 4:2:0 at the
// opened size, which the demo's are).
// The full reference is FFmpeg decoding the same picture, libyuv::I420ToARGB converting it into a buffer
// of its own and one upload of that buffer into a texture of the picture's size, in the byte order the
// software renderer stores without converting (as the engine's textures). So both sides decode, convert
// and upload every picture, and the ratio is what the engine's path costs beyond that: its locking, its
// copy into the drawn texture and its bookkeeping. The two run interleaved in rounds of one second of
// video, the side that runs first turning from round to round; FFmpeg decoding alone runs in every round
// too, and engine over decoding alone is printed beside as the share of the pipeline beyond decoding.
// Prints the medians of the per-round ratios last as "video: engine/full=R engine/decode=D".
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "media/video_decoder.h"
#include "platform/gl/render_device.h"

#include <GL/gl.h>
#include <libyuv/convert_argb.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kVideo = "Data/Movies/intro.avi";
constexpr int kFramesPerRound = 25;
constexpr int kRounds = 41;

// FFmpeg alone: packets read and decoded to pictures, nothing else; starts again at the end.
class RawDecoder {
public:
    explicit RawDecoder(const std::string& path) {
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) != 0 ||
            avformat_find_stream_info(format_, nullptr) < 0)
            return;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0)
            return;
        const AVCodec* codec = avcodec_find_decoder(format_->streams[stream_]->codecpar->codec_id);
        codec_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
        if (avcodec_open2(codec_, codec, nullptr) < 0)
            return;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        ok_ = true;
    }
    ~RawDecoder() {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }
    bool Ok() const { return ok_; }
    // Back to the first picture.
    void Restart() {
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
    }
    // Decodes the next picture; with a texture, converts it into the buffer and uploads it.
    void Next(unsigned texture = 0) {
        for (;;) {
            if (avcodec_receive_frame(codec_, frame_) == 0) {
                if (texture)
                    ConvertAndUpload(texture);
                av_frame_unref(frame_);
                return;
            }
            if (av_read_frame(format_, packet_) < 0) {
                av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(codec_);
                continue;
            }
            if (packet_->stream_index == stream_)
                avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
        }
    }

    int Width() const { return codec_ ? codec_->width : 0; }
    int Height() const { return codec_ ? codec_->height : 0; }

private:
    // libyuv's conversion into the buffer, then one upload of the whole picture into the texture (bytes
    // B, G, R, A given as R, G, B, A: the layout the renderer keeps, so the upload converts nothing).
    void ConvertAndUpload(unsigned texture) {
        const int w = frame_->width, h = frame_->height;
        pixels_.resize(static_cast<size_t>(w) * h);
        libyuv::I420ToARGB(frame_->data[0], frame_->linesize[0], frame_->data[1], frame_->linesize[1],
                           frame_->data[2], frame_->linesize[2], reinterpret_cast<uint8_t*>(pixels_.data()),
                           w * 4, w, h);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }

    std::vector<uint32_t> pixels_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    bool ok_ = false;
};

// The engine's path: the movie object's decoder writing into its upload texture, copied into the frame
// texture at each new picture; starts again at the end.
class EnginePath {
public:
    explicit EnginePath(Qel* engine, const std::string& path) : engine_(engine) {
        decoder_.reset(CVideoDecoder::Create(path, engine));
        if (!decoder_)
            return;
        frame_ = engine->Texture_Create(decoder_->FrameWidth(), decoder_->FrameHeight(), 2);
        upload_ = engine->Texture_Create(decoder_->FrameWidth(), decoder_->FrameHeight(), 1);
    }
    ~EnginePath() {
        if (frame_)
            engine_->Texture_Release(frame_);
        if (upload_)
            engine_->Texture_Release(upload_);
    }
    bool Ok() const { return decoder_ && frame_ && upload_; }
    void Restart() {
        decoder_->Rewind();
        time_ = 0.0f;
    }
    // Decoding and conversion into the upload texture, without the copy; one picture a call like Next.
    void NextWithoutCopy() {
        time_ += 40.0f;
        if (decoder_->DecodeAt(time_, &upload_, nullptr) == CVideoDecoder::kEndOfStream) {
            decoder_->Rewind();
            time_ = 0.0f;
            decoder_->DecodeAt(time_, &upload_, nullptr);
        }
    }
    // The copy of the upload texture into the drawn texture alone (with the drawn texture's upload).
    void CopyOnly() { engine_->Texture_CopyTo(upload_, frame_); }
    void Next() {
        time_ += 40.0f;
        int result = decoder_->DecodeAt(time_, &upload_, nullptr);
        if (result == CVideoDecoder::kNewFrame) {
            engine_->Texture_CopyTo(upload_, frame_);
        } else if (result == CVideoDecoder::kEndOfStream) {
            decoder_->Rewind();
            time_ = 0.0f;
            if (decoder_->DecodeAt(time_, &upload_, nullptr) == CVideoDecoder::kNewFrame)
                engine_->Texture_CopyTo(upload_, frame_);
        }
    }

private:
    Qel* engine_;
    std::unique_ptr<CVideoDecoder> decoder_;
    HTEXTURE frame_ = nullptr;
    HTEXTURE upload_ = nullptr;
    float time_ = 0.0f;
};

// The video stream alone, below the engine: decoding with or without the conversion into its own buffer.
class StreamPath {
public:
    explicit StreamPath(const std::string& path) { ok_ = stream_.Open(path); }
    bool Ok() const { return ok_; }
    void Restart() {
        stream_.Rewind();
        time_ = 0.0f;
    }
    // One picture a call, starting again at the end like the other paths.
    void Next(bool convert) {
        time_ += 40.0f;
        if (Decode(convert) == CVideoStream::kEndOfStream) {
            stream_.Rewind();
            time_ = 0.0f;
            Decode(convert);
        }
    }

private:
    int Decode(bool convert) {
        return convert ? stream_.DecodeAt(time_, [](const uint32_t*) {})
                       : stream_.DecodeInto(time_, [](CVideoStream&) {});
    }

    CVideoStream stream_;
    float time_ = 0.0f;
    bool ok_ = false;
};

struct Setup {
    Qel_Impl* engine = nullptr;
    std::string path;
    // Every path has a decoder of its own and takes one picture a call, so in each round every path
    // decodes the same pictures as FFmpeg alone: the pictures of a video differ in cost (a key picture
    // costs several others), and paths sharing a decoder would compare different parts of the video.
    std::unique_ptr<EnginePath> enginePath;
    std::unique_ptr<EnginePath> uploadPath;
    std::unique_ptr<RawDecoder> raw;
    // The full reference: its own decoder, and the texture it uploads into (on the engine's context, which
    // this thread keeps current).
    std::unique_ptr<RawDecoder> full;
    unsigned fullTexture = 0;
    std::unique_ptr<StreamPath> stream;
    std::unique_ptr<StreamPath> convertStream;
    bool ok = false;

    Setup() {
        engine = static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION));
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 640);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 480);
        if (!engine->System_Initiate() || !ResolveVideoPath(kVideo, &path))
            return;
        // Movies decode inside the frame loop, whose thread keeps the drawing context current between
        // its calls; the benchmark's thread does the same.
        engine->gfx->device->KeepContextOnThisThread(true);
        enginePath = std::make_unique<EnginePath>(engine, path);
        uploadPath = std::make_unique<EnginePath>(engine, path);
        raw = std::make_unique<RawDecoder>(path);
        full = std::make_unique<RawDecoder>(path);
        stream = std::make_unique<StreamPath>(path);
        convertStream = std::make_unique<StreamPath>(path);
        ok = enginePath->Ok() && uploadPath->Ok() && raw->Ok() && full->Ok() && stream->Ok() &&
             convertStream->Ok();
        if (ok) {
            platform::RenderDeviceLock lock(engine->gfx->device.get());
            glGenTextures(1, &fullTexture);
            glBindTexture(GL_TEXTURE_2D, fullTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, full->Width(), full->Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        }
    }
    ~Setup() {
        if (fullTexture) {
            platform::RenderDeviceLock lock(engine->gfx->device.get());
            glDeleteTextures(1, &fullTexture);
        }
        enginePath.reset();
        uploadPath.reset();
        raw.reset();
        full.reset();
        stream.reset();
        convertStream.reset();
        if (engine->gfx && engine->gfx->device)
            engine->gfx->device->KeepContextOnThisThread(false);
        engine->System_Finish();
        engine->Release();
    }
};

Setup& Fixture() {
    static Setup setup;
    return setup;
}

template <typename Step> double SecondsFor(Step&& step, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Path> double SecondsFor(Path& path, int frames) {
    return SecondsFor([&] { path.Next(); }, frames);
}

void BM_EngineDecodeIntoTexture(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().enginePath->Next();
}

void BM_StreamDecodeOnly(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().stream->Next(false);
}

void BM_StreamDecodeAndConvert(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().convertStream->Next(true);
}

void BM_FullReference(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    platform::RenderDeviceLock lock(Fixture().engine->gfx->device.get());
    for (auto _ : state)
        Fixture().full->Next(Fixture().fullTexture);
}

void BM_EngineDecodeIntoUploadOnly(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().uploadPath->NextWithoutCopy();
}

void BM_EngineCopyIntoDrawnTextureOnly(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().enginePath->CopyOnly();
}

void BM_FfmpegDecodeAlone(benchmark::State& state) {
    if (!Fixture().ok) {
        state.SkipWithError("the demo video did not open");
        return;
    }
    for (auto _ : state)
        Fixture().raw->Next();
}

BENCHMARK(BM_EngineDecodeIntoTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamDecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDecodeIntoUploadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCopyIntoDrawnTextureOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegDecodeAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Setup& setup = Fixture();
    if (!setup.ok) {
        std::printf("video: the demo video %s did not open\n", kVideo);
        return 1;
    }
    // The engine against the full reference, the side that runs first turning from round to round; each
    // stage of the engine's path against FFmpeg alone in the same round, so the lines below say where the
    // time beyond decoding goes: the stream's own decoding, the conversion, the write into the upload
    // texture, and the copy into the drawn texture with its upload.
    std::vector<double> fullRatios, ratios, streamRatios, convertRatios, uploadRatios;
    // The runs above left every path elsewhere in the video: all start again together.
    setup.enginePath->Restart();
    setup.uploadPath->Restart();
    setup.raw->Restart();
    setup.full->Restart();
    setup.stream->Restart();
    setup.convertStream->Restart();
    platform::RenderDevice* device = setup.engine->gfx->device.get();
    auto fullSeconds = [&] {
        platform::RenderDeviceLock lock(device);
        return SecondsFor([&] { setup.full->Next(setup.fullTexture); }, kFramesPerRound);
    };
    for (int round = 0; round < kRounds; ++round) {
        double engineSeconds = 0.0, referenceSeconds = 0.0;
        if (round % 2 == 0) {
            engineSeconds = SecondsFor(*setup.enginePath, kFramesPerRound);
            referenceSeconds = fullSeconds();
        } else {
            referenceSeconds = fullSeconds();
            engineSeconds = SecondsFor(*setup.enginePath, kFramesPerRound);
        }
        double rawSeconds = SecondsFor(*setup.raw, kFramesPerRound);
        fullRatios.push_back(engineSeconds / referenceSeconds);
        ratios.push_back(engineSeconds / rawSeconds);
        streamRatios.push_back(SecondsFor([&] { setup.stream->Next(false); }, kFramesPerRound) / rawSeconds);
        convertRatios.push_back(SecondsFor([&] { setup.convertStream->Next(true); }, kFramesPerRound) /
                                rawSeconds);
        uploadRatios.push_back(SecondsFor([&] { setup.uploadPath->NextWithoutCopy(); }, kFramesPerRound) /
                               rawSeconds);
    }
    std::printf("video stages/decode: stream=%.3f +convert=%.3f +upload texture=%.3f +copy=%.3f\n",
                Median(streamRatios), Median(convertRatios), Median(uploadRatios), Median(ratios));
    std::printf("video: engine/full=%.3f engine/decode=%.3f\n", Median(fullRatios), Median(ratios));
    benchmark::Shutdown();
    return 0;
}
