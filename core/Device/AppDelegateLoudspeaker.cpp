/*
 * Receives named text messages from the native side and raises the matching static event for each.
 * SetReadyForMessages announces readiness, installs a receiver on the bridge and starts delivery;
 * from then on each message goes through ReceiveMessage, which finds a member function by name,
 * and that function invokes its event. The events belong to the program rather than to a relay
 * instance, so listeners may subscribe before a relay exists and stay subscribed after it is gone.
 */
#include "core/Device/AppDelegateLoudspeaker.h"

#include <unordered_map>

#include "engine/scene/Reflection.h"
#include "platform/IApplicationMessages.h"
#include "platform/Services.h"

namespace TNCore::Utils {

// Defines one accessor with its own function-local event, created on first use, so subscribing
// from another file's static initialiser does not depend on initialisation order. The return type
// needs the class name in front because it stands before the function's scope begins; inside the
// body the plain alias is found.
#define TN_STATIC_EVENT(Type, Name)                                \
    AppDelegateLoudspeaker::Type& AppDelegateLoudspeaker::Name() { \
        static Type s_event;                                       \
        return s_event;                                            \
    }
// A new event needs its declaration in the header, a line in this list and a Clear in
// ClearAllForTesting.
TN_STATIC_EVENT(RegisteredForRemoteNotificationsDelegate, RegisteredForRemoteNotifications)
TN_STATIC_EVENT(FailedToRegisterForRemoteNotificationsDelegate,
                FailedToRegisterForRemoteNotifications)
TN_STATIC_EVENT(ReceivedRemoteNotificationDelegate, ReceivedRemoteNotification)
TN_STATIC_EVENT(ReceivedLocalNotificationDelegate, ReceivedLocalNotification)
TN_STATIC_EVENT(OpenedURLDelegate, OpenURL)
TN_STATIC_EVENT(ReceivedMemoryWarningDelegate, ReceivedMemoryWarning)
TN_STATIC_EVENT(SignificantTimeChangeDelegate, SignificantTimeChange)
TN_STATIC_EVENT(WillChangeStatusBarFrameDelegate, WillChangeStatusBarFrame)
TN_STATIC_EVENT(WillChangeStatusBarOrientationDelegate, WillChangeStatusBarOrientation)
TN_STATIC_EVENT(ApplicationDidFinishLaunchingDelegate, ApplicationDidFinishLaunching)
TN_STATIC_EVENT(ApplicationDidBecomeActiveDelegate, ApplicationDidBecomeActive)
TN_STATIC_EVENT(ApplicationWillResignActiveDelegate, ApplicationWillResignActive)
TN_STATIC_EVENT(ApplicationWillTerminateDelegate, ApplicationWillTerminate)
TN_STATIC_EVENT(ApplicationReadyToRecieveMessagesDelegate, ApplicationReadyToRecieveMessages)
#undef TN_STATIC_EVENT

void AppDelegateLoudspeaker::SendReadyToRecieveMessagesEvent() {
    // Static, so it can be raised with neither a relay nor a bridge present.
    ApplicationReadyToRecieveMessages().Invoke();
}

void AppDelegateLoudspeaker::SetReadyForMessages() {
    // Raised before the bridge is looked up, so listeners hear it even on a platform without one,
    // and those that subscribe to other events in response are in place before delivery starts.
    SendReadyToRecieveMessagesEvent();
    auto native = Platform::Services::Get<Platform::IApplicationMessages>();
    if (!native) return;
    // Held through a checked handle: a message after this relay is gone is dropped.
    Engine::Ref<AppDelegateLoudspeaker> self(this);
    // The receiver is installed before Start so that the first delivered message already finds it.
    // The lambda holds the handle, not a raw `this`, and asks it again for every message. The
    // result of ReceiveMessage is ignored here, so an unknown name passes silently.
    native->SetReceiver([self](const std::string& message, const std::string& argument) {
        if (AppDelegateLoudspeaker* relay = self.Get()) relay->ReceiveMessage(message, argument);
    });
    native->Start();
}

bool AppDelegateLoudspeaker::ReceiveMessage(const std::string& method,
                                            const std::string& argument) {
    using Self = AppDelegateLoudspeaker;
    using WithText = void (Self::*)(const std::string&);
    using Plain = void (Self::*)();
    // Exactly one of the two pointers is set in each table entry. The dispatch below tests
    // withText and otherwise calls plain without a check, so an entry with neither would call
    // through a null member pointer.
    struct Target {
        WithText withText = nullptr;
        Plain plain = nullptr;
    };
    // The keys are the contract with the native side and are matched exactly, including case and
    // the leading underscore. Renaming a method here must leave its string alone.
    // ApplicationReadyToRecieveMessages has no entry because this side raises it itself.
    static const std::unordered_map<std::string, Target> s_methods = {
        {"_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification",
         {&Self::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification, nullptr}},
        {"_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification",
         {nullptr,
          &Self::_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification}},
        {"_BroadcastUIApplicationDidReceiveRemoteNotificationNotification",
         {&Self::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification, nullptr}},
        {"_BroadcastUIApplicationDidReceiveLocalNotificationNotification",
         {nullptr, &Self::_BroadcastUIApplicationDidReceiveLocalNotificationNotification}},
        {"_BroadcastUIApplicationDidOpenURL", {&Self::_BroadcastUIApplicationDidOpenURL, nullptr}},
        {"_BroadcastUIApplicationDidReceiveMemoryWarningNotification",
         {nullptr, &Self::_BroadcastUIApplicationDidReceiveMemoryWarningNotification}},
        {"_BroadcastUIApplicationSignificantTimeChangeNotification",
         {nullptr, &Self::_BroadcastUIApplicationSignificantTimeChangeNotification}},
        {"_BroadcastUIApplicationWillChangeStatusBarFrameNotification",
         {nullptr, &Self::_BroadcastUIApplicationWillChangeStatusBarFrameNotification}},
        {"_BroadcastUIApplicationWillChangeStatusBarOrientationNotification",
         {nullptr, &Self::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification}},
        {"_BroadcastUIApplicationDidFinishLaunchingNotification",
         {nullptr, &Self::_BroadcastUIApplicationDidFinishLaunchingNotification}},
        {"_BroadcastUIApplicationDidBecomeActiveNotification",
         {nullptr, &Self::_BroadcastUIApplicationDidBecomeActiveNotification}},
        {"_BroadcastUIApplicationWillResignActiveNotification",
         {nullptr, &Self::_BroadcastUIApplicationWillResignActiveNotification}},
        {"_BroadcastUIApplicationWillTerminateNotification",
         {nullptr, &Self::_BroadcastUIApplicationWillTerminateNotification}},
    };
    auto it = s_methods.find(method);
    if (it == s_methods.end()) return false;
    // "_BroadcastUIApplicationDidOpenURL" has withText set, so its argument reaches OpenURL's
    // listeners. "_BroadcastUIApplicationDidBecomeActiveNotification" has only plain, so an
    // argument sent along with it is ignored.
    if (it->second.withText) {
        (this->*it->second.withText)(argument);
    } else {
        (this->*it->second.plain)();
    }
    // True means the name was known, not that a listener heard the message.
    return true;
}

// Event::Invoke returns at once without listeners, so a message nobody hears is dropped.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(
    const std::string& token) {
    // The token is handed on by reference exactly as received; a listener that needs it after the
    // call must copy it.
    RegisteredForRemoteNotifications().Invoke(token);
}
void AppDelegateLoudspeaker::
    _BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification() {
    FailedToRegisterForRemoteNotifications().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification(
    const std::string& payload) {
    // The payload is not parsed here; its format is a matter between the sender and the listeners.
    ReceivedRemoteNotification().Invoke(payload);
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveLocalNotificationNotification() {
    ReceivedLocalNotification().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidOpenURL(const std::string& url) {
    OpenURL().Invoke(url);
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveMemoryWarningNotification() {
    ReceivedMemoryWarning().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationSignificantTimeChangeNotification() {
    SignificantTimeChange().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarFrameNotification() {
    WillChangeStatusBarFrame().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification() {
    WillChangeStatusBarOrientation().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidFinishLaunchingNotification() {
    ApplicationDidFinishLaunching().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidBecomeActiveNotification() {
    ApplicationDidBecomeActive().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillResignActiveNotification() {
    ApplicationWillResignActive().Invoke();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillTerminateNotification() {
    // The raise is synchronous, so what listeners do on termination is finished before
    // ReceiveMessage returns.
    ApplicationWillTerminate().Invoke();
}

// The events are static and outlive each relay, so without this a listener from one test would
// still be called in the next. The bridge's receiver is left as it is.
void AppDelegateLoudspeaker::ClearAllForTesting() {
    RegisteredForRemoteNotifications().Clear();
    FailedToRegisterForRemoteNotifications().Clear();
    ReceivedRemoteNotification().Clear();
    ReceivedLocalNotification().Clear();
    OpenURL().Clear();
    ReceivedMemoryWarning().Clear();
    SignificantTimeChange().Clear();
    WillChangeStatusBarFrame().Clear();
    WillChangeStatusBarOrientation().Clear();
    ApplicationDidFinishLaunching().Clear();
    ApplicationDidBecomeActive().Clear();
    ApplicationWillResignActive().Clear();
    ApplicationWillTerminate().Clear();
    ApplicationReadyToRecieveMessages().Clear();
}

ENGINE_REGISTER_COMPONENT(AppDelegateLoudspeaker, "TNCore.Utils.AppDelegateLoudspeaker");

}  // namespace TNCore::Utils
