#pragma once
// The desktop stand-in of the platform's usage analytics and performance reporting: a desktop
// collects nothing, so each change of the switches becomes one line of the SDK call log, where a
// developer can see what the consent decision asked for.

#include <memory>
#include <optional>

#include "platform/IUsageReporting.h"
#include "platform/SdkCallLog.h"

namespace Platform {

class DesktopUsageReporting : public IUsageReporting {
public:
    static constexpr const char* SDK_NAME = "usage_reporting";

    explicit DesktopUsageReporting(std::shared_ptr<SdkCallLog> log) : m_log(std::move(log)) {}

    /// Logged only when a switch changes.
    void Apply(const UsageReportingSwitches& switches) override;

private:
    std::shared_ptr<SdkCallLog> m_log;
    std::optional<UsageReportingSwitches> m_current;
};

}  // namespace Platform
