/*
 * Fronts the localisation manager for the rest of the game and guards calls made before it exists.
 * Initialise creates the manager and picks the language; from then on lookups are passed through,
 * with the debug switch checked first in both Get overloads.
 */
#include "core/Localisation/TextManager.h"

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"

namespace TNLocalisation::Localisation {

TextManager::TextManager(LocalisationManager::TextLoader loader) : m_loader(std::move(loader)) {}

// A repeated call drops the languages loaded so far and invalidates pointers obtained from
// Manager().
void TextManager::Initialise() {
    m_localisationManager = std::make_unique<LocalisationManager>(m_loader);
    InitializeInGame();
}

// Needs the manager to exist, so Initialise has to come first. Without a core the code is empty,
// which SetLanguage resolves to English.
void TextManager::InitializeInGame() {
    auto* core = TNCore::Revovavo::Instance().Core();
    m_localisationManager->SetLanguage(core ? core->DeviceGetLanguageCode() : std::string());
}

std::string TextManager::Get(const std::string& key) {
    if (DEBUG_TEST_MISSING_STRINGS) return DEBUG_MISSING_STRING_TEXT;
    if (!m_localisationManager) return LocalisationManager::FALLBACK_TEXT;
    return m_localisationManager->GetString(key);
}

std::string TextManager::Get(const std::string& key, int index) {
    if (DEBUG_TEST_MISSING_STRINGS) return DEBUG_MISSING_STRING_TEXT;
    if (!m_localisationManager) return LocalisationManager::FALLBACK_TEXT;
    return m_localisationManager->GetArrayEntry(key, index);
}

bool TextManager::Contains(const std::string& key) const {
    return m_localisationManager && m_localisationManager->ContainsKey(key);
}

std::string TextManager::GetRandom(const std::string& listKey) {
    const int count = Count(listKey);
    // Going through Get keeps the usual answers for an empty list: the fallback text, or the debug
    // text when that switch is on.
    if (count <= 0) return Get(listKey, 0);
    std::uniform_int_distribution<int> pick(0, count - 1);
    return Get(listKey, pick(m_random));
}

int TextManager::Count(const std::string& listKey) const {
    return m_localisationManager ? m_localisationManager->GetArrayCount(listKey) : 0;
}

std::vector<std::string> TextManager::GetAll(const std::string& listKey) const {
    return m_localisationManager ? m_localisationManager->GetArray(listKey)
                                 : std::vector<std::string>{};
}

}  // namespace TNLocalisation::Localisation
