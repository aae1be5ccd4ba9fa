#pragma once
// A settable clock for tests: installed as the framework's time source for the fixture's life.

#include <atomic>
#include <cstdint>

#include "core/Utils/TimeUtils.h"

namespace TestSupport {

class FakeClock : public TNCore::Utils::TimeUtils::IClock {
public:
    explicit FakeClock(std::int64_t epochMills = 1577836800000) : m_now(epochMills) {
        TNCore::Utils::TimeUtils::SetClock(this);
    }
    ~FakeClock() override { TNCore::Utils::TimeUtils::SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t GetEpochTimeMills() const override { return m_now.load(); }
    void Set(std::int64_t epochMills) { m_now.store(epochMills); }
    void Advance(std::int64_t mills) { m_now.fetch_add(mills); }

private:
    std::atomic<std::int64_t> m_now;
};

}  // namespace TestSupport
