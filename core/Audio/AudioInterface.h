#pragma once
// The scene component that carries the audio manager's editor-set references: the mixer asset
// (its groups become the channels), the names of its four snapshots and the sound list's
// resource path. The mixer is this World's instance of the asset, so the sources of every
// channel share its volumes.

#include <memory>
#include <string>

#include "core/Audio/AudioSoundList.h"
#include "core/Services/IAudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace TNAudio::Interface {

class AudioInterface : public Engine::Component, public IAudioManager::IDelegate {
public:
    static void Reflect(Engine::FieldList& fields);

    /// The mixer, loaded once; none when no path is set or there is no World.
    std::shared_ptr<Engine::AudioMixer> GetAudioMixer() override;
    const Engine::AudioMixerSnapshot* GetAllSnapshot() override { return Snapshot(m_allSnapshot); }
    const Engine::AudioMixerSnapshot* GetNoneSnapshot() override {
        return Snapshot(m_noneSnapshot);
    }
    const Engine::AudioMixerSnapshot* GetMusicSnapshot() override {
        return Snapshot(m_musicSnapshot);
    }
    const Engine::AudioMixerSnapshot* GetSFXSnapshot() override { return Snapshot(m_sfxSnapshot); }
    /// The base sound list (subclasses may choose another).
    AudioSoundList* GetAudioSoundList() override;

    /// Asset path of the mixer ("Audio/GameMixer.mixer.json").
    Engine::AssetPath m_audioMixer;
    /// Snapshot names in the mixer.
    std::string m_allSnapshot = "All";
    std::string m_noneSnapshot = "None";
    std::string m_musicSnapshot = "Music";
    std::string m_sfxSnapshot = "SFX";
    /// Resource path of the sound list ("Audio/GameSoundList"); empty for none.
    std::string m_audioSoundList;

protected:
    /// The list at a resource path, none for an empty path.
    static AudioSoundList* SoundListAt(const std::string& resourcePath);

private:
    const Engine::AudioMixerSnapshot* Snapshot(const std::string& snapshotName);

    std::shared_ptr<Engine::AudioMixer> m_mixer;
    std::string m_mixerPath;
};

}  // namespace TNAudio::Interface
