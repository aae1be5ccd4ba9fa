#include "screens/Widgets/SavedNumbers.h"

#include <charconv>
#include <limits>
#include <string>

#include "engine/io/Log.h"
#include "engine/io/Preferences.h"

namespace TNGameplay {

namespace {

void WarnNotANumber(std::string_view key) {
    Engine::Log::Warning("saved value \"" + std::string(key) +
                         "\" is not a whole number; using the default");
}

}  // namespace

std::int32_t SavedNumbers::GetInt(std::string_view key, std::int32_t defaultValue) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    if (!prefs.HasKey(key)) return defaultValue;
    // GetInt answers its default for a value of another kind: two different defaults tell an
    // int that happens to equal one of them from a value that is no int at all.
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    const std::int32_t a = prefs.GetInt(key, lo);
    if (a != lo || prefs.GetInt(key, hi) == lo) return a;
    WarnNotANumber(key);
    return defaultValue;
}

std::int64_t SavedNumbers::GetLong(std::string_view key, std::int64_t defaultValue) {
    Engine::Preferences& prefs = Engine::Preferences::Default();
    if (!prefs.HasKey(key)) return defaultValue;
    const std::string text = prefs.GetString(key, "");
    if (text.empty() && prefs.GetInt(key, 0) == 0 && prefs.GetInt(key, 1) == 1) return defaultValue;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        WarnNotANumber(key);
        return defaultValue;
    }
    return value;
}

}  // namespace TNGameplay
