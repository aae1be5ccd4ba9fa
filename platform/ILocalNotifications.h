#pragma once
// Local notifications scheduled by the game to fire later, while it is in the background.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct NotificationRequest {
    NotificationRequest() = default;
    NotificationRequest(std::int64_t delay, std::string title_, std::string body_)
        : delaySeconds(delay), title(std::move(title_)), body(std::move(body_)) {}

    /// Seconds from now; negative values count as 0.
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string body;
    std::string smallIcon;                   ///< empty: the package's first icon
    std::array<float, 4> smallIconColour{};  ///< RGBA, 0..1
    bool silent = true;
};

struct ScheduledNotification {
    int id = 0;
    std::int64_t fireAtEpochSeconds = 0;
    std::string title;
    std::string body;
    bool silent = true;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    /// Schedules one notification; its id (> 0), or -1 when it could not be scheduled.
    virtual int Schedule(const NotificationRequest& request) = 0;
    /// Cancels one; unknown ids are ignored.
    virtual void Cancel(int id) = 0;
    /// Cancels every scheduled notification.
    virtual void CancelAll() = 0;
    /// What is scheduled, in scheduling order.
    virtual std::vector<ScheduledNotification> Scheduled() = 0;
};

}  // namespace Platform
