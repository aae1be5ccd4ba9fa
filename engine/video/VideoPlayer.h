#pragma once
// Plays a video file into a texture. This build carries no video decoder library, so the
// player is an honest stand-in: Prepare() never succeeds, it reports why (ErrorReceived and
// PrepareError()), and Play() shows nothing. Callers that wait for IsPrepared() with a time
// limit therefore fall back to their still image, which is what they do on a device whose
// decoder rejects a file. Swapping in a decoder changes this file only.

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Engine {

class FieldList;

class VideoPlayer : public Behaviour {
public:
    enum class AudioOutputMode { None, AudioSource, Direct };

    static void Reflect(FieldList& f);

    /// False in this build: no file can be decoded.
    static bool IsDecoderAvailable() { return false; }

    /// The file to play (a path on disk). Changing it drops any preparation.
    void SetSource(std::string path);
    const std::string& Source() const { return m_source; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetLooping(bool loop) { m_isLooping = loop; }
    bool IsLooping() const { return m_isLooping; }
    void SetAudioOutputMode(AudioOutputMode mode) { m_audioOutputMode = mode; }
    AudioOutputMode GetAudioOutputMode() const { return m_audioOutputMode; }
    /// Switches one audio track of the file on or off (kept for when a decoder plays it).
    void EnableAudioTrack(int track, bool enabled);
    bool IsAudioTrackEnabled(int track) const;

    /// Starts preparing the source. Here it fails at once: IsPrepared() stays false,
    /// PrepareError() says why and ErrorReceived is raised with the same text.
    void Prepare();
    bool IsPrepared() const { return false; }
    /// Why the last Prepare() failed; empty before any Prepare().
    const std::string& PrepareError() const { return m_prepareError; }
    /// Plays once prepared; without preparation (always, here) nothing plays.
    void Play();
    void Pause() {}
    void Stop();
    bool IsPlaying() const { return false; }

    /// Frames in the file and the frame shown; 0 and -1 while nothing is prepared.
    long FrameCount() const { return 0; }
    long Frame() const { return -1; }
    double FrameRate() const { return 0.0; }
    /// The texture the frames are drawn into; none while nothing is prepared.
    std::shared_ptr<Texture2D> Texture() const { return nullptr; }

    /// Raised with the player and the reason when preparing or playing fails.
    Event<VideoPlayer*, const std::string&> ErrorReceived;

    void Start() override;

private:
    std::string m_source;
    bool m_playOnAwake = false;
    bool m_isLooping = false;
    AudioOutputMode m_audioOutputMode = AudioOutputMode::AudioSource;
    unsigned m_disabledTracks = 0;  // bit per track 0..31
    std::string m_prepareError;
};

}  // namespace Engine
