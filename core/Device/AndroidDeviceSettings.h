#pragma once
// Device settings answered by the platform's device bridge: the language tag normalised to the
// framework's "language_REGION" form, the country, the installed keyboards and the storage
// permission. Without a bridge each answer is the base class's fixed one.

#include <optional>
#include <string>
#include <vector>

#include "core/Device/DeviceSettings.h"

namespace TNCore::Utils {

class AndroidDeviceSettings : public DeviceSettings {
public:
    static constexpr const char* CHINESE = "zh";
    static constexpr const char* TRADITIONAL = "Hant";
    static constexpr const char* TRADITIONAL_CHINESE = "zh_Hant";
    static constexpr const char* SIMPLIFIED_CHINESE = "zh_Hans";
    static constexpr const char* NATIVE_CLASS = "com.razozadadudir.devicesettings.DeviceLocation";
    static constexpr const char* PERMISSIONS_CLASS =
        "com.razozadadudir.devicesettings.DevicePermissions";

    std::string GetLanguageCode() override;
    void RequestProductLocale(const std::string& productId) override;
    void RequestStoragePermision(const std::string& title, const std::string& body,
                                 const std::string& okayText) override;
    bool HasStoragePermission() override;
    std::string GetRegion() override;

    /// "en-GB" gives "en_GB", "fr" gives "fr", a third part is dropped; any Chinese tag gives
    /// "zh_Hant" when it names the traditional script, else "zh_Hans".
    static std::string NormaliseLanguageCode(const std::string& tag);
    /// The display name of a culture tag ("en-GB" → "English (United Kingdom)", "fr" → "French");
    /// none for a language the culture table does not know. A region it does not know is shown
    /// by its code.
    static std::optional<std::string> CultureDisplayName(const std::string& tag);
    /// Keyboards of the given language ids: '_' becomes '-', empty and unknown ones are skipped.
    static std::vector<InstalledKeyboard> KeyboardsFromLanguages(
        const std::vector<std::string>& languageIds);

protected:
    std::vector<InstalledKeyboard> BuildKeyboards() override;
};

}  // namespace TNCore::Utils
