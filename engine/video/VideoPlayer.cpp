#include "engine/video/VideoPlayer.h"

#include <filesystem>
#include <system_error>

#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"

namespace Engine {

void VideoPlayer::Reflect(FieldList& f) {
    f.Field("m_source", &VideoPlayer::m_source)
        .Field("m_playOnAwake", &VideoPlayer::m_playOnAwake)
        .Field("m_isLooping", &VideoPlayer::m_isLooping);
}

ENGINE_REGISTER_COMPONENT(VideoPlayer, "VideoPlayer");

void VideoPlayer::SetSource(std::string path) {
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

void VideoPlayer::Prepare() {
    std::error_code ec;
    if (m_source.empty()) {
        m_prepareError = "video player has no source file";
    } else if (!std::filesystem::is_regular_file(m_source, ec)) {
        m_prepareError = "video file not found: " + m_source;
    } else {
        m_prepareError = "video not prepared: this build has no video decoder (" + m_source + ")";
    }
    Log::Warning(m_prepareError);
    ErrorReceived.Invoke(this, m_prepareError);
}

void VideoPlayer::Play() {
    // Nothing is prepared, so there is nothing to show; the reason was reported by Prepare.
    if (m_prepareError.empty()) Prepare();
}

void VideoPlayer::Stop() {}

void VideoPlayer::Start() {
    if (m_playOnAwake) Play();
}

}  // namespace Engine
