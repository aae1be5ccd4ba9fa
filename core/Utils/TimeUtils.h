#pragma once
// Epoch-millisecond time base of every stored time stamp, and a few date texts. All times are
// UTC; the clock can be replaced (tests use a fake clock, so no test depends on the wall clock).

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>

namespace TNCore::Utils {

class TimeUtils {
public:
    static constexpr std::int32_t SECOND = 1000;
    static constexpr std::int32_t MINUTE = 60000;
    static constexpr std::int32_t HOUR = 3600000;
    static constexpr std::int32_t DAY = 86400000;
    static constexpr std::int64_t MS_IN_DAYS = 86400000;

    /// A UTC date-time in milliseconds.
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
    /// A UTC date-time in 100 ns ticks, the finest form ConvertDateTimeToEpochTime takes.
    using DateTimeTicks =
        std::chrono::sys_time<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>;

    /// Source of the current time. The default reads the system clock.
    class IClock {
    public:
        virtual ~IClock() = default;
        /// Current UTC time as milliseconds since 1970-01-01 00:00:00 UTC.
        virtual std::int64_t GetEpochTimeMills() const = 0;
    };

    /// Replaces the clock for the whole process (nullptr restores the system clock). The clock
    /// must outlive its use; tests set it in set-up and clear it in tear-down.
    static void SetClock(const IClock* clock);

    /// Current UTC time in whole milliseconds since the epoch (truncated toward zero).
    static std::int64_t GetEpochTimeMills();
    /// GetEpochTimeMills divided by 1000, truncated.
    static std::int64_t GetEpochTimeSeconds();
    /// Milliseconds from the epoch to the start of that calendar day (UTC); 0 when the day is
    /// not after the epoch or is not a valid date.
    static std::int64_t GetTimeMills(int year, int month, int day);
    /// Whole-hour part (truncated toward zero) of the local time zone's current offset from UTC:
    /// 5 for +5:30, -3 for -3:00.
    static int GetUTCOffsetHours();
    /// The local time zone's whole current offset from UTC, in milliseconds.
    static std::int64_t GetUTCOffsetMills();
    /// The UTC date-time that many milliseconds after the epoch.
    static DateTime GetDateTimeFromEpochTime(std::int64_t epochMills);
    /// Milliseconds from the epoch, rounded to the nearest millisecond (halves to even).
    static std::int64_t ConvertDateTimeToEpochTime(DateTimeTicks dateTime);
    /// "5 March 2021": UTC day without leading zero, full month name in the device's language
    /// (the environment's locale; English when it has none), four-digit year.
    static std::string GetDateStringFromEpochTime(std::int64_t epochMills);
    /// "5.03.21": UTC day without leading zero, two-digit month, last two digits of the year.
    static std::string GetDateStringAsNumberFormatFromEpochTime(std::int64_t epochMills);
    /// Today's UTC day of the week (Sunday 0 .. Saturday 6) plus the offset, wrapped once into
    /// 0..6. Offsets from -7 to 7 are supported.
    static int GetDayOfTheWeek(int offset);
};

}  // namespace TNCore::Utils
