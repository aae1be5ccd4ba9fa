#pragma once
// One opened video file on FFmpeg: its video stream's decoder, the frame just decoded and its
// conversion to RGBA. Not thread-safe; one thread at a time (the player opens it on a worker and
// then hands it to the main thread).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class VideoDecoder {
public:
    /// Opens `path`, counts the frames of its video stream and decodes the first one. None when
    /// the file cannot be opened, is not an MP4/QuickTime or Matroska/WebM file, has no video
    /// stream, uses a codec outside the allowed set or yields no frame; `error` says why.
    static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Decodes the next frame. False at the end of the stream (error empty) or when decoding
    /// failed for good (error set); damaged packets that the decoder skips do not end it.
    bool Next(std::string& error);
    /// Back to the first frame, decoded again. False with `error` when the file cannot seek.
    bool Rewind(std::string& error);
    /// Index of the frame last decoded (0 after Open and Rewind).
    long FrameIndex() const { return m_frameIndex; }
    long FrameCount() const { return m_frameCount; }
    double FrameRate() const { return m_frameRate; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// The frame last decoded as RGBA, rows bottom to top (as Texture2D keeps them).
    bool ConvertFrame(std::vector<std::uint8_t>& rgba, std::string& error);

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    bool DecodeOne(std::string& error);

    std::unique_ptr<Impl> m_impl;
    long m_frameIndex = -1;
    long m_frameCount = 0;
    double m_frameRate = 0.0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Engine
