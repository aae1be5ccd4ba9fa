#pragma once
// Advertising id whose answer the test scripts and releases with AnswerPending(), so the
// asynchronous path of the caller is exercised.

#include <vector>

#include "platform/IAdvertisingId.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeAdvertisingId : public Platform::IAdvertisingId, public RecordingFake {
public:
    std::string id = "00000000-0000-4000-8000-000000000001";
    bool trackingEnabled = true;
    std::string error;

    void RequestAdvertisingId(Answer answer) override {
        Record("RequestAdvertisingId");
        m_pending.push_back(std::move(answer));
    }
    /// Answers every waiting request with the scripted values.
    void AnswerPending() {
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& answer : pending) {
            if (answer) answer(error.empty() ? id : std::string(), trackingEnabled, error);
        }
    }
    std::size_t PendingCount() const { return m_pending.size(); }

private:
    std::vector<Answer> m_pending;
};

}  // namespace PlatformFakes
