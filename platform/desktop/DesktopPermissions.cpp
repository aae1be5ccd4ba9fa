/*
 * Answers permission questions from the file system for storage and from a fixed list for the
 * rest. RequestPermission goes through HasPermission, so both give the same answer.
 */
#include "platform/desktop/DesktopPermissions.h"

#include <unistd.h>

#include "engine/io/Log.h"

namespace Platform {

DesktopPermissions::DesktopPermissions(std::filesystem::path dataFolder)
    : m_dataFolder(std::move(dataFolder)) {}

bool DesktopPermissions::HasPermission(const std::string& permission) {
    if (permission == Permission::WRITE_EXTERNAL_STORAGE) {
        // Asked anew on each call, so a change of the folder's access rights shows at once. An
        // empty path is denied.
        return !m_dataFolder.empty() && ::access(m_dataFolder.c_str(), W_OK) == 0;
    }
    if (permission == Permission::READ_EXTERNAL_STORAGE) {
        return !m_dataFolder.empty() && ::access(m_dataFolder.c_str(), R_OK) == 0;
    }
    if (permission == Permission::POST_NOTIFICATIONS || permission == Permission::VIBRATE ||
        permission == Permission::INTERNET) {
        return true;
    }
    Engine::Log::Warning("permission '" + permission + "' is unknown on the desktop: denied");
    return false;
}

void DesktopPermissions::RequestPermission(const std::string& permission,
                                           std::function<void(bool granted)> done) {
    const bool granted = HasPermission(permission);
    // Runs before RequestPermission returns, so the caller must be ready for the answer by then.
    if (done) done(granted);
}

}  // namespace Platform
