// Decoding the demo's 640 x 480, 25 fps intro into the engine texture (decode, conversion to 32-bit
// pixels in the upload texture and copy into the drawn texture) against FFmpeg decoding the same pictures
// alone, both with the decoder's default single thread. The two run interleaved in rounds of one second of
// video; the median of the per-round ratios is printed last as "video: engine/decode=R".
#include "bench_support.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "media/video_decoder.h"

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
    // Decodes the next picture.
    void Next() {
        for (;;) {
            if (avcodec_receive_frame(codec_, frame_) == 0) {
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

private:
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
        stream = std::make_unique<StreamPath>(path);
        convertStream = std::make_unique<StreamPath>(path);
        ok = enginePath->Ok() && uploadPath->Ok() && raw->Ok() && stream->Ok() && convertStream->Ok();
    }
    ~Setup() {
        enginePath.reset();
        uploadPath.reset();
        raw.reset();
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
    // Each stage of the engine's path against FFmpeg alone in the same round, so the lines below say
    // where the time beyond decoding goes: the stream's own decoding, the conversion, the write into the
    // upload texture, and the copy into the drawn texture with its upload.
    std::vector<double> ratios, streamRatios, convertRatios, uploadRatios;
    // The runs above left every path elsewhere in the video: all start again together.
    setup.enginePath->Restart();
    setup.uploadPath->Restart();
    setup.raw->Restart();
    setup.stream->Restart();
    setup.convertStream->Restart();
    for (int round = 0; round < kRounds; ++round) {
        double engineSeconds = SecondsFor(*setup.enginePath, kFramesPerRound);
        double rawSeconds = SecondsFor(*setup.raw, kFramesPerRound);
        ratios.push_back(engineSeconds / rawSeconds);
        streamRatios.push_back(SecondsFor([&] { setup.stream->Next(false); }, kFramesPerRound) / rawSeconds);
        convertRatios.push_back(SecondsFor([&] { setup.convertStream->Next(true); }, kFramesPerRound) /
                                rawSeconds);
        uploadRatios.push_back(SecondsFor([&] { setup.uploadPath->NextWithoutCopy(); }, kFramesPerRound) /
                               rawSeconds);
    }
    std::printf("video stages/decode: stream=%.3f +convert=%.3f +upload texture=%.3f +copy=%.3f\n",
                Median(streamRatios), Median(convertRatios), Median(uploadRatios), Median(ratios));
    std::printf("video: engine/decode=%.3f\n", Median(ratios));
    benchmark::Shutdown();
    return 0;
}
