#pragma once
// Protected storage for secrets (signing keys, access tokens): encrypted at rest and readable by
// this application only. Implementations never log or print a value.

#include <optional>
#include <string>

namespace Platform {

class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    /// Stores (or replaces) a value; false when it could not be stored.
    virtual bool Set(const std::string& name, const std::string& value) = 0;
    /// The value, or none when absent or unreadable.
    virtual std::optional<std::string> Get(const std::string& name) = 0;
    /// Removes a value; true when it is absent afterwards.
    virtual bool Delete(const std::string& name) = 0;
};

}  // namespace Platform
