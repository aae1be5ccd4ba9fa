#pragma once
// Holds every language read in this process and answers lookups from the current one. Language
// files are packaged text resources "Configs/Localisation/Localisation_<id>" holding JSON with
// "locale", "version" and "text". Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Localisation/LocalisedLanguage.h"

namespace TNLocalisation::Localisation {

class LocalisationManager {
public:
    static constexpr const char* FALLBACK_TEXT = "-KEY NOT FOUND-";
    static constexpr const char* DEFAULT_LANGUAGE_ID = "en";
    static constexpr const char* BASEFILENAME = "Localisation_";
    static constexpr const char* FILEEXTENSION = ".txt";
    static constexpr const char* FILEFOLDER = "Configs/Localisation";

    /// Reads a text resource by resource path; none when it does not exist.
    using TextLoader = std::function<std::optional<std::string>(const std::string&)>;

    /// Loads files through the packaged resources unless a loader is given.
    explicit LocalisationManager(TextLoader loader = {});

    /// Resource path of a language's file.
    static std::string ResourcePath(const std::string& id);

    void Initialize();
    /// Chooses the language of `id`, else its base language (pt_BR -> pt), else English. A file
    /// registered under a locale other than the asked id still becomes the current language.
    void SetLanguage(const std::string& id);
    void SetCurrentLanguage(const std::string& id) { SetLanguage(id); }
    /// Reads a language file; true when it registered a language (new, or newer than the one
    /// with the same locale). `locale` receives the file's locale whenever the file gave one.
    bool ReadLanguageFile(const std::string& id, std::string* locale = nullptr);
    bool DoLanguageExist(const std::string& id) const;

    std::string GetString(const std::string& key) const;
    /// Whether the current language's top level has the name (dotted paths are not followed).
    bool ContainsKey(const std::string& key) const;
    int GetArrayCount(const std::string& key) const;
    std::vector<std::string> GetArray(const std::string& key) const;
    std::string GetArrayEntry(const std::string& key, int index) const;
    std::string GetArrayRandomEntry(const std::string& key);
    /// The current language's version, 0 without one.
    std::int32_t GetCurrentVersion() const;

    /// Write a language text to the file named like its resource path under the working folder.
    bool SaveLanguageToFile(const std::string& text, const std::string& id) const;
    bool SaveLanguageStringToFile(const std::string& text, const std::string& id) const {
        return SaveLanguageToFile(text, id);
    }

    const std::string& CurrentLanguageID() const { return m_currentLanguageID; }
    const LocalisedLanguage* CurrentLanguage() const { return m_currentLanguage; }

private:
    bool TryLanguage(const std::string& id);

    TextLoader m_loader;
    std::string m_currentLanguageID = DEFAULT_LANGUAGE_ID;
    std::map<std::string, std::unique_ptr<LocalisedLanguage>> m_languages;
    const LocalisedLanguage* m_currentLanguage = nullptr;
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace TNLocalisation::Localisation
