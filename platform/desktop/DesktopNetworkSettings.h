#pragma once
// Airplane mode on Linux: every radio of the kernel's rfkill list is blocked (by software or by
// a switch). A machine without radios (a cabled desktop) is never in airplane mode.

#include <filesystem>

#include "platform/INetworkSettings.h"

namespace Platform {

class DesktopNetworkSettings : public INetworkSettings {
public:
    /// `rfkillFolder` is the kernel's class folder; tests point it at a fake tree.
    explicit DesktopNetworkSettings(std::filesystem::path rfkillFolder = "/sys/class/rfkill");
    bool IsAirplaneModeOn() override;

private:
    std::filesystem::path m_rfkillFolder;
};

}  // namespace Platform
