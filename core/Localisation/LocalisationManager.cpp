/*
 * Loads language files on demand, keeps them by locale and answers text lookups from the one that
 * is current. SetLanguage drives the loading: it walks from the asked id to broader ones through
 * TryLanguage, which reads a file and settles the current id, and then points m_currentLanguage at
 * the matching map entry. That pointer does not own its language, so code that replaces a map
 * entry must move the pointer too. Until a language is loaded, text lookups give the fallback text
 * and counts give 0.
 */
#include "core/Localisation/LocalisationManager.h"

#include <filesystem>
#include <fstream>

#include "core/Utils/JsonSerializer.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace TNLocalisation::Localisation {

LocalisationManager::LocalisationManager(TextLoader loader) : m_loader(std::move(loader)) {
    if (!m_loader)
        m_loader = [](const std::string& path) { return Engine::Resources::LoadText(path); };
}

// For "en" this gives "Configs/Localisation/Localisation_en"; the extension is added only when
// saving.
std::string LocalisationManager::ResourcePath(const std::string& id) {
    return std::string(FILEFOLDER) + "/" + BASEFILENAME + id;
}

// Resets the id only: no file is read and the current language object stays as it was.
void LocalisationManager::Initialize() {
    m_currentLanguageID = DEFAULT_LANGUAGE_ID;
}

bool LocalisationManager::TryLanguage(const std::string& id) {
    std::string locale;
    // The file is read even when the language is already held, so that a newer version can replace
    // it. A false result may therefore just mean that the held one is as new, which is why
    // existence is checked next.
    const bool registered = ReadLanguageFile(id, &locale);
    if (registered || DoLanguageExist(id)) {
        // The file's locale is what it is registered under; taking it keeps a file whose locale
        // differs from its name (en_GB holding "en") from leaving the old language current.
        m_currentLanguageID = (!locale.empty() && DoLanguageExist(locale)) ? locale : id;
        return true;
    }
    // Reached when the file names a locale already held in the same or a newer version. If "en" is
    // held and the en_GB file also says "en" with an equal version, nothing is registered and
    // "en_GB" is unknown, yet "en" becomes current.
    if (!locale.empty() && DoLanguageExist(locale)) {
        m_currentLanguageID = locale;
        return true;
    }
    return false;
}

void LocalisationManager::SetLanguage(const std::string& id) {
    m_currentLanguageID.clear();
    bool chosen = !id.empty() && TryLanguage(id);
    if (!chosen) {
        // Cuts at the first underscore, so "zh_Hant_TW" goes straight to "zh" without trying
        // "zh_Hant". An id that starts with an underscore has no base and falls through to the
        // default.
        const std::size_t underscore = id.find('_');
        if (underscore != std::string::npos && underscore > 0)
            chosen = TryLanguage(id.substr(0, underscore));
    }
    if (!chosen) {
        m_currentLanguageID = DEFAULT_LANGUAGE_ID;
        if (!DoLanguageExist(DEFAULT_LANGUAGE_ID)) ReadLanguageFile(DEFAULT_LANGUAGE_ID);
    }
    auto it = m_languages.find(m_currentLanguageID);
    if (it != m_languages.end()) m_currentLanguage = it->second.get();
}

bool LocalisationManager::ReadLanguageFile(const std::string& id, std::string* locale) {
    if (locale) locale->clear();
    const std::optional<std::string> text = m_loader(ResourcePath(id));
    if (!text) return false;

    auto language = std::make_unique<LocalisedLanguage>();
    bool decoded = false;
    const TNCore::Utils::JsonValue data = TNCore::Utils::JsonSerializer::JsonDecode(*text, decoded);
    std::string error;
    if (!decoded) {
        error = "the text is not valid JSON";
    }
    if (decoded && !language->ParseJsonData(data, error)) decoded = false;
    if (!decoded) Engine::Log::Error("The text file is not in JSON format, " + error);

    // A parse error alone does not reject the file: once the locale has been read, the language is
    // registered with the texts gathered before the fault, and the error is only logged.
    if (!language->HasID()) return false;
    if (locale) *locale = language->ID();
    auto existing = m_languages.find(language->ID());
    if (existing != m_languages.end()) {
        // An equal version keeps the held language: with 5 held, a file of version 5 is dropped
        // and one of version 6 replaces it.
        if (existing->second->Version() >= language->Version()) return false;
        // Must come before the map assignment below, which destroys the older object and would
        // leave m_currentLanguage dangling. Pointers that callers kept from CurrentLanguage()
        // become invalid at that point.
        if (m_currentLanguage == existing->second.get()) m_currentLanguage = language.get();
    }
    const std::string key = language->ID();
    m_languages[key] = std::move(language);
    return true;
}

bool LocalisationManager::DoLanguageExist(const std::string& id) const {
    return m_languages.count(id) != 0;
}

// A key missing from the current language gives the fallback text; the default language is not
// searched in its place.
std::string LocalisationManager::GetString(const std::string& key) const {
    if (!m_currentLanguage) return FALLBACK_TEXT;
    std::optional<std::string> text = m_currentLanguage->GetString(key);
    return text ? *text : std::string(FALLBACK_TEXT);
}

// True for a group as well as a text, but false for a list, since lists are kept apart from the
// entries.
bool LocalisationManager::ContainsKey(const std::string& key) const {
    return m_currentLanguage && m_currentLanguage->Strings().entries.count(key) != 0;
}

int LocalisationManager::GetArrayCount(const std::string& key) const {
    if (!m_currentLanguage) return 0;
    auto it = m_currentLanguage->Arrays().find(key);
    return it == m_currentLanguage->Arrays().end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> LocalisationManager::GetArray(const std::string& key) const {
    if (!m_currentLanguage) return {};
    auto it = m_currentLanguage->Arrays().find(key);
    return it == m_currentLanguage->Arrays().end() ? std::vector<std::string>{} : it->second;
}

std::string LocalisationManager::GetArrayEntry(const std::string& key, int index) const {
    if (!m_currentLanguage) return FALLBACK_TEXT;
    auto it = m_currentLanguage->Arrays().find(key);
    // An index outside the list answers like a missing key rather than reading past it.
    if (it == m_currentLanguage->Arrays().end() || index < 0 ||
        index >= static_cast<int>(it->second.size()))
        return FALLBACK_TEXT;
    return it->second[static_cast<std::size_t>(index)];
}

std::string LocalisationManager::GetArrayRandomEntry(const std::string& key) {
    const int count = GetArrayCount(key);
    // The distribution needs a lower bound no greater than its upper one, so an empty or unknown
    // list must leave before 0 to -1 is formed.
    if (count == 0) return FALLBACK_TEXT;
    std::uniform_int_distribution<int> pick(0, count - 1);
    return GetArrayEntry(key, pick(m_random));
}

std::int32_t LocalisationManager::GetCurrentVersion() const {
    return m_currentLanguage ? m_currentLanguage->Version() : 0;
}

bool LocalisationManager::SaveLanguageToFile(const std::string& text, const std::string& id) const {
    const std::filesystem::path file =
        std::filesystem::current_path() / (ResourcePath(id) + FILEEXTENSION);
    // The error code keeps a failed folder creation from throwing; the open below then fails and
    // the result is false.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode writes the text byte for byte, without line-end conversion.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

}  // namespace TNLocalisation::Localisation
