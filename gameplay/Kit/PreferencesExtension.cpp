/*
 * Stores 64-bit integers as decimal text and booleans as the integers 1 and 0 in the default
 * preferences.
 */
#include "gameplay/Kit/PreferencesExtension.h"

#include <charconv>
#include <string>

#include "engine/io/Preferences.h"

namespace TNGameplay {

std::int64_t PreferencesExtension::GetLong(std::string_view key, std::int64_t defaultValue) {
    const std::string text = Engine::Preferences::Default().GetString(key, "");
    // Empty text counts as a missing key, so the default applies.
    if (text.empty()) return defaultValue;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number in range: "12x" gives 0, not 12 and not the default.
    if (ec != std::errc{} || ptr != end) return 0;
    return value;
}

void PreferencesExtension::SetLong(std::string_view key, std::int64_t value) {
    Engine::Preferences::Default().SetString(key, std::to_string(value));
}

bool PreferencesExtension::GetBool(std::string_view key, bool defaultValue) {
    // Only a stored 1 reads as true; a 2 reads as false.
    return Engine::Preferences::Default().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PreferencesExtension::SetBool(std::string_view key, bool value) {
    Engine::Preferences::Default().SetInt(key, value ? 1 : 0);
}

}  // namespace TNGameplay
