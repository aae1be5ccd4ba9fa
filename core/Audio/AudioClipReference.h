#pragma once
// A clip with its volume, as editor data holds it: {"audioClip": "Sounds/Win.wav", "volume": 1}.
// The clip file loads on first use and is shared; a reference without a clip plays nothing.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Reflection.h"

namespace TNAudio {

class AudioClipReference {
public:
    static void Reflect(Engine::FieldList& fields) {
        fields.Field("audioClip", &AudioClipReference::audioClip)
            .Field("volume", &AudioClipReference::volume);
    }

    AudioClipReference() = default;
    /// A reference to a clip made in code (tests, tools).
    explicit AudioClipReference(std::shared_ptr<Engine::AudioClip> clip, float clipVolume = 1.f)
        : volume(clipVolume), m_clip(std::move(clip)) {}
    /// A reference to a clip file by asset path.
    static AudioClipReference FromAsset(const std::string& assetPath, float clipVolume = 1.f) {
        AudioClipReference reference;
        reference.audioClip.path = assetPath;
        reference.volume = clipVolume;
        return reference;
    }

    /// The clip, loaded on first use; null when the reference has none. A file that cannot be
    /// read gives the engine's silent clip of length 0 (logged once by the loader).
    std::shared_ptr<Engine::AudioClip> Clip() const {
        if (!audioClip.empty() && m_loadedPath != audioClip.path) {
            m_loadedPath = audioClip.path;
            m_clip = Engine::AudioClip::Load(audioClip.path);
        }
        return m_clip;
    }
    bool HasClip() const { return m_clip != nullptr || !audioClip.empty(); }

    /// Asset path of the clip file; empty for a clip made in code or none.
    Engine::AssetPath audioClip;
    /// Linear gain applied on top of the channel's base volume.
    float volume = 1.f;

private:
    mutable std::shared_ptr<Engine::AudioClip> m_clip;
    mutable std::string m_loadedPath;
};

}  // namespace TNAudio
