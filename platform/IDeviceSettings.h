#pragma once
// Device language, region, keyboards and storage permission.

#include <string>
#include <vector>

namespace Platform {

class IDeviceSettings {
public:
    virtual ~IDeviceSettings() = default;
    /// The user's language as a BCP 47 tag: "en-GB", "pt-BR", "zh-Hant-TW", "fr".
    virtual std::string LanguageTag() = 0;
    /// The device's country, ISO 3166 alpha-2 in upper case ("GB"); empty when unknown.
    virtual std::string Country() = 0;
    /// Language tags of the installed keyboards, in the device's order.
    virtual std::vector<std::string> KeyboardLanguages() = 0;
    /// Whether the application may write its shared storage.
    virtual bool HasStoragePermission() = 0;
    /// Asks the user for the storage permission with a rationale dialog (title, body, button).
    virtual void RequestStoragePermission(const std::string& title, const std::string& body,
                                          const std::string& okay) = 0;
};

}  // namespace Platform
