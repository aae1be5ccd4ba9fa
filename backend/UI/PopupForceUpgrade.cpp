/*
 * Reports the pop-up's creation to analytics and answers its button by opening the store link from
 * the game settings. The button arrives as an animation event, routed to the component by a
 * handler registered during static initialisation. Analytics and settings are looked up at the
 * moment of use, and either may be absent.
 */
#include "backend/UI/PopupForceUpgrade.h"

#include <memory>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/Application.h"
#include "core/Utils/JsonValue.h"
#include "engine/animation/AnimationEvents.h"
#include "platform/ILinkOpener.h"
#include "platform/Services.h"
#include "settings/GameSettings.h"

namespace TNServer::UI {

namespace {
// The value is never read; initialising it is what runs the registration.
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<PopupForceUpgrade>(
        "OnUpgradePressed",
        [](PopupForceUpgrade& p, const Engine::AnimationEvent&) { p.OnUpgradePressed(); });
    return true;
}();
}  // namespace

void PopupForceUpgrade::Awake() {
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(
            SHOWN_EVENT, VERSION_PARAMETER,
            TNCore::Utils::JsonValue(TNCore::Utils::Application::GetApplicationVersion()));
}

void PopupForceUpgrade::OnUpgradePressed() {
    auto* gameSettings = TNCore::Revovavo::Instance().GameSettings();
    // Holding the shared pointer keeps the settings alive while their link is being read and
    // opened.
    const std::shared_ptr<TNGameSettings::GameSettings> settings =
        gameSettings ? gameSettings->GetGameSettings() : nullptr;
    if (!settings || !settings->links) return;
    // The opener checks the link's scheme; an empty link opens nothing.
    if (auto opener = Platform::Services::Get<Platform::ILinkOpener>())
        opener->OpenURL(settings->links->appstoreAndroidURL.value_or(""));
}

ENGINE_REGISTER_COMPONENT(PopupForceUpgrade, "TNServer.UI.PopupForceUpgrade");

}  // namespace TNServer::UI
