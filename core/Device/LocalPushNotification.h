#pragma once
// Local notifications: every scheduled one is cancelled at start-up and on each resume, and the
// settings' entries are scheduled when the application pauses, so a notification can only fire
// while the game is in the background. Uses the platform's local-notification bridge; without
// one nothing is scheduled or cancelled. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Device/PushNotificationInfo.h"

namespace TNCore::Utils {

class LocalPushNotification {
public:
    /// The current settings document's entries, none when there is no document or it has no
    /// entries. Installed by the settings service (which owns the document).
    using InfoSource = std::function<const std::vector<PushNotificationInfo>*()>;
    static void SetInfoSource(InfoSource source);

    /// Cancels every scheduled notification.
    void Initialise();
    void CancelAllLocalNotifications();
    /// Schedules one notification after the whole seconds of `delayMs` (the fraction below a
    /// second is dropped); returns the platform's id, -1 when nothing could be scheduled. The
    /// cancel key is not used.
    int SendLocalPushNotification(std::int64_t delayMs, const std::string& title,
                                  const std::string& body, const std::string& cancelKey);
    /// Cancels one notification by id; the key is not used.
    void CancelLocalNotification(const std::string& cancelKey, int id);
    /// Pause: schedules the settings' entries in order with their localised texts. Resume:
    /// cancels every scheduled notification.
    void DoOnApplicationPause(bool paused);

private:
    static InfoSource& Source();
};

}  // namespace TNCore::Utils
