#pragma once
// Localised texts by key. At start it picks the language from the device's language code
// (falling back to the base language, then English) and answers lookups of dotted keys
// ("Menu.Play"); missing keys answer "-KEY NOT FOUND-". Main thread only.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Localisation/LocalisationManager.h"
#include "core/Services/ITextManager.h"

namespace TNLocalisation::Localisation {

class TextManager : public ITextManager {
public:
    /// Replaces every answer with DEBUG_MISSING_STRING_TEXT, to spot texts that are not
    /// localised on screen; nothing sets it in a product build.
    static inline bool DEBUG_TEST_MISSING_STRINGS = false;
    static constexpr const char* DEBUG_MISSING_STRING_TEXT = "_0_";
    static constexpr const char* ELLIPSIS = "...";

    /// Language files come from the packaged resources unless a loader is given.
    explicit TextManager(LocalisationManager::TextLoader loader = {});

    void Initialise() override;
    /// Chooses the language of the device's language code.
    void InitializeInGame();

    std::string Get(const std::string& key) override;
    std::string Get(const std::string& key, int index);
    bool Contains(const std::string& key) const;
    std::string GetRandom(const std::string& listKey);
    int Count(const std::string& listKey) const;
    std::vector<std::string> GetAll(const std::string& listKey) const;

    /// None before Initialise.
    LocalisationManager* Manager() const { return m_localisationManager.get(); }

private:
    LocalisationManager::TextLoader m_loader;
    std::unique_ptr<LocalisationManager> m_localisationManager;
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace TNLocalisation::Localisation
