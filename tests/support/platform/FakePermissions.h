#pragma once
// Permissions: a granted set, a scripted answer for requests, and requests that may be held
// until the test answers them (as a dialog would).

#include <set>
#include <utility>
#include <vector>

#include "platform/IPermissions.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakePermissions : public Platform::IPermissions, public RecordingFake {
public:
    std::set<std::string> granted;
    /// The user's answer to a request.
    bool grantOnRequest = true;
    /// When true, requests wait for AnswerPending().
    bool holdRequests = false;

    bool HasPermission(const std::string& permission) override {
        Record("HasPermission(" + permission + ")");
        return granted.contains(permission);
    }
    void RequestPermission(const std::string& permission,
                           std::function<void(bool granted)> done) override {
        Record("RequestPermission(" + permission + ")");
        m_pending.emplace_back(permission, std::move(done));
        if (!holdRequests) AnswerPending();
    }
    /// Answers every held request with grantOnRequest.
    void AnswerPending() {
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& [permission, done] : pending) {
            if (grantOnRequest) granted.insert(permission);
            if (done) done(grantOnRequest);
        }
    }
    std::size_t PendingCount() const { return m_pending.size(); }

private:
    std::vector<std::pair<std::string, std::function<void(bool)>>> m_pending;
};

}  // namespace PlatformFakes
