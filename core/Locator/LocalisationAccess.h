#pragma once
// Access to the localisation service.

#include <string>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/ITextManager.h"

namespace TNCore {

class Revovavo::LocalisationAccess {
public:
    explicit LocalisationAccess(TNLocalisation::Localisation::ITextManager* textManager)
        : m_textManager(textManager) {}

    /// The localised text of a key; empty without the text manager.
    std::string GetLocalisedString(const std::string& key) {
        auto* manager = m_textManager.Get();
        return manager ? manager->Get(key) : std::string();
    }

private:
    ServiceHandle<TNLocalisation::Localisation::ITextManager> m_textManager;
};

}  // namespace TNCore
