#pragma once
// Local notifications on a desktop: the schedule is kept in a JSON file in the data folder
// ("local_notifications.json"), so it survives a restart the way a phone's does, and can be
// inspected. Nothing is shown on screen; a notification whose time has passed counts as fired
// and leaves the schedule. A file that cannot be read counts as an empty schedule
// (logged) and is replaced by the next change. Main thread.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/ILocalNotifications.h"

namespace Platform {

class DesktopLocalNotifications : public ILocalNotifications {
public:
    static constexpr const char* FILE_NAME = "local_notifications.json";
    /// Epoch seconds now; replaceable for tests.
    using Clock = std::function<std::int64_t()>;

    explicit DesktopLocalNotifications(std::filesystem::path dataFolder, Clock clock = {});

    int Schedule(const NotificationRequest& request) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> Scheduled() override;

    const std::filesystem::path& File() const { return m_file; }

private:
    struct Document {
        int nextId = 1;
        std::vector<ScheduledNotification> items;
    };
    Document Load() const;
    bool Save(const Document& doc) const;

    std::filesystem::path m_file;
    Clock m_clock;
};

}  // namespace Platform
