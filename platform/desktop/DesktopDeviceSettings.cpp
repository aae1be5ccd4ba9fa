/*
 * Answers device questions from environment variables and the data folder's permissions. Language
 * and country both start from the first locale variable that is set, which one parser splits into
 * parts; the country can be overridden before that. Nothing is cached, so each call looks the
 * values up again through the injected lookup.
 */
#include "platform/desktop/DesktopDeviceSettings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/io/Log.h"

namespace Platform {

namespace {
struct LocaleParts {
    std::string language, country, modifier;
};

// Empty text fails here, though std::all_of would accept it. The cast matters because the ctype
// functions are undefined for negative char values.
bool AllOf(const std::string& s, int (*pred)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [pred](char c) {
        return pred(static_cast<unsigned char>(c));
    });
}

// language[_territory][.codeset][@modifier]
std::optional<LocaleParts> Split(const std::string& locale) {
    // These name no language; the last test covers forms such as "C.UTF-8".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return std::nullopt;
    }
    LocaleParts p;
    std::string rest = locale;
    // Parts are cut from the right, as each separator ends the part before it: "sr_RS.UTF-8@latin"
    // loses "latin", then "UTF-8", then "RS", and leaves "sr".
    if (auto at = rest.find('@'); at != std::string::npos) {
        p.modifier = rest.substr(at + 1);
        rest.resize(at);
    }
    if (auto dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
    if (auto us = rest.find('_'); us != std::string::npos) {
        p.country = rest.substr(us + 1);
        rest.resize(us);
    }
    p.language = rest;
    if (!AllOf(p.language, std::isalpha) || p.language.size() < 2 || p.language.size() > 3) {
        return std::nullopt;
    }
    // A missing country is fine, but a malformed one rejects the whole name. Digits are allowed
    // for numeric region codes.
    if (!p.country.empty() && (!AllOf(p.country, std::isalnum) || p.country.size() > 3)) {
        return std::nullopt;
    }
    std::transform(p.language.begin(), p.language.end(), p.language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(p.country.begin(), p.country.end(), p.country.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return p;
}
}  // namespace

DesktopDeviceSettings::DesktopDeviceSettings(std::filesystem::path dataFolder, EnvLookup env)
    : m_dataFolder(std::move(dataFolder)), m_env(std::move(env)) {
    // An empty function would throw when called, so the process environment takes its place.
    if (!m_env) {
        m_env = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        };
    }
}

std::optional<std::string> DesktopDeviceSettings::TagFromLocale(const std::string& locale) {
    auto parts = Split(locale);
    if (!parts) return std::nullopt;
    std::string script;
    // Other modifiers, such as "euro", say nothing about the script and are left out of the tag.
    if (parts->modifier == "latin") script = "Latn";
    if (parts->modifier == "cyrillic") script = "Cyrl";
    if (parts->language == "zh") {
        // Chinese locales name a territory, not a script; the script follows from it.
        const std::string& c = parts->country;
        // Any other territory, or none, reads as simplified: "zh" gives "zh-Hans" and "zh_HK"
        // gives "zh-Hant-HK".
        script = (c == "TW" || c == "HK" || c == "MO") ? "Hant" : "Hans";
    }
    std::string tag = parts->language;
    if (!script.empty()) tag += "-" + script;
    if (!parts->country.empty()) tag += "-" + parts->country;
    return tag;
}

std::string DesktopDeviceSettings::CountryFromLocale(const std::string& locale) {
    auto parts = Split(locale);
    return parts ? parts->country : std::string();
}

std::string DesktopDeviceSettings::LocaleName() const {
    // The first non-empty variable wins, even if its value turns out not to be a usable locale; an
    // empty one counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = m_env(name);
        if (value && !value->empty()) return *value;
    }
    return {};
}

std::string DesktopDeviceSettings::LanguageTag() {
    return TagFromLocale(LocaleName()).value_or(DEFAULT_LANGUAGE_TAG);
}

std::string DesktopDeviceSettings::Country() {
    // Once the variable is set the locale is not consulted, so an empty or invalid value means an
    // unknown region. "de" gives "DE"; "D" is logged and gives an empty string.
    if (auto region = m_env(REGION_VARIABLE)) {
        std::string code = *region;
        if (code.size() < 2 || code.size() > 3 || !AllOf(code, std::isalnum)) {
            if (!code.empty())
                Engine::Log::Warning(std::string(REGION_VARIABLE) + " '" + code +
                                     "' is not a country code; the region is unknown");
            return {};
        }
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return code;
    }
    return CountryFromLocale(LocaleName());
}

std::vector<std::string> DesktopDeviceSettings::KeyboardLanguages() {
    return {LanguageTag()};
}

bool DesktopDeviceSettings::HasStoragePermission() {
    // Asks the system on each call, so a permission change shows at once; an empty path counts as
    // not writable.
    return !m_dataFolder.empty() && ::access(m_dataFolder.c_str(), W_OK) == 0;
}

void DesktopDeviceSettings::RequestStoragePermission(const std::string&, const std::string&,
                                                     const std::string&) {
    Engine::Log::Info("storage permission: desktops grant it through file permissions (" +
                      m_dataFolder.string() + ")");
}

}  // namespace Platform
