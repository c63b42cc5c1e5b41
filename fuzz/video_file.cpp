// Videos: a movie file opened as the movie objects and the video module open theirs (the container, the
// video stream's codec), and its first pictures decoded and converted to 32-bit pixels.
// Properties: an opened video has a picture size within kMaxVideoSide on each side and a frame rate above
// zero; every picture handed over holds exactly width x height pixels; the picture times never go back.
#include "fuzz_support.h"
#include "modules/video/video_stream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetVideoLogSink([](VideoLogLevel, const char*) {});
        return true;
    }();
    (void)quiet;
    const std::string& path = fuzz::ScratchFile(data, size);
    CVideoStream stream;
    if (!stream.Open(path))
        return 0;
    FUZZ_CHECK(stream.FrameWidth() > 0 && stream.FrameWidth() <= kMaxVideoSide);
    FUZZ_CHECK(stream.FrameHeight() > 0 && stream.FrameHeight() <= kMaxVideoSide);
    FUZZ_CHECK(stream.FrameRate() > 0.0);
    const size_t pixels =
        static_cast<size_t>(stream.FrameWidth()) * static_cast<size_t>(stream.FrameHeight());
    double previous = 0.0;
    for (int picture = 0; picture < 8; ++picture) {
        const double due = stream.NextFrameTime();
        FUZZ_CHECK(due >= previous);
        previous = due;
        const int result =
            stream.DecodeAt(due, [&](const uint32_t*) { FUZZ_CHECK(stream.Pixels().size() == pixels); });
        if (result == CVideoStream::kEndOfStream)
            break;
    }
    stream.Free();
    return 0;
}
