/*
 * Turns each analytics call into one line of text in the call list and keeps no other state.
 */
#pragma once

#include "platform/IGameAnalyticsSdk.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeGameAnalyticsSdk : public Platform::IGameAnalyticsSdk, public RecordingFake {
public:
    void Initialize() override { Record("Initialize"); }
    void AddProgressionEvent(Platform::ProgressionStatus status, const std::string& p1,
                             const std::string& p2, const std::string& p3) override {
        // Empty parts keep their separators, so p1 = "a" with empty p2 and p3 ends in "|a||)".
        Record(std::string("AddProgressionEvent(") + Platform::ToString(status) + "|" + p1 + "|" +
               p2 + "|" + p3 + ")");
    }
    void AddProgressionEvent(Platform::ProgressionStatus status, const std::string& p1,
                             const std::string& p2, const std::string& p3, int score) override {
        // The score part tells this overload from the one above, and a score of 0 still shows as
        // "|score=0". Counting by the prefix "AddProgressionEvent" takes in both.
        Record(std::string("AddProgressionEvent(") + Platform::ToString(status) + "|" + p1 + "|" +
               p2 + "|" + p3 + "|score=" + std::to_string(score) + ")");
    }
    void AddDesignEvent(const std::string& name) override {
        Record("AddDesignEvent(" + name + ")");
    }
};

}  // namespace PlatformFakes
