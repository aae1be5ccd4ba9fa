/*
 * Chooses between the base sound list and an alternative one, from the settings in force at each
 * request.
 */
#include "screens/Glue/ProjectAudioInterface.h"

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "settings/GameplaySettings.h"

void ProjectAudioInterface::Reflect(Engine::FieldList& fields) {
    AudioInterface::Reflect(fields);
    fields.Field("m_altSoundList", &ProjectAudioInterface::m_altSoundList);
}
ENGINE_REGISTER_COMPONENT(ProjectAudioInterface, "ProjectAudioInterface");

TNAudio::AudioSoundList* ProjectAudioInterface::GetAudioSoundList() {
    auto* settingsAccess = TNCore::Revovavo::Instance().GameSettings();
    // The shared pointer keeps this settings document alive while it is read; with none, the base
    // list is the answer.
    std::shared_ptr<TNGameSettings::GameSettings> settings =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    if (settings && settings->GetGameplaySettings()->audioVersion == ALT_AUDIO_VERSION)
        return SoundListAt(m_altSoundList);
    return AudioInterface::GetAudioSoundList();
}
