#pragma once
// Relays the operating system's application messages (forwarded by the native side to the object
// "AppDelegateLoudspeaker", by method name, with at most one text argument) to static events. One
// message, one synchronous raise; a message nobody listens to is dropped. Main thread only.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace TNCore::Utils {

class AppDelegateLoudspeaker : public Engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AppDelegateLoudspeaker";
    /// The native class the messages come from.
    static constexpr const char* NATIVE_CLASS = "com.razozadadudir.apploudspeaker.Broadcast";

    using RegisteredForRemoteNotificationsDelegate = Engine::Event<const std::string&>;
    using FailedToRegisterForRemoteNotificationsDelegate = Engine::Event<>;
    using ReceivedRemoteNotificationDelegate = Engine::Event<const std::string&>;
    using ReceivedLocalNotificationDelegate = Engine::Event<>;
    using OpenedURLDelegate = Engine::Event<const std::string&>;
    using ReceivedMemoryWarningDelegate = Engine::Event<>;
    using SignificantTimeChangeDelegate = Engine::Event<>;
    using WillChangeStatusBarFrameDelegate = Engine::Event<>;
    using WillChangeStatusBarOrientationDelegate = Engine::Event<>;
    using ApplicationDidFinishLaunchingDelegate = Engine::Event<>;
    using ApplicationDidBecomeActiveDelegate = Engine::Event<>;
    using ApplicationWillResignActiveDelegate = Engine::Event<>;
    using ApplicationWillTerminateDelegate = Engine::Event<>;
    using ApplicationReadyToRecieveMessagesDelegate = Engine::Event<>;

    /// With the push token text.
    static RegisteredForRemoteNotificationsDelegate& RegisteredForRemoteNotifications();
    static FailedToRegisterForRemoteNotificationsDelegate& FailedToRegisterForRemoteNotifications();
    /// With the payload text.
    static ReceivedRemoteNotificationDelegate& ReceivedRemoteNotification();
    static ReceivedLocalNotificationDelegate& ReceivedLocalNotification();
    /// With the URL text.
    static OpenedURLDelegate& OpenURL();
    static ReceivedMemoryWarningDelegate& ReceivedMemoryWarning();
    static SignificantTimeChangeDelegate& SignificantTimeChange();
    static WillChangeStatusBarFrameDelegate& WillChangeStatusBarFrame();
    static WillChangeStatusBarOrientationDelegate& WillChangeStatusBarOrientation();
    static ApplicationDidFinishLaunchingDelegate& ApplicationDidFinishLaunching();
    static ApplicationDidBecomeActiveDelegate& ApplicationDidBecomeActive();
    static ApplicationWillResignActiveDelegate& ApplicationWillResignActive();
    static ApplicationWillTerminateDelegate& ApplicationWillTerminate();
    static ApplicationReadyToRecieveMessagesDelegate& ApplicationReadyToRecieveMessages();

    /// Raises ApplicationReadyToRecieveMessages, then tells the native side ("Start") that
    /// messages may now be delivered to this component.
    void SetReadyForMessages();
    static void SendReadyToRecieveMessagesEvent();

    /// Delivers one native message by its method name; false for a name this relay does not
    /// know (dropped).
    bool ReceiveMessage(const std::string& method, const std::string& argument);

    // The native side's message methods.
    void _BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(
        const std::string& token);
    void _BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification();
    void _BroadcastUIApplicationDidReceiveRemoteNotificationNotification(
        const std::string& payload);
    void _BroadcastUIApplicationDidReceiveLocalNotificationNotification();
    void _BroadcastUIApplicationDidOpenURL(const std::string& url);
    void _BroadcastUIApplicationDidReceiveMemoryWarningNotification();
    void _BroadcastUIApplicationSignificantTimeChangeNotification();
    void _BroadcastUIApplicationWillChangeStatusBarFrameNotification();
    void _BroadcastUIApplicationWillChangeStatusBarOrientationNotification();
    void _BroadcastUIApplicationDidFinishLaunchingNotification();
    void _BroadcastUIApplicationDidBecomeActiveNotification();
    void _BroadcastUIApplicationWillResignActiveNotification();
    void _BroadcastUIApplicationWillTerminateNotification();

    /// Removes every listener of every event (tests).
    static void ClearAllForTesting();
};

}  // namespace TNCore::Utils
