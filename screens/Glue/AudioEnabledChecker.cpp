/*
 * Picks the sound icon's animation once, in Awake, from the settings reached through the service
 * locator; later changes to the settings are not followed.
 */
#include "screens/Glue/AudioEnabledChecker.h"

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "settings/GameplaySettings.h"

ENGINE_REGISTER_COMPONENT(AudioEnabledChecker, "AudioEnabledChecker");

void AudioEnabledChecker::Awake() {
    TNCore::UI::UIAnimator* animator = m_soundUiAnimator.Get();
    // With no animator there is nothing to play, so the settings are not read.
    if (!animator) return;
    auto* settingsAccess = TNCore::Revovavo::Instance().GameSettings();
    std::shared_ptr<TNGameSettings::GameSettings> settings =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    // Without a settings document the group's default (on) holds.
    const bool enabled = settings ? settings->GetGameplaySettings()->audioEnabled : true;
    animator->PlayAnimation(enabled ? ANIM_ON : ANIM_OFF);
}
