/*
 * Records each identifier query, then returns whatever id holds at that moment, so a test may
 * change it between calls.
 */
#pragma once

#include "platform/IDeviceId.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeDeviceId : public Platform::IDeviceId, public RecordingFake {
public:
    std::string id = "fake-device-0001";
    std::string DeviceUniqueIdentifier() override { return Record("DeviceUniqueIdentifier"), id; }
};

}  // namespace PlatformFakes
