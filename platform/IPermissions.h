#pragma once
// Runtime permissions by their platform name.

#include <functional>
#include <string>

namespace Platform {

struct Permission {
    static constexpr const char* WRITE_EXTERNAL_STORAGE =
        "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* VIBRATE = "android.permission.VIBRATE";
    static constexpr const char* INTERNET = "android.permission.INTERNET";
};

class IPermissions {
public:
    virtual ~IPermissions() = default;
    virtual bool HasPermission(const std::string& permission) = 0;
    /// Asks for the permission; `done` gets the answer on the main thread (possibly at once).
    virtual void RequestPermission(const std::string& permission,
                                   std::function<void(bool granted)> done) = 0;
};

}  // namespace Platform
