#pragma once
// The advertising identifier and whether the user allows tracking with it.

#include <functional>
#include <string>

namespace Platform {

class IAdvertisingId {
public:
    /// (identifier, tracking enabled, error); on failure the identifier is empty and the error
    /// says why.
    using Answer =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;

    virtual ~IAdvertisingId() = default;
    /// Asks for the identifier. The answer comes later, on the main thread (never inside the
    /// call while a World runs).
    virtual void RequestAdvertisingId(Answer answer) = 0;
};

}  // namespace Platform
