#include "core/Locator/CoreAccess.h"

namespace TNCore {

Revovavo::CoreAccess::CoreAccess(SaveData::SaveDataManager* saveDataManager,
                                 Stats::UseStatsManager* useStatsManager,
                                 Utils::DeviceSettingsManager* deviceSettingsManager,
                                 Utils::LocalPushNotification* localPushNotification,
                                 UI::ICoreUI* coreUI,
                                 Network::INetworkSettingsManager* networkSettingsManager)
    : m_saveDataManager(saveDataManager),
      m_useStatsManager(useStatsManager),
      m_deviceSettingsManager(deviceSettingsManager),
      m_localPushNotification(localPushNotification),
      m_coreUI(coreUI),
      m_networkSettingsManager(networkSettingsManager) {}

std::string Revovavo::CoreAccess::DeviceGetLanguageCode() {
    auto* manager = m_deviceSettingsManager.Get();
    return manager ? manager->Settings().GetLanguageCode() : std::string();
}

std::string Revovavo::CoreAccess::DeviceGetRegion() {
    auto* manager = m_deviceSettingsManager.Get();
    return manager ? manager->Settings().GetRegion() : std::string();
}

void Revovavo::CoreAccess::ShowPopUpInfo(std::function<void()> onClosed,
                                         const std::string& overrideBodyText) {
    if (auto* ui = m_coreUI.Get()) ui->ShowInfoPopUp(std::move(onClosed), overrideBodyText);
}

Engine::GameObject* Revovavo::CoreAccess::GetCanvas() {
    auto* ui = m_coreUI.Get();
    return ui ? ui->GetCanvas() : nullptr;
}

bool Revovavo::CoreAccess::CheckForConnectionToPlay(std::function<void()> onClosed) {
    // The gate only ever blocks when it finds no connection and its settings ask for it; with
    // no gate there is nothing to block on, and answering false would stop every game start.
    auto* gate = m_networkSettingsManager.Get();
    return gate ? gate->CheckCanPlay(std::move(onClosed)) : true;
}

bool Revovavo::CoreAccess::IsAirplaneMode() {
    auto* gate = m_networkSettingsManager.Get();
    return gate && gate->IsAirplaneMode();
}

}  // namespace TNCore
