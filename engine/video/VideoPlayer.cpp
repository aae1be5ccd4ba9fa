#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/io/Threads.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

// What the worker hands to the main thread; read only after the task reports finished.
struct VideoPlayer::PrepareJob {
    std::string path;
    std::unique_ptr<VideoDecoder> decoder;
    std::vector<std::uint8_t> firstFrame;
    std::string error;
};

void VideoPlayer::Reflect(FieldList& f) {
    f.Field("m_source", &VideoPlayer::m_source)
        .Field("m_playOnAwake", &VideoPlayer::m_playOnAwake)
        .Field("m_isLooping", &VideoPlayer::m_isLooping);
}

ENGINE_REGISTER_COMPONENT(VideoPlayer, "VideoPlayer");

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetSource(std::string path) {
    if (path == m_source) return;
    Stop();
    m_source = std::move(path);
    m_prepareError.clear();
}

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
    if (track < 0 || track >= 32) return;
    if (enabled) {
        m_disabledTracks &= ~(1u << track);
    } else {
        m_disabledTracks |= 1u << track;
    }
}

bool VideoPlayer::IsAudioTrackEnabled(int track) const {
    if (track < 0 || track >= 32) return false;
    return (m_disabledTracks & (1u << track)) == 0;
}

long VideoPlayer::FrameCount() const {
    return m_decoder ? m_decoder->FrameCount() : 0;
}
long VideoPlayer::Frame() const {
    return m_decoder ? m_decoder->FrameIndex() : -1;
}
double VideoPlayer::FrameRate() const {
    return m_decoder ? m_decoder->FrameRate() : 0.0;
}
int VideoPlayer::Width() const {
    return m_decoder ? m_decoder->Width() : 0;
}
int VideoPlayer::Height() const {
    return m_decoder ? m_decoder->Height() : 0;
}

void VideoPlayer::Fail(std::string reason) {
    m_prepareError = std::move(reason);
    m_playing = false;
    Log::Warning(m_prepareError);
    ErrorReceived.Invoke(this, m_prepareError);
}

void VideoPlayer::Prepare() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_decoder || m_prepareTask) return;
    m_prepareError.clear();
    std::error_code ec;
    if (m_source.empty()) {
        Fail("video player has no source file");
        return;
    }
    if (!std::filesystem::is_regular_file(m_source, ec)) {
        Fail("video file not found: " + m_source);
        return;
    }
    auto job = std::make_shared<PrepareJob>();
    job->path = m_source;
    m_prepareJob = job;
    // The job is shared with the worker, so a player destroyed or stopped meanwhile leaves the
    // worker a live job to finish into; the main thread never sees it again.
    m_prepareTask = std::make_unique<WorkerTask>([job] {
        job->decoder = VideoDecoder::Open(job->path, job->error);
        if (job->decoder && !job->decoder->ConvertFrame(job->firstFrame, job->error)) {
            job->error = "video file " + job->path + ": " + job->error;
            job->decoder.reset();
        }
    });
}

void VideoPlayer::TakePreparedDecoder() {
    std::shared_ptr<PrepareJob> job = std::move(m_prepareJob);
    const bool ran = m_prepareTask->Succeeded();
    const std::string thrown = m_prepareTask->Error();
    m_prepareTask.reset();
    if (!ran || !job->decoder) {
        Fail(!job->error.empty() ? job->error
                                 : "video file " + job->path + " could not be prepared: " + thrown);
        return;
    }
    m_decoder = std::move(job->decoder);
    m_texture = std::make_shared<Texture2D>(m_decoder->Width(), m_decoder->Height(),
                                            std::move(job->firstFrame), "video:" + job->path);
    m_clock = 0.0;
    PrepareCompleted.Invoke(this);
}

void VideoPlayer::Play() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (m_decoder && m_atEnd) {
        std::string error;
        if (!m_decoder->Rewind(error)) {
            FailDecoding(error);
            return;
        }
        m_atEnd = false;
        m_clock = 0.0;
        ShowDecodedFrame();
        if (!m_decoder) return;
    }
    m_playing = true;
    if (!m_decoder) Prepare();  // a failure here clears m_playing again
}

void VideoPlayer::Pause() {
    m_playing = false;
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_prepareTask.reset();
    m_prepareJob.reset();
    m_decoder.reset();
    m_texture.reset();
    m_clock = 0.0;
    m_atEnd = false;
}

void VideoPlayer::Start() {
    if (m_playOnAwake) Play();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Update() {
    if (m_prepareTask) {
        // The frame that sees the preparation finished shows the first frame; the clock starts
        // with the next one.
        if (m_prepareTask->IsFinished()) TakePreparedDecoder();
        return;
    }
    if (m_decoder && m_playing) Advance(Time::UnscaledDeltaTime());
}

void VideoPlayer::FailDecoding(const std::string& error) {
    const std::string source = m_source;
    Stop();
    Fail("video file " + source + ": " + error);
}

void VideoPlayer::Advance(double seconds) {
    if (!(seconds > 0.0)) return;
    m_clock += seconds;
    const double rate = m_decoder->FrameRate();
    // The frame due now; the small allowance keeps a clock that lands on a frame's start time
    // (60 steps of 1/60 s for frame 24 of a 24 fps clip) from showing the one before it.
    const long due = static_cast<long>(std::floor(m_clock * rate + 1e-6));
    const long before = m_decoder->FrameIndex();
    std::string error;
    while (m_decoder->FrameIndex() < due) {
        if (m_decoder->Next(error)) continue;
        if (!error.empty()) {
            FailDecoding(error);
            return;
        }
        // Past the last frame.
        LoopPointReached.Invoke(this);
        if (!m_decoder) return;  // a handler stopped the player
        if (!m_isLooping) {
            // The last frame stays; the next Play starts over from the first.
            m_playing = false;
            m_atEnd = true;
            break;
        }
        if (!m_decoder->Rewind(error)) {
            FailDecoding(error);
            return;
        }
        m_clock = 0.0;
        break;
    }
    if (m_decoder->FrameIndex() != before) ShowDecodedFrame();
}

void VideoPlayer::ShowDecodedFrame() {
    std::vector<std::uint8_t> pixels;
    std::string error;
    if (!m_decoder->ConvertFrame(pixels, error)) {
        FailDecoding(error);
        return;
    }
    m_texture->SetPixels(std::move(pixels));
}

}  // namespace Engine
