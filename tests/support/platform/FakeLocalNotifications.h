/*
 * Schedule stores each request and, unless failure is scripted, adds a notification under a fresh
 * id to the list that Cancel, CancelAll and Scheduled work on. Cancelling leaves requests
 * untouched.
 */
#pragma once
// Local notifications kept in memory; a test can make scheduling fail.

#include "platform/ILocalNotifications.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeLocalNotifications : public Platform::ILocalNotifications, public RecordingFake {
public:
    bool failSchedule = false;
    /// Every request received, also the failed ones.
    std::vector<Platform::NotificationRequest> requests;

    int Schedule(const Platform::NotificationRequest& request) override {
        Record("Schedule(" + std::to_string(request.delaySeconds) + "|" + request.title + "|" +
               request.body + ")");
        requests.push_back(request);
        // Returns before the id counter moves: after a success with id 1, a failed call gives -1
        // and the next success gets id 2.
        if (failSchedule) return -1;
        Platform::ScheduledNotification s;
        s.id = m_nextId++;
        // No clock is read, so a delay of 60 is stored as 60, as if the present were 0.
        s.fireAtEpochSeconds = request.delaySeconds;
        s.title = request.title;
        s.body = request.body;
        s.silent = request.silent;
        m_scheduled.push_back(s);
        return s.id;
    }
    void Cancel(int id) override {
        Record("Cancel(" + std::to_string(id) + ")");
        std::erase_if(m_scheduled, [id](const auto& s) { return s.id == id; });
    }
    void CancelAll() override {
        Record("CancelAll");
        m_scheduled.clear();
    }
    // Not recorded, so looking at the list leaves Calls() unchanged.
    std::vector<Platform::ScheduledNotification> Scheduled() override { return m_scheduled; }

private:
    // CancelAll does not reset this, so ids are not reused.
    int m_nextId = 1;
    std::vector<Platform::ScheduledNotification> m_scheduled;
};

}  // namespace PlatformFakes
