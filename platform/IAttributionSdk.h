#pragma once
// The marketing-attribution SDK.

#include <string>

namespace Platform {

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    /// Selects the SDK instance of an API key; later calls act on it.
    virtual void GetInstance(const std::string& apiKey) = 0;
    /// Connects the selected instance (reports the install and the session).
    virtual void Connect() = 0;
};

}  // namespace Platform
