/*
 * Supplies the current time in epoch milliseconds, from a replaceable clock or else the system's,
 * and converts such times to dates and back. The functions that need the present read it through
 * GetEpochTimeMills, so an installed clock governs the offset and the weekday too. Dates and
 * weekdays are worked out in UTC; only the offset functions look at the device's time zone.
 */
#include "core/Utils/TimeUtils.h"

#include <locale.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace TNCore::Utils {

namespace {

// Null means the system clock. The pointer is not owned, so an installed clock must outlive its
// use here.
std::atomic<const TimeUtils::IClock*> s_clock{nullptr};

std::chrono::year_month_day UtcDate(std::int64_t epochMills) {
    using namespace std::chrono;
    // floor keeps times before 1970 on the right day: -1 ms is 31 December 1969, where truncation
    // would give 1 January 1970.
    return year_month_day{floor<days>(sys_time<milliseconds>(milliseconds(epochMills)))};
}

}  // namespace

void TimeUtils::SetClock(const IClock* clock) {
    s_clock.store(clock, std::memory_order_release);
}

std::int64_t TimeUtils::GetEpochTimeMills() {
    // The pointer is loaded once, so a concurrent SetClock cannot change it between the test and
    // the call.
    if (const IClock* clock = s_clock.load(std::memory_order_acquire)) {
        return clock->GetEpochTimeMills();
    }
    using namespace std::chrono;
    // duration_cast truncates toward zero.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t TimeUtils::GetEpochTimeSeconds() {
    return GetEpochTimeMills() / 1000;
}

std::int64_t TimeUtils::GetTimeMills(int year, int month, int day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // An impossible date such as 30 February gives 0, and so does any date before 1970 below. 0 is
    // therefore also the answer for 1 January 1970 itself.
    if (!date.ok()) return 0;
    std::int64_t ms = duration_cast<milliseconds>(sys_days(date).time_since_epoch()).count();
    return ms > 0 ? ms : 0;
}

std::int64_t TimeUtils::GetUTCOffsetMills() {
    // The offset is the one in force at the current time, so it follows daylight saving.
    std::time_t now = static_cast<std::time_t>(GetEpochTimeMills() / 1000);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

int TimeUtils::GetUTCOffsetHours() {
    // Integer division truncates toward zero, as the offset's hours part must.
    return static_cast<int>(GetUTCOffsetMills() / HOUR);
}

TimeUtils::DateTime TimeUtils::GetDateTimeFromEpochTime(std::int64_t epochMills) {
    return DateTime(std::chrono::milliseconds(epochMills));
}

std::int64_t TimeUtils::ConvertDateTimeToEpochTime(DateTimeTicks dateTime) {
    // std::chrono::round rounds halves to the even neighbour.
    return std::chrono::round<std::chrono::milliseconds>(dateTime.time_since_epoch()).count();
}

std::string TimeUtils::GetDateStringFromEpochTime(std::int64_t epochMills) {
    std::chrono::year_month_day date = UtcDate(epochMills);
    std::tm parts{};
    // tm_mon counts from 0, and the month is the only field that %B reads.
    parts.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    char month[128] = "";
    // The device's language is the environment's time locale.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    // Falls back to the C locale's English names when the environment's locale cannot be loaded.
    // If that fails as well, the month stays empty.
    if (locale == static_cast<locale_t>(0)) {
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    if (locale != static_cast<locale_t>(0)) {
        // The locale is passed explicitly, so the process-wide locale is left alone.
        strftime_l(month, sizeof month, "%B", &parts, locale);
        freelocale(locale);
    }
    char out[192];
    std::snprintf(out, sizeof out, "%u %s %04d", static_cast<unsigned>(date.day()), month,
                  static_cast<int>(date.year()));
    return out;
}

std::string TimeUtils::GetDateStringAsNumberFormatFromEpochTime(std::int64_t epochMills) {
    std::chrono::year_month_day date = UtcDate(epochMills);
    int year = static_cast<int>(date.year());
    // The remainder of a negative year is negative, so it is shifted into 0 to 99: year -1 gives
    // 99.
    int yy = ((year % 100) + 100) % 100;
    char out[32];
    // The day has no leading zero but the month and year do: epoch 0 gives 1.01.70.
    std::snprintf(out, sizeof out, "%u.%02u.%02d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), yy);
    return out;
}

int TimeUtils::GetDayOfTheWeek(int offset) {
    using namespace std::chrono;
    sys_days today = floor<days>(sys_time<milliseconds>(milliseconds(GetEpochTimeMills())));
    // The weekday runs from 0 for Sunday to 6 for Saturday. Only one wrap follows, so the offset
    // must lie within -7 to 7 for a result of 0 to 6: Saturday plus 1 is 7, which becomes 0.
    int day = static_cast<int>(weekday(today).c_encoding()) + offset;
    if (day >= 7) {
        day -= 7;
    } else if (day < 0) {
        day += 7;
    }
    return day;
}

}  // namespace TNCore::Utils
