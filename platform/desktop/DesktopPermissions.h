#pragma once
// Runtime permissions on a desktop, which has no permission dialogs: storage is granted when
// the data folder is writable; notifications, vibration and internet are granted; any other
// permission name is unknown here and denied (logged, so a typo is found).

#include <filesystem>

#include "platform/IPermissions.h"

namespace Platform {

class DesktopPermissions : public IPermissions {
public:
    explicit DesktopPermissions(std::filesystem::path dataFolder);
    bool HasPermission(const std::string& permission) override;
    /// Answers at once with HasPermission.
    void RequestPermission(const std::string& permission,
                           std::function<void(bool granted)> done) override;

private:
    std::filesystem::path m_dataFolder;
};

}  // namespace Platform
