#pragma once
// The social network's SDK: initialisation, app activation and app events. Events logged before
// initialisation has completed are dropped by the SDK.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

/// A parameter value of an SDK event.
using SdkValue = std::variant<bool, std::int64_t, double, std::string>;
using SdkParameters = std::vector<std::pair<std::string, SdkValue>>;

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    /// Starts the SDK; `onInitComplete` runs on the main thread once it is ready (also when it
    /// already was). A second call is tolerated.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() = 0;
    virtual void ActivateApp() = 0;
    /// Logs an app event with an optional value to sum and optional parameters.
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const std::optional<SdkParameters>& parameters) = 0;
};

}  // namespace Platform
