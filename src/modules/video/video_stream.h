// Decoding a video file by time into 32-bit pictures over FFmpeg, and the resolution of video names inside
// the data root. Shared by the game's movie objects and the video plug-in module.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The folder every video name is resolved in; the program's folder unless set (tests set their own).
void SetVideoDataRoot(const std::string& folder);
std::string GetVideoDataRoot();

// Resolves a video name from the data ("\" read as "/", letter case ignored) to a real file inside the
// data root. Names that are not data paths (platform::IsDataPath: absolute, with "..") are refused.
bool ResolveVideoPath(const std::string& name, std::string* real);

// Videos wider or taller than this are refused when opened: their pictures would take more memory than any
// movie of the game needs.
constexpr int kMaxVideoSide = 4096;
// A stream's own frame rate is used within these bounds; a stream that names none is timed at 25.
constexpr double kMinVideoFrameRate = 1.0;
constexpr double kMaxVideoFrameRate = 1000.0;

// Levels of the messages the video library writes.
enum class VideoLogLevel { Error, Warning, Info };
// Receives each message of the video library as one line without its line end, from any thread.
using VideoLogSink = void (*)(VideoLogLevel level, const char* line);
// Routes the video library's messages (and the stream's own refusals) to the sink; null drops them. The
// library never writes to the terminal once a stream was opened or a sink set. The library's messages go to
// the copy of this code (the program's own, or the video module's) whose sink was set last; a stream opened
// by another copy leaves them there.
void SetVideoLogSink(VideoLogSink sink);

// A movie's clock: the time played, summed in double milliseconds so that frame steps of any length add up
// without drift over hours. Each step is taken in milliseconds as the float frame time gives them (0.04 s
// is 40 ms, not the 39.999999 of its binary fraction).
class CVideoClock {
public:
    void Advance(float seconds) { ms_ += static_cast<double>(seconds * 1000.0f); }
    void Reset(double ms = 0.0) { ms_ = ms; }
    double Ms() const { return ms_; }

private:
    double ms_ = 0.0;
};

// The time picture n of a stream at the rate is due, in milliseconds from its start.
inline double VideoPictureTimeMs(int64_t n, double frameRate) {
    return static_cast<double>(n) * 1000.0 / frameRate;
}

class CVideoStream {
public:
    // Results of DecodeAt.
    static constexpr int kEndOfStream = 0;
    static constexpr int kNoNewFrame = 1;
    static constexpr int kNewFrame = 2;

    // Receives each decoded picture: width x height 32-bit pixels (bytes B, G, R, A), rows without gaps.
    using PictureSink = std::function<void(const uint32_t* pixels)>;
    // Receives each decoded picture before its conversion; it writes the picture where it wants it with
    // ConvertTo, so that the pixels land in their final buffer without a copy.
    using PictureWriter = std::function<void(CVideoStream& stream)>;

    CVideoStream() = default;
    ~CVideoStream();
    CVideoStream(const CVideoStream&) = delete;
    CVideoStream& operator=(const CVideoStream&) = delete;

    // Opens a real file path; false (and everything closed) when the file has no decodable video.
    bool Open(const std::string& path);
    // Hands every picture whose time has come by timeMs to the sink, in order. kNewFrame when a picture
    // was handed over, kNoNewFrame when none was due or complete yet, kEndOfStream at the end of the
    // stream (or when nothing is open).
    int DecodeAt(double timeMs, const PictureSink& sink);
    // As DecodeAt, handing each picture to the writer unconverted.
    int DecodeInto(double timeMs, const PictureWriter& writer);
    // Inside a writer: converts the picture being handed over into width x height 32-bit pixels (bytes B,
    // G, R, A) whose rows start pitch pixels apart (pitch >= width). False outside a writer or when the
    // picture cannot be converted.
    bool ConvertTo(uint32_t* pixels, int pitch);
    // Back to the first picture.
    void Rewind();
    // Closes the file and the codec.
    void Close();
    // Frees the picture buffer, then closes.
    void Free();

    bool IsOpened() const { return opened_; }
    int FrameWidth() const { return frameWidth_; }
    int FrameHeight() const { return frameHeight_; }
    double FrameRate() const { return frameRate_; }
    // When the next picture is due: picture n at n frame lengths, so no rounding piles up.
    double NextFrameTime() const { return VideoPictureTimeMs(picturesShown_, frameRate_); }
    // The last picture converted for a sink (empty before the first).
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

private:
    // The next decoded picture into frame_: 1 a picture, 0 none complete yet, -1 end of stream.
    int ReceivePicture();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    bool opened_ = false;
    bool draining_ = false;
    // frame_ holds a decoded picture that a writer may convert.
    bool pictureReady_ = false;
    double frameRate_ = 0.0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    // Pictures handed over since the start (or the last rewind).
    int64_t picturesShown_ = 0;
    SwsContext* scaler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint32_t> pixels_;
};
