/*
 * Turns the asset paths and snapshot names set in editor data into live mixer, snapshot and sound
 * list objects. Snapshot lookups go through GetAudioMixer, which caches the mixer along with the
 * path it came from.
 */
#include "core/Audio/AudioInterface.h"

#include "engine/audio/AudioSystem.h"
#include "engine/io/Log.h"

namespace TNAudio::Interface {

// The quoted names are the keys of the serialized data, so renaming one loses the values saved
// under it. The cached mixer and its path are runtime state and stay out.
void AudioInterface::Reflect(Engine::FieldList& fields) {
    fields.Field("m_audioMixer", &AudioInterface::m_audioMixer)
        .Field("m_allSnapshot", &AudioInterface::m_allSnapshot)
        .Field("m_noneSnapshot", &AudioInterface::m_noneSnapshot)
        .Field("m_musicSnapshot", &AudioInterface::m_musicSnapshot)
        .Field("m_sfxSnapshot", &AudioInterface::m_sfxSnapshot)
        .Field("m_audioSoundList", &AudioInterface::m_audioSoundList);
}
ENGINE_REGISTER_COMPONENT(AudioInterface, "TNAudio.Interface.AudioInterface");

std::shared_ptr<Engine::AudioMixer> AudioInterface::GetAudioMixer() {
    if (m_audioMixer.empty()) return nullptr;
    // A changed path fetches another mixer. Without an audio system the cache is left untouched,
    // so a later call can try again.
    if (!m_mixer || m_mixerPath != m_audioMixer.path) {
        Engine::AudioSystem* audio = Engine::AudioSystem::Current();
        if (!audio) return nullptr;
        m_mixer = audio->Mixer(m_audioMixer.path);
        m_mixerPath = m_audioMixer.path;
    }
    return m_mixer;
}

const Engine::AudioMixerSnapshot* AudioInterface::Snapshot(const std::string& snapshotName) {
    std::shared_ptr<Engine::AudioMixer> mixer = GetAudioMixer();
    // An empty name means no snapshot was chosen and returns null silently; only a name the mixer
    // lacks is logged.
    if (!mixer || snapshotName.empty()) return nullptr;
    const Engine::AudioMixerSnapshot* snapshot = mixer->FindSnapshot(snapshotName);
    if (!snapshot) {
        Engine::Log::Warning("audio interface on '" + name() + "': mixer '" + m_audioMixer.path +
                             "' has no snapshot '" + snapshotName +
                             "'; the volumes stay as they are");
    }
    return snapshot;
}

AudioSoundList* AudioInterface::GetAudioSoundList() {
    return SoundListAt(m_audioSoundList);
}

AudioSoundList* AudioInterface::SoundListAt(const std::string& resourcePath) {
    if (resourcePath.empty()) return nullptr;
    return AudioSoundList::Load(resourcePath).get();
}

}  // namespace TNAudio::Interface
