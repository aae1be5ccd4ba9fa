/*
 * Schedules the configured notifications when the application pauses and cancels them when it
 * resumes. The entries come from an installed source function, their texts pass through
 * localisation, and the bridge does the scheduling.
 */
#include "core/Device/LocalPushNotification.h"

#include "core/Locator/LocalisationAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Log.h"
#include "platform/ILocalNotifications.h"
#include "platform/Services.h"

namespace TNCore::Utils {

LocalPushNotification::InfoSource& LocalPushNotification::Source() {
    // One source shared by all instances; it is empty until SetInfoSource is called.
    static InfoSource s_source;
    return s_source;
}

void LocalPushNotification::SetInfoSource(InfoSource source) {
    Source() = std::move(source);
}

void LocalPushNotification::Initialise() {
    CancelAllLocalNotifications();
}

void LocalPushNotification::CancelAllLocalNotifications() {
    if (auto notifications = Platform::Services::Get<Platform::ILocalNotifications>())
        notifications->CancelAll();
}

int LocalPushNotification::SendLocalPushNotification(std::int64_t delayMs, const std::string& title,
                                                     const std::string& body,
                                                     const std::string& cancelKey) {
    // Integer division drops the fraction: 90500 ms becomes 90 seconds and 999 ms becomes 0.
    const std::int64_t seconds = delayMs / 1000;
    Engine::Log::Warning("Set NOTIFICATION " + std::to_string(seconds));
    auto notifications = Platform::Services::Get<Platform::ILocalNotifications>();
    if (!notifications) return -1;
    Platform::NotificationRequest request;
    request.delaySeconds = seconds;
    request.title = title;
    request.body = body;
    request.smallIconColour = {0.f, 0.f, 0.f, 0.f};
    request.smallIcon.clear();  // the package's first icon
    request.silent = true;
    const int id = notifications->Schedule(request);
    Engine::Log::Warning("Notification Send with ID: " + std::to_string(id));
    return id;
}

void LocalPushNotification::CancelLocalNotification(const std::string& cancelKey, int id) {
    if (auto notifications = Platform::Services::Get<Platform::ILocalNotifications>())
        notifications->Cancel(id);
}

void LocalPushNotification::DoOnApplicationPause(bool paused) {
    if (!paused) {
        CancelAllLocalNotifications();
        return;
    }
    // The source is tested first because calling an empty std::function throws.
    const std::vector<PushNotificationInfo>* infos = Source() ? Source()() : nullptr;
    if (!infos) return;
    auto* localisation = Revovavo::Instance().Localisation();
    for (const PushNotificationInfo& info : *infos) {
        // Without a localisation service the key itself is shown as the text.
        const std::string title =
            localisation ? localisation->GetLocalisedString(info.title) : info.title;
        const std::string body =
            localisation ? localisation->GetLocalisedString(info.message) : info.message;
        // The returned id is not kept; the resume branch cancels everything at once and needs
        // none.
        SendLocalPushNotification(info.timeInMilliSeconds, title, body, "");
    }
}

}  // namespace TNCore::Utils
