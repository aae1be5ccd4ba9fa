#pragma once
// A sound: decoded PCM in the device's format (WAV or OGG files through SDL2_mixer) with its
// length in seconds. Clips load by asset path ("Sounds/slice.wav") and are shared; a missing or
// undecodable file gives a silent clip of length 0 (it plays nothing and ends at once) and a
// logged error naming the file. Pitch is played by resampling (a copy per pitch in use).
// Preload decodes files on a worker ahead of their first play; a clip still decoding when it
// is first asked for waits for its worker instead of decoding again.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Never null; cached per file.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    /// Starts decoding (and converting to the device's format) every sound file among
    /// `assetPaths` that is not loaded yet, on a worker; other paths are ignored. The clips stay
    /// loaded for the process, so a later Load or play finds them decoded. Without an open
    /// sound device nothing is decoded ahead (clips then only need their length). Main thread.
    static void Preload(const std::vector<std::string>& assetPaths);
    /// Whether the asset path names a sound file (.wav or .ogg, any case).
    static bool IsSoundPath(const std::string& assetPath);
    /// Waits for every decode Preload started (tests and tools).
    static void WaitForPreloads();
    /// Whether Preload took this file (tests).
    static bool IsPreloaded(const std::string& assetPath);
    /// Decodes WAV or OGG bytes; null with `error` set when they are not a sound.
    static std::shared_ptr<AudioClip> Decode(const std::string& bytes, const std::string& name,
                                             std::string* error);
    /// A clip from mono samples in [-1, 1] at `frequency` Hz (tools and tests).
    static std::shared_ptr<AudioClip> FromSamples(const std::string& name,
                                                  const std::vector<float>& mono, int frequency);
    /// A silent clip of length 0.
    static std::shared_ptr<AudioClip> Silent(const std::string& name);

    const std::string& name() const { return m_name; }
    /// Seconds at pitch 1.
    float length() const { return Ready().m_length; }
    int frequency() const { return Ready().m_frequency; }
    int channels() const { return Ready().m_channels; }
    /// Frames (samples per channel).
    std::int64_t samples() const { return Ready().m_frames; }
    /// True for the stand-in of a file that could not be read.
    bool isDefault() const { return Ready().m_isDefault; }
    /// False while a worker still decodes the file.
    bool IsDecoded() const;

    /// The mixer chunk to play at `pitch` (0.01 steps); null when there is nothing to play.
    Mix_Chunk* ChunkFor(float pitch) const;

private:
    AudioClip() = default;
    void SetPcm(std::vector<std::int16_t> pcm, int frequency, int channels);
    /// What a worker decoded: samples in the device's format, or why it could not.
    struct Decoded {
        bool ok = false;
        std::vector<std::int16_t> pcm;
        std::string error;
    };
    /// Decodes with the open device's format; safe off the main thread.
    static Decoded DecodeToDevice(const std::string& bytes);
    /// This clip with a pending decode taken in (waiting for it when needed).
    const AudioClip& Ready() const;
    mutable std::shared_future<Decoded> m_pending;
    std::string m_name;
    float m_length = 0.f;
    int m_frequency = 44100;
    int m_channels = 2;
    std::int64_t m_frames = 0;
    bool m_isDefault = false;
    std::vector<std::int16_t> m_pcm;
    struct Variant {
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    mutable std::map<int, Variant> m_variants;  // by pitch in hundredths
};

}  // namespace Engine
