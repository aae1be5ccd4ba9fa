#include "core/Network/NetworkSettingsManager.h"

#include <utility>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Stats/UseStatsManager.h"
#include "core/UI/PopUpForceConnection.h"
#include "settings/GameSettings.h"

namespace TNCore::Network {

void NetworkSettingsManager::Initialise(UI::ICoreUI::IDelegate* coreUIInterface) {
    m_delegate = ServiceHandle<UI::ICoreUI::IDelegate>(coreUIInterface);
    m_settings = std::make_unique<AndroidNetworkSettings>();
}

bool NetworkSettingsManager::IsAirplaneMode() {
    return m_settings && m_settings->IsAirplaneMode();
}

bool NetworkSettingsManager::CheckCanPlay(std::function<void()> onClosed) {
    if (!IsAirplaneMode()) return true;

    UI::ICoreUI::IDelegate* coreUIDelegate = m_delegate.Get();
    Engine::GameObject* popupTemplate =
        coreUIDelegate ? coreUIDelegate->GetForceConnectionPopUp() : nullptr;
    if (!popupTemplate) return true;

    auto* gameSettingsAccess = Revovavo::Instance().GameSettings();
    const std::shared_ptr<TNGameSettings::GameSettings> settings =
        gameSettingsAccess ? gameSettingsAccess->GetGameSettings() : nullptr;
    if (!settings) return true;
    const std::shared_ptr<const TNGameSettings::ForceConnectionSettings> force =
        TNGameSettings::GameSettingsExtensions::GetForceConnectionSettings(*settings);
    if (!force || !force->enabled) return true;

    // Only players who have come back often enough are held up; without the statistics every
    // count reads 0.
    auto* core = Revovavo::Instance().Core();
    const Stats::UseStatsManager* stats = core ? core->GetUseStats() : nullptr;
    const int plays = stats ? stats->GetTotalNumberOfPlays() : 0;
    const int boots = stats ? stats->GetNumberOfBoots() : 0;
    const int sessions = stats ? stats->GetNumberOfSessions() : 0;
    if (plays < force->showAfterXGames || boots < force->showAfterXBoots ||
        sessions < force->showAfterXSessions)
        return true;

    if (auto* analytics = Revovavo::Instance().Analytics()) analytics->SendEvent(NO_INTERNET_EVENT);
    // Play is held only while the pop-up is up: one that could not be placed (no canvas) would
    // leave the player blocked with nothing to wait for.
    return UI::PopUpBase::ShowPopup<UI::PopUpForceConnection>(popupTemplate, std::move(onClosed)) ==
           nullptr;
}

}  // namespace TNCore::Network
