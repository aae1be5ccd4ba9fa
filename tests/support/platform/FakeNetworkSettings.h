/*
 * Records each airplane-mode query and answers with the flag as it stands then, off until a test
 * sets it.
 */
#pragma once

#include "platform/INetworkSettings.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeNetworkSettings : public Platform::INetworkSettings, public RecordingFake {
public:
    bool airplaneMode = false;
    bool IsAirplaneModeOn() override { return Record("IsAirplaneModeOn"), airplaneMode; }
};

}  // namespace PlatformFakes
