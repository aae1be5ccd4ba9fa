#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>
#include <mutex>

namespace Engine {

namespace {

// House-ad videos are downloaded files: only local files in the two containers and the codecs
// ads are made in reach the demuxer and decoder, so a crafted playlist cannot make it fetch URLs
// or read other files, and rarely used parsers are never exercised.
constexpr const char* FORMAT_WHITELIST = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* CODEC_WHITELIST = "h264,hevc,vp8,vp9,av1,mpeg4";
// Larger frames are refused before any buffer is sized from the file's header.
constexpr int MAX_SIDE = 4096;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietLibraryLog() {
    // The player reports its own errors; the library's console chatter about damaged data would
    // only repeat them.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    bool flushing = false;  // the demuxer is at its end and the decoder is draining

    ~Impl() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
    QuietLibraryLog();
    auto impl = std::make_unique<Impl>();
    impl->format = avformat_alloc_context();
    if (!impl->format) {
        error = "out of memory opening " + path;
        return nullptr;
    }
    impl->format->format_whitelist = av_strdup(FORMAT_WHITELIST);
    impl->format->codec_whitelist = av_strdup(CODEC_WHITELIST);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&impl->format, path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        impl->format = nullptr;
        error = "video file " + path + " cannot be opened (" + AvError(rc) +
                "): it must be an MP4 or WebM file";
        return nullptr;
    }
    if ((rc = avformat_find_stream_info(impl->format, nullptr)) < 0) {
        error = "video file " + path + " is damaged: " + AvError(rc);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (impl->stream < 0 || !codec) {
        error =
            "video file " + path +
            (impl->stream == AVERROR_DECODER_NOT_FOUND ? " uses a codec this build cannot decode"
                                                       : " has no video stream");
        return nullptr;
    }
    AVStream* stream = impl->format->streams[impl->stream];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > MAX_SIDE || par->height > MAX_SIDE) {
        error = "video file " + path + " has an unsupported frame size " +
                std::to_string(par->width) + "x" + std::to_string(par->height);
        return nullptr;
    }
    impl->codec = avcodec_alloc_context3(codec);
    if (!impl->codec || avcodec_parameters_to_context(impl->codec, par) < 0) {
        error = "video file " + path + ": the decoder cannot be set up";
        return nullptr;
    }
    // One thread: ad clips are small, and frames are decoded a few at a time on the frame clock.
    impl->codec->thread_count = 1;
    if ((rc = avcodec_open2(impl->codec, codec, nullptr)) < 0) {
        error = "video file " + path + ": the " + codec->name + " decoder refused it (" +
                AvError(rc) + ")";
        return nullptr;
    }
    impl->frame = av_frame_alloc();
    impl->packet = av_packet_alloc();
    if (!impl->frame || !impl->packet) {
        error = "out of memory opening " + path;
        return nullptr;
    }

    // Count the frames from the packets of the stream (containers do not all record it), then go
    // back to the start.
    long packets = 0;
    while ((rc = av_read_frame(impl->format, impl->packet)) >= 0) {
        if (impl->packet->stream_index == impl->stream) ++packets;
        av_packet_unref(impl->packet);
    }
    if (rc != AVERROR_EOF) {
        error = "video file " + path + " is damaged: " + AvError(rc);
        return nullptr;
    }

    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(impl)));
    decoder->m_frameCount = packets;
    decoder->m_width = par->width;
    decoder->m_height = par->height;
    AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    decoder->m_frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    if (!(decoder->m_frameRate > 0.0 && decoder->m_frameRate < 1000.0)) {
        decoder->m_frameRate = 30.0;  // no usable rate in the file: the common rate of ad clips
    }
    std::string why;
    if (!decoder->Rewind(why)) {
        error = "video file " + path + ": " + why;
        return nullptr;
    }
    return decoder;
}

bool VideoDecoder::DecodeOne(std::string& error) {
    Impl& d = *m_impl;
    for (;;) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        if (rc == 0) return true;
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            error = "decoding failed: " + AvError(rc);
            return false;
        }
        if (d.flushing) return false;
        rc = av_read_frame(d.format, d.packet);
        if (rc < 0) {
            // End of the file, or a damaged tail: drain what the decoder still holds.
            d.flushing = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            // A damaged packet is dropped and decoding carries on with the next one.
            avcodec_send_packet(d.codec, d.packet);
        }
        av_packet_unref(d.packet);
    }
}

bool VideoDecoder::Next(std::string& error) {
    error.clear();
    if (!DecodeOne(error)) return false;
    ++m_frameIndex;
    return true;
}

bool VideoDecoder::Rewind(std::string& error) {
    Impl& d = *m_impl;
    int rc = av_seek_frame(d.format, d.stream,
                           d.format->streams[d.stream]->start_time == AV_NOPTS_VALUE
                               ? 0
                               : d.format->streams[d.stream]->start_time,
                           AVSEEK_FLAG_BACKWARD);
    if (rc < 0) rc = avformat_seek_file(d.format, -1, INT64_MIN, 0, 0, 0);
    if (rc < 0) {
        error = "cannot return to the first frame (" + AvError(rc) + ")";
        return false;
    }
    avcodec_flush_buffers(d.codec);
    d.flushing = false;
    m_frameIndex = -1;
    if (!Next(error)) {
        if (error.empty()) error = "no frame could be decoded";
        return false;
    }
    return true;
}

bool VideoDecoder::ConvertFrame(std::vector<std::uint8_t>& rgba, std::string& error) {
    Impl& d = *m_impl;
    const AVFrame* f = d.frame;
    // A stream that changes its frame size mid-way is scaled back to the size it started with.
    d.scaler = sws_getCachedContext(d.scaler, f->width, f->height,
                                    static_cast<AVPixelFormat>(f->format), m_width, m_height,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        error = "the frame's pixel format cannot be converted";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    rgba.resize(row * static_cast<std::size_t>(m_height));
    // Written bottom row first, as textures keep them: the destination starts at the last row
    // and walks upwards.
    std::uint8_t* dst[4] = {rgba.data() + row * static_cast<std::size_t>(m_height - 1), nullptr,
                            nullptr, nullptr};
    int dstStride[4] = {-static_cast<int>(row), 0, 0, 0};
    const int rows = sws_scale(d.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
    if (rows != m_height) {
        error = "the frame could not be converted";
        return false;
    }
    return true;
}

}  // namespace Engine
