/*
 * Records each reachability query and returns the value a test has set, which starts as
 * ViaLocalAreaNetwork, so tests of the offline path must change it.
 */
#pragma once

#include "platform/IReachability.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeReachability : public Platform::IReachability, public RecordingFake {
public:
    Platform::Reachability reachability = Platform::Reachability::ViaLocalAreaNetwork;
    Platform::Reachability InternetReachability() override {
        return Record("InternetReachability"), reachability;
    }
};

}  // namespace PlatformFakes
