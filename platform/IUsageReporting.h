#pragma once
// The platform's own usage analytics and performance reporting, which the consent decision
// switches: collection, device statistics and performance reporting on, and user tracking not
// limited, exactly when the player may be tracked.

namespace Platform {

struct UsageReportingSwitches {
    bool collectionEnabled = false;
    bool deviceStatisticsEnabled = false;
    bool limitUserTracking = true;
    bool performanceReportingEnabled = false;
    bool operator==(const UsageReportingSwitches&) const = default;
};

class IUsageReporting {
public:
    virtual ~IUsageReporting() = default;
    /// Sets every switch at once; takes effect immediately.
    virtual void Apply(const UsageReportingSwitches& switches) = 0;
};

}  // namespace Platform
