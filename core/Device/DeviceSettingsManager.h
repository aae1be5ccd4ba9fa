#pragma once
// Component on the persistent object "DeviceSettingsManager" (made by the start-up sequence) that
// owns the platform's DeviceSettings object (answered by the device bridge).

#include <memory>
#include <string>

#include "core/Device/DeviceSettings.h"
#include "engine/scene/Component.h"

namespace TNCore::Utils {

class DeviceSettingsManager : public Engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "DeviceSettingsManager";

    DeviceSettingsManager();
    ~DeviceSettingsManager() override;

    /// The platform object; never none.
    DeviceSettings& Settings() { return *m_settings; }
    /// Replaces the platform object (the start-up sequence's platform choice; tests).
    void SetSettings(std::unique_ptr<DeviceSettings> settings);

    /// The device plug-in's answer to a product-locale request: raises RecievedCountryCode.
    void _OnProductLocaleFetched(const std::string& countryCode);

private:
    std::unique_ptr<DeviceSettings> m_settings;
};

}  // namespace TNCore::Utils
