// Video decoding by time into engine textures: the shared video stream's pictures converted straight into the
// upload texture's pixels, with their alpha from an alpha texture when one is given.
#pragma once

#include "engine/qel.h"
#include "modules/video/video_stream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes the video library's messages, and the refusals of the video stream, to the engine's log: errors
// and warnings always, information only with withInfo (the advanced log). Null stops it; the shell stops it
// before the engine goes.
void RouteVideoMessagesToLog(Qel* engine, bool withInfo);

class CVideoDecoder {
public:
    // Results of DecodeAt.
    static constexpr int kEndOfStream = CVideoStream::kEndOfStream;
    static constexpr int kNoNewFrame = CVideoStream::kNoNewFrame;
    static constexpr int kNewFrame = CVideoStream::kNewFrame;

    // The engine receives the decoded pictures; it must outlive the decoder.
    explicit CVideoDecoder(Qel* engine) : engine_(engine) {}
    CVideoDecoder(const CVideoDecoder&) = delete;
    CVideoDecoder& operator=(const CVideoDecoder&) = delete;

    // A new decoder over the file at a real path, or null when it does not open.
    static CVideoDecoder* Create(const std::string& path, Qel* engine);

    // Opens a real file path; false (and everything closed) when the file has no decodable video.
    bool Open(const std::string& path) { return stream_.Open(path); }
    // Writes every picture whose time has come by timeMs into *uploadTexture (nothing is written without
    // one), taking each pixel's alpha from byte 2 of *alphaTexture's pixels when one is given and at least
    // as large as the frame. When *uploadTexture is null as a picture arrives, makeTextures is called first
    // (it may make it), so nothing of the frame's size is made before a picture has decoded. Results as
    // CVideoStream::DecodeAt.
    int DecodeAt(double timeMs, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture,
                 const std::function<void()>& makeTextures = {});
    void Rewind() { stream_.Rewind(); }
    void Close() { stream_.Close(); }
    void Free() {
        pixels_.clear();
        pixels_.shrink_to_fit();
        stream_.Free();
    }

    bool IsOpened() const { return stream_.IsOpened(); }
    int FrameWidth() const { return stream_.FrameWidth(); }
    int FrameHeight() const { return stream_.FrameHeight(); }
    double FrameRate() const { return stream_.FrameRate(); }
    double NextFrameTime() const { return stream_.NextFrameTime(); }

private:
    void Upload(CVideoStream& stream, HTEXTURE* uploadTexture, HTEXTURE* alphaTexture);

    Qel* engine_;
    CVideoStream stream_;
    // Holds a picture only for an upload texture smaller than the frame.
    std::vector<uint32_t> pixels_;
};
