#pragma once
// Base of the platform fakes: the calls a fake received, in order, as readable lines such as
// "ShowRewardedVideo(Shop)". Secrets are recorded by name only.

#include <string>
#include <vector>

namespace PlatformFakes {

class RecordingFake {
public:
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    /// How many recorded calls start with `prefix` ("Schedule" counts "Schedule(...)").
    int CountCalls(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : m_calls) n += c.starts_with(prefix) ? 1 : 0;
        return n;
    }

protected:
    void Record(std::string call) { m_calls.push_back(std::move(call)); }

private:
    std::vector<std::string> m_calls;
};

}  // namespace PlatformFakes
