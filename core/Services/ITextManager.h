#pragma once
// What the framework core relies on of the localisation service (built with the core UI issue).

#include <string>

namespace TNLocalisation::Localisation {

class ITextManager {
public:
    virtual ~ITextManager() = default;
    /// Start-up: picks the language and loads its file.
    virtual void Initialise() = 0;
    /// The localised text of a key in the current language, "-KEY NOT FOUND-" when missing.
    virtual std::string Get(const std::string& key) = 0;
};

}  // namespace TNLocalisation::Localisation
