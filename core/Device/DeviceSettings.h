#pragma once
// The device's language, region, keyboards and storage permission. This base class gives the
// fixed answers of a platform without a device plug-in; a platform's subclass asks its bridge.

#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace TNCore::Utils {

class DeviceSettings {
public:
    struct InstalledKeyboard {
        std::string languageID;
        std::string languageDisplayName;
        bool operator==(const InstalledKeyboard&) const = default;
    };

    virtual ~DeviceSettings() = default;

    /// Raised with a country code (product locale). Nothing listens in this system.
    static Engine::Event<const std::string&>& RecievedCountryCode();
    static Engine::Event<const std::string&>& RecievedCountryCodeNetwork();
    static void SendRecievedCountryCodeEvent(const std::string& countryCode);
    static void SendRecievedCountryCodeNetworkEvent(const std::string& countryCode);

    /// Built once on first request, then returned from the cache.
    virtual const std::vector<InstalledKeyboard>& GetKeyboards();
    /// "en_GB" style: language, '_', region.
    virtual std::string GetLanguageCode() { return "en_GB"; }
    /// Raises RecievedCountryCode with the product's country.
    virtual void RequestProductLocale(const std::string& productId) {
        SendRecievedCountryCodeEvent("GB");
    }
    virtual void RequestCountryCodeFromNetwork() {}
    virtual void RequestStoragePermision(const std::string& title, const std::string& body,
                                         const std::string& okayText) {}
    virtual bool HasStoragePermission() { return false; }
    virtual float OSVersionNumberAsFloat() { return 0.f; }
    virtual std::string ShortOSVersionNumber() { return {}; }
    /// The device's country code; empty when unknown.
    virtual std::string GetRegion() { return {}; }

protected:
    /// Builds the keyboard list on the first GetKeyboards.
    virtual std::vector<InstalledKeyboard> BuildKeyboards() { return {{"en_GB", "English"}}; }

private:
    std::vector<InstalledKeyboard> m_keyboards;
    bool m_keyboardsBuilt = false;
};

}  // namespace TNCore::Utils
