#pragma once
// Opens a link outside the game (browser, mail program, store).

#include <string>

namespace Platform {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    /// Opens the link when LinkPolicy allows it; false when it was refused or could not be
    /// handed on. An empty link opens nothing.
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace Platform
