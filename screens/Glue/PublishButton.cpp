/*
 * Hides the button when there is no link, and otherwise turns a press into an analytics event and
 * an opened page. Start and the press handler both get the link through PublishingLink, so they
 * share one rule for missing settings.
 */
#include "screens/Glue/PublishButton.h"

#include <optional>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "platform/ILinkOpener.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"
#include "settings/Links.h"

ENGINE_REGISTER_COMPONENT(PublishButton, "PublishButton");

namespace {

const bool s_registered = [] {
    Engine::AnimationEvents::Register<PublishButton>(
        PublishButton::CALL_NAME,
        [](PublishButton& button, const Engine::AnimationEvent&) { button.OnPublishPressed(); });
    return true;
}();

/// The current settings' publishing link, empty when there is none.
std::string PublishingLink() {
    auto* settingsAccess = TNCore::Revovavo::Instance().GameSettings();
    std::shared_ptr<TNGameSettings::GameSettings> settings =
        settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    if (!settings) return {};
    return settings->GetLinks()->publishingLink.value_or(std::string());
}

}  // namespace

void PublishButton::Start() {
    // The copy decides visibility; nothing here shows the object again if a link turns up later.
    m_url = PublishingLink();
    if (m_url.empty()) gameObject()->SetActive(false);
}

void PublishButton::OnPublishPressed() {
    // Sent before the link is read, so a press counts even when nothing opens.
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(PRESSED_EVENT);
    const std::string link = PublishingLink();
    // The opener accepts only web, mail and store links, and opens nothing for an empty one.
    if (auto opener = Platform::Services::Get<Platform::ILinkOpener>()) opener->OpenURL(link);
}
