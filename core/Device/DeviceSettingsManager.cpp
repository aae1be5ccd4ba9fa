/*
 * Creates the Android settings object by default and forwards fetched product locales to the
 * static country-code event.
 */
#include "core/Device/DeviceSettingsManager.h"

#include "core/Device/AndroidDeviceSettings.h"
#include "engine/scene/Reflection.h"

namespace TNCore::Utils {

DeviceSettingsManager::DeviceSettingsManager()
    : m_settings(std::make_unique<AndroidDeviceSettings>()) {}
DeviceSettingsManager::~DeviceSettingsManager() = default;

void DeviceSettingsManager::SetSettings(std::unique_ptr<DeviceSettings> settings) {
    // Null is ignored so that Settings() can keep dereferencing. A replacement destroys the old
    // object, so references obtained earlier become invalid.
    if (settings) m_settings = std::move(settings);
}

void DeviceSettingsManager::_OnProductLocaleFetched(const std::string& countryCode) {
    DeviceSettings::SendRecievedCountryCodeEvent(countryCode);
}

ENGINE_REGISTER_COMPONENT(DeviceSettingsManager, "TNCore.Utils.DeviceSettingsManager");

}  // namespace TNCore::Utils
