#pragma once
// Access to the core services: the save store and usage statistics, device language and region,
// local notifications, the information pop-up and root canvas, and the connection gate. Every
// operation answers the caller's default or does nothing when its service is missing.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Device/DeviceSettingsManager.h"
#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/ICoreUI.h"
#include "core/Services/INetworkSettingsManager.h"

namespace Engine {
class GameObject;
}

namespace TNCore {

class Revovavo::CoreAccess {
public:
    CoreAccess(SaveData::SaveDataManager* saveDataManager, Stats::UseStatsManager* useStatsManager,
               Utils::DeviceSettingsManager* deviceSettingsManager,
               Utils::LocalPushNotification* localPushNotification, UI::ICoreUI* coreUI,
               Network::INetworkSettingsManager* networkSettingsManager);

    /// The usage statistics object, or none.
    Stats::UseStatsManager* GetUseStats() const { return m_useStatsManager; }
    /// The save store, or none (for services that need more than the value operations).
    SaveData::SaveDataManager* GetSaveDataManager() const { return m_saveDataManager; }

    /// The device language code ("en_GB"); empty when the device-settings component is gone.
    std::string DeviceGetLanguageCode();
    /// The device's region (country) code; empty when unknown or the component is gone.
    std::string DeviceGetRegion();

    /// Shows the information pop-up; an empty `overrideBodyText` keeps its default body.
    void ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText);
    /// The root canvas object, or none.
    Engine::GameObject* GetCanvas();
    /// Whether the player may play now. Without a connection gate nothing blocks play: true.
    bool CheckForConnectionToPlay(std::function<void()> onClosed);
    /// Whether the device has no network reachability; false without a connection gate.
    bool IsAirplaneMode();

private:
    SaveData::SaveDataManager* m_saveDataManager;
    Stats::UseStatsManager* m_useStatsManager;
    ServiceHandle<Utils::DeviceSettingsManager> m_deviceSettingsManager;
    Utils::LocalPushNotification* m_localPushNotification;
    ServiceHandle<UI::ICoreUI> m_coreUI;
    ServiceHandle<Network::INetworkSettingsManager> m_networkSettingsManager;
};

}  // namespace TNCore
