/*
 * Turns the device bridge's raw language tags, country and keyboard ids into the forms the rest of
 * the program uses. The overrides look up the bridge and hand its strings to static helpers, which
 * depend only on their arguments and two constant name tables. A keyboard id travels from
 * BuildKeyboards through KeyboardsFromLanguages to CultureDisplayName, which splits it and looks
 * up its parts. No state is kept here; the base class caches the keyboard list.
 */
#include "core/Device/AndroidDeviceSettings.h"

#include <algorithm>
#include <map>

#include "platform/IDeviceSettings.h"
#include "platform/Services.h"

namespace TNCore::Utils {

namespace {

// Keys are lower case, so callers must lower the language part before looking it up. A language
// left out of this table makes CultureDisplayName answer none, and its keyboard then disappears
// from the list.
const std::map<std::string, std::string>& Languages() {
    // Built once on the first call and returned by reference. CultureDisplayName compares an
    // iterator from one call with end() from another, which is only valid because both calls give
    // the same map.
    static const std::map<std::string, std::string> s_languages = {
        {"af", "Afrikaans"},
        {"ar", "Arabic"},
        {"bg", "Bulgarian"},
        {"bn", "Bangla"},
        {"ca", "Catalan"},
        {"cs", "Czech"},
        {"da", "Danish"},
        {"de", "German"},
        {"el", "Greek"},
        {"en", "English"},
        {"es", "Spanish"},
        {"et", "Estonian"},
        {"fa", "Persian"},
        {"fi", "Finnish"},
        {"fil", "Filipino"},
        {"fr", "French"},
        {"he", "Hebrew"},
        {"hi", "Hindi"},
        {"hr", "Croatian"},
        {"hu", "Hungarian"},
        {"id", "Indonesian"},
        {"is", "Icelandic"},
        {"it", "Italian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"lt", "Lithuanian"},
        {"lv", "Latvian"},
        {"ms", "Malay"},
        {"nb", "Norwegian Bokmål"},
        {"nl", "Dutch"},
        {"pl", "Polish"},
        {"pt", "Portuguese"},
        {"ro", "Romanian"},
        {"ru", "Russian"},
        {"sk", "Slovak"},
        {"sl", "Slovenian"},
        {"sr", "Serbian"},
        {"sv", "Swedish"},
        {"sw", "Kiswahili"},
        {"ta", "Tamil"},
        {"th", "Thai"},
        {"tr", "Turkish"},
        {"uk", "Ukrainian"},
        {"ur", "Urdu"},
        {"vi", "Vietnamese"},
        {"zh", "Chinese"},
        {"cy", "Welsh"},
        {"ga", "Irish"},
    };
    return s_languages;
}

// Keys are upper case. Unlike a missing language, a missing region loses nothing but the readable
// name, since the caller falls back to the code.
const std::map<std::string, std::string>& Regions() {
    static const std::map<std::string, std::string> s_regions = {
        {"AR", "Argentina"},     {"AT", "Austria"},       {"AU", "Australia"},
        {"BE", "Belgium"},       {"BR", "Brazil"},        {"CA", "Canada"},
        {"CH", "Switzerland"},   {"CL", "Chile"},         {"CN", "China"},
        {"CO", "Colombia"},      {"CZ", "Czechia"},       {"DE", "Germany"},
        {"DK", "Denmark"},       {"EG", "Egypt"},         {"ES", "Spain"},
        {"FI", "Finland"},       {"FR", "France"},        {"GB", "United Kingdom"},
        {"GR", "Greece"},        {"HK", "Hong Kong SAR"}, {"ID", "Indonesia"},
        {"IE", "Ireland"},       {"IL", "Israel"},        {"IN", "India"},
        {"IT", "Italy"},         {"JP", "Japan"},         {"KR", "Korea"},
        {"MX", "Mexico"},        {"MY", "Malaysia"},      {"NL", "Netherlands"},
        {"NO", "Norway"},        {"NZ", "New Zealand"},   {"PE", "Peru"},
        {"PH", "Philippines"},   {"PL", "Poland"},        {"PT", "Portugal"},
        {"RO", "Romania"},       {"RU", "Russia"},        {"SA", "Saudi Arabia"},
        {"SE", "Sweden"},        {"SG", "Singapore"},     {"TH", "Thailand"},
        {"TR", "Türkiye"},       {"TW", "Taiwan"},        {"UA", "Ukraine"},
        {"US", "United States"}, {"VN", "Vietnam"},       {"ZA", "South Africa"},
    };
    return s_regions;
}

// The result holds at least one part, even for empty text, so callers may read parts[0] unchecked.
// "en-GB" is cut at index 2 into "en", then the search restarts at 3 and yields "GB". Neighbouring
// separators give an empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        // For the last part `at` is npos; the count is then still larger than what remains, and
        // substr stops at the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

// Each answer asks the device bridge at the time of the call (it is looked up each time, as
// bridges may be replaced); without one the base class answers.
std::string AndroidDeviceSettings::GetLanguageCode() {
    auto bridge = Platform::Services::Get<Platform::IDeviceSettings>();
    return bridge ? NormaliseLanguageCode(bridge->LanguageTag())
                  : DeviceSettings::GetLanguageCode();
}

void AndroidDeviceSettings::RequestProductLocale(const std::string& productId) {
    auto bridge = Platform::Services::Get<Platform::IDeviceSettings>();
    if (!bridge) return DeviceSettings::RequestProductLocale(productId);
    // The product id plays no part when a bridge is present: the device's own country is raised,
    // and listeners hear it before this call returns.
    SendRecievedCountryCodeEvent(bridge->Country());
}

void AndroidDeviceSettings::RequestStoragePermision(const std::string& title,
                                                    const std::string& body,
                                                    const std::string& okayText) {
    // No answer comes back from this call; the state of the permission is read through
    // HasStoragePermission.
    if (auto bridge = Platform::Services::Get<Platform::IDeviceSettings>())
        bridge->RequestStoragePermission(title, body, okayText);
}

bool AndroidDeviceSettings::HasStoragePermission() {
    auto bridge = Platform::Services::Get<Platform::IDeviceSettings>();
    return bridge ? bridge->HasStoragePermission() : DeviceSettings::HasStoragePermission();
}

std::string AndroidDeviceSettings::GetRegion() {
    auto bridge = Platform::Services::Get<Platform::IDeviceSettings>();
    return bridge ? bridge->Country() : DeviceSettings::GetRegion();
}

std::vector<DeviceSettings::InstalledKeyboard> AndroidDeviceSettings::BuildKeyboards() {
    auto bridge = Platform::Services::Get<Platform::IDeviceSettings>();
    // Reached from the first GetKeyboards, whose cache then keeps the result, so a bridge that
    // arrives later does not change the list of this object.
    return bridge ? KeyboardsFromLanguages(bridge->KeyboardLanguages())
                  : DeviceSettings::BuildKeyboards();
}

std::string AndroidDeviceSettings::NormaliseLanguageCode(const std::string& tag) {
    // Chinese is settled before the general split because its result depends on the script, not
    // the region: "zh-CN" becomes "zh_Hans" here, where the split below would give "zh_CN".
    if (tag.find(CHINESE) != std::string::npos) {
        return tag.find(TRADITIONAL) != std::string::npos ? TRADITIONAL_CHINESE
                                                          : SIMPLIFIED_CHINESE;
    }
    const std::vector<std::string> parts = Split(tag, '-');
    if (parts.size() >= 2) return parts[0] + "_" + parts[1];
    // A tag without '-' is a single part and comes back unchanged, as do "en_GB" and an empty tag.
    return tag;
}

std::optional<std::string> AndroidDeviceSettings::CultureDisplayName(const std::string& tag) {
    const std::vector<std::string> parts = Split(tag, '-');
    // An empty tag gives one empty part, which matches no key and so ends in none.
    auto language = Languages().find(Lower(parts[0]));
    if (language == Languages().end()) return std::nullopt;
    // The region is the first later part of two letters (a script such as "Hant" comes first).
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Length alone picks the region. In "zh-Hant-TW" the four-letter "Hant" is passed over and
        // "TW" gives "Chinese (Taiwan)"; in "es-419" nothing has two characters, so the answer is
        // plain "Spanish".
        if (parts[i].size() != 2) continue;
        auto region = Regions().find(Upper(parts[i]));
        // A region the table lacks still names a real culture of a known language.
        return language->second + " (" +
               (region == Regions().end() ? Upper(parts[i]) : region->second) + ")";
    }
    return language->second;
}

std::vector<DeviceSettings::InstalledKeyboard> AndroidDeviceSettings::KeyboardsFromLanguages(
    const std::vector<std::string>& languageIds) {
    std::vector<InstalledKeyboard> keyboards;
    // Each id is taken by value because it is edited in place while the caller's list stays const.
    // Order and duplicates are preserved.
    for (std::string id : languageIds) {
        // This must come before the name lookup, which splits on '-' only: an untouched "en_GB"
        // would be looked up whole as "en_gb" and skipped as unknown.
        std::replace(id.begin(), id.end(), '_', '-');
        if (id.empty()) continue;
        // The stored id is the rewritten one with its letter case kept, so "en_GB" is listed as
        // "en-GB" with "English (United Kingdom)".
        if (auto name = CultureDisplayName(id)) keyboards.push_back({id, *name});
    }
    return keyboards;
}

}  // namespace TNCore::Utils
