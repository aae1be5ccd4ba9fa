/*
 * Drives the settings pop-up: its start step brings both toggles in line with the audio and
 * haptics services, and each button handler then changes a service or opens a link, with a sound
 * as feedback. The services hold the settings; the pop-up keeps no copy and reads the current
 * value again at each press. Every service is looked up when needed and may be absent, in which
 * case its step is skipped or a default is used. The settings button at the end only opens the
 * pop-up.
 */
#include "screens/Settings/PopUpSettings.h"

#include "core/Audio/AudioManager.h"
#include "core/Audio/AudioSoundList.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Locator/HapticsAccess.h"
#include "core/Locator/LocalisationAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/Utils/URLEscape.h"
#include "engine/animation/AnimationEvents.h"
#include "platform/ILinkOpener.h"
#include "platform/IReachability.h"
#include "platform/Services.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"

namespace TNUserInterface {

using TNCore::Revovavo;

namespace {

// What the pop-up template's buttons call.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<PopUpSettings>(
        "OnSoundTogglePressed", [](PopUpSettings& p, E) { p.OnSoundTogglePressed(); });
    Engine::AnimationEvents::Register<PopUpSettings>(
        "OnHapticTogglePressed", [](PopUpSettings& p, E) { p.OnHapticTogglePressed(); });
    Engine::AnimationEvents::Register<PopUpSettings>(
        "OnEmailPressed", [](PopUpSettings& p, E) { p.OnEmailPressed(); });
    Engine::AnimationEvents::Register<PopUpSettings>(
        "OnPrivacyPolicyPressed", [](PopUpSettings& p, E) { p.OnPrivacyPolicyPressed(); });
    Engine::AnimationEvents::Register<PopUpSettings>(
        "OnClosePressed", [](PopUpSettings& p, E) { p.OnClosePressed(); });
    Engine::AnimationEvents::Register<SettingsButton>("OnPress",
                                                      [](SettingsButton& b, E) { b.OnPress(); });
    return true;
}();

enum class Sound { Positive, Negative };

// Does nothing without an audio service or its sound list, so handlers can call it
// unconditionally.
void PlayButtonSound(Sound sound) {
    auto* audio = Revovavo::Instance().Audio();
    TNAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
    if (!sounds) return;
    audio->PlaySFX(sound == Sound::Positive ? sounds->ButtonPositive : sounds->ButtonNegative, 0,
                   true, false, nullptr, TNAudio::AudioManager::CHANNEL_SFX, 1.f);
}

void Send(const std::string& event, bool on) {
    if (auto* analytics = Revovavo::Instance().Analytics())
        analytics->SendEvent(event, "status", on ? "on" : "off");
}

// Gives an empty string without a localisation service, so callers can format or join the result
// without a check.
std::string Localised(const std::string& key) {
    auto* localisation = Revovavo::Instance().Localisation();
    return localisation ? localisation->GetLocalisedString(key) : std::string();
}

// Without a reachability service the device counts as connected, so the mail link is still tried.
bool HasNetworkReachability() {
    auto reachability = Platform::Services::Get<Platform::IReachability>();
    return !reachability ||
           reachability->InternetReachability() != Platform::Reachability::NotReachable;
}

// The opener refuses links outside its allowed schemes, and opens nothing for an empty one.
void OpenLink(const std::string& url) {
    if (auto opener = Platform::Services::Get<Platform::ILinkOpener>()) opener->OpenURL(url);
}

}  // namespace

void PopUpSettings::Reflect(Engine::FieldList& f) {
    f.Field("m_soundToggle", &PopUpSettings::m_soundToggle);
    f.Field("m_hapticToggleGroup", &PopUpSettings::m_hapticToggleGroup);
    f.Field("m_hapticToggle", &PopUpSettings::m_hapticToggle);
    f.Field("m_feedbackButton", &PopUpSettings::m_feedbackButton);
    f.Field("m_privacyPolicyButton", &PopUpSettings::m_privacyPolicyButton);
}

// The toggles are set from the stored state first, with the resting animations rather than the
// sliding ones used after a press.
void PopUpSettings::Start() {
    ConfigureSound();
    ConfigureHaptic();
    if (auto* analytics = Revovavo::Instance().Analytics())
        analytics->SendEvent("settings_pressed");
    PlayButtonSound(Sound::Positive);
}

void PopUpSettings::ConfigureSound() {
    TNCore::UI::UIAnimator* toggle = m_soundToggle.Get();
    if (!toggle) return;
    auto* audio = Revovavo::Instance().Audio();
    // A missing audio service shows as off, the same as disabled effects.
    toggle->PlayAnimation(audio && audio->GetSFXEnabled() ? ANIM_ON : ANIM_OFF);
}

void PopUpSettings::ConfigureHaptic() {
    auto* haptics = Revovavo::Instance().Haptics();
    // The group is switched before the toggle is looked at, because the activeInHierarchy test
    // below depends on it: on a device without haptics, a toggle inside the hidden group is left
    // alone and gets no animation.
    if (Engine::GameObject* group = m_hapticToggleGroup.Get())
        group->SetActive(haptics && haptics->GetSupported());
    TNCore::UI::UIAnimator* toggle = m_hapticToggle.Get();
    if (!toggle || !toggle->gameObject()->activeInHierarchy()) return;
    toggle->PlayAnimation(haptics && haptics->GetEnabled() ? ANIM_ON : ANIM_OFF);
}

void PopUpSettings::OnSoundTogglePressed() {
    auto* audio = Revovavo::Instance().Audio();
    // The new state is the opposite of the stored one: enabled effects give false, so the service
    // is switched off, "off" is sent and the slide-off animation plays. With no audio service the
    // result is true at every press, since there is nothing to remember the last one.
    const bool on = !(audio && audio->GetSFXEnabled());
    if (audio) audio->SetSFXEnabled(on);
    Send("sound_toggled", on);
    if (TNCore::UI::UIAnimator* toggle = m_soundToggle.Get())
        toggle->PlayAnimation(on ? ANIM_SLIDEON : ANIM_SLIDEOFF);
    // Played after the service has been switched, so the request is made under the new setting.
    PlayButtonSound(on ? Sound::Positive : Sound::Negative);
}

void PopUpSettings::OnHapticTogglePressed() {
    auto* haptics = Revovavo::Instance().Haptics();
    // Same inversion as for sound: a disabled or missing service gives true. The value is taken
    // once, before the change, so the animation, sound and event all report the same state.
    const bool on = !(haptics && haptics->GetEnabled());
    if (haptics) haptics->SetEnabled(on);
    if (TNCore::UI::UIAnimator* toggle = m_hapticToggle.Get())
        toggle->PlayAnimation(on ? ANIM_SLIDEON : ANIM_SLIDEOFF);
    PlayButtonSound(on ? Sound::Positive : Sound::Negative);
    Send("haptic_toggled", on);
}

void PopUpSettings::OnClosePressed() {
    Close();
    // The sound goes through the audio service and uses no member of this pop-up, so it doesn't
    // depend on what closing does to it.
    PlayButtonSound(Sound::Negative);
}

void PopUpSettings::OnEmailPressed() {
    if (HasNetworkReachability()) {
        CreateEmail();
        PlayButtonSound(Sound::Positive);
        return;
    }
    // Without a connection no mail is composed; the core service's info pop-up is shown instead,
    // with the negative sound.
    if (auto* core = Revovavo::Instance().Core()) core->ShowPopUpInfo(nullptr, "");
    PlayButtonSound(Sound::Negative);
}

void PopUpSettings::CreateEmail() {
    const std::string recipient = Localised("SettingsScreen.EmailRecipient");
    // Escaping comes after formatting so that it also covers the inserted game name; a raw "&" in
    // it, as in "A&B", would otherwise end the subject field of the link early.
    const std::string subject = MyEscapeURL(Tarnel::FormatComposite(
        Localised("SettingsScreen.EmailSubject"), {Localised("Generic.GameName")}));
    auto* server = Revovavo::Instance().Server();
    // Without a server service the player id is empty and the mail is still offered.
    const std::string playerId = server ? server->GetPlayerID() : std::string();
    const std::string body =
        MyEscapeURL(Tarnel::FormatComposite(Localised("SettingsScreen.EmailBody"), {playerId}));
    // Subject and body arrive already escaped, so the only raw "?" and "&" added here are the
    // separators of the link's fields.
    OpenLink("mailto:" + recipient + "?subject=" + subject + "&body=" + body);
}

std::string PopUpSettings::MyEscapeURL(const std::string& text) {
    return TNCore::Utils::EscapeURLForMailLink(text);
}

void PopUpSettings::OnPrivacyPolicyPressed() {
    auto* settingsAccess = Revovavo::Instance().GameSettings();
    std::shared_ptr<TNGameSettings::GameSettings> settings =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    // Stays empty when the settings, their GDPR part or the link itself is missing; the press then
    // opens nothing.
    std::string link;
    if (settings) {
        if (auto gdpr = settings->GetGDPR()) link = gdpr->privacyPolicyLink.value_or(std::string());
    }
    OpenLink(link);
}

void SettingsButton::OnPress() {
    TNCore::UI::PopUpBase::ShowPopup<PopUpSettings>(std::string(PopUpSettings::RESOURCE_PATH),
                                                    nullptr);
}

ENGINE_REGISTER_COMPONENT(PopUpSettings, "TNUserInterface.PopUpSettings");
ENGINE_REGISTER_COMPONENT(SettingsButton, "TNUserInterface.SettingsButton");

}  // namespace TNUserInterface
