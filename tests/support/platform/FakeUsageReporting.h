#pragma once
// Usage-reporting switches that keep every setting they were given.

#include <vector>

#include "platform/IUsageReporting.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeUsageReporting : public Platform::IUsageReporting, public RecordingFake {
public:
    std::vector<Platform::UsageReportingSwitches> applied;

    void Apply(const Platform::UsageReportingSwitches& switches) override {
        Record(std::string("Apply(") + (switches.collectionEnabled ? "on" : "off") + ")");
        applied.push_back(switches);
    }
};

}  // namespace PlatformFakes
