/*
 * Converts one decoded JSON value to the type of a record member. Each public conversion asks the
 * value for one kind after another and takes the first that answers; when none does, it refuses.
 * Numbers and text share the two helpers TextToInteger and RealToInteger, so 32-bit and 64-bit
 * members follow the same rounding and range rules. The output is written just before a conversion
 * is accepted, so a refusal or an error leaves it as it was.
 */
#include "settings/RecordCast.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace TNServer {

using TNCore::Utils::JsonValue;

namespace {

RecordCast::Result Accepted() {
    return {RecordCast::Outcome::Accepted, {}};
}
RecordCast::Result Refused() {
    return {RecordCast::Outcome::Refused, {}};
}
RecordCast::Result Failed(std::string message) {
    return {RecordCast::Outcome::Error, std::move(message)};
}

// Text of white space alone comes back empty, which the callers report as not a number.
std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// from_chars takes no '+'; a leading plus is accepted as in common number texts.
std::string_view StripPlus(std::string_view text) {
    // The sign test keeps "+-5" whole, so that from_chars rejects it instead of reading -5. A lone
    // "+" also stays and is rejected.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') return text.substr(1);
    return text;
}

template <class Int>
RecordCast::Result TextToInteger(const std::string& text, Int& out, const char* kind) {
    const std::string_view digits = StripPlus(Trim(text));
    Int parsed{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // Parsing must use up the whole text: "12.5" stops at the point and is an error, not 12. This
    // test can come before the range test because from_chars moves past all the digits even when
    // the number is too large.
    if (digits.empty() || ec == std::errc::invalid_argument ||
        end != digits.data() + digits.size()) {
        return Failed("text \"" + text + "\" is not " + kind);
    }
    if (ec == std::errc::result_out_of_range) {
        return Failed("text \"" + text + "\" is out of the range of " + kind);
    }
    out = parsed;
    return Accepted();
}

// Rounds a float (or a code-built double) to an integer of the given range, halves to even.
template <class Int>
RecordCast::Result RealToInteger(double real, Int& out, const char* kind) {
    // NaN has to go first: it compares false with both limits below and would reach the cast.
    if (!std::isfinite(real)) return Failed(std::string("a non-finite number is not ") + kind);
    const double rounded = std::nearbyint(real);  // default rounding mode: nearest, ties to even
    // 2^31 and 2^63 are exact doubles; the range is [-2^n, 2^n).
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    // The upper test is >= because the limit itself is one too many: for 32 bits, 2147483647.4
    // rounds to 2147483647 and passes, while 2147483647.5 rounds to 2147483648 and fails.
    if (rounded < -limit || rounded >= limit) {
        return Failed("number " + std::to_string(real) + " is out of the range of " + kind);
    }
    out = static_cast<Int>(rounded);
    return Accepted();
}

}  // namespace

RecordCast::Result RecordCast::ToInt(const JsonValue& value, std::int32_t& out) {
    constexpr const char* kind = "a 32-bit integer";
    if (const auto* v = value.GetInt()) {
        out = *v;
        return Accepted();
    }
    if (const auto* v = value.GetLong()) {
        // The range is checked before narrowing, so 3000000000 is an error and does not wrap to a
        // negative number.
        if (*v < std::numeric_limits<std::int32_t>::min() ||
            *v > std::numeric_limits<std::int32_t>::max()) {
            return Failed("number " + std::to_string(*v) + " is out of the range of " + kind);
        }
        out = static_cast<std::int32_t>(*v);
        return Accepted();
    }
    // Widening a float to double is exact, so both real kinds can share one helper.
    if (const auto* v = value.GetFloat()) return RealToInteger(*v, out, kind);
    if (const auto* v = value.GetDouble()) return RealToInteger(*v, out, kind);
    if (const auto* v = value.GetString()) return TextToInteger(*v, out, kind);
    return Refused();
}

RecordCast::Result RecordCast::ToLong(const JsonValue& value, std::int64_t& out) {
    constexpr const char* kind = "a 64-bit integer";
    if (const auto* v = value.GetLong()) {
        out = *v;
        return Accepted();
    }
    if (const auto* v = value.GetInt()) {
        out = *v;
        return Accepted();
    }
    if (const auto* v = value.GetFloat()) return RealToInteger(*v, out, kind);
    if (const auto* v = value.GetDouble()) return RealToInteger(*v, out, kind);
    if (const auto* v = value.GetString()) return TextToInteger(*v, out, kind);
    return Refused();
}

RecordCast::Result RecordCast::ToFloat(const JsonValue& value, float& out) {
    if (const auto* v = value.GetFloat()) {
        out = *v;
        return Accepted();
    }
    if (const auto* v = value.GetInt()) {
        out = static_cast<float>(*v);
        return Accepted();
    }
    if (const auto* v = value.GetLong()) {
        // Large integers can lose their low digits here: 16777217 becomes 16777216.
        out = static_cast<float>(*v);
        return Accepted();
    }
    if (const auto* v = value.GetDouble()) {
        // The range test comes before the cast because a double beyond the float range has no
        // defined conversion. Digits beyond float precision are rounded off without an error.
        if (!std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) {
            return Failed("number is out of the range of a 32-bit float");
        }
        out = static_cast<float>(*v);
        return Accepted();
    }
    if (const auto* v = value.GetString()) {
        const std::string_view digits = StripPlus(Trim(*v));
        float parsed = 0.f;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
        if (digits.empty() || ec == std::errc::invalid_argument ||
            end != digits.data() + digits.size()) {
            return Failed("text \"" + *v + "\" is not a number");
        }
        // from_chars also reads "inf" and "nan" as numbers, so the finite test is what keeps them
        // out.
        if (ec == std::errc::result_out_of_range || !std::isfinite(parsed)) {
            return Failed("text \"" + *v + "\" is out of the range of a 32-bit float");
        }
        out = parsed;
        return Accepted();
    }
    return Refused();
}

RecordCast::Result RecordCast::ToText(const JsonValue& value, std::optional<std::string>& out) {
    // Text is taken as it stands, without the trimming that the number conversions apply.
    if (const auto* v = value.GetString()) {
        out = *v;
        return Accepted();
    }
    if (const auto* v = value.GetInt()) {
        out = std::to_string(*v);
        return Accepted();
    }
    if (const auto* v = value.GetLong()) {
        out = std::to_string(*v);
        return Accepted();
    }
    if (const auto* v = value.GetFloat()) {
        out = FloatText(*v);
        return Accepted();
    }
    if (const auto* v = value.GetDouble()) {
        // to_chars without a precision writes the shortest text that reads back as the same
        // double, which fits well within 64 characters.
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), *v);
        out = std::string(buffer, ec == std::errc() ? end : buffer);
        return Accepted();
    }
    return Refused();
}

RecordCast::Result RecordCast::ToBool(const JsonValue& value, bool& out) {
    if (const auto* v = value.GetBool()) {
        out = *v;
        return Accepted();
    }
    // Refuses even 0, 1 and the text "true", so the member keeps its value.
    return Refused();
}

std::string RecordCast::FloatText(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace TNServer
