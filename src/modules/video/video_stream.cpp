// Decoding a video file by time into 32-bit pictures, over FFmpeg's current decoding interface.
#include "modules/video/video_stream.h"

#include "modules/video/yuv_convert.h"
#include "platform/data_paths.h"
#include "platform/system.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

std::mutex g_rootMutex;
std::string g_videoRoot;

// A video whose stream gives no usable rate is timed at this one.
constexpr double kFallbackFrameRate = 25.0;

std::atomic<VideoLogSink> g_logSink{nullptr};

// The library keeps one message callback for the whole process, and a process may hold more than one copy
// of this file: a program's own and the video plug-in module's. A probe message, above every level the
// library's own callback prints, tells whether a copy of this routing holds the callback: each copy answers
// it, whatever its sink.
constexpr int kProbeLevel = 0xFF;
constexpr char kProbeName[] = "video message routing probe";
const AVClass kProbeClass = [] {
    AVClass probe{};
    probe.class_name = kProbeName;
    probe.item_name = av_default_item_name;
    probe.version = LIBAVUTIL_VERSION_INT;
    return probe;
}();
struct TRoutingProbe {
    const AVClass* cls = &kProbeClass;
    bool answered = false;
};

bool AnswerProbe(void* source, int level) {
    if (level != kProbeLevel || !source)
        return false;
    const AVClass* cls = *static_cast<const AVClass* const*>(source);
    if (!cls || !cls->class_name || std::strcmp(cls->class_name, kProbeName) != 0)
        return false;
    static_cast<TRoutingProbe*>(source)->answered = true;
    return true;
}

// The video library's messages, each as one line to the sink (the library's default writes to the
// terminal). Verbose and debug messages are dropped before they are formatted.
void RouteLibraryMessage(void* source, int level, const char* format, va_list args) {
    if (AnswerProbe(source, level) || level > AV_LOG_INFO)
        return;
    VideoLogSink sink = g_logSink.load();
    if (!sink)
        return;
    char line[1024];
    int prefix = 1;
    if (av_log_format_line2(source, level, format, args, line, sizeof line, &prefix) < 0)
        return;
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return;
    VideoLogLevel mapped = level <= AV_LOG_ERROR     ? VideoLogLevel::Error
                           : level <= AV_LOG_WARNING ? VideoLogLevel::Warning
                                                     : VideoLogLevel::Info;
    sink(mapped, text.c_str());
}

// Keeps the library off the terminal once a stream opens: the callback is this copy's unless a copy of the
// routing holds it already (one whose sink was set keeps it, so a stream of another copy opened after it
// takes no messages away from it).
void KeepLibraryMessagesRouted() {
    TRoutingProbe probe;
    av_log(&probe, kProbeLevel, "%s", "");
    if (!probe.answered)
        av_log_set_callback(&RouteLibraryMessage);
}

void LogStreamLine(VideoLogLevel level, const std::string& text) {
    if (VideoLogSink sink = g_logSink.load())
        sink(level, text.c_str());
}

// The rate a stream's pictures are timed at: its own, within the bounds; 25 when it names none.
double BoundedFrameRate(double rate) {
    if (!(rate > 0.0) || !std::isfinite(rate))
        return kFallbackFrameRate;
    return std::clamp(rate, kMinVideoFrameRate, kMaxVideoFrameRate);
}

bool TooLarge(int width, int height) {
    return width > kMaxVideoSide || height > kMaxVideoSide;
}

// True (with a log line) when a video stream of the file declares a picture beyond the bound.
bool RefuseLargeStreams(const AVFormatContext* format, const std::string& path) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* codec = format->streams[i]->codecpar;
        if (codec->codec_type != AVMEDIA_TYPE_VIDEO || !TooLarge(codec->width, codec->height))
            continue;
        LogStreamLine(VideoLogLevel::Error, "Video larger than " + std::to_string(kMaxVideoSide) + "x" +
                                                std::to_string(kMaxVideoSide) + " refused (" +
                                                std::to_string(codec->width) + "x" +
                                                std::to_string(codec->height) + "): " + path);
        return true;
    }
    return false;
}

} // namespace

void SetVideoLogSink(VideoLogSink sink) {
    g_logSink.store(sink);
    // The copy whose sink is set takes the library's messages, whichever copy held them before.
    av_log_set_callback(&RouteLibraryMessage);
}

void SetVideoDataRoot(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    g_videoRoot = folder;
    if (!g_videoRoot.empty() && g_videoRoot.back() != '/')
        g_videoRoot += '/';
}

std::string GetVideoDataRoot() {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    return g_videoRoot.empty() ? platform::ProgramFolder() : g_videoRoot;
}

bool ResolveVideoPath(const std::string& name, std::string* real) {
    if (!platform::IsDataPath(name))
        return false;
    const std::string full = GetVideoDataRoot() + platform::NormalizeSeparators(name);
    std::string found;
    std::error_code error;
    if (!platform::FindDataPath(full, &found) || !std::filesystem::is_regular_file(found, error))
        return false;
    if (real)
        *real = found;
    return true;
}

CVideoStream::~CVideoStream() {
    Free();
}

bool CVideoStream::Open(const std::string& path) {
    Close();
    KeepLibraryMessagesRouted();
    // Only plain files are read: no other protocol of the library may be reached through a name.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    std::string url = "file:" + path;
    int result = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result != 0) {
        format_ = nullptr;
        return false;
    }
    // The size a header declares is checked before the library decodes anything to learn more.
    if (RefuseLargeStreams(format_, path)) {
        Close();
        return false;
    }
    if (avformat_find_stream_info(format_, nullptr) < 0 || RefuseLargeStreams(format_, path)) {
        Close();
        return false;
    }
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        AVMediaType type = format_->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && videoStream_ < 0)
            videoStream_ = static_cast<int>(i);
        else if (type == AVMEDIA_TYPE_AUDIO && audioStream_ < 0)
            audioStream_ = static_cast<int>(i);
    }
    if (videoStream_ < 0) {
        Close();
        return false;
    }
    AVStream* stream = format_->streams[videoStream_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    video_ = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!video_ || avcodec_parameters_to_context(video_, stream->codecpar) < 0) {
        Close();
        return false;
    }
    // Pictures that grow past the bound in the stream are refused by the decoder itself.
    video_->max_pixels = static_cast<int64_t>(kMaxVideoSide) * kMaxVideoSide;
    if (avcodec_open2(video_, codec, nullptr) < 0 || video_->width <= 0 || video_->height <= 0 ||
        TooLarge(video_->width, video_->height)) {
        Close();
        return false;
    }
    frameWidth_ = video_->width;
    frameHeight_ = video_->height;
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    frameRate_ = BoundedFrameRate(rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) {
        Close();
        return false;
    }
    opened_ = true;
    draining_ = false;
    picturesShown_ = 0;
    return true;
}

int CVideoStream::ReceivePicture() {
    for (;;) {
        int result = avcodec_receive_frame(video_, frame_);
        if (result == 0)
            return 1;
        if (result != AVERROR(EAGAIN))
            return -1; // the end, or a stream the decoder cannot go on with
        if (draining_)
            return -1;
        result = av_read_frame(format_, packet_);
        if (result < 0) {
            // End of the file: pictures the decoder still holds come out before the end is reported.
            draining_ = true;
            avcodec_send_packet(video_, nullptr);
            continue;
        }
        if (packet_->stream_index != videoStream_) {
            av_packet_unref(packet_);
            continue;
        }
        result = avcodec_send_packet(video_, packet_);
        av_packet_unref(packet_);
        if (result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA)
            return -1;
        // A damaged packet is dropped like one that completes no picture.
        result = avcodec_receive_frame(video_, frame_);
        if (result == 0)
            return 1;
        if (result != AVERROR(EAGAIN))
            return -1;
        return 0;
    }
}

bool CVideoStream::ConvertTo(uint32_t* pixels, int pitch) {
    if (!pictureReady_ || !pixels || pitch < frameWidth_)
        return false;
    auto* out = reinterpret_cast<uint8_t*>(pixels);
    if (frame_->format == AV_PIX_FMT_YUV420P && frame_->width == frameWidth_ &&
        frame_->height == frameHeight_) {
        // The common case, 4:2:0 at the opened size: libyuv's conversion (BT.601, limited range, as
        // libswscale's default) writes the ARGB words about a third faster than libswscale's, and its
        // pixels computed on 512-bit registers, where the processor has them, in two thirds of its time.
        return ConvertI420ToArgb(frame_->data[0], frame_->linesize[0], frame_->data[1], frame_->linesize[1],
                                 frame_->data[2], frame_->linesize[2], pixels, pitch, frameWidth_,
                                 frameHeight_);
    }
    // Any other layout, and a stream that changed size, which is scaled to the opened size so buffers and
    // textures always match. At the same size libswscale takes its unscaled conversion, which the scaling
    // flags do not change (only accurate rounding would leave its SIMD path).
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                   static_cast<AVPixelFormat>(frame_->format), frameWidth_, frameHeight_,
                                   AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler_)
        return false;
    uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
    int strides[4] = {pitch * 4, 0, 0, 0};
    return sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) > 0;
}

int CVideoStream::DecodeAt(double timeMs, const PictureSink& sink) {
    return DecodeInto(timeMs, [&](CVideoStream& stream) {
        // The buffer is made once, at the first picture a sink asks for.
        if (pixels_.size() != static_cast<size_t>(frameWidth_) * frameHeight_)
            pixels_.assign(static_cast<size_t>(frameWidth_) * frameHeight_, 0u);
        stream.ConvertTo(pixels_.data(), frameWidth_);
        if (sink)
            sink(pixels_.data());
    });
}

int CVideoStream::DecodeInto(double timeMs, const PictureWriter& writer) {
    if (!opened_ || videoStream_ < 0 || !format_ || !frame_)
        return kEndOfStream;
    if (NextFrameTime() > timeMs)
        return kNoNewFrame;
    bool written = false;
    for (;;) {
        int picture = ReceivePicture();
        if (picture < 0)
            return kEndOfStream;
        if (picture == 0)
            return written ? kNewFrame : kNoNewFrame;
        if (writer) {
            pictureReady_ = true;
            writer(*this);
            pictureReady_ = false;
        }
        av_frame_unref(frame_);
        written = true;
        ++picturesShown_;
        if (timeMs < NextFrameTime())
            return kNewFrame;
        // Behind the clock: every picture decoded while catching up is converted and written too.
    }
}

void CVideoStream::Rewind() {
    picturesShown_ = 0;
    if (!format_ || videoStream_ < 0)
        return;
    av_seek_frame(format_, videoStream_, 0, AVSEEK_FLAG_BACKWARD);
    if (video_)
        avcodec_flush_buffers(video_);
    draining_ = false;
}

void CVideoStream::Close() {
    opened_ = false;
    draining_ = false;
    if (video_)
        avcodec_free_context(&video_);
    if (scaler_) {
        sws_freeContext(scaler_);
        scaler_ = nullptr;
    }
    if (format_)
        avformat_close_input(&format_);
    if (frame_)
        av_frame_free(&frame_);
    if (packet_)
        av_packet_free(&packet_);
    videoStream_ = -1;
    audioStream_ = -1;
}

void CVideoStream::Free() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    Close();
}
