#pragma once
// A sound: decoded PCM in the device's format (WAV or OGG files through SDL2_mixer) with its
// length in seconds. Clips load by asset path ("Sounds/slice.wav") and are shared; a missing or
// undecodable file gives a silent clip of length 0 (it plays nothing and ends at once) and a
// logged error naming the file. Pitch is played by resampling (a copy per pitch in use).

#include <cstdint>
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
    float length() const { return m_length; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    /// Frames (samples per channel).
    std::int64_t samples() const { return m_frames; }
    /// True for the stand-in of a file that could not be read.
    bool isDefault() const { return m_isDefault; }

    /// The mixer chunk to play at `pitch` (0.01 steps); null when there is nothing to play.
    Mix_Chunk* ChunkFor(float pitch) const;

private:
    AudioClip() = default;
    void SetPcm(std::vector<std::int16_t> pcm, int frequency, int channels);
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
