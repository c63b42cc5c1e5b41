// Writing small videos with libavcodec: pictures made by a function, encoded and muxed by extension.
#include "video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

// Owns the libav objects of one video, so that each early return in WriteVideo releases whatever
// exists by then. The stream is the exception: it belongs to the format context and is freed with
// it.
struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    AVStream* stream = nullptr;
    bool headerWritten = false;

    // Members not yet created are still null, which the av free calls accept. The output file is
    // closed before the format context, because freeing the context does not close pb.
    ~Writer() {
        if (scaler)
            sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Hands the encoder one picture, or null to end the stream, then writes out each packet that
    // is ready. Emptying the encoder every time leaves it able to accept the next picture. After a
    // flush it takes no more.
    bool Drain(bool flush) {
        if (avcodec_send_frame(codec, flush ? nullptr : frame) < 0)
            return false;
        for (;;) {
            int result = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another picture first, EOF that a flush has delivered
            // everything; both are normal ends.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            // Packets count in codec ticks, but the muxer may have picked another stream time base
            // while writing the header. At 25 fps, picture 3 is tick 3 of 1/25 s; in a 1/1000 base
            // it becomes 120.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

bool Fail(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    return false;
}

// An encoder without a format list gets YUV420P; one whose list lacks BGRA gets its first entry.
AVPixelFormat ChooseFormat(const AVCodec* codec) {
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    // Keep the pictures as they are when the encoder takes 32-bit BGRA pixels.
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == AV_PIX_FMT_BGRA)
            return *f;
    return codec->pix_fmts[0];
}

} // namespace

bool WriteVideo(const std::string& path, const VideoSpec& spec, const VideoPixelFunc& pixel,
                std::string* error) {
    if (spec.width <= 0 || spec.height <= 0 || spec.fps <= 0 || spec.fpsBase <= 0 || spec.frames <= 0)
        return Fail(error, "bad video size");
    Writer w;
    if (avformat_alloc_output_context2(&w.format, nullptr, nullptr, path.c_str()) < 0 || !w.format)
        return Fail(error, "no container for " + path);
    const AVCodec* encoder = avcodec_find_encoder_by_name(spec.codec.c_str());
    if (!encoder)
        return Fail(error, "no encoder " + spec.codec);
    w.stream = avformat_new_stream(w.format, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    if (!w.stream || !w.codec)
        return Fail(error, "out of memory");
    w.codec->width = spec.width;
    w.codec->height = spec.height;
    // One tick lasts one picture, so the picture number can serve as the timestamp: 30000 / 1001
    // fps gives ticks of 1001/30000 s.
    w.codec->time_base = AVRational{spec.fpsBase, spec.fps};
    w.codec->framerate = AVRational{spec.fps, spec.fpsBase};
    w.codec->pix_fmt = ChooseFormat(encoder);
    w.codec->gop_size = 12;
    w.codec->max_b_frames = 0;
    if (spec.bitRate > 0)
        w.codec->bit_rate = spec.bitRate;
    // Such containers keep the codec headers once, outside the packets. The flag has to be set
    // before the encoder opens.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER)
        w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.codec, encoder, nullptr) < 0)
        return Fail(error, "encoder does not open");
    // Copied only after opening, since that is when the encoder fills in its header data, and
    // before the container header that needs it.
    if (avcodec_parameters_from_context(w.stream->codecpar, w.codec) < 0)
        return Fail(error, "stream parameters");
    w.stream->time_base = w.codec->time_base;
    w.stream->avg_frame_rate = AVRational{spec.fps, spec.fpsBase};
    if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return Fail(error, "cannot write " + path);
    if (avformat_write_header(w.format, nullptr) < 0)
        return Fail(error, "container header");
    w.headerWritten = true;
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (!w.frame || !w.packet)
        return Fail(error, "out of memory");
    w.frame->format = w.codec->pix_fmt;
    w.frame->width = spec.width;
    w.frame->height = spec.height;
    if (av_frame_get_buffer(w.frame, 0) < 0)
        return Fail(error, "frame buffer");
    w.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height,
                              w.codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    if (!w.scaler)
        return Fail(error, "pixel conversion");
    std::vector<uint32_t> picture(static_cast<size_t>(spec.width) * spec.height);
    for (int n = 0; n < spec.frames; ++n) {
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                picture[static_cast<size_t>(y) * spec.width + x] = pixel(n, x, y) | 0xFF000000u;
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame its own copy before it is overwritten.
        if (av_frame_make_writable(w.frame) < 0)
            return Fail(error, "frame buffer");
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(picture.data())};
        int strides[1] = {spec.width * 4};
        sws_scale(w.scaler, planes, strides, 0, spec.height, w.frame->data, w.frame->linesize);
        w.frame->pts = n;
        if (!w.Drain(false))
            return Fail(error, "encoding");
    }
    // Pictures still held in the encoder must be written before the trailer closes the container.
    if (!w.Drain(true))
        return Fail(error, "encoding");
    if (av_write_trailer(w.format) < 0)
        return Fail(error, "container trailer");
    return true;
}
