#pragma once
// Device settings of a desktop: language and country from the POSIX locale variables
// (LC_ALL, then LC_MESSAGES, then LANG), one keyboard in that language, and the storage
// permission as "the data folder is writable". VANTRO_REGION, when set, is the country instead
// of the locale's (so a tester can start as a player of any region: "DE", "US"; set but empty
// means "unknown").

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/IDeviceSettings.h"

namespace Platform {

class DesktopDeviceSettings : public IDeviceSettings {
public:
    /// Reads an environment variable; none when unset.
    using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

    /// The language when no locale is set (or it is "C"/"POSIX").
    static constexpr const char* DEFAULT_LANGUAGE_TAG = "en-GB";
    /// The environment variable that overrides the locale's country.
    static constexpr const char* REGION_VARIABLE = "VANTRO_REGION";

    /// `env` defaults to the process environment; `dataFolder` is what "storage" means here.
    DesktopDeviceSettings(std::filesystem::path dataFolder, EnvLookup env = {});

    std::string LanguageTag() override;
    /// VANTRO_REGION when set (upper-cased; empty, or anything but two to three letters or
    /// digits, reads as unknown), else the locale's country.
    std::string Country() override;
    std::vector<std::string> KeyboardLanguages() override;
    bool HasStoragePermission() override;
    /// Desktops have no storage permission dialog; file permissions decide. Logged only.
    void RequestStoragePermission(const std::string& title, const std::string& body,
                                  const std::string& okay) override;

    /// The BCP 47 tag of a POSIX locale name ("pt_BR.UTF-8" gives "pt-BR", "zh_TW" gives
    /// "zh-Hant-TW", "sr_RS@latin" gives "sr-Latn-RS"); none for "C", "POSIX" or a name that
    /// is not a locale.
    static std::optional<std::string> TagFromLocale(const std::string& locale);
    /// The country part of a POSIX locale name in upper case; empty when it has none.
    static std::string CountryFromLocale(const std::string& locale);

private:
    std::string LocaleName() const;

    std::filesystem::path m_dataFolder;
    EnvLookup m_env;
};

}  // namespace Platform
