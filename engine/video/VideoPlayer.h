#pragma once
// Plays a video file into a texture, without sound, on FFmpeg's libraries.
//
// Prepare() opens the file on a worker thread: it checks the container and the video stream,
// counts the frames and decodes the first one. The main thread takes the result over in the
// player's Update, so IsPrepared() turns true at a frame boundary; a file that cannot be opened
// or decoded reports why instead (PrepareError() and ErrorReceived), and callers fall back to
// their still image. Once playing, each Update advances the player's clock by the frame's
// unscaled time and decodes up to the frame due at that time into Texture(), so the video keeps
// its own speed whatever the frame rate and also while the game's time scale is 0.
//
// Audio is never decoded: house ads play muted. The audio output mode and track switches are kept
// for the callers that configure them.

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Engine {

class FieldList;
class VideoDecoder;
class WorkerTask;

class VideoPlayer : public Behaviour {
public:
    enum class AudioOutputMode { None, AudioSource, Direct };

    static void Reflect(FieldList& f);
    VideoPlayer();
    ~VideoPlayer() override;

    /// True: this build decodes H.264, VP8/VP9 and the other formats FFmpeg carries.
    static bool IsDecoderAvailable() { return true; }

    /// The file to play (a path on disk). Changing it drops any preparation and playback.
    void SetSource(std::string path);
    const std::string& Source() const { return m_source; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    /// Looping restarts at the first frame after the last one; otherwise playback ends there
    /// and the last frame stays in the texture.
    void SetLooping(bool loop) { m_isLooping = loop; }
    bool IsLooping() const { return m_isLooping; }
    void SetAudioOutputMode(AudioOutputMode mode) { m_audioOutputMode = mode; }
    AudioOutputMode GetAudioOutputMode() const { return m_audioOutputMode; }
    /// Switches one audio track of the file on or off (tracks 0-31). No track is ever heard:
    /// audio is not decoded.
    void EnableAudioTrack(int track, bool enabled);
    bool IsAudioTrackEnabled(int track) const;
    /// Always true: the player has no sound output.
    bool IsMuted() const { return true; }

    /// Starts preparing the source on a worker thread. IsPrepared() becomes true at a later
    /// Update (PrepareCompleted is raised then); a failure sets PrepareError() and raises
    /// ErrorReceived instead, at once for a missing source and otherwise at that Update. A call
    /// while preparing or once prepared does nothing. Main thread.
    void Prepare();
    bool IsPrepared() const { return m_decoder != nullptr; }
    bool IsPreparing() const { return m_prepareTask != nullptr; }
    /// Why the last preparation or decode failed; empty before any failure.
    const std::string& PrepareError() const { return m_prepareError; }
    /// Plays from the current frame; prepares first when needed (playback starts once prepared).
    void Play();
    /// Keeps the frame shown; Play() goes on from there.
    void Pause();
    /// Ends playback and drops the preparation (and any preparation under way): the texture is
    /// released and the next Play() prepares again from the first frame.
    void Stop();
    /// Playing or waiting to play once prepared.
    bool IsPlaying() const { return m_playing; }

    /// Frames in the file (counted while preparing) and the index of the frame in the texture;
    /// 0 and -1 while nothing is prepared.
    long FrameCount() const;
    long Frame() const;
    /// Frames a second of the video stream; 0 while nothing is prepared.
    double FrameRate() const;
    int Width() const;
    int Height() const;
    /// The texture the frames are drawn into (the first frame once prepared); none while nothing
    /// is prepared.
    std::shared_ptr<Texture2D> Texture() const { return m_texture; }

    /// Raised once a preparation has completed.
    Event<VideoPlayer*> PrepareCompleted;
    /// Raised with the player and the reason when preparing or decoding fails.
    Event<VideoPlayer*, const std::string&> ErrorReceived;
    /// Raised when playback passes the last frame (looping or not).
    Event<VideoPlayer*> LoopPointReached;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fail(std::string reason);
    void TakePreparedDecoder();
    void Advance(double seconds);
    void ShowDecodedFrame();
    void FailDecoding(const std::string& error);

    std::string m_source;
    bool m_playOnAwake = false;
    bool m_isLooping = false;
    AudioOutputMode m_audioOutputMode = AudioOutputMode::AudioSource;
    unsigned m_disabledTracks = 0;  // bit per track 0..31
    std::string m_prepareError;

    struct PrepareJob;
    std::shared_ptr<PrepareJob> m_prepareJob;
    std::unique_ptr<WorkerTask> m_prepareTask;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::shared_ptr<Texture2D> m_texture;
    bool m_playing = false;
    double m_clock = 0.0;  // seconds of video played since the first frame
    bool m_atEnd = false;  // played past the last frame without looping
};

}  // namespace Engine
