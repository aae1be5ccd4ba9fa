#pragma once
// The game's audio interface: a second, editor-set sound list that the remote setting
// `gameplaySettings.audioVersion` selects (ALT_AUDIO_VERSION picks it, any other value the base
// list). Asked at every read, so a new settings document switches lists at once.

#include <string>

#include "core/Audio/AudioInterface.h"

class ProjectAudioInterface : public TNAudio::Interface::AudioInterface {
public:
    static constexpr int ALT_AUDIO_VERSION = 1;

    static void Reflect(Engine::FieldList& fields);

    TNAudio::AudioSoundList* GetAudioSoundList() override;

    /// Resource path of the alternative sound list.
    std::string m_altSoundList;
};
