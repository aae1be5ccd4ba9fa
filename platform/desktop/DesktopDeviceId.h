#pragma once
// The device identifier on Linux: derived from the machine id (systemd's /etc/machine-id, or
// D-Bus's copy) by an HMAC with this game's name, so the raw machine id never leaves the machine
// and other programs cannot correlate it. "n/a" when no machine id exists.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/IDeviceId.h"

namespace Platform {

class DesktopDeviceId : public IDeviceId {
public:
    /// The files tried in order; tests pass their own.
    explicit DesktopDeviceId(std::vector<std::filesystem::path> machineIdFiles = {
                                 "/etc/machine-id", "/var/lib/dbus/machine-id"});
    /// 64 lower-case hexadecimal characters, or NOT_AVAILABLE.
    std::string DeviceUniqueIdentifier() override;

private:
    std::vector<std::filesystem::path> m_files;
};

}  // namespace Platform
