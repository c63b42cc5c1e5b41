// Writing small videos with libavcodec: test fixtures and the demo's movies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct VideoSpec {
    int width = 64;
    int height = 64;
    int fps = 25;
    // The rate is fps / fpsBase pictures per second (30000 / 1001 for the 29.97 of television).
    int fpsBase = 1;
    int frames = 10;
    // An encoder name of libavcodec: "huffyuv" keeps colours exact, "mpeg4" is small.
    std::string codec = "huffyuv";
    // Bits per second for lossy encoders (0: the encoder's own choice).
    int64_t bitRate = 0;
};

// The colour (0xAARRGGBB; alpha is not stored) of pixel (x, y) of picture number frame.
using VideoPixelFunc = std::function<uint32_t(int frame, int x, int y)>;

// Writes the video; the container follows the file's extension (".avi"). False with a reason in error.
bool WriteVideo(const std::string& path, const VideoSpec& spec, const VideoPixelFunc& pixel,
                std::string* error = nullptr);
