#pragma once
// Access to the core services: the save store and usage statistics, device language and region,
// local notifications, the information pop-up and root canvas, and the connection gate. Every
// operation answers the caller's default or does nothing when its service is missing.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Device/DeviceSettingsManager.h"
#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Services/ICoreUI.h"
#include "core/Services/INetworkSettingsManager.h"

namespace Engine {
class Canvas;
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

    // Saved values by value key and sub-key (which may be empty). Without the save store a read
    // answers the default and a write stores nothing.
    std::int32_t GetInt(std::string_view valueKey, std::int32_t defaultValue,
                        std::string_view subKey = {});
    void SetInt(std::string_view valueKey, std::int32_t value, std::string_view subKey = {});
    /// 64-bit values in the store's 64-bit form (decimal text), so they read back as saved.
    std::int64_t GetLong(std::string_view valueKey, std::int64_t defaultValue,
                         std::string_view subKey = {});
    void SetLong(std::string_view valueKey, std::int64_t value, std::string_view subKey = {});
    float GetFloat(std::string_view valueKey, float defaultValue, std::string_view subKey = {});
    void SetFloat(std::string_view valueKey, float value, std::string_view subKey = {});
    bool GetBool(std::string_view valueKey, bool defaultValue, std::string_view subKey = {});
    void SetBool(std::string_view valueKey, bool value, std::string_view subKey = {});
    std::string GetString(std::string_view valueKey, std::string_view defaultValue,
                          std::string_view subKey = {});
    void SetString(std::string_view valueKey, std::string_view value, std::string_view subKey = {});
    /// A new empty list without the store.
    template <class T>
    std::vector<T> GetList(std::string_view valueKey, std::string_view subKey = {}) {
        return m_saveDataManager ? m_saveDataManager->GetList<T>(valueKey, subKey)
                                 : std::vector<T>{};
    }
    template <class T>
    void SetList(std::string_view valueKey, const std::vector<T>& list,
                 std::string_view subKey = {}) {
        if (m_saveDataManager) m_saveDataManager->SetList<T>(valueKey, subKey, list);
    }
    /// A new empty dictionary without the store.
    template <class K, class V>
    std::map<K, V> GetDictionary(std::string_view valueKey, std::string_view subKey = {}) {
        return m_saveDataManager ? m_saveDataManager->GetDictionary<K, V>(valueKey, subKey)
                                 : std::map<K, V>{};
    }
    template <class K, class V>
    void SetDictionary(std::string_view valueKey, const std::map<K, V>& dictionary,
                       std::string_view subKey = {}) {
        if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(valueKey, subKey, dictionary);
    }
    void DeleteKey(std::string_view valueKey, std::string_view subKey = {});
    /// Writes the changed buckets and flushes the preferences store; nothing without the store.
    void SaveBucketData();

    /// The device language code ("en_GB"); empty when the device-settings component is gone.
    std::string DeviceGetLanguageCode();
    /// The device's region (country) code; empty when unknown or the component is gone.
    std::string DeviceGetRegion();

    /// Schedules a local notification after the whole seconds of `delayMs`; nothing without
    /// the notifications service.
    void CreateLocalPushNotification(std::int64_t delayMs, const std::string& title,
                                     const std::string& body, const std::string& cancelKey);
    /// Shows the information pop-up; an empty `overrideBodyText` keeps its default body.
    void ShowPopUpInfo(std::function<void()> onClosed, const std::string& overrideBodyText);
    /// The root canvas, or none.
    Engine::Canvas* GetCanvas();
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
