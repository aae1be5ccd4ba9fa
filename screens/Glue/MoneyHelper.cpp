#include "screens/Glue/MoneyHelper.h"

#include <cmath>
#include <cstdio>

namespace {

/// Groups a run of decimal digits in threes: "1234567" -> "1,234,567".
std::string Grouped(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string WithSign(bool negative, const std::string& digits) {
    return std::string(MoneyHelper::STRING_PREFIX) + (negative ? "-" : "") + Grouped(digits);
}

}  // namespace

std::string MoneyHelper::Format(std::int64_t amount) {
    // The magnitude in unsigned arithmetic, so the most negative amount has one too.
    const bool negative = amount < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(amount) + 1u : static_cast<std::uint64_t>(amount);
    return WithSign(negative, std::to_string(magnitude));
}

std::string MoneyHelper::Format(std::int32_t amount) {
    return Format(static_cast<std::int64_t>(amount));
}

std::string MoneyHelper::Format(float amount) {
    return Format(static_cast<double>(amount));
}

std::string MoneyHelper::Format(double amount) {
    if (std::isnan(amount)) return std::string(STRING_PREFIX) + "NaN";
    if (std::isinf(amount))
        return std::string(STRING_PREFIX) + (amount < 0 ? "-Infinity" : "Infinity");
    const double rounded = std::round(std::fabs(amount));  // half away from zero
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    // An amount that rounds to 0 shows no sign.
    return WithSign(amount < 0 && rounded != 0.0, digits);
}
