/*
 * Holds the two process-wide country-code events and the keyboard cache; subclasses supply the
 * list through BuildKeyboards and leave the caching to GetKeyboards.
 */
#include "core/Device/DeviceSettings.h"

namespace TNCore::Utils {

Engine::Event<const std::string&>& DeviceSettings::RecievedCountryCode() {
    static Engine::Event<const std::string&> s_event;
    return s_event;
}
Engine::Event<const std::string&>& DeviceSettings::RecievedCountryCodeNetwork() {
    static Engine::Event<const std::string&> s_event;
    return s_event;
}
void DeviceSettings::SendRecievedCountryCodeEvent(const std::string& countryCode) {
    RecievedCountryCode().Invoke(countryCode);
}
void DeviceSettings::SendRecievedCountryCodeNetworkEvent(const std::string& countryCode) {
    RecievedCountryCodeNetwork().Invoke(countryCode);
}

const std::vector<DeviceSettings::InstalledKeyboard>& DeviceSettings::GetKeyboards() {
    // A separate flag is used because an empty list is a valid result that must not be rebuilt on
    // each call.
    if (!m_keyboardsBuilt) {
        m_keyboards = BuildKeyboards();
        m_keyboardsBuilt = true;
    }
    return m_keyboards;
}

}  // namespace TNCore::Utils
