#pragma once
// Installs the desktop implementation of every platform bridge into Platform::Services.

#include <filesystem>

namespace Platform {

/// Installs every desktop bridge, keeping its files in `dataFolder` (the persistent data folder).
/// Replaces whatever was installed.
void InstallDesktopServices(const std::filesystem::path& dataFolder);

}  // namespace Platform
