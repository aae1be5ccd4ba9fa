#pragma once
// Application life-cycle messages of the operating system, relayed by the native side to the
// receiver as (message name, optional text argument), and the one call back to the native side
// that says the game is ready for them. Messages arrive on the main thread.

#include <functional>
#include <string>

namespace Platform {

/// The message names the native side delivers.
struct AppMessage {
    static constexpr const char* REGISTERED_FOR_REMOTE_NOTIFICATIONS =
        "_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification";
    static constexpr const char* FAILED_TO_REGISTER_FOR_REMOTE_NOTIFICATIONS =
        "_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification";
    static constexpr const char* RECEIVED_REMOTE_NOTIFICATION =
        "_BroadcastUIApplicationDidReceiveRemoteNotificationNotification";
    static constexpr const char* RECEIVED_LOCAL_NOTIFICATION =
        "_BroadcastUIApplicationDidReceiveLocalNotificationNotification";
    static constexpr const char* OPEN_URL = "_BroadcastUIApplicationDidOpenURL";
    static constexpr const char* MEMORY_WARNING =
        "_BroadcastUIApplicationDidReceiveMemoryWarningNotification";
    static constexpr const char* SIGNIFICANT_TIME_CHANGE =
        "_BroadcastUIApplicationSignificantTimeChangeNotification";
    static constexpr const char* WILL_CHANGE_STATUS_BAR_FRAME =
        "_BroadcastUIApplicationWillChangeStatusBarFrameNotification";
    static constexpr const char* WILL_CHANGE_STATUS_BAR_ORIENTATION =
        "_BroadcastUIApplicationWillChangeStatusBarOrientationNotification";
    static constexpr const char* DID_FINISH_LAUNCHING =
        "_BroadcastUIApplicationDidFinishLaunchingNotification";
    static constexpr const char* DID_BECOME_ACTIVE =
        "_BroadcastUIApplicationDidBecomeActiveNotification";
    static constexpr const char* WILL_RESIGN_ACTIVE =
        "_BroadcastUIApplicationWillResignActiveNotification";
    static constexpr const char* WILL_TERMINATE =
        "_BroadcastUIApplicationWillTerminateNotification";
};

class IApplicationMessages {
public:
    /// (message name, argument); the argument is empty for messages without one.
    using Receiver = std::function<void(const std::string& message, const std::string& argument)>;

    virtual ~IApplicationMessages() = default;
    /// Where messages go; none drops them.
    virtual void SetReceiver(Receiver receiver) = 0;
    /// Tells the native side that messages may now be delivered ("Start").
    virtual void Start() = 0;
};

}  // namespace Platform
